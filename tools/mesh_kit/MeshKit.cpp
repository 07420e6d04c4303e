/*
 * Builds meshes mostly by turning outlines about the Y axis, then places, maps, merges and saves
 * them. Lathe is the core: spheres, tori, cylinders and arrows hand it a profile, and the last two
 * are then laid between two points with AlongY and Transformed. Box makes its faces directly
 * through AddQuad. Triangles do not share vertices; AddTriangle copies three for each, so a sharp
 * edge can carry a different normal on either side.
 */
#include "tools/mesh_kit/MeshKit.h"

#include "math/Scalar.h"
#include "scene/MeshFile.h"

#include <cstdio>

namespace
{

/// Neighbouring faces that meet at less than about 40 degrees share their normals.
constexpr float c_fSmoothCosine = 0.76f;

/// A right angle's cosine comes out as 1e-8 or so, which would only clutter the files.
constexpr float c_fNegligible = 1e-6f;

KivVec3 WithoutNoise(KivVec3 vector)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        vector[axis] = std::abs(vector[axis]) < c_fNegligible ? 0.0f : vector[axis];
    }
    return vector;
}

// The edge's direction turned clockwise by a right angle: an edge that goes straight up, (0, 1),
// gives (1, 0), away from the axis. The edge needs a length, since its direction is normalized.
KivVector2 EdgeNormal(const Profile& profile, size_t edge)
{
    const KivVector2 along = (profile[edge + 1] - profile[edge]).Normalized();
    return {along.y, -along.x};
}

/// The normal of an edge at its start or its end, blended with the neighbour that it meets there.
KivVector2 CornerNormal(const Profile& profile, size_t edge, bool atEnd)
{
    const size_t edgeCount = profile.size() - 1;
    const KivVector2 normal = EdgeNormal(profile, edge);

    // A torus outline ends where it began, so its first and last edges are neighbours too.
    const bool isClosed = profile.front().Distance(profile.back()) < c_fNegligible;
    const bool isOutermost = atEnd ? edge + 1 == edgeCount : edge == 0;
    const bool isPole = profile[atEnd ? edge + 1 : edge].x < c_fNegligible;
    KivVector2 neighbour = normal;
    if (isPole)
    {
        // On the axis the outline meets its own mirror image. A flat cap's normal (0, -1) is its
        // own mirror and stays as it is; the two sides of a slender cone differ too much, so its
        // tip is not blended.
        neighbour = {-normal.x, normal.y};
    }
    else if (isClosed || !isOutermost)
    {
        // Adding `edgeCount - 1` steps back without taking the unsigned index below zero: edge 0
        // of 10 gets neighbour 9.
        neighbour = EdgeNormal(profile, (atEnd ? edge + 1 : edge + edgeCount - 1) % edgeCount);
    }
    // The ten sides of a torus tube bend by 36 degrees, cosine 0.81, and blend; eight would bend
    // by 45, cosine 0.71, and show as facets.
    return Dot(normal, neighbour) > c_fSmoothCosine ? (normal + neighbour).Normalized() : normal;
}

KivVec3 Swept(const KivVector2& point, float radians)
{
    return {point.x * std::sin(radians), point.y, point.x * std::cos(radians)};
}

/// Leaves out a triangle without area, as the quads around a pole have one.
void AddTriangle(SMeshGeometry& mesh, const std::array<SMeshVertex, 3>& corners)
{
    for (size_t corner = 0; corner < corners.size(); ++corner)
    {
        if (Distance(corners[corner].Position, corners[(corner + 1) % 3].Position) < c_fNegligible)
        {
            return;
        }
    }
    for (const SMeshVertex& corner : corners)
    {
        mesh.Indices.push_back(static_cast<int>(mesh.Vertices.size()));
        mesh.Vertices.push_back(corner);
    }
}

void AddQuad(SMeshGeometry& mesh, const std::array<SMeshVertex, 4>& corners)
{
    // Beside the lower pole corners 0 and 1 coincide, so this triangle drops out; beside the upper
    // pole corners 2 and 3 do, and the other one drops out.
    AddTriangle(mesh, {corners[0], corners[1], corners[2]});
    AddTriangle(mesh, {corners[0], corners[2], corners[3]});
}

/// Takes the origin to `from` and turns Y toward `to`.
KivMatrix4 AlongY(const KivVec3& from, const KivVec3& to)
{
    const KivVec3 y = (to - from).Normalized();
    // The helper axis must not be nearly parallel to y, or the cross product would vanish. The
    // three axes form a right-handed set, so Transformed does not take the result for a mirroring.
    const KivVec3 x = Cross(y, std::abs(y.z) < 0.9f ? c_vecUnitZ : c_vecUnitX).Normalized();
    return KivMatrix4({x, y, Cross(x, y)}, from);
}

} // namespace

Profile Arc(const KivVector2& center, float radius, float fromDegrees, float toDegrees, int steps)
{
    Profile points;
    for (int step = 0; step <= steps; ++step)
    {
        const double fraction = static_cast<double>(step) / steps;
        const double angle =
            (fromDegrees + (toDegrees - fromDegrees) * fraction) * std::numbers::pi / 180.0;
        const KivVector2 direction(static_cast<float>(std::cos(angle)),
                                   static_cast<float>(std::sin(angle)));
        points.push_back(center + direction * radius);
    }
    return points;
}

Profile Join(std::initializer_list<Profile> pieces)
{
    Profile joined;
    for (const Profile& piece : pieces)
    {
        for (const KivVector2& point : piece)
        {
            // A repeated point would make an edge without length, which has no normal. Only the
            // previous point is compared, so a closed outline keeps its last point.
            if (joined.empty() || joined.back().Distance(point) >= c_fNegligible)
            {
                joined.push_back(point);
            }
        }
    }
    return joined;
}

SMeshGeometry Lathe(const Profile& profile, int segments, float sweepDegrees)
{
    // The distance along the outline up to each point. Dividing by the total makes v follow
    // length, not the number of points, so the outline must have some length.
    std::vector<float> travelled = {0.0f};
    for (size_t point = 1; point < profile.size(); ++point)
    {
        travelled.push_back(travelled.back() + profile[point].Distance(profile[point - 1]));
    }

    const auto corner = [&](size_t edge, bool atEnd, int spoke)
    {
        const size_t point = atEnd ? edge + 1 : edge;
        const float around = static_cast<float>(spoke) / static_cast<float>(segments);

        // A full turn must end exactly where it began, or the seam would crack.
        const float angle = ToRadians(std::fmod(around * sweepDegrees, 360.0f));
        SMeshVertex vertex;
        vertex.Position = Swept(profile[point], angle);
        vertex.Normal = Swept(CornerNormal(profile, edge, atEnd), angle);
        // `around` is not wrapped as the angle is, so u reaches 1 at the seam instead of jumping
        // back to 0 across the last segment.
        vertex.TexCoord = {around, travelled[point] / travelled.back()};
        return vertex;
    };

    SMeshGeometry mesh;
    for (size_t edge = 0; edge + 1 < profile.size(); ++edge)
    {
        for (int spoke = 0; spoke < segments; ++spoke)
        {
            // Along the edge's start to the next spoke, then back along its end: counter-clockwise
            // from outside, because the spokes turn from +Z toward +X.
            AddQuad(mesh, {corner(edge, false, spoke), corner(edge, false, spoke + 1),
                           corner(edge, true, spoke + 1), corner(edge, true, spoke)});
        }
    }
    return mesh;
}

SMeshGeometry Sphere(float radius, int segments)
{
    return Lathe(Arc({}, radius, -90.0f, 90.0f, segments / 2), segments);
}

SMeshGeometry Torus(float ringRadius, float tubeRadius, int segments, float sweepDegrees)
{
    // Just enough for the tube to be shaded smoothly.
    constexpr int tubeSides = 10;
    return Lathe(Arc({ringRadius, 0.0f}, tubeRadius, -180.0f, 180.0f, tubeSides), segments,
                 sweepDegrees);
}

SMeshGeometry Cylinder(const KivVec3& from, const KivVec3& to, float radius, int segments)
{
    const float length = Distance(from, to);
    const Profile profile = {{0.0f, 0.0f}, {radius, 0.0f}, {radius, length}, {0.0f, length}};
    return Transformed(Lathe(profile, segments), AlongY(from, to));
}

SMeshGeometry Arrow(const KivVec3& tail, const KivVec3& tip, const SArrowShape& shape)
{
    const float length = Distance(tail, tip);
    // The head must not be longer than the whole arrow, or the neck would lie behind the tail. If
    // both are equal, the neck falls on the tail's rim and Join drops the repeated point.
    const float neck = length - shape.m_fHeadLength;
    const Profile profile = Join({{{0.0f, 0.0f},
                                   {shape.m_fShaftRadius, 0.0f},
                                   {shape.m_fShaftRadius, neck},
                                   {shape.m_fHeadRadius, neck},
                                   {0.0f, length}}});
    return Transformed(Lathe(profile, shape.m_iSegments), AlongY(tail, tip));
}

SMeshGeometry Box(const KivBox& box)
{
    constexpr std::array<KivVector2, 4> square = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

    SMeshGeometry mesh;
    for (int axis = 0; axis < 3; ++axis)
    {
        for (const bool isUpper : {false, true})
        {
            // Swapping the two in-plane axes on the lower side reverses the winding, so both sides
            // face outward: y then z for +X, z then y for -X.
            const int across = (axis + (isUpper ? 1 : 2)) % 3;
            const int along = (axis + (isUpper ? 2 : 1)) % 3;
            std::array<SMeshVertex, 4> face;
            for (size_t corner = 0; corner < face.size(); ++corner)
            {
                KivVec3 fraction;
                fraction[axis] = isUpper ? 1.0f : 0.0f;
                fraction[across] = square[corner].x;
                fraction[along] = square[corner].y;
                face[corner].Position = box.m_vecMin + box.GetSize() * fraction;
                face[corner].Normal[axis] = isUpper ? 1.0f : -1.0f;
                face[corner].TexCoord = square[corner];
            }
            AddQuad(mesh, face);
        }
    }
    return mesh;
}

SMeshGeometry Transformed(SMeshGeometry mesh, const KivMatrix4& matrix)
{
    const KivMatrix3 axes = matrix.GetAxes();
    // Normals need the inverse transpose: with Y scaled by 0.3 their y part grows by 1 / 0.3
    // before normalizing, which keeps them perpendicular to the flattened surface. The matrix must
    // therefore have an inverse.
    KivMatrix3 normalMatrix = axes.Transposed();
    normalMatrix.Invert();
    for (SMeshVertex& vertex : mesh.Vertices)
    {
        vertex.Position = matrix.TransformPoint(vertex.Position);
        vertex.Normal = (vertex.Normal * normalMatrix).Normalized();
    }

    const bool mirrors = Dot(Cross(axes[0], axes[1]), axes[2]) < 0.0f;
    if (mirrors)
    {
        // A mirror flips the winding. Reversing the whole list also reverses each triangle: 0 1 2,
        // 3 4 5 becomes 5 4 3, 2 1 0.
        std::ranges::reverse(mesh.Indices);
    }
    return mesh;
}

SMeshGeometry Moved(SMeshGeometry mesh, const KivVec3& offset)
{
    return Transformed(std::move(mesh), KivMatrix4::Translation(offset));
}

SMeshGeometry Turned(SMeshGeometry mesh, const KivVec3& axis, float degrees)
{
    const KivMatrix4 turn(KivMatrix3::Rotation(axis.Normalized(), degrees));
    return Transformed(std::move(mesh), turn);
}

SMeshGeometry MappedTo(SMeshGeometry mesh, const KivRect& region)
{
    for (SMeshVertex& vertex : mesh.Vertices)
    {
        vertex.TexCoord = {Lerp(region.x0, region.x1, vertex.TexCoord.x),
                           Lerp(region.y0, region.y1, vertex.TexCoord.y)};
    }
    return mesh;
}

SMeshGeometry Merged(const std::vector<SMeshGeometry>& meshes)
{
    SMeshGeometry merged;
    for (const SMeshGeometry& mesh : meshes)
    {
        // Indices count from the start of their own mesh: index 2 of a mesh added after 24
        // vertices becomes 26.
        const int firstVertex = static_cast<int>(merged.Vertices.size());
        merged.Vertices.insert(merged.Vertices.end(), mesh.Vertices.begin(), mesh.Vertices.end());
        for (const int index : mesh.Indices)
        {
            merged.Indices.push_back(firstVertex + index);
        }
    }
    return merged;
}

bool SaveMesh(const SMeshGeometry& mesh, const std::string& path)
{
    SMesh file;
    // The noise is removed from this copy, so the caller's mesh stays as it was.
    file.Lods[0] = mesh;
    for (SMeshVertex& vertex : file.Lods[0].Vertices)
    {
        vertex.Position = WithoutNoise(vertex.Position);
        vertex.Normal = WithoutNoise(vertex.Normal);
    }

    const bool saved = WriteMeshFile(file, file.Lods[0], path);
    if (!saved)
    {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    }
    return saved;
}
