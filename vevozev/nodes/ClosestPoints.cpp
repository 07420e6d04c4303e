/*
 * Finds the point of a segment or triangle nearest to a given point. It works from dot products
 * and divides only once the nearest feature is known. The triangle function tests the corners and
 * edges in a fixed order, each test reusing projections from earlier ones, and takes the interior
 * as what remains.
 */
#include "nodes/ClosestPoints.h"

float ClosestPointOnSegment(const KivVec3& point, const KivVec3& start, const KivVec3& end,
                            KivVec3& closest)
{
    const KivVec3 segment = end - start;
    const float along = Dot(point - start, segment);
    const float lengthSquared = segment.LengthSquared();

    // A segment of zero length gives 0 for both values and ends here, so the division below never
    // sees a zero length.
    if (along <= 0.0f)
    {
        closest = start;
    }
    else if (along >= lengthSquared)
    {
        closest = end;
    }
    else
    {
        // From (0,0,0) to (4,0,0) with the point (1,3,0), `along` is 4 and `lengthSquared` 16: the
        // nearest point is (1,0,0) and the result 9.
        closest = start + segment * (along / lengthSquared);
    }
    return DistanceSquared(point, closest);
}

float DistanceToSegment(const KivVec3& point, const KivVec3& start, const KivVec3& end,
                        KivVec3& closest)
{
    return std::sqrt(ClosestPointOnSegment(point, start, end, closest));
}

KivVec3 ClosestPointOnTriangle(const KivVec3& a, const KivVec3& b, const KivVec3& c,
                               const KivVec3& ab, const KivVec3& ac, const KivVec3& point)
{
    // The point is projected onto both edges from each corner in turn. The signs of these
    // projections, and of the weights made of them, tell which feature is nearest.
    const float abFromA = Dot(ab, point - a);
    const float acFromA = Dot(ac, point - a);
    if (abFromA <= 0.0f && acFromA <= 0.0f)
    {
        return a;
    }

    const float abFromB = Dot(ab, point - b);
    const float acFromB = Dot(ac, point - b);
    if (abFromB >= 0.0f && acFromB <= abFromB)
    {
        return b;
    }

    // Each weight belongs to the corner opposite an edge. At zero or below, the point projects
    // onto that edge or beyond it.
    const float weightC = abFromA * acFromB - abFromB * acFromA;
    // The last condition keeps a zero-length `ab` from dividing by zero.
    if (weightC <= 0.0f && abFromA >= 0.0f && abFromB <= 0.0f && abFromA != abFromB)
    {
        return a + ab * (abFromA / (abFromA - abFromB));
    }

    const float abFromC = Dot(ab, point - c);
    const float acFromC = Dot(ac, point - c);
    if (acFromC >= 0.0f && abFromC <= acFromC)
    {
        return c;
    }

    const float weightB = abFromC * acFromA - abFromA * acFromC;
    if (weightB <= 0.0f && acFromA >= 0.0f && acFromC <= 0.0f && acFromA != acFromC)
    {
        return a + ac * (acFromA / (acFromA - acFromC));
    }

    const float weightA = abFromB * acFromC - abFromC * acFromB;
    const float pastB = acFromB - abFromB;
    const float pastC = abFromC - acFromC;
    if (weightA <= 0.0f && pastB >= 0.0f && pastC >= 0.0f && pastB + pastC > 0.0f)
    {
        return b + (c - b) * (pastB / (pastB + pastC));
    }

    const float total = weightA + weightB + weightC;
    // The weights sum to the squared length of the cross product of `ab` and `ac`. That is zero
    // for a triangle without area, which falls back to `a`.
    return total != 0.0f ? a + ab * (weightB / total) + ac * (weightC / total) : a;
}
