#include "branch/FrondBuilder.h"

namespace
{
/// The three ways of turning a frond's normals, each a setting in degrees or as a share, and the
/// curve that it follows along the frond.
struct SNormalShaping
{
    float m_fAlignment = 0.0f; ///< Towards the tip.
    float m_fAlignmentProfile = 0.0f;
    float m_fSpread = 0.0f; ///< Away from the middle.
    float m_fSpreadProfile = 0.0f;
    float m_fSeamReduction = 0.0f;
    float m_fSeamReductionProfile = 0.0f;
};

SNormalShaping GetShaping(const CSpineNode& node, float along)
{
    const auto value = [&](int slot) { return node.Value(slot).GetFloat(); };
    const auto profile = [&](int slot) { return node.Value(slot).GetCurveValue(along); };
    return {.m_fAlignment = LimitTurn(value(SSpineSlot::FrondNormalsAlignment) * 90.0f),
            .m_fAlignmentProfile = profile(SSpineSlot::FrondNormalsAlignment),
            .m_fSpread = LimitTurn(value(SSpineSlot::FrondNormalsSpread) * 90.0f),
            .m_fSpreadProfile = profile(SSpineSlot::FrondNormalsSpread),
            .m_fSeamReduction = value(SSpineSlot::FrondNormalsLightSeamReduction),
            .m_fSeamReductionProfile = profile(SSpineSlot::FrondNormalsLightSeamReduction)};
}

/// The spread at `across` from one edge of a slice to the other: the edges turn the most, in
/// opposite directions.
float GetSpreadDegrees(const SNormalShaping& shaping, float across)
{
    return across < 0.5f ? (1.0f - 2.0f * across) * (-shaping.m_fSpread * shaping.m_fSpreadProfile)
                         : (across - 0.5f) * 2.0f * shaping.m_fSpread * shaping.m_fSpreadProfile;
}

/// Turns two axes of a vertex about the third, which a degenerate frond may lack.
void TurnAbout(const KivVec3& axis, float degrees, KivVec3& first, KivVec3& second)
{
    if (degrees != 0.0f && !axis.IsZero())
    {
        const KivMatrix3 rotation = KivMatrix3::Rotation(axis, degrees);
        first = first * rotation;
        second = second * rotation;
    }
}

void TurnTowards(SSkinVertex& vertex, const KivVec3& direction, float share, float profile)
{
    const KivVec3 across = Cross(vertex.m_vNormal, direction).Normalized();
    const KivMatrix3 rotation =
        KivMatrix3::Rotation(across.IsZero() ? vertex.m_vBinormal : across,
                             AngleBetween(vertex.m_vNormal, direction) * share * profile);
    vertex.m_vNormal = vertex.m_vNormal * rotation;
    vertex.m_vTangent = vertex.m_vTangent * rotation;
    vertex.m_vBinormal = vertex.m_vBinormal * rotation;
}

/// The frame of the bare surface, with the tangent as an unflipped u runs.
void SetSurfaceFrames(const SFrondBuild& build, const SSpinePoint& previous,
                      const SSpinePoint& point, const SSpinePoint& next)
{
    const std::span<SSkinVertex> slice = build.GetSlice(point);
    const std::span<const SSkinVertex> below = build.GetSlice(previous);
    const std::span<const SSkinVertex> above = build.GetSlice(next);
    const int last = point.m_iFrondRingCount - 1;
    for (int i = 0; i <= last; ++i)
    {
        KivVec3 across =
            slice[std::max(i - 1, 0)].m_vPosition - slice[std::min(i + 1, last)].m_vPosition;
        if (across.IsZero())
        {
            across = -point.m_mFrame[AXIS_UP];
        }
        SSkinVertex& vertex = slice[i];
        vertex.m_vTangent = across.Normalized();
        vertex.m_vBinormal = (above[i].m_vPosition - below[i].m_vPosition).Normalized();
        vertex.m_vNormal = Cross(vertex.m_vTangent, vertex.m_vBinormal).Normalized();
    }
}

/// The wind goes by the true normal, not by the one that is shaped for lighting.
void StoreNormalsForWind(const SFrondBuild& build, std::span<SSkinVertex> slice)
{
    const bool leafStyle = build.Value(SSpineSlot::GeometryLeafStyleFronds).GetBool();
    const bool guidesLeafMesh = leafStyle && build.NamesMesh();
    const KivVec3& startDirection = build.GetFrondPath().front().m_mFrame[AXIS_OUT];
    for (SSkinVertex& vertex : slice)
    {
        float& packedNormal = leafStyle ? vertex.m_fWindNonBranchZ : vertex.m_vWindNonBranch.x;
        packedNormal = PackDirection(vertex.m_vNormal);
        if (guidesLeafMesh)
        {
            vertex.m_vWindNonBranch = {1.0f, PackDirection(startDirection)};
        }
    }
}

void ShapeNormals(const SFrondBuild& build, std::span<SSkinVertex> slice, float along)
{
    const SNormalShaping shaping = GetShaping(build.m_cNode, along);
    const bool flipped = build.GetBearer().m_bFrondMappingFlipped;
    const int count = static_cast<int>(slice.size());
    for (int i = 0; i < count; ++i)
    {
        SSkinVertex& vertex = slice[i];
        if (shaping.m_fAlignment != 0.0f)
        {
            TurnAbout(-vertex.m_vTangent, shaping.m_fAlignment * shaping.m_fAlignmentProfile,
                      vertex.m_vNormal, vertex.m_vBinormal);
        }
        if (flipped)
        {
            vertex.m_vTangent = -vertex.m_vTangent;
        }
        if (shaping.m_fSpread != 0.0f)
        {
            TurnAbout(-vertex.m_vBinormal, GetSpreadDegrees(shaping, GetEvenFraction(i, count)),
                      vertex.m_vNormal, vertex.m_vTangent);
        }
        if (shaping.m_fSeamReduction != 0.0f)
        {
            TurnTowards(vertex, build.m_cNode.GetGrowthAxis(), shaping.m_fSeamReduction,
                        shaping.m_fSeamReductionProfile);
        }
    }
}
} // namespace

void ComputeFrondNormals(const SFrondBuild& build)
{
    const std::span<const SSpinePoint> path = build.GetFrondPath();
    const size_t last = path.size() - 1;

    // Neither end of a frond is ever culled.
    size_t previous = 0;
    for (size_t i = 0; i <= last; ++i)
    {
        if (path[i].m_bFrondCulled)
        {
            continue;
        }
        size_t next = std::min(i + 1, last);
        while (path[next].m_bFrondCulled)
        {
            ++next;
        }
        SetSurfaceFrames(build, path[previous], path[i], path[next]);
        StoreNormalsForWind(build, build.GetSlice(path[i]));
        ShapeNormals(build, build.GetSlice(path[i]),
                     static_cast<float>(i) / static_cast<float>(path.size()));
        previous = i;
    }
}
