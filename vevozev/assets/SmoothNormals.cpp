#include "assets/SmoothNormals.h"

#include "core/KivNumbering.h"
#include "math/Directions.h"

#include <cmath>

namespace
{

/// Faces that are shaded as one at a position.
struct SCornerGroup
{
    std::vector<KivVec3> m_vFaceNormals;
    KivVec3 m_vecSum;
};

/// The first of a position's groups that the face may join, or a new one.
int JoinGroup(std::vector<SCornerGroup>& groups, const KivVec3& normal, float creaseAngle)
{
    const auto isCreased = [&](const KivVec3& other)
    { return AngleBetween(normal, other) > creaseAngle; };
    auto group =
        std::ranges::find_if(groups, [&](const SCornerGroup& candidate)
                             { return std::ranges::none_of(candidate.m_vFaceNormals, isCreased); });
    if (group == groups.end())
    {
        group = groups.emplace(groups.end());
    }

    // A flat fan would otherwise compare each of its faces with all the others.
    if (group->m_vFaceNormals.empty() || group->m_vFaceNormals.back() != normal)
    {
        group->m_vFaceNormals.push_back(normal);
    }
    group->m_vecSum += normal;
    return static_cast<int>(group - groups.begin());
}

KivVec3 FaceNormal(std::span<const SSmoothVertex> face)
{
    const KivVec3 normal = UnitByReciprocal(Cross(face[0].m_vecPosition - face[1].m_vecPosition,
                                                  face[1].m_vecPosition - face[2].m_vecPosition));
    return normal.IsFinite() ? normal : KivVec3();
}

} // namespace

KivVec3 UnitByReciprocal(const KivVec3& vector)
{
    const float squared = vector.x * vector.x + vector.y * vector.y + vector.z * vector.z;
    return squared != 0.0f ? vector * (1.0f / std::sqrt(squared)) : vector;
}

SSmoothedMesh ComputeSmoothNormals(std::span<const SSmoothVertex> corners, float creaseAngle)
{
    KivNumbering<KivVec3> positions;
    std::vector<std::vector<SCornerGroup>> groupsByPosition;
    std::vector<std::pair<int, int>> groupOfCorner;
    for (size_t first = 0; first + 3 <= corners.size(); first += 3)
    {
        const std::span<const SSmoothVertex> face = corners.subspan(first, 3);
        const KivVec3 normal = FaceNormal(face);
        for (const SSmoothVertex& corner : face)
        {
            const int position = positions.Number(corner.m_vecPosition);
            groupsByPosition.resize(positions.GetKeys().size());
            groupOfCorner.emplace_back(position, JoinGroup(groupsByPosition[position], normal,
                                                           std::max(creaseAngle, 0.0f)));
        }
    }

    SSmoothedMesh mesh;
    KivNumbering<SSmoothVertex> vertices;
    for (size_t i = 0; i < groupOfCorner.size(); ++i)
    {
        const auto [position, group] = groupOfCorner[i];
        SSmoothVertex vertex = corners[i];
        vertex.m_vecNormal = groupsByPosition[position][group].m_vecSum.Normalized();
        mesh.m_vIndices.push_back(vertices.Number(vertex));
    }
    mesh.m_vVertices = vertices.GetKeys();
    return mesh;
}
