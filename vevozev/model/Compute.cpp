// What the model does before and after it walks its tree.

#include "assets/Assets.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/ModelHost.h"
#include "model/Progress.h"
#include "model/TreeModel.h"
#include "model/TreeWalk.h"
#include "nodes/BoneRecord.h"
#include "nodes/StartNode.h"
#include "scene/KivTimer.h"
#include "subdivision/CageNode.h"
#include "wind/Fan.h"

#include <climits>

// Collects requests for a new compute in flags, and runs the pass that rebuilds the tree and what
// follows from it. The request methods do no rebuilding themselves. `Compute` flushes pending
// property updates, runs `Regenerate`, and then announces the result or reverts the action that
// led to an unfinished pass. `Regenerate` prepares assets, forces and generators in that order,
// walks the tree, and on an early stop hands its inputs back for the next attempt. It only marks
// the bones stale; `UpdateBones` collects them when they are wanted. The focus methods hide all
// but chosen nodes and then request a compute.
void CTreeModel::RequestCompute()
{
    // Every node that a worker marks dirty comes here, and a store would stall all the others.
    if (!m_bNeedsCompute.load(std::memory_order_relaxed))
    {
        m_bNeedsCompute.store(true, std::memory_order_relaxed);
    }
}

// The request is made even without a root node; `Compute` then returns without doing anything.
void CTreeModel::MarkRootDirty()
{
    if (m_pRootNode)
    {
        m_pRootNode->MarkDirty();
    }
    RequestCompute();
}

void CTreeModel::InvalidateTree()
{
    MarkRootDirty();
    KivSysApp::Get().RequestRedraw();
}

// Unlike `InvalidateTree`, this leaves the root's dirty mark alone, so it suits callers whose
// nodes are already marked. It also has the batches rebuilt.
void CTreeModel::RequestRegeneration()
{
    RequestCompute();
    RequestBatchRebuild();
    KivSysApp::Get().RequestRedraw();
}

void CTreeModel::ToggleComputeDisabled()
{
    m_bComputeDisabled = !m_bComputeDisabled;
    // While disabled, `Compute` returns early and changes pile up, so switching it back on starts
    // again from the root.
    if (!m_bComputeDisabled)
    {
        MarkRootDirty();
    }
    KivSysApp::Get().RequestRedraw();
}

// Returns false only if a pass is already running or this one stopped early. A disabled or empty
// model counts as finished, but its request stays pending because `m_bNeedsCompute` is cleared in
// `FinishCompute`.
bool CTreeModel::Compute()
{
    if (m_bComputeDisabled || !m_pRootNode)
    {
        return true;
    }
    // A nested call leaves `m_bRevertibleStep` alone, for the outer call to use.
    if (m_bComputing)
    {
        return false;
    }

    // These may run passes with a progress dialog of their own.
    FlushPropertyUpdates();

    m_bComputing = true;
    const bool finished = Regenerate();
    m_bComputing = false;

    // The mark is used up whether or not the pass finished. Left standing, it would let a later
    // unfinished pass revert an action that had nothing to do with it.
    const bool revertible = std::exchange(m_bRevertibleStep, false);
    if (finished)
    {
        AnnounceCompute();
    }
    else if (revertible)
    {
        KivSysApp::Get().RevertCurrentAction();
    }
    return finished;
}

/// Reading a property runs its owner's pending update, which must not happen on a worker.
void CTreeModel::FlushPropertyUpdates()
{
    UpdateIfPending();
    m_pAssets->RefreshMaterialTextures();
    std::ranges::for_each(GetForces(), &CForceObject::UpdateIfPending);
    if (m_bForcesChanged)
    {
        RebuildForceGroups();
    }
    std::ranges::for_each(GetGenerators(), &CGenerator::FlushUpdates);
    FlushForceRefreshes();
}

bool CTreeModel::Regenerate()
{
    PrepareSharedData();
    const bool gathersCollections = m_pAssets->HasCollectionMeshes() && !m_sAoRun.m_bCompute;
    // Taking the set leaves the member empty; if the pass stops early, `KeepUnfinishedWork` merges
    // the set back.
    std::set<int> collections = std::exchange(m_setCollectionMeshes, {});
    if (gathersCollections)
    {
        PrepareCollections(collections);
    }
    ApplyControlPointEdits();
    UpdateInteractiveState();

    RequestBatchRebuild();
    m_bBonesStale = true;
    // An occlusion run leaves this flag as it was; any other pass sets it.
    m_bNodesRecomputed = m_bNodesRecomputed || !m_sAoRun.m_bCompute;

    KivTimer timer;
    timer.Start();
    PrepareGenerators();

    // Another operation may hold the dialog while it computes the model for itself.
    std::optional<CProgress> progress;
    // A silent sequence never creates the dialog, so `progress` stays empty and the walk gets a
    // null pointer. Otherwise a dialog that could not be shown ends the pass here, before any node
    // is walked.
    if (!m_sSequence.m_bSilent && !progress.emplace("Compute", 0).IsShown())
    {
        KeepUnfinishedWork(collections);
        return false;
    }
    CTreeWalk walk(*this,
                   {.m_bRebuildAll = m_bRebuildAllGeometry && !KivSysApp::Get().IsWritingDocument(),
                    .m_bRebuildLeaves = m_sAoRun.m_bCompute,
                    .m_pCollections = gathersCollections ? &collections : nullptr,
                    .m_pProgress = progress ? &*progress : nullptr});
    const bool finished = walk.Run();
    if (walk.WasCutBack())
    {
        GetHost().OnTreeCutBack();
    }
    if (!finished)
    {
        KeepUnfinishedWork(collections);
        return false;
    }

    // The subdivision branches have registered their cages; the surfaces follow from all of them.
    RefinePendingCages(GetGenerators());
    FinishCompute(walk.GetBounds());
    progress.reset();
    if (walk.FoundNewCollections())
    {
        RequestFollowUpCompute(collections);
    }
    if (!collections.empty())
    {
        KivSysApp::Get().RefreshMeshPane(true);
    }

    timer.Stop();
    m_fComputeMs = timer.GetElapsedMs();
    return true;
}

/// The next attempt owes all that this one did, except for the points already inserted.
void CTreeModel::KeepUnfinishedWork(std::set<int>& collections)
{
    // `merge` moves over only what the member lacks. If {2, 5} is waiting and {5, 7} comes back,
    // the member becomes {2, 5, 7}.
    m_setCollectionMeshes.merge(collections);
    // `UpdateInteractiveState` has already cleared `m_bDegraded` when it saw the degradation end.
    // Setting it again lets the next attempt see that end too.
    m_bDegraded = m_bDegraded || m_sDegradation.m_bDegradationEnded;
    m_vControlPointEdits.clear();
    RequestCompute();
}

void CTreeModel::PrepareSharedData()
{
    m_pAssets->PrepareForCompute();
    UpdateDegradationState();
    UpdateGrowthFrame();
    UpdateSeasonValue();

    // A matrix is built when it is first asked for, which may report a change to the model.
    const std::vector<CForceObject*>& forces = GetForces();
    // This loop is serial on purpose, so that no matrix has to be built for the first time inside
    // the parallel loop below.
    std::ranges::for_each(forces, &CForceObject::GetMatrix);
#pragma omp parallel for schedule(static) if (forces.size() > 1)
    for (CForceObject* force : forces)
    {
        force->UpdateForceFrame();
    }
}

// The set has to be complete before the meshes are reset: first the root and the forces add their
// collections, then the root gathers the geometry that belongs to them. Forces contribute only
// after the reset, and pending mesh updates are flushed after each one.
void CTreeModel::PrepareCollections(std::set<int>& collections)
{
    m_pRootNode->MarkDirty();
    m_pRootNode->AddToCollections(collections);
    for (const CForceObject* force : GetForces())
    {
        force->AddToCollections(collections);
    }
    m_pRootNode->CollectCollectionGeometry(collections);

    m_pAssets->ResetCollectionMeshes(collections);
    m_setPendingMeshUpdates = collections;
    FlushPendingMeshUpdates();

    for (CForceObject* force : GetForces())
    {
        force->ContributeToCollections();
        FlushPendingMeshUpdates();
    }
}

// The list is not cleared here, because `AnnounceCompute` still needs it to select the edited
// nodes. An unfinished pass clears it instead, so that the next attempt does not insert the same
// points twice.
void CTreeModel::ApplyControlPointEdits()
{
    if (m_vControlPointEdits.empty())
    {
        return;
    }
    KivSysApp::Get().RefreshPropertyBar(true, false);
    for (const SControlPointEdit& edit : m_vControlPointEdits)
    {
        edit.m_pNode->InsertControlPoints(edit.m_iAnchorIndex);
    }
}

void CTreeModel::UpdateInteractiveState()
{
    KivSysApp& app = KivSysApp::Get();
    m_sDegradation.m_bDegradationEnded = false;
    m_sDegradation.m_pEditedNode = m_sHandDrawing.m_pHandDrawnNode;
    if (!m_sDegradation.m_bInteractive)
    {
        m_sDegradation.m_bDegradedNow = false;
        return;
    }
    // While a document is written, `m_bDegradedNow` and `m_bDegraded` keep their values, so saving
    // neither starts nor ends a degradation.
    if (app.IsWritingDocument())
    {
        return;
    }

    m_sDegradation.m_bDegradedNow = app.IsInteractiveEdit() || m_sHandDrawing.m_pHandDrawnNode;
    // This reads `m_bDegraded` from the previous pass, so it must come before the next line. After
    // a drag, with `m_bDegraded` true and `m_bDegradedNow` false, the end is reported once and
    // `m_bDegraded` then becomes false.
    m_sDegradation.m_bDegradationEnded = m_bDegraded && !m_sDegradation.m_bDegradedNow;
    m_bDegraded = m_sDegradation.m_bDegradedNow;
    if (m_bDegraded)
    {
        app.ScheduleDegradationRecovery();
    }
}

void CTreeModel::PrepareGenerators()
{
    for (CGenerator* generator : GetGenerators())
    {
        Generators children;
        GetLinkTargets(generator, children);
        generator->m_bHasDescendants = !children.empty();
        generator->ResetLodBasis();
    }

    if (m_sTimelineData.m_bGrowth)
    {
        // A generator's range starts from its parent's.
        Generators byLevel = GetGenerators();
        // The copy is sorted so that level 0 comes before level 1 and parents have their range
        // before their children ask for it. The model's own order stays as it is.
        std::ranges::stable_sort(byLevel, {}, &CGenerator::GetLevel);
        std::ranges::for_each(byLevel, &CGenerator::ComputeGrowthRange);
    }
}

void CTreeModel::FinishCompute(const KivBox& bounds)
{
    SetBoundingBox(bounds);
    const KivVec3 size = bounds.IsValid() ? bounds.GetSize() : KivVec3();
    // The longest side counts: a box of 2 by 3 by 10 gives 10.
    m_fTreeSize = std::max({size.x, size.y, size.z});

    // The first compute may have put stored occlusion into the skins, which the second drops.
    m_bRebuildAllGeometry = !m_bComputedOnce;
    // Set only after the line above has read it. The first finished compute thus leaves
    // `m_bRebuildAllGeometry` true and the second leaves it false.
    m_bComputedOnce = true;
    m_bComputedThisFrame = true;
    m_bNeedsCompute = false;
    // The mark survives only if this pass was itself degraded.
    m_bDegraded = m_bDegraded && m_sDegradation.m_bDegradedNow;
}

// The walk met collections that were not prepared for it. Marking the model as degraded, even
// after a pass in full detail, makes the next interactive pass without a running edit treat the
// degradation as just ended.
void CTreeModel::RequestFollowUpCompute(const std::set<int>& collections)
{
    m_pRootNode->CollectCollectionGeometry(collections);
    m_bDegraded = true;
    KivSysApp::Get().ScheduleDegradationRecovery();
}

void CTreeModel::AnnounceCompute()
{
    m_sDraw.m_bSelectionBatchesDirty = true;
    m_sDraw.m_bHintsDirty = true;
    m_pFan->ComputeWindParams(*m_pWindState);
    RequestWindAnchorUpdate();

    // Both lists are emptied before their entries are worked through, so a request made meanwhile
    // lands in the empty member and not in the list being walked.
    std::ranges::for_each(std::exchange(m_vControlPointRequests, {}), &CNode::BuildControlPoints);
    for (const SControlPointEdit& edit : std::exchange(m_vControlPointEdits, {}))
    {
        edit.m_pNode->SetSelected(true);
    }
    GetHost().OnComputeFinished();

    KivSysApp& app = KivSysApp::Get();
    if (!app.IsWritingDocument())
    {
        OnNodePropertyChanged();
    }
    app.RequestRedraw();
}

void CTreeModel::UpdateDegradationState()
{
    SDegradationSettings& state = m_sDegradation;
    state.m_bFullDetail = !state.LimitsPropagation() || state.m_bDegradationEnded;
    state.m_bLowDetailActive = false;

    const CNode* const drawn = m_sHandDrawing.m_pHandDrawnNode;
    // While a node on level 3 is being drawn and full detail is off, the limit is 3. In all other
    // cases `INT_MAX` means no limit.
    state.m_nLevelLimit =
        drawn && !state.m_bFullDetail ? drawn->GetGenerator()->GetLevel() : INT_MAX;
}

// Sorts the nodes by kind and level, then builds the bone hierarchy once for each level of detail
// under a temporary ground record. The stale mark is cleared first, so a model without a root is
// not tried again until something marks it.
void CTreeModel::CollectBones()
{
    m_bBonesStale = false;
    if (!m_pRootNode)
    {
        return;
    }

    std::vector<CNode*> branches;
    std::vector<std::vector<CNode*>> levels; ///< The nodes that are no leaves, by level.
    bool hasCages = false;
    for (const CGenerator* generator : GetGenerators())
    {
        const CNode* const kind = generator->GetTemplate();
        if (kind && kind->IsSpineNode())
        {
            std::ranges::copy(generator->GetNodes(), std::back_inserter(branches));
        }
        hasCages = hasCages || (kind && (kind->IsCageNode() || kind->IsSubDivNode()));
        if (generator->GetLevel() >= 0 && !(kind && kind->IsLeafNode()))
        {
            // The list only grows: a generator on level 2 after one on level 0 makes it three
            // long, and level 1 stays empty until its generators come. Generators with a negative
            // level are left out.
            levels.resize(std::max(levels.size(), static_cast<size_t>(generator->GetLevel()) + 1));
            std::ranges::copy(generator->GetNodes(),
                              std::back_inserter(levels[generator->GetLevel()]));
        }
    }

    const int lodCount = m_sLod.m_bEnabled ? m_sLod.m_nInUse : 1;
    for (int lod = 0; lod < lodCount; ++lod)
    {
#pragma omp parallel for schedule(dynamic, 16) if (branches.size() > 64)
        for (CNode* branch : branches)
        {
            branch->PlanBones(lod);
        }

        SBoneWalk walk{.m_iLod = lod};
        SBoneRecord ground;
        ground.m_bBreakable = true;
        // Up to 64 branches are walked serially, as is any tree with cages. Larger trees are
        // numbered level by level, and if that reports false, the walk runs alongside instead.
        if (hasCages || branches.size() <= 64)
        {
            // A cage refines its surfaces in parallel on the walk's way.
            m_pRootNode->CollectBones(walk, ground);
            walk.StampListed();
        }
        else if (!walk.NumberByLevels(levels, *m_pRootNode, ground))
        {
            walk.RunAlongside(*m_pRootNode, ground);
        }
        // The totals are taken from the ground record, so they must wait until the walk has filled
        // it. Depth counts from 0 at the ground.
        ground.ComputeMassWithChildren();
        ground.CountDescendants();
        ground.AssignDepth(0);
    }
}

void CTreeModel::UpdateBones()
{
    if (m_bBonesStale)
    {
        CollectBones();
    }
}

void CTreeModel::FocusCompute(std::span<CNode* const> nodes)
{
    // Hiding and showing marks nodes dirty; nothing may compute before the focus stands.
    const bool wasDisabled = std::exchange(m_bComputeDisabled, true);
    for (CGenerator* generator : GetGenerators())
    {
        if (!generator->IsRoot())
        {
            generator->HideAllNodes();
        }
    }

    for (CNode* node : nodes)
    {
        // The ancestors are shown as well, because the whole chain above the node was hidden by
        // the loop before.
        Objects inFocus = node->GetAncestors();
        node->CollectObjects(inFocus);
        for (KivDisplayObject* object : inFocus)
        {
            if (object->IsHiddenSelf())
            {
                object->SetHidden(false);
            }
        }
    }

    // Drops the requests that hiding and showing left behind. `OnFocusChanged` then marks the root
    // dirty and makes a fresh one.
    m_bNeedsCompute = false;
    m_bNodesRecomputed = false;
    OnFocusChanged();
    // Restored last, and to its former value, so a model that was disabled before stays disabled.
    m_bComputeDisabled = wasDisabled;
}

void CTreeModel::EndFocusCompute()
{
    for (CGenerator* generator : GetGenerators())
    {
        if (!generator->IsRoot())
        {
            generator->ShowAllNodes();
        }
    }
    OnFocusChanged();
}

void CTreeModel::OnFocusChanged()
{
    std::ranges::for_each(GetGenerators(), &CGenerator::UpdateVisibleNodes);
    RequestBatchRebuild();
    InvalidateTree();
}
