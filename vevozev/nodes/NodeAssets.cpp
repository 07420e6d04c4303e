// The assets that a node uses, and the collection meshes that it feeds.

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

// Hands the names of the model's materials, roughness maps and meshes to a node's property values,
// and works out which meshes the node depends on or feeds. The three kinds of choices share one
// walk, UpdateChoices. For collection meshes, AddToCollections gathers what the generators feed,
// while CollectCollectionGeometry takes a set of changed meshes and marks the nodes dirty that use
// or feed one of them.
void CNode::UpdateAssetChoices(bool recursive)
{
    const CTreeModel* model = GetModel();
    if (!model)
    {
        KivPrintf("<error>[INTERNAL ERROR - %s]Failed to get assets.\n", GetName().c_str());
        return;
    }

    const CAssets& assets = model->GetAssets();
    UpdateMaterialChoices(assets.GetMaterialNames(), recursive);
    UpdateDisplacementChoices(assets.GetRoughnessMapNames(), recursive);
    UpdateMeshChoices(assets.GetMeshNames(), recursive);
}

void CNode::UpdateMaterialChoices(const AssetNames& materials, bool recursive)
{
    UpdateChoices(&SNodePropertyValue::UpdateMaterialChoices, materials, recursive);
}

void CNode::UpdateMeshChoices(const AssetNames& meshes, bool recursive)
{
    UpdateChoices(&SNodePropertyValue::UpdateMeshChoices, meshes, recursive);
}

void CNode::UpdateDisplacementChoices(const AssetNames& maps, bool recursive)
{
    UpdateChoices(&SNodePropertyValue::UpdateDisplacementChoices, maps, recursive);
}

// The member pointer picks the kind of choice, so a single walk serves all three. A node without
// m_pEdits updates no values of its own, yet the recursion still goes on from it.
void CNode::UpdateChoices(void (SNodePropertyValue::*update)(const AssetNames&) const,
                          const AssetNames& assets, bool recursive)
{
    if (m_pEdits)
    {
        for (const int slot : GetPropertyOrder())
        {
            (Value(slot).*update)(assets);
        }
    }
    if (recursive)
    {
        // Passing true keeps the calls below recursing as well.
        Recurse(&CNode::UpdateChoices, update, assets, true);
    }
}

// Gives -1 when the node has no mesh property.
int CNode::GetMeshAsset() const
{
    const int slot = GetMeshAssetPropertyIndex();
    return slot == c_iNoSlot ? -1 : Value(slot).GetEnum();
}

bool CNode::HasAssignedMesh() const
{
    const int slot = GetMeshAssetPropertyIndex();
    return slot != c_iNoSlot && IsPropertyValueAssigned(slot);
}

void CNode::RefreshMeshAsset()
{
    if (const int slot = GetMeshAssetPropertyIndex(); slot != c_iNoSlot)
    {
        RefreshPropertyValue(slot);
    }
}

bool CNode::IsAffectedByCollectionForce() const
{
    const CAssets& assets = GetModel()->GetAssets();
    return std::ranges::any_of(m_vForceProperties,
                               [&](const SForceProperty& entry) {
                                   // The order matters: m_pForce is read only for an enabled
                                   // entry.
                                   return entry.IsEnabled() &&
                                          assets.IsCollectionMesh(
                                              entry.m_pForce->GetForceMeshIndex());
                               });
}

// With {4, 7}, a node whose own mesh is 7 matches at once; otherwise mesh forces are tested for 4,
// then 7. The set must not hold -1, which would match nodes that have no mesh property.
bool CNode::UsesAnyMesh(const std::set<int>& meshes) const
{
    return meshes.contains(GetMeshAsset()) ||
           std::ranges::any_of(meshes, [this](int mesh) { return IsAffectedByMeshForce(mesh); });
}

bool CNode::FeedsAnyMesh(const std::set<int>& meshes) const
{
    std::vector<int> collections;
    m_pGenerator->GetActiveCollections(collections);
    return std::ranges::any_of(collections, [&](int mesh) { return meshes.contains(mesh); });
}

void CNode::AddToCollections(std::set<int>& collections) const
{
    if (SupportsCollections())
    {
        std::vector<int> own;
        m_pGenerator->GetActiveCollections(own);
        collections.insert(own.begin(), own.end());
    }
    // Outside the check, so that a node without collection support does not cut off those below
    // it.
    Recurse(&CNode::AddToCollections, collections);
}

void CNode::CollectCollectionGeometry(const std::set<int>& changedMeshes)
{
    if (CollectCollectionGeometry2(false, changedMeshes))
    {
        MarkDirty();
    }
    Recurse(&CNode::CollectCollectionGeometry, changedMeshes);
}

// With anyCollection, being in some collection is enough, whatever has changed. Without it, an
// empty changedMeshes always gives false.
bool CNode::CollectCollectionGeometry2(bool anyCollection, const std::set<int>& changedMeshes) const
{
    if (!SupportsCollections())
    {
        return false;
    }
    return UsesAnyMesh(changedMeshes) ||
           (anyCollection ? m_pGenerator->IsInAnyCollection() : FeedsAnyMesh(changedMeshes));
}
