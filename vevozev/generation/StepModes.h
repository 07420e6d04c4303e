#pragma once

#include "generation/GenerationAlgorithm.h"

/// Places children in whorls: the first at the start of the stretch and the last at its end.
class CGenAlgSteps : public CGenerationAlgorithm
{
public:
    bool Generate(CPlacementRun& run, float extent) const final;
    void ResetAlignment() final { m_pAlign->SetBool(false); }

protected:
    CGenAlgSteps(CGenerator& generator, std::string group, const std::string& spreadName);

    /// What the evaluated "Steps" comes to on this parent.
    virtual int CountSteps(const CPlacementRun& run, float steps) const = 0;

private:
    CSplineProperty* m_pSteps;
    CSplineProperty* m_pNumber;
    CSplineProperty* m_pSpread;
    CSplineProperty* m_pStepRoll;
    CSplineProperty* m_pJumble;
    CSplineProperty* m_pSweep;
    CSplineProperty* m_pRoll;
    KivProperty* m_pAlign;
};

/// The same number of whorls on every parent.
class CGenAlgAbsoluteSteps : public CGenAlgSteps
{
public:
    explicit CGenAlgAbsoluteSteps(CGenerator& generator);

private:
    int CountSteps(const CPlacementRun& run, float steps) const override;
};

/// More whorls on the longer parents.
class CGenAlgProportionalSteps : public CGenAlgSteps
{
public:
    explicit CGenAlgProportionalSteps(CGenerator& generator);

private:
    int CountSteps(const CPlacementRun& run, float steps) const override;
};
