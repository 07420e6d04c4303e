/*
 * Fills meshes that are gathered from the skins of a model's nodes instead of being loaded from a
 * file. Appending opens a collection, which brings its level 0 geometry back to its original
 * scale, and closing shrinks it again so that its longest side is 1. The ids in
 * m_setOpenCollections record which meshes are in the unshrunk state, so whatever empties or
 * converts a mesh has to keep that set in step.
 */
#include "assets/Assets.h"

#include "assets/MeshProcessing.h"
#include "assets/SkinConversion.h"
#include "nodes/Skin.h"

#include <utility>

namespace
{

void EmptyCollection(SMeshAsset& mesh)
{
    mesh.CollectionPivot = {};
    for (SMeshGeometry& level : mesh.Lods)
    {
        ClearGeometry(level);
        level.Extents = level.OrigExtents = {};
    }
}

// Branches and caps are left out only for the fronds style, and fronds only for the branches
// style. The other passes are gathered whatever the style.
bool IsGathered(ERenderPass kind, int spineStyle)
{
    if (kind == ERenderPass::Branches || kind == ERenderPass::Caps)
    {
        return spineStyle != SPINE_STYLE_FRONDS;
    }
    return kind != ERenderPass::Fronds || spineStyle != SPINE_STYLE_BRANCHES;
}

void Transform(SMeshVertex& vertex, const KivMatrix4& matrix)
{
    vertex.Position = matrix.TransformPoint(vertex.Position);
    vertex.Normal = matrix.TransformNormal(vertex.Normal);
    vertex.Tangent = matrix.TransformDirection(vertex.Tangent).Normalized();
    vertex.Binormal = matrix.TransformDirection(vertex.Binormal).Normalized();
}

void AppendSkin(SMeshGeometry& geometry, const CSkin& skin, const KivVec3& pivot,
                const KivMatrix4* transform)
{
    // Taken before any vertex is added: with 100 vertices already there, index 3 of the skin
    // becomes 103.
    const int start = static_cast<int>(geometry.Vertices.size());
    for (const int index : skin.GetIndices())
    {
        geometry.Indices.push_back(start + index);
    }
    for (int i = 0; i < skin.GetVertexCount(); ++i)
    {
        SMeshVertex vertex = ToMeshVertex(skin.GetVertex(i));
        vertex.Position = skin.GetModelPosition(i);
        if (transform != nullptr)
        {
            Transform(vertex, *transform);
        }
        // The pivot comes off after the transform, so it is measured in the transformed space. The
        // extents then grow around the shifted position.
        vertex.Position -= pivot;
        geometry.OrigExtents.Extend(vertex.Position);
        geometry.Vertices.push_back(vertex);
    }
}

} // namespace

bool CAssets::IsCollectionMesh(int id) const
{
    const SMeshAsset* mesh = m_cMeshes.Find(id);
    return mesh != nullptr && mesh->Collection;
}

bool CAssets::HasCollectionMeshes() const
{
    return std::ranges::any_of(m_cMeshes.Records(), &SMeshAsset::Collection);
}

void CAssets::SetMeshCollection(SMeshAsset& mesh, bool on)
{
    if (mesh.Collection == on)
    {
        return;
    }
    // Closing first takes every mesh out of the open set, so that no later close rescales what is
    // emptied or loaded here.
    CloseCollections();
    mesh.Collection = on;
    if (on)
    {
        EmptyCollection(mesh);
    }
    else
    {
        LoadMesh(mesh);
    }
}

void CAssets::ResetCollectionMeshes(const std::set<int>& meshIds)
{
    for (SMeshAsset& mesh : m_cMeshes.Records())
    {
        if (mesh.Collection && meshIds.contains(mesh.ID))
        {
            EmptyCollection(mesh);
            std::ranges::for_each(mesh.Lods, [](SMeshGeometry& level) { level.Filename.clear(); });
            // An emptied mesh has no scale to restore, so it must not stay listed as open.
            m_setOpenCollections.erase(mesh.ID);
        }
    }
}

void CAssets::AppendToCollectionMesh(const CSkin* skin, int meshId, const KivVec3& nodePoint,
                                     ERenderPass kind, const KivMatrix4* transform)
{
    SMeshAsset* mesh = m_cMeshes.Find(meshId);
    if (mesh == nullptr || !mesh->Collection || !IsGathered(kind, mesh->SpineStyle))
    {
        return;
    }

    const std::scoped_lock lock(m_cMeshLock);
    SMeshGeometry& geometry = mesh->Lods[0];
    // This runs before the skin is checked, so a node without geometry can still give the pivot.
    // Once vertices exist the pivot stays put, since they were stored relative to it.
    if (geometry.Vertices.empty() && mesh->CollectionPivot.IsZero() &&
        mesh->PivotStyle == PIVOT_STYLE_FIRST)
    {
        mesh->CollectionPivot = nodePoint;
    }
    if (skin == nullptr || !skin->HasVertices())
    {
        return;
    }

    m_eMeshState = EMeshState::Unknown;
    geometry.Radii.clear();
    geometry.Quads.clear();
    // The insertion succeeds only for the first append after a close, so the stored unit scale is
    // undone once and not for each skin.
    if (m_setOpenCollections.insert(meshId).second && geometry.OrigScale != 0.0f)
    {
        ScaleGeometry(geometry, geometry.OrigScale);
    }
    AppendSkin(geometry, *skin, mesh->CollectionPivot, transform);
}

void CAssets::CloseCollections()
{
    // The set is emptied before the loop, and an id whose mesh has been removed is simply passed
    // over.
    for (const int id : std::exchange(m_setOpenCollections, {}))
    {
        if (SMeshAsset* mesh = m_cMeshes.Find(id))
        {
            SMeshGeometry& geometry = mesh->Lods[0];
            geometry.Extents = geometry.OrigExtents;
            geometry.OrigScale = geometry.OrigExtents.GetLongestSide();
            // A longest side of 4 scales the vertices by 0.25, and the next append multiplies them
            // by 4 again. Geometry without any extent is left alone, which avoids a division by
            // zero.
            if (geometry.OrigScale != 0.0f)
            {
                ScaleGeometry(geometry, 1.0f / geometry.OrigScale);
            }
        }
    }
}
