/*
 * Computes where the wind moves one vertex at one instant. `Move` chooses the path by geometry
 * type: leaves first ripple and tumble about their anchor, fronds first ripple, and both then take
 * the motion of branches and caps, which is the sway of the whole tree followed by the branch
 * levels in turn. Periodic motion comes from `Swing`, whose phase is built from the times in the
 * wind values and, below the whole tree, from data of the vertex. The object keeps its own copies
 * of the wind values and options.
 */
#include "common_source/WindMotion.h"

#include "common_source/CoordinateSystem.h"
#include "math/Scalar.h"

#include <array>
#include <cmath>

namespace
{
float ToSigned(float zeroToOne)
{
    // Maps 0 to -1, 0.5 to 0 and 1 to 1.
    return (zeroToOne - 0.5f) * 2.0f;
}

/// A smoothed triangle wave of period 1: -1 at whole numbers, 1 halfway between them.
float Swing(float phase)
{
    const float triangle = std::abs(Fraction(phase + 0.5f) * 2.0f - 1.0f);
    // The cubic flattens the wave at both ends, so the motion slows before it turns. At phase 0.25
    // the triangle is 0.5, the cubic gives 2 * 0.25 = 0.5, and the swing is 0.
    return ToSigned((3.0f - triangle * 2.0f) * Square(triangle));
}

/// The components are the whole part and the next two pairs of decimal digits.
KivVec3 UnpackVector(float packed)
{
    // For 75.5025 the fractions are about 0.755, 0.5025 and 0.25, which gives 0.51, 0.005 and
    // -0.5. The digits behind a pair stay in its fraction as a small error, so a unpacked
    // direction is only roughly of unit length.
    return {ToSigned(Fraction(packed * 0.01f)), ToSigned(Fraction(packed)),
            ToSigned(Fraction(packed * 100.0f))};
}

/// Pushes a value of -1 to 1 toward the nearer end, so that a branch lingers there and snaps back.
float Sharpen(float swing)
{
    const float end = swing < 0.0f ? -1.0f : 1.0f;
    const float pull = std::abs(swing);
    // Each step covers the share `pull` of the way left to the end: 0.5 becomes 0.75 and then
    // 0.875, while 0 stays where it is.
    return Lerp(Lerp(swing, end, pull), end, pull);
}

float TurbulenceScale(float phase, float phaseOffset, float time, float turbulence)
{
    const float slow = Swing(phase * 0.1f + phaseOffset);
    const float steady = Swing(time * turbulence * 0.1f + phaseOffset);
    return 1.0f - steady * slow * slow * steady * turbulence;
}

float LeafTwitch(const KivVec3& anchor, const SWindShaderValues::SLeafGroup& group, float phase)
{
    const float first = Swing(anchor.z + anchor.x + phase);
    const float second = Swing(phase * 0.87f + anchor.y);
    // The shift into 0 to 1 keeps the base of the power from going negative, where a fractional
    // exponent has no real result. A high sharpness leaves only brief twitches: a base of 0.5 with
    // sharpness 4 gives just 0.0625 of the throw.
    return std::pow((second * first * second + 1.0f) * 0.5f, group.m_fTwitchSharpness) *
           group.m_fTwitchThrow;
}

/// Rows of a 3 x 3 matrix. The tumble multiplies them out term by term in a fixed order, so that
/// what a cache holds does not hang on how a matrix library rounds.
using Rows3 = std::array<KivVec3, 3>;

/// The turn by `radians` about the unit `axis`, row by row.
Rows3 RotationMatrix(const KivVec3& axis, float radians)
{
    // The axis is not normalized here; one that is slightly off also scales the vector a little,
    // which `LeafTumble` undoes at its end. A quarter turn about z gives the rows (0, -1, 0), (1,
    // 0, 0) and (0, 0, 1).
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float k = 1.0f - c;
    const auto [x, y, z] = axis;
    return {{{x * k * x + c, x * k * y - z * s, y * s + x * k * z},
             {z * s + x * k * y, y * k * y + c, y * k * z - x * s},
             {x * k * z - y * s, x * s + y * k * z, z * k * z + c}}};
}

/// Rows by columns.
Rows3 Multiply(const Rows3& a, const Rows3& b)
{
    Rows3 product;
    for (size_t row = 0; row < 3; ++row)
    {
        const KivVec3& left = a[row];
        product[row] = {left.x * b[0].x + left.y * b[1].x + left.z * b[2].x,
                        left.x * b[0].y + left.y * b[1].y + left.z * b[2].y,
                        left.x * b[0].z + left.y * b[1].z + left.z * b[2].z};
    }
    return product;
}

/// `v` turned by the transpose of `turn`: leaves turn clockwise as seen from the tip of the axis.
KivVec3 TurnBack(const Rows3& turn, const KivVec3& v)
{
    return {turn[1].x * v.y + turn[0].x * v.x + turn[2].x * v.z,
            turn[1].y * v.y + turn[0].y * v.x + turn[2].y * v.z,
            turn[1].z * v.y + turn[0].z * v.x + turn[2].z * v.z};
}
} // namespace

// The up axis should lie along a coordinate axis, either way round: (0, 0, -1) gives the mask (1,
// 1, 0), but a tilted axis would give fractions. `m_vecUp` must stay declared before
// `m_vecAcrossUp`, which is computed from it.
CWindMotion::CWindMotion(const SWindShaderValues& values, const WindOptions& options, float time,
                         const KivVec3& upAxis, const KivVec3& axisSigns)
    : m_sValues(values), m_abOptions(options), m_fTime(time), m_vecUp(UnitVector(upAxis)),
      m_vecAcrossUp(1.0f - std::abs(m_vecUp.x), 1.0f - std::abs(m_vecUp.y),
                    1.0f - std::abs(m_vecUp.z)),
      m_vecAxisSigns(axisSigns)
{
}

KivVec3 CWindMotion::Move(const SRawVertex& vertex, EGeometryType type, int leafGroup) const
{
    switch (type)
    {
    case EGeometryType::Leaf:
    case EGeometryType::FacingLeaf:
        // The leaf moves about its anchor at rest before the branch motion carries the result
        // along; the other order would tumble it about a point that its branch has left.
        return BranchWindMotion(LeafWindMotion(vertex, leafGroup), vertex);
    case EGeometryType::Frond:
        return BranchWindMotion(vertex.Position() + FrondRipple(vertex), vertex);
    case EGeometryType::Branch:
    case EGeometryType::Cap:
        return BranchWindMotion(vertex.Position(), vertex);
    case EGeometryType::Mesh:
        break;
    }
    return vertex.Position();
}

KivVec3 CWindMotion::BranchWindMotion(KivVec3 position, const SRawVertex& vertex) const
{
    if (m_abOptions[WIND_GLOBAL])
    {
        position = GlobalWindMotion(position);
    }
    // Each level starts from the position that the one before it left, and rolling and the pull to
    // the anchor depend on that position, so the order affects the result.
    for (int level = 0; level < c_iWindBranchLevels; ++level)
    {
        position = BranchLevelMotion(position, vertex, level);
    }
    return position;
}

KivVec3 CWindMotion::GlobalWindMotion(const KivVec3& position) const
{
    const float inverseHeight = m_sValues.m_fInverseHeight;
    // `CWindSimulator` sets 0 for a tree without height; the divisions below need a positive
    // value.
    if (inverseHeight <= 0.0f)
    {
        return position;
    }

    // The lowest quarter of the tree stands still.
    const float freeHeight = Dot(position, m_vecUp) - 1.0f / inverseHeight * 0.25f;
    // At height 10 with exponent 2, the top has 7.5 of free height and a share of 0.75 squared, or
    // 0.5625. The test also keeps a negative base out of the power.
    const float share = freeHeight > 0.0f
                            ? std::pow(inverseHeight * freeHeight, m_sValues.m_fHeightExponent)
                            : 0.0f;

    const float phase = m_sValues.m_fGlobalTime;
    // The squared swing is never negative, so the sum runs from -1 to 2 and favours the downwind
    // side.
    const float sway = (Square(Swing(phase * 0.8f)) + Swing(phase)) * m_sValues.m_fGlobalDistance;
    const float lean = m_sValues.m_fGlobalAdherence / inverseHeight;
    const KivVec3 moved =
        position + m_sValues.m_vecDirection * ((sway + lean) * share) * m_vecAcrossUp;
    // To preserve the shape, the vertex is put back at its old distance from the origin, so it
    // follows an arc instead of being stretched sideways.
    return m_abOptions[WIND_GLOBAL_PRESERVE_SHAPE] ? UnitVector(moved) * position.Length() : moved;
}

// The simple option gives oscillation alone and wins over the other two. The directional one adds
// a push along the wind, and the frond one a pull toward the anchor; where both are set, the plain
// directional one wins.
KivVec3 CWindMotion::BranchLevelMotion(KivVec3 position, const SRawVertex& vertex, int level) const
{
    const bool isSimple = LevelHas(level, WIND_BRANCH_1_SIMPLE);
    const bool isDirectional = LevelHas(level, WIND_BRANCH_1_DIRECTIONAL);
    if (!isSimple && !isDirectional && !LevelHas(level, WIND_BRANCH_1_DIRECTIONAL_FROND))
    {
        return position;
    }

    // One column holds the weight in thousandths and, behind the point, the phase offset.
    const SWindShaderValues::SBranchLevel& values = m_sValues.m_asBranchLevels[level];
    // A value of 750.25 means a weight of 0.75 and a phase offset of 25.
    const float weightAndPhase = vertex.windBranch[2 * level];
    const float weight = std::floor(weightAndPhase) / 1000.0f;
    const float phaseOffset = Fraction(weightAndPhase) * 100.0f;
    // A point nearer the base is ahead in phase by up to 1, so the swing travels from the base out
    // to the tip.
    const float whipSwing = LevelHas(level, WIND_BRANCH_1_WHIP)
                                ? Swing((1.0f - weight) + (values.m_fTime + phaseOffset))
                                : 0.0f;
    const SBranchSway sway = {level, weight, phaseOffset, whipSwing};

    const KivVec3 reach = UnpackVector(vertex.windBranch[2 * level + 1]) * weight;
    // The oscillation is added first, because the adherence below rolls by the moved position.
    position += reach * (BranchOscillation(sway, position) * values.m_fDistance);
    if (isSimple)
    {
        return position;
    }

    const KivVec3 push = m_sValues.m_vecDirection * BranchAdherence(sway, position, !isDirectional);
    if (isDirectional)
    {
        return position + push;
    }

    // Here each component is a share of the way to the anchor, which a reversed axis must not
    // negate.
    return position + push * m_vecAxisSigns * (m_sValues.m_vecAnchor - position);
}

float CWindMotion::BranchOscillation(const SBranchSway& sway, const KivVec3& position) const
{
    const SWindShaderValues::SBranchLevel& values = m_sValues.m_asBranchLevels[sway.m_iLevel];
    const float phase = values.m_fTime + sway.m_fPhaseOffset;
    const float swing = Swing(phase);

    float amount = 0.0f;
    if (LevelHas(sway.m_iLevel, WIND_BRANCH_1_OSC_COMPLEX))
    {
        const float frequency = values.m_fTwitchFrequency;
        const float twitch = Sharpen(Swing(frequency * 0.5f * phase) *
                                     Swing(values.m_fTime * frequency + sway.m_fPhaseOffset));
        // The twitch fades as the strength rises and is gone at 1, while the share of the plain
        // swing stays the same.
        amount = twitch * values.m_fTwitch * (1.0f - m_sValues.m_fStrength) +
                 (1.0f - values.m_fTwitch) * swing;
    }
    else
    {
        // The second swing scales the first by 0 to 2, so the amount stays within -2 to 2.
        amount = swing * Swing(values.m_fTime * 0.689f + sway.m_fPhaseOffset) + swing;
    }

    // Without whip the swing is 0 and the factor exactly 1.
    amount *= values.m_fWhip * sway.m_fWhipSwing * sway.m_fWeight + 1.0f;
    return LevelHas(sway.m_iLevel, WIND_BRANCH_1_ROLLING)
               ? RollingScale(amount, m_sValues.m_sBranchRolling, position, phase)
               : amount;
}

float CWindMotion::BranchAdherence(const SBranchSway& sway, const KivVec3& position,
                                   bool rollsFirst) const
{
    const SWindShaderValues::SBranchLevel& values = m_sValues.m_asBranchLevels[sway.m_iLevel];
    const auto roll = [&](float amount)
    {
        return LevelHas(sway.m_iLevel, WIND_BRANCH_1_ROLLING)
                   ? RollingScale(amount, m_sValues.m_sBranchRolling, position,
                                  values.m_fTime + sway.m_fPhaseOffset)
                   : amount;
    };

    const float calm =
        LevelHas(sway.m_iLevel, WIND_BRANCH_1_TURBULENCE)
            ? TurbulenceScale(values.m_fTime, sway.m_fPhaseOffset, m_fTime, values.m_fTurbulence)
            : 1.0f;
    const float whip = m_sValues.m_fStrength * sway.m_fWhipSwing * values.m_fWhip;
    // The order decides whether rolling also scales the whip. With a rolling factor of 0.5, a calm
    // of 1 and a whip of 0.2, rolling first gives 0.7 and rolling last 0.6.
    const float scale = rollsFirst ? roll(calm) + whip : roll(calm + whip);
    return scale * (sway.m_fWeight * values.m_fAdherence);
}

KivVec3 CWindMotion::FrondRipple(const SRawVertex& vertex) const
{
    // Leaves use the same three columns differently: the amount of motion, the packed stem axis
    // and the packed ripple direction.
    const auto [packedNormal, weight, phaseScale] = vertex.windNonBranch;
    const float time = m_sValues.m_fFrondTime;
    const float tile = m_sValues.m_fFrondTile;
    if (m_abOptions[WIND_FROND_RIPPLE_ONE_SIDED])
    {
        // The two halves of a frond ripple out of step.
        const auto [across, along] = vertex.texcoord;
        const float swing = Swing(tile * along + time + (across < 0.5f ? 0.75f : 0.0f));
        return vertex.normal * (swing * weight * m_sValues.m_fFrondDistance);
    }
    if (m_abOptions[WIND_FROND_RIPPLE_TWO_SIDED])
    {
        const float swing = Swing(time * phaseScale * tile);
        return UnpackVector(packedNormal) * (swing * weight * m_sValues.m_fFrondDistance);
    }
    return {};
}

KivVec3 CWindMotion::LeafWindMotion(const SRawVertex& vertex, int group) const
{
    const SWindShaderValues::SLeafGroup& values = m_sValues.m_asLeafGroups[group];
    float amount = vertex.windNonBranch[0];
    if (GroupHas(group, WIND_LEAF_OCCLUSION_1))
    {
        const KivVec3 inward = UnitVector(vertex.anchor * m_vecAcrossUp - vertex.anchor);
        const float exposure = (Dot(m_sValues.m_vecDirection, inward) + 1.0f) * 0.5f;
        amount *= Lerp(values.m_fLeewardScalar, 1.0f, exposure);
    }

    KivVec3 position = vertex.Position();
    const bool hasOwnDirection = GroupHas(group, WIND_LEAF_RIPPLE_VERTEX_NORMAL_1);
    if (hasOwnDirection || GroupHas(group, WIND_LEAF_RIPPLE_COMPUTED_1))
    {
        const KivVec3 direction =
            hasOwnDirection ? UnpackVector(vertex.windNonBranch[2]) : vertex.normal;
        const float swing = Swing(values.m_fRippleTime + vertex.branchBlendTexCoord[0]);
        position += direction * (swing * values.m_fRippleDistance * amount);
    }
    // The tumble comes after the ripple, so it turns the rippled offset and keeps its length.
    return GroupHas(group, WIND_LEAF_TUMBLE_1) ? LeafTumble(position, vertex, group, amount)
                                               : position;
}

KivVec3 CWindMotion::LeafTumble(const KivVec3& position, const SRawVertex& vertex, int group,
                                float amount) const
{
    const SWindShaderValues::SLeafGroup& values = m_sValues.m_asLeafGroups[group];
    const float phaseOffset = vertex.branchBlendTexCoord[1];
    // Runs from -2 to 1, since the square is only ever subtracted.
    const float swing = Swing(values.m_fTumbleTime * 0.75f - phaseOffset) -
                        Square(Swing(values.m_fTumbleTime + phaseOffset));

    // A packed axis is not quite of unit length, so the cosine can leave its range.
    const KivVec3 stem = UnpackVector(vertex.windNonBranch[1]);
    const float alignment = Dot(stem, m_sValues.m_vecDirection);
    const float cosine = std::abs(alignment) > 1.0f ? 1.0f : alignment;
    // For a stem along the wind the cross product vanishes, and the up term still leaves an axis
    // to turn about.
    const KivVec3 hinge = UnitVector(Cross(m_sValues.m_vecDirection, stem) + m_vecUp * cosine);

    const float roll =
        GroupHas(group, WIND_LEAF_ROLL_1)
            ? RollingScale(1.0f, values.m_sRolling, vertex.anchor, values.m_fTumbleTime)
            : 1.0f;
    const float twitch = GroupHas(group, WIND_LEAF_TWITCH_1)
                             ? LeafTwitch(vertex.anchor, values, phaseOffset + values.m_fTwitchTime)
                             : 0.0f;
    // The arc cosine is the angle between stem and wind. With the wind along x and the stem along
    // y, the hinge is z and the angle a quarter turn; at an adherence of 1 with nothing else
    // acting, `TurnBack` takes the stem onto x.
    const float lift =
        std::acos(cosine) * values.m_fAdherence * roll + swing * values.m_fFlip + twitch;

    const KivVec3 fromAnchor = position - vertex.anchor;
    // `TurnBack` applies the transpose of the product, so the turn about the hinge acts first and
    // the twist about the stem second.
    const Rows3 turn = Multiply(RotationMatrix(hinge, lift * amount),
                                RotationMatrix(stem, amount * values.m_fTwist * swing));
    const KivVec3 turned = TurnBack(turn, fromAnchor);
    return vertex.anchor + UnitVector(turned) * fromAnchor.Length();
}

float CWindMotion::RollingScale(float amount, const SWindShaderValues::SRolling& rolling,
                                const KivVec3& position, float phase) const
{
    const float downwind = Dot(m_sValues.m_vecDirection, position);
    // Points farther downwind lag in phase, so for positive speed and ripple the wave runs with
    // the wind. With scales of 0.5 and 1.5, a swing of 0 leaves the amount unchanged.
    const float swing = Swing(rolling.m_fSpeed * phase - downwind * rolling.m_fRipple);
    return Lerp(amount * rolling.m_fMinScale, amount * rolling.m_fMaxScale, (swing + 1.0f) * 0.5f);
}

bool CWindMotion::LevelHas(int level, EWindOption option) const
{
    // Callers name the option of the first level, and `BranchOptionOf` finds the one for `level`.
    return m_abOptions[BranchOptionOf(option, level)];
}

bool CWindMotion::GroupHas(int group, EWindOption option) const
{
    return m_abOptions[LeafOptionOf(option, group)];
}
