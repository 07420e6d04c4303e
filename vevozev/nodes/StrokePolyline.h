#pragma once

// From the points of a hand-drawn stroke to a chain of cubic Bezier segments, and back.
//
// A chain of m segments has 3m + 1 points. Every third point, from the first, is an anchor; the two
// between are the outgoing handle of the anchor before and the incoming handle of the one after.

#include "math/KivVec3.h"

#include <span>
#include <vector>

/// How the two handles of an anchor are tied to each other. Documents store the numbers.
enum class EControlPointStyle : int
{
    Corner, ///< Not at all.
    Linear, ///< They lie on one line.
    Smooth  ///< They mirror each other.
};

inline constexpr int c_iPointsPerSegment = 3;

constexpr bool IsAnchorIndex(int index)
{
    return index % c_iPointsPerSegment == 0;
}

/// Whether `count` points make a chain of at least one segment.
constexpr bool IsWholeChain(size_t count)
{
    return count > c_iPointsPerSegment && count % c_iPointsPerSegment == 1;
}

/// How many of `count` points make whole segments: 3m + 1 of them, or none below one segment.
constexpr size_t WholeChainLength(size_t count)
{
    return count > c_iPointsPerSegment ? count - (count - 1) % c_iPointsPerSegment : 0;
}

/// Stands for as many points as the input has.
inline constexpr int c_iKeepPointCount = -1;

/// Replaces `output` by `count` points evenly spaced along `input`, and returns its length.
/// An input of fewer than two points gives nothing.
float ResamplePolyline(std::span<const KivVec3> input, std::vector<KivVec3>& output, int count);

struct SStrokeFit
{
    float m_fSpacing = 1.0f; ///< The larger, the closer the fit and the more anchors.
    EControlPointStyle m_eStyle = EControlPointStyle::Linear;
    bool m_bVerticalStart = false; ///< Points the first handle straight up, as a trunk needs.
};

/// The chain that follows a stroke, with anchors at its corners. Empty for a stroke without length.
std::vector<KivVec3> FitStrokeControlPoints(std::span<const KivVec3> stroke, const SStrokeFit& fit);

/// The point at `u` (0 to 1) of the cubic segment given by the first four points.
KivVec3 BezierPoint(std::span<const KivVec3> segment, float u);

/// `count` points along the whole segments of a chain, the same number for each segment. Empty for
/// a count below two or a chain without a whole segment.
std::vector<KivVec3> ResampleStrokeFromControlPoints(std::span<const KivVec3> controlPoints,
                                                     int count);
