#pragma once

#include <cstdint>

class CSplineProperty;

/// How a model grows and changes with the seasons. The timeline edits a copy and hands it back.
struct STimelineData
{
    bool m_bGrowth = false;
    float m_fBranchRateGUI = 1.0f;
    float m_fLeafRateGUI = 1.0f;
    float m_fBranchRate = 0.1f; ///< Length grown in a frame: a tenth of the rate that is shown.
    float m_fLeafRate = 0.01f;
    uint32_t m_uiCurrentFrame = 0;
    uint32_t m_uiEndFrame = 300;
    bool m_bSeason = false;

    // Read off the curves at the start of each compute
    uint32_t m_uiGrowthFrame = 0; ///< The frame that the tree has grown to.
    float m_fSeasonValue = 0.0f;  ///< 0 while seasons are off.

    // The model's own curves, over the frames from the first to the last
    CSplineProperty* m_pGrowthSpline = nullptr;
    CSplineProperty* m_pSeasonSpline = nullptr;
};
