/*
 * Measures distances in the xy plane; the segment form uses the line form between its ends.
 */
#include "math/KivVector2.h"

float KivVector2::DistanceToLine(const KivVec3& start, const KivVec3& end) const
{
    const KivVector2 along = DropZ(end - start);
    const KivVector2 offset = *this - DropZ(start);
    const float length = along.Length();
    // The cross product is length times height, so dividing leaves the height. Coinciding ends
    // count as a point.
    return length > 0.0f ? std::abs(Cross(along, offset)) / length : offset.Length();
}

float KivVector2::DistanceToSegment(const KivVec3& start, const KivVec3& end) const
{
    const KivVector2 along = DropZ(end - start);
    if (Dot(*this - DropZ(start), along) < 0.0f)
    {
        return Distance(DropZ(start));
    }
    if (Dot(*this - DropZ(end), along) > 0.0f)
    {
        return Distance(DropZ(end));
    }
    return DistanceToLine(start, end);
}
