// Which of a branch's properties the property bar shows, and which of those it lets the user edit.

#include "branch/SpineNode.h"
#include "core/KivMultiProperty.h"
#include "core/KivPrint.h"
#include "generation/Generator.h"

using enum SSpineSlot::E;

namespace
{

/// The rules for one property of a generator or of a single node, which differ in few places.
class CVisibilityRules
{
public:
    /// Without a generator the node is asked about, by its own values.
    CVisibilityRules(const CSpineNode& node, const CGenerator* generator, int slot)
        : m_cNode(node), m_pGenerator(generator), m_iSlot(slot),
          m_strName(node.GetPropertyRecords()[slot].m_strName)
    {
    }

    /// Nothing for a property that no other one switches off.
    std::optional<bool> IsEnabled() const
    {
        // On a node the weld style decides first, and what it hides keeps its enabled state.
        if (IsNode() && IsOfOtherWeldStyle())
        {
            return std::nullopt;
        }
        if (IsWeldSetting())
        {
            return IsOn(WeldEnabled);
        }

        switch (m_iSlot)
        {
        case ToggleHandDrawn:
            // A node that already has a stroke gets no answer, so its enabled state stays as it
            // was.
            return !IsNode() || !m_cNode.HasStroke() ? std::optional(true) : std::nullopt;
        case GrowthStartPercent:
        case GrowthOffset:
            return GetChoice<EGrowthSync>(GrowthSyncWith) != EGrowthSync::ParentStartAndEnd;
        case GeometryCap:
            return IsOn(GeometryBranch);
        case GeometryLeafStyleFronds:
            return IsOn(GeometryFrond);
        case FrondNormalsInvert:
            return IsOn(GeometryFrond) && !IsOn(FrondNormalsTwoSided);
        case SpineDisturbance:
        case SpineJinkAmount:
        case SpineJinkFrequency:
            return IsOn(SpinePerturbance);
        default:
            return std::nullopt;
        }
    }

    bool IsShown() const
    {
        // An answer from here is final and skips the hiding rules below, so a property listed
        // there must carry its own geometry conditions.
        if (const std::optional<bool> shown = FollowOwnRule())
        {
            return *shown;
        }
        return !IsNeverShown() && !IsForOtherWeldStyle() && !IsForOtherSpineKind() &&
               !IsForMissingGeometry();
    }

private:
    // The null generator is the only mark of a node, and other methods test this before they touch
    // the pointer.
    bool IsNode() const { return m_pGenerator == nullptr; }
    bool IsOneOf(std::initializer_list<int> slots) const
    {
        return std::ranges::count(slots, m_iSlot) != 0;
    }
    // Prefixes match the beginning of the full name, so "Branch:" takes in "Branch:Cap:" too.
    bool IsUnder(std::string_view prefix) const { return m_strName.starts_with(prefix); }

    bool IsOn(int slot) const
    {
        return IsNode() ? m_cNode.Value(slot).GetBool()
                        : m_pGenerator->GetProperty(slot)->GetBool();
    }

    template <typename TChoice>
    TChoice GetChoice(int slot) const
    {
        return IsNode() ? m_cNode.GetChoice<TChoice>(slot)
                        : static_cast<TChoice>(m_pGenerator->GetProperty(slot)->GetInt());
    }

    /// A node's choice of layer is not an edit of the generator's, but stands alone.
    EMappingLayer GetMappingLayer() const
    {
        return IsNode() ? static_cast<EMappingLayer>(m_cNode.Value(MappingLayer).GetLinkedInt())
                        : GetChoice<EMappingLayer>(MappingLayer);
    }

    /// The properties for which one condition settles the matter.
    std::optional<bool> FollowOwnRule() const
    {
        // Each group hides only when the opposite layer is chosen; with any other choice of layer
        // both groups show, provided the branch has bark.
        if (IsUnder("Texture Coordinates:Base:"))
        {
            return IsOn(GeometryBranch) && GetMappingLayer() != EMappingLayer::Detail;
        }
        if (IsUnder("Texture Coordinates:Detail:"))
        {
            return IsOn(GeometryBranch) && GetMappingLayer() != EMappingLayer::Base;
        }

        const bool isRelative = GetChoice<ESizeStyle>(SpineLengthStyle) == ESizeStyle::Relative;
        // Both switches are needed, so a leaf style left on while fronds are off does not count.
        const bool hasLeafFronds = IsOn(GeometryFrond) && IsOn(GeometryLeafStyleFronds);
        switch (m_iSlot)
        {
        case MaterialsSyncIndex:
            // The check for a node has to come first, since the generator is dereferenced right
            // after it.
            return !IsNode() && CSpineNode::HasMaterialRowsToSync(*m_pGenerator);
        case SpineLengthPercent:
        case SpineLimitLength:
            return isRelative;
        case SpineLength:
            // With a relative length this value acts as the upper limit in ComputeSpineLength, so
            // it stays visible while that limit is on.
            return !isRelative || IsOn(SpineLimitLength);
        case WindRippleScale:
            // Leaf fronds swap the wind settings: they show the group and hide ripple, apply and
            // rotation. Plain fronds show those three without the group, and a branch without
            // fronds shows apply and rotation.
            return IsOn(GeometryFrond) && !hasLeafFronds;
        case WindApply:
        case WindRotation:
            return !hasLeafFronds;
        case WindGroup:
            return hasLeafFronds;
        case LodLengthSegments:
            return IsOn(GeometryBranch) || IsOn(GeometryFrond);
        default:
            return std::nullopt;
        }
    }

    bool IsNeverShown() const
    {
        // Kept for the documents that have them, or drawn by the generator for itself.
        if (IsUnder("Physics:APEX") ||
            IsOneOf({PhysicsCapOverride, PhysicsBreakableChance, WindOffset, WindRippleU,
                     WindRippleV, WindFrondStyleRipple, WeldBlendTexture, SpineBreakSeed,
                     ForkSeed}))
        {
            return true;
        }
        // Past the common list the two sides hide different things. A node hides the chances and
        // shared fork settings that belong to its generator, and a generator hides what is settled
        // for each branch, such as whether it is broken or forked.
        if (IsNode())
        {
            return IsOneOf({NewStrokeCurveFit, NewStrokePointStyle, SpineBreakChance, ForkChance,
                            ForkAngle, ForkRadiusScale});
        }
        return IsOneOf({SpineDisturbanceSeed, SpineBroken, ForkBifurcated, FlareSeed,
                        LodKeepOverride, ForkLeftAngle, ForkLeftRadiusScale, ForkRightAngle,
                        ForkRightRadiusScale});
    }

    bool IsWeldSetting() const
    {
        // A node's weld ratio is left out, so nothing here changes its enabled state; on a
        // generator it follows the weld switch like the others.
        return IsOneOf({SegmentsWeld, WeldNormalBlending, WeldBlendTexture, WeldUpperSpread,
                        WeldLowerSpread, WeldDistance, WeldBlendStyle, WeldBlendTexturePull,
                        WeldBlendOffset}) ||
               (!IsNode() && m_iSlot == WeldRatio);
    }

    bool IsOfOtherWeldStyle() const
    {
        // Mirrors ComputeWeldLength, where the classic style reads the distance and the other
        // style reads the ratio. The one that goes unread is the one reported here.
        const bool isClassic = GetChoice<EWeldStyle>(WeldStyle) == EWeldStyle::Classic;
        return m_iSlot == (isClassic ? WeldRatio : WeldDistance);
    }

    /// Weld segments are switched off with the weld before they are hidden with it.
    bool IsForOtherWeldStyle() const
    {
        return IsOfOtherWeldStyle() || (m_iSlot == SegmentsWeld && !IsOn(WeldEnabled));
    }

    /// Generated or drawn.
    bool IsForOtherSpineKind() const
    {
        if (IsNode() ? m_cNode.HasStroke() : m_pGenerator->IsHandDrawn())
        {
            // A drawn path supplies its own course, so the settings for forking, length style,
            // alignment and breaking are hidden.
            return IsUnder("Bifurcation:") ||
                   IsOneOf({SpineLengthStyle, SpineAlignment, SpineBreakChance, SpineBreakSpot});
        }
        // Resampling works on a stroke, so a node without one hides it. A generator without a
        // drawing keeps these rows as far as this rule goes.
        return IsNode() && IsOneOf({ResampleCurveFitScalar, ResamplePointStyle});
    }

    bool IsForMissingGeometry() const
    {
        // Caps need bark. With bark on and caps off, only cap settings go; with bark off, the
        // branch settings go and take the cap shaping with them, even if the cap switch is still
        // on. Fronds are judged apart from both.
        const bool isMissing =
            IsOn(GeometryBranch) ? !IsOn(GeometryCap) && IsCapSetting() : IsBranchSetting();
        return isMissing || (!IsOn(GeometryFrond) && IsFrondSetting());
    }

    bool ShapesCaps() const
    {
        return IsUnder("Branch:Cap:") || IsUnder("Displacement:Cap:") ||
               IsOneOf({SegmentsCap, MaterialsCap, LodCapRings, LodCapThreshold});
    }

    bool IsCapSetting() const { return ShapesCaps() || (!IsNode() && m_iSlot == ForkCapVariance); }

    bool IsBranchSetting() const
    {
        const int sparedWeldLength = IsNode() ? WeldRatio : WeldDistance;
        return (IsUnder("Branch:") && !IsOneOf({WeldStyle, sparedWeldLength})) || ShapesCaps() ||
               IsUnder("Displacement:Branch:") ||
               IsOneOf({MappingLayer, MaterialsBranch, SegmentsRadial, SegmentsWeld,
                        LodRadialSegments, LodBranchVolumeThreshold});
    }

    bool IsFrondSetting() const
    {
        // The light seam setting is spared and stays visible when fronds are off.
        return (IsUnder("Frond:") && m_iSlot != FrondNormalsLightSeamReduction) ||
               IsUnder("Displacement:Frond:") ||
               IsOneOf({MaterialsFrond, SegmentsFrondShape, SegmentsFrondOptimization,
                        LodFrondShapeSegments, LodFrondCount, LodFrondAreaThreshold,
                        ForkAdjustFrondStart, PhysicsUseFrondGeometry});
    }

    const CSpineNode& m_cNode;
    // Borrowed, and null when a node is asked about by its own values.
    const CGenerator* m_pGenerator;
    int m_iSlot;
    // A view into the node's property record, so the rules must not outlive that record.
    std::string_view m_strName;
};

// Asking for visibility also updates the enabled state, and does so for hidden properties too.
// When no rule applies, the property's current state is kept.
bool ApplyRules(const CVisibilityRules& rules, KivProperty& property)
{
    if (const std::optional<bool> enabled = rules.IsEnabled())
    {
        property.SetEnabled(*enabled);
    }
    return rules.IsShown();
}

} // namespace

bool CSpineNode::IsPropertyVisible(const KivProperty* property) const
{
    const int slot = FindSlot(property);
    // A property without a slot is shown as it is. The test comes first so that no value is looked
    // up for a slot that does not exist.
    return slot == c_iNoSlot || ApplyRules({*this, nullptr, slot}, *Value(slot).GetEdit());
}

bool CSpineNode::IsGeneratorPropertyVisible(const KivProperty* property,
                                            const CGenerator& generator) const
{
    const int slot = generator.FindSlot(property);
    // Names still come from this node's records, while values and the enabled state belong to the
    // generator.
    return slot == c_iNoSlot || ApplyRules({*this, &generator, slot}, *generator.GetProperty(slot));
}

bool CSpineNode::IsSeedVisible(int seed, const CGenerator& generator) const
{
    switch (seed)
    {
    case SPINE_SEED_SPINE:
    case SPINE_SEED_LOD:
        return true;
    case SPINE_SEED_BRANCH:
        return generator.GetProperty(GeometryBranch)->GetBool();
    case SPINE_SEED_FROND:
        return generator.GetProperty(GeometryFrond)->GetBool();
    default:
        // An unknown seed is reported but still shown, so a mistake in the caller does not hide a
        // control.
        KivPrintf("<error>[INTERNAL ERROR - '%s'] Generator queried visibility status of an "
                  "invalid seed (%d)\n",
                  GetName().c_str(), seed);
        return true;
    }
}

bool CSpineNode::HasMaterialRowsToSync(const CGenerator& generator)
{
    const auto hasChoice = [&](int slot)
    { return generator.GetListProperty(slot)->GetInstanceCount() > 1; };
    // Branch materials need more than one row, and so do the frond or the cap materials. Counts of
    // 2, 1 and 3 for branch, frond and cap pass; 1, 4 and 4 do not, as the branch has nothing to
    // choose from.
    return hasChoice(MaterialsBranch) && (hasChoice(MaterialsFrond) || hasChoice(MaterialsCap));
}
