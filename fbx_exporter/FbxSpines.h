#pragma once

#include "fbx_exporter/Hierarchy.h"

#include <vector>

class CFbxOutputScene;
struct SSpine;

/// Adds a node with a curve for each spine, under the node of its parent. With `rings`, each of
/// its points gets a closed curve as well, which shows the radius there.
void CreateSpineBones(CFbxOutputScene& scene, const std::vector<SSpine>& spines,
                      const SLevelNaming& naming, bool rings);
