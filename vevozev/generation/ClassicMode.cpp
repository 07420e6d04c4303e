/*
 * Places children on one parent, either in one fan along the stretch or gathered in steps. The
 * constructor makes the properties, and Generate evaluates them through the placement run, which
 * also gives the random numbers and takes the finished children. For steps, either each one gets
 * its own count from the frequency profile, or a total is shared among them by weight. Both ways
 * end in PlaceStep, which closes one group of children at a time.
 */
#include "generation/ClassicMode.h"

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "generation/PlacementRun.h"

#include <numeric>

namespace
{

constexpr std::string_view c_strGroup = "Generation:";
// Must match the position of "Relative" in the choices of the style property.
constexpr int c_iRelativeStyle = 1;

/// A relative frequency counts the children on 40 units of the parent.
constexpr float c_fRelativeScale = 0.025f;

/// The weights by which steps share the children: the closer the marks, the more.
std::vector<float> WeighIntervals(const std::vector<float>& marks)
{
    // Marks come from a table of a thousand samples, so those that coincide are this close at most.
    constexpr float minWidth = 0.0001f;

    std::vector<float> weights;
    for (size_t index = 1; index < marks.size(); ++index)
    {
        // One weight for each gap between marks. The marks 0, 0.25 and 1 give 4 and 1.33, so the
        // first step gets three quarters of the children. The minimum width keeps marks that
        // coincide from dividing by zero.
        weights.push_back(1.0f / std::max(marks[index] - marks[index - 1], minWidth));
    }
    return weights;
}

} // namespace

/// The steps on one parent.
struct CGenAlgClassic::SSteps
{
    // Each step needs a bound on both sides, so five steps take at least six.
    bool HasBounds() const { return std::ssize(m_vBounds) > m_iCount; }

    float m_fNumber = 0.0f; ///< As evaluated.
    int m_iCount = 0;
    float m_fSpread = 0.0f;
    float m_fRoll = 0.0f;
    std::vector<float> m_vBounds; ///< A step lies between two of these.
};

// UpdatePropertyFlags and the placing methods use these properties through the pointers kept here.
CGenAlgClassic::CGenAlgClassic(CGenerator& generator)
    : CGenerationAlgorithm(generator, std::string(c_strGroup))
{
    m_pStyle = AddChoice("Style", {"Absolute", "Relative"});
    m_pFrequency = AddCurve("Frequency", c_sCountSetup);
    m_pBalanced = AddSwitch("Orientation:Balanced", true, true);
    m_pAlignment = AddChoice("Orientation:Alignment", {"None", "Align", "Centered align"});
    m_pOffset = AddCurve("Orientation:Offset", {.m_eProfile = EProfileUse::Factor});
    m_pSweep = AddCurve("Orientation:Sweep", c_sSweepSetup);
    m_pRoll = AddCurve("Orientation:Roll", c_sRollSetup);
    m_pStepsEnabled = AddSwitch("Steps:Enabled", false, true);
    m_pStepCount = AddCurve("Steps:Number", {.m_fValue = 5.0f,
                                             .m_sRange = c_sNotNegative,
                                             .m_bInteger = true,
                                             .m_eProfile = EProfileUse::Distribution,
                                             .m_bBasic = true});
    m_pSpread = AddCurve("Steps:Spread",
                         {.m_sRange = c_sNotNegative, .m_eProfile = EProfileUse::ClampedFactor});
    m_pStepRoll = AddCurve("Steps:Roll", c_sStepRollSetup);
    m_pPerStepFrequency = AddSwitch("Steps:Per step frequency", false, false);

    for (KivProperty* property : GetProperties())
    {
        // Only the shown name changes: "Generation:Style" is displayed as
        // "Generation:Classic:Style". The cut relies on each name starting with the group.
        property->SetDisplayName("Generation:Classic:" +
                                 property->GetName().substr(c_strGroup.size()));
    }
}

void CGenAlgClassic::UpdatePropertyFlags()
{
    // Relative numbers are multiplied by the parent's extent before they become counts, so
    // fractions matter there.
    m_pFrequency->GetFeatures().m_bInteger = !IsRelative();
    m_pStepCount->GetFeatures().m_bInteger = !IsRelative();

    const bool inSteps = m_pStepsEnabled->GetBool();
    m_pStepCount->SetEnabled(inSteps);
    m_pSpread->SetEnabled(inSteps);
    m_pStepRoll->SetEnabled(inSteps);
    m_pPerStepFrequency->SetEnabled(inSteps);
    // With a frequency per step, its profile is a factor read at each step's start, and no longer
    // says where children gather.
    m_pFrequency->GetFeatures().m_bDistribution = !(inSteps && m_pPerStepFrequency->GetBool());
}

void CGenAlgClassic::ResetAlignment()
{
    m_pAlignment->SetInt(static_cast<int>(EAlignment::None));
}

void CGenAlgClassic::ApplyCount(int count)
{
    ConfigureProperties();
    // Set last, so that the count stands whatever the configuring does to the frequency.
    m_pFrequency->SetValue(static_cast<float>(count));
}

bool CGenAlgClassic::IsRelative() const
{
    return m_pStyle->GetInt() == c_iRelativeStyle;
}

// A relative frequency of 10 on an extent of 20 gives 10 * 20 * 0.025 = 5. The absolute style
// ignores the extent.
int CGenAlgClassic::ToCount(float frequency, float extent) const
{
    return CPlacementRun::ToCount(IsRelative() ? frequency * extent * c_fRelativeScale : frequency);
}

float CGenAlgClassic::DrawShare(CPlacementRun& run, int child, int count) const
{
    // Drawn either way, so that the switch changes nothing but the rolls.
    const float random = run.Draw();
    // Balanced shares are even: four children get 0, 0.25, 0.5 and 0.75.
    return m_pBalanced->GetBool() ? static_cast<float>(child) / count : random;
}

float CGenAlgClassic::GetAlignOffset(const CPlacementRun& run, float position) const
{
    return GetAlignment() == EAlignment::None ? 0.0f : run.AlignOffset(position);
}

// Returns true only if ShareAmongSteps finds the distribution of steps unusable. A parent that
// simply gets no children returns false.
bool CGenAlgClassic::Generate(CPlacementRun& run, float extent) const
{
    const float frequency = run.Evaluate(*m_pFrequency);
    // The edit is in whole children, so it is added after the conversion and does not scale with
    // the parent.
    const int count = ToCount(frequency, extent) + run.GetChildCountEdit();
    run.EvaluateStretch();

    if (!m_pStepsEnabled->GetBool() && count >= 1)
    {
        PlaceInOneFan(run, count);
        return false;
    }

    const SSteps steps = EvaluateSteps(run, extent);
    if (steps.m_iCount < 1)
    {
        return false;
    }
    if (m_pPerStepFrequency->GetBool())
    {
        PlacePerStep(run, steps, frequency);
        return false;
    }
    return !ShareAmongSteps(run, steps, frequency);
}

void CGenAlgClassic::PlaceInOneFan(CPlacementRun& run, int count) const
{
    SFan fan;
    fan.m_fJitter = run.Evaluate(*m_pOffset);
    fan.m_fRoll = run.Evaluate(*m_pRoll);
    fan.m_fSweep = run.Evaluate(*m_pSweep);

    const int total = run.CorrectForFork(count);
    float spot = 0.0f;
    for (int child = 0; child < total; ++child)
    {
        // Each pick starts from the spot before it, so the children must be placed in sequence.
        spot = run.PickSpot(*m_pFrequency, spot);
        run.AddChild(spot, DrawShare(run, child, count), fan);
    }
    run.EndGroup(fan.m_fRoll + GetAlignOffset(run, 0.0f), GetAlignment() == EAlignment::Centered);
}

CGenAlgClassic::SSteps CGenAlgClassic::EvaluateSteps(CPlacementRun& run, float extent) const
{
    SSteps steps;
    steps.m_fNumber = run.Evaluate(*m_pStepCount);
    steps.m_iCount = ToCount(steps.m_fNumber, extent);
    steps.m_fSpread = run.Evaluate(*m_pSpread);
    steps.m_fRoll = run.EvaluateStepRoll(*m_pStepRoll);
    // Without a step the bounds stay empty, and HasBounds can only be relied on for a count of at
    // least one.
    if (steps.m_iCount >= 1)
    {
        m_pStepCount->GetProfileDistribution(steps.m_iCount, steps.m_vBounds);
    }
    return steps;
}

void CGenAlgClassic::PlacePerStep(CPlacementRun& run, const SSteps& steps, float frequency) const
{
    if (!steps.HasBounds())
    {
        return;
    }
    for (int step = 0; step < steps.m_iCount && !run.IsFull(); ++step)
    {
        // The frequency is per step here and is not scaled by the extent in either style. A
        // frequency of 6 with a profile of 0.5 at the step's start makes 3 children, and the edit
        // is added to every step.
        const float profile = m_pFrequency->Evaluate(steps.m_vBounds[step], nullptr, true);
        PlaceStep(run, steps, step, CPlacementRun::ToCount(profile * frequency),
                  run.GetChildCountEdit());
    }
}

bool CGenAlgClassic::ShareAmongSteps(CPlacementRun& run, const SSteps& steps, float frequency) const
{
    // In the relative style the extent cancels out, leaving a whole number of children per step. A
    // frequency of 25 with a step number of 10 gives 2.5, rounded to 3; on 20 steps that makes 60.
    const float wanted =
        IsRelative() ? std::trunc(frequency / steps.m_fNumber + 0.5f) * steps.m_iCount : frequency;
    const int total = CPlacementRun::ToCount(wanted) + run.GetChildCountEdit();
    // Having nothing to place is no failure, hence true.
    if (total < 1 || !steps.HasBounds())
    {
        return true;
    }

    std::vector<float> marks;
    m_pFrequency->GetProfileDistribution(steps.m_iCount, marks);
    if (std::ssize(marks) <= steps.m_iCount)
    {
        KivPrintf("<error>[INTERNAL ERROR - %s] Distribution of steps invalid, no children created "
                  "[steps %d [%d], distribution %d].\n",
                  run.GetGenerator().GetName().c_str(), steps.m_iCount,
                  static_cast<int>(steps.m_vBounds.size()), static_cast<int>(marks.size()));
        return false;
    }
    // Surplus marks are dropped, so that there is exactly one weight for each step and the weights
    // of all steps add up to the whole.
    marks.resize(steps.m_iCount + 1);
    const std::vector<float> weights = WeighIntervals(marks);
    const float totalWeight = std::accumulate(weights.begin(), weights.end(), 0.0f);

    // What rounding leaves over goes to the next step, and the last takes all that remains.
    const int lastStep = steps.m_iCount - 1;
    // Ten children on three equal steps: 3.33 places 3 and carries 0.33, then 3.67 places 4 and
    // carries -0.33, and the last step takes the remaining 3.
    float carry = 0.0f;
    int placed = 0;
    for (int step = 0; step < lastStep; ++step)
    {
        const float share = weights[step] / totalWeight * total + carry;
        const int count = CPlacementRun::ToCount(share + 0.5f);
        carry = share - count;
        // Counts what was really placed, including children doubled past a fork, so these reduce
        // what is left for the last step.
        placed += PlaceStep(run, steps, step, count, 0);
    }
    // The rest may be zero or negative, which PlaceStep treats as no children.
    PlaceStep(run, steps, lastStep, total - placed, 0);
    return true;
}

int CGenAlgClassic::PlaceStep(CPlacementRun& run, const SSteps& steps, int step, int count,
                              int extra) const
{
    const float start = steps.m_vBounds[step];
    const float end = steps.m_vBounds[step + 1];
    const float middle = (start + end) / 2.0f;
    const bool pastFork = run.IsPastFork(middle);
    // The step's middle decides for the whole step whether it lies past the fork. Only the count
    // is doubled, not the extra: 3 and 1 extra make 7.
    const int total = count * (pastFork ? 2 : 1) + extra;
    // Evaluated before the check for an empty step, so whatever this draws from the run is drawn
    // whether or not the step has children.
    const SFan fan = run.EvaluateStepFan({*m_pRoll, *m_pOffset, *m_pSweep, *m_pStepRoll}, step,
                                         steps.m_iCount, steps.m_fRoll);
    if (total < 1)
    {
        return 0;
    }

    // Half the step's width, scaled by the spread: a step from 0.2 to 0.4 with a spread of 0.5 has
    // a reach of 0.05.
    const float reach = (end - start) / 2.0f * steps.m_fSpread;
    // Read once at the step's start, so all its children share one factor.
    const float spreadHere = m_pSpread->Evaluate(start, nullptr, true);
    for (int child = 0; child < total; ++child)
    {
        const float spot = middle + run.DrawAroundZero(reach) * spreadHere * steps.m_fSpread;
        run.AddChild(spot, DrawShare(run, child, total), fan);
    }
    // The alignment is taken at the step's middle, converted to a position on the parent, while a
    // single fan takes it at 0.
    run.EndStep(fan.m_fRoll + GetAlignOffset(run, run.ToPosition(middle)),
                GetAlignment() == EAlignment::Centered, pastFork);
    return total;
}
