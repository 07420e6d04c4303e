/*
 * Places children one by one along a parent, at spots drawn from the profile of the "Number"
 * curve. Generate turns the evaluated number into a count through the subclass's CountChildren,
 * evaluates the stretch and the favor, and hands over to PlaceChildren, which adds the children to
 * the run as a single group. The evaluations and the random spots draw from the run's main stream,
 * so reordering them changes the resulting tree.
 */
#include "generation/NumberModes.h"

#include "generation/PlacementRun.h"

CGenAlgNumber::CGenAlgNumber(CGenerator& generator, std::string group, float number)
    : CGenerationAlgorithm(generator, std::move(group))
{
    SCurveSetup numberSetup = c_sCountSetup;
    numberSetup.m_fValue = number;

    m_pNumber = AddCurve("Number", numberSetup);
    m_pJumble = AddCurve("Jumble", c_sJumbleSetup);
    m_pSweep = AddCurve("Sweep", c_sSweepSetup);
    m_pRoll = AddCurve("Roll", c_sRollSetup);
    m_pFavorSplits = AddCurve("Favor splits", {.m_sRange = {0.0f, 1.0f}});
    m_pAlign = AddSwitch("Align", true, false);
}

bool CGenAlgNumber::Generate(CPlacementRun& run, float /*extent*/) const
{
    // The edit comes on top of the mode's own count: a number of 2 with an edit of -2 gives 0. A
    // sum of 0 or less places nothing, though the draws up to that point have been made.
    const int count = CountChildren(run, run.Evaluate(*m_pNumber)) + run.GetChildCountEdit();
    run.EvaluateStretch();
    const float favor = run.Evaluate(*m_pFavorSplits);
    if (count > 0)
    {
        PlaceChildren(run, count, favor);
    }
    return false;
}

void CGenAlgNumber::PlaceChildren(CPlacementRun& run, int count, float favor) const
{
    const std::vector<float> favored =
        favor > 0.0f ? run.ListFavoredSpots(*m_pNumber, count, favor) : std::vector<float>();

    SFan fan;
    fan.m_fJitter = run.Evaluate(*m_pJumble);
    fan.m_fRoll = run.Evaluate(*m_pRoll);
    fan.m_fSweep = run.Evaluate(*m_pSweep);

    // The children that a fork adds carry the fan on beyond its sweep.
    const int total = run.CorrectForFork(count);
    float spot = 0.0f;
    for (int child = 0; child < total; ++child)
    {
        // Once the favored spots run out, the rest are random picks. A profile without area
        // repeats the previous spot, or 0 for the first child.
        spot = child < std::ssize(favored) ? favored[child] : run.PickSpot(*m_pNumber, spot);
        run.AddChild(spot, static_cast<float>(child) / count, fan);
    }
    run.EndGroup(fan.m_fRoll + (m_pAlign->GetBool() ? run.AlignOffset(0.0f) : 0.0f), true);
}

CGenAlgAbsoluteNumber::CGenAlgAbsoluteNumber(CGenerator& generator)
    : CGenAlgNumber(generator, "Generation:Absolute:", 1.0f)
{
}

int CGenAlgAbsoluteNumber::CountChildren(const CPlacementRun& /*run*/, float number) const
{
    return CPlacementRun::ToCount(number);
}

CGenAlgProportional::CGenAlgProportional(CGenerator& generator)
    : CGenAlgNumber(generator, "Generation:Proportional:", 2.0f)
{
}

int CGenAlgProportional::CountChildren(const CPlacementRun& run, float number) const
{
    // The added 0.5 rounds to the nearest count: a ratio of 0.75 and a number of 3 give 2.75, so 2
    // children.
    return CPlacementRun::ToCount(run.GetLengthRatio() * number + 0.5f);
}
