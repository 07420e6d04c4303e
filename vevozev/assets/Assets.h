#pragma once

#include "assets/ApexEmitter.h"
#include "assets/AssetList.h"
#include "assets/ColorSet.h"
#include "assets/DefaultTextures.h"
#include "assets/Mask.h"
#include "assets/Material.h"
#include "assets/MaterialExport.h"
#include "assets/MeshAsset.h"
#include "nodes/RenderPass.h"
#include "scene/KivDisplayObject.h"

#include <atomic>
#include <mutex>
#include <set>

class CShaderManager;
class CSkin;
class CTreeModel;

/// How the geometry that a material is applied for is shown.
struct SMaterialDrawOptions
{
    bool m_bUntextured = false;
    bool m_bNodeSelected = false;
    bool m_bSelected = false;
    bool m_bSecondary = false; ///< Takes the paler highlight.
};

/// A material as it was bound for drawing.
struct SMaterialBinding
{
    bool operator==(const SMaterialBinding&) const = default;

    int m_iMaterialId = c_iNoAsset;
    int m_iContext = -1; ///< The slot of the node's property that holds the material, or -1.
};

/// Whether the name is printable ASCII, as the library requires; if not, an error is printed.
bool IsValidAssetFilename(const std::string& fileName);

/// The library of one model: its colour sets, materials, meshes, displacement maps, emitters and
/// masks. Everything else refers to these by id, and an unknown id is never an error.
///
/// While the model computes, workers may call the lookups and the samplers and append to
/// collections. All else belongs to the main thread, and only the drawing section needs a context.
class CAssets : public KivDisplayObject
{
public:
    static constexpr int c_iAllLods = -1;

    /// Starts with the colour sets "Bark", "Leaves" and "Fronds" and the mask "Terrain".
    explicit CAssets(CTreeModel* model);

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Assets"; }

    /// The model that owns the library; null for one that stands alone.
    CTreeModel* GetTreeModel() const { return m_pTreeModel; }

    // ---- The lists, in the user's order. Records are edited in place.

    std::vector<SColorSet>& GetColorSets() { return m_cColorSets.Records(); }
    std::vector<SMaterial>& GetMaterials() { return m_cMaterials.Records(); }
    std::vector<SMeshAsset>& GetMeshes();
    std::vector<SRoughnessMap>& GetRoughnessMaps() { return m_cRoughnessMaps.Records(); }
    std::vector<SApexEmitter>& GetApexEmitters() { return m_cApexEmitters.Records(); }
    std::vector<SMask>& GetMasks() { return m_cMasks.Records(); }

    /// Call after reordering a list or changing an id.
    void RebuildIdMaps();

    /// Empties every list but the masks.
    void Clear();

    /// Each answers the record's INDEX. An id that is in the list renames its record, and -1 takes
    /// a new one. A name that another record has is renumbered.
    int AddColorSet(const std::string& name, int id = -1);
    int AddMaterial(const std::string& name, int id = -1);
    int AddMesh(const std::string& name, int id = -1);
    int AddRoughnessMap(const std::string& name, int id = -1);
    int AddApexEmitter(const std::string& name, int id = -1);
    int AddMask(const std::string& name, int id = -1);

    /// A set without highlights, transmission or contrast, for baked textures. Answers its ID.
    int AddPlainColorSet(const std::string& name);

    /// Named after the file, with the "_Normal", "_Spec" and "_Detail" maps that lie beside it.
    /// Answers its ID, or -1 for a name that cannot be used. A colour set of -1 is none.
    int AddMaterialFromTexture(const std::string& diffusePath, int colorSetId,
                               bool enableNormalAndSpecular);

    /// By index. Materials let go of a removed colour set; all other references go stale.
    void RemoveColorSet(int index);
    void RemoveMaterial(int index) { m_cMaterials.Remove(index); }
    void RemoveMesh(int index) { m_cMeshes.Remove(index); }
    void RemoveApexEmitter(int index) { m_cApexEmitters.Remove(index); }
    void RemoveRoughnessMap(int index) { m_cRoughnessMaps.Remove(index); }
    void RemoveMask(int index) { m_cMasks.Remove(index); }

    AssetNames GetColorSetNames() const { return m_cColorSets.GetNames(); }
    AssetNames GetMaterialNames() const { return m_cMaterials.GetNames(); }
    AssetNames GetMeshNames() const { return m_cMeshes.GetNames(); }
    AssetNames GetRoughnessMapNames() const { return m_cRoughnessMaps.GetNames(); }
    AssetNames GetMaskNames() const { return m_cMasks.GetNames(); }

    /// A set that no material names may be removed without a warning.
    bool IsColorSetInUse(int id) const;

    // ---- Lookups by id. Pointers are null for an unknown one, and last until a list changes.

    /// Readies the meshes, and the displacement images known to be in use, so that workers find
    /// nothing left to build or to wait for. Quads are built or dropped as the model wants them.
    void PrepareForCompute();

    /// The built-in "None" set for an unknown id.
    const SColorSet& GetColorSet(int id) const;

    SMaterial* GetMaterial(int id) { return m_cMaterials.Find(id); }
    const SMaterial* GetMaterial(int id) const { return m_cMaterials.Find(id); }
    const SMask* GetMask(int id) const { return m_cMasks.Find(id); }

    /// With its radii and, if the model draws meshes as quads, with those unless they are skipped.
    const SMeshAsset* GetMesh(int id, bool skipQuads = false);

    bool IsCollectionMesh(int id) const;
    bool HasCollectionMeshes() const;

    /// The most vertices that a level of the mesh holds; 0 for an unknown id.
    size_t CountMeshVertices(int id) const;

    bool AreBackFacesVisible(int materialId) const;
    bool GetBlendBranchIntersections(int materialId) const;
    bool HasDetailTexture(int materialId) const;
    float GetUnwrapScale(int materialId) const;

    /// In pixels; 128 by 128 without a texture.
    KivVector2 GetDiffuseTextureSize(int materialId) const;

    // ---- Materials and their textures

    /// Records an undo step first.
    void SetMaterialColorSet(int materialId, int colorSetId);

    /// Moves a material, or with null all, to the ".sbsar" files that lie beside its textures.
    void SwitchToSubstances(SMaterial* material);

    void RequestTextureRefresh() { m_bTexturesChanged = true; }
    bool IsTexturesChanged() const { return m_bTexturesChanged; }

    /// If requested, loads the layers that wait for it and tells the model. Geometry depends on the
    /// textures, so this comes before a compute, with or without a window.
    void RefreshMaterialTextures();

    /// After a refresh, filters every loaded layer without anisotropy. Needs the model's context
    /// current, so the model calls it before it draws; a refresh may come without a window.
    void ApplyPendingAnisotropy();

    static void LoadLayerTexture(SMaterial& material, int layer);

    /// Every layer of that file is loaded again at the next refresh. Purge the texture cache in
    /// between, or they will get the same pixels.
    void ReloadTextureFile(const std::string& fileName);

    // ---- Meshes. See also MeshProcessing.h and MeshQuads.h.

    /// Reads one level, or all, from its file; a failure is reported and leaves the level empty.
    /// True when the last of them has geometry, and for an embedded mesh, which is not read.
    bool LoadMesh(SMeshAsset& mesh, int lod = c_iAllLods);

    void UpdateMeshQuads(bool build);

    /// "mesh: file" for each level that is neither in memory nor on the disk.
    std::vector<std::string> GetMissingMeshFiles() const;

    /// Switching it on empties the mesh, and switching it off reads the files again.
    void SetMeshCollection(SMeshAsset& mesh, bool on);
    void ResetCollectionMeshes(const std::set<int>& meshIds);

    /// Adds a skin, which may be null, to a collection. The geometry lands in the order of the
    /// calls, and nobody may be reading that mesh meanwhile. The collection is brought to unit size
    /// when a mesh is next asked for.
    void AppendToCollectionMesh(const CSkin* skin, int meshId, const KivVec3& nodePoint,
                                ERenderPass kind, const KivMatrix4* transform = nullptr);

    // ---- Displacement maps and masks

    /// A file that is named and cannot be used is reported.
    static bool LoadRoughnessImage(SRoughnessMap& map);
    static bool LoadMaskImage(SMask& mask);

    /// 0 without an image.
    static float SampleMask(const SMask& mask, float u, float v);

    /// `source` is the id of a map, `c_iNoiseDisplacement` or `c_iMaterialDisplacement`. Where
    /// there is no image, these three answer 0.5, which displaces nothing.
    float SampleDisplacement(int source, int materialId, float u, float v);
    float SampleRoughnessMap(int id, float u, float v) const;
    float SampleMaterialDisplacement(int materialId, float u, float v);

    // ---- The document, with the cursor on the "Assets" element

    void WriteXml(KivXMLInterface& xml) override { WriteXml(xml, false); }

    /// `copyAssets` copies the files into the document's folder and points the assets at them.
    void WriteXml(KivXMLInterface& xml, bool copyAssets);

    /// An undo step keeps what is loaded wherever the file and its options are the same.
    void ReadXml(KivXMLInterface& xml) override;

    // ---- Raw files

    /// Call before the geometry to reserve the element's place, and after it with `fill`.
    void WriteRawMaterials(KivXMLInterface& xml, bool fill) const;

    /// The "MaterialID" of exported geometry: from 1, in the order of first request.
    int GetMaterialVariantIndex(int materialId, bool windLeafGroup2, bool wantBranchSeamBlending);
    void ClearMaterialVariants() { m_mMaterialVariants.clear(); }

    SExportAtlas& GetExportAtlas() { return m_sExportAtlas; }

    // ---- Drawing

    void InitializeGL() override { m_cDefaultTextures.Create(); }
    const CDefaultTextures& GetDefaultTextures() const { return m_cDefaultTextures; }

    /// Sets culling, colours and textures, through the uniforms when the model uses shaders.
    /// Answers white with shaders, else the highlight colour if there is one.
    KivVec4 ApplyMaterial(int context, int materialId, const SMaterialDrawOptions& options,
                          uint32_t drawFlags, CShaderManager& shaders);

    /// Binds the diffuse texture only. True when it is the material's own, false when white stands
    /// in for it (no texture, textures off, or no such material).
    bool BindMaterialTexture(int context, int materialId, uint32_t drawFlags,
                             CShaderManager& shaders);

    /// Keeps the binding last made. A pick calls this after each object, and a drop reads it.
    void CommitBoundMaterial() { SetCommittedMaterial(m_sBoundMaterial); }
    void SetCommittedMaterial(const SMaterialBinding& binding) { m_sCommittedMaterial = binding; }
    const SMaterialBinding& GetCommittedMaterial() const { return m_sCommittedMaterial; }

    /// For the atlas: the diffuse, normal or specular layer on unit 0, its detail on unit 1 and the
    /// detail's mask on unit 2. It also sets the colour mask. False when there is no such texture.
    bool BindBakeLayer(int materialId, int layer, bool withDetail) const;

    bool m_bPickFrame = false;           ///< A viewport is picking.
    bool m_bSpecularCapture = false;     ///< A shot of the highlights, lit from the camera.
    bool m_bTransmissionCapture = false; ///< A shot of what shines through, lit from behind.

private:
    /// What every mesh is known to have.
    enum class EMeshState
    {
        Unknown,
        Radii,
        RadiiAndQuads
    };

    void PrepareMeshes(bool withQuads);
    void CloseCollections();
    void LoadMaterialDisplacement(SMaterial& material);

    CTreeModel* m_pTreeModel;

    CAssetList<SColorSet> m_cColorSets;
    CAssetList<SMaterial> m_cMaterials;
    CAssetList<SMeshAsset> m_cMeshes;
    CAssetList<SRoughnessMap> m_cRoughnessMaps;
    CAssetList<SApexEmitter> m_cApexEmitters;
    CAssetList<SMask> m_cMasks;

    std::mutex m_cMeshLock;
    std::atomic<EMeshState> m_eMeshState = EMeshState::Unknown;
    std::set<int> m_setOpenCollections; ///< Those being gathered, which are in model units.

    std::mutex m_cDisplacementLock;
    std::set<int> m_setDisplacingMaterials; ///< Those whose image has ever been asked for.

    std::map<SMaterialVariantKey, int> m_mMaterialVariants;
    SExportAtlas m_sExportAtlas;

    bool m_bTexturesChanged = false;
    CDefaultTextures m_cDefaultTextures;
    bool m_bAnisotropyPending = false;
    SMaterialBinding m_sBoundMaterial;
    SMaterialBinding m_sCommittedMaterial;
};
