#include "assets/SmoothNormals.h"

#include "assets/DirectionSet.h"
#include "core/KivNumbering.h"
#include "math/Directions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace
{

/// Faces that are shaded as one at a position.
struct SCornerGroup
{
    CDirectionSet m_cFaceNormals; ///< Each normal once, however many faces have it.
    std::set<std::array<float, 3>> m_setFaceNormals;
    KivVec3 m_vecSum;
    KivVec3 m_vecAxis;      ///< The first normal that is not zero; zero until there is one.
    float m_fSpread = 0.0f; ///< The largest angle between the axis and any of the normals.
};

/// Whether `normal` lies within `creaseAngle` of every normal of the group. When it lies within
/// the crease of the axis by more than the group spreads from the axis, so it does of all; the
/// others ask the group's set of normals, which compares them only with the normals near the
/// crease, so that a fan of many faces does not grow with their square.
bool MayJoin(const SCornerGroup& group, const KivVec3& normal, float creaseAngle)
{
    // Angles are rounded; a face near the bound goes on to the exact comparison.
    constexpr float c_fMargin = 0.1f;
    if (group.m_vecAxis == KivVec3() || normal == KivVec3() ||
        AngleBetween(normal, group.m_vecAxis) + group.m_fSpread <= creaseAngle - c_fMargin)
    {
        return true;
    }
    return !group.m_cFaceNormals.AnyFartherThan(normal, creaseAngle);
}

/// The first of a position's groups that the face may join, or a new one.
int JoinGroup(std::vector<SCornerGroup>& groups, const KivVec3& normal, float creaseAngle)
{
    auto group = std::ranges::find_if(groups, [&](const SCornerGroup& candidate)
                                      { return MayJoin(candidate, normal, creaseAngle); });
    if (group == groups.end())
    {
        group = groups.emplace(groups.end());
    }

    // A fan, or faces whose normals take turns, would otherwise compare each face with all the
    // others.
    if (group->m_setFaceNormals.insert({normal.x, normal.y, normal.z}).second)
    {
        group->m_cFaceNormals.Add(normal);
        if (group->m_vecAxis == KivVec3())
        {
            group->m_vecAxis = normal;
        }
        group->m_fSpread = std::max(group->m_fSpread, AngleBetween(group->m_vecAxis, normal));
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
