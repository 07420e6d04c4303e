#pragma once

#include "branch/SpineSkeleton.h"

class CRandomStream;
class CSpineNode;

inline constexpr int c_iNotPruned = -1;

/// For each spine, the point at which an obstacle breaks it off.
using PruneIndices = std::array<int, PART_COUNT>;

/// Decides which spines of a freshly grown skeleton are broken, by obstacles or by chance, and
/// where. A trunk that breaks below its fork loses the fork. Draws twice from `forkRandom`.
void ResolveBreaks(const CSpineNode& node, const PruneIndices& prunes, CRandomStream& forkRandom,
                   SSpineSkeleton& skeleton);
