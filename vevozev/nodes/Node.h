#pragma once

#include "math/RandomStream.h"
#include "nodes/BoneRecord.h"
#include "nodes/ForceProperty.h"
#include "nodes/NodeClass.h"
#include "nodes/NodeLevel.h"
#include "nodes/NodePropertyValue.h"
#include "nodes/NodeRequests.h"
#include "nodes/RenderPass.h"
#include "nodes/StrokePolyline.h"
#include "scene/ArbolixBaseObject.h"
#include "scene/KivDisplayObject.h"

#include <functional>
#include <optional>

class CSkin;
class CTreeModel;
class CUnwrapMap;
struct KivPlane;
struct SBoneRecord;
struct SBoneWalk;
struct SCageJunction;
struct SDegradationSettings;
struct SHandDrawnStroke;
struct SManipulatorHandle;

/// The properties with which the user changes one node. They belong to the node's container.
struct SNodeEdits
{
    KivProperty* m_pClear = nullptr;
    KivProperty* m_pPosition = nullptr;
    KivProperty* m_pRotation = nullptr;
    KivProperty* m_pSizeScalar = nullptr;
    KivProperty* m_pChildCount = nullptr;
    KivProperty* m_pX = nullptr;
    KivProperty* m_pY = nullptr;
    KivProperty* m_pZ = nullptr;
    KivProperty* m_pSink = nullptr;
    KivProperty* m_pAllowForces = nullptr;
    std::vector<KivProperty*> m_vSlots; ///< One for each record of the node's class.
};

/// One generated piece of a tree: the root, a branch, a leaf, a zone, a proxy or a cage.
///
/// A generator makes a node on a node of its parent generator, and draws its values. The node then
/// places itself on its parent, builds its geometry and asks the generators below for children,
/// each only when marked dirty. A node owns its children, and the model owns the root.
///
/// A tree has very many nodes, so a node has no name and no property objects of its own until the
/// user selects or edits it.
///
/// The nodes of one level are computed in parallel. While it is computed a node may change itself
/// and nothing else, and may call the const operations of its ancestors, its generator and the
/// model. Everything else belongs to the GUI thread.
///
/// An operation said to "recurse" passes the call to each child; an override calls it in its turn.
/// One that takes a generator is asked of that generator's template node.
class CNode : public KivDisplayObject, public CArbolixBaseObject
{
public:
    using ChildList = std::vector<std::unique_ptr<CNode>>;

    /// The start frame of a node that the timeline never reaches.
    static constexpr int c_iNeverGrows = 5000000;

    ~CNode() override;

    // ---- The kind

    const CNodeClass& GetClass() const { return m_cClass; }
    KivGuid GetClassId() const final { return m_cClass.GetInfo().m_sClassId; }
    KivGuid GetSecondaryClassId() const { return m_cClass.GetInfo().m_sSecondaryClassId; }
    std::string GetTypeName() const final { return m_cClass.GetInfo().m_strTypeName; }
    std::unique_ptr<CNode> CreateInstance() const { return m_cClass.GetInfo().m_pfnCreate(); }

    /// A node is placed by its frame on the parent, never by a matrix of its own.
    bool IsTransformable() const override { return false; }

    const std::vector<SPropertyRecord>& GetPropertyRecords() const { return m_cClass.GetRecords(); }
    const std::vector<int>& GetPropertyOrder() const { return m_cClass.GetOrder(); }
    const std::vector<std::string>& GetSeedNames() const { return m_cClass.GetInfo().m_vSeedNames; }
    int GetSeedGroupPosition() const { return m_cClass.GetInfo().m_iSeedGroupPosition; }

    virtual bool IsLeafNode() const { return false; }
    virtual bool IsProxyNode() const { return false; }
    virtual bool IsSubDivNode() const { return false; }
    virtual bool IsCageNode() const { return false; }

    /// Both are true of branches and of subdivision branches.
    virtual bool IsSpineNode() const { return false; }
    virtual bool IsBranchType() const { return false; }

    virtual bool CanParentGenerators() const { return false; }
    virtual bool SupportsCollections() const { return true; }
    virtual bool SupportsHandDrawing() const { return false; }
    virtual bool SupportsCurveEditing() const { return false; }

    /// Whether deleting such a node calls for a new leaf and proxy collision pass.
    virtual bool SupportsCulling() const { return false; }

    // ---- The place in the tree

    /// The generator's name and the node's position, put together when asked.
    std::string GetName() const;

    /// Null for a template node.
    CGenerator* GetGenerator() const { return m_pGenerator; }
    void SetGenerator(CGenerator* generator);
    CTreeModel* GetModel() const;
    const SDegradationSettings& GetModelSettings() const;

    /// Null for the root.
    CNode* GetParentNode() const { return m_pParentNode; }

    /// The children of one generator stand together. The scene graph holds the same list.
    const ChildList& GetChildNodes() const { return m_vChildNodes; }

    /// Where a child made outside child generation goes.
    enum class EChildPlace
    {
        /// Where child generation would have put it, so that a drawn node and the undo of its
        /// deletion leave the children in the same order.
        Generated,

        /// Behind all the others: a document that is read keeps the order of its file.
        Last
    };

    /// Takes over a node that was read or drawn rather than placed, and lists it with its
    /// generator.
    CNode* AttachChild(std::unique_ptr<CNode> child, EChildPlace place = EChildPlace::Generated);

    /// Gives up the children for which `leaves`, asked of each in turn, is true.
    /// To delete nodes use `DeleteNodes`.
    ChildList DetachChildren(const std::function<bool(const CNode&)>& leaves);

    /// The index among the children that the generator placed on the same parent.
    uint32_t GetNumber() const { return m_uiSeedId; }
    void SetNumber(uint32_t number) { m_uiSeedId = number; }

    /// Of the numbers from here to the root. All of the node's randomness derives from it.
    uint32_t GetPathHash() const;

    /// This node and all below it.
    int CountNodes() const;

    // ---- State

    bool HasValidPosition() const { return m_bValidPosition; }
    bool HasSkin() const { return m_bHasSkin; }
    bool IsComputed() const { return m_bComputed; }
    bool IsDeleted() const { return m_bDeleted; }
    bool HasChildGenerationFailed() const { return m_bChildrenFailed; }

    bool IsPruned() const { return m_bPruned; }
    void SetPruned(bool pruned) { m_bPruned = pruned; }

    bool IsCulled() const { return m_bCulled; }
    virtual void SetCulled(bool /*culled*/) {}

    bool IsEdited() const { return m_bEdited; }
    void MarkEdited() { m_bEdited = true; }

    bool IsPlaced() const { return m_bValidPosition && !m_bPruned && !m_bDeleted; }
    bool AreAncestorsPlaced() const;

    /// Whether the node is part of the tree as it is seen and exported.
    bool IsActive() const;

    /// Whether a click may select it.
    virtual bool IsEditable(bool checkAncestors) const;

    bool HidesSubtree() const override { return m_bPruned || m_bDeleted || m_bCulled; }

    /// These go by the node and its generator together.
    bool IsShown() const;
    bool IsHighlighted() const;

    // ---- Computing

    /// Placement, geometry and children are out of date.
    void MarkDirty();

    /// The geometry is out of date, and so is that of the children that are welded to it.
    void MarkGeometryDirty();
    void MarkChildrenDirty();

    bool IsPlacementDirty() const { return m_bPlacementDirty; }
    bool IsGeometryDirty() const { return m_bGeometryDirty; }
    bool AreChildrenDirty() const { return m_bChildrenDirty; }

    /// All that is dirty, for one node on one thread. `ComputeLevel` does the same for many.
    void Compute(bool noComputedCallback = false);

    /// The placement alone, if it is dirty.
    void UpdatePlacement();

    /// Placement and geometry, as far as they are dirty; true when either was.
    bool ComputeShape();

    /// The children, if they are dirty. What concerns others than this node is left in `changes`.
    void ComputeChildren(SChildChanges& changes);

    /// The same in two steps, of which the first changes nothing, so that a level can weigh what
    /// all its nodes ask for before any child is made.
    bool WantsChildren() const;
    SChildPlan PlanChildren() const;
    void ApplyChildPlan(const SChildPlan& plan, SChildChanges& changes);

    /// Leaves the children as they are, as a failed generation does, until the node is dirty again.
    void RefuseChildren();

    /// What the children hold, by `WeighNode`.
    size_t WeighChildren() const;

    /// Follows a compute that did work, on a node whose generator feeds a collection. The calls
    /// come one at a time, in the order of the tree.
    virtual void OnComputed() {}

    virtual bool DependsOnParentGeometry() const { return false; }

    // ---- The placement, as the generation algorithm chose it

    // A node that is placed by hand keeps these in a document, to six digits. They are rounded so
    // on setting, so that a reloaded node stands exactly where it stood.
    float GetPosition() const { return m_fAbsoluteStartPercent; }
    void SetPosition(float position);
    float GetDistributionParameter() const { return m_fRelativeStartPercent; }
    void SetDistributionParameter(float parameter);
    float GetRoll() const { return m_fAngleStartPercent; }
    void SetRoll(float turns);
    void SetSink(float sink) { m_fSink = sink; }

    /// A change of scale reaches all descendants at once.
    float GetBaseScale() const { return m_fLocalSizeScalar; }
    void SetScale(float scale);
    void SetParentScale(float scale);

    // ---- The placement with the node's edits, and what came of it

    float GetEditedPosition() const;
    float GetEditedRoll() const { return m_fAngleStartPercent + GetRotationEdit(); }
    float GetScale() const { return (m_fLocalSizeScalar + GetSizeEdit()) * m_fInheritedSizeScalar; }
    float GetScaledSink() const;

    const KivVec3& GetOrigin() const { return m_vecPosition; }
    const KivMatrix3& GetFrame() const { return m_matFrame; }
    float GetBaseDistance() const { return m_fBaseDistance; }
    int GetGrowthStart() const { return m_iGrowthStart; }

    // ---- What children and generation algorithms ask of a parent

    virtual float GetLength() const { return 0.0f; }

    /// False when no child can stand there.
    virtual bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const;
    virtual SAttachmentRadius GetAttachmentRadius(float position, int number) const;
    virtual SPartInfo GetPartInfo() const { return {}; }

    /// How sharply the node bends: degrees over the position along it.
    virtual void BuildChildProfile(std::vector<KivVector2>& /*profile*/) const {}

    virtual bool IntersectRay(const SSurfaceQuery& query, SSurfaceHit& hit) const;

    /// The wind at a position. A node without any of its own asks its parent.
    virtual SInheritedWind GetParentDirectionAt(float position, int number) const;

    /// The material, and the mesh, that a child inherits for one of its material lists.
    virtual int GetPassMaterialName(int /*slot*/) const { return c_iNoAsset; }
    virtual int GetSecondaryMaterialName(int /*slot*/) const { return c_iNoAsset; }

    /// The length that the proportional modes measure a parent of this generator against.
    virtual float GetReferenceLength(const CGenerator& /*generator*/) const { return 1.0f; }

    /// What a node that `generator` grows below `parent` (null for none) will hold, by `WeighNode`,
    /// judged by the generator's properties before the node is grown; at least 1.
    virtual size_t WeighChild(const CGenerator& /*generator*/, const CNode* /*parent*/) const;
    virtual float GetGenerationMultiplier(const CGenerator& /*generator*/) const { return 1.0f; }

    // ---- Growth over the timeline

    /// The frame in which the node's tip reaches a position.
    virtual int GetAttachmentOffset(float /*position*/) const { return 0; }
    virtual float GetGrowthFraction() const { return 1.0f; }

    /// Moves a child along with the growing node, and returns the position it has got to.
    virtual float GetGrowthValue(float position, float roll, float smoothing, KivVec3& origin,
                                 KivMatrix3& frame, KivVec3& growthVector) const;

    virtual SGrowthRange ComputeGrowthRange(const CGenerator& /*generator*/) const { return {}; }
    virtual void ResetGrowthProperties(CGenerator& /*generator*/) const {}

    // ---- Values

    SNodePropertyValue Value(int slot) const
    {
        return {*this, slot, &m_pCells[slot], m_ppCurves ? m_ppCurves[slot] : nullptr,
                m_pEdits ? m_pEdits->m_vSlots[slot] : nullptr};
    }

    /// How the generator hands out a plain value, the draw from a curve property, and the second
    /// number of a record that has one.
    virtual void SetPropertyValue(int slot, const KivVariant& value);
    void SetPropertyFloat(int slot, float value) { m_pCells[slot] = value; }
    void SetPropertyVariant(int slot, const KivVariant& value);

    /// The row drawn from the first material list, which the other lists may follow; else -1.
    int GetLeadMaterialRow() const { return m_iLeadMaterialRow; }
    void SetLeadMaterialRow(int row) { m_iLeadMaterialRow = row; }

    CRandomStream& GetSeed(int index) { return m_aSeeds[index]; }
    const CRandomStream& GetSeed(int index) const { return m_aSeeds[index]; }
    CRandomStream& GetForceRandom() { return m_cForceRandom; }

    // ---- Edits

    /// Null until the node is selected or edited.
    const SNodeEdits* GetEdits() const { return m_pEdits.get(); }

    /// Creates the edit properties, all neutral, unless they exist.
    const SNodeEdits& CreateNodeProperties();
    void ResetNodePropertyValues();

    /// What selecting does to a node, apart from selecting it.
    void RefreshNodeProperties();

    /// The slot that a property edits, be it a cell of a material list; else `c_iNoSlot`.
    int FindSlot(const KivProperty* property) const;

    float GetPositionEdit() const { return m_pEdits ? m_pEdits->m_pPosition->GetReal() : 0.0f; }
    float GetRotationEdit() const { return m_pEdits ? m_pEdits->m_pRotation->GetReal() : 0.0f; }
    float GetSizeEdit() const { return m_pEdits ? m_pEdits->m_pSizeScalar->GetReal() : 0.0f; }
    int GetChildCountEdit() const { return m_pEdits ? m_pEdits->m_pChildCount->GetInt() : 0; }

    /// Edit a slot as the user would: its integer, its list's material, its list's mesh.
    void SetNodePropertyInt(int value, int slot);
    void SetNodePropertyMember(int material, int slot);
    void SetNodePropertyPrimaryMember(int mesh, int slot);

    /// The displacement source that goes with a material list; else `c_iNoSlot`.
    int GetRecordValueIndex(int slot) const;
    bool IsPropertyValueAssigned(int slot) const { return !Value(slot).IsUnassigned(); }
    void RefreshPropertyValue(int slot) { Value(slot).ClearEdit(); }

    /// Also brings a deleted node back.
    void ClearNodeEdits();

    /// Drops the edits that resetting the wind overrides. Recurses.
    virtual void RefreshPropertyValues();

    /// Follows a change of the scene's scale. Recurses.
    virtual void ScaleProperties(float factor, const std::string& undoLabel);

    /// A deleted node stays in the tree, so that its siblings keep their numbers.
    void MarkDeleted();

    /// Selects the generator instead, unless the model is in node-editing mode.
    bool SetSelected(bool selected) override;
    void SetHidden(bool hidden) override;

    bool IsActionProperty(const KivProperty* property) const override;
    bool IsPropertyVisible(const KivProperty* /*property*/) const override { return true; }
    void BuildPropertyGroups(std::vector<SToolbarGroup>& groups) const final;

    // ---- Forces, in the order of the model's list

    const std::vector<SForceProperty>& GetForceProperties() const { return m_vForceProperties; }
    void AddForceProperty(CForceObject* force, bool enabled);
    void RenameForceProperty(int index, const std::string& forceName);
    void SetForceEntry(int index, bool enabled, float value, const KivBezierSpline* curve);

    /// Drops each entry that does not have the force at its place in `forces`.
    void SyncForceProperties(std::span<CForceObject* const> forces);
    void OnForcePropertyChanged(int index);
    void SyncForceEnableFlags();
    void ClearAllowForcesEdit();
    bool IsAffectedByMeshForce(int mesh) const;

    // ---- The generator's properties

    /// The filter tabs of the property bar, for a generator or, with null, for a node.
    virtual std::vector<SToolbarGroup> GetPropertyGroups(const CGenerator* generator) const;

    virtual bool IsGeneratorPropertyVisible(const KivProperty* property,
                                            const CGenerator& generator) const;
    virtual bool IsSeedVisible(int seed, const CGenerator& generator) const;

    /// Whether templates leave the property out.
    virtual bool IsSpecialProperty(const KivProperty* property, const CGenerator& generator) const;

    /// Enables, disables and retypes properties after a change of a record that asks for it.
    virtual void UpdatePropertyFlags(CGenerator& /*generator*/) const {}

    /// Whether a node takes the same row from all of its material lists, and the slot that says so.
    virtual bool HasCustomProfile(const CGenerator& /*generator*/) const { return false; }
    virtual int GetProfilePropertyIndex() const { return c_iNoSlot; }

    bool IsGeneratorCommandProperty(const KivProperty* property, const CGenerator& generator) const;

    /// A button of the generator was pressed. Unlike the rest, this is asked of its first node.
    virtual void OnGeneratorCommand(int /*slot*/, CGenerator& /*generator*/) {}

    virtual void OnHandDrawn(CGenerator& /*generator*/) const {}

    /// Stores the generator's `SLodBasis`. Called before every compute.
    virtual void ResetLodBasisData(CGenerator& /*generator*/) const {}

    /// Reports a generator that has none, and answers null.
    const SLodBasis* GetLodBasisData(const CGenerator& generator) const;

    /// Binds the picture on the generator's box.
    void DrawGeneratorIcon(const CGenerator& generator) const;
    virtual std::string GetGeneratorIconFile(const CGenerator& generator) const;

    // ---- Wind

    /// Whether the generator's nodes move as leaves.
    virtual bool UsesWind(const CGenerator& /*generator*/) const { return false; }

    /// Whether they bend as branches.
    virtual bool GetWindFlag(const CGenerator& /*generator*/) const { return false; }
    virtual void SetWindFlag(CGenerator& /*generator*/, bool /*on*/) const {}

    /// The slot of the wind's weight.
    virtual int GetWindPropertyIndex() const { return c_iNoSlot; }
    virtual void ResetWindProperties(CGenerator& /*generator*/) const {}
    virtual void ApplyWindWizard(CGenerator& generator, int group, bool resetWeight) const;

    /// Adds the node if it is a trunk. Recurses.
    virtual void AddOrigin(SOriginSum& sum) const;

    // ---- Assets

    void UpdateAssetChoices(bool recursive);
    void UpdateMaterialChoices(const AssetNames& materials, bool recursive);
    void UpdateMeshChoices(const AssetNames& meshes, bool recursive);
    void UpdateDisplacementChoices(const AssetNames& maps, bool recursive);

    /// The slot of the material list that chooses the node's mesh. The next three go by it.
    virtual int GetMeshAssetPropertyIndex() const { return c_iNoSlot; }
    virtual int GetMeshAsset() const;
    virtual bool HasAssignedMesh() const;
    virtual void RefreshMeshAsset();

    virtual bool IsDropTargetForMesh() const { return false; }
    virtual void OnMeshAssigned(CGenerator& /*generator*/) const {}
    virtual void OnMaterialAssigned(CGenerator& /*generator*/) const {}

    /// Both recurse.
    virtual void ClearAssetCaches();
    virtual void CollectUsedAssets(SUsedAssets& assets) const;

    // ---- Collection meshes. The defaults serve every kind that supports collections.

    /// Adds the collections that the generator feeds. Recurses.
    void AddToCollections(std::set<int>& collections) const;

    /// Marks the node dirty when it feeds or uses one of the meshes. Recurses.
    void CollectCollectionGeometry(const std::set<int>& changedMeshes);

    /// Whether the node feeds or uses one of the meshes or, if asked, feeds any collection.
    bool CollectCollectionGeometry2(bool anyCollection, const std::set<int>& changedMeshes) const;

    /// Whether a force that acts on the node is made of a collection that the node feeds.
    virtual bool FeedsOwnMeshForce() const { return false; }

    /// False when the node has to wait for the second pass, in which collections are complete.
    virtual bool NeedsForceUpdate(int /*pass*/) const { return true; }

    // ---- Drawing

    void Draw(int size, bool culled, const SViewRecord& view) override;

    /// Calls the one of the following that serves the pass, with the pass's wind group.
    void CollectPassGeometry(ERenderPass pass, SGeometryRequest request);

    /// These recurse, if the request says so, wherever something may be drawn.
    virtual void CollectBranchGeometry(const SGeometryRequest& request);
    virtual void CollectSubDivBranchGeometry(const SGeometryRequest& request);
    virtual void CollectCapGeometry(const SGeometryRequest& request);
    virtual void CollectSubDivCapGeometry(const SGeometryRequest& request);
    virtual void CollectFrondGeometry(const SGeometryRequest& request);
    virtual void CollectMeshGeometry(const SGeometryRequest& request);
    virtual void CollectLeafCardGeometry(const SGeometryRequest& request);
    virtual void CollectHintGeometry(const SGeometryRequest& request);
    virtual void CollectProxyGeometry(const SGeometryRequest& request);
    virtual void CollectNodeMarkers(const SMarkerRequest& request);
    virtual void DrawOverlay(bool recurse, int lod);

    /// Appends this node and those below it that may have something to batch, in tree order.
    void ListBatchNodes(std::vector<CNode*>& nodes, bool ignoreDegradation);

    /// Hands this node's own skins to the model's batches. The model shares the listed nodes out
    /// among its threads, so this neither recurses nor has to ask whose turn it is.
    virtual void CollectPickGeometry(const SBatchRequest& /*request*/) {}

    virtual void BindPassMaterial(ERenderPass /*pass*/, int /*lod*/) {}
    virtual void DrawCageQuads() {}

    /// Recurses.
    virtual void ExpandBounds(KivBox& box) const;

    // ---- Ambient occlusion

    virtual SOcclusionParams GetAmbientOcclusionParams() const { return {0.5f, 1.0f, 0.3f, 1.0f}; }

    /// Give the sample points, and take the results in the same order. Both recurse.
    virtual void CollectGeometryFlags(SOcclusionSamples& samples) const;
    virtual void CollectGeometryInfo(SOcclusionResults& results);

    // ---- Handles

    /// Notes where the node's handles begin; an override then appends and fills them.
    virtual void CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles);
    virtual void BuildManipulatorHandles(std::vector<SManipulatorHandle>& /*handles*/) {}

    // ---- Hand drawing

    /// Null for a generated node.
    const SHandDrawnStroke* GetStroke() const { return m_pStroke.get(); }
    bool HasStroke() const { return m_pStroke != nullptr; }

    /// Where a stroke that starts at a point would start on this node.
    virtual std::optional<SSpineHit> HitTestSpine(const KivVec3& point,
                                                  const SViewRecord& view) const;
    virtual KivPlane GetDrawingPlane() const;
    virtual KivMatrix3 GetDrawingFrame() const { return {}; }

    /// Does nothing to a node that has a stroke.
    virtual void BeginStroke(const SStrokeStart& start);
    void SetStrokeCursor(const KivVec3& position, float value, const KivVec3& direction);

    /// Takes all the points drawn so far.
    void UpdateStroke(std::span<const KivVec3> points, float spacing, EControlPointStyle style);

    /// Fits the control points anew, to the curve as the user has edited it.
    void FinishStroke();
    void MarkStrokeDirty();
    virtual void DeleteStroke();

    /// The fit of a new stroke, and of one that is fitted again.
    virtual float GetHandDrawnScalar() const { return 1.0f; }
    virtual EControlPointStyle GetHandDrawnStyle() const { return EControlPointStyle::Linear; }
    virtual float GetStrokeSmoothing() const { return 1.0f; }
    virtual EControlPointStyle GetStrokeResolution() const { return EControlPointStyle::Linear; }

    /// Make or move, and destroy, the objects with which the user edits the stroke.
    virtual void BuildControlPoints() {}
    virtual void UpdateControlPoints() {}

    void MoveControlPoint(int index, const KivVec3& offset);
    void SetControlPointStyle(int index, EControlPointStyle style);
    void InsertControlPoints(int anchorIndex);
    void MarkControlPointForDeletion(int anchorIndex);
    void DeleteMarkedControlPoints();

    /// What turning a generated node into a drawn one starts from.
    virtual void CopySpineVertices(std::vector<KivVec3>& /*points*/) const {}
    virtual SSpineBase GetSpineBase() const { return {}; }

    /// Lengthens the generator's nodes to match this drawn one.
    virtual void FitLengthCurve() {}

    // ---- Leaf and proxy collision

    /// A leaf's place and reach, after spreading or before.
    virtual SLeafSphere GetAnchorPoint(bool /*unspread*/) const { return {}; }
    virtual float GetCullScalar() const { return 1.0f; }
    virtual float GetSpreadScalar() const { return 1.0f; }

    /// Move a leaf to where spreading put it, and back.
    virtual void UpdateCullState(const KivVec3& /*position*/) {}
    virtual void ResetCollisionOffset() {}

    /// A proxy's collision radius and its weight.
    virtual float GetProxyParamA() const { return 0.0f; }
    virtual float GetProxyParamB() const { return 0.0f; }
    virtual bool IsCollidable(const CNode& /*other*/, float /*scale*/) const { return true; }

    // ---- Subdivision

    /// The cage that a subdivision branch belongs to.
    virtual CNode* FindSubDivAncestor() const { return nullptr; }

    /// Opens this node's cage for a child. Unlike other calls on a parent this changes it, so such
    /// children are placed one at a time.
    virtual bool ComputeSubDivGeometry(SCageJunction& /*junction*/) { return false; }

    /// 0 is the branch and 1 its cap.
    virtual CSkin* GetSubDivSkin(int /*index*/) { return nullptr; }

    // ---- Geometry for other uses

    /// Makes the node's bones of a level of detail ahead of the walk that numbers them; nodes may
    /// do this in parallel, each reading only itself and its children.
    virtual void PlanBones(int /*lod*/) {}

    /// Hangs the node's bones below `parent`, and passes one of them to each child.
    virtual void CollectBones(SBoneWalk& /*walk*/, SBoneRecord& /*parent*/) {}

    /// Tells the vertices of a level of detail their bones, once the walk has listed the node. A
    /// branch does so for its leaves too.
    virtual void StampVertexBones(int /*lod*/) {}

    /// For a numbering by levels (`SBoneWalk::NumberByLevels`), once the children are counted:
    /// sets `m_sBoneIds.m_iCount` to what `CollectBones` would number here and below, and answers
    /// false where a child that it would pass the walk to is not counted.
    virtual bool CountBoneIds(const SBoneWalk& walk);

    /// Once the parent has handed the node its place, does what `CollectBones` would, but hands
    /// each child its first id and parent instead of passing the walk on.
    virtual void NumberBoneIds(SBoneWalk& /*walk*/) {}
    SBoneIdRange& GetBoneIdRange() { return m_sBoneIds; }
    const SBoneIdRange& GetBoneIdRange() const { return m_sBoneIds; }

    /// A leaf makes no bones and passes the walk to no children: all its vertices hang on the bone
    /// that it is given. This is the skin that holds them, or null when it shows none.
    virtual CSkin* GetSkinOnParentBone(int /*lod*/) { return nullptr; }

    virtual float GetSizeMetric() const { return 0.0f; }

    /// A capsule around the node up to a position along it.
    virtual std::optional<SCollisionCapsule> GetCollisionPrimitive(float maxPosition) const;

    /// These answer false for a pass that is not the node's own.
    virtual bool ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const;
    virtual bool GetAnchorInfo(ERenderPass pass, int lod, SAnchorInfo& info);
    virtual bool GetInstanceInfo(ERenderPass pass, int lod, SInstanceInfo& info) const;

    /// A branch's position and frame just above its base. Other kinds leave both as they are.
    virtual void ProjectOnSpine(KivVec3& /*position*/, KivMatrix3& /*frame*/) const {}

    /// Gather the points where branches meet, and tell each branch vertex how far off it is.
    /// Both recurse.
    virtual void CollectSpinePoints(std::vector<KivVec3>& junctions) const;
    virtual void CollectBranchSkins(std::span<const KivVec3> junctions);

    // ---- Exporting. All of these recurse.

    /// Returns how many elements were written.
    virtual int WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent);
    virtual void WriteRawExportMeshes(SRawFrameWalk& walk, const SRawParent& parent);
    virtual void CollectMeshInstances(SMeshInstances& instances) const;

    /// Ask for room in the atlas, move the texture coordinates there, and put them back.
    virtual void CollectUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions);
    virtual void RemapUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions);
    virtual void ReleaseLodGeometry(int lod);

    // ---- Documents

    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

    /// Finds, for this node and all below it, whether the generators would make it again as it is
    /// with all its descendants. A document may then leave those descendants out.
    bool UpdateOmitFromSave();
    bool IsOmittedFromSave() const { return m_bOmitFromSave; }

protected:
    explicit CNode(const CNodeClass& nodeClass);

    /// The two stages that each kind supplies.
    virtual void ComputePlacement() {}
    virtual void ComputeGeometry() {}

    /// Asks the parent where this node stands, and sets `m_bValidPosition` to the result.
    bool ComputePlacementOnParent(SSpineLocation* location = nullptr);

    /// What the parent would answer now, for handles and the like.
    std::optional<SChildFrame> FindFrameOnParent(SSpineLocation* location = nullptr) const;

    /// Called once the parent has given the frame, to set `m_iGrowthStart`.
    virtual void ComputeGrowthTimes(float /*position*/) {}

    void OnUpdate() override;
    void OnAction(KivProperty* property) override;

    /// Does what the records of the changed slots ask for. Called from `OnUpdate`.
    virtual void OnValuesChanged();

    /// A button of the node was pressed, and not by a document being read.
    virtual void OnNodeCommand(int /*slot*/) {}

    /// `UpdatePropertyFlags` for the node's own edit properties.
    virtual void UpdatePropertyEnables() {}

    /// Whether `UpdatePropertyEnables` changes what the bar shows of a selected node, so that a
    /// change of a record that runs it rebuilds the bar. The bar is not asked from
    /// `UpdatePropertyEnables` itself, which also runs while the bar takes up a new selection.
    virtual bool RetypingReshapesBar() const { return false; }

    /// The command "Wind:Edit global wind" that several kinds have.
    void SelectWindSource() const;

    /// Whether one of the forces on the node is made of a collection mesh.
    bool IsAffectedByCollectionForce() const;

    /// Where the node's geometry goes for a request; null when it is not wanted.
    SImmediateBufferSet* ChooseBuffers(const SGeometryRequest& request) const;

    /// The opacity of the node's markers: 0 unless it is highlighted.
    float GetMarkerAlpha() const;

    /// Whether the model's render mode shows neither occlusion nor lighting.
    bool IsOcclusionHidden() const;

    /// Gives a skin the attributes with which it is batched.
    void SetSkinAttributes(CSkin& skin, bool batchRelative = false) const;

    /// One of the node's own handles, counted from its first. One that lies outside the list is
    /// reported, and is null; a `tag` above 0 follows its index in the warning, to tell the
    /// handles apart.
    SManipulatorHandle* GetHandle(std::vector<SManipulatorHandle>& handles, int offset,
                                  int tag = 0);

    /// As `CountBoneIds` and `NumberBoneIds`, for a node that passes its parent's bone to all its
    /// children.
    bool CountChildBoneIds(const SBoneWalk& walk);
    void NumberChildBoneIds(SBoneWalk& walk);

    /// Calls an operation on each child.
    template <typename TOperation, typename... TArguments>
    void Recurse(TOperation operation, TArguments&&... arguments) const
    {
        for (const auto& child : m_vChildNodes)
        {
            (child.get()->*operation)(arguments...);
        }
    }

    SBoneIdRange m_sBoneIds;

    // Set by `ComputePlacementOnParent`
    KivVec3 m_vecPosition;
    KivMatrix3 m_matFrame; ///< The rows are the node's axes; the third points along it.
    KivMatrix3 m_matPathFrame;
    float m_fBaseDistance = 0.0f;
    float m_fClampedPosition = 0.0f; ///< While the tree grows, as far as the node has got.
    float m_fAttachmentRadius = -1.0f;
    float m_fAttachmentRadius2 = -1.0f; ///< On the fully grown parent.
    int m_iGrowthStart = c_iNeverGrows;

    int m_iPlacementTag = -1;
    int m_iHandleCount = -1; ///< Handles listed before the node's own: where they start, or -1.
    CRandomStream m_cShapeRandom;
    std::unique_ptr<SHandDrawnStroke> m_pStroke;

    bool m_bValidPosition = false;
    bool m_bHasSkin = false;
    bool m_bCulled = false;
    bool m_bComputed = false; ///< Set by every compute; a kind may clear it to notice the next.

private:
    using SChildRun = SChildPlan::SRun;

    bool IsComputable() const;
    void RunPlacementStage();
    bool MustChildrenWait() const;
    void MarkDependentGeometry();
    void RequestCompute() const;

    size_t FindRunStart(const SChildRun& run, std::span<const SChildRun> laterRuns) const;
    size_t FindEmptyRunPlace(const std::function<bool(const CGenerator*)>& isLinkedLater) const;
    size_t FindAttachPlace(const CGenerator* generator) const;
    void MatchChildren(const SChildRun& run, std::span<const SChildRun> laterRuns,
                       SChildChanges& changes);
    void CreateChildren(CGenerator& generator, size_t begin, size_t end, SChildChanges& changes);
    void GiveUpChildren(size_t begin, size_t end, SChildChanges& changes);
    void TakePlacement(const SChildPlacement& placement, uint32_t number, float parentScale,
                       bool isNew);
    void MirrorChildrenInSceneGraph();
    void PropagateScale();

    bool NoteCommonEdits();
    bool NoteForceEdits();
    void ResetEditProperties();
    bool IsSlot(int slot) const;
    void ApplyEdit(KivProperty* (SNodePropertyValue::*getEdit)() const, int slot, int value);
    void MarkStaleFor(const SPropertyRecord& record);
    void UpdateChoices(void (SNodePropertyValue::*update)(const AssetNames&) const,
                       const AssetNames& assets, bool recursive);
    void InitForceProperty(SForceProperty& entry);
    bool HasOwnState();

    bool MayDrawBelow(bool ignoreDegradation = false) const;
    void PassDown(void (CNode::*collect)(const SGeometryRequest&), const SGeometryRequest& request,
                  bool reachesLeaves);
    void DrawPass(ERenderPass pass, const SViewRecord& view);

    bool UsesAnyMesh(const std::set<int>& meshes) const;
    bool FeedsAnyMesh(const std::set<int>& meshes) const;

    void DetachControlPoints();
    bool IsControlPoint(int index) const;
    void FitStroke(float spacing, EControlPointStyle style);
    bool RedrawStrokeFromControlPoints();
    void ReadStroke(KivXMLInterface& xml);

    friend struct SNodePropertyValue;

    bool m_bPlacementDirty = true;
    bool m_bGeometryDirty = true;
    bool m_bChildrenDirty = false;
    bool m_bChildrenFailed = false;
    bool m_bPruned = false;
    bool m_bDeleted = false;
    bool m_bEdited = false;
    bool m_bOmitFromSave = false;
    bool m_bRefreshing = false; ///< The program is setting the edit properties, not the user.

    uint32_t m_uiSeedId = 0;
    float m_fAbsoluteStartPercent = 0.0f;
    float m_fRelativeStartPercent = -1.0f;
    float m_fAngleStartPercent = 0.0f;
    float m_fLocalSizeScalar = 1.0f;
    float m_fInheritedSizeScalar = 1.0f;
    float m_fSink = 0.0f;

    int m_iLeadMaterialRow = -1;
    CRandomStream m_aSeeds[c_iMaxSeeds];
    CRandomStream m_cForceRandom;

    const CNodeClass& m_cClass;
    CGenerator* m_pGenerator = nullptr;
    CNode* m_pParentNode = nullptr;
    ChildList m_vChildNodes;

    /// The generated values. A double holds any integer, float or Boolean exactly.
    std::unique_ptr<double[]> m_pCells;
    const KivBezierSpline* const* m_ppCurves = nullptr; ///< The generator's, by slot.
    std::unique_ptr<SNodeEdits> m_pEdits;
    std::vector<SForceProperty> m_vForceProperties;
};

/// "(X:1.5, Y:0.25, Z:2.)".
std::string FormatVec3(const KivVec3& point);
