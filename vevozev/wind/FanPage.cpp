// CFan: which of its properties the property bar shows, and which of those can be edited.

#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "wind/Fan.h"

#include <algorithm>

namespace
{

using enum SFanSlot::E;

/// The properties that choose effects, and so decide what the shaders are compiled with.
constexpr SFanSlot::E c_aEffectSlots[] = {
    GlobalEnabled,     GlobalPreserveShape, BranchStyle,
    BranchOscillation, BranchTurbulence,    BranchWhip,
    Rolling,           LeavesEnabled,       RippleStyle,
    TumbleEnabled,     TwitchEnabled,       RollEnabled,
    OcclusionEnabled,  FrondStyle,          FrondAdjustLighting};

// Both ends count, and the test relies on the order of the enumerators, so moving or inserting a
// slot changes what the ranges below cover.
bool IsBetween(SFanSlot::E slot, SFanSlot::E first, SFanSlot::E last)
{
    return slot >= first && slot <= last;
}

} // namespace

// Besides answering, this sets whether the property can be edited, so the page's state is
// refreshed as its visibility is asked for.
bool CFan::IsPropertyVisible(const KivProperty* property) const
{
    const SFanSlot::E slot = FindSlot(property);
    // A property that isn't one of the slots gives Count, which has no row to look up, so the
    // style test must be skipped for it. Enabled is marked as not saved when it is created and
    // would vanish here without the exception.
    if ((slot != SFanSlot::Count && IsHiddenByStyle(slot)) ||
        (!property->IsSaved() && slot != Enabled))
    {
        return false;
    }

    const bool canShowWind = m_pModel->AreShadersUsable();
    // The argument is const, so the property is looked up again by name to get one that can be
    // changed.
    if (KivProperty* const own = FindProperty(property->GetName()))
    {
        own->SetEnabled(canShowWind && IsEditable(slot));
    }
    // While the shaders can't be used, relevance is ignored: what passed the first test stays
    // visible but can't be edited.
    return !canShowWind || IsRelevant(slot);
}

/// Whether the effect that the property belongs to is switched on.
bool CFan::IsRelevant(SFanSlot::E slot) const
{
    // The ranges are written in slots of the first level or group, so a slot of the second one is
    // mapped back before it is compared.
    const SFanSlot::E first = SFanSlot::GetFirst(slot);
    const int instance = SFanSlot::GetInstance(slot);
    const auto levelMoves = [this](int level)
    { return GetInt(SFanSlot::OfLevel(BranchStyle, level)) != BRANCH_WIND_DISABLED; };

    // GlobalEnabled lies outside the range and stays visible, otherwise the effect couldn't be
    // switched on again.
    if (IsBetween(first, GlobalPreserveShape, GlobalAdherence))
    {
        return IsOn(GlobalEnabled);
    }
    if (IsBetween(first, BranchDistance, BranchSwayFrequency))
    {
        return levelMoves(instance);
    }
    if (IsBetween(first, Rolling, RollingRipple))
    {
        // Rolling needs at least one moving branch level. Its own choice then shows, and its
        // numbers only once the choice isn't "None".
        return (levelMoves(0) || levelMoves(1)) &&
               (first == Rolling || GetInt(Rolling) != ROLLING_NONE);
    }
    if (first == ShownLeafGroup)
    {
        return IsOn(LeavesEnabled);
    }
    if (IsBetween(first, RippleStyle, LeewardDampening))
    {
        // The choice counts from 0 but the names from 1: with 1 chosen, the properties named "2"
        // show.
        const int shown = GetInt(ShownLeafGroup);
        return IsOn(LeavesEnabled) && (shown == instance || shown == c_iBothLeafGroups) &&
               IsLeafSlotRelevant(first, instance);
    }
    // Earlier slots not caught above stay visible even when they can't be edited. From FrondStyle
    // on, a property that can't be edited disappears.
    return first < SFanSlot::FrondStyle || IsEditable(slot);
}

// Expects the caller to have checked that leaves are on and that the group is shown.
bool CFan::IsLeafSlotRelevant(SFanSlot::E first, int group) const
{
    const auto isOn = [&](SFanSlot::E slot) { return IsOn(SFanSlot::OfGroup(slot, group)); };
    const bool ripples = GetInt(SFanSlot::OfGroup(RippleStyle, group)) != LEAF_RIPPLE_NONE;
    const bool tumbles = isOn(TumbleEnabled);

    if (IsBetween(first, RollEnabled, RollSeparation))
    {
        return tumbles && (first == RollEnabled || isOn(RollEnabled));
    }
    if (IsBetween(first, OcclusionEnabled, LeewardDampening))
    {
        // With tumbling on, both occlusion properties show. With ripple alone, the dampening waits
        // for the occlusion switch.
        return tumbles || (ripples && (first == OcclusionEnabled || isOn(OcclusionEnabled)));
    }
    return IsEditable(SFanSlot::OfGroup(first, group));
}

// Looks only at the switches and styles a slot depends on, not at the preset style or the shaders,
// which IsPropertyVisible handles.
bool CFan::IsEditable(SFanSlot::E slot) const
{
    const int instance = SFanSlot::GetInstance(slot);
    const auto ofLevel = [&](SFanSlot::E first)
    { return GetInt(SFanSlot::OfLevel(first, instance)); };
    const auto ofGroup = [&](SFanSlot::E first) { return SFanSlot::OfGroup(first, instance); };

    switch (SFanSlot::GetFirst(slot))
    {
    case Paste:
        return HasWindClipboard();
    case BranchDistance:
    case BranchFrequency:
    case BranchWhip:
    case BranchOscillation:
        // The comparisons rely on the branch styles being numbered from weakest to strongest:
        // Simple unlocks distance but not adherence or turbulence.
        return ofLevel(BranchStyle) >= BRANCH_WIND_SIMPLE;
    case BranchAdherence:
    case BranchTurbulence:
        return ofLevel(BranchStyle) >= BRANCH_WIND_DIRECTIONAL;
    case BranchSwayBias:
    case BranchSwayFrequency:
        return ofLevel(BranchStyle) >= BRANCH_WIND_SIMPLE &&
               ofLevel(BranchOscillation) >= OSCILLATION_SWAYING;
    case RippleDistance:
    case RippleFrequency:
        return GetInt(ofGroup(RippleStyle)) > LEAF_RIPPLE_NONE;
    case TumbleFlip:
    case TumbleTwist:
    case TumbleFrequency:
    case TumbleAdherence:
    case TwitchEnabled:
        return IsOn(ofGroup(TumbleEnabled));
    case TwitchThrow:
    case TwitchFrequency:
    case TwitchSharpness:
        return IsOn(ofGroup(TumbleEnabled)) && IsOn(ofGroup(TwitchEnabled));
    case RollMaxScale:
    case RollMinScale:
    case RollSpeed:
    case RollSeparation:
        // Tumbling isn't tested here; IsLeafSlotRelevant hides these when it is off.
        return IsOn(ofGroup(RollEnabled));
    case LeewardDampening:
        return IsOn(ofGroup(OcclusionEnabled));
    case FrondDistance:
    case FrondFrequency:
    case FrondTile:
    case FrondAdjustLighting:
        return GetInt(FrondStyle) > FROND_RIPPLE_NONE;
    case FrondLightingScalar:
        return GetInt(FrondStyle) > FROND_RIPPLE_NONE && IsOn(FrondAdjustLighting);
    default:
        return !IsBetween(slot, GustFrequency, GustFall) || IsOn(GustingEnabled);
    }
}

void CFan::UpdatePropertyBar()
{
    bool effectChanged = false;
    for (int i = 0; i < SFanSlot::Count; ++i)
    {
        const auto slot = static_cast<SFanSlot::E>(i);
        // Mapping to the first slot lets one entry in the list stand for both levels or groups.
        effectChanged |= GetProperty(slot).IsChanged() &&
                         std::ranges::count(c_aEffectSlots, SFanSlot::GetFirst(slot)) != 0;
        GetProperty(slot).SetEnabled(IsEditable(slot));
    }
    effectChanged = effectChanged || IsLegacyEffectChanged();
    // The flag is only raised here, so a change noted earlier isn't lost when nothing changed this
    // time.
    m_bEffectOptionsStale |= effectChanged;

    // These three alter which properties show without being listed as effects, so they need a
    // refresh of their own.
    const bool pageChanged = GetProperty(Style).IsChanged() ||
                             GetProperty(ShownLeafGroup).IsChanged() ||
                             GetProperty(GustingEnabled).IsChanged();
    if (pageChanged || effectChanged)
    {
        KivSysApp::Get().RefreshPropertyBar(pageChanged, false);
    }
}
