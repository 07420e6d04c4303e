#pragma once

#include "branch/LodBuild.h"

/// Lets the bark of the parent run on over a welded base and fade into the branch's own.
///
/// The trunk's first ring must hold the parent's coordinates in its blend coordinates and its
/// extras. `straddlesForks` says that the ring stands on both forks of the parent, whose
/// coordinates do not continue each other.
void BlendWeldTextures(const SLodBuild& build, bool straddlesForks);
