#pragma once

// The arithmetic of an ambient-occlusion run, without GL: where the views are, which samples a
// depth picture sees, and how the counts become values.

#include "math/KivBox.h"
#include "math/KivMatrix4.h"
#include "model/ModelSettings.h"
#include "nodes/Occlusion.h"

#include <array>
#include <span>
#include <vector>

/// One view of the scene.
struct SAoDirection
{
    KivVec3 m_vecViewPoint;
    float m_fFieldOfView = 0.0f; ///< Vertical, in degrees.
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
};

/// Points on the upper half of a sphere around the box, a golden angle apart, each looking at the
/// box's centre with a frustum that holds the whole box. Empty for a box without size.
std::vector<SAoDirection> MakeAoDirections(const KivBox& box, const SAoSettings& settings);

/// The samples of one level of detail, and what the views found out about them.
struct SAoSampleSet
{
    /// Sizes the counts and values to the samples, all zero.
    void ResetCounts();

    /// The blurred values when there are any, else the plain ones.
    std::span<const SSkinOcclusion> GetResults() const
    {
        return m_vBlurred.empty() ? m_vVisibility : m_vBlurred;
    }

    SOcclusionSamples m_sSamples;
    std::vector<float> m_vFacing;
    std::vector<SSkinOcclusion> m_vVisibility; ///< Summed directions, and seen-by count in w.
    std::vector<SSkinOcclusion> m_vBlurred;    ///< Filled only when blurring.
};

/// A view's depth as it was read back: window depths from 0 near to 1 far, row by row from the
/// bottom, with the matrix that drew it.
struct SAoDepthPicture
{
    int m_iSize = 0; ///< Square, in pixels.
    std::vector<float> m_vDepths;
    KivMatrix4 m_matWorldToClip; ///< The modelview times the projection.
};

/// Whether a point in world space lies in front of what the picture shows at its pixel. A point
/// lying on the surface it belongs to counts as seen: the tolerance is about one pixel's width at
/// its distance, the rounding of the raster. Points outside the picture are not seen.
bool IsSeenInDepth(const SAoDepthPicture& picture, const KivVec3& point);

/// Counts one view for every sample that faces it (or is two-sided), and adds it to those that it
/// sees.
void AccumulateView(SAoSampleSet& set, const KivVec3& viewPoint, const SAoDepthPicture& picture);

/// Turns the counts into values: the share of facing views, the ground term, the offset, and a
/// unit direction (the normal for a sample that no view saw).
void NormalizeVisibility(SAoSampleSet& set, const KivBox& box, const SAoSettings& settings);
