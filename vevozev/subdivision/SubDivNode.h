#pragma once

#include <span>

#include "nodes/BoneRecord.h"
#include "nodes/Flare.h"
#include "nodes/Node.h"
#include "nodes/Skin.h"
#include "nodes/SpinePoint.h"
#include "nodes/TexCoordSettings.h"
#include "subdivision/CageQuad.h"
#include "subdivision/SubDivSlots.h"

struct SForceQuery;

class CCageNode;
struct SHandDrawnPath;

/// A branch or trunk modelled as a subdivision surface. It grows a spine, builds a control cage of
/// quad rings around it closed by a cap at the tip, and hands the cage to the nearest cage node
/// above it, which welds the cages of all its subdivision branches into one surface, refines it
/// and writes the result back into each branch's two skins.
///
/// In its frames Up, Right and Out are the rows; Out points along the branch.
class CSubDivNode : public CNode
{
public:
    CSubDivNode();
    ~CSubDivNode() override;

    static const CNodeClass& GetSubDivClass();

    bool IsSubDivNode() const override { return true; }
    bool IsSpineNode() const override { return true; }
    bool IsBranchType() const override { return true; }
    bool CanParentGenerators() const override { return true; }
    bool SupportsCollections() const override { return false; }
    bool SupportsCulling() const override { return true; }
    bool IsPropertyVisible(const KivProperty* property) const override;

    float GetLength() const override { return m_fSpineLength; }
    float GetReferenceLength(const CGenerator& generator) const override;
    size_t WeighChild(const CGenerator& generator, const CNode* parent) const override;
    bool IsGeneratorPropertyVisible(const KivProperty* property,
                                    const CGenerator& generator) const override;

    /// A relative bone count is a real number of bones per length, an absolute one a whole count.
    void UpdatePropertyFlags(CGenerator& generator) const override;
    void UpdatePropertyEnables() override;
    /// "Physics:Bones" turns between a whole and a real number.
    bool RetypingReshapesBar() const override { return true; }

    /// A change below a cage rebuilds the whole cage, as children have cut holes into it.
    void OnValuesChanged() override;

    // ---- What was grown and built

    const std::vector<SSpinePoint>& GetSpinePoints() const { return m_vSpinePoints; }
    const std::vector<SSpinePoint>& GetSegments() const { return m_vSegments; }
    const std::vector<SCageVertex>& GetCageVertices() const { return m_vCageVertices; }
    const std::vector<SCageQuad>& GetCageQuads() const { return m_vCageQuads; }
    std::vector<SCageQuad>& GetCageQuads() { return m_vCageQuads; }
    float GetBaseRadius() const { return m_fBaseRadius; }
    const KivVec4& GetWindPhases() const { return m_vWindPhases; }

    /// Set by the cage when a quad of this node keeps the cage from being refined.
    bool HasCageFailed() const { return m_bCageFailed; }
    void SetCageFailed() { m_bCageFailed = true; }
    bool HasJunctionFailed() const { return m_bJunctionFailed; }

    CNode* FindSubDivAncestor() const override;
    CCageNode* FindCage() const;
    CSkin* GetSubDivSkin(int index) override;

    /// Cuts a hole for a child into this branch's cage. False, with nothing cut, when the child's
    /// base finds no free place: it misses the cage or overlaps a sibling's hole.
    bool ComputeSubDivGeometry(SCageJunction& junction) override;
    const std::vector<SCageVertex>& GetHole() const { return m_vHole; }

    // ---- Wind

    bool GetWindFlag(const CGenerator& generator) const override;
    void SetWindFlag(CGenerator& generator, bool on) const override;
    int GetWindPropertyIndex() const override;
    void ResetWindProperties(CGenerator& generator) const override;
    void RefreshPropertyValues() override;
    /// Sums the bases of the branches that sway on their own, for the wind's origin.
    void AddOrigin(SOriginSum& sum) const override;

    // ---- Children

    bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const override;
    SAttachmentRadius GetAttachmentRadius(float position, int number) const override;
    SInheritedWind GetParentDirectionAt(float position, int number) const override;
    void BuildChildProfile(std::vector<KivVector2>& profile) const override;
    int GetPassMaterialName(int slot) const override;

    // ---- Drawing by hand

    bool SupportsHandDrawing() const override { return true; }
    bool SupportsCurveEditing() const override { return true; }
    KivMatrix3 GetDrawingFrame() const override;
    std::optional<SSpineHit> HitTestSpine(const KivVec3& point,
                                          const SViewRecord& view) const override;
    void OnHandDrawn(CGenerator& generator) const override;
    /// "Toggle hand drawn" turns the generator's nodes into drawn ones.
    void OnGeneratorCommand(int slot, CGenerator& generator) override;
    void BeginStroke(const SStrokeStart& start) override;
    void DeleteStroke() override;
    SSpineBase GetSpineBase() const override;
    float GetHandDrawnScalar() const override;
    EControlPointStyle GetHandDrawnStyle() const override;
    float GetStrokeSmoothing() const override;
    EControlPointStyle GetStrokeResolution() const override;
    void CopySpineVertices(std::vector<KivVec3>& points) const override;

    // ---- Handles: base rotation and position, start angle, length, roll, and one per force

    void CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;
    void BuildManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;
    void BuildControlPoints() override;
    void UpdateControlPoints() override;

    // ---- Drawing

    void CollectSubDivBranchGeometry(const SGeometryRequest& request) override;
    void CollectSubDivCapGeometry(const SGeometryRequest& request) override;
    void CollectPickGeometry(const SBatchRequest& request) override;
    void BindPassMaterial(ERenderPass pass, int lod) override;
    void DrawCageQuads() override;
    void DrawOverlay(bool recurse, int lod) override;
    void CollectNodeMarkers(const SMarkerRequest& request) override;
    std::vector<SToolbarGroup> GetPropertyGroups(const CGenerator* generator) const override;
    void ExpandBounds(KivBox& box) const override;
    SOcclusionParams GetAmbientOcclusionParams() const override;
    void CollectGeometryFlags(SOcclusionSamples& samples) const override;
    void CollectGeometryInfo(SOcclusionResults& results) override;

    // ---- Exports

    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;
    void CollectBones(SBoneWalk& walk, SBoneRecord& parent) override;
    int WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent) override;

    /// Of one level of detail; empty until the bones were collected.
    std::span<const SBoneRecord> GetBones(int lod) const;
    /// The bone of each vertex of a skin (0 branch, 1 cap) at a level of detail, as the surface
    /// serves every level and the bones of each are numbered apart. Empty until the bones were
    /// collected on the present surface.
    std::span<const int> GetVertexBones(int lod, int part) const;
    void SetVertexBones(int lod, int part, std::vector<int> bones);
    void ForgetVertexBones() { m_vVertexBones.clear(); }

    /// Appends copies of the bones of one level of detail, and says how many there are; an
    /// inactive branch has none to give.
    void AppendBones(std::vector<SBoneRecord>& bones, int lod) const;

protected:
    void ComputePlacement() override;
    void ComputeGeometry() override;
    /// "Toggle hand drawn" turns this node into a drawn one, or a drawn one back.
    void OnNodeCommand(int slot) override;

private:
    friend class CSubDivBuilder;

    float ComputeBaseRadius() const;
    /// How far a sink moves the children and bones of a drawn branch, whose spine starts at the
    /// anchor unsunk; zero for a grown spine, which took its sink already.
    KivVec3 GetDrawnSinkOffset() const;
    int CountBones() const;
    float ComputeSpineLength() const;
    float GetStartAngle() const;
    void GrowSpine();
    /// The enabled forces' pull at `t` along the spine.
    KivVec3 SumForces(float t, const SForceQuery& query) const;
    void BuildDrawnPath();
    /// The frame that the parent gives a child at this node's place, before the node's edits;
    /// the identity without a parent.
    KivMatrix3 FindParentChildFrame() const;
    /// Sets the stroke's roll, when it is to match the bark where the stroke began.
    void ComputeStrokeRoll();
    /// Grows the spine along the drawn path; `turns` holds each path frame's turn from the one
    /// before.
    void GrowDrawnSpine(std::span<const KivMatrix3> turns);
    float GetHandleSize() const;
    std::vector<SManipulatorHandle> MakeHandles() const;
    void AppendManipulatorHandles(std::vector<SManipulatorHandle>& handles);

    void ClearGeometry();
    bool WantsOcclusion(int lod, uint32_t mask) const;
    void BuildSegmentSpine();
    void ComputeBranchWind();
    void BuildCageRings();
    STexCoordSettings GetTexMapping(bool detail) const;
    static float ClampDetailV(const STexCoordSettings& detail, float v);
    void BuildCageQuads();
    void BuildCap();
    void ApplyDetailFromTop();
    void JoinParent();
    void AddJunctionQuads();
    void RelaxJunction();
    float ComputeJunctionTwist(float firstRadius) const;
    /// Continues the texture's V from the first segments down to the hole's rim.
    void ComputeJunctionTexV(const STexCoordSettings& detail);

    std::vector<SSpinePoint> m_vSpinePoints;
    float m_fSpineLength = 0.0f;
    float m_fBaseRadius = 0.0f;

    CSkin m_cBranchSkin;
    CSkin m_cCapSkin;

    std::vector<SSpinePoint> m_vSegments;
    std::vector<SCageVertex> m_vCageVertices;
    std::vector<SCageVertex> m_vSeamVertices; ///< One per segment: vertex 0 a full turn on.
    std::vector<SCageQuad> m_vCageQuads;
    std::vector<SFlare> m_vFlares;
    int m_iRingSize = 0;
    int m_iFirstLipQuad = -1;
    KivVec3 m_vCapCentre;

    float m_fBaseUTiles = 1.0f;
    float m_fDetailUTiles = 1.0f;
    KivVec4 m_vNodeWind;
    int m_iWindLevel = 0;
    KivVec4 m_vWindPhases; ///< Level-1 phase and direction, then level 2's.

    int m_iBranchMaterial = c_iNoAsset;
    int m_iCapMaterial = c_iNoAsset;

    // Filled by the parent's junction
    std::vector<SCageVertex> m_vHole;
    float m_fJunctionAngle = 0.0f;
    float m_fParentUPeriod = 1.0f;
    float m_fJunctionBaseV = 0.0f;
    float m_fJunctionDetailV = 0.0f;
    /// The relief that this branch asks of each rim vertex, which the cage averages with what
    /// the parent asks of it.
    std::vector<KivVec3> m_vHoleDisplacements;

    std::vector<std::vector<SBoneRecord>> m_vBones; ///< Per level of detail, as ids restart.
    std::vector<std::array<std::vector<int>, 2>> m_vVertexBones; ///< Per level, then per skin.

    std::unique_ptr<SHandDrawnPath> m_pDrawnPath; ///< While the spine follows a stroke.

    bool m_bCageFailed = false;
    bool m_bJunctionFailed = false;
    KivBox m_cBounds;
};
