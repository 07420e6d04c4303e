#pragma once

#include "generation/GenerationAlgorithm.h"

/// Places a number of children at random spots, in one fan around the parent.
class CGenAlgNumber : public CGenerationAlgorithm
{
public:
    bool Generate(CPlacementRun& run, float extent) const final;
    void ResetAlignment() final { m_pAlign->SetBool(false); }

protected:
    CGenAlgNumber(CGenerator& generator, std::string group, float number);

    /// What the evaluated "Number" comes to on this parent.
    virtual int CountChildren(const CPlacementRun& run, float number) const = 0;

private:
    void PlaceChildren(CPlacementRun& run, int count, float favor) const;

    CSplineProperty* m_pNumber;
    CSplineProperty* m_pJumble;
    CSplineProperty* m_pSweep;
    CSplineProperty* m_pRoll;
    CSplineProperty* m_pFavorSplits;
    KivProperty* m_pAlign;
};

/// The same number on every parent.
class CGenAlgAbsoluteNumber : public CGenAlgNumber
{
public:
    explicit CGenAlgAbsoluteNumber(CGenerator& generator);

private:
    int CountChildren(const CPlacementRun& run, float number) const override;
};

/// More children on the longer parents.
class CGenAlgProportional : public CGenAlgNumber
{
public:
    explicit CGenAlgProportional(CGenerator& generator);

private:
    int CountChildren(const CPlacementRun& run, float number) const override;
};
