#pragma once

#include <span>
#include <vector>

/// A walk that subtracts weights from a draw one after another, in single precision, and stops at
/// the first weight that what is left does not exceed. Saved models depend on exactly where such a
/// walk stops, rounding and all, so a faster search must stop at the same weight for every draw.
///
/// The remainder after each subtraction never decreases as the draw grows, so for each weight there
/// is a least draw that walks past it. Those draws, each at least the one before, make a table in
/// which a binary search finds the stop of any draw.

/// For each weight, the least draw that walks past it and past every weight before it.
std::vector<float> BuildWalkThresholds(std::span<const float> weights);

/// Where the walk of `draw` stops: the index of a weight, or the count of weights when it goes past
/// them all.
int FindWalkStop(std::span<const float> thresholds, float draw);
