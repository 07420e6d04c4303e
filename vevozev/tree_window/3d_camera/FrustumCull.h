#pragma once

#include "math/KivVec4.h"

#include <array>

/// The six planes of a view frustum, against which the renderer culls bounding spheres.
///
/// A plane (a, b, c, d) has unit normal (a, b, c) pointing into the frustum: a point p lies inside
/// when a p.x + b p.y + c p.z + d > 0.
class CFrustumCull
{
public:
    /// In this order; the numbers index `GetPlane`.
    enum EPlane
    {
        Right,
        Left,
        Bottom,
        Top,
        Far,
        Near,
        PlaneCount
    };

    /// From OpenGL's projection and model-view matrices, column by column as GL keeps them.
    void ExtractPlanes(const std::array<double, 16>& projection,
                       const std::array<double, 16>& modelview);

    /// True when the sphere lies wholly outside one of the planes. All planes are zero before the
    /// first extraction, so then nothing is outside.
    bool IsSphereOutside(const KivVec3& centre, float radius) const;

    const KivVec4& GetPlane(EPlane plane) const { return m_avecPlanes[plane]; }

private:
    std::array<KivVec4, PlaneCount> m_avecPlanes{};
};
