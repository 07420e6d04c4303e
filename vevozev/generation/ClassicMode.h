#pragma once

#include "generation/GenerationAlgorithm.h"

/// Places children by a frequency, which is a count or a density along the parent: in one fan, or
/// in steps that each take the frequency or share it among them.
class CGenAlgClassic : public CGenerationAlgorithm
{
public:
    explicit CGenAlgClassic(CGenerator& generator);

    bool Generate(CPlacementRun& run, float extent) const override;
    bool NeedsPropertyBarRebuild() const override { return m_pStepsEnabled->IsChanged(); }
    void UpdatePropertyFlags() override;
    void ResetAlignment() override;

    /// Goes back to the defaults, with so many children on each parent.
    void ApplyCount(int count);

private:
    enum class EAlignment
    {
        None,
        Align,
        Centered
    };

    struct SSteps;

    bool IsRelative() const;
    EAlignment GetAlignment() const { return static_cast<EAlignment>(m_pAlignment->GetInt()); }
    int ToCount(float frequency, float extent) const;
    float DrawShare(CPlacementRun& run, int child, int count) const;
    float GetAlignOffset(const CPlacementRun& run, float position) const;

    void PlaceInOneFan(CPlacementRun& run, int count) const;
    SSteps EvaluateSteps(CPlacementRun& run, float extent) const;
    void PlacePerStep(CPlacementRun& run, const SSteps& steps, float frequency) const;
    bool ShareAmongSteps(CPlacementRun& run, const SSteps& steps, float frequency) const;

    /// `count` is for each strand of the parent, and `extra` on top. Answers how many were placed.
    int PlaceStep(CPlacementRun& run, const SSteps& steps, int step, int count, int extra) const;

    KivProperty* m_pStyle;
    CSplineProperty* m_pFrequency;
    KivProperty* m_pBalanced;
    KivProperty* m_pAlignment;
    CSplineProperty* m_pOffset;
    CSplineProperty* m_pSweep;
    CSplineProperty* m_pRoll;
    KivProperty* m_pStepsEnabled;
    CSplineProperty* m_pStepCount;
    CSplineProperty* m_pSpread;
    CSplineProperty* m_pStepRoll;
    KivProperty* m_pPerStepFrequency;
};
