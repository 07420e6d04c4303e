/*
 * Numbers the properties of a branch and gives the values that its choice properties can take. The
 * node's code passes a slot number to `Value` or `GetSeedValue` and reads the answer as a number,
 * a switch, a curve or one of the choices below. Slot numbers are written out because they are
 * lasting identities, while their place in the list is only for display. The choice enums take
 * their numbers from position instead, so there the order itself must stay. Two small functions at
 * the end turn a segment style into the question that callers ask of it.
 */
#pragma once

/// The parameters of a branch, grouped and ordered as the property bar shows them.
///
/// A node draws its variances in the order of the numbers, so changing one changes every tree.
struct SSpineSlot
{
    // An unscoped enum, so that a slot converts to the plain number by itself. The struct keeps
    // the names apart from others, and a source file can bring them in with `using enum`.
    enum E : int
    {
        // Geometry Types
        GeometryFrond = 71,
        // A switch. When on, `WriteXml` saves the frond skin as "LeafMesh", whatever it was built
        // from, and adds the wind group.
        GeometryLeafStyleFronds = 176,
        GeometryBranch = 12,
        GeometryCap = 155,

        // Hand Drawn
        ToggleHandDrawn = 181,
        NewStrokePointStyle = 172,
        NewStrokeCurveFit = 171,
        ResamplePointStyle = 174,
        ResampleCurveFitScalar = 173,

        // Segments
        SegmentsMultiplier = 132,
        SegmentsStyle = 95,
        SegmentsAccuracy = 0,
        SegmentsLength = 1,
        SegmentsOptimization = 150,
        SegmentsRadial = 13,
        SegmentsCap = 55,
        SegmentsWeld = 67,
        SegmentsFrondShape = 72,
        SegmentsFrondOptimization = 151,

        // Spine
        SpineLengthStyle = 188,
        SpineLengthPercent = 189,
        SpineLimitLength = 190,
        SpineLength = 2,
        SpineStartAngle = 3,
        SpineAlignment = 10,
        // A value of 1 turns the frame by 180 degrees for a full unit that the curve has moved
        // away from its start.
        SpineRoll = 11,
        // The switch for disturbance and jinks together: when off, `CSpineWalker::Disturb` returns
        // before it draws anything.
        SpinePerturbance = 180,
        // Feeds two random streams, one for the disturbance and one for the jinks, so a new seed
        // changes both. Its number is above that of `SpineDisturbance`, although it is shown
        // first.
        SpineDisturbanceSeed = 5,
        // A value of 1 stands for up to 45 degrees to either side at each step, scaled by the
        // curve.
        SpineDisturbance = 4,
        // The chance of a jink at a step, not a count along the branch. More steps therefore mean
        // more jinks.
        SpineJinkFrequency = 133,
        // A value of 1 stands for up to 90 degrees to either side, on the steps that jink.
        SpineJinkAmount = 134,
        SpineBreakChance = 6,
        SpineBroken = 7,
        SpineBreakSpot = 8,
        SpineBreakSeed = 9,

        // Bifurcation
        ForkSeed = 110,
        ForkChance = 111,
        ForkBifurcated = 112,
        ForkSpot = 113,
        ForkAngle = 114,
        ForkLeftAngle = 120,
        ForkRightAngle = 122,
        ForkDistance = 115,
        ForkRadiusScale = 118,
        ForkLeftRadiusScale = 121,
        ForkRightRadiusScale = 123,
        ForkAdjustFrequency = 147,
        ForkAdjustFrondStart = 87,
        WebAngle = 116,
        WebThickness = 117,
        WebSpread = 119,
        ForkBreakStyle = 127,
        ForkLeftBreakSpot = 124,
        ForkRightBreakSpot = 125,
        ForkCapVariance = 126,

        // Frond
        FrondWidth = 75,
        FrondHeight = 76,
        FrondContour = 74,
        FrondContourStyle = 73,
        FrondMapping = 84,
        FrondFlip = 77,
        FrondLockAspectRatio = 78,
        FrondStart = 80,
        FrondEnd = 81,
        FrondRoll = 88,
        FrondCount = 82,
        FrondSpacing = 83,
        FrondNormalsAlignment = 85,
        FrondNormalsSpread = 86,
        FrondNormalsLightSeamReduction = 204,
        FrondNormalsTwoSided = 183,
        FrondNormalsInvert = 182,
        FrondMeshNormalBias = 158,
        FrondMeshOffsetDirection = 159,
        FrondMeshZScale = 160,

        // Branch
        BranchRadiusStyle = 191,
        // Its curve shapes the radius along the spine. The walker reads it for the clearance at
        // each step and, at 1, for the tip.
        BranchRadius = 14,
        BranchClampRadius = 152,
        BranchLightSeamReduction = 15,
        BranchRoll = 184,
        FlareSeed = 44,
        FlareNumber = 45,
        FlareBalance = 46,
        FlareWidth = 48,
        FlareLength = 47,
        FlareHeight = 49,
        CapAngle = 51,
        CapScale = 52,
        CapBorder = 53,
        CapOffset = 54,
        CapSlope = 62,
        WeldEnabled = 63,
        WeldStyle = 205,
        WeldBlendTexture = 66,
        WeldNormalBlending = 64,
        WeldDistance = 70,
        WeldRatio = 199,
        WeldUpperSpread = 68,
        WeldLowerSpread = 69,
        WeldBlendStyle = 194,
        WeldBlendTexturePull = 65,
        WeldBlendOffset = 192,

        // Texture Coordinates
        MappingLayer = 17,
        BaseStyle = 18,
        BaseUCorrection = 154,
        BaseULock = 186,
        BaseUTile = 19,
        BaseVTile = 20,
        BaseUOffset = 21,
        BaseVOffset = 22,
        BaseTwist = 23,
        BaseFlipTwist = 24,
        DetailStyle = 25,
        DetailULock = 187,
        DetailUTile = 26,
        DetailVTile = 27,
        DetailUOffset = 28,
        DetailVOffset = 29,
        DetailTwist = 30,
        DetailFlipTwist = 31,
        DetailClampStyle = 32,
        DetailClampLeft = 33,
        DetailClampRight = 34,
        DetailClampBottom = 35,
        DetailClampTop = 36,

        // Materials
        MaterialsBranch = 16,
        MaterialsCap = 50,
        MaterialsFrond = 79,
        MaterialsSyncIndex = 193,

        // Displacement
        BranchDisplacementSource = 37,
        BranchDisplacementMapping = 38,
        BranchDisplacementAmount = 39,
        BranchDisplacementJaggedness = 156,
        BranchDisplacementJaggednessTile = 157,
        BranchDisplacementOffset = 148,
        BranchDisplacementUTile = 40,
        BranchDisplacementVTile = 41,
        BranchDisplacementUOffset = 42,
        BranchDisplacementVOffset = 43,
        CapDisplacementSource = 56,
        CapDisplacementAmount = 57,
        CapDisplacementUOffset = 58,
        CapDisplacementVOffset = 59,
        CapDisplacementUVTile = 60,
        CapDisplacementAngle = 61,
        FrondDisplacementSource = 89,
        FrondDisplacementAmount = 90,
        FrondDisplacementOffset = 149,
        FrondDisplacementUTile = 91,
        FrondDisplacementVTile = 92,
        FrondDisplacementUOffset = 93,
        FrondDisplacementVOffset = 94,

        // Ambient Occlusion
        OcclusionOffset = 97,
        OcclusionContrast = 98,
        OcclusionMin = 99,
        OcclusionMax = 100,

        // Level of Detail
        LodKeepOverride = 138,
        LodOptimization = 153,
        LodSegmentMultiplier = 139,
        LodLengthSegments = 101,
        LodRadialSegments = 102,
        LodCapRings = 103,
        LodFrondShapeSegments = 104,
        LodFrondCount = 105,
        LodFrondSizeScalar = 175,
        LodBranchVolumeThreshold = 106,
        LodCapThreshold = 107,
        LodFrondAreaThreshold = 108,
        LodFrondMeshIndex = 178,
        LodBones = 109,

        // Wind
        WindApply = 128,
        WindWeight = 129,
        WindOffset = 130,
        WindRotation = 131,
        WindFrondStyleRipple = 185,
        WindRippleU = 135,
        WindRippleV = 136,
        WindRippleScale = 137,
        // Saved one higher than it is held: group 2 is written as 3.
        WindGroup = 177,
        EditGlobalWind = 179,

        // Growth
        GrowthSpeedScale = 195,
        GrowthRadius = 196,
        GrowthSmoothing = 198,
        GrowthStartSize = 203,
        GrowthStartAngle = 197,
        GrowthSyncWith = 201,
        GrowthStartPercent = 200,
        GrowthOffset = 202,
        GrowthPullTexture = 207,
        GrowthAnimateDisplacement = 206,

        // Physics
        PhysicsUseFrondGeometry = 143,
        PhysicsBoneStyle = 140,
        PhysicsBones = 96,
        PhysicsRadiusScalar = 145,
        PhysicsLengthScalar = 146,
        PhysicsDensity = 144,
        PhysicsBreakableChance = 141,
        PhysicsCapOverride = 142,
        ApexJointBreakForce = 161,
        ApexJointBreakTorque = 162,
        ApexJointSpringForce = 163,
        ApexJointDamping = 164,
        ApexBranchSwingRange = 165,
        ApexPlasticThresholdAngle = 166,
        ApexLengthMoment = 167,
        ApexRadialMoment = 168,
        ApexCrossScale1 = 169,
        ApexCrossScale2 = 170,

        // One above the highest number in use, 207, and not tied to the last line of the list. A
        // new slot would take 208 and move this to 209.
        Count = 208
    };
};

/// The most that a count of steps or segments may come to, whatever multiplies it.
inline constexpr int c_iMaxSegmentCount = 100000;

/// The random streams of a branch.
enum ESpineSeed : int
{
    // The numbers follow from the position, so a new stream belongs at the end. One put in before
    // `SPINE_SEED_LOD` would move that from 3 to 4.
    SPINE_SEED_SPINE,
    SPINE_SEED_BRANCH,
    SPINE_SEED_FROND,
    SPINE_SEED_LOD
};

// The values of the choice properties. Documents store the numbers.

enum class ESegmentStyle
{
    // The name tells which of the two counts is relative: under `LengthRelative` the length
    // segments are a density, while the radial ones are a plain count.
    Relative,
    LengthRelative,
    RadialRelative,
    Absolute
};

/// Of the length, the radius and the bone count.
enum class ESizeStyle
{
    // `Absolute` is 0 here but 3 in `ESegmentStyle`, so a stored number means nothing without its
    // property.
    Absolute,
    Relative
};

enum class EForkBreakStyle
{
    Random,
    Left,
    Right,
    Both,
    Neither
};

// New styles go after the last one, since the stored 0 and 1 have to keep their meaning.
enum class EWeldStyle
{
    Classic,
    GrowthFriendly
};

// `Disabled` is 2 and `Standard` is 0, so the value must be compared by name and not tested as a
// switch.
enum class EWeldBlendStyle
{
    Standard,
    Force,
    Disabled
};

enum class EContourStyle
{
    RightSide,
    FullWidth
};

enum class EFrondMapping
{
    CenteredSurface,
    Surface,
    Planar
};

// The numbers fit a pair of bits: `Mapping` is 1, `Shape` is 2 and `Both` is 3. Reordering would
// lose that as well as the stored meaning.
enum class EFrondFlip
{
    None,
    Mapping,
    Shape,
    Both
};

enum class EFrondMeshOffset
{
    Frond,
    Spine
};

enum class EMappingLayer
{
    Base,
    Detail,
    Both
};

// Laid out as `ESegmentStyle` is, with 0 for both directions relative and 3 for neither.
enum class ETexCoordStyle
{
    Relative,
    URelative,
    VRelative,
    Absolute
};

enum class EUCorrection
{
    None,
    Early,
    Late
};

// `Both` comes first and `Neither` last, so 0 clamps in both directions. In `EForkBreakStyle` the
// same two names are 3 and 4.
enum class EDetailClampStyle
{
    Both,
    U,
    V,
    Neither
};

enum class EDisplacementMapping
{
    UseBase,
    OverrideBase
};

enum class EGrowthSync
{
    Parent,
    Siblings,
    ParentStartAndEnd,
    InPlace
};

/// Whether "Segments:Length" is a count, rather than a density along the branch.
constexpr bool HasAbsoluteLengthSegments(ESegmentStyle style)
{
    // `RadialRelative` makes only the radial count relative, which leaves the length count
    // absolute. `Relative` and `LengthRelative` give false.
    return style == ESegmentStyle::RadialRelative || style == ESegmentStyle::Absolute;
}

/// The same for the segments of rings, caps and frond slices.
constexpr bool HasAbsoluteRadialSegments(ESegmentStyle style)
{
    // The mirror image: `LengthRelative` gives true here and false above, while `Absolute` gives
    // true in both.
    return style == ESegmentStyle::LengthRelative || style == ESegmentStyle::Absolute;
}
