/*
 * Turns a bone's length and width into the points and polygons of an octahedron or a box, and
 * computes the checksum of such geometry. AddJointShape picks the shape by display mode; each
 * shape lays out its points in the bone's frame and pairs them with a constant face table, and
 * AddShape carries both into the mesh. Everything is appended, so the mesh may already hold other
 * geometry. The order of points and faces enters the checksum, so changing it gives the same bone
 * another value.
 */
#include "c4d_exporter/document/joints/JointShapes.h"

#include "c4d_exporter/document/base/Checksums.h"

#include <array>
#include <bit>

namespace c4d
{
namespace
{
static_assert(std::endian::native == std::endian::little,
              "The checksum is defined over little-endian numbers");

/// Corners relative to the first new point.
constexpr std::array<PolygonCorners, 8> c_aOctahedronFaces = {{
    {0, 5, 1, 1},
    {1, 5, 2, 2},
    {2, 5, 3, 3},
    {3, 5, 0, 0},
    {1, 4, 0, 0},
    {2, 4, 1, 1},
    {3, 4, 2, 2},
    {0, 4, 3, 3},
}};

// Bit 0 of a corner number picks +X over -X, bit 1 picks -Y over +Y, and bit 2 picks the far end,
// so corner 6 is (-width, -width, length). The point list in AddBox has to keep this order.
constexpr std::array<PolygonCorners, 6> c_aBoxFaces = {{
    {0, 1, 3, 2},
    {5, 4, 6, 7},
    {0, 4, 5, 1},
    {2, 3, 7, 6},
    {0, 2, 6, 4},
    {1, 5, 7, 3},
}};

/// Appends points given in the bone's frame, and faces whose corners count from the first of them.
template <size_t PointCount, size_t FaceCount>
void AddShape(SMeshGeometry& mesh, const SBonePlacement& bone,
              const std::array<Vector, PointCount>& points,
              const std::array<PolygonCorners, FaceCount>& faces)
{
    // Taken before any point is added: in a mesh that holds 8 points, the face {0, 1, 3, 2}
    // becomes {8, 9, 11, 10}.
    const auto first = static_cast<int32_t>(mesh.m_vPoints.size());
    // Applied from right to left: out of the bone's frame into world space, then into the object's
    // space.
    const Matrix toObject = bone.m_cToObject * bone.m_cBone;
    for (const Vector& point : points)
    {
        mesh.m_vPoints.push_back(toObject * point);
    }
    for (const PolygonCorners& face : faces)
    {
        mesh.m_vPolygons.push_back(
            {first + face.a, first + face.b, first + face.c, first + face.d});
    }
}
} // namespace

void AddOctahedron(SMeshGeometry& mesh, const SBonePlacement& bone)
{
    const double width = bone.m_fWidth;
    const std::array<Vector, 6> points = {{{width, 0, width},
                                           {0, width, width},
                                           {-width, 0, width},
                                           {0, -width, width},
                                           {0, 0, 0},
                                           {0, 0, bone.m_fLength}}};
    AddShape(mesh, bone, points, c_aOctahedronFaces);
}

void AddBox(SMeshGeometry& mesh, const SBonePlacement& bone)
{
    const double width = bone.m_fWidth;
    const double length = bone.m_fLength;
    const std::array<Vector, 8> points = {{{-width, width, 0},
                                           {width, width, 0},
                                           {-width, -width, 0},
                                           {width, -width, 0},
                                           {-width, width, length},
                                           {width, width, length},
                                           {-width, -width, length},
                                           {width, -width, length}}};
    AddShape(mesh, bone, points, c_aBoxFaces);
}

void AddJointShape(SMeshGeometry& mesh, int32_t display, const SBonePlacement& bone)
{
    if (bone.m_fLength == 0.0)
    {
        return;
    }
    switch (display)
    {
    case JointOctahedron:
    case JointOctahedronAlike:
        AddOctahedron(mesh, bone);
        break;
    case JointBox:
        AddBox(mesh, bone);
        break;
    // JointPolygons lands here like JointHidden, so a joint in polygon mode has to ask for its
    // shape by another mode.
    default:
        break;
    }
}

uint32_t JointGeometryChecksum(std::span<const Vector> points,
                               std::span<const PolygonCorners> polygons)
{
    // Four bytes each, so that the width of size_t does not enter the checksum.
    const auto polygonCount = static_cast<int32_t>(polygons.size());
    const auto pointCount = static_cast<int32_t>(points.size());
    Crc32 checksum;
    checksum.Update(polygons.data(), polygons.size_bytes());
    checksum.Update(points.data(), points.size_bytes());
    checksum.Update(&polygonCount, sizeof(polygonCount));
    checksum.Update(&pointCount, sizeof(pointCount));
    return checksum.GetResult();
}
} // namespace c4d
