#pragma once

// Kept apart from the preview widget because Qt's context header and GLEW exclude each other.

#include "model/RenderBatch.h"

class CTreeModel;
struct SColorSet;

/// The ball that a colour set is shown on, drawn with the model's own mesh program so that it looks
/// as the set will on the tree. The program's light is fixed to the ball, so turning the ball shows
/// its back-lit side too.
class CMaterialBall
{
public:
    /// With the preview's context current. False, having drawn nothing, while the model cannot draw
    /// with its programs; the caller then falls back to the fixed pipeline.
    bool Draw(CTreeModel& model, SColorSet& colors, float yaw, float pitch, float aspect);

private:
    CRenderBatch m_cBatch;
};
