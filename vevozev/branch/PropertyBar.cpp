// A branch in the property bar: its filter tabs, its buttons, and which counts are whole numbers.

#include "branch/SpineNode.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "nodes/SplineProperty.h"

namespace
{

/// A parameter that is either a count or a density, depending on a style.
struct SCountKind
{
    int m_iSlot;
    bool m_bInteger;
    // The lowest value allowed while the parameter is a count; as a density it may go down to
    // zero.
    float m_fSmallestInteger = 1.0f;
};

// The generator's flags and the node's edits both take their kinds from this table, so the two
// agree for equal styles. The radial choice governs the cap and frond shape segments too, and
// bones are the one count that may be zero.
std::array<SCountKind, 5> GetCountKinds(ESegmentStyle segmentStyle, ESizeStyle boneStyle)
{
    const bool isRadialAbsolute = HasAbsoluteRadialSegments(segmentStyle);
    return {{{SSpineSlot::SegmentsLength, HasAbsoluteLengthSegments(segmentStyle)},
             {SSpineSlot::PhysicsBones, boneStyle != ESizeStyle::Relative, 0.0f},
             {SSpineSlot::SegmentsRadial, isRadialAbsolute},
             {SSpineSlot::SegmentsCap, isRadialAbsolute},
             {SSpineSlot::SegmentsFrondShape, isRadialAbsolute}}};
}

void ChangeNumberKind(KivProperty& property, KivPropertyType kind)
{
    // A property already of the right type is left alone, so its value is not written again.
    if (property.GetType() != kind)
    {
        // The value is read before the type changes, while it still matches the old type, and is
        // then stored anew in the new one.
        const float value = property.GetReal();
        property.SetType(kind);
        property.SetValue(kind == KPT_INTEGER ? KivVariant(SaturateToInt(value))
                                              : KivVariant(value));
    }
}

} // namespace

std::vector<SToolbarGroup> CSpineNode::GetPropertyGroups(const CGenerator* generator) const
{
    // Without a generator each kind of geometry counts as built, which gives the fullest filters.
    const auto isBuilt = [&](int slot)
    { return !generator || generator->GetProperty(slot)->GetBool(); };

    // The bar separates alternatives within a filter, and the lookahead (?!Cap) keeps names under
    // "Branch:Cap" out of this tab.
    std::string branch =
        "Geometry Types:Branch|(Branch:)(?!Cap)|Segments:Radial|Segments:Optimization|"
        "Segments:Weld|Materials:Branch|Texture Coordinates:";
    if (isBuilt(SSpineSlot::GeometryBranch))
    {
        branch += "|Segments:Radial|Segments:Length|Segments:Optimization";
    }
    std::string frond = "Geometry Types:Frond|Geometry Types:Leaf|Frond:|Materials:Frond";
    if (isBuilt(SSpineSlot::GeometryFrond))
    {
        frond += "|Segments:Frond|Segments:Length|Segments:Optimization";
    }

    return {{"Gen", "Generation:"},
            {"Spine", "Spine:|Bifurcation:|Segments:Accuracy|Forces:"},
            {"Branch", branch},
            {"Frond", frond},
            {"Cap", "Cap"},
            {"Material", "Texture|Material|Normal|Ambient|Light"},
            {"Animation", "Wind:|Growth:"},
            {"LOD", "Segments:|Level of Detail:"}};
}

bool CSpineNode::IsKeyProperty(const KivProperty* property) const
{
    const int slot = FindSlot(property);
    return slot == SSpineSlot::SpineDisturbanceSeed || slot == SSpineSlot::SpineBreakSeed ||
           slot == SSpineSlot::ForkSeed || slot == SSpineSlot::FlareSeed;
}

// Compares addresses, so only the generator's own property matches, not a node's edit of the same
// slot.
bool CSpineNode::IsSpecialProperty(const KivProperty* property, const CGenerator& generator) const
{
    return property == generator.GetProperty(SSpineSlot::PhysicsCapOverride);
}

// Uses the same test for material rows that decides whether the sync property is shown at all, so
// a sync value left on without rows to match has no effect here.
bool CSpineNode::HasCustomProfile(const CGenerator& generator) const
{
    return generator.GetProperty(SSpineSlot::MaterialsSyncIndex)->GetBool() &&
           HasMaterialRowsToSync(generator);
}

void CSpineNode::UpdatePropertyFlags(CGenerator& generator) const
{
    const auto segmentStyle =
        static_cast<ESegmentStyle>(generator.GetProperty(SSpineSlot::SegmentsStyle)->GetInt());
    const auto boneStyle =
        static_cast<ESizeStyle>(generator.GetProperty(SSpineSlot::PhysicsBoneStyle)->GetInt());
    for (const SCountKind& kind : GetCountKinds(segmentStyle, boneStyle))
    {
        CSplineProperty& count = *generator.GetCurveProperty(kind.m_iSlot);
        count.GetFeatures().m_bInteger = kind.m_bInteger;
        // The range has to be in place before ClampAndNotify runs. A density of 0.4 that turns
        // into a segment count lies below the new floor of 1, whereas a bone count may stay at 0.
        count.SetValueRange({kind.m_bInteger ? kind.m_fSmallestInteger : 0.0f, FLT_MAX});
        count.ClampAndNotify();
    }
}

void CSpineNode::UpdatePropertyEnables()
{
    // A node without edits has no values of its own to convert.
    if (!GetEdits())
    {
        return;
    }

    for (const SCountKind& kind :
         GetCountKinds(GetChoice<ESegmentStyle>(SSpineSlot::SegmentsStyle),
                       GetChoice<ESizeStyle>(SSpineSlot::PhysicsBoneStyle)))
    {
        const SNodePropertyValue count = Value(kind.m_iSlot);
        // A curve keeps its type and only has its integer flag changed. A plain number has no such
        // flag, so its property type is switched instead.
        if (CSplineProperty* curve = count.GetCurveEdit())
        {
            curve->GetFeatures().m_bInteger = kind.m_bInteger;
        }
        else
        {
            ChangeNumberKind(*count.GetEdit(), kind.m_bInteger ? KPT_INTEGER : KPT_REAL);
        }
    }
    // Only a selected node can have its changed types on display, so others skip the refresh.
    if (IsSelected())
    {
        KivSysApp::Get().RefreshPropertyBar(true, false);
    }
}

void CSpineNode::OnNodeCommand(int slot)
{
    if (slot == SSpineSlot::EditGlobalWind)
    {
        SelectWindSource();
    }
    else if (slot == SSpineSlot::ToggleHandDrawn)
    {
        KivSysApp& app = KivSysApp::Get();
        // The conversion comes first, so the redraw and the refreshed bar work from the new kind
        // of spine.
        ConvertNodeHandDrawn(*GetModel(), this, EStrokeConversion::Toggle);
        app.RequestRedraw();
        app.RefreshPropertyBar(true, true);
    }
}

void CSpineNode::OnGeneratorCommand(int slot, CGenerator& generator)
{
    const KivSysApp& app = KivSysApp::Get();
    // Loading a document or applying an undo must not run commands, or the restored drawing state
    // could be toggled again.
    if (app.IsReadingDocument() || app.IsApplyingUndo())
    {
        return;
    }

    if (slot == SSpineSlot::EditGlobalWind)
    {
        SelectWindSource();
    }
    else if (slot == SSpineSlot::ToggleHandDrawn)
    {
        ToggleHandDrawn(*generator.GetModel(), &generator);
    }
}

std::string CSpineNode::GetGeneratorIconFile(const CGenerator& generator) const
{
    const auto isOn = [&](int slot) { return generator.GetProperty(slot)->GetBool(); };
    const bool bark = isOn(SSpineSlot::GeometryBranch);
    // The leaf style is looked at only when fronds are on, so a leaf setting left over from
    // earlier does not affect the icon of a bare branch.
    if (!isOn(SSpineSlot::GeometryFrond))
    {
        return bark ? "generator_branch.tga" : "generator_spine.tga";
    }
    if (isOn(SSpineSlot::GeometryLeafStyleFronds))
    {
        return bark ? "generator_branch-frond-leaf.tga" : "generator_frond_leaf.tga";
    }
    return bark ? "generator_branch-frond.tga" : "generator_frond.tga";
}
