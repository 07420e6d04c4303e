/*
 * Turns a position along a branch into a spot between two points of a path, from which values,
 * places and frames are blended. `FindPart` tells which part's path to search, and `LocateOnPath`
 * then finds the spot there. A spot holds pointers into the path, so it must be dropped when the
 * path is rebuilt or resized.
 */
#include "branch/PathLocation.h"

#include <bit>
#include <cstdint>

KivMatrix3 SPathSpot::GetFrame(float roll) const
{
    KivMatrix3 frame = LerpFrame(m_pLower->m_mFrame, m_pUpper->m_mFrame, m_fFraction);
    // A blend of two frames need not be a rotation any more, so it is squared up before the roll
    // is applied. A roll of 0.25 turns by 90 degrees.
    frame.Orthonormalize();
    frame.RotateZ(LimitTurn(roll * 360.0f));
    return frame;
}

namespace
{

bool HasSameBits(float a, float b)
{
    // Compared as bits, 0 and -0 differ and a NaN equals itself, unlike with `==`.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool HasSameBits(const KivMatrix3& a, const KivMatrix3& b)
{
    for (int row = 0; row < 3; ++row)
    {
        if (!HasSameBits(a[row].x, b[row].x) || !HasSameBits(a[row].y, b[row].y) ||
            !HasSameBits(a[row].z, b[row].z))
        {
            return false;
        }
    }
    return true;
}

} // namespace

bool SPathSpot::HasSameFrame(const SPathSpot& other) const
{
    return HasSameBits(m_fFraction, other.m_fFraction) &&
           HasSameBits(m_pLower->m_mFrame, other.m_pLower->m_mFrame) &&
           HasSameBits(m_pUpper->m_mFrame, other.m_pUpper->m_mFrame);
}

std::optional<SPathSpot> LocateOnPath(std::span<const SSpinePoint> path, float position,
                                      float slack)
{
    // Welding may leave the first percents out of order, which rules out a binary search.
    const float sought = position - slack;
    const auto upper = std::ranges::find_if(path, [sought](const SSpinePoint& point)
                                            { return point.m_fCumulativePercent >= sought; });
    // An empty path ends up here too.
    if (upper == path.end())
    {
        return std::nullopt;
    }

    // At the first point both pointers are the same, the span is 0 and the fraction 1. Between
    // percents of 0.4 and 0.8, a position of 0.5 gives a fraction of 0.25. With slack, the
    // fraction may come out slightly above 1.
    const auto lower = upper == path.begin() ? upper : upper - 1;
    const float span = upper->m_fCumulativePercent - lower->m_fCumulativePercent;
    return SPathSpot{.m_pLower = &*lower,
                     .m_pUpper = &*upper,
                     .m_iLowerIndex = static_cast<int>(lower - path.begin()),
                     .m_fFraction =
                         span != 0.0f ? (position - lower->m_fCumulativePercent) / span : 1.0f};
}

void BuildBendProfile(std::span<const SSpinePoint> path, std::vector<KivVector2>& profile)
{
    if (path.size() < 3)
    {
        return;
    }
    profile.assign(path.size(), {});
    for (size_t i = 1; i + 1 < path.size(); ++i)
    {
        const KivVec3& here = path[i].m_vPosition;
        profile[i] = {path[i].m_fCumulativePercent,
                      AngleBetween(here - path[i - 1].m_vPosition, path[i + 1].m_vPosition - here)};
    }
    // The last entry stands at 1 even if the path ends earlier, and the first stays at zero from
    // `assign`.
    profile.back() = {1.0f, 0.0f};
}

ESpinePart FindPart(const SSpineLod& lod, float forkSpot, float position, int number)
{
    const std::vector<SSpinePoint>& trunk = lod.GetTrunk().m_vPath;
    // The trunk's measured end may fall short of `forkSpot`. A position between the two has no
    // place on the trunk's path, so it goes to a side as well.
    const bool isBeyondFork = lod.IsForked() && !trunk.empty() &&
                              (position > forkSpot || position > trunk.back().m_fCumulativePercent);
    return isBeyondFork ? GetForkOfChild(number) : PART_TRUNK;
}
