// The table of a leaf's parameters.

#include "branch/RecordMakers.h"
#include "leaf/LeafNode.h"

namespace
{

using namespace record_makers;
using enum SLeafSlot::E;
using enum KivCurvePreset;

// The leaf's first, second and third stream
constexpr uint32_t PLACED = SPINE_SEED;
// The three names follow the order of m_vSeedNames in GetLeafClass: placement, skin, level of
// detail. Change one list without the other and a record draws from a stream shown under another
// name.
constexpr uint32_t SKIN = BRANCH_SEED;
constexpr uint32_t LOD = FROND_SEED;

// Takes whatever bounds a default KivRange has, so a change to those defaults reaches the
// distances, angles, rotations and offsets below.
constexpr KivRange c_sAny;
// For sizes and factors that must not turn negative but have no practical upper limit.
constexpr KivRange c_sFromZero{0.0f, FLT_MAX};
// For shares and weights, many of which the leaf's code subtracts from 1 or uses as a position
// along a curve.
constexpr KivRange c_sUnit{0.0f, 1.0f};
// Half a unit to either side, so that 0 leaves the pivot where it is.
constexpr KivRange c_sPivot{-0.5f, 0.5f};

// Sets each of the given bool members to true through a fold over member pointers. The record
// comes and goes by value, so calls can be nested around a maker, as the position influence record
// does below.
template <typename... TFlags>
SPropertyRecord With(SPropertyRecord record, TFlags... flags)
{
    ((record.*flags = true), ...);
    return record;
}

// Adds m_bRegenerate on top of the flags that the maker has already set; it clears nothing.
SPropertyRecord Regenerating(SPropertyRecord record)
{
    // The parameter is not read again here, so its strings can be moved along instead of copied.
    return With(std::move(record), &SPropertyRecord::m_bRegenerate);
}

// Each record ties a slot to a label, and the label's text before the first colon is its group.
// The curves here draw from the placement stream, so reseeding the skin or the level of detail
// leaves these values alone.
Records MakePlacementRecords()
{
    // Spread scalar and cull scalar carry GEOMETRY where the other curves of this group carry
    // NODE. The switches name no stream, as they have nothing random to draw.
    return {
        Switch(Weld, "Placement:Weld", false, NODE | BAR | BASIC),
        Curve(SurfaceAdhesion, "Placement:Surface adhesion", {1, 0}, c_sUnit, {Max}, PLACED | NODE),
        Curve(DistanceShare, "Placement:Distance", {0.5f, 0.5f}, c_sUnit, {Max}, PLACED | NODE),
        Regenerating(Curve(MaxDistance, "Placement:Max distance", {4, 0}, c_sAny, {Max, Round},
                           PLACED | NODE | BASIC)),
        Regenerating(Curve(MinDistance, "Placement:Min distance", {0.5f, 0}, c_sAny, {Max, Max},
                           PLACED | NODE)),
        Curve(DistanceExponent, "Placement:Exponent", {1, 0}, c_sAny, {Max}, PLACED | NODE),
        Curve(PlacementAngle, "Placement:Angle", {0.35f, 0}, c_sAny, {Droop}, PLACED | NODE),
        Curve(SpreadScalar, "Placement:Spread scalar", {1, 0}, c_sFromZero, {Max},
              PLACED | GEOMETRY),
        Curve(CullScalar, "Placement:Cull scalar", {1, 0}, c_sFromZero, {Max}, PLACED | GEOMETRY),
        Switch(IgnoreSpread, "Placement:Ignore spread", false, NODE),
        Switch(EditLeafCollision, "Placement:Edit leaf collision...", false, COMMAND | BASIC),
    };
}

// Size comes from the skin stream and is read again by IsDroppedAtLod, which ranks leaves by it. A
// new skin seed can therefore also change which leaves are dropped, once the size influence is
// above 0.
Records MakeLeavesRecords()
{
    // Flip starts on, and DecideFlip then flips the leaves with an even number: 0, 2, 4 and so on.
    // The type list needs its three extra flags set by With, because they are not among the flags
    // passed to its maker.
    return {
        Curve(Size, "Leaves:Size", {4, 0.5f}, c_sFromZero, {Max}, SKIN | GEOMETRY),
        Switch(UseActualSize, "Leaves:Use actual size", false, GEOMETRY | BAR | ENABLES),
        Switch(Flip, "Leaves:Flip", true, GEOMETRY),
        With(MaterialList(LeafType, "Leaves:Type", c_iNoSlot, SKIN | GEOMETRY | BASIC),
             &SPropertyRecord::m_bGeometryColumn, &SPropertyRecord::m_bOfferCards,
             &SPropertyRecord::m_bOfferSimpleLeaf),
    };
}

// The orientation is read back as ELeafOrientation, so its names must keep the order of that enum.
// Reordering them would change the meaning of a stored index.
Records MakeMeshRecords()
{
    // Shared by the curves here that are also BASIC. Alignment spells out its flags because it
    // leaves BASIC off.
    constexpr uint32_t shape = SKIN | GEOMETRY | BASIC;
    // Sensitivity to the parent works in reverse where the anchor is drawn: DrawAnchors asks for
    // the anatomical anchor at 1 minus the value, so the default of 0.8 gives 0.2.
    return {
        Choice(MeshOrientation, "Meshes:Orientation", {"Default", "Sky sensitive", "Camera facing"},
               0, NODE | BAR | BASIC),
        Curve(SensitivityParent, "Meshes:Sensitivity:Parent", {0.8f, 0}, c_sUnit, {Max}, shape),
        Curve(SensitivityParentAmount, "Meshes:Sensitivity:Parent amount", {0.8f, 0}, c_sUnit,
              {Max}, shape),
        Curve(SensitivityAngle, "Meshes:Sensitivity:Angle", {0.8f, 0}, c_sUnit, {Max}, shape),
        Curve(SensitivitySky, "Meshes:Sensitivity:Sky", {0.5f, 0}, c_sUnit, {Max}, shape),
        Switch(MeshFaceCamera, "Meshes:Face camera", false, GEOMETRY | UNSAVED | BASIC),
        Curve(MeshAlignment, "Meshes:Alignment", {1, 0}, c_sUnit, {Max}, SKIN | GEOMETRY),
        Curve(MeshHang, "Meshes:Hang", {0.5f, 0}, c_sUnit, {Max}, shape),
        Curve(MeshUpRotation, "Meshes:Up rotation", {0, 0}, c_sAny, {Max}, shape),
        Curve(MeshOutRotation, "Meshes:Out rotation", {0, 0}, c_sAny, {Max}, shape),
        Curve(MeshRightRotation, "Meshes:Right rotation", {0, 0}, c_sAny, {Max}, shape),
        Curve(MeshJitter, "Meshes:Jitter", {0, 0}, c_sAny, {Max, Max}, shape),
        Switch(EditGeometry, "Meshes:Edit geometry", false, NODE | BAR | COMMAND | BASIC),
    };
}

// The card curves all come from the skin stream and affect geometry only, so none of them carries
// NODE.
Records MakeCardRecords()
{
    // Unlike the constant of the same name for meshes, this one has no BASIC.
    constexpr uint32_t shape = SKIN | GEOMETRY;
    return {
        Curve(CardAspectRatio, "Cards:Aspect ratio", {1, 0.1f}, c_sFromZero, {Max}, shape),
        Curve(CardJitter, "Cards:Jitter", {0.4f, 0}, c_sUnit, {Max}, shape),
        Curve(CardPivotX, "Cards:X pivot offset", {0, 0.05f}, c_sPivot, {Max}, shape),
        Curve(CardPivotY, "Cards:Y pivot offset", {0.15f, 0.05f}, c_sPivot, {Max}, shape),
        Curve(CardOffsetA, "Cards:Leaf card offset A", {0, 1}, c_sUnit, {Max}, shape),
        Curve(CardOffsetB, "Cards:Leaf card offset B", {0, 1}, c_sUnit, {Max}, shape),
        Curve(CardOffsetC, "Cards:Leaf card offset C", {0, 1}, c_sUnit, {Max}, shape),
        Curve(CardOffsetD, "Cards:Leaf card offset D", {0, 1}, c_sUnit, {Max}, shape),
    };
}

// The global style decides which of the next two curves counts: GetGlobalLightingReference reads
// the anchor for the second style and the reference for the first. The names must keep the order
// of ELeafLightingStyle.
Records MakeLightingRecords()
{
    // Left out for the lighting range, which names no stream: RemapNormal reads it as a curve over
    // the height of a normal, not as one value per leaf.
    constexpr uint32_t shape = SKIN | GEOMETRY;
    // The global reference has no upper bound here, but GetGlobalLightingReference clamps it to 1
    // before use. The four occlusion numbers are flagged BATCHES alone, without GEOMETRY.
    return {
        Choice(GlobalStyle, "Lighting:Global style",
               {"Parent curve reference", "Anatomical anchor"}, 0, NODE | BAR | ENABLES | BASIC),
        Curve(GlobalReference, "Lighting:Global reference", {1, 0}, c_sFromZero, {LinearGrowth},
              shape),
        Curve(GlobalAnchor, "Lighting:Global anchor", {0.5f, 0}, c_sUnit, {Max}, shape | BASIC),
        Curve(GlobalSmoothing, "Lighting:Global smoothing", {0.5f, 0}, c_sUnit, {Max},
              shape | BASIC),
        Curve(LocalSmoothing, "Lighting:Local smoothing", {0.5f, 0}, c_sUnit, {Max}, shape),
        Curve(CardSmoothing, "Lighting:Card smoothing", {0.5f, 0}, c_sUnit, {Max}, shape),
        Curve(LightingRange, "Lighting:Range", {0}, c_sUnit, {None, LinearGrowth}, GEOMETRY),
        Curve(OcclusionDimming, "Ambient Occlusion:Dimming", {0, 0}, c_sUnit, {LinearDecay, Max},
              shape),
        Number(OcclusionOffset, "Ambient Occlusion:Offset", 0.5f, c_sAny, BATCHES),
        Number(OcclusionContrast, "Ambient Occlusion:Contrast", 1.0f, c_sFromZero, BATCHES),
        Number(OcclusionMin, "Ambient Occlusion:Min", 0.3f, c_sUnit, BATCHES),
        Number(OcclusionMax, "Ambient Occlusion:Max", 1.0f, c_sUnit, BATCHES),
    };
}

// The scalar has a range of its own that admits negative values. The wind group is stored as an
// index, one below its label: "1" is 0, which GetPass maps to the first pair of passes.
Records MakeWindRecords()
{
    return {
        Curve(WindScalar, "Wind:Scalar", {1, 0}, {-10, 10}, {Max, ExpGrowth},
              SKIN | GEOMETRY | BASIC),
        Choice(WindGroup, "Wind:Group", {"1", "2"}, 0, NODE | ENABLES),
        Switch(EditGlobalWind, "Wind:Edit global wind", false, NODE | COMMAND),
    };
}

// These records steer IsDroppedAtLod and GetLodMagnification. The size scale may be set below 1
// here, but GetLodMagnification raises it to 1, so leaves never shrink towards the coarser levels.
Records MakeLevelOfDetailRecords()
{
    // Position influence and mesh index name no random stream, while size scale, keep and
    // fuzziness draw from the third one. Fuzziness is given no curve preset and is marked as a
    // curve property instead.
    return {
        Switch(LodKeepOverride, "Level of Detail:Keep override", false, GEOMETRY),
        Curve(LodSizeScale, "Level of Detail:Size scale", {2, 0.1f}, c_sFromZero, {Max},
              LOD | GEOMETRY | BASIC),
        Curve(LodKeep, "Level of Detail:Keep", {0.25f, 0.1f}, c_sFromZero, {Max, LinearDecay},
              LOD | GEOMETRY | OVER_LODS | BASIC),
        With(Regenerating(Curve(LodPositionInfluence, "Level of Detail:Position influence", {1},
                                c_sUnit, {LinearDecay}, NODE)),
             &SPropertyRecord::m_bClampParentCurve),
        Number(LodSizeInfluence, "Level of Detail:Size influence", 0.0f, c_sUnit, GEOMETRY),
        With(Curve(LodFuzziness, "Level of Detail:Fuzziness", {0.5f, 0}, c_sUnit, {},
                   LOD | GEOMETRY),
             &SPropertyRecord::m_bCurveProperty),
        Regenerating(Curve(LodMeshIndex, "Level of Detail:Mesh index", {1}, c_sUnit,
                           {Max, LinearDecay}, NODE | OVER_LODS | BASIC)),
    };
}

// Growth shares the placement stream, so a new placement seed changes the timing of growth as
// well.
Records MakeGrowthRecords()
{
    // CLAMPED is added for the speed scale and the start orientation only; the start rotation has
    // the same range and presets but goes without it.
    constexpr uint32_t timing = PLACED | NODE | BASIC;
    return {
        Curve(GrowthSpeedScale, "Growth:Speed scale", {1, 0}, c_sFromZero, {Max, LinearGrowth},
              timing | CLAMPED),
        Curve(GrowthStartSize, "Growth:Start Scalars:Size", {0, 0}, c_sUnit, {Max}, timing),
        Curve(GrowthStartOrientation, "Growth:Start Scalars:Orientation", {1, 0}, c_sFromZero,
              {Max, LinearGrowth}, timing | CLAMPED),
        Curve(GrowthStartRotation, "Growth:Start Scalars:Rotation", {1, 0}, c_sFromZero,
              {Max, LinearGrowth}, timing),
        Choice(GrowthSyncWith, "Growth:Timing:Sync with",
               {"Parent", "Siblings", "Parent's start and end", "In place"}, 0, NODE | BASIC),
        Curve(GrowthStartPercent, "Growth:Timing:Start %", {1, 0}, c_sUnit, {Max}, timing),
        Curve(GrowthOffset, "Growth:Timing:Offset", {0, 0}, c_sAny, {Max}, timing),
        Curve(GrowthOrientationTime, "Growth:Timing:Orientation time", {2, 0}, c_sFromZero, {Max},
              timing),
    };
}

// Life duration and visibility have ranges of their own: the first may reach 2, and the second may
// go below 0.
Records MakeSeasonRecords()
{
    constexpr uint32_t shape = SKIN | GEOMETRY | BASIC;
    return {
        Curve(SeasonStartDistance, "Season:Start distance", {30, 0.05f}, c_sFromZero, {Max}, shape),
        Curve(SeasonSensitivity, "Season:Anatomical sensitivity", {0.8f, 0}, c_sUnit, {Max}, shape),
        Curve(SeasonChangeDuration, "Season:Change duration", {0.2f, 0.05f}, c_sUnit,
              {Max, LinearGrowth}, shape),
        Curve(SeasonLifeDuration, "Season:Life duration", {0.2f, 0.05f}, {0, 2}, {Max}, shape),
        Curve(SeasonVisibility, "Season:Visibility", {0, 0.05f}, {-1, 1}, {Max, Max}, shape),
        Choice(SeasonVisibilityStyle, "Season:Visibility style",
               {"Pop", "Scale", "Scale in, pop out", "pop in, scale out"}, 0, NODE | BAR | BASIC),
    };
}

// Joins the groups into one table, in the order listed, so that order is also the order of the
// records.
Records MakeRecords()
{
    Records records;
    // The braced list works because the makers share one signature; a maker that took an argument
    // would not fit in it.
    for (const auto makeGroup : {MakePlacementRecords, MakeLeavesRecords, MakeMeshRecords,
                                 MakeCardRecords, MakeLightingRecords, MakeWindRecords,
                                 MakeLevelOfDetailRecords, MakeGrowthRecords, MakeSeasonRecords})
    {
        // The temporary group lives until the end of this statement, long enough for its records
        // to be moved out of it.
        std::ranges::move(makeGroup(), std::back_inserter(records));
    }
    return records;
}

} // namespace

// The class is built on the first call and shared by all later ones. Initialization of a local
// static is thread-safe, and the reference stays good until the program ends.
const CNodeClass& CLeafNode::GetLeafClass()
{
    // The ids identify the leaf class, so they must stay constant and differ from those of other
    // classes.
    static const CNodeClass kind({
        .m_strTypeName = "Leaf",
        .m_sClassId = {{0x19e97b12, 0x4b6d874d, 0x6df626bb, 0x30985c42}},
        .m_sSecondaryClassId = {{0xff6d32dc, 0x4b703d7c, 0xd7b594bd, 0x4a4a3165}},
        .m_pfnCreate = MakeNode<CLeafNode>,
        .m_strIconFile = "generator_leaf.tga",
        .m_vSeedNames = {"Random Seeds:Placement", "Random Seeds:Skin",
                         "Random Seeds:Level of detail"},
        .m_vRecords = MakeRecords(),
    });
    return kind;
}
