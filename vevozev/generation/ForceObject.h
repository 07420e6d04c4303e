#pragma once

#include "generation/ForceSurface.h"
#include "nodes/CollectionProperties.h"
#include "scene/ArbolixBaseObject.h"
#include "scene/KivDisplayObject.h"

#include <set>

class CSplineProperty;
class CTreeModel;
class CUnwrapMap;
struct SMeshAsset;
struct SMeshGeometry;
struct SRenderStatistics;

/// The values of "Attenuation:Indicator".
enum class EAttenuationIndicator : int
{
    Selected,
    Always,
    Never
};

struct SForceObjectProperties
{
    KivProperty* m_pEnabled = nullptr;
    KivProperty* m_pType = nullptr;
    KivProperty* m_pStrength = nullptr;
    KivProperty* m_pColor = nullptr;
    KivProperty* m_pIndicatorScale = nullptr;

    KivProperty* m_pIncludeInModel = nullptr;
    KivProperty* m_pMesh = nullptr;
    KivProperty* m_pForceAction = nullptr;
    KivProperty* m_pCollideAction = nullptr;
    KivProperty* m_pKeepAction = nullptr;
    KivProperty* m_pObstructionDistance = nullptr;
    KivProperty* m_pMaxIterations = nullptr;
    KivProperty* m_pMaxAngle = nullptr;
    KivProperty* m_pGiveUpAction = nullptr;
    KivProperty* m_pAmbientOccluder = nullptr;
    CSplineProperty* m_pLevelOfDetail = nullptr;
    KivProperty* m_pMaterial = nullptr;
    KivProperty* m_pMeshColor = nullptr;
    KivProperty* m_pOcclusionOffset = nullptr;
    KivProperty* m_pOcclusionContrast = nullptr;
    KivProperty* m_pOcclusionMin = nullptr;
    KivProperty* m_pOcclusionMax = nullptr;

    KivProperty* m_pAttenuationType = nullptr;
    KivProperty* m_pAttenuationDistance = nullptr;
    KivProperty* m_pFalloffDistance = nullptr;
    KivProperty* m_pAttenuationIndicator = nullptr;
};

/// An object of the scene that bends growth. A mesh force can also stand in its way, and can be
/// part of the model that is drawn and exported.
///
/// `UpdateForceFrame` readies it for a compute; from then on any number of threads may use the
/// const operations. Only drawing needs a GL context.
class CForceObject : public KivDisplayObject, public CArbolixBaseObject
{
public:
    /// Use `CreateForceObject`.
    explicit CForceObject(CTreeModel* model);

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Force"; }

    /// The name is made unique among the model's forces.
    bool SetName(const std::string& name) override;

    /// Selecting also shows.
    bool SetSelected(bool selected) override;

    // ---- Properties

    const SForceObjectProperties& GetForceProperties() const { return m_sProperties; }
    bool IsPropertyVisible(const KivProperty* property) const override;

    EForceType GetForceType() const;
    const char* GetForceTypeText() const { return GetForceTypeName(GetForceType()); }

    /// Also names the force after the type.
    void SetForceType(EForceType type);

    bool IsMeshForce() const { return GetForceType() == FT_MESH; }
    bool IsIncludedMesh(bool requireMaterial = false) const;

    /// Whether the mesh shades the tree in an ambient-occlusion pass, being included or not.
    bool IsAmbientOccluder() const;

    /// The mesh asset's id; -1 unless this is a mesh force.
    int GetForceMeshIndex() const;
    int GetMaterial() const;

    /// A mesh for branches to cling to, and one that is part of the scenery.
    void SetGuideMeshPreset();
    void SetSceneMeshPreset();

    /// Follows a change of the scene's scale.
    void ScaleProperties(float factor);

    // ---- Acting on growth

    /// Takes in the properties and the placement, and builds the meshes that are out of date.
    void UpdateForceFrame();

    const KivVec3& GetPosition() const { return m_vPosition; }
    float Attenuate(float distance) const { return m_sAttenuation.Attenuate(distance); }

    /// What is to be added to the direction of growth.
    KivVec3 ComputeForce(float weight, const SForceQuery& query) const;

    /// An obstacle may turn `direction`, a unit vector. Only mesh forces collide.
    ECollisionResult TestCollision(const SGrowthStep& step, KivVec3& direction) const;
    ECollideAction GetCollideAction() const { return m_eCollideAction; }
    EKeepAction GetKeepAction() const { return m_eKeepAction; }

    // ---- Assets

    void UpdateMeshChoices(const AssetNames& meshes);
    void UpdateMaterialChoices(const AssetNames& materials);

    /// A force made of that mesh builds itself anew at once.
    void OnMeshAssetChanged(int mesh);

    /// Only a mesh force takes these.
    void OnMaterialDropped(int material);
    void OnMeshDropped(int mesh);
    void OnColorSetDropped(int colorSet);

    /// Answers how many switches there are, for whatever mesh.
    int EnableCollection(int mesh);

    /// Adds the collections that the force feeds, and hands its mesh to them.
    void AddToCollections(std::set<int>& collections) const;
    void ContributeToCollections();

    // ---- An included mesh as part of the model

    void SetLodState(int count, bool enabled);
    bool ContributesToExtents() const override { return IsIncludedMesh(); }
    void OnTransformChanged(bool fromParent) override;

    void CollectUsedMaterials(std::set<int>& materials) const;
    void AddStatistics(SRenderStatistics& totals, SRenderStatistics& selected);

    /// The geometry in model space, with its material; false unless it is included and shown.
    bool CollectMeshAssetGeometry(SExtractedMesh& mesh);

    void CollectAmbientOcclusionSamples(SOcclusionSamples& samples);
    void ApplyAmbientOcclusion(SOcclusionResults& results);
    void ClearAmbientOcclusion();

    void AddUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions);
    void ApplyUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions);
    void RestoreTexCoords(int lod);

    /// Returns how many elements were written.
    int WriteRawExportNode(KivXMLInterface& xml, int lod);
    void WriteRawExportMeshes(SRawBinaryFile& file);

    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

    // ---- Drawing

    bool Supports3DRendering() const override { return true; }

    /// The rings of its reach lie far outside its bounds.
    bool IsCullable() const override { return false; }
    void Draw(int screenSize, bool culled, const SViewRecord& view) override;

    /// How the model draws has changed, so that the mesh has to be shaded or chosen anew.
    void InvalidateLodMeshes() { m_bRebuildLodMeshes = true; }

    /// As of the last draw.
    float GetIndicatorWorldScale() const { return m_fIndicatorWorldScale; }

    /// While set, screenshots leave out the forces named "ground".
    static void SetGroundLeftOut(bool leftOut);

    /// The force acts on what is selected, and shows it. Kept by the model's selection.
    bool m_bInUse = false;

protected:
    void OnUpdate() override;

private:
    struct SDrawBuffers;

    void CreateForceProperties();
    void CreateMeshProperties();
    void CreateAttenuationProperties();
    void CacheProperties();
    void UpdateEnables();
    void NoteCollectionChanges();
    void NoteChanges();
    bool IsCosmetic(const KivProperty* property) const;
    bool ShadesMesh(const KivProperty* property) const;

    KivVec3 ComputeMeshForce(float weight, const SForceQuery& query) const;
    KivVec3 ComputeUnitForce(const SForceQuery& query) const;

    const SMeshAsset* FindMeshAsset() const;
    KivMatrix3 GetRotationMatrix() const;
    SOcclusionParams GetOcclusionParams() const;
    void RefreshMeshes();
    void RebuildForceMesh();
    void BuildLodMeshes();
    const SMeshGeometry* ChooseGeometry(const SMeshAsset& asset, int lod) const;
    CSkin* FindLodSkin(int lod);
    CSkin* FindExportedSkin(int lod);
    CSkin* FindOccludedSkin(int lod, uint32_t mask);
    CSkin MakeWorldCopy(const CSkin& skin) const;

    bool IsDrawn(const SViewRecord& view) const;
    void DrawArrow(float scale) const;
    void DrawBody(float scale);
    void DrawMesh(const SViewRecord& view);
    void DrawIncludedMesh(CSkin& skin);
    void DrawOverlayMesh(const CSkin& skin) const;
    void DrawMeshOutline(const CSkin& skin) const;
    void DrawOverlayWire(const CSkin& skin) const;
    KivVec4 GetPlainMeshColor() const;
    bool ShowsAttenuation() const;
    void DrawAttenuationRings(const SViewRecord& view) const;
    void DrawAttenuationLines(const SViewRecord& view);
    SDrawBuffers& GetDrawBuffers();

    CTreeModel* m_pTreeModel;
    SForceObjectProperties m_sProperties;
    std::vector<SCollectionEntry> m_vCollectionEntries;
    bool m_bInitialized = false;

    // What growth reads at every step
    bool m_bEnabled = true;
    EForceType m_eType = FT_DIRECTION;
    float m_fStrength = 0.0f;
    SAttenuation m_sAttenuation;
    EMeshForceAction m_eForceAction = EMeshForceAction::None;
    ECollideAction m_eCollideAction = ECollideAction::None;
    EKeepAction m_eKeepAction = EKeepAction::All;
    SObstruction m_sObstruction;
    KivVec3 m_vPosition;
    KivVec3 m_vDirection; ///< The local -Z.
    KivVec3 m_vCurlAxis;  ///< The local -X.
    CForceSurface m_cForceMesh;

    // The mesh as it is shown and exported, in the force's own coordinates
    std::vector<CSkin> m_vLodMeshes;
    KivBox m_cMeshBox; ///< Of the first level.
    int m_nLodCount = 1;
    bool m_bCollectionMesh = false; ///< Then the asset is in model space already.

    bool m_bRebuildForceMesh = true;
    bool m_bRebuildLodMeshes = true;

    /// Made when drawn, and dropped when stale. Its type is known only to the drawing code.
    std::shared_ptr<SDrawBuffers> m_pDrawBuffers;
    float m_fIndicatorWorldScale = 1.0f;
};
