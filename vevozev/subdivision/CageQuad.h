#pragma once

#include "math/KivVec3.h"
#include "math/KivVector2.h"

#include <array>

class CSubDivNode;

/// Which skin of its node a cage quad refines into.
enum class ECagePart : int
{
    Branch = 0,
    Cap = 1
};

/// One point of a ring of a subdivision branch's control cage.
struct SCageVertex
{
    KivVec3 m_vPosition;
    KivVector2 m_vBaseUV;
    KivVector2 m_vDetailUV;
    KivVec3 m_vNormal = c_vecUnitZ;
    KivVec3 m_vDisplacement; ///< Added to the refined surface, after relaxing.
    float m_fRelaxWeight = 0.0f;
    float m_fWindWeight1 = 0.0f;
    float m_fWindWeight2 = 0.0f;
};

/// One corner of a cage quad, with all that the refinement carries to the smooth surface.
struct SCageQuadCorner
{
    KivVec3 m_vPosition;
    KivVec3 m_vDisplacement;   ///< Added after relaxing.
    KivVec3 m_vJunctionOffset; ///< Added before relaxing.
    float m_fRelaxWeight = 0.0f;
    KivVector2 m_vBaseUV;
    KivVector2 m_vDetailUV;
    KivVector2 m_vBlendUV;       ///< In the parent's texture, towards which a junction blends.
    float m_fBlendWeight = 1.0f; ///< 1 is the branch's own texture alone.
    float m_fWindWeight1 = 0.0f;
    float m_fWindWeight2 = 0.0f;
    int m_iBoneId = 0;
};

/// A face of a control cage. On a ring quad corners 0 and 1 lie on the upper ring and 2 and 3 on
/// the lower; 0 to 1 runs against the ring's order and 3 to 0 up the branch, so that the faces of
/// all nodes of a cage turn the same way.
struct SCageQuad
{
    CSubDivNode* m_pOwner = nullptr;
    ECagePart m_ePart = ECagePart::Branch;
    bool m_bInMesh = true;    ///< Cleared where a child's junction cut the quad out.
    bool m_bRingQuad = false; ///< Between two rings, where a child may join.
    std::array<SCageQuadCorner, 4> m_aCorners{};
    std::array<int, 4> m_aVertices{-1, -1, -1,
                                   -1}; ///< Cage vertex of each corner; -1 off the rings.
};
