/*
 * Gives the rings of one branch part their texture coordinates, displaces them and closes their
 * seams. `MapAlongPath` first stores v on the path points, and `PullTexture` may then rewrite the
 * base v for a growing branch. After that `CRingWrapper` copies v to the vertices of each ring and
 * works out u, and `CRingDisplacer` moves the vertices by what it reads there. `FinishRing` comes
 * last because it copies final positions and u values. A fork continues from the v at the trunk's
 * end, so the trunk has to be mapped before its forks.
 */
#include "branch/BranchBuilder.h"
#include "branch/RingDisplacement.h"
#include "branch/RingSampling.h"

namespace
{
/// A thinner fork repeats its bark more often.
float GetForkVScale(const CSpineNode& node, int part)
{
    if (part == PART_TRUNK)
    {
        return 1.0f;
    }
    const int sideSlot =
        part == PART_LEFT ? SSpineSlot::ForkLeftRadiusScale : SSpineSlot::ForkRightRadiusScale;
    const float thickness =
        node.Value(sideSlot).GetFloat() * node.Value(SSpineSlot::ForkRadiusScale).GetFloat();
    // Scales of 0.5 and 0.8 make a thickness of 0.4, so v runs 2.5 times as fast. A thickness of
    // 0, or one that is not finite, falls back to 1.
    return std::isnormal(thickness) ? 1.0f / thickness : 1.0f;
}

/// Gives each path point the v of both layers.
void MapAlongPath(const SLodBuild& build, int partIndex, const STexCoordSettings& base,
                  const STexCoordSettings& detail)
{
    const CSpineNode& node = build.m_cNode;
    std::vector<SSpinePoint>& path = build.GetPart(partIndex).m_vPath;
    const SNodePropertyValue vTile = node.Value(SSpineSlot::BaseVTile);
    const float stoutness = SafeRatio(node.GetRadius(), node.GetSkeleton().m_fFullLength);
    const float forkScale = GetForkVScale(node, partIndex);

    const bool isFork = partIndex != PART_TRUNK;
    const SSpinePoint& trunkEnd = build.m_sLod.GetTrunk().m_vPath.back();
    float baseV = isFork ? trunkEnd.m_fBaseV : base.m_fVStart;
    float detailV = isFork ? trunkEnd.m_fDetailV : detail.m_fVStart;
    // A fork's first step is thus 0, and its first ring gets exactly the v of the trunk's end when
    // v is not absolute.
    float previousLength = isFork ? path.front().m_fCumulativeLength : 0.0f;
    float stretch = 1.0f;

    for (SSpinePoint& point : path)
    {
        const float step = point.m_fCumulativeLength - previousLength;
        const float percent = point.m_fCumulativePercent;
        const float profile = vTile.GetCurveValue(percent);

        // Where the curve is below 1, the bark shrinks along the branch as the branch thins.
        const float stepStoutness = step != 0.0f ? point.m_fRingRadius / step : 1.0f;
        // A ring of radius 0, as at a pointed tip, fails this test and keeps the stretch of the
        // ring before it.
        if (std::isnormal(stepStoutness))
        {
            // With a stoutness of 0.1, a step stoutness of 0.2 and a profile of 0.4, the stretch
            // is 0.5 * 0.6 + 1 = 1.3. A profile of 1 gives exactly 1.
            stretch = stoutness / stepStoutness * (1.0f - profile) + 1.0f;
        }

        // Absolute v is worked out afresh from the percentage, while the other kind adds up step
        // by step. The fork scale applies only to the added-up base layer, not to the detail
        // layer.
        baseV = base.m_bVAbsolute
                    ? percent * profile * base.m_fVTile + base.m_fVStart
                    : baseV + step * stretch * base.m_fVTile * c_fVPerLength * forkScale;
        detailV = detail.m_bVAbsolute ? percent * detail.m_fVTile + detail.m_fVStart
                                      : detailV + step * stretch * detail.m_fVTile * c_fVPerLength;
        // Kept apart because `PullTexture` overwrites `m_fBaseV`, while the displacement may still
        // need the v from before.
        point.m_fBaseVUnpulled = baseV;
        point.m_fBaseV = baseV;
        point.m_fDetailV = detailV;
        previousLength = point.m_fCumulativeLength;
    }
}

/// Lets a growing tip carry the v that it has when fully grown.
void PullTexture(const CSpineNode& node, SSpinePart& part, const STexCoordSettings& base)
{
    const auto [lowest, highest] =
        std::ranges::minmax_element(part.m_vPath, {}, &SSpinePoint::m_fBaseVUnpulled);
    const float tipV = highest->m_fBaseVUnpulled;
    const float grown = node.GetGrowthFraction();
    // Without any spread in v there is nothing to pull, and a growth of 0 would be divided by
    // below.
    if (lowest->m_fBaseVUnpulled >= tipV || grown <= 0.0f)
    {
        return;
    }
    const float tiles = base.m_bVAbsolute
                            ? node.Value(SSpineSlot::BaseVTile).GetCurveValue(1.0f) * base.m_fVTile
                            : node.GetSkeleton().m_fFullLength * base.m_fVTile * c_fVPerLength;
    for (SSpinePoint& point : part.m_vPath)
    {
        // The highest v always lands on `tiles` plus the start, whatever the growth. With 4 tiles,
        // start 0, a tip at 2 and growth 0.5, a point at v 1 moves to 4 - 1 / 0.5 = 2.
        point.m_fBaseV = tiles + base.m_fVStart - (tipV - point.m_fBaseVUnpulled) / grown;
    }
}

/// How often a layer repeats around a branch of `radius`; never 0.
float CountTilesAround(const CSpineNode& node, const STexCoordSettings& layer, float radius,
                       int lockSlot)
{
    float tiles = layer.m_fUTile;
    if (!layer.m_bUAbsolute)
    {
        const float inverseScale = SafeRatio(1.0f, node.GetScale());
        // Tiles grow with the square root of the unscaled radius: 3 tiles at radius 2 and scale
        // 0.5 become 3 * sqrt(4) = 6. A negative radius counts as 0, which keeps the root valid.
        tiles *= std::sqrt(std::max(radius * inverseScale, 0.0f));
    }
    if (node.Value(lockSlot).GetBool())
    {
        // With a whole number of tiles, a repeating texture meets itself at the seam.
        tiles = std::floor(tiles + 0.5f);
    }
    // Locking rounds 0.4 down to 0, and `PlaceDetailArc` divides by this result.
    return tiles != 0.0f ? tiles : 1.0f;
}

/// The degrees of a ring that the one tile of a clamped detail layer covers.
struct SDetailArc
{
    float m_fStart = 0.0f;
    float m_fWidth = 0.0f;
};

SDetailArc PlaceDetailArc(float offset, float tiles)
{
    // One unit of offset is a quarter turn, and a negative offset starts at 0.
    float start = std::max(offset * 90.0f, 0.0f);
    if (start > 360.0f)
    {
        const float remainder = std::fmod(start, 360.0f);
        // An offset of 5 is 450 degrees and wraps to 90, but 720 becomes 360 rather than 0, so
        // whole turns stay at the far end.
        start = remainder > 0.0f ? remainder : 360.0f;
    }
    const float width = 360.0f / tiles;
    // The arc is held back so that it ends at the seam at the latest. With 4 tiles it is 90
    // degrees wide, and a start of 315 moves to 270.
    return {std::min(start, 360.0f - width), width};
}

/// Wraps the two layers around rings whose points have their v.
class CRingWrapper
{
public:
    CRingWrapper(const CSpineNode& node, const SSpinePart& part, const STexCoordSettings& base,
                 const STexCoordSettings& detail)
        : m_sPart(part), m_sBase(base), m_sDetail(detail),
          m_fBaseTiles(CountTilesAround(node, base, node.GetSkeleton().m_fBaseRadius,
                                        SSpineSlot::BaseULock)),
          m_fDetailTiles(CountTilesAround(node, detail, node.GetRadius(), SSpineSlot::DetailULock)),
          m_sArc(PlaceDetailArc(detail.m_fUOffset, m_fDetailTiles))
    {
    }

    void Wrap(const SSpinePoint& point) const
    {
        const std::span<SSkinVertex> ring = GetRing(m_sPart, point);
        const std::span<SSkinVertexExtra> extras = GetRingExtras(m_sPart, point);
        const float freeV = MapDetailV(point.m_fDetailV);
        // The vertex gets v held within the clamped range, while the extras keep the one that runs
        // on past it.
        const float clampedV = m_sDetail.m_bClampV ? MapDetailV(Clamp01(point.m_fDetailV)) : freeV;

        for (int i = 0; i < point.m_iRingCount; ++i)
        {
            const float around = GetEvenFraction(i, point.m_iRingCount);
            // The twist turns u in proportion to v, so the point's v has to be final, pulled or
            // not, before its ring is wrapped.
            const float baseU =
                m_fBaseTiles * around + m_sBase.m_fUOffset + m_sBase.m_fTwist * point.m_fBaseV;
            ring[i].m_vTexcoord = {baseU, point.m_fBaseV};

            if (m_sDetail.m_bClampU)
            {
                // Runs from 0 to 1 across the arc and beyond that range outside it. For an arc
                // from 90 to 180 degrees, a vertex at 225 has 1.5, which is clamped to 1 for the
                // vertex but not for the extras.
                const float inTile = (around * 360.0f - m_sArc.m_fStart) / m_sArc.m_fWidth;
                ring[i].m_vDetailTexcoord = {MapClampedU(Clamp01(inTile)), clampedV};
                extras[i].m_vDetailTexcoordFree = {MapClampedU(inTile), freeV};
            }
            else
            {
                const float detailU =
                    m_fDetailTiles * around + m_sDetail.m_fUOffset + m_sDetail.m_fTwist * clampedV;
                ring[i].m_vDetailTexcoord = {detailU, clampedV};
                extras[i].m_vDetailTexcoordFree = {detailU, freeV};
            }
        }
    }

    /// Shares u out by the lengths of the ring's edges, so that a flare does not stretch the bark.
    void CorrectU(const SSpinePoint& point) const
    {
        const std::span<SSkinVertex> ring = GetRing(m_sPart, point);
        const std::span<SSkinVertexExtra> extras = GetRingExtras(m_sPart, point);

        // Reused from ring to ring, so that measuring does not allocate each time.
        thread_local std::vector<float> scratch;
        const std::span<const float> arcs = MeasureArcs(ring, scratch);
        // A ring shrunk to a point has no length to share out and keeps its even u.
        if (!std::isnormal(arcs.back()))
        {
            return;
        }
        for (size_t i = 1; i + 1 < ring.size(); ++i)
        {
            // Arcs of 0, 1 and 4 with u from 0 to 2 put the middle vertex at 0.5 instead of 1. The
            // first and last vertex keep their u, so the jump at the seam is unchanged.
            const float around = arcs[i] / arcs.back();
            ring[i].m_vTexcoord.x =
                Lerp(ring.front().m_vTexcoord.x, ring.back().m_vTexcoord.x, around);
            if (!m_sDetail.m_bClampU)
            {
                ring[i].m_vDetailTexcoord.x =
                    Lerp(ring.front().m_vDetailTexcoord.x, ring.back().m_vDetailTexcoord.x, around);
                extras[i].m_vDetailTexcoordFree.x = ring[i].m_vDetailTexcoord.x;
            }
        }
    }

private:
    float MapClampedU(float inTile) const
    {
        return Lerp(m_sDetail.m_fClampLeft, m_sDetail.m_fClampRight, inTile);
    }

    float MapDetailV(float v) const
    {
        return m_sDetail.m_bClampV ? Lerp(m_sDetail.m_fClampBottom, m_sDetail.m_fClampTop, v) : v;
    }

    const SSpinePart& m_sPart;
    const STexCoordSettings& m_sBase;
    const STexCoordSettings& m_sDetail;
    float m_fBaseTiles;
    float m_fDetailTiles;
    // Has to be declared after `m_fDetailTiles`, since its initializer uses that value and members
    // are initialized in the order of declaration.
    SDetailArc m_sArc;
};

void CloseSeam(std::span<SSkinVertex> ring)
{
    // Both ends of the ring are one place but may have read different displacements, which would
    // open a gap. Their u stays different, because the texture has gone around once between them.
    ring.back().m_vPosition = ring.front().m_vPosition;
    ring.back().m_vTexcoord.y = ring.front().m_vTexcoord.y;
    ring.back().m_vDetailTexcoord.y = ring.front().m_vDetailTexcoord.y;
}

void FinishRing(const SSpinePart& part, const SSpinePoint& point, bool collapses)
{
    const std::span<SSkinVertex> ring = GetRing(part, point);
    for (SSkinVertex& vertex : ring)
    {
        // When the next level drops the branch, its vertices head for the centre of the ring, so
        // the branch shrinks to a line. Otherwise they stay where they are, which requires the
        // displaced position.
        vertex.m_vLodPosition = collapses ? point.m_vPosition : vertex.m_vPosition;
        vertex.m_vWindBranch = point.m_vWind;
    }

    // A child welded across the seam has to know how far u jumps there.
    const KivVec4 range(ring.front().m_vTexcoord.x, ring.back().m_vTexcoord.x,
                        ring.front().m_vDetailTexcoord.x, ring.back().m_vDetailTexcoord.x);
    for (SSkinVertexExtra& extra : GetRingExtras(part, point))
    {
        extra.m_vRingTexcoordRange = range;
    }
}
} // namespace

void MapBranchRings(const SLodBuild& build, int partIndex)
{
    const CSpineNode& node = build.m_cNode;
    SSpinePart& part = build.GetPart(partIndex);
    const STexCoordSettings base = node.GetBaseTexCoordSettings();
    const STexCoordSettings detail = node.GetDetailTexCoordSettings();

    MapAlongPath(build, partIndex, base, detail);
    if (node.IsGrowing() && node.Value(SSpineSlot::GrowthPullTexture).GetBool())
    {
        PullTexture(node, part, base);
    }

    // Built only after the pull, and both keep references to the settings above, which live until
    // the end of this function.
    const CRingWrapper wrapper(node, part, base, detail);
    const CRingDisplacer displacer(build, partIndex, base);
    const auto correction = node.GetChoice<EUCorrection>(SSpineSlot::BaseUCorrection);
    for (int i = 0; i < std::ssize(part.m_vPath); ++i)
    {
        const SSpinePoint& point = part.m_vPath[i];
        wrapper.Wrap(point);
        // An early correction comes before displacement, so the relief is looked up with the
        // corrected u. A late one measures the displaced, closed ring, and the relief was read
        // with the even u.
        if (correction == EUCorrection::Early)
        {
            wrapper.CorrectU(point);
        }
        displacer.Displace(i);
        CloseSeam(GetRing(part, point));
        if (correction == EUCorrection::Late)
        {
            wrapper.CorrectU(point);
        }
        FinishRing(part, point, DoesNextLevelDropBranch(build));
    }
}
