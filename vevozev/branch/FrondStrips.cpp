/*
 * Turns the stretch of path that a frond follows into the vertices of the first frond of a part.
 * BuildFrondStrips settles the size, the flip and the vertices per slice, LayOutSlices culls
 * points where the path hardly bends and gives the others their place in the strip, and a
 * CSliceWriter fills the slices that are left. The steps hand their results on through the bearing
 * part and the path points, so their order matters. Normals stay open here: ComputeFrondNormals
 * derives them from the finished positions and packs them into the wind value that the writer
 * leaves free.
 */
#include "assets/Assets.h"
#include "branch/FrondBuilder.h"
#include "branch/RingSampling.h"
#include "core/KivPrint.h"
#include "model/TreeModel.h"

namespace
{
/// Width over length, where no mesh says otherwise.
constexpr float c_fDefaultAspect = 0.25f;

/// A share of the half width that keeps vertices from coinciding.
constexpr float c_fSliver = 0.001f;

// The size before the curves along the frond are applied. Both values include the fork scale, but
// only the half width includes the grown share.
struct SFrondSize
{
    float m_fHalfWidth = 0.0f;
    float m_fHeight = 0.0f;
};

// Divides the x extent of the mesh's first level of detail by its y extent. Without a mesh, with
// invalid extents or with a y extent of 0, the default applies.
float GetAspect(const CSpineNode& node)
{
    const int id = node.ResolveFrondMesh();
    const SMeshAsset* mesh = id != c_iNoAsset ? node.GetModel()->GetAssets().GetMesh(id) : nullptr;
    if (!mesh || !mesh->Lods[0].Extents.IsValid())
    {
        return c_fDefaultAspect;
    }
    const KivVec3 size = mesh->Lods[0].Extents.GetSize();
    return size.y != 0.0f ? size.x / size.y : c_fDefaultAspect;
}

// The settings are multiples of the node's scale or, with a locked aspect ratio, of the frond's
// measured length (for the width) and the bearer's span (for the height), each times the aspect. A
// locked frond of length 8, aspect 0.25 and width setting 1 has a width unit of 2 and so a half
// width of 1, before fork scale and growth.
SFrondSize GetFrondSize(const SFrondBuild& build)
{
    float widthUnit = build.m_cNode.GetScale();
    float heightUnit = widthUnit;
    if (build.Value(SSpineSlot::FrondLockAspectRatio).GetBool())
    {
        const float aspect = GetAspect(build.m_cNode);
        widthUnit = build.MeasureFrond() * aspect;
        heightUnit = build.GetBearer().m_fFrondSpan * aspect;
    }
    const float forkScale = build.GetForkScale(build.m_iPart);
    const float halfWidth = build.Value(SSpineSlot::FrondWidth).GetFloat() * widthUnit * 0.5f;
    const float height = build.Value(SSpineSlot::FrondHeight).GetFloat() * heightUnit;
    return {halfWidth * forkScale * build.GetGrownShare(), height * forkScale};
}

// Answers the number of vertices across a slice, which is the same for each slice that is kept.
int GetSliceSize(const SFrondBuild& build, const SFrondSize& size)
{
    const CSpineNode& node = build.m_cNode;
    const SNodePropertyValue segments = node.Value(SSpineSlot::SegmentsFrondShape);

    auto count = static_cast<float>(segments.GetIntWithEdit());
    // A relative setting goes by the size of the slice. With 8 segments, height 3, half width 4
    // and scale 5, the extent is 5, its ratio to the scale 1 and the count 4.
    if (!HasAbsoluteRadialSegments(node.GetChoice<ESegmentStyle>(SSpineSlot::SegmentsStyle)))
    {
        const float extent = KivVector2(size.m_fHeight, size.m_fHalfWidth).Length();
        count = std::trunc(segments.GetFloat() * SafeRatio(extent, node.GetScale()) * 0.5f);
    }
    count =
        count * node.GetSegmentMultiplier() * build.GetLodCurve(SSpineSlot::LodSegmentMultiplier);
    // A slice of n segments has n + 1 vertices. The last curve multiplies that sum, so it thins
    // out vertices rather than segments.
    count = (std::trunc(count) + 1.0f) * build.GetLodCurve(SSpineSlot::LodFrondShapeSegments);
    // Sharing the vertex limit among all path points lets one whole frond fit even when nothing is
    // culled. The lower bound of 2 leaves a vertex at each edge, which the contour and arc lookups
    // rely on.
    const int maxSize = c_iMaxSkinVertices / static_cast<int>(build.GetFrondPath().size());
    return Clamp(SaturateToInt(count), 2, maxSize);
}

/// The generator's setting flips every other frond, and a node's own setting that very frond.
EFrondFlip GetFlip(const CSpineNode& node)
{
    const SNodePropertyValue flip = node.Value(SSpineSlot::FrondFlip);
    const int edit = flip.GetLinkedInt();
    // The edit is stored one above the enum value, so that 0 can mean that the node has no edit of
    // its own: 1 stands for the flip with value 0.
    if (edit > 0 && edit - 1 <= static_cast<int>(EFrondFlip::Both))
    {
        return static_cast<EFrondFlip>(edit - 1);
    }
    // An edit out of range is reported and then ignored, so the node falls through to the
    // generator's setting.
    if (edit != 0)
    {
        KivPrintf("<error>[INTERNAL ERROR - %s] Invalid flip setting (%d).\n",
                  node.GetName().c_str(), edit);
    }
    return node.GetNumber() % 2 == 0 ? static_cast<EFrondFlip>(flip.GetOwnInt()) : EFrondFlip::None;
}

/// The heights across a slice, with its middle at 0.
std::vector<float> SampleContour(const CSpineNode& node, int count, bool flipped)
{
    const SNodePropertyValue curve = node.Value(SSpineSlot::FrondContour);
    // Mirroring reads the curve at 0 in the middle and at 1 on both edges: an `across` of 0.25 and
    // one of 0.75 both read it at 0.5.
    const bool mirrored =
        node.GetChoice<EContourStyle>(SSpineSlot::FrondContourStyle) == EContourStyle::RightSide;

    std::vector<float> contour(count);
    for (int i = 0; i < count; ++i)
    {
        const float across = GetEvenFraction(flipped ? count - 1 - i : i, count);
        contour[i] = curve.GetCurveValue(mirrored ? std::abs(2.0f * across - 1.0f) : across);
    }
    // The two indices meet for an odd count and straddle the middle for an even one: 5 vertices
    // use index 2 twice, 4 use 1 and 2.
    const float middle = 0.5f * (contour[(count - 1) / 2] + contour[count / 2]);
    for (float& height : contour)
    {
        height -= middle;
    }
    return contour;
}

/// From 0 where the frond starts to 1 where it ends.
float GetFrondFraction(const SSpinePart& part, const SSpinePoint& point)
{
    // The clamp holds points whose length lies outside the frond's stretch at the nearer end, so
    // curves are read from 0 to 1.
    return Clamp01((point.m_fCumulativeLength - part.m_fFrondStartLength) / part.m_fFrondLength);
}

/// Gives a slice to each point at which the path bends enough, and answers the vertices of a frond.
int LayOutSlices(const SFrondBuild& build)
{
    SSpinePart& part = build.GetBearer();
    const std::span<SSpinePoint> path = build.GetFrondPath();
    const SNodePropertyValue optimization = build.Value(SSpineSlot::SegmentsFrondOptimization);
    // Zero degrees turns culling off, so a frond that names a mesh keeps a slice at each point.
    const float degrees =
        build.NamesMesh() ? 0.0f : optimization.GetFloat() * c_fOptimizationDegrees;

    int total = 0;
    part.m_iFrondCulledSlices = 0;
    for (size_t i = 0; i < path.size(); ++i)
    {
        SSpinePoint& point = path[i];
        // The bend is measured to the next path point, whether or not that one is kept. With a
        // curve value of 0.5 and 10 degrees, a point that bends by 3 is culled, as the limit is 5.
        // Both ends are exempt: ComputeFrondNormals searches for the next kept slice without a
        // bounds check and relies on the last one being there.
        point.m_bFrondCulled =
            degrees != 0.0f && i > 0 && i + 1 < path.size() &&
            AngleBetween(point.m_mFrame[AXIS_OUT], path[i + 1].m_mFrame[AXIS_OUT]) <
                optimization.GetCurveValue(GetFrondFraction(part, point)) * degrees;
        // The start is an index into the strip, counted over kept slices. With 5 vertices per
        // slice and the second of three points culled, the starts are 0, -1 and 5, and the total
        // is 10.
        point.m_iFrondRingStart = point.m_bFrondCulled ? -1 : total;
        point.m_iFrondRingCount = point.m_bFrondCulled ? 0 : part.m_iFrondShapeSegments;
        part.m_iFrondCulledSlices += point.m_bFrondCulled ? 1 : 0;
        total += point.m_iFrondRingCount;
    }
    return total;
}

/// Writes the slices of one frond, from its start to its end.
class CSliceWriter
{
public:
    // Keeps references to the build and its node, which must outlive the writer. The relief
    // members are read through m_cNode, so m_cNode has to stay declared before them. The flip of
    // the mapping must already be set on the bearer.
    CSliceWriter(const SFrondBuild& build, const SFrondSize& size, std::vector<float> contour)
        : m_sBuild(build), m_cNode(build.m_cNode), m_sSize(size), m_vContour(std::move(contour)),
          m_cPhases(build.m_cNode),
          m_bLeafStyle(build.Value(SSpineSlot::GeometryLeafStyleFronds).GetBool()),
          m_bFlipped(build.GetBearer().m_bFrondMappingFlipped),
          m_iReliefSource(build.Value(SSpineSlot::FrondDisplacementSource).GetIndex()),
          m_fReliefOffset(GetFloat(SSpineSlot::FrondDisplacementOffset)),
          m_vReliefTile(GetFloat(SSpineSlot::FrondDisplacementUTile),
                        GetFloat(SSpineSlot::FrondDisplacementVTile)),
          m_vReliefShift(GetFloat(SSpineSlot::FrondDisplacementUOffset),
                         -GetFloat(SSpineSlot::FrondDisplacementVOffset))
    {
    }

    // Positions come first, as MapBySurface measures them. It has to come last, because
    // WriteRipple takes the distance from the middle out of the planar u that MapBySurface may
    // replace.
    void Write(const SSpinePoint& point)
    {
        const float along = GetFrondFraction(m_sBuild.GetBearer(), point);
        PlaceVertices(point, along);
        if (m_bLeafStyle)
        {
            WriteLeafWind(point);
        }
        else
        {
            WriteRipple(point, along);
        }
        MapBySurface(m_sBuild.GetSlice(point));
    }

private:
    float GetFloat(int slot) const { return m_cNode.Value(slot).GetFloat(); }
    float GetCurve(int slot, float x) const { return m_cNode.Value(slot).GetCurveValue(x); }
    // Unflipped, u runs from 1 at the first vertex to 0 at the last, which is the direction that
    // SetSurfaceFrames gives the tangent.
    float ToU(float across) const { return m_bFlipped ? across : 1.0f - across; }

    float GetHalfWidth(float along) const
    {
        const float share = GetCurve(SSpineSlot::FrondWidth, along);
        // A curve value of exactly 0 is replaced, since it would put both edges of the slice on
        // the same spot.
        return (share != 0.0f ? share : c_fSliver * m_sSize.m_fHalfWidth) * m_sSize.m_fHalfWidth;
    }

    float SampleRelief(const KivVector2& lookup) const
    {
        const float sample = m_cNode.GetModel()->SampleDisplacement(
            m_iReliefSource, m_cNode.GetMaterials().m_iFrond, lookup.x, lookup.y);
        // A sample of 0.5 leaves the surface where it is; with no offset, 0.75 raises it by 0.25
        // and 0.25 lowers it by as much, before the amount is applied.
        return sample - 0.5f + m_fReliefOffset;
    }

    void PlaceVertices(const SSpinePoint& point, float along) const
    {
        const float halfWidth = GetHalfWidth(along);
        const float height = GetCurve(SSpineSlot::FrondHeight, along) * m_sSize.m_fHeight;
        const float reliefProfile = GetCurve(SSpineSlot::FrondDisplacementAmount, along);
        const float relief = GetFloat(SSpineSlot::FrondDisplacementAmount);
        const float sliver = c_fSliver * m_sSize.m_fHalfWidth;
        const bool collapses = m_sBuild.DoesNextLevelDropFronds();
        KivMatrix3 frame = point.m_mFrame;
        // After this turn the first axis of the frame runs across the slice and the second one
        // carries the lift.
        frame.RotateZ(m_sBuild.GetRollDegrees(along) + 90.0f);

        CSkin& skin = m_sBuild.GetStrips();
        for (int i = 0; i < point.m_iFrondRingCount; ++i)
        {
            const float across = GetEvenFraction(i, point.m_iFrondRingCount);
            const float u = ToU(across);
            const KivVector2 lookup =
                KivVector2(u * m_vReliefTile.x, along * m_vReliefTile.y) + m_vReliefShift;
            // The contour scales with the frond's height, but the relief does not, so a frond of
            // height 0 can still have relief.
            const float lift =
                m_vContour[i] * height +
                (relief != 0.0f ? SampleRelief(lookup) * reliefProfile * relief : 0.0f);
            // Maps `across` from 0 to 1 onto minus to plus the half width: with a half width of 2,
            // 0.25 lands at -1 and 0.5 on the path.
            KivVec3 position = point.m_vPosition +
                               frame[0] * (across * 2.0f * halfWidth - halfWidth) + frame[1] * lift;

            // The wind swings such a frond about its anchor, and needs a direction from there.
            if (m_bLeafStyle && Distance(position, skin.GetAnchor()) < sliver)
            {
                position.z += sliver;
            }

            SSkinVertex& vertex = skin.GetVertex(point.m_iFrondRingStart + i);
            vertex.m_vPosition = position;
            // When the next level has no fronds, the vertices shrink onto the path point, so that
            // the frond closes up instead of vanishing at once.
            vertex.m_vLodPosition = collapses ? point.m_vPosition : position;
            vertex.m_vTexcoord = {u, along};
            vertex.m_vWindBranch = point.m_vWind;

            SSkinVertexExtra& extra = skin.GetExtra(point.m_iFrondRingStart + i);
            extra.m_vFrondAnchor = point.m_vPosition;
            extra.m_vGrowthVector =
                point.m_vGrowthVector +
                m_sBuild.GetWideningVelocity(position - point.m_vPosition, lookup.x);
            m_sBuild.m_cBounds.Extend(position);
        }
    }

    // Both kinds of wind have a third value, the normal, which is not known yet.

    void WriteLeafWind(const SSpinePoint& point)
    {
        // The direction spans the bearer's whole path, not just the stretch that has the frond, so
        // it is the same for each slice.
        const std::vector<SSpinePoint>& path = m_sBuild.GetBearer().m_vPath;
        const KivVector2 wind(
            GetLeafWindWeight(m_cNode.Value(SSpineSlot::WindWeight), point.m_fCumulativePercent),
            PackDirection((path.back().m_vPosition - path.front().m_vPosition).Normalized()));
        for (SSkinVertex& vertex : m_sBuild.GetSlice(point))
        {
            vertex.m_vWindNonBranch = wind;
            vertex.m_vBranchBlendTexcoord = m_cPhases.Draw();
        }
    }

    void WriteRipple(const SSpinePoint& point, float along) const
    {
        const float ripple = GetFloat(SSpineSlot::WindRippleScale);
        const float profile = GetCurve(SSpineSlot::WindRippleScale, along);
        const bool isGrowing = m_cNode.IsGrowing();
        const float grown = isGrowing ? m_cNode.GetGrowthFraction() : 1.0f;
        for (SSkinVertex& vertex : m_sBuild.GetSlice(point))
        {
            // The swing is 0 in the middle, where u is 0.5, and full at both edges; a u of 0.25
            // gets half of it.
            const float swing = std::abs(vertex.m_vTexcoord.x - 0.5f) * 2.0f * ripple * profile;
            vertex.m_vWindNonBranch.y = isGrowing ? swing * grown : swing;
            vertex.m_fWindNonBranchZ = along;
            vertex.m_vBranchBlendTexcoord.z = 1.0f;
        }
    }

    /// Replaces the planar u by one that goes by the length over the contour, if so chosen.
    void MapBySurface(std::span<SSkinVertex> slice)
    {
        const auto mapping = m_cNode.GetChoice<EFrondMapping>(SSpineSlot::FrondMapping);
        if (mapping == EFrondMapping::Planar)
        {
            return;
        }
        // The buffer is reused from slice to slice, so these lengths hold only until the next
        // call.
        const std::span<const float> arcs = MeasureArcs(slice, m_vArcs);
        const float total = arcs.back();
        const float center = mapping == EFrondMapping::CenteredSurface
                                 ? Lerp(arcs[(arcs.size() - 1) / 2], arcs[arcs.size() / 2], 0.5f)
                                 : 0.5f * total;
        // Rejects zero, denormal, infinite and NaN lengths before they are divided by. The slice
        // then keeps the planar u from PlaceVertices.
        if (!std::isnormal(center) || !std::isnormal(total - center))
        {
            return;
        }
        const bool isCentered = mapping == EFrondMapping::CenteredSurface;
        // The last vertex that counts as the lower half: index 2 of 5 vertices, index 1 of 4.
        const size_t lastLow = slice.size() % 2 == 1 ? slice.size() / 2 : slice.size() / 2 - 1;
        for (size_t i = 0; i < slice.size(); ++i)
        {
            float u = arcs[i] / total;
            if (isCentered)
            {
                // Each half is stretched on its own so that the middle vertex gets 0.5. For arcs
                // of 0, 1 and 4 the center is 1, and u becomes 0, 0.5 and 1, where plain surface
                // mapping gives 0, 0.25 and 1.
                u = i <= lastLow ? 0.5f * arcs[i] / center
                                 : 0.5f + 0.5f * (arcs[i] - center) / (total - center);
            }
            slice[i].m_vTexcoord.x = ToU(u);
        }
    }

    const SFrondBuild& m_sBuild;
    const CSpineNode& m_cNode;
    SFrondSize m_sSize;
    std::vector<float> m_vContour;
    std::vector<float> m_vArcs;
    CFlutterPhases m_cPhases;
    bool m_bLeafStyle;
    bool m_bFlipped;

    int m_iReliefSource;
    float m_fReliefOffset;
    KivVector2 m_vReliefTile;
    KivVector2 m_vReliefShift;
};
} // namespace

// Sets the segment count and the mapping flip on the part before anything else, since LayOutSlices
// reads the one and CSliceWriter the other.
void BuildFrondStrips(const SFrondBuild& build)
{
    SSpinePart& part = build.GetBearer();
    const SFrondSize size = GetFrondSize(build);
    const EFrondFlip flip = GetFlip(build.m_cNode);
    build.m_sLod.m_fFrondHalfWidth = size.m_fHalfWidth;
    part.m_iFrondShapeSegments = GetSliceSize(build, size);
    part.m_bFrondMappingFlipped = FlipsMapping(flip);

    const int frondVertices = LayOutSlices(build);
    // The first slice is never culled and has at least 2 vertices, so the divisor is not 0. With
    // room for 100 vertices and 30 per frond, at most 3 fronds remain.
    part.m_iFrondCount = Clamp(part.m_iFrondCount, 1, c_iMaxSkinVertices / frondVertices);
    // Room is made for all fronds of the part, though only the first is written below.
    build.GetStrips().ReserveVertices(frondVertices * part.m_iFrondCount);

    CSliceWriter writer(build, size,
                        SampleContour(build.m_cNode, part.m_iFrondShapeSegments, FlipsShape(flip)));
    for (const SSpinePoint& point : build.GetFrondPath())
    {
        if (!point.m_bFrondCulled)
        {
            writer.Write(point);
        }
    }
}
