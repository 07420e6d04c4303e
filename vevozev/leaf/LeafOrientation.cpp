/*
 * Works out the frame in which a leaf's mesh is placed, with the out axis in row 2 and the up axis
 * in row 1. ComputeMeshFrame starts from a frame that suits the orientation style, adds the three
 * rotations set by the user and lets forces pull at the out axis; for a sky-sensitive leaf the
 * forces come before those rotations. Most turns go through PartialTurn, which covers just a share
 * of the way, and a growing leaf scales these shares by how far it has grown. The leaf's growth
 * must therefore be up to date first.
 */
#include "leaf/LeafOrientation.h"

#include "generation/ForceObject.h"
#include "leaf/LeafNode.h"
#include "math/Directions.h"

using enum SLeafSlot::E;

namespace
{

/// How much of its orientation a growing leaf has taken on.
float GetGrownShare(const CLeafNode& leaf)
{
    const SLeafGrowth& growth = leaf.GetGrowth();
    const SNodePropertyValue start = leaf.Value(GrowthStartOrientation);
    // With a start of 0.25 and a curve value of 0.5, the share is 0.625. A leaf that isn't growing
    // has its full orientation.
    return growth.m_bActive
               ? Lerp(start.GetFloat(), 1.0f, start.GetCurveValue(growth.m_fOrientationFraction))
               : 1.0f;
}

/// Rolls the frame about Z, to bring Y a share of the way to as upright as it can be.
void RollUpright(KivMatrix3& frame, float share)
{
    // The double cross product leaves the part of the vertical that is at right angles to the out
    // axis, the most upright that Y can get by rolling alone.
    const KivVec3 upright = Cross(Cross(frame[2], c_vecUnitZ), frame[2]);
    const float degrees = AngleBetween(frame[1], upright) * share;

    // The angle has no sign, so both directions are tried and the one that brings Y closer is
    // kept.
    KivMatrix3 left = frame;
    KivMatrix3 right = frame;
    left.RotateZ(degrees);
    right.RotateZ(-degrees);
    frame = Dot(left[1], upright) >= Dot(right[1], upright) ? left : right;
}

void TurnOutAxis(KivMatrix3& frame, const KivVec3& target, float share)
{
    frame = frame * PartialTurn(frame[2], target, share);
}

void ApplyForces(const CLeafNode& leaf, KivMatrix3& frame)
{
    KivVec3 pulled = frame[2];
    for (const SForceProperty& entry : leaf.GetForceProperties())
    {
        if (entry.IsEnabled() && entry.m_pForce->GetForceType() != FT_SEASON_LIGHT)
        {
            // Each force sees the frame as it was on entry, so the order of the forces makes no
            // difference.
            pulled += leaf.ComputeForce(entry, frame);
        }
    }
    if (pulled != frame[2])
    {
        TurnOutAxis(frame, pulled, 1.0f);
        frame.Orthonormalize();
    }
}

KivMatrix3 ComputeDefaultOrientation(const CLeafNode& leaf)
{
    const float grown = GetGrownShare(leaf);
    KivMatrix3 frame = leaf.GetFrame();
    // The roll comes first, since it is measured about the out axis that the next step moves.
    RollUpright(frame, leaf.Value(MeshAlignment).GetFloat() * grown);
    TurnOutAxis(frame, c_vecUnitZ, leaf.Value(MeshHang).GetFloat() * grown);
    return frame;
}

KivMatrix3 ComputeSkyOrientation(const CLeafNode& leaf)
{
    const float grown = GetGrownShare(leaf);
    KivMatrix3 frame = leaf.GetFrame();
    // The two axes are at right angles, so a sensitivity of 0.5 tilts a fully grown leaf by 45
    // degrees.
    frame =
        frame * PartialTurn(-frame[1], frame[2], leaf.Value(SensitivityAngle).GetFloat() * grown);

    // A leaf that points straight up is level whichever way it is rolled.
    if (const KivVec3 level = Cross(frame[1], c_vecUnitZ).Normalized(); level != KivVec3())
    {
        // X becomes horizontal while Y keeps its direction, and Z follows from the two.
        frame = {level, frame[1], Cross(level, frame[1]).Normalized()};
    }

    const KivVec3 anchor =
        leaf.GetAnatomicalAnchor(1.0f - leaf.Value(SensitivityParent).GetFloat());
    TurnOutAxis(frame, leaf.GetOrigin() - anchor,
                leaf.Value(SensitivityParentAmount).GetFloat() * grown);
    TurnOutAxis(frame, c_vecUnitZ, leaf.Value(SensitivitySky).GetFloat() * grown);
    ApplyForces(leaf, frame);
    return frame;
}

} // namespace

KivMatrix3 PartialTurn(const KivVec3& from, const KivVec3& to, float share)
{
    const KivVec3 axis = Cross(from, to).Normalized();
    // Parallel and opposite directions have no axis to turn about, so they give no turn. Written
    // as a negation, the test catches a NaN as well.
    if (share == 0.0f || !(axis.LengthSquared() > 0.5f))
    {
        return {};
    }
    return KivMatrix3::Rotation(axis, AngleBetween(from, to) * share);
}

KivMatrix3 ComputeMeshFrame(const CLeafNode& leaf)
{
    const auto style = leaf.GetChoice<ELeafOrientation>(MeshOrientation);
    KivMatrix3 frame;
    if (style == ELeafOrientation::SkySensitive)
    {
        frame = ComputeSkyOrientation(leaf);
    }
    else if (style != ELeafOrientation::CameraFacing)
    {
        frame = ComputeDefaultOrientation(leaf);
    }

    // The values are shares of a half turn, so 0.5 means 90 degrees. Each rotation builds on the
    // one before, so their order is part of the result.
    frame.RotateX(leaf.Value(MeshUpRotation).GetFloat() * 180.0f);
    frame.RotateZ(leaf.Value(MeshOutRotation).GetFloat() * 180.0f);
    frame.RotateY(leaf.Value(MeshRightRotation).GetFloat() * 180.0f);
    // The sky orientation has already applied the forces, and a second time would double their
    // pull.
    if (style != ELeafOrientation::SkySensitive)
    {
        ApplyForces(leaf, frame);
    }
    return frame;
}
