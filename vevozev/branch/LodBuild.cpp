/*
 * Thins the paths of a level of detail where they hardly bend, and works out how thick a fork is.
 * OptimizeSegments settles the largest angle and the first point that may go, then hands each part
 * to OptimizePart, which closes up the path in place and passes each dropped point to RetirePoint.
 */
#include "branch/LodBuild.h"

#include "branch/RingSampling.h"

namespace
{
/// `firstCandidate` is the first point that may go.
void OptimizePart(SSpinePart& part, int firstCandidate, float degrees,
                  const SNodePropertyValue& profile)
{
    std::vector<SSpinePoint>& path = part.m_vPath;
    const int last = static_cast<int>(path.size()) - 1;
    int kept = 0;
    for (int i = 0; i <= last; ++i)
    {
        const SSpinePoint& point = path[i];
        // `kept` is the index that the point would get, and the frond limits are compared with it,
        // not with `i`. The last point always stays, and a first candidate of at least 1 keeps
        // `kept - 1` valid.
        const bool isCandidate = kept >= firstCandidate && i != last &&
                                 kept != part.m_iFrondStart && kept != part.m_iFrondEnd;
        // The bend is measured from the last point kept, so small bends add up. With a limit of 6
        // degrees, a point at 4 goes, but the next one at 8 stays.
        if (isCandidate &&
            profile.GetCurveValue(point.m_fCumulativePercent) * degrees >
                AngleBetween(path[kept - 1].m_mFrame[AXIS_OUT], point.m_mFrame[AXIS_OUT]))
        {
            RetirePoint(part, point, kept);
        }
        else
        {
            // `kept` never passes `i`, so no unread point is overwritten.
            path[kept++] = point;
        }
    }
    path.resize(kept);
}
} // namespace

float SLodBuild::GetForkScale(int part) const
{
    if (part == PART_TRUNK)
    {
        return 1.0f;
    }
    const SSpineSkeleton& skeleton = m_cNode.GetSkeleton();
    const bool isLeft = part == PART_LEFT;
    const float drawn = isLeft ? skeleton.m_fLeftRadiusScale : skeleton.m_fRightRadiusScale;
    const int sideSlot =
        isLeft ? SSpineSlot::ForkLeftRadiusScale : SSpineSlot::ForkRightRadiusScale;
    return (Value(SSpineSlot::ForkRadiusScale).GetFloat() + drawn) * Value(sideSlot).GetFloat();
}

void OptimizeSegments(const SLodBuild& build)
{
    const SNodePropertyValue optimization = build.Value(SSpineSlot::SegmentsOptimization);
    // The stronger setting wins: 0.2 gives 3 degrees, and a level setting of 1 with its curve at
    // 0.5 gives 7.5, so 7.5 is used.
    const float degrees =
        std::max(optimization.GetFloat() * c_fOptimizationDegrees,
                 build.Value(SSpineSlot::LodOptimization).GetFloat() * c_fOptimizationDegrees *
                     build.GetLodCurve(SSpineSlot::LodOptimization));
    if (degrees == 0.0f)
    {
        return;
    }

    // The weld and the web of a fork are shaped from the rings next to them.
    const int firstOnTrunk = build.m_bWeldZone ? std::max(build.m_sLod.m_iWeldSamples, 1) : 1;
    constexpr int c_iFirstOnFork = 2;
    for (int part = 0; part < build.GetPartCount(); ++part)
    {
        OptimizePart(build.GetPart(part), part == PART_TRUNK ? firstOnTrunk : c_iFirstOnFork,
                     degrees, optimization);
    }
}
