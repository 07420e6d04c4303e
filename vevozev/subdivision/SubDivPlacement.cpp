// Where a subdivision branch stands, and the spine that it grows.

#include "generation/ForceObject.h"
#include "generation/ForceTypes.h"
#include "math/Directions.h"
#include "math/Frames.h"
#include "math/RandomStream.h"
#include "nodes/HandDrawnPath.h"
#include "nodes/HandDrawnStroke.h"
#include "subdivision/CageJunction.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"

#include <cmath>

using enum SSubDivSlot::E;

namespace
{

/// The settings of the random turns of one growth.
struct SPerturbance
{
    float m_fDisturbance = 0.0f; ///< Degrees.
    float m_fJinkAmount = 0.0f;  ///< Degrees.
    // Compared with a random draw after scaling by the frequency curve, so 0 means that no jink
    // fires.
    float m_fJinkChance = 0.0f;
    // Weight of the pull back to the starting direction; GrowSpine reads it through GetSettings.
    float m_fReturn = 0.0f;
};

/// Turns `frame` so that it grows along `steering`.
void Steer(KivMatrix3& frame, KivVec3 steering)
{
    steering.Normalize();
    if (AngleBetween(frame[2], steering) > 0.0001f)
    {
        frame = frame * RotationBetween(frame[2], steering);
        // The frame is carried from point to point, so rounding errors would pile up without this.
        frame.Orthonormalize();
    }
}

/// The random turns of one growth: a disturbance at every step and, now and then, a larger jink.
/// Turns and jinks draw from streams of their own, seeded apart.
class CSpineTurns
{
public:
    // `spacedJinks` is true for a grown spine and false for a drawn one. It raises the frequency
    // to the fourth power, so 0.5 becomes a chance of 0.0625.
    CSpineTurns(const CNode& node, bool spacedJinks) : m_rNode(node)
    {
        const auto seed = static_cast<uint32_t>(node.Value(PerturbanceSeed).GetIntWithEdit());
        m_cTurns.Seed(seed);
        m_cJinks.Seed(7u * seed);
        const float frequency = node.Value(JinkFrequency).GetFloat();
        m_sSettings = {.m_fDisturbance = node.Value(Disturbance).GetFloat() * 45.0f,
                       .m_fJinkAmount = node.Value(JinkAmount).GetFloat() * 90.0f,
                       .m_fJinkChance = spacedJinks ? std::pow(frequency, 4.0f) : frequency,
                       .m_fReturn = node.Value(Return).GetFloat()};
        // Switching the perturbance off clears the turns and jinks but leaves the return pull in
        // force.
        if (!node.Value(PerturbanceEnabled).GetBool())
        {
            m_sSettings.m_fDisturbance = m_sSettings.m_fJinkAmount = m_sSettings.m_fJinkChance =
                0.0f;
        }
    }

    const SPerturbance& GetSettings() const { return m_sSettings; }

    /// The jink at point `index`, 0 when none fires; one fires only `spacing` points after the
    /// last.
    float DrawJink(float t, int index, int spacing)
    {
        // The number is drawn before the test, so the stream advances whether or not a jink fires,
        // and a change to one point's chance does not shift the later draws.
        const float draw = m_cJinks.Next();
        // As the last jink starts out as 0, a spacing of 3 allows the first one at index 4. A
        // spacing of -1 lets consecutive points jink.
        if (m_rNode.Value(JinkFrequency).GetCurveValue(t) * m_sSettings.m_fJinkChance > draw &&
            index > m_iLastJink + spacing)
        {
            m_iLastJink = index;
            return m_rNode.Value(JinkAmount).GetCurveValue(t) * m_sSettings.m_fJinkAmount;
        }
        return 0.0f;
    }

    /// Turns `frame` about its right and up axes by the disturbance and the jink.
    void Disturb(KivMatrix3& frame, float t, float jink)
    {
        const float disturbance =
            m_rNode.Value(Disturbance).GetCurveValue(t) * m_sSettings.m_fDisturbance;
        // The four draws sit in separate statements to fix their order, and are taken even when
        // both amounts are zero. Reordering them would reshape the spine grown from a given seed.
        const float a1 = m_cTurns.Next();
        const float b1 = m_cJinks.Next();
        const float a2 = m_cTurns.Next();
        const float b2 = m_cJinks.Next();
        // 2 * draw - 1 maps a draw between 0 and 1 to a signed factor: 0.75 gives half the amount
        // one way, 0.25 half the other way.
        frame.RotateY((2.0f * a1 - 1.0f) * disturbance + (2.0f * b1 - 1.0f) * jink);
        frame.RotateX(disturbance * (2.0f * a2 - 1.0f) + jink * (2.0f * b2 - 1.0f));
    }

private:
    // Held by reference, so the node must outlive this object.
    const CNode& m_rNode;
    SPerturbance m_sSettings;
    CRandomStream m_cTurns{0};
    CRandomStream m_cJinks{0};
    int m_iLastJink = 0;
};

} // namespace

KivVec3 CSubDivNode::SumForces(float t, const SForceQuery& query) const
{
    KivVec3 sum;
    for (const SForceProperty& entry : GetForceProperties())
    {
        // Disabled entries are skipped before their force is touched; with none enabled the sum is
        // zero and steering is left to the other terms.
        if (entry.IsEnabled())
        {
            sum += entry.m_pForce->ComputeForce(entry.Evaluate(t), query);
        }
    }
    return sum;
}

CSubDivNode::CSubDivNode() : CNode(GetSubDivClass()) {}

CNode* CSubDivNode::FindSubDivAncestor() const
{
    return FindCage();
}

CCageNode* CSubDivNode::FindCage() const
{
    // The walk starts at the parent and passes through any branches between, so the nearest cage
    // wins. The result is null when the branch stands under no cage.
    for (CNode* ancestor = GetParentNode(); ancestor; ancestor = ancestor->GetParentNode())
    {
        if (ancestor->IsCageNode())
        {
            return static_cast<CCageNode*>(ancestor);
        }
    }
    return nullptr;
}

CSkin* CSubDivNode::GetSubDivSkin(int index)
{
    switch (index)
    {
    case 0:
        return &m_cBranchSkin;
    case 1:
        return &m_cCapSkin;
    default:
        return nullptr;
    }
}

int CSubDivNode::GetPassMaterialName(int slot) const
{
    switch (slot)
    {
    case BranchMaterial:
        return m_iBranchMaterial;
    case CapMaterial:
        return m_iCapMaterial;
    default:
        return c_iNoAsset;
    }
}

float CSubDivNode::GetStartAngle() const
{
    // The clamp keeps the angle between 0 and 180 degrees, so 0.25 gives 45. JoinParent relies on
    // this range for its spread factor.
    return std::clamp(Value(StartAngle).GetFloat(), 0.0f, 1.0f) * 180.0f;
}

float CSubDivNode::ComputeBaseRadius() const
{
    const float parentRadius = m_fAttachmentRadius;
    float radius = Value(AbsoluteRadius).GetFloat();
    if (Value(RadiusStyle).GetInt() == 1)
    {
        radius = Value(RelativeRadius).GetFloat();
        // A negative attachment radius stands for no limit from the parent: the relative value is
        // then used as it is, and the cap below is skipped.
        if (parentRadius >= 0.0f)
        {
            radius *= parentRadius;
        }
    }
    // A branch is never thicker than the place it grows from: an absolute radius of 3 on a parent
    // of 2 gives 2.
    return parentRadius >= 0.0f ? std::min(radius, parentRadius) : radius;
}

float CSubDivNode::ComputeSpineLength() const
{
    const CNode* const parent = GetParentNode();
    if (Value(SpineLengthStyle).GetInt() == 1 && parent)
    {
        const float parentScale = parent->GetScale();
        const float length =
            std::max(0.0f, std::abs(Value(SpineLengthPercent).GetFloat()) * parent->GetLength());
        // GrowSpine multiplies by this node's scale, so the parent's scale is taken out here. Half
        // of a parent 10 long at scale 2 gives 5 / 2 = 2.5 before that.
        return parentScale == 0.0f ? 0.0f : length / parentScale;
    }
    return std::abs(Value(SpineLength).GetFloat());
}

// Clears the state of the last placement, finds the place on the parent, cuts the hole if the
// parent is a branch, and then grows the spine. A failure at any of these steps ends in the same
// clean-up.
void CSubDivNode::ComputePlacement()
{
    m_bValidPosition = false;
    m_bHasSkin = false;
    m_bJunctionFailed = false;
    m_bCageFailed = false;

    // JoinParent fills the hole only on success, so an old rim would otherwise survive a failed
    // junction or a move onto a cage node.
    m_vHole.clear();

    CNode* const parent = GetParentNode();
    const bool onCage = parent && parent->IsCageNode();
    // A parent branch counts only if a cage stands somewhere above it.
    const bool onBranch = parent && parent->IsSubDivNode() && FindCage();
    if ((onCage || onBranch) && ComputePlacementOnParent())
    {
        if (onBranch)
        {
            // This comes before the spine is grown because it moves m_vecPosition to the anchor
            // that the parent settled on, and the spine starts from there.
            JoinParent();
        }
        m_pStroke ? BuildDrawnPath() : GrowSpine();
        // The old value is kept in the condition because GrowSpine clears the flag for a branch of
        // zero length.
        m_bValidPosition = m_bValidPosition && !m_bJunctionFailed;
    }
    else
    {
        m_bValidPosition = false;
    }

    // Emptying the spine here also throws away one grown after a failed junction.
    if (!m_bValidPosition)
    {
        m_vSpinePoints.clear();
        m_vSegments.clear();
        m_fSpineLength = 0.0f;
        m_cBounds = {};
    }
    SetBoundingBox(m_cBounds);
}

void CSubDivNode::GrowSpine()
{
    // At least two points are needed, as the step and `t` divide by count - 1.
    const int count = std::max(2, Value(Accuracy).GetIntWithEdit());
    m_fBaseRadius = ComputeBaseRadius();
    m_fSpineLength = ComputeSpineLength() * GetScale();
    if (m_fSpineLength == 0.0f)
    {
        m_bValidPosition = false;
        return;
    }

    const float step = m_fSpineLength / static_cast<float>(count - 1);
    KivMatrix3 frame = m_matFrame;
    // Kept from before the start angle and roll are applied: the forces work in this frame, and
    // the offset below runs along one of its axes.
    const KivMatrix3 unrotated = m_matFrame;
    KivVec3 position = m_vecPosition;
    const float startAngle = GetStartAngle();
    if (GetParentNode()->IsSubDivNode())
    {
        // The offset is greatest when the branch lies along its parent and vanishes at a right
        // angle. With a radius of 2, a start angle of 0 gives 2, 60 degrees gives 1 and 90 gives
        // 0.
        position += unrotated[1].Normalized() *
                    (std::abs(std::cos(startAngle * c_fPi / 180.0f)) * m_fBaseRadius);
    }
    frame.Rotate({-1.0f, 0.0f, 0.0f}, startAngle);

    const float roll = Value(Roll).GetFloat();
    const float baseRoll = Value(Roll).GetCurveValue(0.0f);
    if (roll != 0.0f)
    {
        frame.Rotate({0.0f, 0.0f, 1.0f}, roll * 180.0f * baseRoll);
    }

    CSpineTurns turns(*this, true);
    const SPerturbance& perturbance = turns.GetSettings();
    // A tenth of the spine counted in steps, plus one: with 25 points that is 24 * 0.1 + 1, cut
    // down to 3, so jinks are at least 4 points apart.
    const int jinkSpacing = static_cast<int>(m_fSpineLength * 0.1f / step + 1.0f);

    m_vSpinePoints.resize(count);
    // The sink runs back along the growth direction, so it must follow the start angle. The forces
    // below still get the unsunk m_vecPosition as their anchor.
    position -= frame[2] * GetScaledSink();
    const KivVec3 initialOut = frame[2];
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        SSpinePoint& point = m_vSpinePoints[i];
        point = {};
        point.m_vPosition = position;
        const float jink = turns.DrawJink(t, i, jinkSpacing);

        // The new direction is the present one plus the pull back to the start direction plus the
        // forces, so the bends build up along the spine.
        Steer(frame, frame[2] +
                         initialOut * (perturbance.m_fReturn * Value(Return).GetCurveValue(t)) +
                         SumForces(t, {.m_vecAnchor = m_vecPosition,
                                       .m_matForceFrame = unrotated,
                                       .m_vecPosition = position,
                                       .m_matGrowthFrame = frame,
                                       .m_vecReturnDirection = initialOut}));
        if (roll != 0.0f)
        {
            // Only the difference from the base is turned, since the base roll is already in the
            // frame. The frame is carried on, so these turns add up from point to point.
            frame.Rotate({0.0f, 0.0f, 1.0f},
                         (Value(Roll).GetCurveValue(t) - baseRoll) * roll * 180.0f);
        }
        point.m_mFrame = frame;

        // The frame was stored just before, so this turn shows in the direction of the next step
        // and in the following frames, not in this point's own.
        turns.Disturb(frame, t, jink);
        position += frame[2] * step;
    }
}

void CSubDivNode::ComputeStrokeRoll()
{
    // How far the first frame must roll for its up axis to meet the bark where the user began.
    if (!m_pStroke->m_bCursorValid)
    {
        // The stroke keeps the roll correction it already had.
        return;
    }
    const KivMatrix3& first = m_pDrawnPath->m_mFirstFrame;
    const KivVec3 up = first[0].Normalized();
    const KivVec3& reference = m_pStroke->m_vecCursorDirection;
    float roll = AngleBetween(up, reference);
    // AngleBetween gives no sign, so the cross product supplies it: when it points against the
    // first frame's out axis, the roll goes the other way.
    if (AngleBetween(Cross(up, reference).Normalized(), first[2]) > 90.0f)
    {
        roll = -roll;
    }
    m_pStroke->m_fRollCorrection = roll;
}

// Expects a path of at least two points and a turn for each of them, the last included. It works
// in two passes: the first places the points, the second rebuilds the frames from those places.
void CSubDivNode::GrowDrawnSpine(std::span<const KivMatrix3> turns)
{
    // The stroke is replayed turn by turn, so that forces and chance bend a drawn branch as they
    // bend a grown one.
    const std::vector<KivVec3>& path = m_pDrawnPath->m_vPathPoints;
    const int count = static_cast<int>(path.size());
    ComputeStrokeRoll();
    const float strokeRoll = m_pStroke->m_fRollCorrection;
    const float roll = Value(Roll).GetFloat();
    const float baseRoll = Value(Roll).GetCurveValue(0.0f);
    CSpineTurns chance(*this, false);
    const KivMatrix3 first = m_pDrawnPath->m_mFirstFrame;
    KivMatrix3 frame = first;
    KivVec3 position = m_vecPosition;

    m_vSpinePoints.assign(count, {});
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        SSpinePoint& point = m_vSpinePoints[i];
        point.m_vPosition = position;
        // The spacing of -1 lifts the minimum distance between jinks that a grown spine has.
        const float jink = chance.DrawJink(t, i, -1);
        if (!GetForceProperties().empty())
        {
            Steer(frame, frame[2] + SumForces(t, {.m_vecAnchor = m_vecPosition,
                                                  .m_matForceFrame = first,
                                                  .m_vecPosition = position,
                                                  .m_matGrowthFrame = frame,
                                                  .m_vecReturnDirection = first[2]}));
        }
        point.m_mFrame = frame;
        // Only the stored copy is rolled. The carried frame stays unrolled, as the path's turns
        // are replayed in it.
        point.m_mFrame.RotateZ(strokeRoll);
        chance.Disturb(frame, t, jink);
        // Multiplying from the left applies the turn in the frame's own axes, so the rest of the
        // stroke follows any bend that forces or chance have made so far.
        frame = turns[i] * frame;
        if (i + 1 < count)
        {
            // The length comes from the drawn path and the direction from the bent frame, so the
            // branch keeps its drawn length.
            position += frame[2] * Distance(path[i], path[i + 1]);
        }
    }

    // Each frame then points along the step really taken, turned as little as may be.
    for (KivVec3& axis : m_vSpinePoints.front().m_mFrame.m_avecRows)
    {
        axis.Normalize();
    }
    KivVec3 up = m_vSpinePoints.front().m_mFrame[0];
    for (int i = 1; i + 1 < count; ++i)
    {
        const KivVec3 out =
            (m_vSpinePoints[i + 1].m_vPosition - m_vSpinePoints[i].m_vPosition).Normalized();
        // Two cross products carry the last up axis over to the new direction, which keeps the
        // frames from spinning about the branch between points.
        const KivVec3 right = Cross(out, up).Normalized();
        KivMatrix3& pointFrame = m_vSpinePoints[i].m_mFrame;
        if (right == KivVec3{} || out == KivVec3{})
        {
            // A step along the up axis, or none at all, leaves the frame as it was.
            pointFrame = m_vSpinePoints[i - 1].m_mFrame;
        }
        else
        {
            pointFrame = {Cross(right, out).Normalized(), right, out};
        }
        if (roll != 0.0f)
        {
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            pointFrame.RotateZ((Value(Roll).GetCurveValue(t) - baseRoll) * roll * 180.0f);
        }
        // Taken after the roll, so the twist carries over into the next frame.
        up = pointFrame[0];
    }
    if (count >= 2)
    {
        // The last point has no step ahead of it to point along, so it borrows the frame before
        // it.
        m_vSpinePoints.back().m_mFrame = m_vSpinePoints[count - 2].m_mFrame;
    }
}

void CSubDivNode::JoinParent()
{
    // The hole's size depends on the radius, so it is needed here, before GrowSpine sets it again.
    m_fBaseRadius = ComputeBaseRadius();
    const float startAngle = GetStartAngle();
    // Runs from 1 at a right angle to 5 where the branch lies along its parent; 45 degrees gives
    // 0.5 * 4 + 1 = 3. Below 90 degrees it widens the lower side of the hole, above 90 the upper
    // side.
    const float spreading = std::abs(startAngle - 90.0f) / 90.0f * 4.0f + 1.0f;
    SCageJunction junction{.m_vAnchor = m_vecPosition,
                           .m_mFrame = m_matFrame,
                           .m_fRadius = m_fBaseRadius,
                           .m_fUpperSpread = Value(UpperSpread).GetFloat(),
                           .m_fLowerSpread = Value(LowerSpread).GetFloat()};
    if (startAngle < 90.0f)
    {
        junction.m_fLowerSpread *= spreading;
    }
    if (startAngle > 90.0f)
    {
        junction.m_fUpperSpread *= spreading;
    }

    // The parent answers through the same structure: it is read back for the anchor, the angle,
    // the rim and the u period that AddJunctionQuads uses to unwrap the parent's texture. On
    // failure none of these members are touched, and the flag makes ComputePlacement drop the
    // branch.
    if (GetParentNode()->ComputeSubDivGeometry(junction))
    {
        m_vecPosition = junction.m_vAnchor;
        m_fJunctionAngle = junction.m_fAngle;
        m_fParentUPeriod = junction.m_fUPeriod;
        m_vHole = std::move(junction.m_vHole);
    }
    else
    {
        m_bJunctionFailed = true;
    }
}
