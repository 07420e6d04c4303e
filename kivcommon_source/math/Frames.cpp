/*
 * Builds the rotation between two directions and rolls a path's frame towards a reference, both by
 * the unsigned angle from `AngleBetween`.
 */
#include "math/Frames.h"

KivMatrix3 RotationBetween(const KivVec3& from, const KivVec3& to)
{
    const float degrees = AngleBetween(from, to);
    KivVec3 axis = Cross(from, to).Normalized();
    if (axis.IsZero())
    {
        // A rotation about no axis would only scale or mirror.
        if (degrees < 90.0f)
        {
            return {};
        }
        // Takes the unit axis less in line with `from`, so that the product has a length: for (0,
        // 0, 1) that is X.
        axis =
            Cross(from, std::abs(from.x) < std::abs(from.z) ? c_vecUnitX : c_vecUnitZ).Normalized();
    }
    return KivMatrix3::Rotation(axis, degrees);
}

void AlignUpAxis(KivMatrix3& frame, const KivVec3& reference, float share)
{
    const KivVec3 out = frame[AXIS_OUT];
    const KivVec3 nearest = Cross(Cross(out, reference).Normalized(), out).Normalized();
    const float degrees = AngleBetween(nearest, frame[AXIS_UP]) * share;

    // The angle has no sign, so both senses are tried and the nearer one is kept. With a share of
    // 0.5, an angle of 40 degrees gives a roll of 20.
    KivMatrix3 forward = frame;
    KivMatrix3 backward = frame;
    forward.RotateZ(degrees);
    backward.RotateZ(-degrees);
    const bool backwardIsNearer =
        AngleBetween(forward[AXIS_UP], reference) > AngleBetween(backward[AXIS_UP], reference);
    frame = backwardIsNearer ? backward : forward;
}
