#pragma once

#include "nodes/Node.h"
#include "nodes/Skin.h"
#include "zone/ZoneSurface.h"

struct SHandleMaker;
struct SMeshAsset;

struct SZoneSlot
{
    enum E : int
    {
        MeshSize,
        UseActualSize,
        Alignment,
        Hang,
        UpRotation,
        OutRotation,
        RightRotation,
        MaxDistance,
        MinDistance,
        DistanceExponent,
        DistanceShare,
        Angle,
        MeshEnabled,
        IncludeInModel,
        Meshes,
        OcclusionOffset,
        OcclusionContrast,
        OcclusionMin,
        OcclusionMax,
        Radius,
        ForceInfluence,
        IterationScale,
        AdaptToMasks,
        SurfaceAdhesion,
        ConstantSink,
        SlopeSink,
        LevelOfDetail,
        ApplyWind,
        AreaInfluence,
        PlaceAtOrigin
    };
};

/// An area on which children grow: a disc, or the surface of a mesh. The disc is only a guide, and
/// so is the mesh unless it is included in the model.
///
/// Children need the mesh to place themselves, so it is built in the placement stage.
class CZoneNode : public CNode
{
public:
    CZoneNode();

    bool CanParentGenerators() const override { return true; }
    bool IsEditable(bool checkAncestors) const override;

    /// `GetOrigin` is where the zone is attached to its parent.
    const KivVec3& GetCenter() const { return m_vecCenter; }
    float GetRadius() const { return m_fRadius; }

    /// The rim and one radius, as a list of lines.
    const CSkin& GetOutline() const { return m_cOutline; }

    /// Null for a disc, and for a level that the model does not have.
    const CSkin* FindSkin(int lod) const;
    CSkin* FindSkin(int lod);

    // ---- As a parent

    float GetLength() const override { return std::sqrt(std::max(m_fAreaMeasure, 0.0f)); }
    bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const override;

    bool IntersectRay(const SSurfaceQuery& query, SSurfaceHit& hit) const override;
    SInheritedWind GetParentDirectionAt(float position, int number) const override;
    float GetReferenceLength(const CGenerator& generator) const override;
    float GetGenerationMultiplier(const CGenerator& generator) const override;
    void CollectBones(SBoneWalk& walk, SBoneRecord& parent) override;
    bool CountBoneIds(const SBoneWalk& walk) override { return CountChildBoneIds(walk); }
    void NumberBoneIds(SBoneWalk& walk) override { NumberChildBoneIds(walk); }

    // ---- Properties and assets

    bool IsPropertyVisible(const KivProperty* property) const override;
    bool IsGeneratorPropertyVisible(const KivProperty* property,
                                    const CGenerator& generator) const override;
    size_t WeighChild(const CGenerator& generator, const CNode* parent) const override;
    void ResetLodBasisData(CGenerator& generator) const override;
    std::string GetGeneratorIconFile(const CGenerator& generator) const override;

    int GetMeshAssetPropertyIndex() const override { return SZoneSlot::Meshes; }
    bool IsDropTargetForMesh() const override { return true; }
    void OnMeshAssigned(CGenerator& generator) const override;
    void OnMaterialAssigned(CGenerator& generator) const override;

    /// Makes a zone generator show that mesh, at the origin, on all its nodes.
    static void AssignMeshToGenerator(int mesh, CGenerator& generator);

    void ClearAssetCaches() override;
    void CollectUsedAssets(SUsedAssets& assets) const override;
    void OnComputed() override;
    bool NeedsForceUpdate(int pass) const override;

    // ---- Drawing

    void CollectBranchGeometry(const SGeometryRequest& request) override;
    void CollectHintGeometry(const SGeometryRequest& request) override;
    void CollectNodeMarkers(const SMarkerRequest& request) override;
    void CollectPickGeometry(const SBatchRequest& request) override;
    void DrawOverlay(bool recurse, int lod) override;
    void BindPassMaterial(ERenderPass pass, int lod) override;

    SOcclusionParams GetAmbientOcclusionParams() const override;
    void CollectGeometryFlags(SOcclusionSamples& samples) const override;
    void CollectGeometryInfo(SOcclusionResults& results) override;

    void CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;
    void BuildManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;

    // ---- Files, and geometry for other uses

    bool ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const override;
    bool GetInstanceInfo(ERenderPass pass, int lod, SInstanceInfo& info) const override;

    /// A zone offers no vertices to be changed in place.
    bool GetAnchorInfo(ERenderPass, int, SAnchorInfo&) override { return true; }

    int WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent) override;
    void CollectMeshInstances(SMeshInstances& instances) const override;
    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

protected:
    void ComputePlacement() override;
    void ComputeGeometry() override { m_bHasSkin = IsPartOfModel(); }

private:
    bool IsOn(SZoneSlot::E slot) const { return Value(slot).GetBool(); }
    bool IsPartOfModel() const { return m_bMeshesPlaced && IsOn(SZoneSlot::IncludeInModel); }
    int GetMaterial() const { return Value(SZoneSlot::Meshes).GetAssetChoice(); }
    int GetDrawnMaterial() const;
    const SMeshAsset* FindMesh() const;
    float GetMeshScale(const SMeshAsset& mesh, int level) const;

    /// A mesh that moves in the wind is drawn and exported as bark is.
    ERenderPass GetMeshPass() const;

    void PlaceAtOrigin();
    void PlaceOffParent();
    float ComputeDistance() const;
    void Orient();
    void BuildOutline();
    KivBox ComputeBounds() const;

    void BuildMeshes();
    void BuildLevel(const SMeshAsset& mesh, int level, CSkin& skin) const;
    int ChooseMeshLevel(const SMeshAsset& mesh, int lod) const;
    void BuildSurface(const SMeshAsset& mesh);
    KivVec3 GetForceDirection(const KivVec3& position) const;
    bool PlaceOnSurface(const SChildFrameQuery& query, SChildFrame& frame) const;

    bool IsDrawn() const;
    bool TakesOcclusion(int lod, uint32_t mask) const;
    /// Whether the line overlays draw, `withWind` for the branch variant: during an occlusion run
    /// that needs placed meshes only, the hint variant also "Include in model".
    bool AreLinesDrawn(bool withWind) const;
    void FillBuffers(const SGeometryRequest& request, bool withWind) const;
    void AddOutline(SImmediateBufferSet& buffers) const;
    void AddVertexMarkers(const SMarkerRequest& request) const;

    float GetHandleSize() const;
    std::vector<SManipulatorHandle> MakeHandles();
    void AddOrientationHandles(SHandleMaker& maker, const KivMatrix3& frame) const;
    void AddPlacementHandles(SHandleMaker& maker, const KivMatrix3& frame) const;

    KivVec3 m_vecCenter;
    float m_fRadius = 0.0f;
    float m_fAreaMeasure = 0.0f; ///< The mesh's area; of a disc, twice its area.
    bool m_bMeshesPlaced = false;

    CSkin m_cOutline;
    std::vector<CSkin> m_vSkins; ///< By level of detail.
    CZoneSurface m_cSurface;     ///< Of the first skin.
};
