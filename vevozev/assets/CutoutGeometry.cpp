/*
 * Turns the flat outline of a picture's opaque part into a textured mesh, bulged, mirrored and
 * turned as the settings ask. Compute stretches the outline to run from -1 to 1, and the helpers
 * then rework one SMeshGeometry in place: vertices, normals, back face, orientation, removal of
 * small triangles, tangent frames. The order matters, since the later steps read what the earlier
 * ones left. CopyToMesh hands the result to a mesh level, scaled by its longest side.
 */
#include "assets/CutoutGeometry.h"

#include "assets/MeshProcessing.h"
#include "gl/KivImage.h"
#include "math/KivMatrix3.h"
#include "math/Scalar.h"

#include <span>

namespace
{

/// Keeps the two faces from fighting over depth.
constexpr float c_fBackFaceGap = 0.001f;

// The settings' choice is an index into this table, so the order of its rows matters. The second,
// third and sixth rows swap two axes and so reverse the triangles' winding, which Orient makes up
// for.
constexpr KivMatrix3 c_aOrientations[] = {
    {c_vecUnitX, c_vecUnitY, c_vecUnitZ},   {c_vecUnitX, c_vecUnitZ, c_vecUnitY},
    {c_vecUnitY, c_vecUnitX, c_vecUnitZ},   {-c_vecUnitZ, c_vecUnitX, -c_vecUnitY},
    {c_vecUnitY, -c_vecUnitZ, -c_vecUnitX}, {c_vecUnitZ, c_vecUnitY, c_vecUnitX}};

constexpr KivVec3 c_aMirrors[] = {{1, 1, 1},   {-1, 1, 1},  {1, -1, 1},  {1, 1, -1},
                                  {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};

/// A choice that the table does not have counts as its first.
template <typename T, size_t Count>
const T& Choose(const T (&table)[Count], int choice)
{
    // The cast turns a negative choice into a huge number, so one comparison guards both ends: -1
    // and a number past the end both give entry 0.
    return table[static_cast<size_t>(choice) < Count ? choice : 0];
}

KivVector2 FindApex(const SCutoutOutline& outline, const SCutoutSettings& settings)
{
    if (settings.m_eDepthCenter == ECutoutApex::Pivot)
    {
        return {settings.m_fPivotX, settings.m_fPivotY};
    }
    return settings.m_eDepthCenter == ECutoutApex::MeshCenter ? outline.GetMeanPoint()
                                                              : KivVector2();
}

std::vector<SMeshVertex> MakeVertices(const SCutoutOutline& outline,
                                      const SCutoutSettings& settings, const KivVector2& aspect)
{
    // A grid bulges across its rows only.
    const KivVector2 apex = FindApex(outline, settings);
    const auto offsetFromApex = [&](const KivVector2& point)
    {
        return KivVector2(point.x - apex.x,
                          settings.m_eType == ECutoutType::Grid ? 0.0f : point.y - apex.y);
    };
    float farthest = 0.0f;
    for (const KivVector2& point : outline.m_vPoints)
    {
        farthest = std::max(farthest, offsetFromApex(point).LengthSquared());
    }

    // The mesh's origin is the pivot, whatever the apex of the bulge.
    const KivVector2 origin(settings.m_fPivotX * aspect.x, settings.m_fPivotY * aspect.y);
    std::vector<SMeshVertex> vertices;
    for (const KivVector2& point : outline.m_vPoints)
    {
        // Each offset is divided by the largest squared distance before it is squared.
        const KivVector2 offset = offsetFromApex(point);
        const float bulge =
            Square(SafeRatio(offset.x, farthest)) + Square(SafeRatio(offset.y, farthest));
        SMeshVertex& vertex = vertices.emplace_back();
        // For a picture of 200 by 100 the aspect is (1, 0.5). With the pivot at (0, -1) the origin
        // is (0, -0.5), and the corner (1, 1) lands on (1, 1).
        vertex.Position = {point.x * aspect.x - origin.x, point.y * aspect.y - origin.y,
                           settings.m_fDepth * bulge};
        vertex.TexCoord = (point + KivVector2(1.0f, 1.0f)) / 2.0f;
    }
    return vertices;
}

// A view into the mesh's own indices, which dangles once that vector reallocates.
std::span<int, 3> GetTriangle(SMeshGeometry& mesh, size_t firstIndex)
{
    return std::span(mesh.Indices).subspan(firstIndex).first<3>();
}

/// As long as twice the triangle's area.
KivVec3 GetFaceNormal(const SMeshGeometry& mesh, std::span<const int, 3> corners)
{
    const KivVec3& first = mesh.Vertices[corners[0]].Position;
    return Cross(mesh.Vertices[corners[1]].Position - first,
                 mesh.Vertices[corners[2]].Position - first);
}

void ComputeNormals(SMeshGeometry& mesh)
{
    for (size_t first = 0; first < mesh.Indices.size(); first += 3)
    {
        // Normalized, so that a small triangle tilts a shared vertex as much as a large one.
        const KivVec3 normal = GetFaceNormal(mesh, GetTriangle(mesh, first)).Normalized();
        for (const int corner : GetTriangle(mesh, first))
        {
            mesh.Vertices[corner].Normal += normal;
        }
    }
    for (SMeshVertex& vertex : mesh.Vertices)
    {
        vertex.Normal.Normalize();
    }
}

void AddBackFace(SMeshGeometry& mesh)
{
    // A copy, because the loops below append to the vectors that they would otherwise be walking.
    const SMeshGeometry front = mesh;
    for (SMeshVertex vertex : front.Vertices)
    {
        vertex.Position.z -= c_fBackFaceGap;
        vertex.Normal = -vertex.Normal;
        mesh.Vertices.push_back(vertex);
    }
    for (size_t first = 0; first < front.Indices.size(); first += 3)
    {
        // Swapping two corners makes the triangle face the other way. With four front vertices the
        // triangle 0, 1, 2 gets the partner 4, 6, 5.
        for (const int corner : {0, 2, 1})
        {
            mesh.Indices.push_back(front.Indices[first + corner] +
                                   static_cast<int>(front.Vertices.size()));
        }
    }
}

void Orient(SMeshGeometry& mesh, const SCutoutSettings& settings)
{
    const KivVec3& signs = Choose(c_aMirrors, settings.m_eMirror);
    const KivMatrix3 axes =
        Choose(c_aOrientations, settings.m_eOrientation) *
        KivMatrix3(c_vecUnitX * signs.x, c_vecUnitY * signs.y, c_vecUnitZ * signs.z);
    for (SMeshVertex& vertex : mesh.Vertices)
    {
        vertex.Position = vertex.Position * axes;
        // The axes are only swapped and flipped, so the same matrix serves for normals and keeps
        // their length.
        vertex.Normal = vertex.Normal * axes;
    }

    // A negative determinant means that the winding has been reversed. With the first orientation,
    // the mirror (-1, 1, 1) gives -1 and needs the corners swapped, while (-1, -1, 1) is a half
    // turn, gives 1 and needs nothing.
    const bool mirrors = Dot(Cross(axes[0], axes[1]), axes[2]) < 0.0f;
    for (size_t first = 0; mirrors && first < mesh.Indices.size(); first += 3)
    {
        std::swap(mesh.Indices[first + 1], mesh.Indices[first + 2]);
    }
}

void DropSmallTriangles(SMeshGeometry& mesh, const SCutoutSettings& settings)
{
    // The face normal is as long as twice the triangle's area.
    const float smallest = Square(2.0f * settings.m_fMinTriangleArea);
    std::vector<int> kept;
    for (size_t first = 0; first < mesh.Indices.size(); first += 3)
    {
        const std::span<const int, 3> corners = GetTriangle(mesh, first);
        const float doubleAreaSquared = GetFaceNormal(mesh, corners).LengthSquared();
        // Squares are compared, which saves a root: a minimum area of 0.01 becomes 0.0004. The
        // first test drops triangles without area, such as those of collapsed grid cells, even
        // when the minimum is 0.
        if (doubleAreaSquared > 0.0f && doubleAreaSquared >= smallest)
        {
            kept.insert(kept.end(), corners.begin(), corners.end());
        }
    }
    mesh.Indices = std::move(kept);
}

/// Sums the directions in which v grows into the tangents, and those in which u grows into the
/// binormals. A triangle whose texture is folded flat has no such directions and adds nothing.
void AddTextureDirections(SMeshGeometry& mesh, std::span<const int, 3> corners)
{
    const SMeshVertex& first = mesh.Vertices[corners[0]];
    const KivVec3 edge1 = mesh.Vertices[corners[1]].Position - first.Position;
    const KivVec3 edge2 = mesh.Vertices[corners[2]].Position - first.Position;
    const KivVector2 step1 = mesh.Vertices[corners[1]].TexCoord - first.TexCoord;
    const KivVector2 step2 = mesh.Vertices[corners[2]].TexCoord - first.TexCoord;
    const float determinant = Cross(step1, step2);
    if (determinant == 0.0f)
    {
        return;
    }
    // For positions (0, 0), (1, 0), (1, 1) with texture coordinates (0, 0), (0.5, 0), (0.5, 0.5)
    // the determinant is 0.25. The tangent is (0, 2), the way v grows, and the binormal is (-2,
    // 0), against the way u grows, which is why it is subtracted below.
    const KivVec3 tangent = (edge2 * step1.x - edge1 * step2.x) / determinant;
    const KivVec3 binormal = (edge2 * step1.y - edge1 * step2.y) / determinant;
    for (const int corner : corners)
    {
        mesh.Vertices[corner].Tangent += tangent;
        mesh.Vertices[corner].Binormal -= binormal;
    }
}

// Takes the sizes from the first vector and the signs from the second, where zero counts as
// positive: (-3, 2, 1) with the signs of (1, -1, 0) gives (3, -2, 1).
KivVec3 WithSignsOf(const KivVec3& vector, const KivVec3& signs)
{
    const auto part = [&](int axis)
    { return signs[axis] < 0.0f ? -std::abs(vector[axis]) : std::abs(vector[axis]); };
    return {part(0), part(1), part(2)};
}

void ComputeTangentFrames(SMeshGeometry& mesh)
{
    for (size_t first = 0; first < mesh.Indices.size(); first += 3)
    {
        AddTextureDirections(mesh, GetTriangle(mesh, first));
    }

    // The cross products make the frame square, and the sums say which way its axes point.
    for (SMeshVertex& vertex : mesh.Vertices)
    {
        // Must come before the tangent is overwritten, as it needs the summed one.
        const KivVec3 across = Cross(vertex.Tangent, vertex.Normal).Normalized();
        vertex.Tangent =
            WithSignsOf(Cross(vertex.Normal, WithSignsOf(across, {})), vertex.Tangent).Normalized();
        vertex.Binormal = WithSignsOf(across, vertex.Binormal);
    }
}

} // namespace

// Each triangle counts with its absolute area, so the winding does not matter. Leftover indices
// that do not fill a triangle are ignored.
float ComputeTriangleArea(const SCutoutOutline& outline)
{
    const auto& [points, triangles] = outline;
    float area = 0.0f;
    for (size_t first = 0; first + 3 <= triangles.size(); first += 3)
    {
        const KivVector2& corner = points[triangles[first]];
        area += std::abs(Cross(points[triangles[first + 1]] - corner,
                               points[triangles[first + 2]] - corner)) /
                2.0f;
    }
    return area;
}

void CCutoutGeometry::Compute(const KivImage& image, const SCutoutSettings& settings)
{
    m_sOutline = BuildCutoutOutline(image, settings);
    // Emptied before the early return, so that no mesh of an earlier picture is left behind.
    SMeshGeometry& mesh = m_sMesh.Lods.front() = {};
    m_fCoverage = 0.0f;
    if (IsEmpty())
    {
        return;
    }
    // Measured on the picture, whose area is 1, before the outline is stretched over the preview.
    m_fCoverage = ComputeTriangleArea(m_sOutline);
    for (KivVector2& point : m_sOutline.m_vPoints)
    {
        point = point * 2.0f - KivVector2(1.0f, 1.0f);
    }

    const KivVector2 size(static_cast<float>(image.GetWidth()),
                          static_cast<float>(image.GetHeight()));
    mesh.Vertices = MakeVertices(m_sOutline, settings, size / std::max(size.x, size.y));
    mesh.Indices = m_sOutline.m_vTriangles;
    ComputeNormals(mesh);
    if (settings.m_bDoubleSided)
    {
        AddBackFace(mesh);
    }
    Orient(mesh, settings);
    DropSmallTriangles(mesh, settings);
    ComputeTangentFrames(mesh);
}

void CCutoutGeometry::CopyToMesh(SMeshGeometry& level) const
{
    // Quads and radii of the old geometry would index past the new vertices.
    ClearGeometry(level);
    level.Vertices = m_sMesh.Lods.front().Vertices;
    level.Indices = m_sMesh.Lods.front().Indices;
    level.OrigExtents = {};
    for (const SMeshVertex& vertex : level.Vertices)
    {
        level.OrigExtents.Extend(vertex.Position);
    }
    level.Extents = level.OrigExtents;

    const float size = level.Vertices.empty() ? 0.0f : level.OrigExtents.GetLongestSide();
    // A longest side of 2 is stored as 2 and the geometry is then halved. A mesh without any
    // extent stores 1 and is not scaled, which avoids a division by zero.
    level.OrigScale = size > 0.0f ? size : 1.0f;
    if (size > 0.0f)
    {
        ScaleGeometry(level, 1.0f / size);
    }
}
