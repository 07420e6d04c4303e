#pragma once

#include "model/DrawState.h"
#include "model/LeafCollision.h"
#include "model/LodState.h"
#include "model/ModelSettings.h"
#include "model/OwnedList.h"
#include "model/RenderStatistics.h"
#include "model/ShaderPrograms.h"
#include "model/TimelineData.h"
#include "nodes/DegradationSettings.h"
#include "scene/KivDisplayObject.h"

#include <atomic>
#include <functional>
#include <set>
#include <span>
#include <utility>

class CAssets;
class CAxis;
class CBatchTable;
class CCollisionObject;
class CControlPoint;
class CFan;
class CForceObject;
class CGenerator;
class CLink;
class CModelHost;
class CModelRenderer;
class CNode;
class CStartNode;
class CWindState;
class KivLight;
struct SColorSet;
struct SMesh;
struct SUsedAssets;

/// One procedural tree: its generators and their links, the nodes they grow, the forces, collision
/// objects, assets, wind and light. It owns them all, and needs a GL context only to be drawn.
///
/// An edit never computes. It marks what it makes stale and asks for a redraw; the next
/// `UpdateFrame` regenerates, and the `OnIdle` after it runs the passes that need a finished tree.
/// Without a window, call `Compute` and then `OnIdle`.
///
/// While nodes are computed, worker threads may use the const operations and `RequestCompute`.
/// All else belongs to the GUI thread. Queries that take a list append to it.
///
/// Commands that need only this interface are free functions in the headers beside this one.
class CTreeModel : public KivDisplayObject
{
public:
    using Generators = std::vector<CGenerator*>;
    using Links = std::vector<CLink*>;

    /// A model with nothing but its root, not yet computed.
    CTreeModel();
    ~CTreeModel() override;

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "TreeModel"; }

    /// Null is a host that keeps all the defaults. A host that goes first must take itself out.
    void SetHost(CModelHost* host) { m_pHost = host; }
    CModelHost& GetHost() const;

    // ---- The objects

    const Generators& GetGenerators() const { return m_cGenerators.Get(); }
    const Links& GetLinks() const { return m_cLinks.Get(); }
    const std::vector<CForceObject*>& GetForces() const { return m_cForces.Get(); }
    const std::vector<CCollisionObject*>& GetCollisionObjects() const
    {
        return m_cCollisionObjects.Get();
    }

    /// Both are null only between `ClearObjects` and the reading of a document.
    CStartNode* GetRootNode() const { return m_pRootNode.get(); }
    CGenerator* GetTreeGenerator() const;
    CForceObject* GetForceAddedLast() const;

    CAssets& GetAssets() const { return *m_pAssets; }
    KivLight* GetLight() const { return m_pLight.get(); }
    CFan* GetFan() const { return m_pFan.get(); }
    CAxis* GetAxis() const { return m_pAxis.get(); }

    /// The card that leaves use in place of a mesh asset.
    const SMesh& GetSimpleLeaf() const { return *m_pSimpleLeaf; }

    /// One node of each kind, the root's first. An index out of range is reported.
    CNode* GetNodeTemplate(unsigned index) const;
    unsigned GetNodeTemplateCount() const { return static_cast<unsigned>(m_vNodeTemplates.size()); }
    CNode* FindNodeTemplate(std::string_view typeName) const;

    /// For the object manager, which is the way to make objects.
    CGenerator* AddGenerator(std::unique_ptr<CGenerator> generator);
    CLink* AddLink(std::unique_ptr<CLink> link);
    CCollisionObject* AddCollisionObject(std::unique_ptr<CCollisionObject> object);

    /// Also names the force, tells the generators, and selects it unless a document is being read.
    CForceObject* AddForce(std::unique_ptr<CForceObject> force, const std::string& name);

    /// Makes a node of the root generator and puts it in the place of the whole tree. The caller
    /// applies the generator to it.
    CStartNode* CreateRootNode(CGenerator& generator);

    /// False unless `order` holds exactly the model's objects of that kind.
    bool ReorderGenerators(const Generators& order) { return m_cGenerators.Reorder(order); }
    bool ReorderLinks(const Links& order) { return m_cLinks.Reorder(order); }
    bool ReorderForces(const std::vector<CForceObject*>& order) { return m_cForces.Reorder(order); }
    bool ReorderCollisionObjects(const std::vector<CCollisionObject*>& order)
    {
        return m_cCollisionObjects.Reorder(order);
    }

    /// Destroys the tree, the generators, links, forces and collision objects, without undo.
    void ClearObjects();

    /// The node is about to be destroyed: the model drops every pointer that it has to it.
    void OnNodeDeleted(CNode* node);

    std::string MakeUniqueName(const std::string& name, const CForceObject* except) const;
    std::string MakeUniqueCollisionName(const std::string& base) const;

    // ---- The generation graph, which has no cycles. Answers come in the order of the links.

    void GetLinkSources(const CGenerator* target, Generators& parents) const;
    void GetLinkTargets(const CGenerator* source, Generators& children) const;
    void GetLinksToTarget(const CGenerator* target, Links& links) const;
    void GetLinksFromSource(const CGenerator* source, Links& links) const;

    /// The nearest ones first, and then for each of those its own.
    void GetAllDescendants(const CGenerator* generator, Generators& descendants) const;
    void GetAllAncestors(const CGenerator* generator, Generators& ancestors) const;

    /// Has the cages above a subdivision or cage generator built anew; with null, all cages.
    void InvalidateGenerators(const CGenerator* generator);

    // ---- Commands. Each records its own undo steps.

    /// Deletes nodes, links, generators, forces and collision objects, but never the root. False,
    /// with nothing changed, when the user would rather keep node edits.
    bool DeleteObjects(const Objects& objects, bool recordUndo);

    /// The same for the links into a generator, as part of another command.
    bool DeleteLinksToTarget(CGenerator* target, const std::string& undoLabel);

    /// Takes one collision object out of the view and the model, and announces nothing.
    void DeleteCollisionObject(CCollisionObject* object, bool recordUndo);

    /// Asks nothing. Generated nodes are only marked deleted, and links go with their generators.
    void DeleteSelected();

    void Randomize(bool selectedOnly);

    /// Of the selected generators.
    void ResetNodeEdits();

    /// How many edited nodes the generators have; 0 when the user does not want to be warned.
    int CountNodeEditLosses(const Generators& generators, bool recursive) const;

    void ScaleScene(float factor, const std::string& undoLabel);

    /// Asks the user, and then switches off all that does not work while a tree grows.
    void RunGrowthWizard();

    /// From the command line: no undo, and a failure goes to the standard error stream.
    bool SetGeneratorProperty(const std::string& generatorName, const std::string& propertyName,
                              const std::string& text);

    // ---- Computing

    void RequestCompute();
    bool NeedsCompute() const { return m_bNeedsCompute; }

    /// Asks for a compute, new batches and a redraw.
    void RequestRegeneration();

    /// Marks the whole tree dirty and asks for a redraw.
    void InvalidateTree();

    /// Regenerates what is dirty. False when the user cancels or no progress can be shown.
    bool Compute();

    /// While true the application serves nothing but the Cancel button.
    bool IsComputing() const { return m_bComputing; }

    /// Before each draw: serves all requests, and chooses the level of detail.
    void UpdateFrame(const SViewRecord& view);

    /// Runs leaf and proxy collision if nodes were computed since the last time, or when forced.
    void OnIdle(bool force);
    bool IdleStep() override { return m_bComputedThisFrame; }
    void SetNodesRecomputed(bool recomputed) { m_bNodesRecomputed = recomputed; }

    bool IsComputeDisabled() const { return m_bComputeDisabled; }
    void ToggleComputeDisabled();

    /// The document says true when it records an undo step, and false when it undoes or redoes.
    /// Cancelling a compute reverts a step only if that was recorded since the last frame.
    void SetRevertibleStep(bool recorded) { m_bRevertibleStep = recorded; }

    /// Whether the next compute rebuilds clean nodes too, which drops their ambient occlusion.
    void SetRebuildAllGeometry(bool rebuild) { m_bRebuildAllGeometry = rebuild; }
    bool HasComputedOnce() const { return m_bComputedOnce; }
    float GetComputeMs() const { return m_fComputeMs; }

    /// The longest side of the bounds after the last compute.
    float GetTreeSize() const { return m_fTreeSize; }

    /// Hides, and so stops computing, all but these nodes, their ancestors and their descendants.
    void FocusCompute(std::span<CNode* const> nodes);
    void EndFocusCompute();

    /// The skeleton takes a walk over all nodes on one thread, so a compute only marks it stale.
    /// `UpdateBones` collects it if it is; frames, idle steps and exports call that.
    void CollectBones();
    void UpdateBones();

    const SDegradationSettings& GetDegradationSettings() const { return m_sDegradation; }
    void SetDegradationSettings(const SDegradationSettings& settings, bool invalidate);
    void UpdateDegradationState();

    CLeafCollision& GetLeafCollision() { return m_cLeafCollision; }

    // ---- Forces and collection meshes

    /// A force was renamed.
    void MarkForcesChanged() { m_bForcesChanged = true; }
    void RebuildForceGroups();

    /// The nodes that the force acts on are to be computed anew. With `mayWait`, and interactive
    /// degradation, that is put off until the mouse is released.
    void QueueForceEdit(CForceObject* force, bool mayWait = true);
    void FlushForceRefreshes();

    /// Something joined or left the collection, so the next compute gathers it afresh.
    void RequestCollectionRebuild(int mesh) { m_setCollectionMeshes.insert(mesh); }

    /// Adds geometry to a collection mesh; calls must come one at a time. During a compute the
    /// forces that are made of the mesh follow at the next flush.
    void UpdateMeshAsset(const CSkin* skin, int mesh, const KivVec3& anchor, ERenderPass kind,
                         const KivMatrix4* transform = nullptr);
    void FlushPendingMeshUpdates();

    // ---- Assets

    /// Hand the library's new lists to the generators and the nodes, as asked, and to the forces.
    void OnMaterialsChanged(bool generators = true, bool nodes = true);
    void OnMeshesChanged(bool generators = true, bool nodes = true);
    void OnDisplacementsChanged(bool generators = true, bool nodes = true);
    void OnMasksChanged(bool generators = true);

    /// Gives a new generator the library's material, displacement and mesh lists. The others have
    /// them already, and handing them out again to all would make reading many generators slow.
    void OnGeneratorAdded(CGenerator& generator);

    /// All four of those.
    void OnAssetsChanged();

    void CollectUsedAssets(SUsedAssets& assets) const;

    /// From 0 to 1, where 0.5 displaces nothing.
    float SampleDisplacement(int source, int material, float u, float v) const;

    // ---- The root's settings

    bool GetUseCompression() const;
    bool GetFixLeafWinding() const;
    bool IsSmartSave() const;

    bool GetBranchQuads() const { return m_bBranchQuads; }
    bool GetLeafQuads() const { return m_bLeafQuads; }
    bool GetSubdivisionQuads() const { return m_bSubdivisionQuads; }
    void SetBranchQuads(bool quads);
    void SetLeafQuads(bool quads);
    void SetSubdivisionQuads(bool quads);

    const SLodState& GetLodState() const { return m_sLod; }
    SLodState& GetLodState() { return m_sLod; }
    int GetCurrentLod() const { return m_sLod.m_nCurrent; }

    /// The modeler builds one level, whatever these two are asked for.
    void SetupLods(int count);
    void SetLodsEnabled(bool enabled);
    void UpdateLodState(const SViewRecord& view);

    // ---- What the tools keep with the model

    SAoSettings& GetAoSettings() { return m_sAoSettings; }
    SAoRun& GetAoRun() { return m_sAoRun; }
    const SAoRun& GetAoRun() const { return m_sAoRun; }
    SCollisionSettings& GetCollisionSettings() { return m_sCollisionSettings; }

    float GetDocumentVersion() const { return m_fDocumentVersion; }
    void SetDocumentVersion(float version) { m_fDocumentVersion = version; }

    // ---- The timeline and the wind

    const STimelineData& GetTimelineData() const { return m_sTimelineData; }
    void SetTimelineData(const STimelineData& data);
    void SetCurrentFrame(uint32_t frame);

    /// The timeline, with its curves.
    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

    CWindState& GetWindState() const { return *m_pWindState; }
    bool IsWindOn() const;
    void SetWindSuppressed(bool suppressed) { m_bWindSuppressed = suppressed; }
    void ResetWindProperties();
    void RequestWindAnchorUpdate() { m_bWindAnchorPending = true; }
    void UpdateWindAnchor();

    const SSequenceClock& GetSequenceClock() const { return m_sSequence; }
    void BeginSequenceRender();
    void AdvanceSequenceTime(float seconds) { m_sSequence.m_fTime += seconds; }
    void EndSequenceRender();

    // ---- Selection

    /// All but the light and the wind source.
    void SetAllSelected(bool select, bool deselectSelfFirst);

    /// Appends the selected objects, counts them, and marks the objects that are related to them.
    void GatherSelection(Objects& objects, bool generatorsAndNodesOnly);
    const SSelectionCounts& GetSelectionCounts() const { return m_sSelection; }
    SSelectionCounts& GetSelectionCounts() { return m_sSelection; }

    /// By the counts, with the light and the wind source.
    int GetSelectedObjectCount() const;

    /// In the order of the tree.
    void CollectSelectedNodes(std::vector<CNode*>& nodes) const;
    void GetSelectedGenerators(Generators& generators) const;
    KivBox GetSelectedGeneratorBounds() const;

    void OnSelectionChanged();

    /// Takes the highlight off after an edit, so that the change can be seen, unless the user
    /// prefers the selected generators' nodes highlighted. Whether it did so.
    bool OnNodePropertyChanged();

    /// Whether clicks select nodes, rather than their generators.
    bool IsNodeEditing() const { return m_bNodeEditing; }
    void ToggleNodeEditing();

    /// For a document reader: the selection is not carried over.
    void SetNodeEditing(bool editing) { m_bNodeEditing = editing; }

    /// The object under the pointer, which is outlined.
    KivDisplayObject* GetEditFocus() const { return m_pEditFocus; }
    void SetEditFocusObject(KivDisplayObject* object);

    bool IsIsolationActive() const { return m_bIsolationActive; }
    void SetIsolationActive(bool active) { m_bIsolationActive = active; }

    // ---- Strokes and their control points, which belong to the nodes

    const SHandDrawing& GetHandDrawing() const { return m_sHandDrawing; }
    void SetHandDrawing(const SHandDrawing& drawing) { m_sHandDrawing = drawing; }

    /// Takes all the points drawn so far.
    void AddHandDrawnPoints(std::span<const KivVec3> points);
    void EndHandDrawing();

    const std::vector<CControlPoint*>& GetControlPoints() const { return m_vControlPoints; }

    /// Shows the point in the active view; without one nothing happens.
    void AddControlPoint(CControlPoint* point);

    /// Has the node build its points when the compute is over. Worker threads may call this.
    void RequestControlPoints(CNode* node);

    /// Has the node drop its points; unless forced, only when none of them is selected.
    void DetachNodeManipulators(CNode* node, bool force);

    /// The next frame does that, if the node is not selected by then.
    void AddManipulatorNode(CNode* node);

    /// The next compute inserts a point after an anchor of the node's stroke.
    void SetControlPointEdit(CNode* node, int anchorIndex);

    /// Anchors only.
    int CountSelectedControlPoints();

    /// Any kind of point: a selected one counts as an interactive edit in progress.
    bool IsAnyControlPointSelected() const;
    void UpdateControlPointVisibility();

    /// The requests are served by the next frame.
    void RequestGrowControlPointSelection() { m_bGrowControlPoints = true; }
    void RequestShrinkControlPointSelection() { m_bShrinkControlPoints = true; }
    void GrowControlPointSelection();
    void ShrinkControlPointSelection();

    // ---- How the model is drawn. None of this needs a context.

    const SDrawState& GetDrawState() const { return m_sDraw; }
    SDrawState& GetDrawState() { return m_sDraw; }

    /// `EDrawFlag` bits.
    uint32_t GetDrawFlags() const { return m_sDraw.m_uiDrawFlags; }
    void SetDrawFlags(uint32_t flags);

    ERenderMode GetRenderMode() const { return m_sDraw.m_eRenderMode; }
    void SetRenderMode(ERenderMode mode);
    void ToggleWireframe();
    void ExchangeRenderModes();

    void SetSelectionStyle(ESelectionStyle style);
    void SetShadersEnabled(bool enabled);
    bool AreShadersUsable() const;
    void BumpHandleRevision() { ++m_sDraw.m_nHandleRevision; }

    // ---- Render batches

    /// The next frame calls `InvalidateRenderBatches`.
    void RequestBatchRebuild() { m_bBatchesDirty = true; }
    bool IsBatchRebuildRequested() const { return m_bBatchesDirty; }
    void InvalidateRenderBatches();

    /// Fills the batches anew, without a context; they are uploaded when they are first drawn.
    void RebuildRenderBatches(int lod, bool selectionPass);
    CBatchTable& GetRenderBatches() const { return *m_pBatches; }

    /// For the threads of `RebuildRenderBatches`, each with its own number.
    void AddToRenderBatch(const SRenderBatchRequest& request);

    const SRenderStatistics& GetStatistics() const { return m_sStatistics; }
    const SRenderStatistics& GetSelectedStatistics() const { return m_sStatisticsSelected; }
    void UpdateStatistics();

    // ---- Drawing, with the context current

    bool Supports3DRendering() const override { return true; }
    bool IsCullable() const override { return false; }
    bool HasTraversalOverride() const override { return true; }
    void DrawBoundingBox(int, bool, const SViewRecord&) override {}

    void InitializeGL() override;

    /// Replaces all programs. A failure is reported and switches the shaders off.
    void LoadShaders();
    /// Switches off every vertex array, conventional and generic, that a draw may have left on, so
    /// that no later draw reads from a buffer that is gone.
    static void ResetVertexArrayState();
    const CShaderPrograms& GetShaderPrograms() const { return m_cShaders; }
    CShaderManager& GetShaderManager() { return m_cShaders.GetManager(); }

    /// Once a frame, after `UpdateFrame` and `PrepareWindForDraw` and before any viewport: reloads
    /// the shaders if asked to, hands them the light, and finds whether the shadow map is still
    /// what the scene casts.
    void PrepareLightForDraw();

    /// Whether the shadow map must be drawn again before the viewports are drawn.
    bool WantsShadowMap() const;

    /// Draws the shadow map when it is wanted: binds its target, aims the light at all that casts
    /// (this model and its included meshes), and has `drawCasters` draw every object of the scene
    /// that casts a shadow, this model among them, under the light's view. The model and the
    /// objects know the pass from their view record and from `m_bShadowPass`. Leaves the
    /// framebuffer and the viewport as they were.
    void RenderShadowMap(const std::function<void(const SViewRecord& lightView)>& drawCasters);

    /// Of all that casts into the shadow map in use; empty when there is none, as in a render mode
    /// without shadows.
    const KivBox& GetShadowExtents() const;

    void Draw(int screenSize, bool culled, const SViewRecord& view) override;
    void BindFrameUniforms(const SViewRecord& view);

    /// Advances the wind, and hands it to the shaders.
    void PrepareWindForDraw() { UpdateWindUniforms(false); }
    void UpdateWindUniforms(bool noWind);

    /// For nodes that draw themselves. `slot` is the material list that chose the material.
    void BindStageProgram(ERenderPass pass, bool pick, bool solid);
    void UnbindStageProgram();
    /// Answers whether the material's own texture was bound, as `CAssets::BindMaterialTexture`.
    bool BindMaterial(int slot, int material);
    void SetDrawColor(const KivVec4& color);

    /// For meshes with a matrix of their own. With a colour they are drawn untextured.
    void BeginMeshShader(int material, const KivMatrix4& objectMatrix, const KivVec4* color);
    void EndMeshShader();

    /// For the previews of assets, under OpenGL's own matrices and a white light that shines down
    /// -Z. The textures are the plain ones, for the caller to replace. Needs usable shaders. Brings
    /// the colour set's fractions, intensities and exponent into their ranges.
    void BeginMaterialShader(SColorSet& colors, const KivVec3& cameraPosition);
    void EndMaterialShader();

protected:
    void OnUpdate() override;

private:
    struct SControlPointEdit
    {
        CNode* m_pNode;
        int m_iAnchorIndex;
    };

    template <typename T>
    void DestroyObject(COwnedList<T>& list, T* object);
    void DestroyTree();
    void DestroyAllObjects();
    void ForgetObject(KivDisplayObject* object);
    void RemoveFromView(KivDisplayObject* object) const;
    /// What deleting links touched, for the flags that a command sets once for all of them.
    struct SLinksDeleted
    {
        bool m_bAny = false;
        bool m_bCage = false; ///< A subdivision generator was at an end.

        void Add(const SLinksDeleted& other)
        {
            m_bAny = m_bAny || other.m_bAny;
            m_bCage = m_bCage || other.m_bCage;
        }
    };
    /// Both only take the objects away; the tree window's delete sets no compute flags for them.
    SLinksDeleted DeleteGenerator(CGenerator* generator, bool recordUndo);
    SLinksDeleted DeleteLink(CLink* link, bool recordUndo);
    /// Asks for a compute, and has the cages built anew when one was touched.
    void OnLinksDeleted(const SLinksDeleted& deleted);
    /// `recordWeights` also snapshots every generator and node, whose force weights go with the
    /// forces; the tree window's delete asks for it, the generation editor's does not.
    void DeleteForces(std::span<CForceObject* const> forces, bool recordUndo, bool recordWeights);
    void RecordForceWeights() const;
    void AnnounceDeletion();
    void DeleteSelectedControlPoints();
    void DeleteSelectedNodes();
    bool ConfirmNodeEditLosses(const Generators& generators, bool recursive) const;

    void MarkRootDirty();
    void FlushPropertyUpdates();
    bool Regenerate();
    void KeepUnfinishedWork(std::set<int>& collections);
    void PrepareSharedData();
    void PrepareCollections(std::set<int>& collections);
    void PrepareGenerators();
    void ApplyControlPointEdits();
    void UpdateInteractiveState();
    void FinishCompute(const KivBox& bounds);
    void RequestFollowUpCompute(const std::set<int>& collections);
    void AnnounceCompute();
    void OnFocusChanged();
    void ServeRequestsBeforeCompute();
    void ServeControlPointRequests(const SViewRecord& view);

    void GatherForces(Objects& objects);
    void GatherGenerators(Objects& objects);
    void GatherNodes(Objects& objects);
    void RemoveControlPointsOf(const CNode* node);
    void DetachDeselectedManipulators();

    void CreateTimelineCurves();
    void UpdateGrowthFrame();
    void UpdateSeasonValue();
    void OnQuadsChanged();
    void OnDrawStyleChanged();
    void UpdateDerivedDrawFlags();

    CModelHost* m_pHost = nullptr;
    bool m_bClosing = false; ///< The document and the view around the model are gone.

    std::vector<std::unique_ptr<CNode>> m_vNodeTemplates;
    std::unique_ptr<CAssets> m_pAssets;
    std::unique_ptr<SMesh> m_pSimpleLeaf;
    std::unique_ptr<CWindState> m_pWindState;
    std::unique_ptr<KivLight> m_pLight;
    std::unique_ptr<CFan> m_pFan;
    std::unique_ptr<CAxis> m_pAxis;
    COwnedList<CGenerator> m_cGenerators;
    COwnedList<CLink> m_cLinks;
    COwnedList<CForceObject> m_cForces;
    COwnedList<CCollisionObject> m_cCollisionObjects;
    std::unique_ptr<CStartNode> m_pRootNode;

    // Computing
    std::atomic<bool> m_bNeedsCompute = false;
    bool m_bComputing = false;
    bool m_bComputeDisabled = false;
    bool m_bComputedOnce = false;
    bool m_bComputedThisFrame = false;
    bool m_bNodesRecomputed = false;
    bool m_bBonesStale = false;
    bool m_bRevertibleStep = false;
    bool m_bRebuildAllGeometry = true;
    bool m_bDegraded = false; ///< A compute at full detail is still owed.
    SDegradationSettings m_sDegradation;
    float m_fComputeMs = 0.0f;
    float m_fTreeSize = 1.0f;
    CLeafCollision m_cLeafCollision{*this};

    // Requests that the next frame or compute serves
    bool m_bBatchesDirty = false;
    bool m_bForcesChanged = false;
    bool m_bWindAnchorPending = false;
    bool m_bDisplacementRefreshPending = false;
    bool m_bGrowControlPoints = false;
    bool m_bShrinkControlPoints = false;
    std::set<const CForceObject*> m_setForceEdits;
    std::set<const CForceObject*> m_setForceEditsDragging;
    std::set<int> m_setCollectionMeshes;
    std::set<int> m_setPendingMeshUpdates;
    std::vector<CNode*> m_vManipulatorNodes;
    std::vector<CNode*> m_vControlPointRequests;
    std::vector<SControlPointEdit> m_vControlPointEdits;

    // Settings
    bool m_bBranchQuads = false;
    bool m_bLeafQuads = false;
    bool m_bSubdivisionQuads = false;
    bool m_bWindSuppressed = false;
    float m_fDocumentVersion = 7.0f;
    SLodState m_sLod;
    STimelineData m_sTimelineData;
    SSequenceClock m_sSequence;
    SAoSettings m_sAoSettings;
    SAoRun m_sAoRun;
    SCollisionSettings m_sCollisionSettings;

    // Editing
    bool m_bNodeEditing = false;
    bool m_bIsolationActive = false;
    SSelectionCounts m_sSelection;
    KivDisplayObject* m_pEditFocus = nullptr;
    SHandDrawing m_sHandDrawing;
    std::vector<CControlPoint*> m_vControlPoints;

    // Drawing
    SDrawState m_sDraw;
    CShaderPrograms m_cShaders;
    std::unique_ptr<CBatchTable> m_pBatches;
    std::unique_ptr<CModelRenderer> m_pRenderer;
    SRenderStatistics m_sStatistics;
    SRenderStatistics m_sStatisticsSelected;
};
