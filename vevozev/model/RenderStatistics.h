#pragma once

#include "math/KivBox.h"
#include "nodes/RenderPass.h"

#include <array>

class CSkin;

/// One skin on its way into the render batches.
struct SRenderBatchRequest
{
    ERenderPass m_ePass = ERenderPass::Branches;
    int m_iLod = 0;
    int m_iThread = 0;
    int m_iMaterial = 0;
    CSkin* m_pSkin = nullptr; ///< Null or empty adds nothing.

    // For the statistics
    int m_nProxies = 0;
    int m_nBones = 0;
};

struct SFaceCount
{
    int m_nFaces = 0;
    bool m_bQuads = false;
};

/// How much is drawn, of a whole model or of its selection.
struct SRenderStatistics
{
    SFaceCount& operator[](ERenderPass pass) { return m_aPasses[static_cast<size_t>(pass)]; }
    SFaceCount operator[](ERenderPass pass) const { return m_aPasses[static_cast<size_t>(pass)]; }

    void Reset() { *this = {}; }

    std::array<SFaceCount, c_iRenderPassCount> m_aPasses{};
    SFaceCount m_sMeshForces{};
    int m_nProxies = 0;
    int m_nBones = 0;
    KivBox m_cBounds{};
};
