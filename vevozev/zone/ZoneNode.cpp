// A zone's parameters, and what it does for its generator.

#include "zone/ZoneNode.h"

#include "assets/Assets.h"
#include "branch/RecordMakers.h"
#include "generation/Generator.h"
#include "generation/MaterialList.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"

using enum SZoneSlot::E;

namespace
{

using namespace record_makers;

constexpr KivRange c_sAny;
constexpr KivRange c_sFromZero{0.0f, FLT_MAX};
constexpr KivRange c_sUnit{0.0f, 1.0f};

// PLACEMENT and SKIN both include REBUILD and differ in the seed flag they add.
constexpr uint32_t REBUILD = NODE | GEOMETRY;
constexpr uint32_t PLACEMENT = SPINE_SEED | REBUILD;
constexpr uint32_t SKIN = BRANCH_SEED | REBUILD;

// The first curve is Max for all of these, and callers may choose just the one along the node.
SPropertyRecord Varying(int slot, const char* name, float value, KivRange range, uint32_t flags,
                        KivCurvePreset alongNode = KivCurvePreset::None)
{
    return Curve(slot, name, {value, 0.0f}, range, {KivCurvePreset::Max, alongNode}, flags);
}

/// For what the number of nodes depends on.
SPropertyRecord Regenerating(SPropertyRecord record)
{
    record.m_bRegenerate = true;
    return record;
}

SPropertyRecord MeshList()
{
    SPropertyRecord record =
        MaterialList(Meshes, "Meshes:Meshes", c_iNoSlot, PLACEMENT | WITH_MESH | BASIC);
    record.m_bOfferInherited = false;
    return record;
}

// Radius, Max distance and Min distance are marked as regenerating because GetReferenceLength and
// GetGenerationMultiplier read them. A new property that either of these uses needs the same mark.
Records MakeRecords()
{
    using enum KivCurvePreset;

    // clang-format off
    return {
        Curve(DistanceShare, "Placement:Distance", {0.5f, 0.5f}, c_sUnit, {Max}, PLACEMENT),
        Regenerating(Varying(Radius, "Placement:Radius", 1.0f, c_sFromZero, PLACEMENT | BASIC)),
        Regenerating(Varying(MaxDistance, "Placement:Max distance", 0.0f, c_sAny, PLACEMENT | BASIC, Round)),
        Regenerating(Varying(MinDistance, "Placement:Min distance", 0.0f, c_sAny, PLACEMENT, Max)),
        Varying(Angle, "Placement:Angle", 0.0f, c_sAny, PLACEMENT),
        Varying(DistanceExponent, "Placement:Exponent", 1.0f, c_sAny, PLACEMENT),
        Varying(Alignment, "Placement:Orientation:Alignment", 0.0f, c_sUnit, SKIN),
        Varying(Hang, "Placement:Orientation:Hang", 0.0f, c_sUnit, SKIN),
        Varying(UpRotation, "Placement:Orientation:Up rotation", -0.5f, c_sAny, SKIN | BASIC),
        Varying(OutRotation, "Placement:Orientation:Out rotation", 0.0f, c_sAny, SKIN | BASIC),
        Varying(RightRotation, "Placement:Orientation:Right rotation", 0.0f, c_sAny, SKIN | BASIC),

        Switch(MeshEnabled, "Meshes:Enable", false, SKIN | BAR | ENABLES | BASIC),
        Switch(IncludeInModel, "Meshes:Include in model", false, BRANCH_SEED | NODE | BAR | BASIC),
        Switch(SZoneSlot::PlaceAtOrigin, "Meshes:Place at origin", false, SKIN | BAR | BASIC),
        Switch(UseActualSize, "Meshes:Use actual size", true, SKIN | BAR | BASIC),
        Varying(MeshSize, "Meshes:Size", 1.0f, c_sFromZero, SKIN | BASIC),
        Curve(LevelOfDetail, "Meshes:Level of detail", {1.0f, 0.0f}, c_sFromZero,
              {.m_eAlongNode = LinearDecay}, SKIN | OVER_LODS),
        Switch(ApplyWind, "Meshes:Apply wind", false, SKIN | BAR),
        MeshList(),

        Switch(AreaInfluence, "Meshes:Growth:Area influence", false, REBUILD | BASIC),
        Switch(AdaptToMasks, "Meshes:Growth:Adapt to masks", false, REBUILD | BAR | BASIC),
        Varying(IterationScale, "Meshes:Growth:Iteration scale", 1.0f, c_sFromZero, REBUILD),
        Number(SurfaceAdhesion, "Meshes:Growth:Surface Adhesion", 0.0f, c_sUnit, REBUILD | BASIC),
        Varying(ForceInfluence, "Meshes:Growth:Influence of forces", 0.5f, c_sUnit, REBUILD),
        Number(ConstantSink, "Meshes:Growth:Constant sink", 0.0f, c_sFromZero, REBUILD),
        Number(SlopeSink, "Meshes:Growth:Slope based sink", 0.0f, c_sFromZero, REBUILD),

        Number(OcclusionOffset, "Ambient Occlusion:Offset", 0.5f, c_sAny, BATCHES),
        Number(OcclusionContrast, "Ambient Occlusion:Contrast", 1.0f, c_sFromZero, BATCHES),
        Number(OcclusionMin, "Ambient Occlusion:Min", 0.3f, c_sUnit, BATCHES),
        Number(OcclusionMax, "Ambient Occlusion:Max", 1.0f, c_sUnit, BATCHES)};
    // clang-format on
}

const CNodeClass& GetZoneClass()
{
    // Built on first use and then shared by all zones, so the reference handed to each node's
    // constructor stays valid while the program runs.
    static const CNodeClass kind(
        {.m_strTypeName = "Zone",
         .m_sClassId = {{0x0DB7EBC2, 0x4A0F321F, 0xD4B1F79B, 0x6FD1C197}},
         .m_sSecondaryClassId = {{0x03612FE7, 0x43AAAE31, 0x365687B8, 0xC3EB17B7}},
         .m_pfnCreate = MakeNode<CZoneNode>,
         .m_strIconFile = "generator_zone.tga",
         .m_vSeedNames = {"Random Seeds:Placement", "Random Seeds:Skin",
                          "Random Seeds:Level of detail"},
         .m_vRecords = MakeRecords()});
    return kind;
}

// The comparisons rely on the order of the slots: those from OcclusionOffset to OcclusionMax, and
// from Alignment to MeshEnabled, have to stay together. A slot added inside either range takes on
// its visibility. A disc shows the radius, the orientation and the switch that enables meshes, and
// a property without a slot is visible in both cases.
bool IsSlotVisible(int slot, bool hasMesh, bool isIncluded)
{
    if (slot >= OcclusionOffset && slot <= OcclusionMax)
    {
        return hasMesh && isIncluded;
    }
    const bool servesDisc =
        slot == c_iNoSlot || slot == Radius || (slot >= Alignment && slot <= MeshEnabled);
    return hasMesh || servesDisc;
}

/// For the properties of a generator or the edits of a node.
template <typename TGetProperty, typename TIsOn>
void EnableDependents(TGetProperty getProperty, TIsOn isOn)
{
    // GetMeshScale reads either the asset's scale or this property, so the size can be edited when
    // the actual size is not in use.
    getProperty(MeshSize)->SetEnabled(!isOn(UseActualSize));
    getProperty(IterationScale)->SetEnabled(isOn(AdaptToMasks));
    getProperty(ApplyWind)->SetEnabled(isOn(IncludeInModel));
}

// Joins the generator's own list of meshes with the record that describes it in the class.
SMaterialList GetMeshList(const CGenerator& generator)
{
    return {*generator.GetProperty(Meshes), GetZoneClass().GetRecords()[Meshes]};
}

} // namespace

CZoneNode::CZoneNode() : CNode(GetZoneClass()) {}

bool CZoneNode::IsEditable(bool checkAncestors) const
{
    // Callers that have dealt with the ancestors themselves pass false and skip that test.
    return IsPlaced() && IsShown() && (!checkAncestors || AreAncestorsPlaced());
}

bool CZoneNode::IsPropertyVisible(const KivProperty* property) const
{
    // Asking for visibility also refreshes which edits are enabled, so the answer has a side
    // effect. A node without edits has nothing to refresh.
    if (GetEdits())
    {
        EnableDependents([this](int slot) { return Value(slot).GetEdit(); },
                         [this](SZoneSlot::E slot) { return IsOn(slot); });
    }

    // One node is moved by its own share of the range, which is the generator's to set.
    const int slot = FindSlot(property);
    return slot != MaxDistance && slot != MinDistance && slot != DistanceExponent &&
           IsSlotVisible(slot, IsOn(MeshEnabled), IsPartOfModel());
}

bool CZoneNode::IsGeneratorPropertyVisible(const KivProperty* property,
                                           const CGenerator& generator) const
{
    // Read from the generator's properties, not through IsOn, since the question concerns the
    // generator and not this node.
    const auto isOn = [&](int slot) { return generator.GetProperty(slot)->GetBool(); };
    EnableDependents([&](int slot) { return generator.GetProperty(slot); }, isOn);

    const SMaterialList list = GetMeshList(generator);
    for (size_t row = 0; row < list.GetRowCount(); ++row)
    {
        // A material has no effect while the meshes stay out of the model, so its rows are greyed
        // with the switch.
        list.Material(row).SetEnabled(isOn(IncludeInModel));
    }

    const int slot = generator.FindSlot(property);
    // The share of the range belongs to a single node, so it is hidden here, the reverse of the
    // three range properties that IsPropertyVisible hides.
    return slot != DistanceShare && IsSlotVisible(slot, isOn(MeshEnabled), isOn(IncludeInModel));
}

float CZoneNode::GetReferenceLength(const CGenerator& generator) const
{
    if (!generator.GetProperty(MeshEnabled)->GetBool())
    {
        // The length's square is 2 * pi * radius * radius, so it grows with the disc's area: a
        // radius of 2 gives about 5.01. A negative radius counts like a positive one.
        return std::sqrt(2.0f * c_fPi) * std::abs(generator.GetProperty(Radius)->GetReal());
    }

    float sum = 0.0f;
    for (const CNode* node : generator.GetNodes())
    {
        sum += node->GetLength();
    }
    // The mean length of the nodes. The divisor is at least 1, so a generator without nodes gives
    // 0.
    return sum / std::max(generator.GetNodeCount(), 1);
}

float CZoneNode::GetGenerationMultiplier(const CGenerator& generator) const
{
    const float nearest = generator.GetProperty(MinDistance)->GetReal();
    // The result is at least 1. Distances from 2 to 5 give 4, while a maximum of 2 below a minimum
    // of 5 counts as equal to it and gives 1.
    return std::max(generator.GetProperty(MaxDistance)->GetReal(), nearest) - nearest + 1.0f;
}

void CZoneNode::ResetLodBasisData(CGenerator& generator) const
{
    CSplineProperty& size = *generator.GetCurveProperty(MeshSize);
    const KivBezierSpline& curve = size.EnsureParentSpline();
    // A negative variance would swap the two limits. With a size of 4, a curve from 0.25 to 1 and
    // a variance of -0.5, the sizes run from 0.5 to 4.5.
    const float variance = std::abs(size.GetVariance());
    generator.SetLodBasis({.m_fLargestSize = curve.GetSampleMax() * size.GetValue() + variance,
                           .m_fSmallestSize = curve.GetSampleMin() * size.GetValue() - variance});
}

std::string CZoneNode::GetGeneratorIconFile(const CGenerator& generator) const
{
    // A disc keeps the icon from the class record.
    return generator.GetProperty(MeshEnabled)->GetBool() ? "generator_zone_mesh.tga"
                                                         : CNode::GetGeneratorIconFile(generator);
}

void CZoneNode::OnMeshAssigned(CGenerator& generator) const
{
    // A mesh dropped on a zone that still shows its disc would otherwise have no visible effect.
    generator.GetProperty(MeshEnabled)->SetBool(true);
}

void CZoneNode::OnMaterialAssigned(CGenerator& generator) const
{
    // The rows of materials are enabled by this switch, so a new material needs it on to count.
    generator.GetProperty(IncludeInModel)->SetBool(true);
}

void CZoneNode::AssignMeshToGenerator(int mesh, CGenerator& generator)
{
    // Does more than OnMeshAssigned: it also turns on the placement at the origin and fills the
    // list itself.
    generator.GetProperty(MeshEnabled)->SetBool(true);
    generator.GetProperty(SZoneSlot::PlaceAtOrigin)->SetBool(true);

    const SMaterialList list = GetMeshList(generator);
    // An empty table needs a row first, or the loop below would have nowhere to put the mesh.
    if (list.GetRowCount() == 0)
    {
        list.m_cTable.AddInstance();
    }
    // Each row gets the same mesh, so it makes no difference which row a node uses.
    for (size_t row = 0; row < list.GetRowCount(); ++row)
    {
        list.Geometry(row).SetInt(mesh);
    }
}

void CZoneNode::ClearAssetCaches()
{
    // Results taken from masks may be out of date once assets change. The surface itself is kept.
    m_cSurface.ClearMaskCache();
    CNode::ClearAssetCaches();
}

void CZoneNode::CollectUsedAssets(SUsedAssets& assets) const
{
    // A zone that serves as a guide does not make its material count as used.
    if (IsPartOfModel() && GetMaterial() != c_iNoAsset)
    {
        assets.m_setCopy.insert(GetMaterial());
    }
    CNode::CollectUsedAssets(assets);
}

void CZoneNode::OnComputed()
{
    std::vector<int> collections;
    GetGenerator()->GetActiveCollections(collections);
    // Gives the finished skin of level 0 to each active collection of the generator, which is how
    // collection meshes are filled from the tree. This must wait until the node is computed, and
    // the skin is null if no meshes are placed.
    for (const int collection : collections)
    {
        GetModel()->UpdateMeshAsset(FindSkin(0), collection, m_vecPosition, ERenderPass::Zones);
    }
}

bool CZoneNode::NeedsForceUpdate(int pass) const
{
    const CAssets& assets = GetModel()->GetAssets();
    // Later passes update every zone. In pass 0 a generator that belongs to a collection goes
    // ahead too, because its nodes fill the meshes that others wait for.
    if (pass != 0 || !assets.HasCollectionMeshes() || GetGenerator()->IsInAnyCollection())
    {
        return true;
    }
    // In pass 0 a zone is held back if a collection's force affects it or if it shows a
    // collection's mesh, since either may still change during that pass. A disc whose list names
    // such a mesh is not held back for it.
    return !IsAffectedByCollectionForce() &&
           !(IsOn(MeshEnabled) && assets.IsCollectionMesh(GetMeshAsset()));
}
