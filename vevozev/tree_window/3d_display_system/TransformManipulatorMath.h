#pragma once

// The geometry behind the viewport's handles: window mapping, hit tests, drag planes, snapping.
// All of it is stateless and needs no GL context.

#include "math/KivMatrix4.h"
#include "math/KivPlane.h"
#include "math/KivRay.h"
#include "math/KivVector2.h"

#include <array>
#include <optional>

struct SViewRecord;

/// Maps points between a frame and window pixels (origin at the lower left, depth 0 near to 1
/// far) as OpenGL does, in double precision.
class CWindowMapping
{
public:
    /// Points in world space, through the view's modelview.
    explicit CWindowMapping(const SViewRecord& view);

    /// Points in the frame of `objectMatrix`, which is applied before the view's modelview.
    CWindowMapping(const SViewRecord& view, const KivMatrix4& objectMatrix);

    /// Nothing for a point at or behind the eye plane (w of 0).
    std::optional<KivVec3> Project(const KivVec3& point) const;

    /// Nothing when the matrices are singular.
    std::optional<KivVec3> Unproject(float x, float y, float depth) const;

    /// From depth 0 to depth 1 at a window position; the direction is not normalised.
    std::optional<KivRay> UnprojectRay(float x, float y) const;

private:
    std::array<double, 16> m_adForward{}; ///< Frame to clip space, row vectors.
    std::array<double, 16> m_adInverse{}; ///< Clip space back to the frame.
    bool m_bInvertible = false;
    std::array<int, 4> m_aiViewport{};
};

/// A multiple of `step`: the whole steps towards zero, one more once the rest reaches half a step.
/// Below zero the rest is negative, so a value is never taken further from zero (-1.7 steps give
/// -1). A step of zero or less leaves the value alone.
float SnapToStep(float value, float step);

/// The window distance from a point to a segment; a point segment is a point.
float DistanceToSegment(const KivVector2& point, const KivVector2& start, const KivVector2& end);

/// The point of the infinite line `line0`-`line1` closest to the infinite line through `ray`.
/// Nothing when the two run parallel.
std::optional<KivVec3> ClosestPointOnLine(const KivVec3& line0, const KivVec3& line1,
                                          const KivRay& ray);

/// The point of the line through `ray` (taken both ways) closest to `point`.
KivVec3 ClosestPointOnRayLine(const KivRay& ray, const KivVec3& point);

/// The plane in gizmo space in which a translate handle drags; for the single-axis handles the
/// one of the two planes holding the axis that faces the view the most. Other handles get the
/// gizmo's XY plane. `viewDirection` is compared with the gizmo-space normals as it is.
KivPlane ChooseDragPlane(int handle, const KivVec3& viewDirection);

/// Keeps the components of a gizmo-space motion that a translate handle allows.
KivVec3 ConstrainToHandle(int handle, const KivVec3& delta);

/// What a scale handle adds to the three scale factors for `amount`.
KivVec3 ScaleAmounts(int handle, float amount);

/// The length of a motion along a screen tangent, in pixels; zero for a tangent of no length.
float LengthAlongTangent(const KivVector2& motion, const KivVector2& tangent);

/// The gizmo-space unit axis of a rotate handle, zero for others.
KivVec3 RotationAxis(int handle);

/// The rotation of an axis and an angle in degrees; the identity for no angle or no axis.
KivMatrix4 MakeRotationMatrix(const KivVec4& rotation);

/// A point of the ring about gizmo axis 0, 1 or 2 at `angle` radians.
KivVec3 RingPoint(int axis, float radius, float angle);

/// The plane through `center` facing the viewer: the near half of a ring lies on its positive side.
KivPlane MakeViewerHalfPlane(const SViewRecord& view, const KivVec3& center);
