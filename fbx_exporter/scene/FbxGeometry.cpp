/*
 * Computes points on a NURBS curve with uniform weights. Sample takes the knots from Knots and
 * evaluates each span between them in even steps. The knots are whole numbers, so the span number
 * is also the parameter at which the span starts.
 */
#include "fbx_exporter/scene/FbxGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int c_iDegree = SFbxNurbsCurve::c_iOrder - 1;

/// De Boor's algorithm, for a parameter within the span that starts at control point `span`.
FbxVector Evaluate(const std::vector<FbxVector>& points, const std::vector<double>& knots, int span,
                   double parameter)
{
    std::array<FbxVector, SFbxNurbsCurve::c_iOrder> blend;
    for (size_t index = 0; index < blend.size(); ++index)
    {
        // The index wraps so that a closed curve finds its first point again at the end.
        blend[index] = points[(span + index) % points.size()];
    }

    for (int level = 1; level <= c_iDegree; ++level)
    {
        // Runs downwards, as each point needs its left neighbour from the level before.
        for (int index = c_iDegree; index >= level; --index)
        {
            const double from = knots[span + index];
            const double to = knots[span + index + SFbxNurbsCurve::c_iOrder - level];
            for (size_t axis = 0; axis < 3; ++axis)
            {
                blend[index][axis] = std::lerp(blend[index - 1][axis], blend[index][axis],
                                               (parameter - from) / (to - from));
            }
        }
    }
    return blend.back();
}
} // namespace

std::vector<double> SFbxNurbsCurve::Knots() const
{
    // A closed curve counts its first point twice. For order 4, five points give the knots 0 0 0 0
    // 1 2 2 2 2.
    const int pointCount = static_cast<int>(m_vPoints.size()) + (m_bClosed ? 1 : 0);
    const int spanCount = std::max(pointCount - c_iDegree, 1);

    std::vector<double> knots;
    knots.reserve(pointCount + c_iOrder);
    for (int knot = 0; knot < pointCount + c_iOrder; ++knot)
    {
        knots.push_back(std::clamp(knot - c_iDegree, 0, spanCount));
    }
    return knots;
}

std::vector<FbxVector> SFbxNurbsCurve::Sample(int steps) const
{
    const std::vector<double> knots = Knots();
    // Needs at least one point. Each span adds only the samples behind its start, so joints are
    // not doubled: 2 spans of 8 steps give 17 samples.
    std::vector<FbxVector> samples = {m_vPoints.front()};
    for (int span = 0; span < knots.back(); ++span)
    {
        for (int step = 1; step <= steps; ++step)
        {
            samples.push_back(Evaluate(m_vPoints, knots, span, span + double(step) / steps));
        }
    }
    return samples;
}
