#pragma once

// The wind that suits each type of plant, as settings for the wind source.

#include "wind/FanSetting.h"
#include "wind/WindWizardAnswers.h"

struct SPlantSize
{
    float m_fHeight = 0.0f;
    float m_fBranchLength = 1.0f; ///< Of the longest branch of the first wind level.
};

/// What grows on the plant, by the roles that the user gave its generators.
struct SFoliage
{
    float m_fLeafSize = 0.0f; ///< The mean.
    bool m_bFruit = false;
    bool m_bFlowers = false;
};

/// The responses and the motion of the whole plant, of its branches and of its fronds.
FanSettings GetPlantSettings(const SWindWizardAnswers& answers, const SPlantSize& size);

// These two name the slots of the first leaf group. The second is meant for fruit and flowers.
FanSettings GetLeafSettings(const SWindWizardAnswers& answers, const SFoliage& foliage);
FanSettings GetFruitSettings(EPlantType plant, const SFoliage& foliage);
