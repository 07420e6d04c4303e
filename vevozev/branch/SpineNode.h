#pragma once

#include "branch/SpineLod.h"
#include "branch/SpineSlots.h"
#include "nodes/Node.h"
#include "nodes/TexCoordSettings.h"

struct SFrondSizes;
struct SHandDrawnPath;
struct SLodBuild;

/// How far a branch has got on the timeline.
struct SSpineGrowth
{
    bool m_bActive = false;  ///< The timeline animates growth.
    uint32_t m_uiFrames = 0; ///< For which the branch has been growing.
    KivVec3 m_vVector;       ///< The velocity of its base.
    float m_fScalar = 1.0f;  ///< Thins a young branch.
    float m_fSlope = 0.0f;   ///< Of the speed curve, at the tip.
};

/// Asset ids, with what is inherited from the parent filled in.
struct SSpineMaterials
{
    int m_iBranch = c_iNoAsset;
    int m_iCap = c_iNoAsset;
    int m_iFrond = c_iNoAsset;
    int m_iFrondMesh = c_iNoAsset;
};

/// A trunk or a branch, with its cap and its fronds.
///
/// Placement grows a skeleton: dense centre lines, bent by forces and by chance, that may fork and
/// break. Geometry then samples a path along the skeleton for each level of detail, and builds the
/// skins around that. Children stand on the paths of the first level.
///
/// The steps of each stage are free functions and small builders in the files beside this one. They
/// read the node through its const operations and write to the records that they are handed.
class CSpineNode : public CNode
{
public:
    CSpineNode();
    ~CSpineNode() override;

    static const CNodeClass& GetSpineClass();

    bool IsSpineNode() const override { return true; }
    bool IsBranchType() const override { return true; }
    bool CanParentGenerators() const override { return true; }
    bool SupportsHandDrawing() const override { return true; }
    bool SupportsCurveEditing() const override { return true; }

    // ---- What has been computed

    const SSpineSkeleton& GetSkeleton() const { return m_sSkeleton; }
    const SSpineGrowth& GetGrowth() const { return m_sGrowth; }
    const SSpineMaterials& GetMaterials() const { return m_sMaterials; }

    /// Empty until there is geometry, and for a branch that did not grow.
    const std::vector<SSpineLod>& GetLods() const { return m_vLods; }

    bool IsBifurcated() const { return !m_vLods.empty() && m_vLods.front().IsForked(); }
    bool IsGrowing() const { return m_sGrowth.m_bActive; }

    /// What the curve of "Branch:Radius" is multiplied by.
    float GetRadius() const { return m_sSkeleton.m_fPlacedRadius * m_sGrowth.m_fScalar; }
    float GetLength() const override { return m_sSkeleton.m_fLength; }

    /// The room that this node has on its parent.
    SAttachmentRadius GetRadiusOnParent() const
    {
        return {m_fAttachmentRadius, m_fAttachmentRadius2};
    }

    /// How much of the spine lies between the fully grown parent's axis and its bark.
    float GetLengthInsideParent() const;

    /// What the geometry is moved back by, against the paths, to sink it into the parent.
    KivVec3 GetSinkOffset() const;

    /// Null until welding is first switched on.
    const SSpineLocation* GetWeldLocation() const { return m_sWeldData ? &*m_sWeldData : nullptr; }

    /// The right axis of the node's frame.
    const KivVec3& GetGrowthAxis() const { return m_matFrame[AXIS_RIGHT]; }

    /// Null when the parent is of another kind.
    const CSpineNode* GetParentSpine() const;

    // ---- Values

    template <typename TChoice>
    TChoice GetChoice(int slot) const
    {
        return static_cast<TChoice>(Value(slot).GetInt());
    }

    /// What a parameter that is a seed starts a random stream with.
    uint32_t GetSeedValue(int slot) const
    {
        return static_cast<uint32_t>(Value(slot).GetIntWithEdit());
    }

    /// What the node's edit of a switch says or, without one, a draw against a chance.
    bool DecideByChance(int switchSlot, int chanceSlot, CRandomStream& random) const;

    int GetSpinePointCount() const;

    /// Before the node's scale.
    float ComputeSpineLength() const;

    /// "Segments:Multiplier" with the model's degradation.
    float GetSegmentMultiplier() const;

    /// The mesh of "Materials:Frond", or the parent's where it is inherited.
    int ResolveFrondMesh() const;
    bool UsesLeafStyleFronds() const;

    STexCoordSettings GetBaseTexCoordSettings() const;
    STexCoordSettings GetDetailTexCoordSettings() const;

    int GetProfilePropertyIndex() const override { return SSpineSlot::MaterialsSyncIndex; }
    int GetWindPropertyIndex() const override { return SSpineSlot::WindWeight; }
    int GetMeshAssetPropertyIndex() const override { return SSpineSlot::MaterialsFrond; }
    int GetPassMaterialName(int slot) const override;
    int GetSecondaryMaterialName(int slot) const override;

    // ---- The property bar

    std::vector<SToolbarGroup> GetPropertyGroups(const CGenerator* generator) const override;
    bool IsPropertyVisible(const KivProperty* property) const override;
    bool IsKeyProperty(const KivProperty* property) const override;
    bool IsGeneratorPropertyVisible(const KivProperty* property,
                                    const CGenerator& generator) const override;
    bool IsSeedVisible(int seed, const CGenerator& generator) const override;
    bool IsSpecialProperty(const KivProperty* property, const CGenerator& generator) const override;
    bool HasCustomProfile(const CGenerator& generator) const override;
    void UpdatePropertyFlags(CGenerator& generator) const override;
    void OnGeneratorCommand(int slot, CGenerator& generator) override;

    /// Whether the branch's material list and another both have rows to choose from.
    static bool HasMaterialRowsToSync(const CGenerator& generator);

    // ---- As a parent

    bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const override;
    SAttachmentRadius GetAttachmentRadius(float position, int number) const override;
    SPartInfo GetPartInfo() const override;
    void BuildChildProfile(std::vector<KivVector2>& profile) const override;
    SInheritedWind GetParentDirectionAt(float position, int number) const override;

    // ---- Growth over the timeline

    int GetAttachmentOffset(float position) const override;
    float GetGrowthFraction() const override;
    float GetGrowthValue(float position, float roll, float smoothing, KivVec3& origin,
                         KivMatrix3& frame, KivVec3& growthVector) const override;
    SGrowthRange ComputeGrowthRange(const CGenerator& generator) const override;
    void ResetGrowthProperties(CGenerator& generator) const override;

    // ---- For the generator

    float GetReferenceLength(const CGenerator& generator) const override;
    size_t WeighChild(const CGenerator& generator, const CNode* parent) const override;
    void ResetLodBasisData(CGenerator& generator) const override;
    std::string GetGeneratorIconFile(const CGenerator& generator) const override;

    // ---- Wind

    bool UsesWind(const CGenerator& generator) const override;
    bool GetWindFlag(const CGenerator& generator) const override;
    void SetWindFlag(CGenerator& generator, bool on) const override;
    void ResetWindProperties(CGenerator& generator) const override;
    void ApplyWindWizard(CGenerator& generator, int group, bool resetWeight) const override;
    void RefreshPropertyValues() override;
    void AddOrigin(SOriginSum& sum) const override;

    // ---- Collection meshes

    bool NeedsForceUpdate(int pass) const override;
    bool FeedsOwnMeshForce() const override;
    void OnComputed() override;

    // ---- Picking, measuring and bones

    bool DependsOnParentGeometry() const override { return m_sSkeleton.m_bWeldZone; }
    float GetSizeMetric() const override { return GetRadius() * m_fTotalLength; }
    void ExpandBounds(KivBox& box) const override;

    bool IntersectRay(const SSurfaceQuery& query, SSurfaceHit& hit) const override;
    std::optional<SSpineHit> HitTestSpine(const KivVec3& point,
                                          const SViewRecord& view) const override;
    std::optional<SCollisionCapsule> GetCollisionPrimitive(float maxPosition) const override;
    bool ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const override;
    void ProjectOnSpine(KivVec3& position, KivMatrix3& frame) const override;
    void CollectSpinePoints(std::vector<KivVec3>& junctions) const override;
    void CollectBranchSkins(std::span<const KivVec3> junctions) override;

    void PlanBones(int lod) override;
    void CollectBones(SBoneWalk& walk, SBoneRecord& parent) override;
    bool CountBoneIds(const SBoneWalk& walk) override;
    void NumberBoneIds(SBoneWalk& walk) override;
    void StampVertexBones(int lod) override;
    void AppendLodBones(int lod, std::vector<SBoneRecord>& bones) const;

    // ---- Drawing

    void CollectBranchGeometry(const SGeometryRequest& request) override;
    void CollectCapGeometry(const SGeometryRequest& request) override;
    void CollectFrondGeometry(const SGeometryRequest& request) override;
    void CollectMeshGeometry(const SGeometryRequest& request) override;
    void CollectNodeMarkers(const SMarkerRequest& request) override;
    void CollectPickGeometry(const SBatchRequest& request) override;
    void BindPassMaterial(ERenderPass pass, int lod) override;
    void DrawOverlay(bool recurse, int lod) override;

    SOcclusionParams GetAmbientOcclusionParams() const override;
    void CollectGeometryFlags(SOcclusionSamples& samples) const override;
    void CollectGeometryInfo(SOcclusionResults& results) override;

    void CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;
    void BuildManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;

    // ---- Hand drawing

    KivMatrix3 GetDrawingFrame() const override;
    void OnHandDrawn(CGenerator& generator) const override;
    void BeginStroke(const SStrokeStart& start) override;
    void DeleteStroke() override;
    void BuildControlPoints() override;
    void UpdateControlPoints() override;
    void CopySpineVertices(std::vector<KivVec3>& points) const override;
    SSpineBase GetSpineBase() const override;
    void FitLengthCurve() override;

    float GetHandDrawnScalar() const override;
    EControlPointStyle GetHandDrawnStyle() const override;
    float GetStrokeSmoothing() const override;
    EControlPointStyle GetStrokeResolution() const override;

    // ---- Files

    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

    int WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent) override;
    void WriteRawExportMeshes(SRawFrameWalk& walk, const SRawParent& parent) override;
    void CollectUsedAssets(SUsedAssets& assets) const override;
    void CollectUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions) override;
    void RemapUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions) override;
    void ReleaseLodGeometry(int lod) override;

protected:
    void ComputePlacement() override;
    void ComputeGeometry() override;
    void ComputeGrowthTimes(float position) override;

    void OnNodeCommand(int slot) override;
    void UpdatePropertyEnables() override;

    /// Gives each level of `m_vLods` its parts, with their paths, frond ranges and wind, cut to
    /// what has grown. The bounds start afresh from the first level's paths.
    void BuildSpinePaths();

    SSpineSkeleton m_sSkeleton;
    std::vector<SSpineLod> m_vLods;

private:
    // Placement
    void ClearSpines();
    void ComputeSpineRadius();
    void ComputeWeldLength();
    float ComputeStartAngle() const;
    void GrowSpines();
    void BuildHandDrawnPath();

    // Paths
    bool GrowsInStepWithParent() const;

    /// How much of a length the node's frames have grown: from nothing, and from its start size.
    /// `distance` is what the frames have covered.
    float ComputeGrownShare(float distance, float length) const;
    float ComputeGrownFraction(float length) const;
    void ApplyGrowthCut(SSpineLod& lod);
    void ComputePathWind();

    // Geometry
    void BuildLevels();
    float GetLodLength() const;
    void BuildBranchAtLevel(const SLodBuild& build);
    void BuildFrondsAtLevel(const SLodBuild& build, const SFrondSizes& sizes);
    void SetCapLodPositions();
    void ApplySink();
    void ReleaseBranchGeometry();
    void ReleaseFrondGeometry();

    // Services
    void FillManipulatorHandles(std::vector<SManipulatorHandle>& handles);

    SSpineGrowth m_sGrowth;
    SSpineMaterials m_sMaterials;
    KivBox m_cBounds;            ///< Grows as geometry is built, and then becomes the node's box.
    float m_fTotalLength = 0.0f; ///< Of the first level's trunk and its longer fork.

    KivVec4 m_vWindData;  ///< Like a point's wind, but with plain weights.
    int m_iWindLevel = 0; ///< 1 or 2 on and above a branch that bends in the wind.

    std::optional<SSpineLocation> m_sWeldData; ///< Where on its parent the node stands.
    std::unique_ptr<SHandDrawnPath> m_pHandDrawnData;
};
