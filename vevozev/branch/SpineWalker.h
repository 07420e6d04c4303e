#pragma once

#include "branch/SpineSkeleton.h"
#include "generation/ForceTypes.h"
#include "math/RandomStream.h"
#include "nodes/NodePropertyValue.h"

class CSpineNode;
struct SForceProperty;

/// What a step ran into. Several obstacles may each have had their say.
struct SStepHits
{
    bool m_bPruned = false;
    bool m_bStopped = false;
    bool m_bDestroyed = false; ///< The whole branch has to go.
};

/// The growing tip of a branch, and what acts on it whether the branch is generated or drawn:
/// forces, chance and obstacles.
///
/// One walker grows all spines of a branch, so that its random streams run on from each to the
/// next. A step is `ApplyForces`, `Disturb` and `Advance`; `t` is the fraction along the spine.
class CSpineWalker
{
public:
    /// The node's radius must be known. Twisting forces read their axis in `forceFrame`.
    CSpineWalker(const CSpineNode& node, const KivMatrix3& startFrame,
                 const KivMatrix3& forceFrame);

    void BeginSpine(const SGrownPoint& start);

    const SGrownPoint& GetTip() const { return m_sTip; }
    KivMatrix3& GetFrame() { return m_sTip.m_mFrame; }

    void ApplyForces(float t);
    void Disturb(float t);
    SStepHits Advance(float t, float stepLength, float grownLength);

    /// False when the mesh forces keep only branches that hit them, and this one has not.
    bool IsKept() const;

private:
    struct SActingForce
    {
        const SForceProperty* m_pEntry;
        bool m_bIsMesh;
        bool m_bWasHit = false;
    };

    SStepHits Collide(const SGrowthStep& step);
    void TurnTip(const KivVec3& from, const KivVec3& to);

    const CSpineNode& m_cNode;
    SGrownPoint m_sTip;
    KivVec3 m_vecDirectionBeforeForces;
    bool m_bPruned = false; ///< Nothing but chance acts on the rest of this spine.

    std::vector<SActingForce> m_vForces;
    SForceQuery m_sForceQuery;
    SNodePropertyValue m_sRadius;
    float m_fTipRadius;

    SNodePropertyValue m_sDisturbance;
    SNodePropertyValue m_sJinkFrequency;
    SNodePropertyValue m_sJinkAmount;
    CRandomStream m_cDisturbanceRandom;
    CRandomStream m_cJinkRandom;
    bool m_bPerturbed;
    float m_fDisturbanceDegrees;
    float m_fJinkChance;
    float m_fJinkDegrees;
};

/// The turn that "Spine:Roll" adds at each step: by as much as its curve has left its start.
class CRollAlongSpine
{
public:
    explicit CRollAlongSpine(const CSpineNode& node);

    void Apply(KivMatrix3& frame, float t) const
    {
        if (m_fAmount != 0.0f)
        {
            frame.RotateZ((m_sRoll.GetCurveValue(t) - m_fAtStart) * m_fAmount * 180.0f);
        }
    }

private:
    SNodePropertyValue m_sRoll;
    float m_fAmount;
    float m_fAtStart;
};
