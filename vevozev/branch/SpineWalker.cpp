/*
 * Moves the tip of a branch step by step, turning its frame by forces, then by chance, then by
 * what it runs into. `ApplyForces` notes the direction before it bends the tip, and `Advance`
 * hands that on to the collision tests, so the order within a step matters. Hits are remembered
 * per force across all spines of the branch, and `IsKept` judges them once growing is done.
 * Pruning, by contrast, lasts only until the next `BeginSpine`.
 */
#include "branch/SpineWalker.h"

#include "branch/SpineNode.h"
#include "core/KivPrint.h"
#include "generation/ForceObject.h"

using enum SSpineSlot::E;

namespace
{
constexpr float c_fFullDisturbanceDegrees = 45.0f;
constexpr float c_fFullJinkDegrees = 90.0f;
constexpr float c_fSmallestTurnDegrees = 0.0001f;
constexpr uint32_t c_uiJinkSeedFactor = 7;
} // namespace

// Members are initialised in the order the class declares them. `m_fTipRadius` and the turn limits
// read property values, so those values must stay declared ahead of them.
CSpineWalker::CSpineWalker(const CSpineNode& node, const KivMatrix3& startFrame,
                           const KivMatrix3& forceFrame)
    : m_cNode(node), m_sTip{node.GetOrigin(), startFrame},
      m_sForceQuery{.m_vecAnchor = node.GetOrigin(),
                    .m_matForceFrame = forceFrame,
                    .m_vecReturnDirection = startFrame[AXIS_OUT]},
      m_sRadius(node.Value(BranchRadius)),
      m_fTipRadius(
          std::max(node.GetSkeleton().m_fPlacedRadius * m_sRadius.GetCurveValue(1.0f), 0.0f)),
      m_sDisturbance(node.Value(SpineDisturbance)),
      m_sJinkFrequency(node.Value(SpineJinkFrequency)), m_sJinkAmount(node.Value(SpineJinkAmount)),
      m_cDisturbanceRandom(node.GetSeedValue(SpineDisturbanceSeed)),
      m_cJinkRandom(c_uiJinkSeedFactor * node.GetSeedValue(SpineDisturbanceSeed)),
      m_bPerturbed(node.Value(SpinePerturbance).GetBool()),
      m_fDisturbanceDegrees(LimitTurn(m_sDisturbance.GetFloat() * c_fFullDisturbanceDegrees)),
      m_fJinkChance(m_sJinkFrequency.GetFloat()),
      m_fJinkDegrees(LimitTurn(m_sJinkAmount.GetFloat() * c_fFullJinkDegrees))
{
    for (const SForceProperty& entry : node.GetForceProperties())
    {
        if (entry.IsEnabled())
        {
            // Keeps the address of the entry, so the node's list of force properties must stay in
            // place while the walker lives.
            m_vForces.push_back({&entry, entry.m_pForce->IsMeshForce()});
        }
    }
}

// The random streams and the hit marks are left alone on purpose: they belong to the branch, not
// to one spine.
void CSpineWalker::BeginSpine(const SGrownPoint& start)
{
    m_sTip = start;
    m_bPruned = false;
}

void CSpineWalker::ApplyForces(float t)
{
    // The noted direction goes stale here, which does no harm because `Advance` skips its
    // collision tests under the same condition.
    if (m_vForces.empty() || m_bPruned)
    {
        return;
    }

    m_vecDirectionBeforeForces = m_sTip.m_mFrame[AXIS_OUT];
    m_sForceQuery.m_vecPosition = m_sTip.m_vPosition;
    m_sForceQuery.m_matGrowthFrame = m_sTip.m_mFrame;

    KivVec3 direction = m_vecDirectionBeforeForces;
    for (const SActingForce& force : m_vForces)
    {
        // The forces add up on the unit direction, and each sees the same position and frame,
        // since the query is filled before the loop. A force of (1, 0, 0) on a tip facing (0, 0,
        // 1) gives (1, 0, 1), a turn of 45 degrees.
        direction +=
            force.m_pEntry->m_pForce->ComputeForce(force.m_pEntry->Evaluate(t), m_sForceQuery);
    }
    // A sum that is not finite is dropped, and the tip keeps its direction.
    if (direction != m_vecDirectionBeforeForces && direction.IsFinite())
    {
        TurnTip(m_vecDirectionBeforeForces, direction.Normalized());
    }
}

void CSpineWalker::Disturb(float t)
{
    if (!m_bPerturbed)
    {
        return;
    }

    const bool jinks = m_sJinkFrequency.GetCurveValue(t) * m_fJinkChance > m_cJinkRandom.Next();
    const float jink = jinks ? m_sJinkAmount.GetCurveValue(t) * m_fJinkDegrees : 0.0f;
    const float disturbance = m_sDisturbance.GetCurveValue(t);
    // Both streams are drawn from even when the step has no jink, so changing the frequency does
    // not shift the later draws. With a disturbance of 0.5, a curve at 1 and a draw of 0.4, the
    // turn is 0.4 * 22.5 = 9 degrees.
    const auto drawTurn = [&]
    {
        return m_cDisturbanceRandom.SignedUnit() * m_fDisturbanceDegrees * disturbance +
               m_cJinkRandom.SignedUnit() * jink;
    };
    m_sTip.m_mFrame.RotateY(drawTurn());
    m_sTip.m_mFrame.RotateX(drawTurn());
}

SStepHits CSpineWalker::Advance(float t, float stepLength, float grownLength)
{
    SStepHits hits;
    // Every force is tested, mesh or not: one switched to another type keeps its collide action.
    if (!m_vForces.empty() && !m_bPruned)
    {
        // A growing branch steers as it will when it is grown, or it would swing about.
        const SSpineSkeleton& skeleton = m_cNode.GetSkeleton();
        const float radius =
            m_cNode.IsGrowing() ? skeleton.m_fBaseRadius : skeleton.m_fPlacedRadius;
        hits = Collide({.m_vecPreviousDirection = m_vecDirectionBeforeForces,
                        .m_vecPosition = m_sTip.m_vPosition,
                        .m_fReach = stepLength,
                        .m_fClearance = std::max(m_sRadius.GetCurveValue(t) * radius, 0.0f),
                        .m_fStopDistance = m_fTipRadius,
                        .m_fGrownDistance = grownLength});
        m_bPruned = hits.m_bPruned;
    }
    // Moves only after the collision tests, so a deflection already bends this step. The tip moves
    // on a stop or a destroy too; acting on those hits is up to the caller.
    m_sTip.m_vPosition += m_sTip.m_mFrame[AXIS_OUT] * stepLength;
    return hits;
}

SStepHits CSpineWalker::Collide(const SGrowthStep& step)
{
    const KivVec3 intended = m_sTip.m_mFrame[AXIS_OUT];
    KivVec3 direction = intended;
    SStepHits hits;

    for (SActingForce& acting : m_vForces)
    {
        const CForceObject& force = *acting.m_pEntry->m_pForce;
        switch (force.TestCollision(step, direction))
        {
        case CR_NONE:
            // Continues the loop over the forces, not just the switch, so that no hit is marked.
            continue;
        case CR_DEFLECTED:
            TurnTip(intended, direction);
            break;
        case CR_PRUNE:
            hits.m_bPruned = true;
            break;
        case CR_STOP:
            hits.m_bStopped = true;
            break;
        case CR_DESTROY:
            // Returns at once, without testing the remaining forces or reporting an earlier prune
            // or stop.
            return {.m_bDestroyed = true};
        default:
            KivPrintf("<error>[INTERNAL ERROR - '%s']Invalid collision type.\n",
                      m_cNode.GetName().c_str());
            continue;
        }

        acting.m_bWasHit = true;
        // Keeping only what misses means that a single hit costs the whole branch, even if the hit
        // merely deflected it.
        if (force.GetCollideAction() != ECollideAction::None &&
            force.GetKeepAction() == EKeepAction::Misses)
        {
            return {.m_bDestroyed = true};
        }
    }
    return hits;
}

// One satisfied mesh force is enough: of two that keep hits, hitting either keeps the branch.
// Without mesh forces it is always kept.
bool CSpineWalker::IsKept() const
{
    bool needsHit = false;
    for (const SActingForce& acting : m_vForces)
    {
        if (!acting.m_bIsMesh)
        {
            continue;
        }

        const CForceObject& force = *acting.m_pEntry->m_pForce;
        const bool keepsHits = force.GetKeepAction() == EKeepAction::Hits;
        if (force.GetCollideAction() == ECollideAction::None ||
            force.GetKeepAction() == EKeepAction::All || (keepsHits && acting.m_bWasHit))
        {
            return true;
        }
        needsHit = needsHit || keepsHits;
    }
    return !needsHit;
}

void CSpineWalker::TurnTip(const KivVec3& from, const KivVec3& to)
{
    if (AngleBetween(from, to) > c_fSmallestTurnDegrees)
    {
        m_sTip.m_mFrame = m_sTip.m_mFrame * RotationBetween(from, to);
        // Clears the rounding errors that would otherwise build up over many small turns.
        m_sTip.m_mFrame.Orthonormalize();
    }
}

// The curve's start is taken as zero. With an amount of 1 and a curve going from 0.25 to 0.75,
// `Apply` turns by 0.5 * 180 = 90 degrees.
CRollAlongSpine::CRollAlongSpine(const CSpineNode& node)
    : m_sRoll(node.Value(SpineRoll)), m_fAmount(m_sRoll.GetFloat()),
      m_fAtStart(m_sRoll.GetCurveValue(0.0f))
{
}
