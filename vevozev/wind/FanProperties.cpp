// CFan: its properties and their defaults.

#include "core/KivPrint.h"
#include "math/Saturate.h"
#include "nodes/SplineProperty.h"
#include "wind/Fan.h"

#include <algorithm>
#include <cassert>

namespace
{

using enum SFanSlot::E;

// Decides which kind of property AddFromRow creates for a row. The curve, switched and interval
// kinds all become a CSplineProperty, which GetCurve relies on.
enum class EKind
{
    // Created as a boolean just like Switch, but IsActionProperty reports it as an action and
    // ResetToDefaults passes over it.
    Button,
    Switch,
    Choice,
    Number,
    Curve, ///< A number times a curve over the wind's strength.
    // A number that can be switched off without losing its value.
    SwitchedNumber,
    SwitchedCurve,
    Interval ///< A number and a variance.
};

// The styles that hide a property
constexpr int c_iNeverHidden = 0;
// Each mask lists the styles that hide a property, while its name tells where the property still
// shows. The styles must be separate bits, since IsHiddenByStyle tests them with a bitwise and.
constexpr int c_iAnyWind = STYLE_NO_WIND;
constexpr int c_iLeafWind = STYLE_NO_WIND | STYLE_GLOBAL_ONLY;
// Hides a property in the styles simpler than Hero and Palm, and serves as the base for the masks
// that follow.
constexpr int c_iBelowHero =
    c_iLeafWind | STYLE_GLOBAL_AND_LEAVES | STYLE_STANDARD | STYLE_LIKE_STANDARD;
// Adds Palm to the hidden styles, which leaves the hero styles and Custom.
constexpr int c_iHeroOnly = c_iBelowHero | STYLE_PALM;
constexpr int c_iPalmOnly = c_iBelowHero | STYLE_HERO | STYLE_LIKE_HERO;
// The union of both masks hides a property in hero and palm styles alike. STYLE_CUSTOM is in none
// of the masks, so Custom hides nothing.
constexpr int c_iCustomOnly = c_iHeroOnly | c_iPalmOnly;

// Names for the m_bBasic column, so that the rows don't show a bare true or false.
constexpr bool c_bBasic = true;
constexpr bool c_bAdvanced = false;

constexpr KivRange c_sUnit = {0.0f, 1.0f};
// Keeps negative numbers out; the upper end is no practical limit.
constexpr KivRange c_sPositive = {0.0f, FLT_MAX};

// Describes one property, or the same property of every level or group, which share a name
// pattern, a default and a range.
struct SRow
{
    // Also holds the slot, which is the key GetRow searches by.
    SFanSetting m_sDefault;
    const char* m_pName; ///< "%d" is the number of the level or group.
    EKind m_eKind;
    // The bits of the styles under which the property is hidden; 0 means that it shows in all of
    // them.
    int m_iHiddenUnder = c_iNeverHidden;
    bool m_bBasic = true;
    KivRange m_sRange{};
    // Only the Style row gives explicit values, because its values serve as bits in the masks. The
    // other choices leave the list of values empty.
    KivEnumeration m_sChoices{};
};

// Finds the row of a slot by a linear search through a table built on the first call. A slot of a
// second level or group gets the row of the first one. The reference stays valid, as the table is
// static. Count has no row and must not be passed.
const SRow& GetRow(SFanSlot::E slot)
{
    using enum EKind;
    // Short names for the two usual shapes: distances mostly use the first, frequencies and
    // adherence the second.
    constexpr EWindShape peak = EWindShape::EarlyPeak;
    constexpr EWindShape rise = EWindShape::LateRise;

    // clang-format off
    static const SRow rows[] = {
        {{Import, false}, "Wind Commands:Import...", Button},
        {{Export, false}, "Wind Commands:Export...", Button},
        {{Copy, false}, "Wind Commands:Copy", Button},
        {{Paste, false}, "Wind Commands:Paste", Button},
        {{Reset, false}, "Wind Commands:Reset to defaults", Button},
        {{ResetWeights, false}, "Wind Commands:Reset wind weights", Button},
        {{Style, STYLE_CUSTOM}, "Presets:Style", Choice, c_iNeverHidden, c_bBasic, {},
            {{"No wind", "Standard", "Hero", "Palm", "Custom"},
             {STYLE_NO_WIND, STYLE_STANDARD, STYLE_HERO, STYLE_PALM, STYLE_CUSTOM}}},
        {{Wizard, false}, "Presets:Wind wizard...", Button},

        {{Enabled, false}, "Settings:Enabled", Switch, c_iAnyWind},
        {{Strength, 0.25}, "Settings:Strength", Number, c_iAnyWind, c_bBasic, c_sUnit},
        {{StrengthResponse, 6}, "Settings:Strength response time", Number, c_iAnyWind, c_bAdvanced},
        {{DirectionResponse, 6}, "Settings:Direction response time", Number, c_iAnyWind, c_bAdvanced},
        {{AnchorOffset, 0}, "Settings:Wind Anchor:Vertical offset", Number, c_iAnyWind, c_bAdvanced},
        {{AnchorScale, 1}, "Settings:Wind Anchor:Distance scale", Number, c_iAnyWind, c_bAdvanced},
        {{DistanceScalar, 1}, "Settings:Scalars:Distance", Number, c_iAnyWind},
        {{FrequencyScalar, 1}, "Settings:Scalars:Frequency", Number, c_iAnyWind},
        {{AdherenceScalar, 1}, "Settings:Scalars:Direction adherence", Number, c_iAnyWind, c_bAdvanced},

        {{GlobalEnabled, true}, "Global Motion:Enabled", Switch, c_iAnyWind},
        {{GlobalPreserveShape, true}, "Global Motion:Preserve shape", Switch, c_iAnyWind, c_bAdvanced},
        {{GlobalHeightExponent, 1.75}, "Global Motion:Height exponent", Number, c_iAnyWind, c_bAdvanced},
        {{GlobalDistance, 0.5, peak}, "Global Motion:Distance", Curve, c_iAnyWind},
        {{GlobalFrequency, 0.5, rise}, "Global Motion:Frequency", Curve, c_iAnyWind},
        {{GlobalAdherence, 0.05, rise}, "Global Motion:Direction adherence", Curve, c_iAnyWind, c_bAdvanced},

        {{BranchStyle, BRANCH_WIND_SIMPLE}, "Branch Motion:Level %d:Style", Choice, c_iCustomOnly, c_bAdvanced, {},
            {{"Disabled", "Simple", "Directional", "Directional (palm frond style)"}, {}}},
        {{BranchDistance, 4, peak}, "Branch Motion:Level %d:Distance", Curve, c_iAnyWind},
        {{BranchFrequency, 5, rise}, "Branch Motion:Level %d:Frequency", Curve, c_iAnyWind},
        {SFanSetting(BranchWhip, 0.5, EWindShape::LinearDecay).Switched(false),
            "Branch Motion:Level %d:Whip", SwitchedCurve, c_iPalmOnly, c_bAdvanced},
        {{BranchAdherence, 0.1, rise}, "Branch Motion:Level %d:Direction adherence", Curve, c_iPalmOnly, c_bAdvanced},
        {{BranchTurbulence, 0.3}, "Branch Motion:Level %d:Turbulence", SwitchedNumber, c_iPalmOnly, c_bAdvanced},
        {{BranchOscillation, OSCILLATION_SWAYING}, "Branch Motion:Level %d:Oscillation style", Choice, c_iCustomOnly,
            c_bAdvanced, {}, {{"Basic", "Swaying"}, {}}},
        {{BranchSwayBias, 0.75}, "Branch Motion:Level %d:Sway bias", Number, c_iAnyWind, c_bAdvanced, c_sUnit},
        {{BranchSwayFrequency, 0.3}, "Branch Motion:Level %d:Sway freq", Number, c_iAnyWind, c_bAdvanced, c_sUnit},

        {{Rolling, ROLLING_LEVEL_1}, "Branch Motion:Rolling:Enabled", Choice, c_iCustomOnly, c_bAdvanced, {},
            {{"None", "Level 1", "Level 2", "Both"}, {}}},
        {{RollingMaxScale, 1.25}, "Branch Motion:Rolling:Max scale", Number, c_iCustomOnly, c_bAdvanced},
        {{RollingMinScale, 0.5}, "Branch Motion:Rolling:Min scale", Number, c_iCustomOnly, c_bAdvanced},
        {{RollingSpeed, 0.3}, "Branch Motion:Rolling:Speed", Number, c_iCustomOnly, c_bAdvanced},
        {{RollingRipple, 0.01}, "Branch Motion:Rolling:Ripple", Number, c_iCustomOnly, c_bAdvanced},

        {{LeavesEnabled, true}, "Leaf Motion:Enabled", Switch, c_iCustomOnly},
        {{ShownLeafGroup, 0}, "Leaf Motion:Group", Choice, c_iAnyWind, c_bBasic, {}, {{"1", "2", "Both"}, {}}},

        {{RippleStyle, LEAF_RIPPLE_VERTEX_NORMAL}, "Leaf Motion:Ripple %d:Style", Choice, c_iCustomOnly, c_bAdvanced, {},
            {{"None", "Vertex normal", "Computed"}, {}}},
        {{RippleDistance, 0.25, peak}, "Leaf Motion:Ripple %d:Distance", Curve, c_iLeafWind},
        {{RippleFrequency, 5, rise}, "Leaf Motion:Ripple %d:Frequency", Curve, c_iLeafWind},
        {{TumbleEnabled, true}, "Leaf Motion:Tumble %d:Enabled", Switch, c_iCustomOnly},
        {{TumbleFlip, 5, peak}, "Leaf Motion:Tumble %d:Flip", Curve, c_iHeroOnly},
        {{TumbleTwist, 10, peak}, "Leaf Motion:Tumble %d:Twist", Curve, c_iHeroOnly},
        {{TumbleFrequency, 10, rise}, "Leaf Motion:Tumble %d:Frequency", Curve, c_iHeroOnly},
        {{TumbleAdherence, 0.5, rise}, "Leaf Motion:Tumble %d:Direction Adherence", Curve, c_iHeroOnly, c_bAdvanced},
        {{TwitchEnabled, true}, "Leaf Motion:Tumble %d:Twitch:Enabled", Switch, c_iCustomOnly, c_bAdvanced},
        {{TwitchThrow, 10, peak}, "Leaf Motion:Tumble %d:Twitch:Throw", Curve, c_iHeroOnly, c_bAdvanced},
        {{TwitchFrequency, 0.3, rise}, "Leaf Motion:Tumble %d:Twitch:Frequency", Curve, c_iHeroOnly, c_bAdvanced},
        {{TwitchSharpness, 1}, "Leaf Motion:Tumble %d:Twitch:Sharpness", Number, c_iHeroOnly, c_bAdvanced},
        {{RollEnabled, false}, "Leaf Motion:Tumble %d:Roll:Enabled", Switch, c_iCustomOnly, c_bAdvanced},
        {{RollMaxScale, 1.2}, "Leaf Motion:Tumble %d:Roll:Max scale", Number, c_iCustomOnly, c_bAdvanced},
        {{RollMinScale, 0.8}, "Leaf Motion:Tumble %d:Roll:Min scale", Number, c_iCustomOnly, c_bAdvanced},
        {{RollSpeed, 0.3}, "Leaf Motion:Tumble %d:Roll:Speed", Number, c_iCustomOnly, c_bAdvanced},
        {{RollSeparation, 0.005}, "Leaf Motion:Tumble %d:Roll:Separation", Number, c_iCustomOnly, c_bAdvanced},
        {{OcclusionEnabled, false}, "Leaf Motion:Occlusion %d:Enabled", Switch, c_iCustomOnly, c_bAdvanced},
        {{LeewardDampening, 0.5}, "Leaf Motion:Occlusion %d:Leeward dampening", Number, c_iCustomOnly, c_bAdvanced, c_sUnit},

        {{FrondStyle, FROND_RIPPLE_ONE_SIDED}, "Frond Motion:Ripple:Style", Choice, c_iCustomOnly, c_bAdvanced, {},
            {{"None", "One sided", "Two sided"}, {}}},
        {{FrondDistance, 0.2, peak}, "Frond Motion:Ripple:Distance", Curve, c_iPalmOnly},
        {{FrondFrequency, 0.3, rise}, "Frond Motion:Ripple:Frequency", Curve, c_iPalmOnly},
        {{FrondTile, 30}, "Frond Motion:Ripple:Tile", Number, c_iPalmOnly, c_bAdvanced, c_sPositive},
        {{FrondAdjustLighting, true}, "Frond Motion:Ripple:Adjust lighting", Switch, c_iPalmOnly, c_bAdvanced},
        {{FrondLightingScalar, 1}, "Frond Motion:Ripple:Lighting scalar", Number, c_iPalmOnly, c_bAdvanced},

        {{GustingEnabled, true}, "Gusting:Enabled", Switch, c_iAnyWind},
        {{GustFrequency, 0.5}, "Gusting:Frequency", Number, c_iAnyWind, c_bBasic, c_sUnit},
        {SFanSetting(GustStrength, 0.5).WithVariance(0.25), "Gusting:Strength", Interval, c_iAnyWind, c_bBasic, c_sUnit},
        {SFanSetting(GustDuration, 0).WithVariance(0), "Gusting:Duration", Interval, c_iAnyWind, c_bBasic, c_sPositive},
        {{GustRise, 1}, "Gusting:Response Scalars:Rise", Number, c_iAnyWind, c_bAdvanced, c_sPositive},
        {{GustFall, 1}, "Gusting:Response Scalars:Fall", Number, c_iAnyWind, c_bAdvanced, c_sPositive},
    };
    // clang-format on

    const SRow* const found = std::ranges::find(
        rows, SFanSlot::GetFirst(slot), [](const SRow& row) { return row.m_sDefault.m_eSlot; });
    // A new slot needs a row in the table, since there is nothing to return without one. The order
    // of the rows doesn't matter here.
    assert(found != std::end(rows));
    return *found;
}

// Derives the parts of the spline property from the kind: an interval gets a variance, the curve
// kinds get a profile, the switched kinds get a switch. SwitchedCurve therefore has both a profile
// and a switch.
KivProperty* AddCurveProperty(KivPropertyContainer& fan, const std::string& name, const SRow& row)
{
    using enum EKind;
    CSplineProperty* const curve = AddSplineProperty(
        fan, name,
        {.m_bHasVariance = row.m_eKind == Interval,
         .m_bHasProfileCurve = row.m_eKind == Curve || row.m_eKind == SwitchedCurve,
         .m_bHasSwitch = row.m_eKind == SwitchedNumber || row.m_eKind == SwitchedCurve});
    curve->SetValueRange(row.m_sRange);
    return curve;
}

// Creates the property for one slot under the finished name. It sets type, choices and range but
// no default value; ResetToDefaults does that.
KivProperty* AddFromRow(KivPropertyContainer& fan, const std::string& name, const SRow& row)
{
    KivProperty* property = nullptr;
    switch (row.m_eKind)
    {
    // Nothing in the created property tells a button from a switch; the difference stays in the
    // row.
    case EKind::Button:
    case EKind::Switch:
        return fan.AddProperty(name, KPT_BOOLEAN, KPF_SAVED);
    case EKind::Choice:
        property = fan.AddProperty(name, KPT_INTEGER, KPF_SAVED);
        property->SetEnumeration(row.m_sChoices.m_vNames, row.m_sChoices.m_vValues);
        return property;
    case EKind::Number:
        property = fan.AddProperty(name, KPT_REAL, KPF_SAVED);
        property->SetClampReal(row.m_sRange.m_fMinimum, row.m_sRange.m_fMaximum);
        return property;
    // Takes the four kinds held by a spline property. A new kind without a case of its own would
    // end up here as well.
    default:
        return AddCurveProperty(fan, name, row);
    }
}

} // namespace

// Creates the properties in the order of the slots and stores each one under its slot, which is
// what GetProperty, GetCurve and FindSlot build on. It must run before any of them is used.
void CFan::CreateWindProperties()
{
    for (int i = 0; i < SFanSlot::Count; ++i)
    {
        const auto slot = static_cast<SFanSlot::E>(i);
        const SRow& row = GetRow(slot);
        // Instances count from 0 but names from 1, so the distance slot of instance 1 becomes
        // "Branch Motion:Level 2:Distance".
        m_apProperties[slot] =
            AddFromRow(*this, KivFormat(row.m_pName, SFanSlot::GetInstance(slot) + 1), row);
        m_apProperties[slot]->SetBasic(row.m_bBasic);
    }
    // AddFromRow marks everything as saved, so this has to come after the loop. IsPropertyVisible
    // makes an exception for this slot to keep it on the page.
    GetProperty(Enabled).SetSaved(false);
    CreateLegacyProperties();
}

// Puts every setting back to the default in its row, for both levels and both groups, and then
// makes the few changes the table can't express.
void CFan::ResetToDefaults()
{
    for (int i = 0; i < SFanSlot::Count; ++i)
    {
        const auto slot = static_cast<SFanSlot::E>(i);
        const SRow& row = GetRow(slot);
        // Buttons hold no setting, and the shown leaf group only selects what the page displays,
        // so a reset leaves the user's view alone.
        if (row.m_eKind != EKind::Button && slot != ShownLeafGroup)
        {
            Apply(FanSettings{row.m_sDefault}, SFanSlot::GetInstance(slot));
        }
    }
    // Both levels share one row, whose default is Simple, so the second level is switched off
    // separately. This must follow the loop, which would otherwise turn it on again.
    Apply({SFanSlot::OfLevel(BranchStyle, 1), BRANCH_WIND_DISABLED});
    ResetLegacyProperties();
    SelectCustomStyle();
}

// Answers from the row for the fan's own slots and leaves any other property to the base class,
// because GetRow can't be asked about Count.
bool CFan::IsActionProperty(const KivProperty* property) const
{
    const SFanSlot::E slot = FindSlot(property);
    return slot != Count ? GetRow(slot).m_eKind == EKind::Button
                         : KivDisplayObject::IsActionProperty(property);
}

// Under STYLE_PALM, for example, TumbleFlip is hidden because its mask contains that bit, while
// FrondDistance is not. The slot must have a row, so callers rule out Count first.
bool CFan::IsHiddenByStyle(SFanSlot::E slot) const
{
    return (GetRow(slot).m_iHiddenUnder & GetInt(Style)) != 0;
}

// Only for slots whose kind is a curve, switched or an interval. The type is checked by the
// assertion alone, and the cast after it relies on the caller.
CSplineProperty& CFan::GetCurve(SFanSlot::E slot) const
{
    assert(dynamic_cast<CSplineProperty*>(m_apProperties[slot]));
    return static_cast<CSplineProperty&>(GetProperty(slot));
}

// Compares addresses, not names. The position in the array is the slot, and a property that isn't
// in it gives the position past the end, which callers compare with Count.
SFanSlot::E CFan::FindSlot(const KivProperty* property) const
{
    return static_cast<SFanSlot::E>(std::ranges::find(m_apProperties, property) -
                                    m_apProperties.begin());
}

// Writes one setting to exactly the slot it names, converting its number to the type of the
// property.
void CFan::Apply(const SFanSetting& setting)
{
    KivProperty& property = GetProperty(setting.m_eSlot);
    // Spline properties are picked out first, since they take more than a number.
    if (auto* const curve = dynamic_cast<CSplineProperty*>(&property))
    {
        curve->SetValue(setting.m_fValue);
        // A variance or switch that the setting leaves out keeps its present state: a setting of
        // just a value and a shape doesn't touch either.
        curve->SetVariance(setting.m_fVariance.value_or(curve->GetVariance()));
        curve->SetSwitchedOn(setting.m_bSwitchedOn.value_or(curve->IsSwitchedOn()));
        // Without a shape in the setting, the curve the property has now is kept.
        if (setting.m_eShape != EWindShape::Unchanged)
        {
            curve->SetProfileSpline(MakeWindShape(setting.m_eShape));
        }
    }
    else if (property.GetType() == KPT_BOOLEAN)
    {
        // Switches travel as numbers too: 0 is off and anything else is on.
        property.SetBool(setting.m_fValue != 0.0f);
    }
    else if (property.GetType() == KPT_INTEGER)
    {
        // A choice is carried as a real number as well and is turned back into an integer here.
        property.SetInt(SaturateToInt(setting.m_fValue));
    }
    else
    {
        property.SetReal(setting.m_fValue);
    }
}

// Applies settings written for the first level or group to the given one, counted from 0. They are
// applied in order, so a later setting for the same slot wins.
void CFan::Apply(const FanSettings& settings, int instance)
{
    // Taken by value because the slot is rewritten; the caller's list stays as it was and can be
    // applied to another instance.
    for (SFanSetting setting : settings)
    {
        // Both mappings run on every slot, so each must leave slots of the other sort alone. With
        // instance 1, BranchDistance becomes the slot of the second level and TumbleFlip that of
        // the second group.
        setting.m_eSlot = SFanSlot::OfGroup(SFanSlot::OfLevel(setting.m_eSlot, instance), instance);
        Apply(setting);
    }
}
