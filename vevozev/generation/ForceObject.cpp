/*
 * Creates the properties of a force and turns edits of them into work for the force and its model.
 * Once the constructor has finished, OnUpdate copies the property values into plain members, sets
 * which properties are enabled, and sorts the changes by what they call for: a mesh rebuild, a
 * batch rebuild or a new compute. Mesh rebuilds are only flagged here and carried out when the
 * meshes are next asked for. The asset functions refill the lists of choices, take what is dropped
 * on the force, and feed its mesh to the collections that are switched on for it.
 */
#include "generation/ForceObject.h"

#include "assets/AssetChoices.h"
#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "generation/PropertyChanges.h"
#include "math/PackedColor.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"

#include <cassert>

namespace
{

// Decides whether Add marks a property as basic.
enum class EShown
{
    Always,
    WhenAdvanced
};

// Only the lower end is set, and it includes 0; the upper end keeps the default of KivRange.
constexpr KivRange c_sPositive{.m_fMinimum = 0.0f};
constexpr KivRange c_sFraction{0.0f, 1.0f};
constexpr uint32_t c_uiDefaultMeshColor = 0xB28C7F7F;
constexpr int c_iMostIterations = 1073741823;

KivProperty* Add(CForceObject& force, const char* name, const KivVariant& value, EShown shown)
{
    // The type of the property comes from the default value, so the literal matters: 30 makes an
    // integer property and 30.0f a real one.
    KivProperty* const property = force.AddProperty(name, value.GetType(), KPF_SAVED);
    property->SetValue(value);
    property->SetBasic(shown == EShown::Always);
    return property;
}

KivProperty* AddReal(CForceObject& force, const char* name, float value, const KivRange& range,
                     EShown shown)
{
    KivProperty* const property = Add(force, name, value, shown);
    // The default is set before the limits are, so it should lie within the range itself.
    property->SetClampReal(range.m_fMinimum, range.m_fMaximum);
    return property;
}

KivProperty* AddChoice(CForceObject& force, const char* name, KivEnumeration options, EShown shown)
{
    // A choice starts at the value 0, and callers that want another start set it afterwards.
    KivProperty* const property = Add(force, name, 0, shown);
    property->SetEnumeration(std::move(options.m_vNames), std::move(options.m_vValues));
    return property;
}

KivEnumeration ListForceTypes()
{
    KivEnumeration types;
    // Each name is stored with its enum value, so the order here affects only the list and not
    // what a saved value means.
    for (const EForceType type : {FT_DIRECTION, FT_MAGNET, FT_GNARL, FT_TWIST, FT_CURL, FT_PLANAR,
                                  FT_RETURN, FT_SEASON_LIGHT, FT_MESH})
    {
        types.m_vNames.emplace_back(GetForceTypeName(type));
        types.m_vValues.push_back(type);
    }
    return types;
}

/// Forces that are made one after another can be told apart.
void SetNextColor(KivProperty& property)
{
    constexpr KivVec3 colors[] = {
        {0.75f, 1.0f, 1.0f}, {1.0f, 0.88f, 0.75f}, {0.75f, 1.0f, 0.75f}, {1.0f, 0.75f, 1.0f}};
    static size_t forcesMade = 0;

    // The counter is shared by all the forces made while the program runs. After four forces the
    // colors repeat: the fifth takes index 4 % 4 = 0.
    const KivVec3& color = colors[forcesMade++ % std::size(colors)];
    property.SetColor(color.x, color.y, color.z, 1.0f);
}

bool IsPlacementChanged(const KivTransform& object)
{
    for (int index = 0; index < KivTransform::TRANSFORM_PROPERTY_COUNT; ++index)
    {
        if (object.GetTransformProperty(KivTransform::ETransformProperty(index))->IsChanged())
        {
            return true;
        }
    }
    return false;
}

template <typename TChoice>
TChoice GetChoice(const KivProperty* property)
{
    // The stored integer is cast unchecked, so the names and values offered for a choice must
    // agree with the enum that it is read as.
    return static_cast<TChoice>(property->GetInt());
}

void Multiply(KivProperty* property, float factor)
{
    property->SetReal(property->GetReal() * factor);
}

} // namespace

// ---- Construction

CForceObject::CForceObject(CTreeModel* model) : m_pTreeModel(model)
{
    assert(m_pTreeModel);
    CreateForceProperties();
    CreateMeshProperties();
    CreateAttenuationProperties();
    AddTransformProperties(true, true, true);
    MakeTransformAdvanced();
    SetBoundingBox({{}, {}});

    // OnUpdate returns early while m_bInitialized is false, so no change reaches the model from
    // here, and the two calls below have to be made by hand. Their order matters, because
    // UpdateEnables reads members that CacheProperties fills.
    Update();
    CacheProperties();
    UpdateEnables();
    m_bInitialized = true;
}

void CForceObject::CreateForceProperties()
{
    using enum EShown;
    SForceObjectProperties& own = m_sProperties;
    own.m_pEnabled = Add(*this, "Force:Enabled", true, Always);
    own.m_pType = AddChoice(*this, "Force:Type", ListForceTypes(), Always);
    own.m_pStrength = Add(*this, "Force:Strength", 0.5f, Always);
    own.m_pColor = Add(*this, "Force:Color", KivVariant(KPT_COLOR), WhenAdvanced);
    SetNextColor(*own.m_pColor);
    own.m_pIndicatorScale =
        AddReal(*this, "Force:Indicator scale", 1.0f, c_sPositive, WhenAdvanced);
}

// The prefixes in these names carry meaning: IsPropertyVisible shows what starts with "Mesh:" for
// mesh forces only, and ShadesMesh takes "Mesh:Material:" as shading. Renaming a property can
// therefore change how it behaves.
void CForceObject::CreateMeshProperties()
{
    using enum EShown;
    SForceObjectProperties& own = m_sProperties;
    own.m_pIncludeInModel = Add(*this, "Mesh:Include in model", false, Always);
    // Only "None" is offered until UpdateMeshChoices fills in the meshes of the model.
    own.m_pMesh = AddChoice(*this, "Mesh:Mesh", {{"None"}, {}}, Always);
    own.m_pForceAction =
        AddChoice(*this, "Mesh:Force action", {{"Avoid", "Attract", "None"}, {}}, Always);
    // The start value 0 would select "Avoid", the first name in the list.
    own.m_pForceAction->SetInt(static_cast<int>(EMeshForceAction::None));
    own.m_pCollideAction = AddChoice(*this, "Mesh:Collide action",
                                     {{"None", "Obstruct", "Prune", "Stop"}, {}}, Always);
    own.m_pKeepAction =
        AddChoice(*this, "Mesh:Keep action", {{"All", "Hits", "Misses"}, {}}, Always);
    own.m_pObstructionDistance = Add(*this, "Mesh:Obstruction distance", 0.0f, WhenAdvanced);
    own.m_pMaxIterations = Add(*this, "Mesh:Max iterations", 30, WhenAdvanced);
    own.m_pMaxIterations->SetClampInt(1, c_iMostIterations);
    own.m_pMaxAngle = AddReal(*this, "Mesh:Max angle", 0.5f, c_sFraction, WhenAdvanced);
    // The values are listed explicitly here, so the property stores the CR_ code itself and not
    // the position of the name.
    own.m_pGiveUpAction =
        AddChoice(*this, "Mesh:Give up action",
                  {{"None", "Prune", "Stop", "Destroy"}, {CR_NONE, CR_PRUNE, CR_STOP, CR_DESTROY}},
                  WhenAdvanced);
    own.m_pAmbientOccluder = Add(*this, "Mesh:Ambient occluder", false, WhenAdvanced);

    own.m_pLevelOfDetail = AddSplineProperty(*this, "Mesh:Level of detail",
                                             {.m_bHasValue = false, .m_bHasProfileCurve = true});
    // ChooseGeometry takes 1 minus the curve as the coarseness, so a curve falling from 1 to 0
    // gives LOD 0 the finest geometry and the last LOD the coarsest.
    own.m_pLevelOfDetail->SetProfileSpline(KivCurvePreset::LinearDecay);
    own.m_pLevelOfDetail->SetBasic(false);

    own.m_pMaterial = AddChoice(*this, "Mesh:Material:Material", {{"None"}, {}}, Always);
    own.m_pMeshColor =
        Add(*this, "Mesh:Material:Color", KivVariant::FromColor(c_uiDefaultMeshColor), Always);
    own.m_pOcclusionOffset =
        Add(*this, "Mesh:Material:Ambient Occlusion:Offset", 0.3f, WhenAdvanced);
    own.m_pOcclusionContrast =
        AddReal(*this, "Mesh:Material:Ambient Occlusion:Contrast", 1.0f, c_sPositive, WhenAdvanced);
    own.m_pOcclusionMin =
        AddReal(*this, "Mesh:Material:Ambient Occlusion:Min", 0.1f, c_sFraction, WhenAdvanced);
    own.m_pOcclusionMax =
        AddReal(*this, "Mesh:Material:Ambient Occlusion:Max", 1.0f, c_sFraction, WhenAdvanced);
}

void CForceObject::CreateAttenuationProperties()
{
    using enum EShown;
    SForceObjectProperties& own = m_sProperties;
    own.m_pAttenuationType =
        AddChoice(*this, "Attenuation:Type", {{"None", "Linear", "Quadratic", "Hard"}, {}}, Always);
    own.m_pAttenuationDistance = AddReal(*this, "Attenuation:Distance", 15.0f, c_sPositive, Always);
    own.m_pFalloffDistance =
        AddReal(*this, "Attenuation:Falloff distance", 5.0f, c_sPositive, WhenAdvanced);
    own.m_pAttenuationIndicator = AddChoice(*this, "Attenuation:Indicator",
                                            {{"Selected", "Always", "Never"}, {}}, WhenAdvanced);
}

KivGuid CForceObject::GetClassId() const
{
    return KivGuid{{0x2D9CDDE9, 0x4AE630E3, 0x1502FD8C, 0xCA17F4D5}};
}

bool CForceObject::SetName(const std::string& name)
{
    // The model may alter the name to keep it unique, so the force can end up with another name
    // than the one passed in.
    const bool renamed = KivDisplayObject::SetName(m_pTreeModel->MakeUniqueName(name, this));
    // The constructor's own naming, if there is any, must not be reported as a change of the
    // model's forces.
    if (m_bInitialized)
    {
        m_pTreeModel->MarkForcesChanged();
    }
    return renamed;
}

bool CForceObject::SetSelected(bool selected)
{
    if (selected)
    {
        // Selecting a hidden force brings it back into view; deselecting does not hide it again.
        SetHidden(false);
    }
    return KivDisplayObject::SetSelected(selected);
}

// ---- Properties

bool CForceObject::IsPropertyVisible(const KivProperty* property) const
{
    // Collection entries are looked up before the name is tested. Their names start with "Mesh:"
    // too, yet they are to be seen for every type of force, as long as their mesh is a collection.
    const auto entry =
        std::ranges::find(m_vCollectionEntries, property, &SCollectionEntry::m_pProperty);
    if (entry != m_vCollectionEntries.end())
    {
        return m_pTreeModel->GetAssets().IsCollectionMesh(entry->m_iId);
    }
    return IsMeshForce() || !property->GetName().starts_with("Mesh:");
}

EForceType CForceObject::GetForceType() const
{
    return GetChoice<EForceType>(m_sProperties.m_pType);
}

void CForceObject::SetForceType(EForceType type)
{
    m_sProperties.m_pType->SetInt(type);
    // The pending update goes first because OnUpdate renames a force whose type has changed; the
    // name set below then has the last word.
    UpdateIfPending();
    SetName(GetForceTypeName(type));
}

bool CForceObject::IsIncludedMesh(bool requireMaterial) const
{
    return IsMeshForce() && m_sProperties.m_pIncludeInModel->GetBool() &&
           (!requireMaterial || GetMaterial() > c_iNoAsset);
}

bool CForceObject::IsAmbientOccluder() const
{
    // A mesh that is part of the model occludes whatever its own switch says, which is why
    // UpdateEnables disables that switch for it.
    return IsIncludedMesh() || (IsMeshForce() && m_sProperties.m_pAmbientOccluder->GetBool());
}

int CForceObject::GetForceMeshIndex() const
{
    // The property keeps its mesh when the type changes, so the type is tested here to keep other
    // forces from using it.
    return IsMeshForce() ? m_sProperties.m_pMesh->GetInt() : -1;
}

int CForceObject::GetMaterial() const
{
    return m_sProperties.m_pMaterial->GetInt();
}

void CForceObject::SetGuideMeshPreset()
{
    m_sProperties.m_pForceAction->SetInt(static_cast<int>(EMeshForceAction::Attract));
    m_sProperties.m_pCollideAction->SetInt(static_cast<int>(ECollideAction::Obstruct));
}

void CForceObject::SetSceneMeshPreset()
{
    m_sProperties.m_pIncludeInModel->SetBool(true);
    m_sProperties.m_pAmbientOccluder->SetBool(true);
}

void CForceObject::ScaleProperties(float factor)
{
    // With a factor of 2, the default reach of 15 and falloff of 5 become 30 and 10, so the
    // falloff keeps its share of the reach. The uniform scale is multiplied for mesh forces only.
    Multiply(m_sProperties.m_pFalloffDistance, factor);
    Multiply(m_sProperties.m_pAttenuationDistance, factor);
    SetTranslation(GetTranslation() * factor);
    if (IsMeshForce())
    {
        Multiply(GetTransformProperty(SCALE_UNIFORM), factor);
    }
}

// ---- Changes

void CForceObject::OnUpdate()
{
    KivDisplayObject::OnUpdate();
    if (!m_bInitialized)
    {
        return;
    }

    CacheProperties();
    UpdateEnables();
    NoteCollectionChanges();
    NoteChanges();

    const SForceObjectProperties& own = m_sProperties;
    KivSysApp& app = KivSysApp::Get();
    if (own.m_pType->IsChanged())
    {
        // A document brings the force's own name, which the name of the type must not replace.
        if (!app.IsReadingDocument())
        {
            SetName(GetForceTypeText());
        }
        app.RefreshPropertyBar(true, false);
    }
    // UpdateEnables derives the state of other properties from these four, so the property bar has
    // to show them afresh.
    if (AnyChanged(
            {own.m_pAttenuationType, own.m_pIncludeInModel, own.m_pCollideAction, own.m_pMaterial}))
    {
        app.RefreshPropertyBar(false, false);
    }
    app.RequestRedraw();
}

void CForceObject::CacheProperties()
{
    const SForceObjectProperties& own = m_sProperties;
    m_bEnabled = own.m_pEnabled->GetBool();
    m_eType = GetForceType();
    m_fStrength = own.m_pStrength->GetReal();

    const float reach = own.m_pAttenuationDistance->GetReal();
    m_sAttenuation = {.m_eType = GetChoice<EAttenuationType>(own.m_pAttenuationType),
                      .m_fStart = std::max(reach - own.m_pFalloffDistance->GetReal(), 0.0f),
                      .m_fEnd = reach};

    m_eForceAction = GetChoice<EMeshForceAction>(own.m_pForceAction);
    m_eCollideAction = GetChoice<ECollideAction>(own.m_pCollideAction);
    m_eKeepAction = GetChoice<EKeepAction>(own.m_pKeepAction);
    m_sObstruction = {.m_fRampDistance = own.m_pObstructionDistance->GetReal(),
                      .m_iMaxIterations = own.m_pMaxIterations->GetInt(),
                      .m_fMaxAngle = own.m_pMaxAngle->GetReal(),
                      .m_eGiveUp = GetChoice<EGiveUpAction>(own.m_pGiveUpAction)};
}

void CForceObject::UpdateEnables()
{
    const auto enable = [](bool enabled, std::initializer_list<KivProperty*> properties)
    {
        for (KivProperty* property : properties)
        {
            property->SetEnabled(enabled);
        }
    };

    const SForceObjectProperties& own = m_sProperties;
    const bool included = own.m_pIncludeInModel->GetBool();
    enable(!included, {own.m_pAmbientOccluder});
    enable(included, {own.m_pMaterial});
    // The plain color can be edited only while no material is chosen.
    enable(GetMaterial() == c_iNoAsset, {own.m_pMeshColor});
    enable(IsIncludedMesh(true), {own.m_pOcclusionOffset, own.m_pOcclusionContrast,
                                  own.m_pOcclusionMin, own.m_pOcclusionMax});
    enable(m_eCollideAction != ECollideAction::None, {own.m_pKeepAction});
    enable(
        m_eCollideAction == ECollideAction::Obstruct,
        {own.m_pObstructionDistance, own.m_pMaxIterations, own.m_pMaxAngle, own.m_pGiveUpAction});
    enable(m_sAttenuation.m_eType != EAttenuationType::None,
           {own.m_pAttenuationDistance, own.m_pAttenuationIndicator});
    enable(m_sAttenuation.HasFalloff(), {own.m_pFalloffDistance});
}

void CForceObject::NoteCollectionChanges()
{
    // The type and the mesh bear on what this force feeds to its collections, so a change matters
    // only if one of them is switched on.
    if (AnyChanged({m_sProperties.m_pMesh, m_sProperties.m_pType}) &&
        CollectionEntriesAnyOn(m_vCollectionEntries))
    {
        m_pTreeModel->RequestCompute();
    }
    if (KivSysApp::Get().IsReadingDocument())
    {
        return;
    }
    const auto changed =
        std::ranges::find_if(m_vCollectionEntries, [](const SCollectionEntry& entry)
                             { return entry.m_pProperty->IsChanged(); });
    if (changed != m_vCollectionEntries.end())
    {
        // The rebuild leaves a mesh alone that is no collection.
        m_pTreeModel->RequestCollectionRebuild(changed->m_iId);
        m_pTreeModel->RequestCompute();
    }
}

bool CForceObject::ShadesMesh(const KivProperty* property) const
{
    // Including the mesh counts as shading because BuildLodMeshes picks the occlusion parameters
    // by it.
    return property == m_sProperties.m_pIncludeInModel ||
           property->GetName().starts_with("Mesh:Material:");
}

bool CForceObject::IsCosmetic(const KivProperty* property) const
{
    const SForceObjectProperties& own = m_sProperties;
    // What is not listed here is taken to affect growth, so a new property queues a force edit at
    // each change unless it is added.
    return ShadesMesh(property) || property == own.m_pColor || property == own.m_pIndicatorScale ||
           property == own.m_pAmbientOccluder;
}

void CForceObject::NoteChanges()
{
    bool shadingChanged = false;
    bool growthChanged = false;
    for (const KivProperty* property : GetProperties())
    {
        if (property->IsChanged())
        {
            // A property raises at most one of the two flags, since IsCosmetic covers everything
            // that ShadesMesh accepts.
            shadingChanged |= ShadesMesh(property);
            growthChanged |= !IsCosmetic(property);
        }
    }

    // The octree is too dear to build for every step of a slider that leaves the shape alone.
    const SForceObjectProperties& own = m_sProperties;
    const bool meshChanged = AnyChanged({own.m_pType, own.m_pMesh});
    // Both flags are only ever added to here, so a rebuild still outstanding from an earlier
    // change is not lost. A new placement concerns the force mesh alone, because the LOD meshes
    // are kept unplaced.
    m_bRebuildForceMesh |= meshChanged || IsPlacementChanged(*this);
    m_bRebuildLodMeshes |= meshChanged || shadingChanged || own.m_pLevelOfDetail->IsChanged();
    if (AnyChanged({own.m_pAttenuationDistance, own.m_pFalloffDistance}))
    {
        m_pDrawBuffers.reset();
    }

    if (shadingChanged)
    {
        m_pTreeModel->OnNodePropertyChanged();
    }
    if (own.m_pIncludeInModel->IsChanged())
    {
        // The statistics are counted along with the batches.
        m_pTreeModel->RequestBatchRebuild();
    }
    if (growthChanged)
    {
        m_pTreeModel->QueueForceEdit(this);
    }
}

// Not passed on: what hangs below a force does not move with it.
void CForceObject::OnTransformChanged(bool /*fromParent*/)
{
    // ContributeToCollections passes on the world matrix, so moving the force alters the
    // collections that it feeds.
    if (!m_bCollectionMesh && CollectionEntriesAnyOn(m_vCollectionEntries))
    {
        m_pTreeModel->RequestCompute();
    }
}

// ---- Assets

void CForceObject::UpdateMeshChoices(const AssetNames& meshes)
{
    CAssetChoices({{"None", c_iNoAsset}}, meshes).OfferIn(*m_sProperties.m_pMesh);
    // The chosen index may stand for other geometry now, or its asset may only just have arrived,
    // so both kinds of mesh are due even if the property keeps its value.
    m_bRebuildForceMesh = true;
    m_bRebuildLodMeshes = true;

    BuildCollectionProperties(*this, m_vCollectionEntries, meshes, "Mesh:Collections:");
    if (KivSysApp::Get().IsReadingDocument())
    {
        Update();
    }
}

void CForceObject::UpdateMaterialChoices(const AssetNames& materials)
{
    CAssetChoices({{"None", c_iNoAsset}}, materials).OfferIn(*m_sProperties.m_pMaterial);
}

void CForceObject::OnMaterialDropped(int material)
{
    if (IsMeshForce())
    {
        // The undo step is added before the first change, while the force still has the values to
        // go back to.
        KivSysApp::Get().AddUndoStep(this, "dropped material");
        m_sProperties.m_pMaterial->SetInt(material);
        // The material property is enabled only for an included mesh, so a dropped material
        // includes the mesh as well.
        m_sProperties.m_pIncludeInModel->SetBool(true);
        KivSysApp::Get().RefreshPropertyBar(false, false);
    }
}

void CForceObject::OnMeshDropped(int mesh)
{
    if (IsMeshForce())
    {
        KivSysApp::Get().AddUndoStep(this, "dropped mesh");
        m_sProperties.m_pMesh->SetInt(mesh);
    }
}

void CForceObject::OnColorSetDropped(int colorSet)
{
    if (IsMeshForce())
    {
        // This changes the material in the assets and not the force, so it shows wherever that
        // material is used.
        m_pTreeModel->GetAssets().SetMaterialColorSet(GetMaterial(), colorSet);
    }
}

int CForceObject::EnableCollection(int mesh)
{
    SwitchOnCollection(m_vCollectionEntries, mesh);
    // The result counts all the entries, whether switched on or not.
    return static_cast<int>(m_vCollectionEntries.size());
}

void CForceObject::AddToCollections(std::set<int>& collections) const
{
    std::vector<int> ids;
    CollectionEntriesActiveIds(m_vCollectionEntries, ids);
    // The ids join what the set already holds, so one set can gather the collections of several
    // forces without duplicates.
    collections.insert(ids.begin(), ids.end());
}

void CForceObject::ContributeToCollections()
{
    std::set<int> collections;
    AddToCollections(collections);

    // Feeding its own mesh would double that at every compute.
    collections.erase(GetForceMeshIndex());

    // The skin is taken as `UpdateForceFrame` left it, before the collections were emptied.
    const CSkin* const skin = m_vLodMeshes.empty() ? nullptr : &m_vLodMeshes.front();
    const KivMatrix4 world = ComputeWorldMatrix();
    for (const int collection : collections)
    {
        // The LOD 0 skin goes out unplaced, with the world matrix beside it. The pointer is null
        // if no LOD mesh exists yet.
        m_pTreeModel->UpdateMeshAsset(skin, collection, world.GetTranslation(), ERenderPass::Meshes,
                                      &world);
    }
}
