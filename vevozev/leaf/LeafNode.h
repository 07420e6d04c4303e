#pragma once

#include "leaf/LeafSlots.h"
#include "nodes/Node.h"
#include "nodes/Skin.h"

#include <utility>

struct SMesh;

/// How far a leaf has grown at the timeline's frame.
struct SLeafGrowth
{
    bool m_bActive = false;
    uint32_t m_uiFrames = 0; ///< Since it started.
    KivVec3 m_vMotion{};     ///< Of the point on the parent.

    // Of meshes only
    float m_fSizeFraction = 0.0f;
    float m_fOrientationFraction = 1.0f;
    float m_fSwelling = 0.0f; ///< How fast the vertices move away from the anchor.
};

/// One leaf: a card that faces the camera, the built-in leaf mesh, or a mesh asset.
///
/// Its skins hold offsets from its position, so that spreading can move it without a rebuild; for
/// a leaf that faces the camera they are in the camera's axes. In its frames X is right, Y is up
/// and Z points away from the parent. A leaf never has children, so nothing here recurses.
class CLeafNode : public CNode
{
public:
    CLeafNode() : CNode(GetLeafClass()) {}

    static const CNodeClass& GetLeafClass();

    bool IsLeafNode() const override { return true; }
    bool SupportsCulling() const override { return true; }
    bool ComputeChildFrame(const SChildFrameQuery&, SChildFrame&) const override { return false; }

    // ---- What was placed and built

    /// With any spreading. `GetOrigin` is the point on the parent.
    const KivVec3& GetLeafPosition() const { return m_vLeafPosition; }
    float GetWidth() const { return m_fWidth; }
    bool IsWelded() const { return m_bWelded; }
    bool IsFlipped() const { return m_bFlipped; }
    bool IsCameraFacing() const { return m_bCameraFacing; }
    const SLeafGrowth& GetGrowth() const { return m_sGrowth; }
    int GetMaterial() const { return Value(SLeafSlot::LeafType).GetAssetChoice(); }
    ERenderPass GetPass() const;

    /// Null at a level that drops the leaf.
    const CSkin* GetSkin(int lod) const;
    CSkin* GetSkin(int lod) { return const_cast<CSkin*>(std::as_const(*this).GetSkin(lod)); }

    template <typename TChoice>
    TChoice GetChoice(int slot) const
    {
        return static_cast<TChoice>(Value(slot).GetInt());
    }

    // ---- What the builders share

    /// The point reached by going back along the branches, by a share of the way to the ground.
    KivVec3 GetAnatomicalAnchor(float fraction) const;

    /// The point that global smoothing turns the normals away from.
    std::optional<KivVec3> GetGlobalLightingReference() const;

    /// Tilts a direction up or down by "Lighting:Range".
    KivVec3 RemapNormal(const KivVec3& normal) const;

    KivVec4 GetParentWind() const;

    /// What "Ambient Occlusion:Dimming" leaves of the light.
    float GetUndimmedShare() const;

    /// The stream that belongs to one of the card offsets.
    CRandomStream MakeRandomStream(int offsetSlot) const;

    /// The pull of one force on the leaf, were it oriented as `frame`.
    KivVec3 ComputeForce(const SForceProperty& entry, const KivMatrix3& frame) const;

    /// `level` runs from 0 at the finest to 1 at the coarsest.
    bool IsDroppedAtLod(float level) const;

    // ---- Collision

    SLeafSphere GetAnchorPoint(bool unspread) const override;
    float GetCullScalar() const override { return Value(SLeafSlot::CullScalar).GetFloat(); }
    float GetSpreadScalar() const override { return Value(SLeafSlot::SpreadScalar).GetFloat(); }
    void SetCulled(bool culled) override { m_bCulled = culled; }
    void UpdateCullState(const KivVec3& position) override;
    void ResetCollisionOffset() override;

    // ---- The property bar

    std::vector<SToolbarGroup> GetPropertyGroups(const CGenerator* generator) const override;
    bool IsPropertyVisible(const KivProperty* property) const override;
    bool IsGeneratorPropertyVisible(const KivProperty* property,
                                    const CGenerator& generator) const override;
    void OnGeneratorCommand(int slot, CGenerator& generator) override;

    // ---- For the generator

    float GetGenerationMultiplier(const CGenerator& generator) const override;
    size_t WeighChild(const CGenerator& generator, const CNode* parent) const override;
    void ResetLodBasisData(CGenerator& generator) const override;
    void ResetGrowthProperties(CGenerator& generator) const override;
    bool UsesWind(const CGenerator&) const override { return true; }
    int GetWindPropertyIndex() const override { return SLeafSlot::WindScalar; }
    void ResetWindProperties(CGenerator& generator) const override;
    void ApplyWindWizard(CGenerator& generator, int group, bool resetWeight) const override;

    // ---- Assets and collections

    int GetMeshAssetPropertyIndex() const override { return SLeafSlot::LeafType; }
    void RefreshPropertyValues() override { RefreshPropertyValue(SLeafSlot::LeafType); }
    void CollectUsedAssets(SUsedAssets& assets) const override;
    void OnComputed() override;
    bool NeedsForceUpdate(int pass) const override;

    // ---- Drawing and handles

    void CollectPickGeometry(const SBatchRequest& request) override;
    void CollectMeshGeometry(const SGeometryRequest& request) override;
    void CollectLeafCardGeometry(const SGeometryRequest& request) override;
    void CollectNodeMarkers(const SMarkerRequest& request) override;
    void BindPassMaterial(ERenderPass pass, int lod) override;
    void DrawOverlay(bool recurse, int lod) override;
    void CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;
    void BuildManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;

    // ---- Ambient occlusion

    SOcclusionParams GetAmbientOcclusionParams() const override;
    void CollectGeometryFlags(SOcclusionSamples& samples) const override;
    void CollectGeometryInfo(SOcclusionResults& results) override;

    // ---- Documents and exports

    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;
    int WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent) override;
    void WriteRawExportMeshes(SRawFrameWalk& walk, const SRawParent& parent) override;
    bool ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const override;
    void CollectBones(SBoneWalk& walk, SBoneRecord& parent) override;
    CSkin* GetSkinOnParentBone(int lod) override;
    void CollectUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions) override;
    void RemapUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions) override;
    void ReleaseLodGeometry(int lod) override;

protected:
    void ComputePlacement() override;
    void ComputeGrowthTimes(float position) override;
    void ComputeGeometry() override;
    void OnNodeCommand(int slot) override;

private:
    /// Empty at a level that drops the leaf.
    using LodSkin = std::optional<CSkin>;

    /// Null for a card, and for an asset that is gone.
    const SMesh* FindMesh() const;

    bool WeldToParent(const SSpineLocation& location);
    void PlaceAtDistance();
    void MoveTo(const KivVec3& position);
    void UpdateBounds();

    bool DecideFlip() const;
    void BuildCards();
    void BuildMeshes();
    void ApplyGrowthScaling();
    void BuildLevels(const std::function<void(CSkin&, float)>& build);
    void WriteMorphTargets();

    /// How much larger than it was built a leaf that is never dropped is drawn at a level.
    float GetLodMagnification(int lod) const;

    bool IsDrawable() const { return !HidesSubtree() && IsShown(); }
    void FillBuffers(const SGeometryRequest& request) const;
    bool WantsOcclusion(int lod, uint32_t mask) const;
    void PassOcclusionToCoarserLevels();

    std::vector<LodSkin> m_vLods;
    KivVec3 m_vLeafPosition;
    KivVec3 m_vPlacedPosition; ///< Before spreading.
    KivVec3 m_vOutDirection;   ///< Zero when welded.
    KivVec3 m_vSpreadOffset;   ///< Waiting for the next placement, which uses it up.
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    SLeafGrowth m_sGrowth;
    bool m_bFlipped = false;
    bool m_bWelded = false;
    bool m_bCameraFacing = false;
};
