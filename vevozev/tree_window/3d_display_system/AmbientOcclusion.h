#pragma once

// Baking ambient occlusion into a tree's vertices. The scene is drawn from points on the upper
// half of a sphere around it; a vertex's value is the share of the views facing it that see it,
// with the mean direction towards those views. Needs a current GL context.

#include "tree_window/3d_display_system/AmbientOcclusionSamples.h"

#include <optional>

class CTreeModel;
struct SViewRecord;

/// Renders the views, stores the result in the nodes and the included mesh forces, and records
/// one undo step. False when nothing was stored: no tree, a scene without size, no framebuffer
/// objects, or a cancel (which also clears what was there).
bool ComputeAmbientOcclusion(CTreeModel& model);

/// The views and the arithmetic, for a model that is computed: every sample of every level of
/// detail in use, one set a level, with its final value, handed to the geometry when `distribute`.
/// Nothing for a scene without size, or when the user cancels, which also clears what was stored.
/// No views at all leave every sample at the offset.
std::optional<std::vector<SAoSampleSet>> BakeAmbientOcclusion(CTreeModel& model,
                                                              bool distribute = false);

/// Drops every stored value: the tree is computed anew and the forces forget theirs.
void ClearAmbientOcclusion(CTreeModel& model);

/// A view record in the state of a fresh occlusion view, before its camera is set.
void InitAoCamera(SViewRecord& view);
