#pragma once

#include "math/Frames.h"
#include "math/KivVec4.h"

#include <span>

/// One point of a branch's centre line as it grew.
struct SGrownPoint
{
    void Interpolate(const SGrownPoint& from, const SGrownPoint& to, float amount)
    {
        m_vPosition = LerpVec3(from.m_vPosition, to.m_vPosition, amount);
        m_mFrame = LerpFrame(from.m_mFrame, to.m_mFrame, amount);
        m_mFrame.Orthonormalize();
    }

    KivVec3 m_vPosition;
    KivMatrix3 m_mFrame; ///< The rows are the `EFrameAxis` axes.
};

/// One point of the path that a level of detail takes along a centre line, with all that the
/// builders of geometry note about it.
struct SSpinePoint : SGrownPoint
{
    float m_fCumulativeLength = 0.0f; ///< From the base of the node, on a fork too.
    float m_fCumulativePercent = 0.0f;

    /// A scale: 1, or at a growing tip how much of the last segment there is.
    float m_fRadius = 1.0f;
    float m_fRingRadius = 0.0f;
    float m_fFullRadius = 0.0f; ///< Of the ring when the branch is fully grown.

    /// For each of the two wind levels a weight and a packed direction. A weight holds thousandths
    /// in its integer part and the wind's rotation in its fraction.
    KivVec4 m_vWind;
    KivVec3 m_vGrowthVector; ///< The point's velocity while the tree grows.

    // The ring in the branch skin. Its last vertex repeats the first, as the texture's seam.
    int m_iRingStart = -1;
    int m_iRingCount = 0;
    int m_iTriangleStart = 0; ///< The first index of the triangles between here and the next ring.

    float m_fBaseVUnpulled = 0.0f; ///< Before growth pulls the texture along.
    float m_fBaseV = 0.0f;
    float m_fDetailV = 0.0f;

    // The slice of the first frond in the frond skin
    int m_iFrondRingStart = -1;
    int m_iFrondRingCount = 0;
    bool m_bFrondCulled = false; ///< In the frond's range, but too straight to need a slice.
};

/// The wind between two points. Of each weight only the thousandths are blended; the rotation in
/// its fraction is that of `from`.
inline KivVec4 LerpPackedWind(const KivVec4& from, const KivVec4& to, float amount)
{
    const auto blendWeight = [amount](float first, float second)
    {
        const float thousandths = std::trunc(first);
        return std::trunc(Lerp(thousandths, std::trunc(second), amount)) + (first - thousandths);
    };
    return {blendWeight(from.x, to.x), Lerp(from.y, to.y, amount), blendWeight(from.z, to.z),
            Lerp(from.w, to.w, amount)};
}

/// Packed, the mean direction across the path in which a branch sways: the points' Up axes, turned
/// about their Out axes by `turns`.
float FindSwayDirection(std::span<const SSpinePoint> path, float turns);
