#include "fbx_exporter/scene/FbxGeometry.h"

#include <algorithm>

std::vector<double> SFbxNurbsCurve::Knots() const
{
    constexpr int degree = c_iOrder - 1;
    const int pointCount = static_cast<int>(m_vPoints.size()) + (m_bClosed ? 1 : 0);
    const int spanCount = std::max(pointCount - degree, 1);

    std::vector<double> knots;
    for (int knot = 0; knot < pointCount + c_iOrder; ++knot)
    {
        knots.push_back(std::clamp(knot - degree, 0, spanCount));
    }
    return knots;
}
