#pragma once

#include "generation/ChildPlacement.h"
#include "math/RandomStream.h"
#include "nodes/NodeRequests.h"

#include <span>

class CNode;
class CSplineProperty;

/// How a group of children is spread around their parent, in turns.
struct SFan
{
    float m_fRoll = 0.0f;
    float m_fJitter = 0.0f;
    float m_fSweep = 1.0f;
};

/// One generator placing its children on one parent: the random streams, and the steps that all
/// generation modes share. It writes to nothing but its list.
///
/// Every draw moves the streams on, so the order of the calls is part of a tree's shape.
class CPlacementRun
{
public:
    /// A count beyond this is a slip of the hand, which must not exhaust the memory.
    static constexpr int c_iMaxChildren = 1000000;

    CPlacementRun(const CGenerator& generator, const CNode& parent, uint32_t parentNumber,
                  std::vector<SChildPlacement>& placements);

    /// The whole part of a number, of a size that is safe to double and to add to.
    static int ToCount(float number);

    const CGenerator& GetGenerator() const { return m_cGenerator; }

    // ---- The parent

    /// Its length at scale 1, against what its generator calls for.
    float GetLengthRatio() const;
    int GetChildCountEdit() const;

    /// Makes up for the length that a fork adds.
    int CorrectForFork(int count) const;
    bool IsPastFork(float distribution) const;

    /// The roll that turns a child at a position to the same side of world up on every parent.
    float AlignOffset(float position) const;

    /// Distribution parameters that crowd where the parent bends; none if it has no bends.
    std::vector<float> ListFavoredSpots(const CSplineProperty& number, int count,
                                        float favor) const;

    // ---- Drawing

    /// A property's value for all children of this parent.
    float Evaluate(const CSplineProperty& property);

    /// The same for the roll from step to step, which has a stream of its own.
    float EvaluateStepRoll(const CSplineProperty& property);

    /// Evaluates "First" and "Last", on which positions depend from then on.
    void EvaluateStretch();
    float ToPosition(float distribution) const;

    float Draw() { return m_cMain.Next(); }
    float DrawAroundZero(float reach) { return m_cMain.Range(-reach, reach); }

    /// A spot on the property's profile; `fallback` when that has no area.
    float PickSpot(const CSplineProperty& property, float fallback);

    /// The fan of one of several steps, from the values drawn for it and their profiles.
    struct SFanProperties
    {
        const CSplineProperty& m_cRoll;
        const CSplineProperty& m_cJitter;
        const CSplineProperty& m_cSweep;
        const CSplineProperty& m_cStepRoll;
    };
    SFan EvaluateStepFan(const SFanProperties& properties, int step, int stepCount, float stepRoll);

    // ---- Placing. Children are added in groups, each fanned around the parent on its own.

    bool IsFull() const { return m_vPlacements.size() >= c_iMaxChildren; }

    /// `share` is the child's place in the fan, from 0 to 1.
    void AddChild(float distribution, float share, const SFan& fan);

    /// Turns the children added since the last group by `roll`, centred on it if asked.
    void EndGroup(float roll, bool centered);

    /// The same for a step. Past a fork every second child belongs to the other strand.
    void EndStep(float roll, bool centered, bool pastFork);

    /// Marks the children that are pruned, and those that degradation leaves out.
    void Finish();

private:
    std::span<SChildPlacement> GetGroup() const;
    bool IsDegraded() const;

    const CGenerator& m_cGenerator;
    const CNode& m_cParent;
    std::vector<SChildPlacement>& m_vPlacements;
    size_t m_uiGroupStart;
    SPartInfo m_sParts;
    float m_fFirst = 0.0f;
    float m_fLast = 1.0f;

    uint32_t m_uiSeed;
    CRandomStream m_cMain;
    CRandomStream m_cScales;
    CRandomStream m_cSinks;
    CRandomStream m_cStepRolls;
};
