// The table of a branch's parameters.

#include "branch/RecordMakers.h"
#include "branch/SpineNode.h"

namespace
{

using namespace record_makers;
using enum SSpineSlot::E;
using enum KivCurvePreset;

// The segment limit as a float, for use as the end of a range. Besides segments it caps the number
// of fronds and bones and the U tiles of displacement, so a change to c_iMaxSegmentCount reaches
// all of those.
constexpr float c_fMaxCount = c_iMaxSegmentCount;
// Takes the limits that KivRange gives itself by default. It serves values for which this table
// states no limit of its own, such as twists and most offsets.
constexpr KivRange c_sAny;
// The upper end is the largest finite float and not an infinity, so it can still be compared and
// calculated with.
constexpr KivRange c_sFromZero{0.0f, FLT_MAX};
constexpr KivRange c_sUnit{0.0f, 1.0f};
// A signed share that its reader turns into a unit. CRingPlacer multiplies Branch:Roll by 180, so
// the ends are half a turn either way and 0.25 is 45 degrees.
constexpr KivRange c_sSignedUnit{-1.0f, 1.0f};
// The upper end is two to the power 31, which a float holds exactly. Floats just below it lie 128
// apart, so large seeds are coarser than small ones.
constexpr KivRange c_sSeeds{0.0f, 2147483648.0f};

// A row ties a slot to a name, a starting value and flags. The ring code reads values by slot and
// does not look at the name. The part of the name before the first colon is the group, and each of
// these functions makes the rows of one group.
Records MakeGeometryTypesRecords()
{
    // A new node starts with a branch and its cap but without fronds. The frond row carries
    // GEOMETRY where the other three carry NODE, so the flags of one row can't simply be copied to
    // the next.
    return {
        Switch(GeometryFrond, "Geometry Types:Frond", false, GEOMETRY | BAR | BASIC),
        Switch(GeometryLeafStyleFronds, "Geometry Types:Leaf style fronds", false,
               NODE | BAR | BATCHES | BASIC),
        Switch(GeometryBranch, "Geometry Types:Branch", true, NODE | BAR | BASIC),
        Switch(GeometryCap, "Geometry Types:Cap", true, NODE | BAR | BASIC),
    };
}

Records MakeHandDrawnRecords()
{
    // New strokes and resampling have the same three point styles but separate rows, so setting
    // one leaves the other alone. In the whole table only the two Resample rows carry REFIT. A
    // choice starts at an index into its labels, counted from 0, so both styles start at "Corner".
    return {
        Switch(ToggleHandDrawn, "Hand Drawn:Toggle hand drawn", false,
               NODE | ENABLES | COMMAND | BASIC),
        Choice(NewStrokePointStyle, "Hand Drawn:New:Control point style",
               {"Corner", "Linear", "Smooth"}, 0, NODE),
        Curve(NewStrokeCurveFit, "Hand Drawn:New:Curve fit", {0.75f}, c_sFromZero, {Max}, NO_FLAGS),
        Choice(ResamplePointStyle, "Hand Drawn:Resample:Control point style",
               {"Corner", "Linear", "Smooth"}, 0, NODE | REFIT),
        Curve(ResampleCurveFitScalar, "Hand Drawn:Resample:Curve fit scalar", {1}, c_sFromZero,
              {Max}, REFIT),
    };
}

// GetFullRingSize reads the style back as ESegmentStyle, so the four labels have to keep the order
// of that enum. A label put in between would shift the meaning of those after it. The starting
// index 1 is "Length relative".
Records MakeSegmentsRecords()
{
    // Segments:Radial counts sides and not vertices where the style is absolute: the starting
    // value 10 becomes 11 with the seam, before level of detail and multipliers. Its least value 3
    // becomes 4, which is the minimum that Rings.cpp sets for a ring, so the two limits belong
    // together. The row has a second curve because LayOutRings reads the count along the branch,
    // from the minimum size where the curve is 0 to the full size where it is 1. The other counts
    // may go down to 1.
    return {
        Number(SegmentsMultiplier, "Segments:Multiplier", 1.0f, {0, 2}, NODE | BASIC),
        Choice(SegmentsStyle, "Segments:Style",
               {"Relative", "Length relative", "Radial/width relative", "Absolute"}, 1,
               NODE | ENABLES),
        Number(SegmentsAccuracy, "Segments:Accuracy", 50, {0, c_fMaxCount}, NODE),
        IntegerCurve(SegmentsLength, "Segments:Length", {20}, {1, c_fMaxCount}, {Max, Max},
                     NODE | DISTRIBUTION),
        Curve(SegmentsOptimization, "Segments:Optimization", {0, 0}, c_sFromZero, {Max, Max}, NODE),
        IntegerCurve(SegmentsRadial, "Segments:Radial", {10}, {3, c_fMaxCount}, {Max, Max},
                     GEOMETRY),
        IntegerCurve(SegmentsCap, "Segments:Cap", {1}, {1, c_fMaxCount}, {Max}, GEOMETRY),
        IntegerCurve(SegmentsWeld, "Segments:Weld", {2}, {1, c_fMaxCount}, {Max}, NODE),
        IntegerCurve(SegmentsFrondShape, "Segments:Frond shape", {1}, {1, c_fMaxCount}, {Max},
                     GEOMETRY),
        Curve(SegmentsFrondOptimization, "Segments:Frond optimization", {0, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
    };
}

// The absolute and the relative length are separate rows with their own starting values, 20 and
// 0.5, and nothing here converts one into the other. They are also the only rows in the table with
// CASCADE, so a new kind of length has to be checked for that flag.
Records MakeSpineRecords()
{
    // Each curve here carries SPINE_SEED, the flag that goes with "Random Seeds:Spine" in
    // GetSpineClass. Disturbance and breaks have a seed row of their own as well. Those seeds are
    // whole-number curves and not plain numbers, so they take two starting numbers and a seed flag
    // like the values around them.
    return {
        Choice(SpineLengthStyle, "Spine:Length style", {"Absolute", "Relative"}, 0, NODE | BAR),
        Curve(SpineLengthPercent, "Spine:Length %", {0.5f, 0}, c_sFromZero, {Max},
              SPINE_SEED | NODE | CASCADE | BASIC),
        Switch(SpineLimitLength, "Spine:Limit length", false, NODE | BAR),
        Curve(SpineLength, "Spine:Length", {20, 5}, c_sFromZero, {Max},
              SPINE_SEED | NODE | CASCADE | BASIC),
        Curve(SpineStartAngle, "Spine:Start angle", {0, 0}, c_sSignedUnit, {Max},
              SPINE_SEED | NODE | BASIC),
        Curve(SpineAlignment, "Spine:Alignment", {1, 0}, c_sUnit, {Max}, SPINE_SEED | NODE),
        Curve(SpineRoll, "Spine:Roll", {0, 0}, c_sSignedUnit, {Max, Max}, SPINE_SEED | NODE),
        Switch(SpinePerturbance, "Spine:Perturbance", true, NODE | BAR | BASIC),
        IntegerCurve(SpineDisturbanceSeed, "Spine:Disturbance seed", {15000, 15000}, c_sSeeds,
                     {Max}, SPINE_SEED | NODE),
        Curve(SpineDisturbance, "Spine:Disturbance", {0.1f, 0.05f}, c_sAny, {Max, LinearGrowth},
              SPINE_SEED | NODE),
        Curve(SpineJinkFrequency, "Spine:Jink frequency", {0.05f, 0}, c_sUnit, {Max, Round},
              SPINE_SEED | NODE),
        Curve(SpineJinkAmount, "Spine:Jink amount", {0.25f, 0.2f}, c_sFromZero, {Max, Round},
              SPINE_SEED | NODE),
        Curve(SpineBreakChance, "Spine:Break chance", {0.2f, 0}, c_sUnit, {Droop},
              SPINE_SEED | NODE),
        Switch(SpineBroken, "Spine:Broken", false, NODE),
        Curve(SpineBreakSpot, "Spine:Break spot", {0.5f, 0.25f}, c_sUnit, {Max}, SPINE_SEED | NODE),
        IntegerCurve(SpineBreakSeed, "Spine:Break seed", {15000, 15000}, c_sSeeds, {Max},
                     SPINE_SEED | NODE),
    };
}

// Bifurcation:Distance is measured in fork radii. BuildBranchRings puts the fork point that far
// beyond the last trunk point, along the fork direction: with the starting value 0.8 and a fork
// radius of 0.5 it lies 0.4 beyond. At 0 it falls on the last point itself.
Records MakeBifurcationRecords()
{
    // The common radius scale stays within 0 and 1, while the left and right scales have no such
    // limit here. SetRingRadii clamps the scale it gets for a part to 0 to 1, so a fork's rings
    // can be narrowed by it but never widened or turned inside out. VARIANCE_APART stands on the
    // common angle and the common radius scale and nowhere else in the table. Adjust frond start
    // is the one row of this group with GEOMETRY in place of NODE.
    return {
        IntegerCurve(ForkSeed, "Bifurcation:Seed", {15000, 15000}, c_sSeeds, {Max},
                     SPINE_SEED | NODE),
        Curve(ForkChance, "Bifurcation:Chance", {0.2f, 0}, c_sUnit, {Max},
              SPINE_SEED | NODE | BASIC),
        Switch(ForkBifurcated, "Bifurcation:Bifurcated", false, NODE | BASIC),
        Curve(ForkSpot, "Bifurcation:Spot", {0.4f, 0.1f}, c_sUnit, {Max},
              SPINE_SEED | NODE | BASIC),
        Curve(ForkAngle, "Bifurcation:Angle", {0.25f, 0}, c_sUnit, {Max, Max},
              SPINE_SEED | NODE | VARIANCE_APART | BASIC),
        Curve(ForkLeftAngle, "Bifurcation:Left angle", {0, 0}, c_sAny, {Max}, SPINE_SEED | NODE),
        Curve(ForkRightAngle, "Bifurcation:Right angle", {0, 0}, c_sAny, {Max}, SPINE_SEED | NODE),
        Curve(ForkDistance, "Bifurcation:Distance", {0.8f, 0}, c_sFromZero, {Max},
              SPINE_SEED | NODE),
        Curve(ForkRadiusScale, "Bifurcation:Radius scale", {0.85f, 0}, c_sUnit, {Max},
              SPINE_SEED | NODE | VARIANCE_APART),
        Curve(ForkLeftRadiusScale, "Bifurcation:Left radius scale", {1, 0}, c_sAny, {Max},
              SPINE_SEED | NODE),
        Curve(ForkRightRadiusScale, "Bifurcation:Right radius scale", {1, 0}, c_sAny, {Max},
              SPINE_SEED | NODE),
        Switch(ForkAdjustFrequency, "Bifurcation:Adjust frequency", false, NODE),
        Switch(ForkAdjustFrondStart, "Bifurcation:Adjust frond start", false, GEOMETRY),
        Curve(WebAngle, "Bifurcation:Web:Angle", {0.9f, 0}, {0.5f, 1}, {Max}, SPINE_SEED | NODE),
        Curve(WebThickness, "Bifurcation:Web:Thickness", {0.5f, 0}, c_sUnit, {Max},
              SPINE_SEED | NODE),
        Curve(WebSpread, "Bifurcation:Web:Spread", {0.5f, 0}, c_sUnit, {Max}, SPINE_SEED | NODE),
        Choice(ForkBreakStyle, "Bifurcation:Break:Style",
               {"Random", "Left", "Right", "Both", "Neither"}, 0, NODE),
        Curve(ForkLeftBreakSpot, "Bifurcation:Break:Left break spot", {0.1f, 0}, c_sSignedUnit,
              {Max}, SPINE_SEED | NODE),
        Curve(ForkRightBreakSpot, "Bifurcation:Break:Right break spot", {0.1f, 0}, c_sSignedUnit,
              {Max}, SPINE_SEED | NODE),
        Curve(ForkCapVariance, "Bifurcation:Break:Cap variance", {0.5f, 0.25f}, c_sUnit, {Max},
              SPINE_SEED | NODE),
    };
}

// Frond:Start at 0 and Frond:End at 1 make a new frond cover the whole branch. The contour is a
// profile: it has a range and a preset shape but no starting number, unlike the width and height
// beside it.
Records MakeFrondRecords()
{
    // Frond:Mapping is the one row here with NODE; the others carry GEOMETRY. Frond:Count has two
    // starting numbers like its neighbours but no FROND_SEED, and the offset direction has that
    // flag although it is a choice. Keep these differences when rows are added by copying.
    return {
        Curve(FrondWidth, "Frond:Shape:Width", {1, 0}, c_sFromZero, {Max, Max},
              FROND_SEED | GEOMETRY | BASIC),
        Curve(FrondHeight, "Frond:Shape:Height", {0.5f, 0}, c_sAny, {Max, Max},
              FROND_SEED | GEOMETRY | BASIC),
        Profile(FrondContour, "Frond:Shape:Contour", c_sFromZero, Round,
                FROND_SEED | GEOMETRY | BASIC),
        Choice(FrondContourStyle, "Frond:Shape:Contour style", {"Right side", "Full width"}, 1,
               GEOMETRY),
        Choice(FrondMapping, "Frond:Mapping", {"Centered surface", "Surface", "Planar"}, 0, NODE),
        Choice(FrondFlip, "Frond:Flip", {"None", "Mapping", "Shape", "Both"}, 0, GEOMETRY),
        Switch(FrondLockAspectRatio, "Frond:Shape:Lock aspect ratio", true, GEOMETRY),
        Curve(FrondStart, "Frond:Start", {0, 0}, c_sUnit, {Max}, FROND_SEED | GEOMETRY),
        Curve(FrondEnd, "Frond:End", {1, 0}, c_sUnit, {Max}, FROND_SEED | GEOMETRY),
        Curve(FrondRoll, "Frond:Roll", {1, 0}, c_sAny, {Max, Max}, FROND_SEED | GEOMETRY),
        IntegerCurve(FrondCount, "Frond:Count", {1, 0}, {1, c_fMaxCount}, {Max}, GEOMETRY),
        Curve(FrondSpacing, "Frond:Spacing", {1, 0}, c_sAny, {Max, Max}, FROND_SEED | GEOMETRY),
        Curve(FrondNormalsAlignment, "Frond:Normals:Alignment", {1, 0}, c_sAny, {Max, Max},
              FROND_SEED | GEOMETRY),
        Curve(FrondNormalsSpread, "Frond:Normals:Spread", {0.5f, 0}, c_sAny, {Max, Max},
              FROND_SEED | GEOMETRY),
        Curve(FrondNormalsLightSeamReduction, "Frond:Normals:Light seam reduction", {0, 0}, c_sUnit,
              {Max, ExpDecay}, FROND_SEED | GEOMETRY | BASIC),
        Switch(FrondNormalsTwoSided, "Frond:Normals:Two sided", false, GEOMETRY | BAR),
        Switch(FrondNormalsInvert, "Frond:Normals:Invert", false, GEOMETRY | BAR),
        Curve(FrondMeshNormalBias, "Frond:Mesh:Normal bias", {1, 0}, c_sUnit, {Max},
              FROND_SEED | GEOMETRY),
        Choice(FrondMeshOffsetDirection, "Frond:Mesh:Offset direction", {"Frond", "Spine"}, 0,
               FROND_SEED | GEOMETRY),
        Curve(FrondMeshZScale, "Frond:Mesh:Z scale", {1, 0}, c_sAny, {Max, Max},
              FROND_SEED | GEOMETRY),
    };
}

// Many of these rows feed the ring code directly. Rows whose curve is read along the branch or
// across the weld, such as the radius, the light seam reduction and the welding distance, have two
// presets or are profiles. Rows read there as a single number, such as the roll and the upper and
// lower spread, have one. A row that is to be read along the branch therefore needs its second
// preset.
Records MakeBranchRecords()
{
    // The second preset of Branch:Radius is the taper that SetRingRadii multiplies with the node's
    // radius, so changing LinearDecay changes the outline of each new branch. Welding:Distance is
    // counted in branch radii: at 1.5 a branch with a radius of 0.4 has a reach of 0.6. A spread
    // of 2 at full weight makes the base ring 1 + 2 = 3 times as wide in that direction. Normal
    // blending is limited to 0 to 1 here, and CRingShader then holds it just below 1.
    return {
        Choice(BranchRadiusStyle, "Branch:Radius style", {"Absolute", "Relative"}, 1, NODE),
        Curve(BranchRadius, "Branch:Radius", {0.75f, 0.05f}, c_sFromZero, {Max, LinearDecay},
              BRANCH_SEED | NODE | BASIC),
        Switch(BranchClampRadius, "Branch:Clamp radius", true, NODE | BAR),
        Curve(BranchLightSeamReduction, "Branch:Light seam reduction", {0, 0}, c_sUnit, {Max, Max},
              BRANCH_SEED | GEOMETRY),
        Curve(BranchRoll, "Branch:Roll", {0, 0}, c_sSignedUnit, {Max}, BRANCH_SEED | GEOMETRY),
        IntegerCurve(FlareSeed, "Branch:Flares:Seed", {15000, 15000}, c_sSeeds, {Max},
                     BRANCH_SEED | GEOMETRY),
        IntegerCurve(FlareNumber, "Branch:Flares:Number", {0, 0}, c_sFromZero, {Max},
                     BRANCH_SEED | GEOMETRY | BASIC),
        Curve(FlareBalance, "Branch:Flares:Balance", {1, 0}, c_sUnit, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(FlareWidth, "Branch:Flares:Width", {0.5f, 0}, c_sFromZero, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(FlareLength, "Branch:Flares:Length", {1, 0}, c_sFromZero, {Max, Max},
              BRANCH_SEED | GEOMETRY),
        Curve(FlareHeight, "Branch:Flares:Height", {3, 0}, c_sFromZero, {Max, LinearDecay},
              BRANCH_SEED | GEOMETRY),
        Curve(CapAngle, "Branch:Cap:Angle", {0, 0}, c_sAny, {Max}, BRANCH_SEED | GEOMETRY),
        Curve(CapScale, "Branch:Cap:Scale", {1, 0}, c_sUnit, {Max}, BRANCH_SEED | GEOMETRY),
        Curve(CapBorder, "Branch:Cap:Border", {0, 0}, c_sFromZero, {Max}, BRANCH_SEED | GEOMETRY),
        Curve(CapOffset, "Branch:Cap:Offset", {0, 0}, c_sAny, {Max}, BRANCH_SEED | GEOMETRY),
        Curve(CapSlope, "Branch:Cap:Slope", {0.5f, 0}, c_sAny, {Max}, BRANCH_SEED | GEOMETRY),
        Switch(WeldEnabled, "Branch:Welding:Enabled", false, NODE | BAR | BASIC),
        Choice(WeldStyle, "Branch:Welding:Style", {"Classic", "Growth friendly"}, 0,
               NODE | BAR | ENABLES | BASIC),
        Switch(WeldBlendTexture, "Branch:Welding:Blend texture", false, GEOMETRY),
        Profile(WeldNormalBlending, "Branch:Welding:Normal blending", c_sUnit, ExpDecay, GEOMETRY),
        Curve(WeldDistance, "Branch:Welding:Distance", {1.5f, 0}, c_sFromZero, {Max, LinearDecay},
              NODE),
        Curve(WeldRatio, "Branch:Welding:Ratio", {0.75f, 0}, c_sFromZero, {Max, LinearDecay}, NODE),
        Curve(WeldUpperSpread, "Branch:Welding:Upper spread", {2, 0}, c_sFromZero, {Max}, NODE),
        Curve(WeldLowerSpread, "Branch:Welding:Lower spread", {2, 0}, c_sFromZero, {Max}, NODE),
        Choice(WeldBlendStyle, "Branch:Welding:Intersection Blending:Style",
               {"Standard", "Force", "Disabled"}, 0, NODE | ENABLES | BASIC),
        Curve(WeldBlendTexturePull, "Branch:Welding:Intersection Blending:Texture pull", {0.2f, 0},
              c_sUnit, {Max}, NODE),
        Curve(WeldBlendOffset, "Branch:Welding:Intersection Blending:Offset", {0, 0}, {-2, 0.5f},
              {Max}, NODE | BASIC),
    };
}

// Base and detail are two parallel sets of rows. Base alone has a U correction, and detail alone
// has the clamp rows, whose starting edges 0 and 1 enclose one full tile in both directions. A
// change to a shared setting usually has to be made in both sets.
Records MakeTextureCoordinatesRecords()
{
    // The layer row is the only one in the table with BAR_ONLY and UNSAVED. The sets also differ
    // in their starting numbers: the base offsets have 1 as their second number, the detail
    // offsets 0, so copying one set over the other changes new nodes.
    return {
        Choice(MappingLayer, "Texture Coordinates:Layer", {"Base", "Detail", "Both"}, 0,
               BAR_ONLY | UNSAVED),
        Choice(BaseStyle, "Texture Coordinates:Base:Style",
               {"Relative", "U relative", "V relative", "Absolute"}, 0, GEOMETRY),
        Choice(BaseUCorrection, "Texture Coordinates:Base:U correction", {"None", "Early", "Late"},
               1, GEOMETRY),
        Switch(BaseULock, "Texture Coordinates:Base:U lock", true, NODE | BAR),
        Curve(BaseUTile, "Texture Coordinates:Base:U tile", {1, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY | BASIC),
        Curve(BaseVTile, "Texture Coordinates:Base:V tile", {1, 0}, c_sAny, {Max, Max},
              BRANCH_SEED | GEOMETRY | BASIC),
        Curve(BaseUOffset, "Texture Coordinates:Base:U offset", {0, 1}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(BaseVOffset, "Texture Coordinates:Base:V offset", {0, 1}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(BaseTwist, "Texture Coordinates:Base:Twist", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Switch(BaseFlipTwist, "Texture Coordinates:Base:Flip twist", true, GEOMETRY),
        Choice(DetailStyle, "Texture Coordinates:Detail:Style",
               {"Relative", "U relative", "V relative", "Absolute"}, 0, GEOMETRY),
        Switch(DetailULock, "Texture Coordinates:Detail:U lock", true, NODE | BAR | BASIC),
        Curve(DetailUTile, "Texture Coordinates:Detail:U tile", {1, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY | BASIC),
        Curve(DetailVTile, "Texture Coordinates:Detail:V tile", {1, 0}, c_sAny, {Max, Max},
              BRANCH_SEED | GEOMETRY | BASIC),
        Curve(DetailUOffset, "Texture Coordinates:Detail:U offset", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(DetailVOffset, "Texture Coordinates:Detail:V offset", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(DetailTwist, "Texture Coordinates:Detail:Twist", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Switch(DetailFlipTwist, "Texture Coordinates:Detail:Flip twist", true, GEOMETRY),
        Choice(DetailClampStyle, "Texture Coordinates:Detail:Clamp:Style",
               {"Both", "U", "V", "Neither"}, 0, GEOMETRY),
        Curve(DetailClampLeft, "Texture Coordinates:Detail:Clamp:Left", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(DetailClampRight, "Texture Coordinates:Detail:Clamp:Right", {1, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(DetailClampBottom, "Texture Coordinates:Detail:Clamp:Bottom", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(DetailClampTop, "Texture Coordinates:Detail:Clamp:Top", {1, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
    };
}

// Each material list names the slot of the displacement source that belongs to it. Those sources
// are made later, in MakeDisplacementRecords, so the link is by slot and does not depend on the
// order of the groups. A new list needs a matching source row there.
Records MakeMaterialsRecords()
{
    // Branch and cap share BRANCH_SEED, while fronds have their own seed. Only the frond list
    // carries WITH_MESH.
    return {
        MaterialList(MaterialsBranch, "Materials:Branch", BranchDisplacementSource,
                     BRANCH_SEED | NODE | BASIC),
        MaterialList(MaterialsCap, "Materials:Cap", CapDisplacementSource,
                     BRANCH_SEED | NODE | BASIC),
        MaterialList(MaterialsFrond, "Materials:Frond", FrondDisplacementSource,
                     FROND_SEED | WITH_MESH | NODE | BASIC),
        Switch(MaterialsSyncIndex, "Materials:Sync index", true, NODE | BAR),
    };
}

// Branch, cap and frond each begin with a source row, the one that MakeMaterialsRecords refers to.
// The amounts start at 0.5 for the branch, 0.25 for the cap and 0 for the frond, so a new frond
// has no displacement until its amount is raised.
Records MakeDisplacementRecords()
{
    // The U tile of a branch is a whole number, while that of a frond may be a fraction within the
    // same limits. A ring closes on itself, and only a whole number of repeats meets its own start
    // at the seam: 2 repeats end where they began, 2.5 end halfway through the picture. Making the
    // branch row a plain curve would allow such a break.
    return {
        DisplacementChoice(BranchDisplacementSource, "Displacement:Branch:Source", GEOMETRY),
        Choice(BranchDisplacementMapping, "Displacement:Branch:Mapping",
               {"Use base tex coords", "Override base tex coords"}, 0, GEOMETRY),
        Curve(BranchDisplacementAmount, "Displacement:Branch:Amount", {0.5f, 0}, c_sAny, {Max, Max},
              BRANCH_SEED | GEOMETRY),
        Curve(BranchDisplacementJaggedness, "Displacement:Branch:Jaggedness", {0, 0}, c_sAny,
              {Max, Max}, BRANCH_SEED | GEOMETRY),
        Curve(BranchDisplacementJaggednessTile, "Displacement:Branch:Jaggedness tile", {1, 0},
              c_sAny, {Max, Max}, BRANCH_SEED | GEOMETRY),
        Curve(BranchDisplacementOffset, "Displacement:Branch:Offset", {0, 0}, c_sSignedUnit, {Max},
              BRANCH_SEED | GEOMETRY),
        IntegerCurve(BranchDisplacementUTile, "Displacement:Branch:U tile", {1, 0},
                     {0, c_fMaxCount}, {Max}, BRANCH_SEED | GEOMETRY),
        Curve(BranchDisplacementVTile, "Displacement:Branch:V tile", {1, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(BranchDisplacementUOffset, "Displacement:Branch:U offset", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(BranchDisplacementVOffset, "Displacement:Branch:V offset", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        DisplacementChoice(CapDisplacementSource, "Displacement:Cap:Source", GEOMETRY),
        Curve(CapDisplacementAmount, "Displacement:Cap:Amount", {0.25f, 0}, c_sAny, {Max, Max},
              BRANCH_SEED | GEOMETRY),
        Curve(CapDisplacementUOffset, "Displacement:Cap:U offset", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(CapDisplacementVOffset, "Displacement:Cap:V offset", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(CapDisplacementUVTile, "Displacement:Cap:UV tile", {1, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        Curve(CapDisplacementAngle, "Displacement:Cap:Angle", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | GEOMETRY),
        DisplacementChoice(FrondDisplacementSource, "Displacement:Frond:Source", GEOMETRY),
        Curve(FrondDisplacementAmount, "Displacement:Frond:Amount", {0, 0}, c_sAny, {Max, Max},
              FROND_SEED | GEOMETRY),
        Curve(FrondDisplacementOffset, "Displacement:Frond:Offset", {0, 0}, c_sSignedUnit, {Max},
              FROND_SEED | GEOMETRY),
        Curve(FrondDisplacementUTile, "Displacement:Frond:U tile", {1, 0}, {0, c_fMaxCount}, {Max},
              FROND_SEED | GEOMETRY),
        Curve(FrondDisplacementVTile, "Displacement:Frond:V tile", {1, 0}, c_sAny, {Max},
              FROND_SEED | GEOMETRY),
        Curve(FrondDisplacementUOffset, "Displacement:Frond:U offset", {0, 0}, c_sAny, {Max},
              FROND_SEED | GEOMETRY),
        Curve(FrondDisplacementVOffset, "Displacement:Frond:V offset", {0, 0}, c_sAny, {Max},
              FROND_SEED | GEOMETRY),
    };
}

// Four plain numbers without curves, variation or seed. They carry BATCHES alone, where nearly all
// other rows have NODE or GEOMETRY.
Records MakeAmbientOcclusionRecords()
{
    return {
        Number(OcclusionOffset, "Ambient Occlusion:Offset", 0.3f, c_sAny, BATCHES),
        Number(OcclusionContrast, "Ambient Occlusion:Contrast", 1.0f, c_sFromZero, BATCHES),
        Number(OcclusionMin, "Ambient Occlusion:Min", 0.3f, c_sUnit, BATCHES),
        Number(OcclusionMax, "Ambient Occlusion:Max", 1.0f, c_sUnit, BATCHES),
    };
}

// GetFullRingSize multiplies the ring size by the radial segments profile and by the general
// segment multiplier. Both stay within 0 and 1, so they can thin a ring but not refine it: 20
// vertices with 0.5 from each come to 5. The minimum ring size is applied after both, so a profile
// at 0 still leaves a closed ring.
Records MakeLevelOfDetailRecords()
{
    // The general multiplier starts with the Droop preset and the separate count profiles with
    // Max. OVER_LODS stands on all rows but Keep override and Frond size scalar. LOD_SEED goes to
    // that scalar and to the three thresholds, and the remaining rows here have no seed flag.
    return {
        Switch(LodKeepOverride, "Level of Detail:Keep override", false, GEOMETRY),
        Curve(LodOptimization, "Level of Detail:Optimization", {0.25f, 0}, c_sFromZero,
              {Max, LinearGrowth}, NODE | OVER_LODS),
        Profile(LodSegmentMultiplier, "Level of Detail:Segment multiplier", c_sUnit, Droop,
                GEOMETRY | OVER_LODS | BASIC),
        Profile(LodLengthSegments, "Level of Detail:Length segments", c_sUnit, Max,
                GEOMETRY | OVER_LODS),
        Profile(LodRadialSegments, "Level of Detail:Radial segments", c_sUnit, Max,
                GEOMETRY | OVER_LODS),
        Profile(LodCapRings, "Level of Detail:Cap rings", c_sUnit, Max, GEOMETRY | OVER_LODS),
        Profile(LodFrondShapeSegments, "Level of Detail:Frond shape segments", c_sUnit, Max,
                GEOMETRY | OVER_LODS),
        Profile(LodFrondCount, "Level of Detail:Frond count", c_sUnit, Max, GEOMETRY | OVER_LODS),
        Curve(LodFrondSizeScalar, "Level of Detail:Frond size scalar", {1, 0}, c_sFromZero, {Max},
              LOD_SEED | GEOMETRY),
        Curve(LodBranchVolumeThreshold, "Level of Detail:Branch volume threshold", {1, 0}, c_sUnit,
              {Max, Droop}, LOD_SEED | GEOMETRY | OVER_LODS | BASIC),
        Curve(LodCapThreshold, "Level of Detail:Cap threshold", {1, 0}, c_sUnit, {Max, LinearDecay},
              LOD_SEED | GEOMETRY | OVER_LODS | BASIC),
        Curve(LodFrondAreaThreshold, "Level of Detail:Frond area threshold", {1, 0}, c_sUnit,
              {Max, Max}, LOD_SEED | GEOMETRY | OVER_LODS | BASIC),
        Curve(LodFrondMeshIndex, "Level of Detail:Frond mesh index", {1}, c_sUnit,
              {Max, LinearDecay}, GEOMETRY | OVER_LODS | BASIC),
        Profile(LodBones, "Level of Detail:Bones", c_sUnit, Max, GEOMETRY | OVER_LODS),
    };
}

// The group is stored as an index and not as its label, so 0 is the group shown as "1". Wind is
// off on a new node.
Records MakeWindRecords()
{
    // Weight, offset and rotation follow the spine seed and the three ripple curves the frond
    // seed, so a new frond seed leaves the first three as they are. Edit global wind carries
    // COMMAND, as the hand drawn toggle does; no other row has it.
    return {
        Switch(WindApply, "Wind:Apply", false, NODE | BASIC),
        Curve(WindWeight, "Wind:Weight", {1, 0}, c_sAny, {Max, ExpGrowth},
              SPINE_SEED | NODE | BASIC),
        Curve(WindOffset, "Wind:Offset", {0, 1}, c_sSignedUnit, {Max}, SPINE_SEED | NODE),
        Curve(WindRotation, "Wind:Rotation", {0, 1}, c_sAny, {Max}, SPINE_SEED | NODE),
        Switch(WindFrondStyleRipple, "Wind:Frond style ripple", false, NODE | PLAIN_EDIT | BASIC),
        Curve(WindRippleU, "Wind:Fronds:Ripple U", {0.5f, 0.1f}, c_sAny, {Max},
              FROND_SEED | GEOMETRY),
        Curve(WindRippleV, "Wind:Fronds:Ripple V", {10, 1}, c_sAny, {Max}, FROND_SEED | GEOMETRY),
        Curve(WindRippleScale, "Wind:Fronds:Ripple scale", {1, 0.1f}, c_sAny, {Max, Max},
              FROND_SEED | GEOMETRY),
        Choice(WindGroup, "Wind:Group", {"1", "2"}, 0, NODE | ENABLES),
        Switch(EditGlobalWind, "Wind:Edit global wind", false, NODE | COMMAND),
    };
}

// Growth also changes how a taper is read. While a node grows, SetRingRadii spreads the whole
// taper over the grown length, so a point 2 along a branch that has grown to 4 is read at 0.5,
// whatever the final length will be.
Records MakeGrowthRecords()
{
    // CLAMPED marks the three rows whose range has no practical upper end: speed scale, radius and
    // start angle. The others are either held to 0 to 1, free, or not curves at all. The start
    // size follows the spine seed, while the other seeded rows follow the branch seed.
    return {
        Curve(GrowthSpeedScale, "Growth:Speed scale", {1, 0}, c_sFromZero, {Max, LinearGrowth},
              BRANCH_SEED | NODE | CLAMPED | BASIC),
        Profile(GrowthRadius, "Growth:Radius", c_sFromZero, LinearGrowth,
                BRANCH_SEED | NODE | CLAMPED | BASIC),
        Curve(GrowthSmoothing, "Growth:Smoothing", {0, 0}, c_sUnit, {Max},
              BRANCH_SEED | NODE | BASIC),
        Curve(GrowthStartSize, "Growth:Start Scalars:Size", {0, 0}, c_sUnit, {Max},
              SPINE_SEED | NODE | BASIC),
        Curve(GrowthStartAngle, "Growth:Start Scalars:Start angle", {1, 0}, c_sFromZero,
              {Max, LinearGrowth}, BRANCH_SEED | NODE | CLAMPED | BASIC),
        Choice(GrowthSyncWith, "Growth:Timing:Sync with",
               {"Parent", "Siblings", "Parent's start and end", "In place"}, 0,
               BRANCH_SEED | NODE | BAR | BASIC),
        Curve(GrowthStartPercent, "Growth:Timing:Start %", {1, 0}, c_sUnit, {Max},
              BRANCH_SEED | NODE | BASIC),
        Curve(GrowthOffset, "Growth:Timing:Offset", {0, 0}, c_sAny, {Max},
              BRANCH_SEED | NODE | BASIC),
        Switch(GrowthPullTexture, "Growth:Mapping:Pull texture", true, NODE | BAR | BASIC),
        Switch(GrowthAnimateDisplacement, "Growth:Mapping:Animate displacement", false,
               NODE | BAR | BASIC),
    };
}

// The radius scalar has a least value of 0.001 and not 0, so a physics shape keeps some thickness.
// The number of bones may be 0, unlike the segment counts, which start at 1 or 3.
Records MakePhysicsRecords()
{
    // The ten APEX rows are alike but for slot and name: they start at 1, may not be negative and
    // have no seed flag. Density is the only physics curve with variation of its own to start
    // with, and it follows the spine seed. The breakable chance starts at 0 and is the only row
    // that uses the Min preset.
    return {
        Switch(PhysicsUseFrondGeometry, "Physics:Use frond geometry", false, NODE),
        Choice(PhysicsBoneStyle, "Physics:Bone style", {"Absolute", "Relative"}, 0, NODE | ENABLES),
        IntegerCurve(PhysicsBones, "Physics:Bones", {1}, {0, c_fMaxCount}, {Max, Max},
                     DISTRIBUTION),
        Curve(PhysicsRadiusScalar, "Physics:Radius scalar", {1}, {0.001f, FLT_MAX}, {Max, Max},
              GEOMETRY),
        Curve(PhysicsLengthScalar, "Physics:Length scalar", {1}, c_sUnit, {Max}, GEOMETRY),
        Curve(PhysicsDensity, "Physics:Density", {1, 0.1f}, c_sFromZero, {Max, Max},
              SPINE_SEED | GEOMETRY),
        Curve(PhysicsBreakableChance, "Physics:Breakable chance", {0, 0}, c_sUnit, {Max, Min},
              GEOMETRY),
        MaterialChoice(PhysicsCapOverride, "Physics:Cap override", BRANCH_SEED | GEOMETRY),
        Curve(ApexJointBreakForce, "Physics:APEX Factors:Joint break force", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexJointBreakTorque, "Physics:APEX Factors:Joint break torque", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexJointSpringForce, "Physics:APEX Factors:Joint spring force", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexJointDamping, "Physics:APEX Factors:Joint damping", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexBranchSwingRange, "Physics:APEX Factors:Branch swing range", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexPlasticThresholdAngle, "Physics:APEX Factors:Plastic threshold angle", {1, 0},
              c_sFromZero, {Max, Max}, GEOMETRY),
        Curve(ApexLengthMoment, "Physics:APEX Factors:Length moment", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexRadialMoment, "Physics:APEX Factors:Radial moment", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexCrossScale1, "Physics:APEX Factors:Cross scale 1", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
        Curve(ApexCrossScale2, "Physics:APEX Factors:Cross scale 2", {1, 0}, c_sFromZero,
              {Max, Max}, GEOMETRY),
    };
}

// Joins the groups into one list in the order given below. A group function that is missing from
// that list leaves its slots without a record.
Records MakeRecords()
{
    Records records;
    // The braces hold functions and not finished lists, so each group is made only when its turn
    // comes. They must all have the same type, so a new group function takes no arguments and
    // returns Records.
    for (const auto makeGroup :
         {MakeGeometryTypesRecords, MakeHandDrawnRecords, MakeSegmentsRecords, MakeSpineRecords,
          MakeBifurcationRecords, MakeFrondRecords, MakeBranchRecords,
          MakeTextureCoordinatesRecords, MakeMaterialsRecords, MakeDisplacementRecords,
          MakeAmbientOcclusionRecords, MakeLevelOfDetailRecords, MakeWindRecords, MakeGrowthRecords,
          MakePhysicsRecords})
    {
        // Moves the rows out of the temporary list, which saves copying their names and labels.
        std::ranges::move(makeGroup(), std::back_inserter(records));
    }
    return records;
}

} // namespace

// Gives the one description of the spine node type, shared by all callers as a constant reference
// that stays valid until the program ends.
const CNodeClass& CSpineNode::GetSpineClass()
{
    // Built on the first call and kept, so the long table is made once, even if several threads
    // ask at the same time. The four seed names go with the flags SPINE_SEED, BRANCH_SEED,
    // FROND_SEED and LOD_SEED that the rows carry. The seeds are not rows of MakeRecords; they are
    // passed by name here, together with the position of their group.
    static const CNodeClass kind({
        .m_strTypeName = "Spine",
        .m_sClassId = {{0xf9e5f5b6, 0x4d2f3756, 0x5983468a, 0x4b10a70b}},
        .m_sSecondaryClassId = {{0x4276b3ab, 0x4e86f487, 0x982531bb, 0xb5704bf9}},
        .m_pfnCreate = MakeNode<CSpineNode>,
        .m_vSeedNames = {"Random Seeds:Spine", "Random Seeds:Branch", "Random Seeds:Frond",
                         "Random Seeds:LOD"},
        .m_iSeedGroupPosition = 2,
        .m_vRecords = MakeRecords(),
    });
    return kind;
}
