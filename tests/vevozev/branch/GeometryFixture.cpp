/*
 * Gives the spine geometry tests a small mesh with known coordinates and a way to grow a node that
 * uses it. The id returned by AddTentMesh is what GrowWithFrondMesh takes as its mesh.
 */
#include "tests/vevozev/branch/GeometryFixture.h"

#include "assets/Assets.h"

int CSpineGeometryTest::AddTentMesh()
{
    CAssets& assets = m_cModel.GetAssets();
    assets.AddMesh("Tent");
    SMeshAsset& mesh = assets.GetMeshes().back();
    mesh.Embedded = true;

    SMeshGeometry& geometry = mesh.Lods[0];
    // A flat rectangle, 0.5 wide and 1 high, and a fifth vertex 0.4 up and 0.1 in front of it.
    for (const KivVec3& position :
         {KivVec3(-0.25f, 0, 0), KivVec3(0.25f, 0, 0), KivVec3(0.25f, 1, 0), KivVec3(-0.25f, 1, 0),
          KivVec3(0, 0.4f, 0.1f)})
    {
        SMeshVertex& vertex = geometry.Vertices.emplace_back();
        vertex.Position = position;
        vertex.Normal = c_vecUnitZ;
        vertex.Tangent = c_vecUnitY;
        vertex.Binormal = c_vecUnitX;
        // Takes x from -0.25 to 0.25 onto u from 0 to 1.
        vertex.TexCoord = {2.0f * position.x + 0.5f, position.y};
        geometry.Extents.Extend(position);
    }
    geometry.OrigExtents = geometry.Extents;
    // Four triangles meet at the peak, vertex 4. They run counterclockwise seen from +Z, to agree
    // with the normals.
    geometry.Indices = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};

    const int id = mesh.ID;
    m_cModel.OnMeshesChanged();
    return id;
}

CSpineNode& CSpineGeometryTest::GrowWithFrondMesh(const CGenerator& generator, int mesh)
{
    // The mesh is set on the node, not on the generator, so the node has to be grown once before
    // it can be given one. The second growth builds the geometry.
    Grow(generator).SetNodePropertyPrimaryMember(mesh, SSpineSlot::MaterialsFrond);
    return Grow(generator);
}
