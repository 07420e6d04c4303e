/*
 * Fills a scene mesh from one merged geometry group. Positions and vertex colours are stored per
 * unique vertex, normals and UV sets per entry of allVertices, and AddPolygon joins them by giving
 * each corner an index into both. The arrays therefore have to keep the order of the merged
 * vertices. Faces are added material by material, and a material's position in that walk is its
 * slot.
 */
#include "fbx_exporter/FbxMeshes.h"

#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "fbx_exporter/FbxMaterials.h"
#include "fbx_exporter/FbxOptions.h"
#include "math/PackedColor.h"

#include <algorithm>

namespace
{
using Uv = std::array<float, 2>;

// One blending material is enough for the whole group, as the UV sets belong to the mesh and so
// cover the vertices of its other materials too.
bool BlendsBranchSeams(const SRawData& raw, const SGeometryGroup& group)
{
    return std::ranges::any_of(
        group.geometries, [&](const SGeometry* geometry)
        { return raw.materials[geometry->materialIndex].useBranchSeamBlending; });
}

/// The `Width` components that `get` gives for each vertex, in a row.
template <int Width>
std::vector<float> Gather(const std::vector<const SRawVertex*>& vertices, const auto& get)
{
    std::vector<float> numbers;
    numbers.reserve(vertices.size() * Width);
    for (const SRawVertex* vertex : vertices)
    {
        // std::invoke lets `get` be a pointer to a field, a pointer to a member function or a
        // lambda, as long as the result can be indexed up to Width. Further components are left
        // out.
        const auto value = std::invoke(get, *vertex);
        for (int component = 0; component < Width; ++component)
        {
            numbers.push_back(value[component]);
        }
    }
    return numbers;
}

// Gives four numbers per control point, in the order of uniqueVertices. Occlusion darkens the
// colour but not the alpha: a base of 0.8, 0.4, 0.2 with an occlusion of 0.5 becomes 0.4, 0.2,
// 0.1. Without a diffuse colour the base is opaque white.
std::vector<double> MakeColors(const SRawData& raw, const SGroupedMesh& merged,
                               const SFbxOptions& options)
{
    const bool occluded = options.vertexColor == EVertexColor::AmbientOcclusion ||
                          options.vertexColor == EVertexColor::DiffuseAndOcclusion;
    std::vector<double> colors;
    colors.reserve(merged.uniqueVertices.size() * 4);
    for (size_t point = 0; point < merged.uniqueVertices.size(); ++point)
    {
        const SRawMaterial& material = raw.materials[merged.uniqueVertexMaterials[point]];
        const KivVec4 base =
            UnpackColorRGBA(options.HasDiffuseInVertices() ? material.diffuse : 0xFFFFFFFF);
        const double light = occluded ? merged.uniqueVertices[point]->ambientOcclusion : 1.0;
        colors.insert(colors.end(), {base.x * light, base.y * light, base.z * light, base.w});
    }
    return colors;
}

std::vector<SFbxUvSet> MakeUvSets(const SGroupedMesh& merged, bool blend)
{
    std::vector<SFbxUvSet> sets;
    const auto addSet = [&](const char* name, const auto& get) {
        sets.push_back({name, Gather<2>(merged.allVertices, get)});
    };

    // The format has no place for the blend weight and the handedness of the tangent frame.
    const auto extraInfo = [blend](const SRawVertex& vertex)
    {
        // With binormal (0, 1, 0) and normal (0, 0, 1) the cross product is (1, 0, 0); a tangent
        // of (1, 0, 0) then stores 0, and one of (-1, 0, 0) stores 1.
        const bool mirrored = Dot(Cross(vertex.binormal, vertex.normal), vertex.tangent) < 0.0f;
        return Uv{blend ? vertex.branchBlendTexCoord[2] : 1.0f, mirrored ? 1.0f : 0.0f};
    };

    addSet(c_szDiffuseUvSet, &SRawVertex::texcoord);
    addSet(c_szDetailUvSet, &SRawVertex::detailTexcoord);
    addSet("ExtraInfo", extraInfo);
    if (blend)
    {
        // Gather<2> takes only the first two components here; the third is the blend weight, which
        // extraInfo has stored already.
        addSet("BranchBlendingDiffuseUV", &SRawVertex::branchBlendTexCoord);
        addSet("BranchBlendingDetailUV", &SRawVertex::branchBlendDetailTexCoord);
    }
    return sets;
}

void AddPolygon(SFbxMesh& mesh, const SGroupedFace& face, int32_t slot)
{
    const auto& points = face.uniqueIndex;
    const bool isQuad = face.IsQuad();
    // The test must come before BeginPolygon, or an empty polygon would stay open in the mesh.
    if (isQuad && points[0] == points[1] && points[1] == points[2])
    {
        // Two corners would be left, which is no polygon.
        return;
    }

    mesh.BeginPolygon(slot);
    for (int corner = 0; corner < (isQuad ? 4 : 3); ++corner)
    {
        // A quad with a repeated corner becomes a triangle: points 5, 5, 7, 8 give 5, 7, 8. The
        // first of the equal corners stays, and with it its normal and UVs.
        const bool repeats = isQuad && corner > 0 && points[corner] == points[corner - 1];
        if (!repeats)
        {
            // The first index selects the point and its colour, the second the normal and UVs, so
            // corners that share a point can still differ in those.
            mesh.AddCorner(points[corner], face.rawIndex[corner]);
        }
    }
}
} // namespace

SFbxMesh CreateMesh(const SRawData& raw, const SGeometryGroup& group, const SGroupedMesh& merged,
                    const SFbxOptions& options)
{
    const bool blend = options.allowBranchBlending && BlendsBranchSeams(raw, group);

    SFbxMesh mesh;
    mesh.m_vPoints = Gather<3>(merged.uniqueVertices, &SRawVertex::Position);
    mesh.m_vNormals = Gather<3>(merged.allVertices, &SRawVertex::normal);
    mesh.m_vUvSets = MakeUvSets(merged, blend);
    // A blending mesh gets colours even when none were asked for; MakeColors then fills them with
    // plain white.
    if (blend || options.vertexColor != EVertexColor::None)
    {
        mesh.m_vColors = MakeColors(raw, merged, options);
    }

    int32_t slot = 0;
    for (const auto& [material, faces] : merged.materialFaces)
    {
        for (const SGroupedFace& face : faces)
        {
            AddPolygon(mesh, face, slot);
        }
        // Counts on even if AddPolygon has dropped faces, so the slots stay in step with the
        // material list that the scene assembler builds from materialFaces.
        ++slot;
    }
    return mesh;
}
