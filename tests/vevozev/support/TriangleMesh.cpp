/*
 * Turns a list of corners into an embedded mesh asset, with one vertex and one index for each
 * corner, and then tells the model that its meshes changed.
 */
#include "tests/vevozev/support/TriangleMesh.h"

#include "assets/Assets.h"
#include "model/TreeModel.h"

int AddTriangleMesh(CTreeModel& model, const std::vector<KivVec3>& corners)
{
    CAssets& assets = model.GetAssets();
    const int index = assets.AddMesh("Ground");
    SMeshAsset& mesh = assets.GetMeshes()[index];
    mesh.Embedded = true;

    SMeshGeometry& geometry = mesh.Lods.front();
    for (int corner = 0; corner < std::ssize(corners); ++corner)
    {
        // Rounds down to the triangle's first corner: corners 3, 4 and 5 all give 3. The three
        // thus share one normal, and the corner count must be a multiple of three.
        const KivVec3* const triangle = &corners[corner / 3 * 3];
        SMeshVertex& vertex = geometry.Vertices.emplace_back();
        vertex.Position = corners[corner];
        vertex.Normal = Cross(triangle[1] - triangle[0], triangle[2] - triangle[0]).Normalized();
        vertex.TexCoord = {corners[corner].x, corners[corner].y};
        geometry.Indices.push_back(corner);
        geometry.Extents.Extend(corners[corner]);
    }
    model.OnMeshesChanged();
    return mesh.ID;
}
