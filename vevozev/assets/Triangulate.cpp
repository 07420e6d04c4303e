/*
 * Cuts an outline into triangles by taking off one corner after another, the one with the shortest
 * inner diagonal first. The geometric tests rest on the sign that SideOf gives: SegmentsIntersect
 * builds on it, and IsInside and CountPolygonCrossings build on that. An interior point is spliced
 * in before the cutting starts, because it shifts the places in the caller's outline that the
 * answered indices name.
 */
#include "assets/Triangulate.h"

#include <numeric>

namespace
{

using Outline = std::vector<KivVector2>;

// All rays end at this one place, so a ray is level only if its point has y = 0.
constexpr KivVector2 c_vecFarPoint(1000.0f, 0.0f);

/// -1, 0 or 1.
int SideOf(const SSegment2& line, const KivVector2& point)
{
    const float area = Cross(line.m_vecEnd - line.m_vecStart, point - line.m_vecStart);
    return (area > 0.0f) - (area < 0.0f);
}

// This shows that the point is on the segment only once it is known to lie on the segment's line.
bool IsPointInSegmentBox(const SSegment2& segment, const KivVector2& point)
{
    const auto& [a, b] = segment;
    return point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) &&
           point.y >= std::min(a.y, b.y) && point.y <= std::max(a.y, b.y);
}

// An end exactly on the line makes the product 0, so touching is left to EndsOn.
bool Straddles(const SSegment2& segment, const SSegment2& line)
{
    return SideOf(line, segment.m_vecStart) * SideOf(line, segment.m_vecEnd) < 0;
}

bool EndsOn(const SSegment2& segment, const SSegment2& other)
{
    const auto liesOnOther = [&other](const KivVector2& point)
    { return SideOf(other, point) == 0 && IsPointInSegmentBox(other, point); };
    return liesOnOther(segment.m_vecStart) || liesOnOther(segment.m_vecEnd);
}

bool IsInside(const Outline& outline, const KivVector2& point)
{
    // A ray through a corner would count both edges there. Going by the side that each end lies
    // on counts them once if the outline crosses the ray, and not at all if it only touches.
    const SSegment2 ray = {point, c_vecFarPoint};
    bool inside = false;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const SSegment2 edge = {outline[i], outline[(i + 1) % outline.size()]};
        // Both tests are needed. Seen from (1, 1) in the square from (0, 0) to (2, 2), the left
        // edge has its ends on different sides of the ray's line but lies behind the point. Only
        // the right edge passes both, so the point is inside.
        if ((SideOf(ray, edge.m_vecStart) > 0) != (SideOf(ray, edge.m_vecEnd) > 0) &&
            SegmentsIntersect(edge, ray))
        {
            inside = !inside;
        }
    }
    return inside;
}

/// Puts the point into the outline next to the nearest vertex that it sees, and adds the triangle
/// that this cuts out of the shape.
void SpliceInteriorPoint(Outline& outline, const KivVector2& point, std::vector<int>& triangles)
{
    const int count = static_cast<int>(outline.size());
    // The line of sight ends on the vertex and touching counts, so without skipping its own two
    // edges no vertex would ever be seen.
    const auto sees = [&](int vertex) {
        return CountPolygonCrossings(outline, {point, outline[vertex]}, true, vertex) == 0;
    };
    const auto distance = [&](int vertex) { return (outline[vertex] - point).LengthSquared(); };

    int anchor = -1;
    for (int vertex = 0; vertex < count; ++vertex)
    {
        // The distance is compared first, so that the walk round the outline is made only for a
        // nearer vertex. Of equally near ones, the first is kept.
        if ((anchor < 0 || distance(vertex) < distance(anchor)) && sees(vertex))
        {
            anchor = vertex;
        }
    }
    if (anchor < 0)
    {
        return;
    }

    const int previous = (anchor + count - 1) % count;
    const int next = (anchor + 1) % count;
    const bool goesBefore = sees(previous) && (!sees(next) || distance(previous) < distance(next));
    const int place = goesBefore ? anchor : next;
    outline.insert(outline.begin() + place, point);
    // The indices are those after the insertion. In a square with anchor 3 and next 0, the point
    // goes to place 0 and the triangle is 4 1 0, where 4 is the old corner 3 and 1 the old corner
    // 0.
    triangles.insert(triangles.end(), {place == 0 ? count : place - 1, place + 1, place});
}

/// The corner with the shortest diagonal inside the ring; -1 when none has one.
int FindEar(const Outline& ring)
{
    const int count = static_cast<int>(ring.size());
    int ear = -1;
    float shortest = 0.0f;
    for (int corner = 0; corner < count; ++corner)
    {
        const KivVector2& before = ring[(corner + count - 1) % count];
        const KivVector2& after = ring[(corner + 1) % count];
        const float length = (after - before).LengthSquared();
        // In the ring (0, 0), (4, 0), (4, 4), (2, 1), (0, 4), corners 0 and 1 fail because their
        // midpoint (2, 2) lies in the notch. Corners 2 and 4 both have a squared length of 5, and
        // the earlier one wins.
        if ((ear < 0 || length < shortest) && IsInside(ring, (before + after) * 0.5f))
        {
            ear = corner;
            shortest = length;
        }
    }
    return ear;
}

} // namespace

// EndsOn is asked both ways because in a T only one of the segments has an end on the other. It
// also finds overlaps along one line, where neither segment straddles.
bool SegmentsIntersect(const SSegment2& first, const SSegment2& second)
{
    return (Straddles(first, second) && Straddles(second, first)) || EndsOn(first, second) ||
           EndsOn(second, first);
}

// With `stopAtFirst` the answer is 0 or 1. A segment through a corner meets both edges there and
// counts twice.
int CountPolygonCrossings(const Outline& outline, const SSegment2& segment, bool stopAtFirst,
                          int skippedVertex)
{
    const int count = static_cast<int>(outline.size());
    int crossings = 0;
    for (int start = 0; start < count && !(stopAtFirst && crossings > 0); ++start)
    {
        const int end = (start + 1) % count;
        if (start != skippedVertex && end != skippedVertex &&
            SegmentsIntersect({outline[start], outline[end]}, segment))
        {
            ++crossings;
        }
    }
    return crossings;
}

std::vector<int> TriangulatePolygons(Outline& outline,
                                     const std::optional<KivVector2>& interiorPoint)
{
    std::vector<int> triangles;
    if (outline.size() < 3)
    {
        return triangles;
    }
    if (interiorPoint && IsInside(outline, *interiorPoint))
    {
        SpliceInteriorPoint(outline, *interiorPoint, triangles);
    }

    Outline ring = outline;
    // Gives each ring corner its place in the outline, so corners must be erased from both lists
    // together.
    std::vector<int> indices(ring.size());
    std::iota(indices.begin(), indices.end(), 0);
    for (int ear; ring.size() > 3 && (ear = FindEar(ring)) >= 0;)
    {
        const size_t count = ring.size();
        triangles.insert(triangles.end(), {indices[(ear + count - 1) % count], indices[ear],
                                           indices[(ear + 1) % count]});
        ring.erase(ring.begin() + ear);
        indices.erase(indices.begin() + ear);
    }
    // At least three corners are left here, since the loop cuts only while there are more. A
    // square with a spliced point gives four triangles: the spliced one, two ears and this.
    triangles.insert(triangles.end(), indices.begin(), indices.begin() + 3);
    return triangles;
}
