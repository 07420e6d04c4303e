// Passing changes of the forces on to the generators, and those of collections on to the forces.

#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"

namespace
{

bool IsDragging()
{
    return KivSysApp::Get().IsMouseButtonDown(KivMouseButton::Left);
}

} // namespace

void CTreeModel::RebuildForceGroups()
{
    for (CGenerator* generator : GetGenerators())
    {
        generator->RebuildForceGroup(GetForces());
    }
    m_bForcesChanged = false;
}

void CTreeModel::QueueForceEdit(CForceObject* force, bool mayWait)
{
    // An edit waits only if the caller allows it, the view is in its interactive degradation with
    // force computation suppressed, and the left button is down. Otherwise it joins the set that
    // the next flush serves.
    const bool waits = mayWait && m_sDegradation.m_bInteractive &&
                       m_sDegradation.m_bForceComputeSuppressed && IsDragging();
    (waits ? m_setForceEditsDragging : m_setForceEdits).insert(force);
    KivSysApp::Get().RequestRedraw();
}

void CTreeModel::FlushForceRefreshes()
{
    // Once the button is up, the edits that waited join the others, and a force in both sets is
    // still served once.
    if (!IsDragging())
    {
        m_setForceEdits.insert(m_setForceEditsDragging.begin(), m_setForceEditsDragging.end());
        m_setForceEditsDragging.clear();
    }

    // The set is emptied before any generator is told, so an edit queued meanwhile is kept for the
    // next flush.
    const std::set<const CForceObject*> edited = std::exchange(m_setForceEdits, {});
    for (CForceObject* force : GetForces())
    {
        // The queued pointers are only compared, never followed, so one whose force has left the
        // model is dropped.
        if (edited.contains(force))
        {
            for (CGenerator* generator : GetGenerators())
            {
                generator->OnForceChanged(force);
            }
        }
    }
}

void CTreeModel::UpdateMeshAsset(const CSkin* skin, int mesh, const KivVec3& anchor,
                                 ERenderPass kind, const KivMatrix4* transform)
{
    m_pAssets->AppendToCollectionMesh(skin, mesh, anchor, kind, transform);
    m_setPendingMeshUpdates.insert(mesh);
    // During a computation the mesh only goes into the set, where repeated changes of one mesh
    // collapse into a single notice for each force.
    if (!m_bComputing)
    {
        FlushPendingMeshUpdates();
    }
}

void CTreeModel::FlushPendingMeshUpdates()
{
    for (const int mesh : std::exchange(m_setPendingMeshUpdates, {}))
    {
        for (CForceObject* force : GetForces())
        {
            force->OnMeshAssetChanged(mesh);
        }
    }
}
