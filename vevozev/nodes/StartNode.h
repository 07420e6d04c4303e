#pragma once

#include "nodes/Node.h"
#include "nodes/Skin.h"

/// The root of a tree: a ring on the ground on whose disc the trunks stand.
///
/// Its generator's properties are the settings of the whole model, which the root passes on as it
/// is handed them. It has no geometry to export, and writes the frame of a raw file's tree instead.
class CStartNode : public CNode
{
public:
    /// The settings that some code reads. The others, which are only stored, follow them.
    enum ESlot
    {
        Radius,
        Sink,
        Roll,

        BranchQuads,
        LeafQuads,
        SubdivisionQuads,

        LodEnabled,
        LodPreviewStyle,
        LodCount,
        LodNear,
        LodFar,
        LodBillboardStart,
        LodBillboardEnd,
        LodTransitionRange,
        MakeBillboards,
        HorizontalBillboard,
        BillboardAtlasSize,

        LeafCollisionEnabled,
        LeafCollisionStyle,
        LeafCollisionAutomatic,
        SpreadFactor,
        SpreadLeaves,
        RestoreSpread,
        CullTolerance,
        CullLeaves,
        RestoreCulled,

        ProxyCollisionAutomatic,
        ProxyCollisionScale,
        CullProxies,
        RestoreProxies,

        DegradationEnabled,
        DegradationWelding,
        DegradationCollision,
        DegradationLowestLodMesh,
        DegradationSpikes,
        DegradationSegments,
        DegradationFrequency,

        InteractiveEnabled,
        InteractivePropagation,
        InteractiveSkinCompute,
        InteractiveWelding,
        InteractiveForceCompute,
        InteractiveCurveEdit,
        InteractiveSegments,
        LowDetailNavigation,

        UseCompression,
        EmbedGeometry,
        ComputeAoOnLoad,
        FixLeafWinding,
        MaximizeCompatibility,

        FirstUserData,
        LastUserData = FirstUserData + 4,
        FirstStoredOnly
    };

    CStartNode();

    static const CNodeClass& GetStartClass();

    /// With the tree's scale.
    float GetRadius() const { return m_fRadius; }

    /// How many segments the ring of a root of `radius` has: more the larger it is, up to as many
    /// as one skin holds.
    static int CountRingSegments(float radius);

    /// Lines: the rim, and the spoke at which the roll is 0.
    const CSkin& GetRingSkin() const { return m_cRingSkin; }

    // ---- The settings

    /// For the viewport's buttons. These change the generator's property, without undo.
    void ToggleDegradation() { ToggleSetting(DegradationEnabled); }
    void SetDegradation(bool on) { SetSetting(DegradationEnabled, on); }
    void ToggleInteractiveDegradation() { ToggleSetting(InteractiveEnabled); }
    void SetInteractiveDegradation(bool on) { SetSetting(InteractiveEnabled, on); }
    void ToggleLowDetailNavigation() { ToggleSetting(LowDetailNavigation); }
    void SetLowDetailNavigation(bool on) { SetSetting(LowDetailNavigation, on); }
    void ToggleLevelOfDetail() { ToggleSetting(LodEnabled); }
    void TogglePreviewStyle();

    void PushDegradationSettings(bool invalidate) const;

    /// Whether ambient occlusion is to be computed when the model has been loaded.
    bool WantsOcclusionOnLoad() const;

    void SetPropertyValue(int slot, const KivVariant& value) override;
    void OnGeneratorCommand(int slot, CGenerator& generator) override;
    void UpdatePropertyFlags(CGenerator& generator) const override;
    void ResetGrowthProperties(CGenerator& generator) const override;
    void ScaleProperties(float factor, const std::string& undoLabel) override;

    bool IsPropertyVisible(const KivProperty* property) const override;
    bool IsGeneratorPropertyVisible(const KivProperty* property,
                                    const CGenerator& generator) const override;
    bool IsSeedVisible(int, const CGenerator&) const override { return false; }

    // ---- As a parent

    bool CanParentGenerators() const override { return true; }
    bool SupportsCollections() const override { return false; }
    bool HidesSubtree() const override { return false; }
    bool IsEditable(bool) const override { return true; }
    bool SetSelected(bool) override { return false; }

    /// Never 0, so that children can be placed on a ring without a radius.
    float GetLength() const override { return m_fRadius + 0.001f; }
    float GetReferenceLength(const CGenerator& generator) const override;
    bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const override;
    SInheritedWind GetParentDirectionAt(float, int) const override { return {}; }
    void CollectBones(SBoneWalk& walk, SBoneRecord& parent) override;
    bool CountBoneIds(const SBoneWalk& walk) override { return CountChildBoneIds(walk); }
    void NumberBoneIds(SBoneWalk& walk) override { NumberChildBoneIds(walk); }

    /// With the whole plane of the ring.
    bool IntersectRay(const SSurfaceQuery& query, SSurfaceHit& hit) const override;
    KivPlane GetDrawingPlane() const override;
    std::optional<SSpineHit> HitTestSpine(const KivVec3& point,
                                          const SViewRecord& view) const override;

    // ---- Drawing

    void CollectHintGeometry(const SGeometryRequest& request) override;
    void CollectNodeMarkers(const SMarkerRequest& request) override;
    void CollectPickGeometry(const SBatchRequest& request) override;

    // ---- Files

    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

    /// Writes "UserData", "Camera" and "Lods" of a raw file. With `unwrap` the textures are baked
    /// into one atlas first, and false means that this failed.
    bool WriteRawExportTree(KivXMLInterface& xml, bool selectedOnly, bool unwrap);

protected:
    void ComputePlacement() override;

private:
    void ToggleSetting(ESlot slot);
    void SetSetting(ESlot slot, const KivVariant& value);
    void ForwardLodSetting(int slot, const KivVariant& value) const;
    void ForwardCollisionSetting(int slot, const KivVariant& value) const;

    KivVec3 GetRimPoint(float turns) const;
    bool ShowsRing() const;
    void AddRing(SImmediateBufferSet& buffers) const;

    std::string GetUserData(int index) const;
    bool MoveIntoAtlas(bool selectedOnly);
    void MoveOutOfAtlas();
    void WriteRawLod(KivXMLInterface& xml, int lod, bool selectedOnly);

    float m_fRadius = 0.0f;
    CSkin m_cRingSkin;
};
