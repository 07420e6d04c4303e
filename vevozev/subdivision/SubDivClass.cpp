// The table of a subdivision branch's parameters, in the order in which they are shown.

#include "branch/RecordMakers.h"
#include "subdivision/SubDivNode.h"

namespace
{

using namespace record_makers;
using enum SSubDivSlot::E;
using enum KivCurvePreset;

// Builds the class description that subdivision branches share, chiefly a long table of parameter
// records. Nine makers return one group each, MakeRecords strings the groups together, and
// GetSubDivClass keeps the result in a static. A record ties a slot to a label, with a default,
// range, curve presets and flags as its kind needs, and the node's code reads the value back by
// that slot. The small helpers ahead of the makers fix the flags that a family of rows has in
// common, so a row that needs other flags or limits calls Curve or IntegerCurve itself.
constexpr uint32_t SPINE = SPINE_SEED;
constexpr uint32_t SKIN = BRANCH_SEED;

// Both ends are finite, so an infinite value lies outside even this widest range.
constexpr KivRange c_sAny{-FLT_MAX, FLT_MAX};
constexpr KivRange c_sFromZero{0.0f, FLT_MAX};
constexpr KivRange c_sUnit{0.0f, 1.0f};
// Starts at one, so zero is out of range for segment lengths and cap rings.
constexpr KivRange c_sCount{1.0f, 100000.0f};
// The top is 2 to the power 31, which a float holds exactly; 2147483647, one below it, has no
// float of its own.
constexpr KivRange c_sSeed{0.0f, 2147483648.0f};

// This set gives one curve preset and c_sBoth gives two. A row that wants a different second
// preset spells out its own pair, such as {Max, LinearDecay}.
const SPresets c_sParent{Max};
const SPresets c_sBoth{Max, Max};

// NODE is always added, so a caller cannot choose another stage here. Wind weight and wind
// rotation come through this helper too and therefore carry the spine seed flag.
SPropertyRecord Spine(int slot, const char* name, SDefault value, KivRange range, SPresets presets)
{
    return Curve(slot, name, value, range, presets, SPINE | NODE);
}

// The stage replaces NODE and is not added to it: the flare rows pass GEOMETRY and end with SKIN |
// GEOMETRY, while rows that leave it out end with SKIN | NODE.
SPropertyRecord Skin(int slot, const char* name, SDefault value, KivRange range, SPresets presets,
                     uint32_t stage = NODE)
{
    return Curve(slot, name, value, range, presets, SKIN | stage);
}

// The range is fixed to c_sAny, so tiles and offsets may be negative. Rows that need limits, such
// as the cap's coverage, call Curve with the same two flags written out.
SPropertyRecord Texture(int slot, const char* name, SDefault value, SPresets presets = c_sParent)
{
    return Curve(slot, name, value, c_sAny, presets, SKIN | GEOMETRY);
}

SPropertyRecord Occlusion(int slot, const char* name, float value, KivRange range)
{
    SPropertyRecord record = Number(slot, name, value, range, BATCHES);
    // Has to follow the call to Number, whose own setting would otherwise stand. The four ambient
    // occlusion rows all come through here and so share it.
    record.m_bRecomputeNode = false;
    return record;
}

Records MakeSegmentRecords()
{
    // A style is an index into its own list, so the default 1 means "Absolute" here, while the
    // spine and bone styles put "Absolute" at 0. Code that reads a style must go by that row's
    // list. Radial starts at 3 because fewer sides cannot enclose an area.
    return {
        Number(Accuracy, "Segments:Accuracy", 50, {0.0f, 100000.0f}, NODE),
        Choice(LengthStyle, "Segments:Length Style", {"Relative", "Absolute"}, 1,
               NODE | BAR | ENABLES | BASIC),
        Curve(RelativeLength, "Segments:Relative length", {20}, c_sFromZero, c_sBoth, NODE),
        IntegerCurve(AbsoluteLength, "Segments:Absolute length", {20}, c_sCount, c_sBoth,
                     NODE | BASIC),
        IntegerCurve(Radial, "Segments:Radial", {10}, {3.0f, 100000.0f}, c_sBoth, GEOMETRY | BASIC),
        IntegerCurve(CapRings, "Segments:Cap rings", {2}, c_sCount, c_sBoth, NODE),
    };
}

Records MakeSpineRecords()
{
    // The two length rows call Curve because Spine cannot add CASCADE or BASIC, and the seed calls
    // IntegerCurve because Spine makes plain curves. Only the length style and the perturbance
    // switch lack the spine seed flag.
    return {
        Choice(SpineLengthStyle, "Spine:Length style", {"Absolute", "Relative"}, 0, NODE | BAR),
        Curve(SpineLength, "Spine:Length", {20, 5}, c_sFromZero, c_sParent,
              SPINE | NODE | CASCADE | BASIC),
        Curve(SpineLengthPercent, "Spine:Length %", {0.5f, 0}, c_sFromZero, c_sParent,
              SPINE | NODE | CASCADE | BASIC),
        Spine(StartAngle, "Spine:Start angle", {0, 0}, c_sUnit, c_sParent),
        Spine(Roll, "Spine:Roll", {0, 0}, {-1.0f, 1.0f}, c_sBoth),
        Switch(PerturbanceEnabled, "Spine:Perturbance:Enabled", true, NODE | BAR),
        Spine(Disturbance, "Spine:Perturbance:Disturbance", {0.1f, 0.05f}, c_sAny,
              {Max, LinearGrowth}),
        Spine(JinkFrequency, "Spine:Perturbance:Jink frequency", {0.05f, 0}, c_sUnit, {Max, Round}),
        Spine(JinkAmount, "Spine:Perturbance:Jink amount", {0.25f, 0.2f}, c_sFromZero,
              {Max, Round}),
        Spine(Return, "Spine:Perturbance:Return", {0.25f, 0}, c_sFromZero, c_sBoth),
        IntegerCurve(PerturbanceSeed, "Spine:Perturbance:Seed", {15000, 15000}, c_sSeed, c_sParent,
                     SPINE | NODE),
    };
}

Records MakeHandDrawnRecords()
{
    // Both control point styles share this list and start at 0, "Corner", so reordering it changes
    // what both indices mean.
    const std::vector<std::string> styles{"Corner", "Linear", "Smooth"};
    SPropertyRecord resampleFit = Curve(ResampleCurveFit, "Hand Drawn:Resample:Curve fit scalar",
                                        {1}, c_sFromZero, c_sParent, NO_FLAGS);
    SPropertyRecord newFit =
        Curve(NewCurveFit, "Hand Drawn:New:Curve fit", {0.75f}, c_sFromZero, c_sParent, NO_FLAGS);
    // The position in this list sets where a row is shown, not the order in which the two fits
    // were built above. The toggle's slot is the one that OnGeneratorCommand and OnNodeCommand act
    // on.
    return {
        Switch(ToggleHandDrawn, "Hand Drawn:Toggle hand drawn", false, NODE | ENABLES | COMMAND),
        newFit,
        Choice(NewControlPointStyle, "Hand Drawn:New:Control point style", styles, 0, NODE),
        resampleFit,
        Choice(ResampleControlPointStyle, "Hand Drawn:Resample:Control point style", styles, 0,
               NODE),
    };
}

Records MakeBranchRecords()
{
    // The radius style starts at 1, which is "Relative" in this list. The flare rows carry
    // GEOMETRY, while the radius and intersection rows carry NODE. Texture pull and texture
    // density have no seed flag.
    return {
        Choice(RadiusStyle, "Branch:Radius style", {"Absolute", "Relative"}, 1, NODE | BAR),
        Skin(AbsoluteRadius, "Branch:Absolute radius", {3, 0.05f}, c_sFromZero, {Max, LinearDecay}),
        Skin(RelativeRadius, "Branch:Relative radius", {1, 0.05f}, c_sFromZero, {Max, LinearDecay}),
        Skin(Smooth, "Branch:Intersection:Smooth", {0.5f, 0.05f}, c_sFromZero, c_sParent),
        Skin(RelaxScale, "Branch:Intersection:Relax scale", {1, 0}, c_sUnit, {Max, ExpDecay}),
        Skin(UpperSpread, "Branch:Intersection:Upper spread", {0, 0.05f}, c_sFromZero, c_sParent),
        Skin(LowerSpread, "Branch:Intersection:Lower spread", {0, 0.05f}, c_sFromZero, c_sParent),
        Curve(TexturePull, "Branch:Intersection:Texture pull", {1, 0}, {0.0f, 2.0f}, c_sParent,
              NODE),
        Curve(TextureDensity, "Branch:Intersection:Texture density", {1, 0}, c_sFromZero, c_sParent,
              NODE),
        IntegerCurve(FlareNumber, "Branch:Flares:Number", {0, 0}, c_sFromZero, c_sParent,
                     SKIN | GEOMETRY),
        Skin(FlareBalance, "Branch:Flares:Balance", {1, 0}, c_sUnit, c_sParent, GEOMETRY),
        Skin(FlareLength, "Branch:Flares:Length", {1, 0}, c_sFromZero, c_sBoth, GEOMETRY),
        Skin(FlareWidth, "Branch:Flares:Width", {0.5f, 0}, c_sFromZero, c_sParent, GEOMETRY),
        Skin(FlareHeight, "Branch:Flares:Height", {3, 0}, c_sFromZero, {Max, LinearDecay},
             GEOMETRY),
        Skin(FlarePinch, "Branch:Flares:Pinch", {0, 0}, c_sFromZero, c_sParent, GEOMETRY),
        Skin(FlareTwist, "Branch:Flares:Twist", {0, 0}, c_sFromZero, c_sParent, GEOMETRY),
        IntegerCurve(FlareSeed, "Branch:Flares:Seed", {15000, 15000}, c_sSeed, c_sParent,
                     SKIN | GEOMETRY),
    };
}

Records MakeCapRecords()
{
    // Every row takes Skin's default stage, so the cap's shape is marked NODE, unlike the cap's
    // texture rows, which are marked GEOMETRY.
    return {
        Skin(CapBorder, "Cap:Border", {0.1f, 0.05f}, c_sFromZero, c_sParent),
        Skin(CapOffset, "Cap:Offset", {0, 0}, c_sAny, c_sParent),
        Skin(CapLip, "Cap:Lip", {0.05f, 0}, c_sFromZero, c_sParent),
        Skin(CapLipSharpness, "Cap:Lip sharpness", {0, 0}, c_sUnit, c_sParent),
        Skin(CapAngle, "Cap:Angle", {0, 0}, c_sAny, c_sParent),
        Skin(CapSlope, "Cap:Slope", {0, 0}, c_sAny, c_sParent),
    };
}

Records MakeLayerRecords()
{
    // Base and detail share this list, so index 0 is "Relative" for both.
    const std::vector<std::string> styles{"Relative", "U relative", "V relative", "Absolute"};
    // The detail clamp starts at 0 to 1 in both directions. The two cap rows bypass Texture
    // because their ranges are bounded; coverage starts at 0.01, which leaves zero out.
    return {
        Choice(BaseStyle, "Texture Coordinates:Base:Style", styles, 0, GEOMETRY),
        Texture(BaseUTile, "Texture Coordinates:Base:U tile", {1, 0}),
        Texture(BaseVTile, "Texture Coordinates:Base:V tile", {1, 0}, c_sBoth),
        Texture(BaseUOffset, "Texture Coordinates:Base:U offset", {0, 1}),
        Texture(BaseVOffset, "Texture Coordinates:Base:V offset", {0, 1}),
        Texture(BaseTwist, "Texture Coordinates:Base:Twist", {0, 0}),
        Switch(BaseFlipTwist, "Texture Coordinates:Base:Flip twist", true, GEOMETRY),
        Choice(DetailStart, "Texture Coordinates:Detail:Start", {"From bottom", "From top"}, 0,
               GEOMETRY),
        Choice(DetailStyle, "Texture Coordinates:Detail:Style", styles, 0, GEOMETRY),
        Texture(DetailUTile, "Texture Coordinates:Detail:U tile", {1, 0}),
        Texture(DetailVTile, "Texture Coordinates:Detail:V tile", {1, 0}, c_sBoth),
        Texture(DetailUOffset, "Texture Coordinates:Detail:U offset", {0, 0}),
        Texture(DetailVOffset, "Texture Coordinates:Detail:V offset", {0, 0}),
        Texture(DetailTwist, "Texture Coordinates:Detail:Twist", {0, 0}),
        Switch(DetailFlipTwist, "Texture Coordinates:Detail:Flip twist", true, GEOMETRY),
        Choice(DetailClampStyle, "Texture Coordinates:Detail:Clamp:Style",
               {"Both", "U", "V", "Neither"}, 0, GEOMETRY),
        Texture(DetailClampLeft, "Texture Coordinates:Detail:Clamp:Left", {0, 0}),
        Texture(DetailClampRight, "Texture Coordinates:Detail:Clamp:Right", {1, 0}),
        Texture(DetailClampBottom, "Texture Coordinates:Detail:Clamp:Bottom", {0, 0}),
        Texture(DetailClampTop, "Texture Coordinates:Detail:Clamp:Top", {1, 0}),
        Curve(CapTextureAngle, "Texture Coordinates:Cap:Angle", {0, 0}, {-1.0f, 1.0f}, c_sParent,
              SKIN | GEOMETRY),
        Curve(CapCoverage, "Texture Coordinates:Cap:Coverage", {1, 0}, {0.01f, 1.0f}, c_sParent,
              SKIN | GEOMETRY),
    };
}

Records MakeMaterialRecords()
{
    SPropertyRecord mapping =
        Choice(BranchDisplacementMapping, "Displacement:Branch:Mapping",
               {"Use base tex coords", "Override base tex coords"}, 1, GEOMETRY);
    // This assignment comes after Choice and so decides the default. Both name entry 1, "Override
    // base tex coords", so a new default has to be set here as well.
    mapping.m_vDefault = 1.0;
    // Each material row names the displacement source slot of its own part. Crossing the two would
    // tie the branch's material to the cap's source.
    return {
        MaterialList(BranchMaterial, "Materials:Branch", BranchDisplacementSource,
                     SKIN | NODE | BASIC),
        MaterialList(CapMaterial, "Materials:Cap", CapDisplacementSource, SKIN | NODE | BASIC),
        DisplacementChoice(BranchDisplacementSource, "Displacement:Branch:Source", GEOMETRY),
        mapping,
        Texture(BranchDisplacementAmount, "Displacement:Branch:Amount", {0.5f, 0}, c_sBoth),
        Curve(BranchDisplacementDirection, "Displacement:Branch:Direction offset", {0, 0}, c_sUnit,
              c_sBoth, SKIN | GEOMETRY),
        IntegerCurve(BranchDisplacementUTile, "Displacement:Branch:U tile", {1, 0},
                     {0.0f, 100000.0f}, c_sParent, SKIN | GEOMETRY),
        Texture(BranchDisplacementVTile, "Displacement:Branch:V tile", {1, 0}),
        Texture(BranchDisplacementUOffset, "Displacement:Branch:U offset", {0, 0}),
        Texture(BranchDisplacementVOffset, "Displacement:Branch:V offset", {0, 0}),
        Curve(BranchDisplacementOffset, "Displacement:Branch:Offset", {0, 0}, {-1.0f, 1.0f},
              c_sParent, SKIN | GEOMETRY),
        DisplacementChoice(CapDisplacementSource, "Displacement:Cap:Source", GEOMETRY),
        Texture(CapDisplacementAmount, "Displacement:Cap:Amount", {0.25f, 0}, c_sBoth),
        Texture(CapDisplacementUOffset, "Displacement:Cap:U offset", {0, 0}),
        Texture(CapDisplacementVOffset, "Displacement:Cap:V offset", {0, 0}),
        Texture(CapDisplacementUVTile, "Displacement:Cap:UV tile", {1, 0}),
        Texture(CapDisplacementAngle, "Displacement:Cap:Angle", {0, 0}),
    };
}

Records MakeWindRecords()
{
    // The occlusion rows carry BATCHES alone; the wind rows carry NODE.
    return {
        Switch(WindApply, "Wind:Apply", false, NODE),
        Spine(WindWeight, "Wind:Weight", {1, 0}, c_sAny, {Max, ExpGrowth}),
        Spine(WindRotation, "Wind:Rotation", {0, 1}, c_sAny, c_sParent),
        Occlusion(OcclusionOffset, "Ambient Occlusion:Offset", 0.3f, c_sAny),
        Occlusion(OcclusionContrast, "Ambient Occlusion:Contrast", 1.0f, c_sFromZero),
        Occlusion(OcclusionMin, "Ambient Occlusion:Min", 0.3f, c_sUnit),
        Occlusion(OcclusionMax, "Ambient Occlusion:Max", 1.0f, c_sUnit),
    };
}

Records MakePhysicsRecords()
{
    // CountBones reads this row in two ways: as the number of bones in the absolute style, and as
    // a factor on the spine's length in the relative one.
    SPropertyRecord bones =
        IntegerCurve(Bones, "Physics:Bones", {1}, {0.0f, 100000.0f}, c_sBoth, NO_FLAGS);
    bones.m_bHasVariance = false;
    // Entry 0, "Absolute", is the one that CountBones tests for. The length scalar ends at 1
    // because CollectBones multiplies the end of each bone by it, and a larger value would aim
    // past the spine's tip.
    return {
        Choice(BoneStyle, "Physics:Bone style", {"Absolute", "Relative"}, 0, NODE | ENABLES),
        bones,
        Curve(RadiusScalar, "Physics:Radius scalar", {1}, {0.001f, FLT_MAX}, c_sBoth, GEOMETRY),
        Curve(LengthScalar, "Physics:Length scalar", {1}, c_sUnit, c_sParent, GEOMETRY),
        Curve(Density, "Physics:Density", {1, 0.1f}, c_sFromZero, c_sBoth, SPINE | GEOMETRY),
        Curve(BreakableChance, "Physics:Breakable chance", {0, 0}, c_sUnit, {Max, Min}, GEOMETRY),
    };
}

Records MakeRecords()
{
    Records records;
    // The order of these calls is the order of the table, since a braced list is evaluated from
    // left to right. The loop variable has to be a copy: the elements of a braced list are const,
    // and records can be moved only out of something that is not.
    for (Records part : {MakeSegmentRecords(), MakeSpineRecords(), MakeHandDrawnRecords(),
                         MakeBranchRecords(), MakeCapRecords(), MakeLayerRecords(),
                         MakeMaterialRecords(), MakeWindRecords(), MakePhysicsRecords()})
    {
        std::ranges::move(part, std::back_inserter(records));
    }
    return records;
}

} // namespace

const CNodeClass& CSubDivNode::GetSubDivClass()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The language lets one thread build it while others wait. Nothing that MakeRecords
    // calls may come back to this function, because that would re-enter the unfinished
    // initialisation.
    static const CNodeClass kind(
        {.m_strTypeName = "SubDiv",
         .m_sClassId = {{0xA63CC6A5, 0x48AEA286, 0x120BFD9E, 0x0FB3B8E2}},
         .m_sSecondaryClassId = {{0x03612FE7, 0x43AAAE31, 0x365687B8, 0xC3EB17B7}},
         .m_pfnCreate = MakeNode<CSubDivNode>,
         .m_strIconFile = "generator_subdiv.tga",
         .m_vSeedNames = {"Random Seeds:Spine", "Random Seeds:Skin"},
         .m_vRecords = MakeRecords()});
    return kind;
}
