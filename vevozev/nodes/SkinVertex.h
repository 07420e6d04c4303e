#pragma once

#include "math/KivVec4.h"
#include "math/KivVector2.h"
#include "nodes/Occlusion.h"

/// One vertex as the shaders read it. Render batches upload these records as they are, so the
/// order and size of the fields are fixed.
struct SSkinVertex
{
    /// The defaults, but unblended and with the third non-branch wind value at 1.
    void ResetAll()
    {
        *this = {};
        m_vBranchBlendTexcoord.z = 1.0f;
        m_fWindNonBranchZ = 1.0f;
    }

    bool IsBlended() const { return m_vBranchBlendTexcoord.z < 1.0f; }

    bool operator==(const SSkinVertex&) const = default;

    KivVec3 m_vPosition; ///< In model space, or from the anchor of a relative skin.
    float m_fAmbientOcclusion = 1.0f;
    KivVector2 m_vTexcoord;
    KivVector2 m_vWindNonBranch;
    KivVec3 m_vTangent = c_vecUnitX;
    KivVec3 m_vBinormal = c_vecUnitY;
    KivVector2 m_vDetailTexcoord;
    KivVector2 m_vBranchBlendDetailTexcoord;
    KivVec3 m_vLodPosition;         ///< Where the vertex goes at the next level of detail.
    KivVec3 m_vBranchBlendTexcoord; ///< In the parent's texture; z is 1 where nothing is blended.
    KivVec4 m_vWindBranch;
    KivVec3 m_vAnchor; ///< The skin's anchor, filled in for the shaders when batching.
    float m_fWindNonBranchZ = 0.0f;
    KivVec3 m_vNormal = c_vecUnitZ;
};

static_assert(sizeof(SSkinVertex) == 35 * sizeof(float));

/// What is kept of a vertex besides what the shaders read.
struct SSkinVertexExtra
{
    KivVector2 m_vDetailTexcoordFree; ///< The detail coordinates before clamping.
    /// Fully seen, from along x, until an occlusion pass or a stored sample says otherwise.
    SSkinOcclusion m_sOcclusion{.m_vDirection = c_vecUnitX, .m_fVisibility = 1.0f};
    int m_iBoneId = 0;            ///< 0 is no bone.
    KivVec4 m_vRingTexcoordRange; ///< The ring's first and last base u, then its detail u.
    KivVec3 m_vGrowthVector;      ///< The vertex's velocity while the tree grows.
    KivVec3 m_vFrondAnchor;       ///< The point that a frond scales about between levels.
};

/// Where a ray meets a skin, with the vertex values interpolated there.
struct SSkinHit
{
    SSkinVertex m_sVertex;
    SSkinVertexExtra m_sExtra;
    float m_fDistance = 0.0f;
};

/// A copy of some geometry in model space.
struct SExtractedMesh
{
    std::vector<SSkinVertex> m_vVertices;
    std::vector<int> m_vIndices; ///< Triangles.
    int m_iMaterial = 0;
};
