/*
 * Lays out and places the rings of vertices that form the surface of one branch part.
 * BuildBranchRings first fixes each ring's size and start in the skin, then its radius, and only
 * then lets CRingPlacer write positions, radial normals and growth vectors, since each step reads
 * what the one before stored in the path points. The trunk has to be built before its forks,
 * because their first two rings copy the size of its last ring. Frames and the fork point are
 * settled last, once the vertices stand.
 */
#include "branch/BranchBuilder.h"
#include "branch/RingSampling.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Flare.h"

namespace
{
// Both count the seam twice.
constexpr int c_iMinRingVertices = 4;
// Four sides and the repeated first vertex; the triangle ring above has three sides and the
// repeat.
constexpr int c_iMinQuadRingVertices = 5;

/// The least radius of a ring at the model's origin, as a share of the branch's length.
constexpr float c_fMinOriginRadius = 0.0001f;

constexpr SFlareSlots c_sFlareSlots{.m_iSeed = SSpineSlot::FlareSeed,
                                    .m_iNumber = SSpineSlot::FlareNumber,
                                    .m_iBalance = SSpineSlot::FlareBalance,
                                    .m_iWidth = SSpineSlot::FlareWidth,
                                    .m_iHeight = SSpineSlot::FlareHeight,
                                    .m_iLength = SSpineSlot::FlareLength};

/// The cosines and sines around a ring. Good until this thread asks for another size.
std::span<const KivVector2> GetUnitCircle(int count)
{
    // Holds one size at a time, so neighbouring rings of equal size share the work and a change of
    // size refills it.
    thread_local std::vector<KivVector2> circle;
    if (std::ssize(circle) != count)
    {
        circle.resize(count);
        for (int i = 0; i < count; ++i)
        {
            const float angle = GetEvenFraction(i, count) * c_fTwoPi;
            circle[i] = {std::cos(angle), std::sin(angle)};
        }
    }
    return circle;
}

/// The size of a ring where the curve of "Segments:Radial" is 1.
int GetFullRingSize(const SLodBuild& build)
{
    const CSpineNode& node = build.m_cNode;
    const SNodePropertyValue radial = node.Value(SSpineSlot::SegmentsRadial);

    // One more than the number of sides, for the seam vertex.
    float size = static_cast<float>(radial.GetIntWithEdit()) + 1.0f;
    if (!HasAbsoluteRadialSegments(node.GetChoice<ESegmentStyle>(SSpineSlot::SegmentsStyle)))
    {
        const float radius = SafeRatio(node.GetSkeleton().m_fBaseRadius, node.GetScale());
        // Grows with the root of the radius: 10 segments give 10 vertices at a radius of 0.25, 20
        // at 1 and 40 at 4. A negative radius counts as 0.
        size = std::trunc(radial.GetFloat() * std::sqrt(std::max(radius, 0.0f)) * 2.0f);
    }
    size = std::trunc(size * build.GetLodCurve(SSpineSlot::LodRadialSegments));
    size = build.GetLodCurve(SSpineSlot::LodSegmentMultiplier) * size * node.GetSegmentMultiplier();
    return Clamp(SaturateToInt(size), c_iMinRingVertices, c_iMaxSkinVertices);
}

/// Gives each point its ring's place in the skin, and answers how many vertices the skin needs.
int LayOutRings(const SLodBuild& build, int partIndex)
{
    std::vector<SSpinePoint>& path = build.GetPart(partIndex).m_vPath;
    const SNodePropertyValue radial = build.Value(SSpineSlot::SegmentsRadial);
    const bool quads = build.m_cNode.GetModel()->GetBranchQuads();
    const int fullSize = GetFullRingSize(build);
    // An equal share of the skin's limit for each ring. The path must have at least one point, as
    // its size is the divisor.
    const int maxSize = c_iMaxSkinVertices / static_cast<int>(path.size());

    int total = 0;
    for (size_t i = 0; i < path.size(); ++i)
    {
        // An odd count means an even number of sides. Quad rings ignore the radial curve, so they
        // share one size, apart from the rings that a fork takes from the trunk.
        int size = std::max(std::min(fullSize, maxSize) | 1, c_iMinQuadRingVertices);
        if (!quads)
        {
            const float share = radial.GetCurveValue(path[i].m_fCumulativePercent);
            // The curve moves the size between the minimum and the full one: with a full size of
            // 20, a share of 0.5 gives 16 * 0.5 + 4 = 12.
            size = SaturateToInt((fullSize - c_iMinRingVertices) * share + c_iMinRingVertices);
            size = Clamp(size, c_iMinRingVertices, maxSize);
        }

        // A fork splits the trunk's last ring between two opposite vertices, and continues it.
        if (partIndex == PART_TRUNK && build.m_sLod.IsForked())
        {
            // A ring of 12 becomes 13, so that vertex 6 lies exactly opposite vertex 0.
            size |= 1;
        }
        else if (partIndex != PART_TRUNK && i < 2)
        {
            size = build.m_sLod.GetTrunk().m_vPath.back().m_iRingCount;
        }
        path[i].m_iRingStart = total;
        path[i].m_iRingCount = size;
        total += size;
    }
    return total;
}

// Stores two radii for each point: the present one, which PlaceRing uses, and the full-grown one.
// They differ only while the branch grows or where a fork scales the present one.
void SetRingRadii(const SLodBuild& build, int partIndex)
{
    const CSpineNode& node = build.m_cNode;
    SSpinePart& part = build.GetPart(partIndex);
    const SNodePropertyValue taper = node.Value(SSpineSlot::BranchRadius);
    const float forkScale = Clamp01(build.GetForkScale(partIndex));
    const auto radiusAt = [&](float baseRadius, float percent)
    { return std::max(baseRadius * taper.GetCurveValue(percent), 0.0f); };

    for (SSpinePoint& point : part.m_vPath)
    {
        if (node.IsGrowing())
        {
            // A young branch has the whole taper over what there is of it.
            const float grown = part.m_fGrownLength;
            const float percent = grown > 0.0f ? point.m_fCumulativeLength / grown : 0.0f;
            point.m_fRingRadius = radiusAt(node.GetRadius(), percent);
            point.m_fFullRadius =
                radiusAt(node.GetSkeleton().m_fBaseRadius, point.m_fCumulativePercent);
        }
        else
        {
            point.m_fRingRadius = radiusAt(node.GetRadius(), point.m_fCumulativePercent);
            point.m_fFullRadius = point.m_fRingRadius;
        }
        // A ring at the exact origin gets a small radius in place of none, so it does not shrink
        // to a point. The fork scale is applied after this.
        if (point.m_vPosition.IsZero())
        {
            const float least = node.GetSkeleton().m_fFullLength * c_fMinOriginRadius;
            point.m_fRingRadius = std::max(point.m_fRingRadius, least);
            point.m_fFullRadius = std::max(point.m_fFullRadius, least);
        }
        point.m_fRingRadius *= forkScale;
    }
}

/// Tips the first frame of a welded branch so that its ring's plane runs along the parent.
void TurnFrameAlongParent(const CSpineNode& node, SSpinePoint& base)
{
    const KivVec3& parentAxis = node.GetFrame()[AXIS_OUT];
    KivVec3 normal = base.m_mFrame[AXIS_OUT];
    if (node.GetGenerator()->GetLevel() == 1)
    {
        normal.z = 0.0f;
    }
    // The parent's axis is laid into the ring's plane, and the frame is turned by the angle
    // between that line and the axis itself.
    const KivVec3 inPlane =
        ProjectPointOnPlane(MakePlaneFromNormalAndPoint(normal, {}), parentAxis).Normalized();
    base.m_mFrame = base.m_mFrame * RotationBetween(inPlane, parentAxis);
}

/// Places the vertices of the rings of one part.
class CRingPlacer
{
public:
    CRingPlacer(const SLodBuild& build, int partIndex)
        : m_sBuild(build), m_sPart(build.GetPart(partIndex)),
          m_sFlareAcross(build.Value(SSpineSlot::FlareLength)),
          m_sFlareAlong(build.Value(SSpineSlot::FlareHeight))
    {
        if (partIndex == PART_TRUNK)
        {
            m_vFlares = BuildFlares(build.m_cNode, c_sFlareSlots);
        }
        if (!build.m_sLod.IsForked())
        {
            m_fRollDegrees = build.Value(SSpineSlot::BranchRoll).GetFloat() * 180.0f;
        }
        if (build.m_bWeldZone)
        {
            ReadWeldSpread();
        }
    }

    void PlaceRing(const SSpinePoint& point) const
    {
        // A copy, so the roll moves the vertices but leaves the frame stored in the point alone.
        KivMatrix3 frame = point.m_mFrame;
        if (m_fRollDegrees != 0.0f)
        {
            frame.RotateZ(m_fRollDegrees);
        }
        // Compared by address: only the first point of this very path is spread, so callers must
        // pass points from the path and not copies.
        const bool isSpread = m_bSpread && &point == &m_sPart.m_vPath.front();
        const std::span<const KivVector2> circle = GetUnitCircle(point.m_iRingCount);
        const std::span<SSkinVertex> ring = GetRing(m_sPart, point);
        const std::span<SSkinVertexExtra> extras = GetRingExtras(m_sPart, point);

        KivBox bounds;
        for (int i = 0; i < point.m_iRingCount; ++i)
        {
            const KivVec3 direction =
                frame[AXIS_UP] * circle[i].x + frame[AXIS_RIGHT] * circle[i].y;
            const float widening =
                GetFlaring(point, i) + (isSpread ? GetWeldSpread(direction) : 0.0f);

            SSkinVertex& vertex = ring[i];
            vertex.m_vPosition =
                point.m_vPosition + direction * (point.m_fRingRadius * (1.0f + widening));
            // A first guess that ignores taper and flares; ComputeRingNormals falls back on it.
            vertex.m_vNormal = direction;
            vertex.m_vBranchBlendTexcoord.z = 1.0f;
            extras[i].m_vGrowthVector = point.m_vGrowthVector;
            bounds.Extend(vertex.m_vPosition);
        }
        m_sBuild.m_cBounds.Extend(bounds);
    }

private:
    void ReadWeldSpread()
    {
        const SNodePropertyValue distance = m_sBuild.Value(SSpineSlot::WeldDistance);
        const float reach = m_sBuild.m_cNode.GetRadius() * distance.GetFloat();
        // A reach of 0 would be a divisor below, so it switches the spread off.
        m_bSpread = reach != 0.0f;
        if (m_bSpread)
        {
            // With a reach of 2 and a base 0.5 along the path, nearness is 0.75 and the curve is
            // read at 0.25. From the full reach onwards the spread is 0.
            const float nearness = Clamp01(1.0f - m_sPart.m_vPath[0].m_fCumulativeLength / reach);
            const float share = nearness * distance.GetCurveValue(1.0f - nearness);
            m_fUpperSpread = share * m_sBuild.Value(SSpineSlot::WeldUpperSpread).GetFloat();
            m_fLowerSpread = share * m_sBuild.Value(SSpineSlot::WeldLowerSpread).GetFloat();
        }
    }

    float GetFlaring(const SSpinePoint& point, int vertex) const
    {
        float sum = 0.0f;
        for (const SFlare& flare : m_vFlares)
        {
            const float angle = GetEvenFraction(vertex, point.m_iRingCount) * c_fTwoPi;
            sum += EvaluateAngularInfluence(flare, angle, point.m_fCumulativeLength, m_sFlareAcross,
                                            m_sFlareAlong);
        }
        return sum;
    }

    /// Draws a welded base out up and down the parent.
    float GetWeldSpread(const KivVec3& direction) const
    {
        const float degrees = AngleBetween(direction, m_sBuild.m_cNode.GetFrame()[AXIS_OUT]);
        // The fourth power keeps the spread close to the parent's axis: 1 at 0 degrees, 0.0625 at
        // 45, 0 at 90, and 1 again at 180, where the lower spread takes over. The two sides
        // therefore meet without a step.
        const float weight = Square(Square(1.0f - degrees / 90.0f));
        return weight * (degrees < 90.0f ? m_fUpperSpread : m_fLowerSpread);
    }

    const SLodBuild& m_sBuild;
    const SSpinePart& m_sPart;
    std::vector<SFlare> m_vFlares;
    SNodePropertyValue m_sFlareAcross;
    SNodePropertyValue m_sFlareAlong;
    float m_fRollDegrees = 0.0f;
    bool m_bSpread = false;
    float m_fUpperSpread = 0.0f;
    float m_fLowerSpread = 0.0f;
};
} // namespace

void BuildBranchRings(const SLodBuild& build, int partIndex)
{
    SSpinePart& part = build.GetPart(partIndex);
    if (!part.m_pBranchSkin)
    {
        part.m_pBranchSkin = std::make_unique<CSkin>();
    }
    part.m_pBranchSkin->SetAnchor(build.m_cNode.GetOrigin(), false);
    // Sizes come first, because GetRing cuts its spans from the starts and counts stored here.
    part.m_pBranchSkin->ReserveVertices(LayOutRings(build, partIndex));

    SetRingRadii(build, partIndex);
    const CRingPlacer placer(build, partIndex);
    for (const SSpinePoint& point : part.m_vPath)
    {
        placer.PlaceRing(point);
    }

    SSpineLod& lod = build.m_sLod;
    // Comes after the rings are placed, so it does not move them; later readers of the frame, such
    // as the fallback in CRingShader, get the turned one.
    if (partIndex == PART_TRUNK && build.m_bWeldZone)
    {
        TurnFrameAlongParent(build.m_cNode, part.m_vPath.front());
    }
    if (partIndex == PART_TRUNK && lod.IsForked())
    {
        const float distance = build.Value(SSpineSlot::ForkDistance).GetFloat();
        lod.m_vForkPoint =
            part.m_vPath.back().m_vPosition + lod.m_vForkDirection * lod.m_fForkRadius * distance;
    }
}
