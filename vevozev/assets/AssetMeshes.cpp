/*
 * Loads meshes level by level and keeps the data derived from them, vertex radii and quads, in
 * step with the geometry. m_eMeshState tells what the meshes are known to have. Code that changes
 * geometry, or hands it out for editing, sets the state back to Unknown, and PrepareMeshes builds
 * what is wanted and raises it again.
 */
#include "assets/Assets.h"

#include "assets/MeshLoader.h"
#include "assets/MeshProcessing.h"
#include "assets/MeshQuads.h"
#include "core/KivFiles.h"
#include "model/TreeModel.h"

std::vector<SMeshAsset>& CAssets::GetMeshes()
{
    CloseCollections();
    // The caller can change any record through the reference, so what was known about the meshes
    // no longer holds.
    m_eMeshState = EMeshState::Unknown;
    return m_cMeshes.Records();
}

void CAssets::PrepareForCompute()
{
    UpdateMeshQuads(m_pTreeModel->GetLeafQuads());

    // Most normal maps never displace anything, so the others wait for their first sample.
    for (SMaterial& material : GetMaterials())
    {
        if (m_setDisplacingMaterials.contains(material.ID))
        {
            LoadMaterialDisplacement(material);
        }
    }
}

const SMeshAsset* CAssets::GetMesh(int id, bool skipQuads)
{
    const SMeshAsset* mesh = m_cMeshes.Find(id);
    if (mesh != nullptr)
    {
        // This readies the whole list and not just the mesh asked for, so later calls return early
        // until the state is reset.
        PrepareMeshes(!skipQuads && m_pTreeModel->GetLeafQuads());
    }
    return mesh;
}

size_t CAssets::CountMeshVertices(int id) const
{
    size_t most = 0;
    if (const SMeshAsset* const mesh = m_cMeshes.Find(id))
    {
        for (const SMeshGeometry& level : mesh->Lods)
        {
            most = std::max(most, level.Vertices.size());
        }
    }
    return most;
}

void CAssets::PrepareMeshes(bool withQuads)
{
    const EMeshState wanted = withQuads ? EMeshState::RadiiAndQuads : EMeshState::Radii;
    // The states are ordered: once radii and quads are there, a request for radii alone is met as
    // well.
    if (m_eMeshState >= wanted)
    {
        return;
    }
    const std::scoped_lock lock(m_cMeshLock);
    if (m_eMeshState >= wanted)
    {
        return;
    }

    CloseCollections();
    for (SMeshAsset& mesh : m_cMeshes.Records())
    {
        EnsureVertexRadii(mesh);
        if (withQuads)
        {
            std::ranges::for_each(mesh.Lods, BuildQuads);
        }
    }
    // Raised only after the loop, because the first test above reads it without the lock and would
    // let other threads use half-built meshes.
    m_eMeshState = wanted;
}

void CAssets::UpdateMeshQuads(bool build)
{
    // GetMeshes also resets the state to Unknown; without that, PrepareMeshes below could return
    // at once and build nothing.
    for (SMeshAsset& mesh : GetMeshes())
    {
        if (!build)
        {
            std::ranges::for_each(mesh.Lods, [](SMeshGeometry& level) { level.Quads.clear(); });
        }
    }
    PrepareMeshes(build);
}

bool CAssets::LoadMesh(SMeshAsset& mesh, int lod)
{
    m_eMeshState = EMeshState::Unknown;
    bool loaded = mesh.Embedded;
    for (int level = 0; level < SMesh::c_iLodCount; ++level)
    {
        if (lod != c_iAllLods && lod != level)
        {
            continue;
        }
        if (mesh.Embedded)
        {
            // The geometry is already in memory, so only the radii are computed. Quads follow with
            // the next PrepareMeshes that wants them, which the Unknown state set above lets
            // through.
            ComputeVertexRadii(mesh.Lods[level]);
            continue;
        }
        loaded = LoadMeshLevel(mesh, level);
        if (m_pTreeModel->GetLeafQuads())
        {
            BuildQuads(mesh.Lods[level]);
        }
    }
    return loaded;
}

std::vector<std::string> CAssets::GetMissingMeshFiles() const
{
    std::vector<std::string> missing;
    for (const SMeshAsset& mesh : m_cMeshes.Records())
    {
        for (const SMeshGeometry& level : mesh.Lods)
        {
            if (!mesh.Embedded && !level.Loaded && !level.Filename.empty() &&
                !FileExists(level.Filename))
            {
                missing.push_back(mesh.Name + ": " + level.Filename);
            }
        }
    }
    return missing;
}
