#pragma once

#include "branch/FrondBuilder.h"

/// A place on the strip of a frond, with what the strip has there.
struct SFrondSample
{
    KivVec3 m_vPosition;
    KivVec3 m_vNormal;
    KivVec3 m_vBinormal;
    KivVec3 m_vTangent;
    KivVec3 m_vWindNormal; ///< The normal before it was shaped for lighting.
    KivVec3 m_vAcross;     ///< Towards the later vertices of a slice.
    float m_fU = 0.0f;
    float m_fV = 0.0f;
};

/// The two path points between which a place on a frond lies.
struct SFrondSegment
{
    const SSpinePoint& m_sLower;
    const SSpinePoint& m_sUpper;
    float m_fAmount; ///< 0 at the lower one.
};

/// The first frond of a part, measured so that places on it can be found by shares of its length
/// and of its width. None of its slices may be culled.
class CFrondSurface
{
public:
    explicit CFrondSurface(const SFrondBuild& build);

    SFrondSegment FindFrondSegment(float along) const;

    /// `across` goes by the length over the contour, from the first vertex of the slice.
    SFrondSample SampleFrondSlice(const SSpinePoint& point, float across) const;

private:
    const SFrondBuild& m_sBuild;
    std::span<const SSpinePoint> m_vPath;
    bool m_bLeafStyle;

    /// For each point, the greatest length up to it. A weld can leave the lengths out of order.
    std::vector<float> m_vReach;

    /// For each vertex, how far it is from the first of its slice.
    std::vector<float> m_vArcs;
};

/// The directions of the result have unit length.
SFrondSample BlendFrondSamples(const SFrondSample& from, const SFrondSample& to, float amount);
