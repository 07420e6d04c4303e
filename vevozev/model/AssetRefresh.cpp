// Keeping the objects' choices in line with the asset library.

#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"

namespace
{

// Takes the update as a member function pointer, so one loop serves generators and forces for each
// kind of asset.
template <typename T>
void HandOut(const AssetNames& names, const std::vector<T*>& objects,
             void (T::*update)(const AssetNames&))
{
    for (T* object : objects)
    {
        (object->*update)(names);
    }
}

// Comes last in each handler, once the new names are in place, so that the property bar does not
// show the old choices.
void ShowNewChoices(CTreeModel& model)
{
    model.RequestBatchRebuild();
    KivSysApp::Get().RefreshPropertyBar(false, false);
    KivSysApp::Get().RequestRedraw();
}

} // namespace

// The flags hold back generators and nodes separately, but forces are always updated. The names
// are fetched once, so all receivers get the same list.
void CTreeModel::OnMaterialsChanged(bool generators, bool nodes)
{
    const AssetNames materials = m_pAssets->GetMaterialNames();
    if (generators)
    {
        HandOut(materials, GetGenerators(), &CGenerator::UpdateMaterialChoices);
    }
    // There may be no root node yet, in which case only generators and forces are served.
    if (nodes && m_pRootNode)
    {
        m_pRootNode->UpdateMaterialChoices(materials, true);
    }
    HandOut(materials, GetForces(), &CForceObject::UpdateMaterialChoices);
    ShowNewChoices(*this);
}

// Follows the same steps as for materials, but also marks the root dirty.
void CTreeModel::OnMeshesChanged(bool generators, bool nodes)
{
    const AssetNames meshes = m_pAssets->GetMeshNames();
    if (generators)
    {
        HandOut(meshes, GetGenerators(), &CGenerator::UpdateMeshChoices);
    }
    if (nodes && m_pRootNode)
    {
        m_pRootNode->UpdateMeshChoices(meshes, true);
    }
    HandOut(meshes, GetForces(), &CForceObject::UpdateMeshChoices);
    MarkRootDirty();
    ShowNewChoices(*this);
}

// Brings a single new generator up to date without going through the others.
void CTreeModel::OnGeneratorAdded(CGenerator& generator)
{
    generator.UpdateMaterialChoices(m_pAssets->GetMaterialNames());
    generator.UpdateDisplacementChoices(m_pAssets->GetRoughnessMapNames());
    generator.UpdateMeshChoices(m_pAssets->GetMeshNames());
    MarkRootDirty();
    ShowNewChoices(*this);
}

void CTreeModel::OnDisplacementsChanged(bool generators, bool nodes)
{
    const AssetNames maps = m_pAssets->GetRoughnessMapNames();
    if (generators)
    {
        HandOut(maps, GetGenerators(), &CGenerator::UpdateDisplacementChoices);
    }
    if (nodes && m_pRootNode)
    {
        m_pRootNode->UpdateDisplacementChoices(maps, true);
    }
    // This call has done the work that the flag was waiting for, whoever made it.
    m_bDisplacementRefreshPending = false;
    MarkRootDirty();
    ShowNewChoices(*this);
}

// Nodes get no list of masks here; their asset caches are cleared instead, even if the generators
// are left out.
void CTreeModel::OnMasksChanged(bool generators)
{
    if (generators)
    {
        HandOut(m_pAssets->GetMaskNames(), GetGenerators(), &CGenerator::UpdateMaskChoices);
    }
    if (m_pRootNode)
    {
        m_pRootNode->ClearAssetCaches();
    }
    MarkRootDirty();
    ShowNewChoices(*this);
}

// Runs each handler with its default arguments, and each ends with its own request for a rebuild
// and redraw.
void CTreeModel::OnAssetsChanged()
{
    OnMaterialsChanged();
    OnMeshesChanged();
    OnDisplacementsChanged();
    OnMasksChanged();
}

// Adds to the given sets rather than replacing them. Forces contribute only to m_setCopy, and do
// so even without a root node.
void CTreeModel::CollectUsedAssets(SUsedAssets& assets) const
{
    if (m_pRootNode)
    {
        m_pRootNode->CollectUsedAssets(assets);
    }
    for (const CForceObject* force : GetForces())
    {
        force->CollectUsedMaterials(assets.m_setCopy);
    }
}

float CTreeModel::SampleDisplacement(int source, int material, float u, float v) const
{
    return m_pAssets->SampleDisplacement(source, material, u, v);
}
