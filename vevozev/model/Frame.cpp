// The two moments at which a model serves what edits have asked for: before a draw, and when idle.

#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "scene/ViewRecord.h"

void CTreeModel::UpdateFrame(const SViewRecord& view)
{
    // The model is left alone while a computation runs, and the requests stay pending for a later
    // frame.
    if (m_bComputing)
    {
        return;
    }

    ServeRequestsBeforeCompute();
    m_pAssets->ApplyPendingAnisotropy();
    // Once the interactive edit is over, the nodes of all cage generators are marked dirty, so
    // that the computation below makes them anew.
    if (m_bDegraded && !KivSysApp::Get().IsInteractiveEdit())
    {
        InvalidateGenerators(nullptr);
    }
    // A degraded model is computed even when nothing else asked for it. If that fails, the rest of
    // the frame is skipped and `m_bRevertibleStep` keeps its value.
    if ((m_bNeedsCompute || m_bDegraded) && !Compute())
    {
        return;
    }
    m_bRevertibleStep = false;

    UpdateBones();
    ServeControlPointRequests(view);
    UpdateLodState(view);
    UpdateDegradationState();

    if (m_bBatchesDirty)
    {
        InvalidateRenderBatches();
    }
    if (!m_sAoRun.m_bRender)
    {
        UpdateDerivedDrawFlags();
    }
    if (m_sDraw.m_bLodBatchesDirty)
    {
        RebuildRenderBatches(GetCurrentLod(), false);
    }
}

void CTreeModel::ServeRequestsBeforeCompute()
{
    KivSysApp& app = KivSysApp::Get();
    // Both buttons must be up, so a drag with either one holds back the displacement refresh.
    if (!app.IsMouseButtonDown(KivMouseButton::Left) &&
        !app.IsMouseButtonDown(KivMouseButton::Middle))
    {
        if (m_bDisplacementRefreshPending)
        {
            OnDisplacementsChanged();
        }
        m_bComputedThisFrame = false;
    }
    if (m_bComputedThisFrame)
    {
        app.RequestRedraw();
    }

    FlushPropertyUpdates();
    if (m_bWindAnchorPending)
    {
        UpdateWindAnchor();
    }
}

void CTreeModel::ServeControlPointRequests(const SViewRecord& view)
{
    // A picking view leaves the manipulators as they are.
    if (!view.m_bPicking)
    {
        DetachDeselectedManipulators();
    }
    if (m_bGrowControlPoints)
    {
        GrowControlPointSelection();
    }
    if (m_bShrinkControlPoints)
    {
        ShrinkControlPointSelection();
    }
}

void CTreeModel::UpdateLodState(const SViewRecord& view)
{
    // A render of the ambient occlusion run keeps the current level, whatever the camera's
    // distance.
    if (m_sAoRun.m_bRender)
    {
        m_sLod.HoldCurrent();
    }
    else if (m_sLod.Choose(view.m_vecPosition.Length()))
    {
        m_sDraw.m_bSelectionBatchesDirty = true;
        m_sDraw.m_bHintsDirty = true;
    }
}

void CTreeModel::OnIdle(bool force)
{
    if (m_bComputing)
    {
        return;
    }
    // The collision passes below work on finished nodes, so idle work gives way to the frame that
    // will compute them.
    if (m_bNeedsCompute || m_bDegraded)
    {
        KivSysApp::Get().RequestRedraw();
        return;
    }
    if (!m_bNodesRecomputed && !force)
    {
        return;
    }

    m_cLeafCollision.ApplyLeafCollision();
    // Leaf collision can move leaves after the bones were made. An earlier stale mark is kept even
    // when collision is off.
    m_bBonesStale = m_bBonesStale || m_cLeafCollision.IsEnabled();
    UpdateBones();
    if (m_cLeafCollision.IsProxyCullingAutomatic())
    {
        m_cLeafCollision.CullProxies();
    }
    m_bNodesRecomputed = false;
}
