#pragma once

#include "assets/AssetName.h"
#include "generation/ChildPlacement.h"
#include "generation/ForceGroup.h"
#include "math/KivVector2.h"
#include "nodes/CollectionProperties.h"
#include "nodes/NodeRequests.h"
#include "scene/ArbolixBaseObject.h"
#include "scene/KivInputObject.h"

#include <optional>
#include <span>

class CGenerationAlgorithm;
class CNode;
class CRandomStream;
class CTreeModel;
class KivBezierSpline;
class KivMultiProperty;
struct SPropertyRecord;

/// The values of "Generation:Mode".
enum class EGenerationMode
{
    Classic,
    Proportional,
    ProportionalSteps,
    Absolute,
    AbsoluteSteps
};

/// The values of "Generation:Degradation style".
enum class EDegradationStyle
{
    Default, ///< Thinned out only where nothing visible grows on the nodes.
    Never,
    Always
};

/// How a generator's box appears in the generation editor. Documents store the numbers.
enum class EFadePolicy : int
{
    Shown,
    FadingIn,
    Hidden,
    FadingOut
};

/// The properties that all generators have, whatever their mode and their kind of node.
struct SSharedProperties
{
    KivProperty* m_pMode = nullptr;
    CSplineProperty* m_pSizeScalar = nullptr;
    CSplineProperty* m_pFirst = nullptr;
    CSplineProperty* m_pLast = nullptr;
    CSplineProperty* m_pSink = nullptr;
    KivProperty* m_pDegradationStyle = nullptr;
    CSplineProperty* m_pPruning = nullptr;
    KivMultiProperty* m_pMasks = nullptr;
    KivProperty* m_pAllowForces = nullptr;
    KivProperty* m_pGenerationSeed = nullptr;
    KivProperty* m_pForceSeed = nullptr;
    KivProperty* m_pRandomizeAll = nullptr;
};

/// What an asset is dropped on.
struct SAssetDropTarget
{
    int m_iSlot = -1;                ///< A material list.
    int m_iMaterialUnderCursor = -1; ///< Only the rows that match these take the asset...
    int m_iGeometryUnderCursor = -1;
    bool m_bAllRows = false; ///< ...unless this is set or the generator is selected.
    bool m_bAppend = false;  ///< A new row takes it instead.
};

/// One box of the generation graph: it places nodes of one kind on every node of its parent
/// generator, and draws each node's values from its properties.
///
/// It lists its nodes, in the order of the tree, but does not own them. The const operations write
/// nothing to the generator and may run on many threads, once `FlushUpdates` has been called.
class CGenerator : public KivInput, public CArbolixBaseObject
{
public:
    /// Use `CreateGenerator`. The template must outlive the generator.
    CGenerator(CTreeModel* model, CNode* nodeTemplate);
    ~CGenerator() override;

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override;

    /// Also deletes the nodes.
    void ReleaseAll() override;

    CTreeModel* GetModel() const { return m_pModel; }
    CNode* GetTemplate() const { return m_pTemplate; }
    bool IsRoot() const { return m_bTemplateIsRoot; }

    /// The row in the graph; 0 for the root.
    int GetLevel() const { return m_iLevel; }
    void SetLevel(int level) { m_iLevel = level; }

    /// Whether all the generators that this one feeds are hidden, or there are none.
    bool HasNoVisibleChildren() const;

    // ---- The lists of nodes

    const std::vector<CNode*>& GetNodes() const { return m_vNodes; }
    const std::vector<CNode*>& GetVisibleNodes() const { return m_vVisibleNodes; }
    int GetNodeCount() const { return static_cast<int>(m_vNodes.size()); }

    /// A node that knows its generator and has its force entries, but no values yet, and is not
    /// listed. `CNode::AttachChild` puts it into the tree.
    std::unique_ptr<CNode> CreateNode();

    void AddNode(CNode* node);

    /// Takes out, in one pass, those of `nodes` that are listed.
    void RemoveNodes(std::span<CNode* const> nodes);

    /// Brings the lists back into the order of the tree after nodes were added.
    void SortNodes();
    void UpdateVisibleNodes();

    void DeleteAllNodes();

    /// Only empties the lists, for a model that is about to destroy its root.
    void DestroyNodes();

    /// A node has made its edit properties, so `FlushUpdates` must look at it from now on.
    void NoteNodeProperties(CNode* node) { m_vNodesWithProperties.push_back(node); }

    /// Runs the pending property updates of the generator and its nodes, which a worker thread
    /// would otherwise set off by reading.
    void FlushUpdates();

    // ---- Generating

    /// Appends the placements of the children of `parent`. Returns true when that FAILED.
    bool GeneratePlacements(uint32_t parentNumber, std::vector<SChildPlacement>& placements,
                            float lengthRatio, const CNode& parent) const;

    /// Seeds the node and draws its values: all of them, or those whose seed is marked changed.
    void ApplyToNode(CNode* node, bool forces, bool all) const;

    /// Switches to the classic mode with so many children on each parent.
    void SetClassicCount(int count);

    /// A hand-drawn generator places nothing; its nodes are the ones that the user draws.
    bool IsHandDrawn() const { return m_bHandDrawn; }
    void SetHandDrawn(bool handDrawn);

    /// These concern the visible nodes, and those of the parent generator.
    void MarkNodesDirty();
    void MarkNodesChildrenDirty();
    void MarkParentNodesChildrenDirty();
    void ClearParentNodeAssetCaches();

    /// Deletes the nodes, so that the next compute makes new ones.
    void ClearAndRegenerate();

    /// Drops the nodes' edits and strokes.
    void ResetNodes();
    void ResetIfNotRoot();

    void Randomize();

    /// Restarts the source of new generators' seeds and of `Randomize`, which otherwise differs
    /// from run to run.
    static void SetSeedSource(uint32_t seed);

    // ---- Properties

    const SSharedProperties& GetShared() const { return m_sShared; }

    /// The property made from a record of the template. A slot out of range is reported.
    KivProperty* GetProperty(int slot) const;

    /// Null when the slot holds another kind of property.
    CSplineProperty* GetCurveProperty(int slot) const;
    KivMultiProperty* GetListProperty(int slot) const;

    /// The slot of a property, be it a cell of a material list; else `c_iNoSlot`.
    int FindSlot(const KivProperty* property) const;

    /// By slot, the curves along the node; null where a record is no curve property. The list and
    /// the curves keep their addresses for the generator's life, and all its nodes refer to them.
    std::span<const KivBezierSpline* const> GetNodeCurves() const { return m_vNodeCurves; }

    void SetPropertyInt(int value, int slot);

    bool IsActionProperty(const KivProperty* property) const override;
    bool IsKeyProperty(const KivProperty* property) const override;
    bool IsPropertyVisible(const KivProperty* property) const override;
    bool IsPropertyVisibleByIndex(int slot) const;
    bool IsOmittedFromTemplate(const KivProperty* property) const;
    void BuildPropertyGroups(std::vector<SToolbarGroup>& groups) const override;

    // ---- What the template does for the generator

    void ComputeGrowthRange();
    const SGrowthRange& GetGrowthRange() const { return m_sGrowthRange; }
    void ResetGrowth();

    void ResetLodBasis();
    const std::optional<SLodBasis>& GetLodBasis() const { return m_sLodBasis; }
    void SetLodBasis(const SLodBasis& basis) { m_sLodBasis = basis; }

    void ApplyWindWizard(int group, bool resetWeight);
    void ResetWind();

    /// Binds the picture on the generator's box.
    void DrawIcon() const;

    // ---- Forces

    const std::vector<CForceGroup>& GetForceGroups() const { return m_vForceGroups; }

    /// Brings the force properties, and the nodes' entries, in line with the model's forces.
    void RebuildForceGroup(std::span<CForceObject* const> forces);
    void OnForceChanged(CForceObject* force);
    void EnableForceGroups();

    bool IsAnyForceSelected() const;
    void FlagEnabledForces() const;

    // ---- Assets

    void UpdateMaterialChoices(const AssetNames& materials);
    void UpdateMeshChoices(const AssetNames& meshes);
    void UpdateDisplacementChoices(const AssetNames& maps);
    void UpdateMaskChoices(const AssetNames& masks);

    void AssignMaterial(int material, const SAssetDropTarget& target);
    void AssignMesh(int mesh, const SAssetDropTarget& target);
    void AssignColorSet(int colorSet, int slot);
    void AssignMask(int mask);

    /// These two append.
    void GetMaskIndices(std::vector<int>& masks) const;
    bool HasMasks() const;
    void GetActiveCollections(std::vector<int>& collections) const;
    bool IsInAnyCollection() const;
    void EnableCollection(int collection);

    /// The most vertices that a level of any mesh on the list at `slot` holds, which is the most
    /// that a node copies from the list; 0 for a list without meshes.
    size_t CountListedMeshVertices(int slot) const;

    // ---- Selecting, hiding and measuring the nodes

    /// The selection moves from the nodes to the generator when node editing ends, and back.
    void RememberNodeSelection();
    void RestoreNodeSelection();
    void AddSelectedNodeIndices();
    void CollectRememberedNodes(std::vector<KivDisplayObject*>& nodes) const;

    void SelectNodesWithEdits();
    void RevealAndSelectHiddenNodes();
    void HideAllNodes();
    void ShowAllNodes();
    void SaveHiddenState();
    void RestoreHiddenState();

    void GetNodesBounds(KivBox& box) const;

    /// Edited and not deleted.
    int CountEditedNodes() const;
    std::string GetNodeCountText() const;

    // ---- The box in the generation editor. A fraction is the progress of its animation.

    const KivVector2& GetEditorPosition() const { return m_vEditorTarget; }
    void SetEditorPosition(const KivVector2& position, bool immediate);
    KivVector2 LerpEditorPosition(float fraction);

    float GetFadeFactor(float fraction);
    void ToggleCollapsed(float fraction);
    void SetHiddenByCollapse(bool hidden, const KivVector2& position, float fraction);
    void PullCollapsedDescendants(float fraction);

    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

    // Kept by the generation editor and the model, and stored in documents
    bool m_bHasDescendants = false;
    bool m_bHandDrawnTarget = false; ///< Strokes that start on the parent make nodes here.
    bool m_bHandDrawnSource = true;  ///< Strokes may start on this generator's nodes.
    bool m_bEverBeenLinked = false;
    bool m_bCollapsed = false;
    bool m_bHiddenByCollapse = false;
    EFadePolicy m_eFadePolicy = EFadePolicy::Shown;
    int m_nOrderValue = 0; ///< The rank among all boxes, row by row.

    // The same, but not stored
    bool m_bOnlyLeavesBelow = false;
    bool m_bDragged = false;
    bool m_bHasSelectedNodes = false;

protected:
    void OnUpdate() override;
    void OnAction(KivProperty* property) override;

private:
    struct SSeed
    {
        KivProperty* m_pProperty = nullptr;
        bool m_bChanged = false;
    };

    struct SUpdateNotes;

    static int DrawSeed();

    std::span<const SPropertyRecord> GetRecords() const;
    CGenerationAlgorithm& GetAlgorithm() const;
    std::vector<CGenerator*> GetTargets() const;
    bool RequireTemplate() const;

    void CreateAlgorithms();
    void CreateSharedProperties();
    void CreateSeedProperties();
    void CreateDerivedProperties();
    KivProperty* CreateCurveProperty(const SPropertyRecord& record);
    KivProperty* CreateListProperty(const SPropertyRecord& record);
    KivProperty* CreatePlainProperty(const SPropertyRecord& record);
    bool IsForceProperty(const KivProperty* property) const;
    bool IsHiddenForRole(const KivProperty* property) const;

    void NotePlacementChanges(SUpdateNotes& notes);
    bool NoteDerivedChanges(SUpdateNotes& notes);
    void NoteRecordFlags(const SPropertyRecord& record, SUpdateNotes& notes);
    void NoteSeedChanges(SUpdateNotes& notes);
    void NoteCollectionChanges();
    void NoteForceChanges(SUpdateNotes& notes) const;
    void ActOn(const SUpdateNotes& notes);

    void DrawNodeValues(CNode& node, bool all) const;
    bool ApplyPropertyToNode(CNode& node, int slot) const;
    void ApplyPropertyToAllNodes(int slot) const;
    void ApplyToAllNodes(bool forces) const;
    void ChooseListRow(CNode& node, int slot, CRandomStream* stream) const;
    void ApplyForcesToNode(CNode& node, uint32_t pathHash) const;
    void ApplyRootScale(CNode& root) const;
    void RefreshHandDrawnScales() const;
    void RefreshHandDrawnSinks() const;
    void RefitStrokes() const;

    void DropStaleForceGroups(std::span<CForceObject* const> forces);
    void RenameForceGroups();
    void AddForceGroup(CForceObject& force, bool allowed);

    KivMultiProperty* FindDropList(int slot) const;
    void FinishDrop();

    CTreeModel* m_pModel;
    CNode* m_pTemplate;
    bool m_bTemplateIsRoot = false;
    bool m_bHandDrawn = false;
    bool m_bConstructed = false; ///< Until then, setting the first values is no edit.
    int m_iLevel = 0;

    std::vector<CNode*> m_vNodes;
    std::vector<CNode*> m_vVisibleNodes;
    std::vector<CNode*> m_vNodesWithProperties;
    std::vector<int> m_vRememberedSelection;

    SSharedProperties m_sShared;
    std::vector<KivProperty*> m_vProperties; ///< By slot.
    std::vector<const KivBezierSpline*> m_vNodeCurves;
    int m_iLeadMaterialGroup = -1; ///< The first material list, whose row the others may follow.
    std::vector<SSeed> m_vSeeds;
    std::vector<CForceGroup> m_vForceGroups;
    std::vector<SCollectionEntry> m_vCollections;

    std::vector<std::unique_ptr<CGenerationAlgorithm>> m_vAlgorithms; ///< By mode.
    EGenerationMode m_eMode = EGenerationMode::Classic;

    SGrowthRange m_sGrowthRange;
    std::optional<SLodBasis> m_sLodBasis;
    bool m_bSavedHidden = false;

    KivVector2 m_vEditorTarget;
    KivVector2 m_vEditorStart;
    KivVector2 m_vEditorCurrent;
};
