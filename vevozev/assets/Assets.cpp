/*
 * Creates, removes and looks up the records of the library. The Add methods answer an index, good
 * for At straight away, while records refer to each other by id. Such an id may outlive its
 * record, so the lookups here answer an unknown one with a harmless default instead of failing.
 */
#include "assets/Assets.h"

#include "core/KivSysApp.h"

CAssets::CAssets(CTreeModel* model) : m_pTreeModel(model)
{
    // This reference is finished with before the next colour set is added, since growing the list
    // may move its records.
    SColorSet& bark = *m_cColorSets.At(AddColorSet("Bark"));
    bark.Culling = CULL_BACK;
    bark.UseTransmission = false;

    AddColorSet("Leaves");
    AddColorSet("Fronds");
    AddMask("Terrain");
}

KivGuid CAssets::GetClassId() const
{
    return KivGuid{{0x34cc16bd, 0x4939a54f, 0x5726f5a3, 0xf18fe50d}};
}

void CAssets::RebuildIdMaps()
{
    m_cColorSets.RebuildIndex();
    m_cMaterials.RebuildIndex();
    m_cMeshes.RebuildIndex();
    m_cRoughnessMaps.RebuildIndex();
    m_cApexEmitters.RebuildIndex();
    m_cMasks.RebuildIndex();
    // Makes the next request for a mesh go through the list again instead of relying on what was
    // prepared before.
    m_eMeshState = EMeshState::Unknown;
}

void CAssets::Clear()
{
    m_cColorSets.Clear();
    m_cMaterials.Clear();
    m_cMeshes.Clear();
    m_cRoughnessMaps.Clear();
    m_cApexEmitters.Clear();
    // Both sets hold ids of records that are now gone. A new record may get the same id and would
    // be taken for an open collection or a displacing material.
    m_setOpenCollections.clear();
    m_setDisplacingMaterials.clear();
}

int CAssets::AddColorSet(const std::string& name, int id)
{
    return m_cColorSets.Add(name, id, {});
}

int CAssets::AddMaterial(const std::string& name, int id)
{
    SMaterial material;
    for (STextureLayer& layer : material.Layers)
    {
        layer.SubstanceOutput = -1;
    }
    return m_cMaterials.Add(name, id, material);
}

int CAssets::AddMesh(const std::string& name, int id)
{
    SMeshAsset mesh;
    for (SMeshGeometry& level : mesh.Lods)
    {
        // A level without geometry starts with boxes whose two corners coincide.
        level.Extents = level.OrigExtents = KivBox{KivVec3(), KivVec3()};
    }
    return m_cMeshes.Add(name, id, mesh);
}

int CAssets::AddRoughnessMap(const std::string& name, int id)
{
    return m_cRoughnessMaps.Add(name, id, {});
}

int CAssets::AddApexEmitter(const std::string& name, int id)
{
    SApexEmitter emitter;
    // A new emitter points at the first mesh and the first material. If a list is empty, At gives
    // null and the emitter keeps its default id.
    if (const SMeshAsset* mesh = m_cMeshes.At(0))
    {
        emitter.MeshID = mesh->ID;
    }
    if (const SMaterial* material = m_cMaterials.At(0))
    {
        emitter.MaterialID = material->ID;
    }
    return m_cApexEmitters.Add(name, id, emitter);
}

int CAssets::AddMask(const std::string& name, int id)
{
    return m_cMasks.Add(name, id, {});
}

int CAssets::AddPlainColorSet(const std::string& name)
{
    SColorSet& set = *m_cColorSets.At(AddColorSet(name));
    set.Contrast = 0.0f;
    set.UseSpecular = false;
    set.UseTransmission = false;
    return set.ID;
}

void CAssets::RemoveColorSet(int index)
{
    const SColorSet* set = m_cColorSets.At(index);
    if (set == nullptr)
    {
        return;
    }
    for (SMaterial& material : GetMaterials())
    {
        if (material.ColorID == set->ID)
        {
            material.ColorID = c_iNoAsset;
        }
    }
    // Removal comes last, because the loop above still reads the id through a pointer into this
    // list.
    m_cColorSets.Remove(index);
}

bool CAssets::IsColorSetInUse(int id) const
{
    const std::vector<SMaterial>& materials = m_cMaterials.Records();
    // Materials without a colour set hold c_iNoAsset, so a search for it would report "None" as in
    // use.
    return id != c_iNoAsset &&
           std::ranges::find(materials, id, &SMaterial::ColorID) != materials.end();
}

const SColorSet& CAssets::GetColorSet(int id) const
{
    // Static because callers get a reference to it, which has to outlive the call.
    static const SColorSet none = {
        .Name = "None", .ID = c_iNoAsset, .LightScalar = 1.3f, .UseTransmission = false};
    const SColorSet* set = m_cColorSets.Find(id);
    return set != nullptr ? *set : none;
}

bool CAssets::AreBackFacesVisible(int materialId) const
{
    const SMaterial* material = GetMaterial(materialId);
    // An unknown material counts as visible from behind. One with an unknown colour set is judged
    // by the culling of the "None" set.
    return material == nullptr || GetColorSet(material->ColorID).Culling != CULL_BACK;
}

bool CAssets::GetBlendBranchIntersections(int materialId) const
{
    const SMaterial* material = GetMaterial(materialId);
    return material != nullptr && material->BlendBranchIntersections;
}

bool CAssets::HasDetailTexture(int materialId) const
{
    const SMaterial* material = GetMaterial(materialId);
    if (material == nullptr)
    {
        return false;
    }
    const STextureLayer& detail = material->Layers[LAYER_DETAIL];
    // The switch of the detail layer governs both textures, and a detail normal map alone is
    // enough. The switch of the detail normal layer itself is not asked.
    return detail.Enabled &&
           (detail.Texture.IsValid() || material->Layers[LAYER_DETAIL_NORMAL].Texture.IsValid());
}

float CAssets::GetUnwrapScale(int materialId) const
{
    const SMaterial* material = GetMaterial(materialId);
    return material != nullptr ? material->UnwrapScale : 1.0f;
}

KivVector2 CAssets::GetDiffuseTextureSize(int materialId) const
{
    const SMaterial* material = GetMaterial(materialId);
    if (material == nullptr || !material->Layers[LAYER_DIFFUSE].Texture.IsValid())
    {
        return {128.0f, 128.0f};
    }
    const KivTexture& texture = material->Layers[LAYER_DIFFUSE].Texture;
    return {static_cast<float>(texture.GetWidth()), static_cast<float>(texture.GetHeight())};
}

void CAssets::SetMaterialColorSet(int materialId, int colorSetId)
{
    if (SMaterial* material = GetMaterial(materialId))
    {
        // Comes before the assignment so that the step can hold the old colour set, and inside the
        // test so that an unknown id adds no step.
        KivSysApp::Get().AddUndoStep(this, "dropped color set");
        material->ColorID = colorSetId;
    }
}
