#include "assets/MeshProcessing.h"

#include <optional>
#include <span>

namespace
{

constexpr KivVec3 X = c_vecUnitX;
constexpr KivVec3 Y = c_vecUnitY;
constexpr KivVec3 Z = c_vecUnitZ;

constexpr std::array<KivVec3, 3> c_aOrientations[] = {
    {X, Y, Z},   // XYZ
    {X, Z, Y},   // XZY
    {Y, X, Z},   // YXZ
    {Y, -Z, -X}, // YZX
    {-Z, X, -Y}, // ZXY
    {Z, Y, X},   // ZYX
    {X, Y, Z},   // Z-up, right-handed
    {X, -Z, Y},  // Y-up, right-handed
    {X, Y, -Z},  // Z-up, left-handed
    {X, Z, Y},   // Y-up, left-handed
};

constexpr KivVec3 c_avecMirrorings[] = {{1, 1, 1},   {-1, 1, 1},  {1, -1, 1},  {1, 1, -1},
                                        {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};

/// Two edges whose directions agree this well lie on one line.
constexpr float c_fCollinearCosine = 0.999999f;

constexpr float c_fShortestFrameAxis = 0.1f;

using Triangle = std::array<int, 3>;

float InverseOrZero(float scale)
{
    return scale != 0.0f ? 1.0f / scale : 0.0f;
}

std::span<SMeshGeometry> GetLowerLevels(SMesh& mesh)
{
    return std::span(mesh.Lods).subspan(1);
}

/// Adds the directions in which v and u grow to the tangents and binormals of the corners.
void AccumulateTangents(std::vector<SMeshVertex>& vertices, const Triangle& triangle)
{
    const SMeshVertex& first = vertices[triangle[0]];
    const KivVec3 edge1 = vertices[triangle[1]].Position - first.Position;
    const KivVec3 edge2 = vertices[triangle[2]].Position - first.Position;
    const KivVector2 step1 = vertices[triangle[1]].TexCoord - first.TexCoord;
    const KivVector2 step2 = vertices[triangle[2]].TexCoord - first.TexCoord;

    const float area = Cross(step1, step2);
    const float divisor = area != 0.0f ? area : 1.0f;
    const KivVec3 alongV = (step1.x * edge2 - step2.x * edge1) / divisor;
    const KivVec3 alongU = (step2.y * edge1 - step1.y * edge2) / divisor;
    for (const int corner : triangle)
    {
        vertices[corner].Tangent += alongV;
        vertices[corner].Binormal += alongU;
    }
}

/// Nothing for a triangle without area.
std::optional<KivVec3> FindFaceNormal(const std::vector<SMeshVertex>& vertices,
                                      const Triangle& triangle)
{
    const KivVec3 edge1 = vertices[triangle[1]].Position - vertices[triangle[0]].Position;
    const KivVec3 edge2 = vertices[triangle[2]].Position - vertices[triangle[0]].Position;
    const KivVec3 normal = Cross(edge1, edge2).Normalized();
    if (normal.IsZero() || !normal.IsFinite() ||
        std::abs(Dot(edge1.Normalized(), edge2.Normalized())) > c_fCollinearCosine)
    {
        return std::nullopt;
    }
    return normal;
}

void PassOverTriangles(SMeshGeometry& geometry, bool reverse, bool fixWinding)
{
    std::vector<SMeshVertex>& vertices = geometry.Vertices;
    std::vector<int> kept;
    kept.reserve(geometry.Indices.size());
    for (size_t first = 0; first + 3 <= geometry.Indices.size(); first += 3)
    {
        const int* corners = &geometry.Indices[first];
        Triangle triangle = {corners[0], corners[reverse ? 2 : 1], corners[reverse ? 1 : 2]};
        const std::optional<KivVec3> normal = FindFaceNormal(vertices, triangle);
        if (!normal)
        {
            continue;
        }
        AccumulateTangents(vertices, triangle);

        const KivVec3 wanted =
            vertices[corners[0]].Normal + vertices[corners[1]].Normal + vertices[corners[2]].Normal;
        if (fixWinding && Dot(wanted, *normal) < 0.0f)
        {
            std::swap(triangle[1], triangle[2]);
        }
        kept.insert(kept.end(), triangle.begin(), triangle.end());
    }
    geometry.Indices = std::move(kept);
}

/// With the origin and, for a lower level, with the first.
KivBox MeasureLevel(const SMesh& mesh, int lod)
{
    KivBox box =
        lod != 0 && mesh.Lods[0].OrigExtents.IsValid() ? mesh.Lods[0].OrigExtents : KivBox();
    box.Extend(KivVec3());
    for (const SMeshVertex& vertex : mesh.Lods[lod].Vertices)
    {
        box.Extend(vertex.Position);
    }
    return box;
}

KivVec3 Absolute(const KivVec3& v)
{
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

KivVec3 WithSignsOf(const KivVec3& magnitudes, const KivVec3& signs)
{
    const auto pick = [&](int axis)
    { return signs[axis] < 0.0f ? -magnitudes[axis] : magnitudes[axis]; };
    return {pick(0), pick(1), pick(2)};
}

/// Squares the summed directions up with the normal. They keep their signs, so that a mirrored
/// texture gets a mirrored frame.
void FinishTangentFrame(SMeshVertex& vertex)
{
    const KivVec3 binormal = Absolute(Cross(vertex.Tangent, vertex.Normal));
    const KivVec3 tangent = Absolute(Cross(vertex.Normal, binormal));
    vertex.Tangent = WithSignsOf(tangent.Normalized(), vertex.Tangent);
    vertex.Binormal = WithSignsOf(binormal.Normalized(), vertex.Binormal);
    EnsureTangentFrame(vertex);
}

} // namespace

CMeshOrientation::CMeshOrientation(int orient, int flip)
    : m_avecAxes(c_aOrientations[orient >= 0 && orient < std::ssize(c_aOrientations) ? orient : 0])
{
    const KivVec3 signs =
        c_avecMirrorings[flip >= 0 && flip < std::ssize(c_avecMirrorings) ? flip : 0];
    for (int axis = 0; axis < 3; ++axis)
    {
        m_avecAxes[axis] *= signs[axis];
    }
}

KivVec3 CMeshOrientation::Apply(const KivVec3& vector) const
{
    return {Dot(m_avecAxes[0], vector), Dot(m_avecAxes[1], vector), Dot(m_avecAxes[2], vector)};
}

bool CMeshOrientation::ReversesWinding() const
{
    return Dot(Cross(m_avecAxes[0], m_avecAxes[1]), m_avecAxes[2]) < 0.0f;
}

bool FinishLoadedLevel(SMeshAsset& mesh, int lod)
{
    SMeshGeometry& geometry = mesh.Lods[lod];
    if (geometry.Vertices.empty() || geometry.Indices.empty())
    {
        return false;
    }
    const CMeshOrientation orientation(mesh.Orient, mesh.Flip);
    for (SMeshVertex& vertex : geometry.Vertices)
    {
        vertex.Position = orientation.Apply(vertex.Position);
        vertex.Normal = orientation.Apply(mesh.FlipNormals ? -vertex.Normal : vertex.Normal);
    }
    PassOverTriangles(geometry, orientation.ReversesWinding() != mesh.FlipNormals, mesh.FixWinding);

    // A level whose triangles were all degenerate stays loaded without any. One whose points all
    // lie at the origin has no size to divide by; the lower levels keep theirs.
    const KivBox bounds = MeasureLevel(mesh, lod);
    const float size = bounds.GetLongestSide();
    if (!std::isfinite(size))
    {
        return false;
    }
    if (size == 0.0f)
    {
        geometry.Extents = geometry.OrigExtents = bounds;
        std::ranges::for_each(geometry.Vertices, FinishTangentFrame);
        ComputeVertexRadii(geometry);
        return true;
    }

    if (lod == 0 && !mesh.Unitized)
    {
        for (SMeshGeometry& lower : GetLowerLevels(mesh))
        {
            ScaleGeometry(lower, geometry.OrigScale / size);
        }
    }
    geometry.Extents = geometry.OrigExtents = bounds;
    geometry.OrigScale = size;
    ScaleGeometry(geometry, InverseOrZero(mesh.Unitized ? size : mesh.Lods[0].OrigScale));

    std::ranges::for_each(geometry.Vertices, FinishTangentFrame);
    ComputeVertexRadii(geometry);
    return true;
}

void ClearGeometry(SMeshGeometry& geometry)
{
    geometry.Vertices.clear();
    geometry.Indices.clear();
    geometry.Radii.clear();
    geometry.Quads.clear();
}

void ScaleGeometry(SMeshGeometry& geometry, float factor)
{
    for (SMeshVertex& vertex : geometry.Vertices)
    {
        vertex.Position *= factor;
    }
    if (geometry.Extents.IsValid())
    {
        geometry.Extents.m_vecMin *= factor;
        geometry.Extents.m_vecMax *= factor;
    }
}

void SetMeshUnitized(SMesh& mesh, bool on)
{
    if (mesh.Unitized == on)
    {
        return;
    }
    mesh.Unitized = on;
    const float firstScale = mesh.Lods[0].OrigScale;
    for (SMeshGeometry& lower : GetLowerLevels(mesh))
    {
        ScaleGeometry(lower, on ? firstScale * InverseOrZero(lower.OrigScale)
                                : lower.OrigScale * InverseOrZero(firstScale));
    }
}

void ComputeVertexRadii(SMeshGeometry& geometry)
{
    geometry.Radii.clear();
    float largest = 0.0f;
    for (const SMeshVertex& vertex : geometry.Vertices)
    {
        largest = std::max(largest, geometry.Radii.emplace_back(vertex.Position.Length()));
    }
    if (largest > 0.0f)
    {
        std::ranges::for_each(geometry.Radii, [largest](float& radius) { radius /= largest; });
    }
}

void EnsureVertexRadii(SMesh& mesh)
{
    for (SMeshGeometry& level : mesh.Lods)
    {
        if (level.Radii.size() != level.Vertices.size())
        {
            ComputeVertexRadii(level);
        }
    }
}

bool EnsureTangentFrame(SMeshVertex& vertex)
{
    if (vertex.Tangent.Length() >= c_fShortestFrameAxis &&
        vertex.Binormal.Length() >= c_fShortestFrameAxis)
    {
        return false;
    }
    const bool isAlongX = Cross(vertex.Normal, X).Length() == 0.0f;
    vertex.Tangent = Cross(vertex.Normal, isAlongX ? Y : X).Normalized();
    vertex.Binormal = Cross(vertex.Tangent, vertex.Normal).Normalized();
    return true;
}
