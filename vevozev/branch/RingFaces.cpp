/*
 * Joins the rings of a branch part into faces, as triangles or as quads. `ForEachBand` is the
 * common walk: it pairs each ring with the one above it, and the builders fill the skin's index
 * buffers from those pairs. Each path point remembers where its band begins in the triangle
 * indices, and `DropPointedTriangles` keeps those starts valid when it compacts the buffer.
 */
#include "branch/BranchBuilder.h"
#include "branch/RingSampling.h"

namespace
{
struct SRingRange
{
    int m_iStart = 0;
    int m_iCount = 0;
};

SRingRange GetRange(const SSpinePoint& point)
{
    return {point.m_iRingStart, point.m_iRingCount};
}

/// Calls `visit` with each point that has a band of faces above its ring, and with the ring at the
/// top of that band.
template <typename TVisit>
void ForEachBand(SSpinePart& part, TVisit visit)
{
    std::vector<SSpinePoint>& path = part.m_vPath;
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        visit(path[i], GetRange(path[i + 1]));
    }
    if (HasCapBorder(part))
    {
        SSpinePoint& end = path.back();
        // The border ring of the cap lies directly behind the last ring in the vertices and has
        // the same number of them.
        visit(end, SRingRange{end.m_iRingStart + end.m_iRingCount, end.m_iRingCount});
    }
}

/// The smaller ring waits now and then for the larger one.
void StitchBand(CSkin& skin, const SRingRange& lower, const SRingRange& upper)
{
    // Rings of 5 and 3 vertices take 5 steps, so the strip has 10 indices and 8 triangles. The
    // smaller ring repeats a vertex twice, which leaves 6 triangles with three different corners.
    const int steps = std::max(lower.m_iCount, upper.m_iCount);
    skin.BeginStrip();
    for (int step = 0; step < steps; ++step)
    {
        const float around = GetEvenFraction(step, steps);
        skin.AddStripIndex(upper.m_iStart + GetNearestRingVertex(upper.m_iCount, around));
        skin.AddStripIndex(lower.m_iStart + GetNearestRingVertex(lower.m_iCount, around));
    }
}
} // namespace

void BuildRingTriangles(SSpinePart& part)
{
    // Counts what `StitchBand` will produce, leaving out triangles that repeat an index: 5 + 3 - 2
    // = 6 for rings of 5 and 3.
    int triangles = 0;
    ForEachBand(part, [&](const SSpinePoint& point, const SRingRange& upper)
                { triangles += point.m_iRingCount + upper.m_iCount - 2; });

    CSkin& skin = *part.m_pBranchSkin;
    skin.BeginIndices(3 * triangles);
    ForEachBand(part,
                [&](SSpinePoint& point, const SRingRange& upper)
                {
                    // Taken before stitching, so it is the band's first index. It counts indices,
                    // not triangles.
                    point.m_iTriangleStart = skin.GetIndexCount();
                    StitchBand(skin, GetRange(point), upper);
                });
}

void DropPointedTriangles(SSpinePart& part)
{
    CSkin& skin = *part.m_pBranchSkin;
    const std::span<int> indices = skin.GetIndices();
    // Compares positions rather than indices, so it also finds triangles between different
    // vertices at one place. The vertices must therefore have their final positions.
    const auto isPointed = [&](size_t corner)
    {
        const KivVec3& a = skin.GetVertex(indices[corner]).m_vPosition;
        const KivVec3& b = skin.GetVertex(indices[corner + 1]).m_vPosition;
        const KivVec3& c = skin.GetVertex(indices[corner + 2]).m_vPosition;
        return a == b || b == c || c == a;
    };
    size_t corner = 0;
    while (corner + 3 <= indices.size() && !isPointed(corner))
    {
        corner += 3;
    }
    if (corner + 3 > indices.size())
    {
        return;
    }

    // Where each triangle ends up, so that the bands still know where they begin.
    std::vector<int> moved(indices.size() / 3 + 1);
    int kept = static_cast<int>(corner);
    for (size_t triangle = 0; triangle < corner / 3; ++triangle)
    {
        moved[triangle] = static_cast<int>(3 * triangle);
    }
    for (; corner + 3 <= indices.size(); corner += 3)
    {
        // A dropped triangle maps to the place of the next one kept. If the second of four is
        // dropped, `moved` becomes 0, 3, 3, 6, 9, and a band that began at index 6 now begins at
        // 3.
        moved[corner / 3] = kept;
        if (!isPointed(corner))
        {
            std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(corner), 3,
                        indices.begin() + kept);
            kept += 3;
        }
    }
    // The extra entry serves a band that starts at the very end of the indices.
    moved.back() = kept;
    for (SSpinePoint& point : part.m_vPath)
    {
        if (point.m_iTriangleStart >= 0 && point.m_iTriangleStart <= std::ssize(indices))
        {
            point.m_iTriangleStart = moved[point.m_iTriangleStart / 3];
        }
    }
    skin.SetIndexCount(kept);
}

void BuildRingQuads(SSpinePart& part)
{
    CSkin& skin = *part.m_pBranchSkin;
    skin.ClearQuadIndices();
    ForEachBand(part,
                [&](const SSpinePoint& point, const SRingRange& upper)
                {
                    // Rings of different sizes get no quads. Equal rings of 5 vertices get 4,
                    // since the last vertex closes the ring.
                    const int count = point.m_iRingCount == upper.m_iCount ? upper.m_iCount : 0;
                    for (int i = 0; i + 1 < count; ++i)
                    {
                        skin.AddQuad(upper.m_iStart + i + 1, upper.m_iStart + i,
                                     point.m_iRingStart + i, point.m_iRingStart + i + 1);
                    }
                });
}
