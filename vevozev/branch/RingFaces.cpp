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
        visit(end, SRingRange{end.m_iRingStart + end.m_iRingCount, end.m_iRingCount});
    }
}

/// The smaller ring waits now and then for the larger one.
void StitchBand(CSkin& skin, const SRingRange& lower, const SRingRange& upper)
{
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
    int triangles = 0;
    ForEachBand(part, [&](const SSpinePoint& point, const SRingRange& upper)
                { triangles += point.m_iRingCount + upper.m_iCount - 2; });

    CSkin& skin = *part.m_pBranchSkin;
    skin.BeginIndices(3 * triangles);
    ForEachBand(part,
                [&](SSpinePoint& point, const SRingRange& upper)
                {
                    point.m_iTriangleStart = skin.GetIndexCount();
                    StitchBand(skin, GetRange(point), upper);
                });
}

void BuildRingQuads(SSpinePart& part)
{
    CSkin& skin = *part.m_pBranchSkin;
    skin.ClearQuadIndices();
    ForEachBand(part,
                [&](const SSpinePoint& point, const SRingRange& upper)
                {
                    const int count = point.m_iRingCount == upper.m_iCount ? upper.m_iCount : 0;
                    for (int i = 0; i + 1 < count; ++i)
                    {
                        skin.AddQuad(upper.m_iStart + i + 1, upper.m_iStart + i,
                                     point.m_iRingStart + i, point.m_iRingStart + i + 1);
                    }
                });
}
