/*
 * Builds a leaf mesh of one card, with two triangles and an optional quad over the same four
 * vertices.
 */
#include "model/SimpleLeaf.h"

SMesh BuildSimpleLeafMesh()
{
    SMesh leaf;
    leaf.Name = "Simple leaf";
    leaf.WindY = -1.0f;

    SMeshGeometry& card = leaf.Lods[0];
    for (const KivVector2& uv : {KivVector2{0, 0}, {1, 0}, {1, 1}, {0, 1}})
    {
        // U runs against x and v runs downwards: uv (0, 0) lies at (0.5, 0, 0) and uv (1, 1) at
        // (-0.5, -1, 0).
        const KivVec3 position{0.5f - uv.x, 0.0f - uv.y, 0.0f};
        card.Vertices.push_back({.Position = position,
                                 .Normal = c_vecUnitZ,
                                 .Tangent = {0.0f, -1.0f, 0.0f},
                                 .Binormal = c_vecUnitX,
                                 .TexCoord = uv,
                                 .AuxA = uv});
        card.Radii.push_back(position.Length());
        card.Extents.Extend(position);
    }
    card.OrigExtents = card.Extents;
    card.Indices = {0, 1, 2, 0, 2, 3};
    return leaf;
}

void SetSimpleLeafQuad(SMesh& leaf, bool quad)
{
    leaf.Lods[0].Quads = quad ? std::vector{0, 1, 2, 3} : std::vector<int>();
}
