#pragma once

#include "math/KivVec3.h"

#include <functional>
#include <span>

/// What spreading needs to know of one leaf.
struct SSpreadRecord
{
    KivVec3 m_vecAnchor; ///< Where the leaf grew. A spring pulls it back there.
    float m_fRadius = 0.0f;
    float m_fScalar = 1.0f; ///< Scales the distance it keeps from the leaves listed after it.
    KivVec3 m_vecPosition;  ///< The result.
};

constexpr int c_iMaxSpreadIterations = 20;

/// Pushes overlapping leaves apart by a damped relaxation, with the same result on any number of
/// threads. `progress` is told the iteration and the leaf reached, and may answer false to stop.
void SpreadRecords(std::span<SSpreadRecord> records, float spreadFactor,
                   const std::function<bool(int, int)>& progress);
