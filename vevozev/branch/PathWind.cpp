// How the points of a branch move in the wind.
//
// The shaders bend two levels of branches. A branch that takes neither level moves rigidly with
// the point of its parent that it stands on.

#include "branch/SpineNode.h"

using enum SSpineSlot::E;

namespace
{

// The wind vector has room for this many levels, with two components for each.
constexpr int c_iWindLevelCount = 2;

// Every point of every part and level gets its wind from its own percent, so the percents have to
// be measured first.
template <typename TWindAt>
void SetWind(std::vector<SSpineLod>& lods, TWindAt windAt)
{
    for (SSpineLod& lod : lods)
    {
        for (SSpinePart& part : lod.m_vParts)
        {
            for (SSpinePoint& point : part.m_vPath)
            {
                point.m_vWind = windAt(point.m_fCumulativePercent);
            }
        }
    }
}

} // namespace

float FindSwayDirection(std::span<const SSpinePoint> path, float turns)
{
    KivMatrix3 rotation;
    rotation.RotateZ(LimitTurn(turns * 360.0f));

    KivVec3 sum;
    for (const SSpinePoint& point : path)
    {
        // The chosen side of each frame is added up, so the result is the average direction that
        // this side of the branch faces.
        sum += rotation[AXIS_UP] * point.m_mFrame;
    }
    return PackDirection(sum.Normalized());
}

void CSpineNode::ComputePathWind()
{
    const SInheritedWind inherited =
        GetParentNode()->GetParentDirectionAt(GetEditedPosition(), static_cast<int>(GetNumber()));
    m_iWindLevel = inherited.m_iLevel;
    // In these cases the whole branch takes the one wind vector of its place on the parent, and
    // its level stays that of the parent.
    if (!Value(WindApply).GetBool() || m_iWindLevel >= c_iWindLevelCount ||
        Value(GeometryLeafStyleFronds).GetBool())
    {
        SetWind(m_vLods, [&](float) { return inherited.m_vecWind; });
        return;
    }

    ++m_iWindLevel;
    const SNodePropertyValue weight = Value(WindWeight);
    const float amount = weight.GetFloat();
    const float rotation = Value(WindRotation).GetFloat();
    const float turns = std::fmod(rotation, 1.0f);
    // The direction comes from the trunk of the first level of detail and serves all levels, which
    // therefore sway the same way. At least one level must exist.
    const float direction = FindSwayDirection(m_vLods.front().GetTrunk().m_vPath, rotation);

    const auto makeWind = [&](float ownWeight)
    {
        // The first level fills x and y. The second keeps the inherited pair there and puts its
        // own weight and direction in z and w.
        return m_iWindLevel == 1
                   ? KivVec4(ownWeight, direction, 0.0f, 0.0f)
                   : KivVec4(inherited.m_vecWind.x, inherited.m_vecWind.y, ownWeight, direction);
    };
    m_vWindData = makeWind(amount);
    SetWind(m_vLods,
            [&](float percent)
            {
                const float share = std::max(weight.GetCurveValue(percent), 0.0f);
                // Weight and rotation share one float: whole thousandths of weight before the
                // point, the part of a turn after it. An amount of 0.5, a share of 0.5 and a
                // rotation of 1.25 give 250.25.
                const int thousandths = SaturateToInt(amount * share * 1000.0f);
                return makeWind(static_cast<float>(thousandths) + std::abs(turns));
            });
}
