/*
 * Places children in steps along the parent, each step a group with its own fan. Generate
 * evaluates the stretch first, because the fork test and the alignment need positions, then gets
 * the step count from the subclass's CountSteps and the spots from the "Steps" profile. For each
 * spot it works out a count and a fan, adds the children and closes the step. Values evaluated
 * once per parent are scaled by their profiles from step to step.
 */
#include "generation/StepModes.h"

#include "generation/PlacementRun.h"

CGenAlgSteps::CGenAlgSteps(CGenerator& generator, std::string group, const std::string& spreadName)
    : CGenerationAlgorithm(generator, std::move(group))
{
    SCurveSetup numberSetup = c_sCountSetup;
    numberSetup.m_eProfile = EProfileUse::ClampedFactor;

    m_pSteps = AddCurve("Steps", c_sCountSetup);
    m_pNumber = AddCurve("Per Step:Number", numberSetup);
    m_pSpread = AddCurve(
        spreadName,
        {.m_sRange = c_sNotNegative, .m_eProfile = EProfileUse::ClampedFactor, .m_bBasic = true});
    m_pStepRoll = AddCurve("Per Step:Roll", c_sStepRollSetup);
    m_pJumble = AddCurve("Jumble", c_sJumbleSetup);
    m_pSweep = AddCurve("Sweep", c_sSweepSetup);
    m_pRoll = AddCurve("Roll", c_sRollSetup);
    m_pAlign = AddSwitch("Align", true, false);
}

bool CGenAlgSteps::Generate(CPlacementRun& run, float /*extent*/) const
{
    run.EvaluateStretch();
    const int stepCount = CountSteps(run, run.Evaluate(*m_pSteps));
    const float spread = run.Evaluate(*m_pSpread);
    const float number = run.Evaluate(*m_pNumber);
    if (stepCount < 1)
    {
        return false;
    }

    std::vector<float> spots;
    // Five steps ask for a distribution of 4 and need 5 spots back. With fewer spots than steps
    // nothing is placed, since the loop reads one per step.
    m_pSteps->GetProfileDistribution(stepCount - 1, spots);
    if (std::ssize(spots) < stepCount)
    {
        return false;
    }

    // Drawn once for the parent, outside the loop, so that the roll builds up evenly:
    // EvaluateStepFan multiplies it by the step's index.
    const float stepRoll = run.EvaluateStepRoll(*m_pStepRoll);
    for (int step = 0; step < stepCount && !run.IsFull(); ++step)
    {
        const float spot = spots[step];
        const bool pastFork = run.IsPastFork(spot);
        const int perStrand =
            CPlacementRun::ToCount(m_pNumber->Evaluate(spot, nullptr, true) * number);
        // The edit is added once per step, after the doubling: 3 per strand past a fork with an
        // edit of 1 gives 7, not 8.
        const int count = perStrand * (pastFork ? 2 : 1) + run.GetChildCountEdit();
        // The fan is evaluated before the count is tested, so a step without children still uses
        // up its draws and the steps after it keep theirs.
        const SFan fan = run.EvaluateStepFan({*m_pRoll, *m_pJumble, *m_pSweep, *m_pStepRoll}, step,
                                             stepCount, stepRoll);
        if (count < 1)
        {
            continue;
        }

        // The spread counts twice, which leaves fine control at its low end.
        const float spreadHere = m_pSpread->Evaluate(spot, nullptr, true);
        for (int child = 0; child < count; ++child)
        {
            // With a spread of 0.4 and a profile value of 1, the draw lies within 0.2 either way
            // and the offset within 0.08.
            const float offset = run.DrawAroundZero(spread / 2.0f) * spreadHere * spread;
            run.AddChild(spot + offset, static_cast<float>(child) / count, fan);
        }
        const float align = m_pAlign->GetBool() ? run.AlignOffset(run.ToPosition(spot)) : 0.0f;
        run.EndStep(align + fan.m_fRoll, true, pastFork);
    }
    return false;
}

CGenAlgAbsoluteSteps::CGenAlgAbsoluteSteps(CGenerator& generator)
    : CGenAlgSteps(generator, "Generation:Absolute Steps:", "Per Step:Spread")
{
}

int CGenAlgAbsoluteSteps::CountSteps(const CPlacementRun& /*run*/, float steps) const
{
    return CPlacementRun::ToCount(steps);
}

CGenAlgProportionalSteps::CGenAlgProportionalSteps(CGenerator& generator)
    : CGenAlgSteps(generator, "Generation:Proportional Steps:", "Per Step:Offset")
{
}

int CGenAlgProportionalSteps::CountSteps(const CPlacementRun& run, float steps) const
{
    // Rounds to the nearest count: 5 steps at a ratio of 0.75 give 4.25, so 4 whorls.
    return CPlacementRun::ToCount(steps * run.GetLengthRatio() + 0.5f);
}
