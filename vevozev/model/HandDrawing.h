#pragma once

// Starting strokes, and turning generated nodes into drawn ones and back.

class CGenerator;
class CNode;
class CTreeModel;
struct SSpineHit;

/// Makes a node on the model's stroke parent, and its generator if need be, and begins its stroke.
void ConvertToHandDrawn(CTreeModel& model, const SSpineHit& start);

enum class EStrokeConversion
{
    Toggle,
    ToHandDrawn,
    ToProcedural
};

void ConvertNodeHandDrawn(CTreeModel& model, CNode* node, EStrokeConversion conversion);

/// Converts a generator with all its nodes, unless it is hand drawn already.
void ToggleHandDrawn(CTreeModel& model, CGenerator* generator);
void ToggleHandDrawnSelected(CTreeModel& model);

/// Whether strokes may start on the nodes of the selected generators.
void ToggleLockSelected(CTreeModel& model);

/// Which hand-drawn generator among its siblings takes the next stroke.
void ToggleDrawTarget(CTreeModel& model);
void SetDrawTarget(CTreeModel& model, CGenerator* generator);
