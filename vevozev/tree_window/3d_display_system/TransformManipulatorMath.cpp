/*
 * Supplies the geometry behind picking, dragging and drawing the gizmo. CWindowMapping joins the
 * object, modelview and projection matrices once, in double precision, and then converts points to
 * window positions and window positions back to points or rays. The remaining functions hold no
 * state: they choose a drag plane, reduce a motion to what a handle allows, and turn handles and
 * angles into axes and points. Matrices act on row vectors, so products read from left to right in
 * the order they apply. Degenerate input gives an empty result or a neutral value instead of a
 * division by zero.
 */
#include "tree_window/3d_display_system/TransformManipulatorMath.h"

#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/TransformManipulator.h"

#include <cmath>

namespace
{

using DoubleMatrix = std::array<double, 16>;

// The product of three matrices and its inverse are computed in double, so that less precision is
// lost than with the float elements of KivMatrix4.
DoubleMatrix ToDouble(const KivMatrix4& matrix)
{
    DoubleMatrix values{};
    for (int i = 0; i < 16; ++i)
    {
        values[i] = matrix[i];
    }
    return values;
}

/// Row vectors: `first` applies before `second`.
DoubleMatrix Multiply(const DoubleMatrix& first, const DoubleMatrix& second)
{
    DoubleMatrix product{};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
            {
                sum += first[4 * row + k] * second[4 * k + column];
            }
            product[4 * row + column] = sum;
        }
    }
    return product;
}

/// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool Invert(const DoubleMatrix& matrix, DoubleMatrix& inverse)
{
    // The steps that reduce this copy to the identity are repeated on `inverse`, which starts as
    // the identity and ends as the result.
    DoubleMatrix work = matrix;
    inverse = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int column = 0; column < 4; ++column)
    {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
        {
            if (std::abs(work[4 * row + column]) > std::abs(work[4 * pivot + column]))
            {
                pivot = row;
            }
        }
        // The pivot is the largest entry left in the column, so zero means there is nothing to
        // divide by. `inverse` is then only partly worked out, and the caller has to go by the
        // return value.
        if (work[4 * pivot + column] == 0.0)
        {
            return false;
        }
        for (int k = 0; k < 4; ++k)
        {
            std::swap(work[4 * pivot + k], work[4 * column + k]);
            std::swap(inverse[4 * pivot + k], inverse[4 * column + k]);
        }
        // Taken before the loop, which overwrites the diagonal element it comes from.
        const double scale = 1.0 / work[4 * column + column];
        for (int k = 0; k < 4; ++k)
        {
            work[4 * column + k] *= scale;
            inverse[4 * column + k] *= scale;
        }
        for (int row = 0; row < 4; ++row)
        {
            // Also read before the loop below clears this entry. The pivot's own row is skipped,
            // as it would cancel itself.
            const double factor = work[4 * row + column];
            if (row == column || factor == 0.0)
            {
                continue;
            }
            for (int k = 0; k < 4; ++k)
            {
                work[4 * row + k] -= factor * work[4 * column + k];
                inverse[4 * row + k] -= factor * inverse[4 * column + k];
            }
        }
    }
    return true;
}

std::array<double, 4> Transform(const std::array<double, 4>& v, const DoubleMatrix& matrix)
{
    std::array<double, 4> result{};
    for (int column = 0; column < 4; ++column)
    {
        for (int k = 0; k < 4; ++k)
        {
            result[column] += v[k] * matrix[4 * k + column];
        }
    }
    return result;
}

/// The plane through the gizmo's origin with this gizmo-space normal.
KivPlane OriginPlane(const KivVec3& normal)
{
    return {normal, 0.0f};
}

/// The smaller angle between a direction and a normal taken either way, as a cosine to compare.
float Facing(const KivVec3& direction, const KivVec3& normal)
{
    // Only the direction's length is divided out, so the normal must have unit length. A zero
    // direction faces nothing and gives 0.
    const float length = direction.Length();
    return length > 0.0f ? std::abs(Dot(direction, normal)) / length : 0.0f;
}

} // namespace

// With no object matrix the points are taken as world coordinates.
CWindowMapping::CWindowMapping(const SViewRecord& view) : CWindowMapping(view, KivMatrix4()) {}

CWindowMapping::CWindowMapping(const SViewRecord& view, const KivMatrix4& objectMatrix)
    : m_aiViewport(view.m_aiViewport)
{
    m_adForward = Multiply(Multiply(ToDouble(objectMatrix), ToDouble(view.m_matModelview)),
                           ToDouble(view.m_matProjection));
    // Inverted once here, so each Unproject() costs one multiplication. A singular matrix still
    // allows Project().
    m_bInvertible = Invert(m_adForward, m_adInverse);
}

std::optional<KivVec3> CWindowMapping::Project(const KivVec3& point) const
{
    const auto clip = Transform({point.x, point.y, point.z, 1.0}, m_adForward);
    // A point in the plane of the eye has no position in the window, and dividing by its w would
    // fail.
    if (clip[3] == 0.0)
    {
        return std::nullopt;
    }
    const auto [x, y, width, height] = m_aiViewport;
    const double ndcX = clip[0] / clip[3];
    const double ndcY = clip[1] / clip[3];
    const double ndcZ = clip[2] / clip[3];
    // Maps -1..1 to the viewport and to a depth of 0..1: in an 800 by 600 viewport at the origin,
    // (0, 0, 0) becomes (400, 300, 0.5).
    return KivVec3(static_cast<float>(x + (ndcX + 1.0) * 0.5 * width),
                   static_cast<float>(y + (ndcY + 1.0) * 0.5 * height),
                   static_cast<float>((ndcZ + 1.0) * 0.5));
}

std::optional<KivVec3> CWindowMapping::Unproject(float x, float y, float depth) const
{
    const auto [left, bottom, width, height] = m_aiViewport;
    if (!m_bInvertible || width == 0 || height == 0)
    {
        return std::nullopt;
    }
    // Undoes the mapping of Project(): x = 400 in a viewport 800 wide gives 0. The size was
    // checked above because it divides here.
    const std::array<double, 4> ndc = {2.0 * (x - left) / width - 1.0,
                                       2.0 * (y - bottom) / height - 1.0, 2.0 * depth - 1.0, 1.0};
    const auto point = Transform(ndc, m_adInverse);
    if (point[3] == 0.0)
    {
        return std::nullopt;
    }
    return KivVec3(static_cast<float>(point[0] / point[3]), static_cast<float>(point[1] / point[3]),
                   static_cast<float>(point[2] / point[3]));
}

std::optional<KivRay> CWindowMapping::UnprojectRay(float x, float y) const
{
    const auto nearPoint = Unproject(x, y, 0.0f);
    const auto farPoint = Unproject(x, y, 1.0f);
    if (!nearPoint || !farPoint)
    {
        return std::nullopt;
    }
    // Starts on the near plane, and the direction reaches to the far plane without being
    // normalized, so users must not take its length for 1.
    return KivRay{*nearPoint, *farPoint - *nearPoint};
}

float SnapToStep(float value, float step)
{
    // Written as a negated test so that a NaN step also returns the value unchanged, along with
    // zero and negative steps.
    if (!(step > 0.0f))
    {
        return value;
    }
    const float steps = value / step;
    const float whole = std::trunc(steps);
    // For a positive value half a step goes up: 1.25 with a step of 0.5 is 2.5 steps, which
    // becomes 3 and gives 1.5.
    return (steps - whole >= 0.5f ? whole + 1.0f : whole) * step;
}

float DistanceToSegment(const KivVector2& point, const KivVector2& start, const KivVector2& end)
{
    const KivVector2 along = end - start;
    const float lengthSquared = along.LengthSquared();
    float share = 0.0f;
    if (lengthSquared > 0.0f)
    {
        const KivVector2 offset = point - start;
        // Clamping keeps the nearest point within the segment: from (0, 0) to (10, 0), the point
        // (13, 4) has a share of 1.3, cut to 1, and a distance of 5. A segment without length
        // keeps share 0 and measures to its start.
        share = std::clamp((offset.x * along.x + offset.y * along.y) / lengthSquared, 0.0f, 1.0f);
    }
    return (point - (start + along * share)).Length();
}

std::optional<KivVec3> ClosestPointOnLine(const KivVec3& line0, const KivVec3& line1,
                                          const KivRay& ray)
{
    const KivVec3 lineDirection = (line1 - line0).Normalized();
    const KivVec3 rayDirection = ray.m_vecDirection.Normalized();
    const float cosine = Dot(lineDirection, rayDirection);
    const float denominator = 1.0f - cosine * cosine;
    // The denominator reaches zero when line and ray are parallel, where no single point is
    // closest.
    if (lineDirection.IsZero() || rayDirection.IsZero() || denominator <= 0.0f)
    {
        return std::nullopt;
    }
    const KivVec3 between = line0 - ray.m_vecOrigin;
    const float alongLine =
        (cosine * Dot(between, rayDirection) - Dot(between, lineDirection)) / denominator;
    // The line is endless, so the result may lie outside line0 to line1. For the X axis and a ray
    // from (3, 2, 5) along -Z it is (3, 0, 0).
    return line0 + lineDirection * alongLine;
}

KivVec3 ClosestPointOnRayLine(const KivRay& ray, const KivVec3& point)
{
    const float lengthSquared = ray.m_vecDirection.LengthSquared();
    if (lengthSquared == 0.0f)
    {
        return ray.m_vecOrigin;
    }
    // Dividing by the squared length allows for directions that are not normalized. The parameter
    // may be negative, giving a point behind the origin.
    return ray.PointAt(Dot(point - ray.m_vecOrigin, ray.m_vecDirection) / lengthSquared);
}

KivPlane ChooseDragPlane(int handle, const KivVec3& viewDirection)
{
    // Picks the plane seen less edge-on, where a small mouse motion does not jump far. A view
    // direction of (0, -0.6, -0.8) gives 0.8 for Z against 0.6 for Y, so an X handle gets the XY
    // plane. The calls below pass false, so a tie takes the second normal.
    const auto facingMore = [&](const KivVec3& first, const KivVec3& second, bool firstOnTie)
    {
        const float a = Facing(viewDirection, first);
        const float b = Facing(viewDirection, second);
        return OriginPlane(a > b || (a == b && firstOnTie) ? first : second);
    };

    switch (handle)
    {
    case HANDLE_TRANSLATE_X: // the XY or the XZ plane
        return facingMore(c_vecUnitZ, c_vecUnitY, false);
    case HANDLE_TRANSLATE_Y: // the XY or the YZ plane
        return facingMore(c_vecUnitZ, c_vecUnitX, false);
    case HANDLE_TRANSLATE_Z: // the XZ or the YZ plane
        return facingMore(c_vecUnitY, c_vecUnitX, false);
    case HANDLE_TRANSLATE_XY:
        return OriginPlane(c_vecUnitZ);
    case HANDLE_TRANSLATE_YZ:
        return OriginPlane(c_vecUnitX);
    case HANDLE_TRANSLATE_XZ:
        return OriginPlane(c_vecUnitY);
    default:
        return OriginPlane(c_vecUnitZ);
    }
}

KivVec3 ConstrainToHandle(int handle, const KivVec3& delta)
{
    // A single axis is dragged across a plane, so the motion off the axis is dropped here: (2,
    // 0.5, 0) on the X handle becomes (2, 0, 0). Other handles give no motion.
    switch (handle)
    {
    case HANDLE_TRANSLATE_X:
        return {delta.x, 0.0f, 0.0f};
    case HANDLE_TRANSLATE_Y:
        return {0.0f, delta.y, 0.0f};
    case HANDLE_TRANSLATE_Z:
        return {0.0f, 0.0f, delta.z};
    case HANDLE_TRANSLATE_XY:
        return {delta.x, delta.y, 0.0f};
    case HANDLE_TRANSLATE_YZ:
        return {0.0f, delta.y, delta.z};
    case HANDLE_TRANSLATE_XZ:
        return {delta.x, 0.0f, delta.z};
    default:
        return {};
    }
}

KivVec3 ScaleAmounts(int handle, float amount)
{
    // The amounts are added to a scale, so 0 leaves an axis unchanged.
    switch (handle)
    {
    case HANDLE_SCALE_X:
        return {amount, 0.0f, 0.0f};
    case HANDLE_SCALE_Y:
        return {0.0f, amount, 0.0f};
    case HANDLE_SCALE_Z:
        return {0.0f, 0.0f, amount};
    case HANDLE_SCALE_XY:
        return {amount, amount, 0.0f};
    case HANDLE_SCALE_YZ:
        return {0.0f, amount, amount};
    case HANDLE_SCALE_XZ:
        return {amount, 0.0f, amount};
    case HANDLE_SCALE_XYZ:
        return {amount, amount, amount};
    default:
        return {};
    }
}

float LengthAlongTangent(const KivVector2& motion, const KivVector2& tangent)
{
    const float length = tangent.Length();
    // The part of the motion along the tangent: (10, 0) against (3, 4) gives 30 / 5 = 6. A tangent
    // without length gives 0, so nothing turns.
    return length > 0.0f ? (motion.x * tangent.x + motion.y * tangent.y) / length : 0.0f;
}

KivVec3 RotationAxis(int handle)
{
    switch (handle)
    {
    case HANDLE_ROTATE_X:
        return c_vecUnitX;
    case HANDLE_ROTATE_Y:
        return c_vecUnitY;
    case HANDLE_ROTATE_Z:
        return c_vecUnitZ;
    default:
        return {};
    }
}

KivMatrix4 MakeRotationMatrix(const KivVec4& rotation)
{
    KivMatrix4 matrix;
    // The angle is in degrees. A zero angle or axis means no rotation and returns the matrix as
    // constructed, so a zero axis is never normalized.
    if (rotation.w != 0.0f && !rotation.Xyz().IsZero())
    {
        matrix.Rotate(rotation.Xyz().Normalized(), rotation.w);
    }
    return matrix;
}

KivVec3 RingPoint(int axis, float radius, float angle)
{
    switch (axis)
    {
    case 0:
        return {0.0f, radius * std::cos(angle), radius * std::sin(angle)};
    case 1:
        // The negated angle makes the ring of Y run counter-clockwise seen from +Y, as the other
        // two do from the tips of their axes.
        return {radius * std::cos(-angle), 0.0f, radius * std::sin(-angle)};
    default:
        return {radius * std::cos(angle), radius * std::sin(angle), 0.0f};
    }
}

KivPlane MakeViewerHalfPlane(const SViewRecord& view, const KivVec3& center)
{
    // Right crossed with up points towards the viewer, so the near half of a ring is on the
    // plane's positive side, which is the side a clip plane keeps.
    return KivPlane::Through(center, Cross(view.m_vecRight, view.m_vecUp).Normalized());
}
