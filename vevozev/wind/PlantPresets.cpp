/*
 * Turns the wizard's answers and the measured sizes into rows of property values, without setting
 * a property itself. The plant's type picks a row of constants, whose distances are multiplied by
 * a length taken from the plant, while its frequencies go in as they stand. Rows for leaves and
 * fruit name the slots of the first group, and the caller chooses the group on applying them. A
 * slot may occur twice in the plant's list, so the rows have to be applied in order for the later
 * one to win.
 */
#include "wind/PlantPresets.h"

#include "math/Scalar.h"

namespace
{

using enum SFanSlot::E;
using enum EWindShape;

/// The motion of one level of branches.
struct SLevelPreset
{
    EBranchWindStyle m_eStyle = BRANCH_WIND_SIMPLE;
    double m_fDistance; ///< In the plant's unit of sway.
    EWindShape m_eDistanceShape = SwayDistance;
    double m_fFrequency;
    EWindShape m_eFrequencyShape = SwayFrequency;
    double m_fAdherence = 0.0;

    // At 0 these two effects are left as they are.
    double m_fTurbulence = 0.0;
    // Reaches the settings only together with a turbulence other than 0.
    double m_fWhip = 0.0;
};

// Only a few constant rows: the fields keep the order of their meaning, which the rows' designated
// initialisers follow, not that of the least padding.
struct SPlantPreset // NOLINT(clang-analyzer-optin.performance.Padding)
{
    /// The unit of sway lies between the branch length, at 0, and its square root.
    float m_fRootShare;

    /// How far the sway is scaled by the ratio of branch length to height.
    float m_fSpreadShare = 0.0f;

    double m_fStrengthResponse;
    double m_fDirectionResponse = 6.0;

    double m_fHeightExponent;
    double
        m_fGlobalDistance; ///< Times the square root of the height. At 0 the plant does not sway.
    // Of the distance alone: frequency and adherence have fixed shapes in `GetGlobalSettings`.
    EWindShape m_eGlobalShape = SwayDistance;
    double m_fGlobalFrequency;
    double m_fGlobalAdherence;

    SLevelPreset m_aLevels[c_iWindBranchLevels];
    // If false, a row turns rolling off; if true, no row mentions it and the current choice stays.
    bool m_bKeepsRolling = false;

    /// Only plants made of fronds have one.
    std::optional<double> m_fAnchorOffset{};
};

constexpr SLevelPreset c_sPalmLeaflets = {.m_eStyle = BRANCH_WIND_DIRECTIONAL,
                                          .m_fDistance = 0.125,
                                          .m_eDistanceShape = PalmLeafletDistance,
                                          .m_fFrequency = 5,
                                          .m_eFrequencyShape = PalmLeafletFrequency,
                                          .m_fAdherence = 0.2,
                                          .m_fTurbulence = 0.3,
                                          .m_fWhip = 0.4};

constexpr SLevelPreset PalmFronds(double frequency, double adherence)
{
    return {.m_eStyle = BRANCH_WIND_PALM_FROND,
            .m_fDistance = 0.75,
            .m_eDistanceShape = PalmDistance,
            .m_fFrequency = frequency,
            .m_eFrequencyShape = PalmFrequency,
            .m_fAdherence = adherence,
            .m_fTurbulence = 0.7,
            .m_fWhip = 0.3};
}

/// By `EPlantType`.
constexpr SPlantPreset c_aPlants[] = {
    // Shade tree
    {.m_fRootShare = 0.7f,
     .m_fSpreadShare = 1.0f,
     .m_fStrengthResponse = 14,
     .m_fDirectionResponse = 14,
     .m_fHeightExponent = 1.5,
     .m_fGlobalDistance = 0.25,
     .m_fGlobalFrequency = 0.75,
     .m_fGlobalAdherence = 0.2,
     .m_aLevels = {{.m_fDistance = 0.55, .m_fFrequency = 1.5, .m_fAdherence = 0.1},
                   {.m_fDistance = 0.25, .m_fFrequency = 2}}},
    // Tall pine
    {.m_fRootShare = 0.9f,
     .m_fStrengthResponse = 6,
     .m_fHeightExponent = 1.75,
     .m_fGlobalDistance = 0.45,
     .m_fGlobalFrequency = 0.6,
     .m_fGlobalAdherence = 0.075,
     .m_aLevels = {{.m_fDistance = 0.55, .m_fFrequency = 1.75, .m_fAdherence = 0.1},
                   {.m_fDistance = 0.25, .m_fFrequency = 2.25}}},
    // Ornamental tree
    {.m_fRootShare = 0.8f,
     .m_fSpreadShare = 0.5f,
     .m_fStrengthResponse = 8,
     .m_fHeightExponent = 1.25,
     .m_fGlobalDistance = 0.25,
     .m_fGlobalFrequency = 0.75,
     .m_fGlobalAdherence = 0.1,
     .m_aLevels = {{.m_fDistance = 1.25, .m_fFrequency = 1.75, .m_fAdherence = 0.1},
                   {.m_fDistance = 0.75, .m_fFrequency = 2.35}}},
    // Palm
    {.m_fRootShare = 0.8f,
     .m_fStrengthResponse = 10,
     .m_fHeightExponent = 1.5,
     .m_fGlobalDistance = 0.1,
     .m_eGlobalShape = ExpGrowth,
     .m_fGlobalFrequency = 1.25,
     .m_fGlobalAdherence = 0.1,
     .m_aLevels = {PalmFronds(2.5, 0.3), c_sPalmLeaflets},
     .m_fAnchorOffset = -0.25},
    // Bush
    {.m_fRootShare = 0.7f,
     .m_fStrengthResponse = 6,
     .m_fHeightExponent = 2,
     .m_fGlobalDistance = 0.25,
     .m_fGlobalFrequency = 0.75,
     .m_fGlobalAdherence = 0.2,
     .m_aLevels = {{.m_fDistance = 0.265, .m_fFrequency = 1.5, .m_fAdherence = 0.1},
                   {.m_fDistance = 0.25, .m_fFrequency = 2}},
     .m_bKeepsRolling = true},
    // Grass
    {.m_fRootShare = 0.8f,
     .m_fStrengthResponse = 4,
     .m_fDirectionResponse = 4,
     .m_fHeightExponent = 1.65,
     .m_fGlobalDistance = 0,
     .m_fGlobalFrequency = 0,
     .m_fGlobalAdherence = 0.15,
     .m_aLevels = {{.m_eStyle = BRANCH_WIND_DIRECTIONAL,
                    .m_fDistance = 0.1,
                    .m_eDistanceShape = GrassDistance,
                    .m_fFrequency = 7,
                    .m_eFrequencyShape = LinearGrowth,
                    .m_fAdherence = 0.45,
                    .m_fTurbulence = 0.7,
                    .m_fWhip = 0.3},
                   {.m_eStyle = BRANCH_WIND_DISABLED, .m_fDistance = 0.25, .m_fFrequency = 2.35}},
     .m_bKeepsRolling = true},
    // Fern
    {.m_fRootShare = 0.8f,
     .m_fStrengthResponse = 10,
     .m_fHeightExponent = 1.5,
     .m_fGlobalDistance = 0.06,
     .m_eGlobalShape = ExpGrowth,
     .m_fGlobalFrequency = 1.25,
     .m_fGlobalAdherence = 0.1,
     .m_aLevels = {PalmFronds(3, 0.15), c_sPalmLeaflets},
     .m_fAnchorOffset = 0.5},
};

/// Multipliers of the leaves' motion.
struct SLeafFactors
{
    double m_fRipple;
    double m_fRippleFrequency;
    double m_fTumble;
    double m_fTumbleFrequency;
};

// By `ELeafDescription`
constexpr SLeafFactors c_aCardFactors[] = {
    {0.5, 0.75, 1, 1},    {1, 0.55, 1.5, 0.75}, {0.25, 0.75, 0.65, 0.75},
    {1, 0.55, 1.5, 0.75}, {1, 0.55, 1.5, 0.75},
};
// The rows must follow the order of the enumeration, as `RowFor` uses the answer as an index. The
// last also serves an answer beyond the list.
constexpr SLeafFactors c_aSingleLeafFactors[] = {
    {0.33, 1, 1, 1}, {0.5, 0.5, 1, 0.5}, {0.25, 0.75, 0.65, 0.75}, {1, 1, 1, 1}, {1, 1, 1, 1},
};

void Append(FanSettings& settings, const FanSettings& more)
{
    settings.insert(settings.end(), more.begin(), more.end());
}

// The height must not be negative, or its root is not a number; `ComputeAndMeasure` sees to that.
// A shade tree 16 high gets 0.25 * 4 = 1 as its distance. Grass, with a distance of 0, has the
// global motion switched off by the same list.
FanSettings GetGlobalSettings(const SPlantPreset& plant, float height)
{
    return {{StrengthResponse, plant.m_fStrengthResponse},
            {DirectionResponse, plant.m_fDirectionResponse},
            {DistanceScalar, 1},
            {FrequencyScalar, 1},
            {AdherenceScalar, 1},
            {GlobalEnabled, plant.m_fGlobalDistance != 0.0},
            {GlobalPreserveShape, true},
            {GlobalHeightExponent, plant.m_fHeightExponent},
            {GlobalDistance, plant.m_fGlobalDistance * std::sqrt(height), plant.m_eGlobalShape},
            {GlobalFrequency, plant.m_fGlobalFrequency, SwayFrequency},
            {GlobalAdherence, plant.m_fGlobalAdherence, Adherence}};
}

// `own` turns the first level's slots into those of `level`: for 0 they stay, for 1 each moves on
// by the nine slots of a level. `swayUnit` arrives already scaled by the plant's spread; with a
// unit of 4, a distance of 0.55 becomes 2.2.
FanSettings GetLevelSettings(const SLevelPreset& preset, int level, float swayUnit)
{
    const auto own = [level](SFanSlot::E slot) { return SFanSlot::OfLevel(slot, level); };
    FanSettings settings = {
        {own(BranchStyle), preset.m_eStyle},
        {own(BranchDistance), preset.m_fDistance * swayUnit, preset.m_eDistanceShape},
        {own(BranchFrequency), preset.m_fFrequency, preset.m_eFrequencyShape},
        {own(BranchAdherence), preset.m_fAdherence, Adherence},
        {own(BranchOscillation), OSCILLATION_SWAYING},
        {own(BranchSwayBias), 0.75},
        {own(BranchSwayFrequency), 0.3}};
    // One test decides for both effects: without turbulence, neither gets a row.
    if (preset.m_fTurbulence != 0.0)
    {
        Append(settings, {SFanSetting(own(BranchTurbulence), preset.m_fTurbulence).Switched(true),
                          SFanSetting(own(BranchWhip), preset.m_fWhip, Whip).Switched(true)});
    }
    return settings;
}

// Called only for plants with an anchor offset, palm and fern. For a sway unit of 4 the distance
// is 0.02 for individual leaves, else 0.2 for a fern with long, narrow leaves, 0.05 for other
// ferns and 0.1 for a palm.
FanSettings GetFrondRipple(const SWindWizardAnswers& answers, float swayUnit)
{
    if (answers.m_bIndividualLeaves)
    {
        return {{FrondDistance, 0.005 * swayUnit, LeafletRipple},
                {FrondFrequency, 3, LeafletRipple},
                {FrondTile, 1}};
    }

    const bool isFern = answers.m_ePlant == EPlantType::Fern;
    if (isFern && answers.m_eLeaves != ELeafDescription::LongAndNarrow)
    {
        return {{FrondDistance, 0.0125 * swayUnit, SwayFrequency},
                {FrondFrequency, 3, FrondRippleFrequency},
                {FrondTile, 1}};
    }
    return {{FrondDistance, (isFern ? 0.05 : 0.025) * swayUnit, SwayFrequency},
            {FrondFrequency, 2, FrondRippleFrequency},
            {FrondTile, 3}};
}

// Roll and occlusion get rows though they are off, since a slot without a row is not switched off
// by these settings.
FanSettings GetLeafSwitches(ELeafRipple ripple)
{
    return {{RippleStyle, ripple},
            {TumbleEnabled, true},
            {TwitchEnabled, true},
            {RollEnabled, false},
            {OcclusionEnabled, false}};
}

// Takes no factors: the leaf description has no say in grass. Only the ripple's distance depends
// on the leaf size.
FanSettings GetGrassMotion(float leafSize)
{
    return {{RippleDistance, 0.015 * leafSize, EarlyPeak},
            {RippleFrequency, 12, GrassRippleFrequency},
            {TumbleFlip, 2.5, GrassTumble},
            {TumbleTwist, 5, GrassTumble},
            {TumbleFrequency, 10, ExpGrowth},
            {TumbleAdherence, 0.35, ExpGrowth},
            {TwitchThrow, 20, EarlyPeak},
            {TwitchFrequency, 6, ExpGrowth},
            {TwitchSharpness, 0.1}};
}

// The factors reach ripple and tumble frequency, flip and twist, but not adherence or twitch.
// Leaves of size 2 with a ripple factor of 0.5 get a ripple distance of 0.02 * 2 * 0.5 = 0.02.
FanSettings GetSingleLeafMotion(float leafSize, const SLeafFactors& factors)
{
    return {{RippleDistance, 0.02 * leafSize * factors.m_fRipple, LeafDistance},
            {RippleFrequency, 20 * factors.m_fRippleFrequency, LeafFrequency},
            {TumbleFlip, 20 * factors.m_fTumble, LeafDistance},
            {TumbleTwist, 20 * factors.m_fTumble, LeafDistance},
            {TumbleFrequency, 4 * factors.m_fTumbleFrequency, LeafFrequency},
            {TumbleAdherence, 0.75, Adherence},
            {TwitchThrow, 10, LeafDistance},
            {TwitchFrequency, 0.3, LeafFrequency},
            {TwitchSharpness, 1}};
}

// Here twist has half the base of flip. Cards of size 2 with the second row of `c_aCardFactors`
// get a ripple distance of 0.15 * 2 * 1 = 0.3, a flip of 12 * 1.5 = 18 and a twist of 9.
FanSettings GetCardMotion(float leafSize, const SLeafFactors& factors)
{
    return {{RippleDistance, 0.15 * leafSize * factors.m_fRipple, LeafDistance},
            {RippleFrequency, 5 * factors.m_fRippleFrequency, LeafFrequency},
            {TumbleFlip, 12 * factors.m_fTumble, LeafDistance},
            {TumbleTwist, 6 * factors.m_fTumble, LeafDistance},
            {TumbleFrequency, 3 * factors.m_fTumbleFrequency, LeafFrequency},
            {TumbleAdherence, 0.25, Adherence},
            {TwitchThrow, 20, LeafDistance},
            {TwitchFrequency, 2, LeafFrequency},
            {TwitchSharpness, 0.05}};
}

/// The row for an answer, or the last for one that is in no list.
template <typename TRow, size_t RowCount, typename TAnswer>
const TRow& RowFor(const TRow (&rows)[RowCount], TAnswer answer)
{
    // The cast makes a negative answer a huge index, so this one bound covers both ends: in a
    // table of five rows, 9 gives index 4, and so does -1.
    return rows[std::min(static_cast<size_t>(answer), RowCount - 1)];
}

} // namespace

FanSettings GetPlantSettings(const SWindWizardAnswers& answers, const SPlantSize& size)
{
    const SPlantPreset& plant = RowFor(c_aPlants, answers.m_ePlant);
    const float length = size.m_fBranchLength;
    // For a length of 16 and a share of 0.7 the unit is 16 + 0.7 * (4 - 16) = 7.6, so long
    // branches sway less than in proportion. Below a length of 1 the root is the larger and raises
    // the unit instead.
    const float swayUnit = Lerp(length, std::sqrt(length), plant.m_fRootShare);
    // Without a height the ratio counts as 1, which avoids a division by 0 and leaves the sway
    // unscaled.
    const float spread = size.m_fHeight != 0.0f ? length / size.m_fHeight : 1.0f;

    FanSettings settings = GetGlobalSettings(plant, size.m_fHeight);
    for (int level = 0; level < c_iWindBranchLevels; ++level)
    {
        // A spread share of 0 gives a factor of 1, a share of 1 the full ratio. A shade tree 32
        // high with branches 16 long has a ratio of 0.5, so its unit of 7.6 becomes 3.8.
        Append(settings, GetLevelSettings(plant.m_aLevels[level], level,
                                          swayUnit * Lerp(1.0f, spread, plant.m_fSpreadShare)));
    }
    if (answers.m_ePlant == EPlantType::Fern &&
        answers.m_eLeaves == ELeafDescription::LongAndNarrow)
    {
        // The second row for this slot, after the 0.15 of the fern's fronds; it has to stay behind
        // that one to replace it.
        settings.emplace_back(BranchAdherence, 0.3);
    }
    if (!plant.m_bKeepsRolling)
    {
        settings.emplace_back(Rolling, ROLLING_NONE);
    }

    // The anchor offset doubles as the mark of a plant made of fronds. Other plants get a row too,
    // so that a ripple chosen earlier is switched off.
    settings.emplace_back(FrondStyle,
                          plant.m_fAnchorOffset ? FROND_RIPPLE_ONE_SIDED : FROND_RIPPLE_NONE);
    if (plant.m_fAnchorOffset)
    {
        Append(settings, {{AnchorOffset, *plant.m_fAnchorOffset},
                          {AnchorScale, 1.15},
                          {FrondAdjustLighting, true},
                          {FrondLightingScalar, 2}});
        Append(settings, GetFrondRipple(answers, swayUnit));
    }
    return settings;
}

FanSettings GetLeafSettings(const SWindWizardAnswers& answers, const SFoliage& foliage)
{
    const float size = foliage.m_fLeafSize;
    FanSettings settings = GetLeafSwitches(LEAF_RIPPLE_VERTEX_NORMAL);
    // Grass comes first, so its leaves get the same motion whether they are individual or not.
    if (answers.m_ePlant == EPlantType::Grass)
    {
        Append(settings, GetGrassMotion(size));
    }
    else if (answers.m_bIndividualLeaves)
    {
        Append(settings,
               GetSingleLeafMotion(size, RowFor(c_aSingleLeafFactors, answers.m_eLeaves)));
    }
    else
    {
        Append(settings, GetCardMotion(size, RowFor(c_aCardFactors, answers.m_eLeaves)));
    }
    return settings;
}

FanSettings GetFruitSettings(EPlantType plant, const SFoliage& foliage)
{
    // Fruit wins when both are present, as they share one group and its settings. With neither,
    // the fruit's values apply.
    const bool onlyFlowers = foliage.m_bFlowers && !foliage.m_bFruit;
    double tumble = 10.0;
    double tumbleFrequency = onlyFlowers ? 2.0 : 1.0;
    if (plant == EPlantType::Palm || plant == EPlantType::Fern)
    {
        // From 10 this makes 1.5 for a palm and 0.5 for a fern. The frequency set next replaces
        // that of flowers as well as that of fruit.
        tumble *= plant == EPlantType::Palm ? 0.15 : 0.05;
        tumbleFrequency = 0.5;
    }

    FanSettings settings =
        GetLeafSwitches(onlyFlowers ? LEAF_RIPPLE_VERTEX_NORMAL : LEAF_RIPPLE_NONE);
    // Scaled by the mean size of the leaves, not of the flowers: leaves of size 2 give 0.4.
    // Without leaves that size is 0, and so is the distance.
    Append(settings, {{RippleDistance, onlyFlowers ? 0.2 * foliage.m_fLeafSize : 0.0, LeafDistance},
                      {RippleFrequency, 6, LeafFrequency},
                      {TumbleFlip, tumble, EarlyPeak},
                      {TumbleTwist, tumble, EarlyPeak},
                      {TumbleFrequency, tumbleFrequency, FruitTumbleFrequency},
                      {TumbleAdherence, 0.5, FruitAdherence},
                      {TwitchThrow, 5, EarlyPeak},
                      {TwitchFrequency, 0.3, FruitTwitchFrequency},
                      {TwitchSharpness, 1}});
    return settings;
}
