// A leaf's dealings with the property bar, its generator and the asset library.

#include "leaf/LeafNode.h"

#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"

using enum SLeafSlot::E;

namespace
{

/// The answers of the wind wizard that matter here. Flowers, which come between, move as fruit.
constexpr int c_iFruitRole = 1;
constexpr int c_iStationaryRole = 3;

/// The rules that hold for nodes and generators alike.
bool IsSlotVisible(int slot, ELeafOrientation orientation, ELeafLightingStyle lighting)
{
    // A property that matches none of these cases stays visible, so a new slot shows up unless it
    // is listed here.
    switch (slot)
    {
    case CardOffsetA:
    case CardOffsetB:
    case CardOffsetC:
    case CardOffsetD:
    case MeshFaceCamera:
    case GrowthStartRotation:
        return false;
    case MeshHang:
    case MeshAlignment:
        return orientation == ELeafOrientation::Default;
    case SensitivityParent:
    case SensitivityParentAmount:
    case SensitivityAngle:
    case SensitivitySky:
        return orientation == ELeafOrientation::SkySensitive;
    case GlobalReference:
        return lighting == ELeafLightingStyle::ParentCurve;
    case GlobalAnchor:
        return lighting == ELeafLightingStyle::AnatomicalAnchor;
    default:
        return true;
    }
}

bool IsDistanceRange(int slot)
{
    return slot == MaxDistance || slot == MinDistance || slot == DistanceExponent;
}

// This touches only the property being asked about. The others get their state when their own turn
// comes.
void UpdateEnable(const CGenerator& generator, int slot)
{
    const bool welds = generator.GetProperty(Weld)->GetBool();
    if (IsDistanceRange(slot) || slot == SurfaceAdhesion)
    {
        // Welding and the distance range exclude each other. With welding on, adhesion is enabled
        // (true == true) and the three distance properties are disabled (true == false); with
        // welding off it is the other way round.
        generator.GetProperty(slot)->SetEnabled(welds == (slot == SurfaceAdhesion));
    }
    else if (slot == Size)
    {
        // A typed size has no say while meshes keep their actual size.
        generator.GetProperty(slot)->SetEnabled(!generator.GetProperty(UseActualSize)->GetBool());
    }
}

} // namespace

std::vector<SToolbarGroup> CLeafNode::GetPropertyGroups(const CGenerator*) const
{
    return {{"Gen", "Generation:"},
            {"Placement", "Generation:|Placement:|Leaves:"},
            {"Orientation", "Leaves:|Meshes:|Cards:"},
            {"Lighting", "Normal|Ambient|Lighting"},
            {"LOD", "Level of Detail:"},
            {"Animation", "Wind|Growth|Season"}};
}

bool CLeafNode::IsPropertyVisible(const KivProperty* property) const
{
    const int slot = FindSlot(property);
    // A node without edits has no child count to compare with, hence the test ahead of the access.
    const bool isChildCount = GetEdits() && property == GetEdits()->m_pChildCount;
    return !isChildCount && !IsDistanceRange(slot) && slot != EditLeafCollision &&
           IsSlotVisible(slot, GetChoice<ELeafOrientation>(MeshOrientation),
                         GetChoice<ELeafLightingStyle>(GlobalStyle));
}

bool CLeafNode::IsGeneratorPropertyVisible(const KivProperty* property,
                                           const CGenerator& generator) const
{
    const int slot = generator.FindSlot(property);
    // Asking whether a property is visible also refreshes whether it is enabled, so the query has
    // a side effect on the generator's properties.
    UpdateEnable(generator, slot);
    return slot != DistanceShare && slot != IgnoreSpread && slot != LodKeepOverride &&
           IsSlotVisible(slot, ELeafOrientation(generator.GetProperty(MeshOrientation)->GetInt()),
                         ELeafLightingStyle(generator.GetProperty(GlobalStyle)->GetInt()));
}

void CLeafNode::OnNodeCommand(int slot)
{
    if (slot == EditGlobalWind)
    {
        SelectWindSource();
    }
    else if (slot == EditGeometry)
    {
        KivSysApp::Get().ShowProperty("Type");
    }
}

void CLeafNode::OnGeneratorCommand(int slot, CGenerator& generator)
{
    KivSysApp& app = KivSysApp::Get();
    // Loading a file or undoing a step may set off commands too, and those must not change what
    // the user has selected or is looking at.
    if (app.IsReadingDocument() || app.IsApplyingUndo())
    {
        return;
    }

    if (slot == EditLeafCollision)
    {
        app.ShowProperty("Leaf Collision");
        // The old selection is cleared before the tree generator is selected, and the change is
        // announced once, after both steps.
        app.SelectAll(false);
        generator.GetModel()->GetTreeGenerator()->SetSelected(true);
        app.SelectionChanged();
    }
    else
    {
        // The remaining commands do the same for a generator as for a single leaf.
        OnNodeCommand(slot);
    }
}

float CLeafNode::GetGenerationMultiplier(const CGenerator& generator) const
{
    // A wider range of distances asks for more leaves: from 2 to 5 the multiplier is 4. A range
    // that is empty or upside down gives 1, so the result never falls below that.
    const float span = generator.GetProperty(MaxDistance)->GetReal() -
                       generator.GetProperty(MinDistance)->GetReal();
    return std::max(span, 0.0f) + 1.0f;
}

void CLeafNode::ResetLodBasisData(CGenerator& generator) const
{
    CSplineProperty& size = *generator.GetCurveProperty(Size);
    const KivBezierSpline& curve = size.EnsureParentSpline();
    // Without the absolute value, a negative variance would make the largest size too small and
    // the smallest too large. With size 2, curve extremes 1 and 0.5 and variance 0.3, the sizes
    // are 2.3 and 0.7.
    const float variance = std::abs(size.GetVariance());
    generator.SetLodBasis({.m_fLargestSize = curve.GetSampleMax() * size.GetValue() + variance,
                           .m_fSmallestSize = curve.GetSampleMin() * size.GetValue() - variance});
}

void CLeafNode::ResetGrowthProperties(CGenerator& generator) const
{
    CSplineProperty& alignment = *generator.GetCurveProperty(MeshAlignment);
    alignment.SetValue(0.0f);
    // The variance has to go as well, or single leaves would still be given some alignment.
    alignment.SetVariance(0.0f);
}

void CLeafNode::ResetWindProperties(CGenerator& generator) const
{
    KivBezierSpline stillAtStem;
    // Cleared first, so that the curve holds just the two points added here: no weight at 0, full
    // weight at 1.
    stillAtStem.Clear();
    stillAtStem.AddControlPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    stillAtStem.AddControlPoint(1.0f, 1.0f, 0.25f, 1.0f, 0.75f);

    CSplineProperty& scalar = *generator.GetCurveProperty(WindScalar);
    scalar.SetValue(1.0f);
    scalar.SetVariance(0.0f);
    // The parent curve is set to a preset so that the profile alone shapes the weight along the
    // leaf.
    scalar.SetParentSpline(KivCurvePreset::Max);
    scalar.SetProfileSpline(stillAtStem);
}

void CLeafNode::ApplyWindWizard(CGenerator& generator, int group, bool resetWeight) const
{
    CSplineProperty& scalar = *generator.GetCurveProperty(WindScalar);
    // A weight of 0 is all it takes to keep a leaf still, so its wind group and curves are left as
    // they were.
    if (group >= c_iStationaryRole)
    {
        scalar.SetValue(0.0f);
        return;
    }

    // There are just two wind groups, so roles 1 and 2 both end up in group 1. OnComputed picks
    // the render pass by this number.
    generator.GetProperty(WindGroup)->SetInt(std::clamp(group, 0, 1));
    if (group == c_iFruitRole || resetWeight)
    {
        scalar.SetProfileSpline(KivCurvePreset::Max);
    }
}

const SMesh* CLeafNode::FindMesh() const
{
    const int choice = GetMeshAsset();
    // The two special choices are dealt with before the asset library is asked, since neither is
    // the number of an asset in it.
    if (choice == c_iSimpleLeafMesh)
    {
        return &GetModel()->GetSimpleLeaf();
    }
    return choice == c_iNoAsset ? nullptr : GetModel()->GetAssets().GetMesh(choice);
}

void CLeafNode::CollectUsedAssets(SUsedAssets& assets) const
{
    if (GetMaterial() != c_iNoAsset)
    {
        assets.m_setAtlas.insert(GetMaterial());
    }
}

void CLeafNode::OnComputed()
{
    // A leaf whose finest level was dropped has nothing to pass on to its collections.
    if (const CSkin* const skin = GetSkin(0))
    {
        const ERenderPass pass =
            Value(WindGroup).GetInt() == 0 ? ERenderPass::LeafMeshes1 : ERenderPass::LeafMeshes2;
        std::vector<int> collections;
        GetGenerator()->GetActiveCollections(collections);
        for (const int collection : collections)
        {
            GetModel()->UpdateMeshAsset(skin, collection, GetOrigin(), pass);
        }
    }
}

bool CLeafNode::NeedsForceUpdate(int pass) const
{
    const CAssets& assets = GetModel()->GetAssets();
    // In pass 0 a leaf that belongs to a collection is updated at once, as OnComputed feeds its
    // skin into the collection's mesh. Without collection meshes there is nothing to wait for, and
    // later passes take every leaf.
    if (pass != 0 || !assets.HasCollectionMeshes() || GetGenerator()->IsInAnyCollection())
    {
        return true;
    }
    // What is left waits for a later pass if it depends on a collection, through a force or
    // through its mesh.
    return !IsAffectedByCollectionForce() && !assets.IsCollectionMesh(GetMeshAsset());
}
