// The root as the keeper of the model's settings.

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "nodes/StartNode.h"

namespace
{

using enum CStartNode::ESlot;

// Both ends count as inside. The callers name only the first and last slot of a group, so a slot
// added to ESlot between them joins the group, and reordering ESlot changes what the group holds.
bool IsBetween(int slot, int first, int last)
{
    return slot >= first && slot <= last;
}

// Matches the text anywhere in the full name and minds upper and lower case: "Degradation" finds
// the "Interactive Degradation" group as well.
bool NameContains(const KivProperty* property, std::string_view text)
{
    return property->GetName().find(text) != std::string::npos;
}

/// What the viewport's own buttons set, or what has no effect in the modeler.
bool IsKeptFromPropertyBar(const KivProperty* property, int slot)
{
    // The first test takes the level of detail and billboard settings as one run of slots; the
    // degradation settings are recognised by their name instead.
    return IsBetween(slot, LodEnabled, BillboardAtlasSize) || slot == ComputeAoOnLoad ||
           NameContains(property, "Degradation");
}

/// Whether the model runs the pass of a command by itself, after every compute.
bool RunsAutomatically(const CStartNode& root, int command)
{
    // Proxies have a switch of their own and take no part in the leaf sequence, so they are
    // answered before it is read.
    if (command == CullProxies)
    {
        return root.Value(ProxyCollisionAutomatic).GetBool();
    }

    using enum ELeafCollisionSequence;
    // The stored index of the choice is cast as it is, so the choices listed for this setting must
    // stay in the order of the enumerators.
    const auto sequence =
        static_cast<ELeafCollisionSequence>(root.Value(LeafCollisionAutomatic).GetInt());
    // Any command but CullLeaves is treated as spreading here. With Cull, only CullLeaves is
    // automatic; with CullThenSpread, both passes are.
    return sequence == (command == CullLeaves ? Cull : Spread) || sequence == SpreadThenCull ||
           sequence == CullThenSpread;
}

} // namespace

// Stores the value, then passes it on to the model. At most one branch runs, and a slot outside
// these groups, such as Radius, is only stored.
void CStartNode::SetPropertyValue(int slot, const KivVariant& value)
{
    // This has to come first: PushDegradationSettings and RunsAutomatically read settings back
    // through Value() instead of taking the new value as an argument.
    CNode::SetPropertyValue(slot, value);

    CTreeModel& model = *GetModel();
    if (slot == BranchQuads)
    {
        model.SetBranchQuads(value.GetBool());
    }
    else if (slot == LeafQuads)
    {
        model.SetLeafQuads(value.GetBool());
    }
    else if (slot == SubdivisionQuads)
    {
        model.SetSubdivisionQuads(value.GetBool());
    }
    else if (IsBetween(slot, LodEnabled, LodTransitionRange))
    {
        ForwardLodSetting(slot, value);
    }
    else if (IsBetween(slot, LeafCollisionEnabled, RestoreProxies))
    {
        ForwardCollisionSetting(slot, value);
    }
    else if (IsBetween(slot, DegradationEnabled, LowDetailNavigation))
    {
        // One changed setting sends the whole group. The flag is true for slots before
        // InteractiveEnabled, so DegradationEnabled passes true and InteractiveSegments passes
        // false.
        PushDegradationSettings(slot < InteractiveEnabled);
    }
}

void CStartNode::ForwardLodSetting(int slot, const KivVariant& value) const
{
    CTreeModel& model = *GetModel();
    // A reference into the model, so the assignments below take effect there without a further
    // call.
    SLodState& lod = model.GetLodState();
    switch (slot)
    {
    case LodEnabled:
        model.SetLodsEnabled(value.GetBool());
        break;
    case LodCount:
        model.SetupLods(value.GetInt());
        break;
    case LodPreviewStyle:
        lod.m_ePreviewStyle = static_cast<ELodPreviewStyle>(value.GetInt());
        break;
    case LodNear:
        lod.m_fNear = value.GetReal();
        break;
    case LodFar:
        lod.m_fFar = value.GetReal();
        break;
    case LodBillboardStart:
        lod.m_fBillboardStart = value.GetReal();
        break;
    case LodBillboardEnd:
        lod.m_fBillboardEnd = value.GetReal();
        break;
    case LodTransitionRange:
        // The setting is only stored; the viewport always fades over the whole range.
        lod.m_fTransition = 1.0f;
        break;
    }
}

void CStartNode::ForwardCollisionSetting(int slot, const KivVariant& value) const
{
    CLeafCollision& collision = GetModel()->GetLeafCollision();

    // A pass that the model runs by itself is run again in full; any other runs at once.
    const auto setAndRerun = [&](void (CLeafCollision::*set)(float, bool), ESlot command)
    {
        // Decides who does the work. If the model runs the pass itself, the setter is told not to
        // and OnIdle(true) follows; otherwise the setter gets true and OnIdle is left alone. With
        // CullThenSpread, a new cull tolerance takes the first way.
        const bool automatic = RunsAutomatically(*this, command);
        (collision.*set)(value.GetReal(), !automatic);
        if (automatic)
        {
            GetModel()->OnIdle(true);
        }
    };

    // The buttons that lie in the same run of slots have no case here and fall through without
    // effect; OnGeneratorCommand carries them out.
    switch (slot)
    {
    case LeafCollisionEnabled:
        collision.SetLeafCollisionEnabled(value.GetBool());
        break;
    case LeafCollisionStyle:
        collision.SetLeafCollisionAlgorithm(static_cast<ELeafCullAlgorithm>(value.GetInt()));
        break;
    case LeafCollisionAutomatic:
        collision.SetLeafCollisionStyle(static_cast<ELeafCollisionSequence>(value.GetInt()));
        break;
    case ProxyCollisionAutomatic:
        collision.SetProxyCullingAutomatic(value.GetBool());
        break;
    case CullTolerance:
        setAndRerun(&CLeafCollision::SetCullTolerance, CullLeaves);
        break;
    case SpreadFactor:
        setAndRerun(&CLeafCollision::SetSpreadFactor, SpreadLeaves);
        break;
    case ProxyCollisionScale:
        setAndRerun(&CLeafCollision::SetProxyCollisionScale, CullProxies);
        break;
    }
}

void CStartNode::PushDegradationSettings(bool invalidate) const
{
    // The model receives a complete set each time, so a setting added to the group must be added
    // here too. The force setting is turned round: it allows the compute, while the model's field
    // suppresses it, so its initial false arrives as true.
    GetModel()->SetDegradationSettings(
        {.m_bEnabled = Value(DegradationEnabled).GetBool(),
         .m_fSegmentsScalar = Value(DegradationSegments).GetFloat(),
         .m_bAllowWelding = Value(DegradationWelding).GetBool(),
         .m_bAllowCollision = Value(DegradationCollision).GetBool(),
         .m_fFrequencyScalar = Value(DegradationFrequency).GetFloat(),
         .m_bProxiesAsSpikes = Value(DegradationSpikes).GetBool(),
         .m_bLowestLodMesh = Value(DegradationLowestLodMesh).GetBool(),
         .m_bInteractive = Value(InteractiveEnabled).GetBool(),
         .m_fInteractiveSegmentsScalar = Value(InteractiveSegments).GetFloat(),
         .m_bInteractiveWelding = Value(InteractiveWelding).GetBool(),
         .m_bInteractiveSkinCompute = Value(InteractiveSkinCompute).GetBool(),
         .m_bInteractivePropagation = Value(InteractivePropagation).GetBool(),
         .m_bLowDetailNavigation = Value(LowDetailNavigation).GetBool(),
         .m_bInteractiveCurveEdit = Value(InteractiveCurveEdit).GetBool(),
         .m_bForceComputeSuppressed = !Value(InteractiveForceCompute).GetBool()},
        invalidate);
}

void CStartNode::OnGeneratorCommand(int slot, CGenerator& /*generator*/)
{
    CLeafCollision& collision = GetModel()->GetLeafCollision();
    // A leaf pass that belongs to the automatic sequence is not run alone, since the sequence may
    // hold a second pass that has to follow or precede it. The model runs the sequence instead.
    if ((slot == CullLeaves || slot == SpreadLeaves) && RunsAutomatically(*this, slot))
    {
        GetModel()->OnIdle(true);
        return;
    }

    switch (slot)
    {
    case CullLeaves:
        collision.CullLeaves();
        break;
    case SpreadLeaves:
        collision.SpreadLeaves();
        break;
    case CullProxies:
        collision.CullProxies();
        break;
    case RestoreCulled:
        collision.RestoreCulledLeaves();
        break;
    case RestoreSpread:
        collision.RestoreLeafPositions();
        break;
    case RestoreProxies:
        collision.RestoreProxies();
        break;
    }
}

// Works on the generator's properties rather than on Value(), so it follows what the generator
// currently shows. Each group leaves out its own "Enabled" switch, which must stay usable to turn
// the group on again.
void CStartNode::UpdatePropertyFlags(CGenerator& generator) const
{
    const auto isOn = [&generator](ESlot slot) { return generator.GetProperty(slot)->GetBool(); };
    // Takes an inclusive run of slots. Each slot in it needs a property in the generator, because
    // the pointer is used without a test.
    const auto enable = [&generator](int first, int last, bool enabled)
    {
        for (int slot = first; slot <= last; ++slot)
        {
            generator.GetProperty(slot)->SetEnabled(enabled);
        }
    };

    enable(LodPreviewStyle, MakeBillboards, isOn(LodEnabled));
    // Billboard details depend on two switches: with levels of detail on but billboards off, both
    // stay disabled.
    enable(HorizontalBillboard, BillboardAtlasSize, isOn(LodEnabled) && isOn(MakeBillboards));
    enable(DegradationWelding, DegradationFrequency, isOn(DegradationEnabled));
    enable(InteractivePropagation, InteractiveSegments, isOn(InteractiveEnabled));
    // A run of one slot, enabled whatever InteractiveEnabled says.
    enable(LowDetailNavigation, LowDetailNavigation, true);
    enable(LeafCollisionStyle, RestoreCulled, isOn(LeafCollisionEnabled));
    // Occlusion on load is offered only while geometry is not embedded, the same condition that
    // WantsOcclusionOnLoad applies.
    enable(ComputeAoOnLoad, ComputeAoOnLoad, !isOn(EmbedGeometry));
}

bool CStartNode::IsPropertyVisible(const KivProperty* property) const
{
    return !IsKeptFromPropertyBar(property, FindSlot(property));
}

bool CStartNode::IsGeneratorPropertyVisible(const KivProperty* property,
                                            const CGenerator& generator) const
{
    const int slot = generator.FindSlot(property);
    // The "APEX" settings have to be found by name, because their slots are handed out at run time
    // and have no enumerators.
    return !IsKeptFromPropertyBar(property, slot) && slot != EmbedGeometry &&
           !NameContains(property, "Masks") && !NameContains(property, "APEX");
}

bool CStartNode::WantsOcclusionOnLoad() const
{
    // Both settings are tested because disabling the first in UpdatePropertyFlags does not clear
    // its value: it can still be on after embedding is switched on.
    return Value(ComputeAoOnLoad).GetBool() && !Value(EmbedGeometry).GetBool();
}

void CStartNode::ResetGrowthProperties(CGenerator& generator) const
{
    generator.GetProperty(LeafCollisionEnabled)->SetBool(false);
}

void CStartNode::ScaleProperties(float factor, const std::string& undoLabel)
{
    // The radius follows the size scalar.
    CGenerator& generator = *GetGenerator();
    // Radius is missing from the loop below for this reason; scaling it there as well would apply
    // the factor twice.
    CSplineProperty& size = *generator.GetShared().m_pSizeScalar;
    size.SetValue(size.GetValue() * factor);

    // Only lengths are scaled. The level count and the transition range, a share from 0 to 1, do
    // not depend on size. With a factor of 2, a near distance of 100 becomes 200.
    for (const ESlot slot : {Sink, LodNear, LodFar, LodBillboardStart, LodBillboardEnd})
    {
        KivProperty& distance = *generator.GetProperty(slot);
        distance.SetReal(distance.GetReal() * factor);
    }
    CNode::ScaleProperties(factor, undoLabel);
}

void CStartNode::SetSetting(ESlot slot, const KivVariant& value)
{
    // The property is written before the generator is updated, so that the update finds the new
    // value.
    GetGenerator()->GetProperty(slot)->SetValue(value);
    GetGenerator()->Update();
}

void CStartNode::ToggleSetting(ESlot slot)
{
    SetSetting(slot, !GetGenerator()->GetProperty(slot)->GetBool());
}

void CStartNode::TogglePreviewStyle()
{
    // Swaps "Manual" (0) and "Use near and far" (1); any other number would go back to 0.
    SetSetting(LodPreviewStyle,
               GetGenerator()->GetProperty(LodPreviewStyle)->GetInt() == 0 ? 1 : 0);
}
