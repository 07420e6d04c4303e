/*
 * Makes a mesh asset out of the geometry that is selected in a model. The parts of highlighted
 * nodes and selected forces are joined into one geometry, turned into a file's axes, scaled to
 * unit size and given radii and quads. Only then is the library touched, either by adding a mesh
 * or by replacing one level of an existing one. CheckSelectedGeometry makes the same walk through
 * the selection, but stops at the first part that has vertices.
 */
#include "model/MeshFromSelection.h"

#include "assets/Assets.h"
#include "assets/MeshProcessing.h"
#include "assets/MeshQuads.h"
#include "assets/SkinConversion.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/NodeOrder.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"

namespace
{

void Append(const SExtractedMesh& part, SMeshGeometry& geometry)
{
    // A part's indices count from its own first vertex. The offset is taken before the vertices
    // are appended: after 8 earlier vertices, index 2 becomes 10.
    const int firstVertex = static_cast<int>(geometry.Vertices.size());
    std::ranges::transform(part.m_vVertices, std::back_inserter(geometry.Vertices), ToMeshVertex);
    for (const int index : part.m_vIndices)
    {
        geometry.Indices.push_back(firstVertex + index);
    }
}

/// Hands each part of the selected geometry to `take`, until it answers false.
template <typename TTake>
void VisitSelectedGeometry(const CTreeModel& model, TTake take)
{
    for (const CNode* node : ListBreadthFirst(*model.GetRootNode()))
    {
        for (int pass = 0; node->IsHighlighted() && pass < c_iRenderPassCount; ++pass)
        {
            SExtractedMesh part;
            // A pass without geometry is merely skipped. Only a false answer from `take` ends the
            // whole walk, forces included.
            if (node->ExtractCollisionMesh(ERenderPass(pass), model.GetCurrentLod(), part) &&
                !take(part))
            {
                return;
            }
        }
    }
    for (CForceObject* force : model.GetForces())
    {
        SExtractedMesh part;
        if (force->IsSelected() && force->CollectMeshAssetGeometry(part) && !take(part))
        {
            return;
        }
    }
}

SMeshGeometry GatherSelectedGeometry(const CTreeModel& model)
{
    SMeshGeometry geometry;
    VisitSelectedGeometry(model,
                          [&geometry](const SExtractedMesh& part)
                          {
                              Append(part, geometry);
                              return true;
                          });
    return geometry;
}

/// Into a file's axes, which is the reverse of what loading does, and then mirrored.
void Reorient(SMeshGeometry& geometry, int orientation, int mirror)
{
    const CMeshOrientation loading(orientation, 0);
    const CMeshOrientation mirroring(0, mirror);
    // The images of the three axes make up the matrix of the loading turn. Its transpose undoes
    // it, which holds as long as the orientation only turns or flips axes.
    const KivMatrix3 saving =
        KivMatrix3(loading.Apply(c_vecUnitX), loading.Apply(c_vecUnitY), loading.Apply(c_vecUnitZ))
            .Transposed();

    for (SMeshVertex& vertex : geometry.Vertices)
    {
        vertex.Position = mirroring.Apply(vertex.Position * saving);
        for (KivVec3* direction : {&vertex.Normal, &vertex.Tangent, &vertex.Binormal})
        {
            *direction = mirroring.Apply(*direction * saving).Normalized();
        }
    }

    // Turning and mirroring can each reverse the triangles, and two reversals cancel out. After a
    // single one, 0, 1, 2 becomes 0, 2, 1.
    if (loading.ReversesWinding() != mirroring.ReversesWinding())
    {
        // Written as a sum because the size is unsigned: subtracting 3 from an empty list's size
        // would wrap around.
        for (size_t first = 0; first + 3 <= geometry.Indices.size(); first += 3)
        {
            std::swap(geometry.Indices[first + 1], geometry.Indices[first + 2]);
        }
    }
}

void FitToUnitSize(SMeshGeometry& geometry)
{
    for (const SMeshVertex& vertex : geometry.Vertices)
    {
        geometry.OrigExtents.Extend(vertex.Position);
    }
    geometry.Extents = geometry.OrigExtents;
    geometry.OrigScale = geometry.OrigExtents.GetLongestSide();
    // A longest side of 4 gives a factor of 0.25. If all vertices share one point the side is 0,
    // and the factor is 0 instead of a division by zero.
    ScaleGeometry(geometry, geometry.OrigScale != 0.0f ? 1.0f / geometry.OrigScale : 0.0f);
}

bool NamesLevelOfLibrary(const SMeshAssetRequest& request, CAssets& assets)
{
    // The caller must have checked that an index is set.
    const int index = *request.m_iReplacedIndex;
    return index >= 0 && index < std::ssize(assets.GetMeshes()) && request.m_iReplacedLod >= 0 &&
           request.m_iReplacedLod < SMesh::c_iLodCount;
}

void Store(SMeshGeometry geometry, const SMeshAssetRequest& request, SMeshAsset& mesh)
{
    mesh.Weight = 1.0f;
    mesh.CollisionScale = 1.0f;
    mesh.Embedded = true;
    mesh.FixWinding = false;
    mesh.FlipNormals = false;
    // A mesh that already is a collection stays one, whatever the request says.
    mesh.Collection |= request.m_bCollection;

    SMeshGeometry& level = mesh.Lods[request.m_iReplacedIndex ? request.m_iReplacedLod : 0];
    // The level keeps its file name, which the assignment below would otherwise overwrite.
    geometry.Filename = level.Filename;
    level = std::move(geometry);
}

void FeedCollectionFromSelection(const CTreeModel& model, int collection)
{
    for (CGenerator* generator : model.GetGenerators())
    {
        if (generator->IsSelected())
        {
            generator->EnableCollection(collection);
        }
    }
    for (CForceObject* force : model.GetForces())
    {
        if (force->IsSelected() && force->IsIncludedMesh())
        {
            force->EnableCollection(collection);
        }
    }
    KivSysApp::Get().RefreshPropertyBar(true, false);
}

} // namespace

bool CheckSelectedGeometry(const CTreeModel& model)
{
    bool found = false;
    VisitSelectedGeometry(model,
                          [&found](const SExtractedMesh& part)
                          {
                              // An empty part lets the search go on. The first part with vertices
                              // ends it, so a later one cannot reset the result.
                              found = !part.m_vVertices.empty();
                              return !found;
                          });
    if (!found)
    {
        KivPrintf("<alert>No selected geometry was found to create mesh.\n");
    }
    return found;
}

int CreateMeshAsset(CTreeModel& model, const SMeshAssetRequest& request)
{
    CAssets& assets = model.GetAssets();
    // Both failures return before the library is changed or an undo step is added.
    if (request.m_iReplacedIndex && !NamesLevelOfLibrary(request, assets))
    {
        KivPrintf("<error>The mesh to be replaced does not exist.\n");
        return -1;
    }

    SMeshGeometry geometry = GatherSelectedGeometry(model);
    if (geometry.Vertices.empty())
    {
        KivPrintf("<alert>No selected geometry was found to create mesh.\n");
        return -1;
    }
    Reorient(geometry, request.m_iOrientation, request.m_iMirror);
    FitToUnitSize(geometry);
    // Radii and quads are worked out from the final positions, so they have to follow the turning
    // and scaling.
    ComputeVertexRadii(geometry);
    BuildQuads(geometry);

    // The undo step has to precede AddMesh and Store, which change the library.
    KivSysApp::Get().AddUndoStep(&assets, "create mesh asset");
    const int index =
        request.m_iReplacedIndex ? *request.m_iReplacedIndex : assets.AddMesh(request.m_strName);
    Store(std::move(geometry), request, assets.GetMeshes()[index]);
    assets.RebuildIdMaps();
    model.OnMeshesChanged();

    if (request.m_bCollection)
    {
        // The mesh is looked up again by index, and its ID is read only after the maps are
        // rebuilt.
        FeedCollectionFromSelection(model, assets.GetMeshes()[index].ID);
    }
    return index;
}
