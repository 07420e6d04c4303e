// CFan: the styles, which choose its effects, and the weather.

#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "wind/Fan.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace
{

using enum SFanSlot::E;

// Only a few constant rows: the fields keep the order of their meaning, which the rows' designated
// initialisers follow, not that of the least padding.
struct SStyle // NOLINT(clang-analyzer-optin.performance.Padding)
{
    int m_iStyles;
    bool m_bGlobal = true;
    EBranchWindStyle m_eBranches = BRANCH_WIND_DISABLED;
    bool m_bLeaves = true;
    ELeafRipple m_eLeafRipple = LEAF_RIPPLE_VERTEX_NORMAL;
    bool m_bTumble = false; ///< And twitch.
    EFrondRipple m_eFronds = FROND_RIPPLE_NONE;
};

constexpr SStyle c_aStyles[] = {
    {.m_iStyles = STYLE_NO_WIND,
     .m_bGlobal = false,
     .m_bLeaves = false,
     .m_eLeafRipple = LEAF_RIPPLE_NONE},
    {.m_iStyles = STYLE_GLOBAL_ONLY, .m_bLeaves = false, .m_eLeafRipple = LEAF_RIPPLE_NONE},
    {.m_iStyles = STYLE_GLOBAL_AND_LEAVES},
    {.m_iStyles = STYLE_STANDARD | STYLE_LIKE_STANDARD, .m_eBranches = BRANCH_WIND_SIMPLE},
    {.m_iStyles = STYLE_HERO | STYLE_LIKE_HERO,
     .m_eBranches = BRANCH_WIND_SIMPLE,
     .m_bTumble = true},
    {.m_iStyles = STYLE_PALM,
     .m_eBranches = BRANCH_WIND_PALM_FROND,
     .m_eLeafRipple = LEAF_RIPPLE_NONE,
     .m_eFronds = FROND_RIPPLE_ONE_SIDED},
};

/// Null for the custom style, and for a number that is no style.
const SStyle* FindStyle(int style)
{
    const SStyle* const found = std::ranges::find_if(c_aStyles, [=](const SStyle& row)
                                                     { return (row.m_iStyles & style) != 0; });
    return found != std::end(c_aStyles) && std::has_single_bit(static_cast<unsigned>(style))
               ? found
               : nullptr;
}

/// The sixteen properties that a style decides.
FanSettings GetEffectChoices(const SStyle& style)
{
    FanSettings choices = {{GlobalEnabled, style.m_bGlobal},
                           {BranchStyle, style.m_eBranches},
                           {SFanSlot::OfLevel(BranchStyle, 1), BRANCH_WIND_DISABLED},
                           {Rolling, ROLLING_NONE},
                           {LeavesEnabled, style.m_bLeaves},
                           {FrondStyle, style.m_eFronds}};
    for (int group = 0; group < c_iWindLeafGroups; ++group)
    {
        choices.emplace_back(SFanSlot::OfGroup(RippleStyle, group), style.m_eLeafRipple);
        choices.emplace_back(SFanSlot::OfGroup(TumbleEnabled, group), style.m_bTumble);
        choices.emplace_back(SFanSlot::OfGroup(TwitchEnabled, group), style.m_bTumble);
        choices.emplace_back(SFanSlot::OfGroup(RollEnabled, group), false);
        choices.emplace_back(SFanSlot::OfGroup(OcclusionEnabled, group), false);
    }
    return choices;
}

struct SWeather
{
    EGustConditions m_eConditions;
    double m_fWindStrength;
    double m_fFrequency = 0.0; ///< Without gusts, the values that follow are not applied.
    double m_fStrength = 0.0;
    double m_fStrengthVariance = 0.0;
    double m_fDuration = 0.0;
    double m_fRise = 0.0;
};

constexpr double c_fGustDurationVariance = 0.25;
constexpr double c_fGustFall = 0.5;

// clang-format off
constexpr SWeather c_aWeathers[] = {
    //                                   wind  freq  strength     duration rise
    {EGustConditions::Breezy,            0.25, 1,    0.2,  0.25,  0.25,    1},
    {EGustConditions::OccasionalGusts,   0.15, 0.35, 0.4,  0.15,  0,       0.75},
    {EGustConditions::OccasionalBreezes, 0.15, 0.35, 0.15, 0.075, 0,       1},
    {EGustConditions::Calm,              0.15},
    {EGustConditions::Stormy,            0.65, 1,    0.25, 0.25,  0,       0.75},
};
// clang-format on

FanSettings GetWeatherSettings(EGustConditions conditions)
{
    const SWeather* const weather =
        std::ranges::find(c_aWeathers, conditions, &SWeather::m_eConditions);
    if (weather == std::end(c_aWeathers))
    {
        return {};
    }
    if (weather->m_fFrequency == 0.0)
    {
        return {{GustingEnabled, false}, {Strength, weather->m_fWindStrength}};
    }
    return {
        {GustingEnabled, true},
        {GustFrequency, weather->m_fFrequency},
        SFanSetting(GustStrength, weather->m_fStrength).WithVariance(weather->m_fStrengthVariance),
        SFanSetting(GustDuration, weather->m_fDuration).WithVariance(c_fGustDurationVariance),
        {GustRise, weather->m_fRise},
        {GustFall, c_fGustFall},
        {Strength, weather->m_fWindStrength}};
}

} // namespace

void CFan::ApplyStyle()
{
    // Edits under a fixed style leave the kept custom choices alone.
    if (!GetProperty(Style).IsChanged())
    {
        return;
    }
    const int style = GetInt(Style);
    const bool isCustom = style == STYLE_CUSTOM;
    const bool wasCustom = std::exchange(m_iAppliedStyle, style) == STYLE_CUSTOM;

    // Leaving any style keeps the choices in effect as the custom ones, so that Custom brings back
    // those of the style chosen last. A style that is read arrives together with its own choices
    // and leaves the kept ones as they were.
    const bool isRead = m_bReadingWind || KivSysApp::Get().IsReadingDocument();
    if (!isRead && isCustom && !wasCustom)
    {
        Apply(m_vCustomStyle);
    }
    else if (!isRead)
    {
        SaveCustomStyle();
    }

    const SStyle* const fixed = FindStyle(style);
    if (fixed)
    {
        Apply(GetEffectChoices(*fixed));
    }
}

void CFan::SaveCustomStyle()
{
    FanSettings choices = GetEffectChoices(c_aStyles[0]);
    for (SFanSetting& choice : choices)
    {
        choice.m_fValue = static_cast<float>(GetInt(choice.m_eSlot));
    }
    m_vCustomStyle = std::move(choices);
}

/// The effects stay as they are, and become the custom ones.
void CFan::SelectCustomStyle()
{
    GetProperty(Style).SetInt(STYLE_CUSTOM);
    m_iAppliedStyle = STYLE_CUSTOM;
    SaveCustomStyle();
}

void CFan::ApplyGustConditions(EGustConditions conditions)
{
    Apply(GetWeatherSettings(conditions));
    if (!m_pModel->IsWindOn())
    {
        ToggleWind();
    }
}
