/*
 * Derives the planes of a view frustum from the GL matrices and tests bounding spheres against
 * them. `ExtractPlanes` forms the rows of the combined matrix and adds or subtracts them to get
 * planes with inward normals. `IsSphereOutside` reads what the last extraction stored, so a moved
 * camera needs a new extraction before culling.
 */
#include "tree_window/3d_camera/FrustumCull.h"

#include <cmath>

namespace
{

/// Row `row` of projection times model-view, both in GL's column order.
std::array<double, 4> ClipRow(const std::array<double, 16>& projection,
                              const std::array<double, 16>& modelview, int row)
{
    std::array<double, 4> result{};
    for (int column = 0; column < 4; ++column)
    {
        for (int k = 0; k < 4; ++k)
        {
            result[column] += projection[k * 4 + row] * modelview[column * 4 + k];
        }
    }
    return result;
}

// Clip space keeps -w <= x <= w, so row w plus row x bounds the left and w minus x the right; y
// and z work alike. Dividing by the normal's length makes the plane equation a true distance,
// comparable with a radius.
KivVec4 NormalizedPlane(const std::array<double, 4>& a, const std::array<double, 4>& b, double sign)
{
    const double planeA = a[0] + sign * b[0];
    const double planeB = a[1] + sign * b[1];
    const double planeC = a[2] + sign * b[2];
    const double planeD = a[3] + sign * b[3];
    const double length = std::sqrt(planeA * planeA + planeB * planeB + planeC * planeC);
    // A zero normal cannot be scaled to unit length; `IsSphereOutside` skips the zero plane
    // returned here.
    if (length == 0.0)
    {
        return {};
    }
    return {static_cast<float>(planeA / length), static_cast<float>(planeB / length),
            static_cast<float>(planeC / length), static_cast<float>(planeD / length)};
}

} // namespace

void CFrustumCull::ExtractPlanes(const std::array<double, 16>& projection,
                                 const std::array<double, 16>& modelview)
{
    std::array<std::array<double, 4>, 4> rows;
    for (int row = 0; row < 4; ++row)
    {
        rows[row] = ClipRow(projection, modelview, row);
    }
    m_avecPlanes[Right] = NormalizedPlane(rows[3], rows[0], -1.0);
    m_avecPlanes[Left] = NormalizedPlane(rows[3], rows[0], 1.0);
    m_avecPlanes[Bottom] = NormalizedPlane(rows[3], rows[1], 1.0);
    m_avecPlanes[Top] = NormalizedPlane(rows[3], rows[1], -1.0);
    m_avecPlanes[Far] = NormalizedPlane(rows[3], rows[2], -1.0);
    m_avecPlanes[Near] = NormalizedPlane(rows[3], rows[2], 1.0);
}

bool CFrustumCull::IsSphereOutside(const KivVec3& centre, float radius) const
{
    for (const KivVec4& plane : m_avecPlanes)
    {
        // A plane that was never extracted bounds nothing.
        if (plane.x == 0.0f && plane.y == 0.0f && plane.z == 0.0f)
        {
            continue;
        }
        const float distance =
            plane.x * centre.x + plane.y * centre.y + plane.z * centre.z + plane.w;
        // Touching from outside counts as outside: with radius 2, a distance of -2 is culled and
        // -1.9 is kept.
        if (distance <= -radius)
        {
            return true;
        }
    }
    return false;
}
