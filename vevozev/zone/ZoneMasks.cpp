/*
 * Decides whether points and triangles of a zone's mesh satisfy a mask. Each point is classed as
 * below, above or inside the mask's limits, which concern terrain, texture coordinates or an
 * image. PassesMask judges one point, with limits moved by a random draw, and turns the answer
 * round for an exclusive mask. MayPassMask needs no draw: it widens the limits by the fuzziness
 * and drops a triangle when its three corners lie on the same outer side. Both share the compare
 * functions, so a change to these affects both.
 */
#include "zone/ZoneMasks.h"

#include "assets/Assets.h"
#include "math/RandomStream.h"
#include "nodes/SkinVertex.h"

namespace
{

enum class ESide
{
    Above,
    Below,
    Inside
};

/// How far a terrain mask bends its limits, in fractions of their ranges.
struct STerrainSlack
{
    float m_fRelativeMargin = 0.0f;
    float m_fElevationShift = 0.0f;
    float m_fSlopeMargin = 0.0f;
};

ESide Compare(float value, float low, float high)
{
    if (value < low)
    {
        return ESide::Below;
    }
    return value > high ? ESide::Above : ESide::Inside;
}

ESide CompareElevation(const SMask& mask, const SZoneGround& ground, const KivVec3& position,
                       const STerrainSlack& slack)
{
    // The absolute limits may come in either order.
    float low = std::min(mask.AbsMinElevation, mask.AbsMaxElevation);
    float high = std::max(mask.AbsMinElevation, mask.AbsMaxElevation);
    float range = high - low;
    if (mask.UseRelative)
    {
        const auto [from, to] = std::minmax(mask.MinElevation, mask.MaxElevation);
        range = ground.m_fHighest - ground.m_fLowest;
        // Relative limits are fractions of the mesh's height. For a mesh from -2 to 8, a limit of
        // 0.3 with a margin of 0.1 gives -2 + 0.2 * 10 = 0.
        low = ground.m_fLowest + (from - slack.m_fRelativeMargin) * range;
        high = ground.m_fLowest + (to + slack.m_fRelativeMargin) * range;
    }

    // Height is measured from the zone's centre along its up axis, for absolute limits too.
    const float elevation = Dot(position - ground.m_vecCenter, ground.m_vecUp);
    return Compare(elevation + slack.m_fElevationShift * range, low, high);
}

ESide CompareTerrain(const SMask& mask, const SZoneGround& ground, const SSkinVertex& point,
                     const STerrainSlack& slack)
{
    const ESide elevation = CompareElevation(mask, ground, point.m_vPosition, slack);
    // Slope counts only for points within the elevation limits, so a result of Below or Above may
    // come from either test.
    if (elevation != ESide::Inside)
    {
        return elevation;
    }

    // Rounding must not put level ground below a slope of 0.
    const float slope = Clamp01(0.5f * (1.0f - Dot(point.m_vNormal, ground.m_vecUp)));
    // Level ground has a slope of 0, a vertical wall 0.5 and an underside 1.
    return Compare(slope, mask.MinSlope - slack.m_fSlopeMargin,
                   mask.MaxSlope + slack.m_fSlopeMargin);
}

const KivVector2& GetTexcoord(const SMask& mask, const SSkinVertex& point)
{
    return mask.Layer == MASK_LAYER_BASE ? point.m_vTexcoord : point.m_vDetailTexcoord;
}

ESide CompareTexcoord(const SMask& mask, const SSkinVertex& point, float margin)
{
    const auto [u, v] = GetTexcoord(mask, point);
    if (u < mask.MinU - margin || v < mask.MinV - margin)
    {
        return ESide::Below;
    }
    return u <= mask.MaxU + margin && v <= mask.MaxV + margin ? ESide::Inside : ESide::Above;
}

bool IsInside(const SMask& mask, const SZoneGround& ground, const SSkinVertex& point, float draw)
{
    // Draws from 0 to 1 spread evenly from minus to plus the fuzziness: 0.2 with a draw of 0.75
    // gives 0.1.
    const float jitter = -mask.Fuzziness + 2.0f * mask.Fuzziness * draw;
    switch (mask.Type)
    {
    case MASK_TERRAIN:
        return CompareTerrain(mask, ground, point,
                              {.m_fElevationShift = jitter, .m_fSlopeMargin = std::abs(jitter)}) ==
               ESide::Inside;
    case MASK_TEXCOORD:
        // The margin here runs from 0 to the fuzziness, so these limits widen but do not shrink.
        return CompareTexcoord(mask, point, mask.Fuzziness * draw) == ESide::Inside;
    case MASK_IMAGE:
        // Without fuzziness a sample must exceed 0.5. With 0.2 the threshold lies between 0.3 and
        // 0.7.
        return jitter + 0.5f <
               CAssets::SampleMask(mask, GetTexcoord(mask, point).x, GetTexcoord(mask, point).y);
    default:
        return false;
    }
}

} // namespace

bool PassesMask(const SMask& mask, const SZoneGround& ground, const SSkinVertex& point,
                CRandomStream& random)
{
    // The draw is taken whatever the mask's type, so each call advances the stream by one.
    return IsInside(mask, ground, point, random.Next()) != mask.Exclusive;
}

bool MayPassMask(const SMask& mask, const SZoneGround& ground,
                 const std::array<SSkinVertex, 3>& corners)
{
    // Corners outside an exclusive mask or an image say nothing that rules out the points between
    // them.
    if (mask.Exclusive || mask.Type == MASK_IMAGE)
    {
        return true;
    }

    const STerrainSlack slack{.m_fRelativeMargin = mask.Fuzziness,
                              .m_fSlopeMargin = mask.Fuzziness};
    const auto findSide = [&](const SSkinVertex& corner)
    {
        return mask.Type == MASK_TERRAIN ? CompareTerrain(mask, ground, corner, slack)
                                         : CompareTexcoord(mask, corner, mask.Fuzziness);
    };
    const ESide first = findSide(corners[0]);
    // Corners on different sides may have the range between them, as with Below, Below and Above,
    // so such a triangle is kept.
    return first == ESide::Inside || findSide(corners[1]) != first || findSide(corners[2]) != first;
}
