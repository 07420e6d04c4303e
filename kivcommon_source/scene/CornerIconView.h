#pragma once

#include "gl/GlGuards.h"

struct SViewRecord;

/// While it lives, drawing goes into a small square near the top right corner of a viewport. The
/// square shows the world's origin from close by, turned as the viewport's camera sees it.
class CCornerIconView
{
public:
    static constexpr int c_iSidePixels = 65;
    static constexpr float c_fEyeDistance = 3.1f;

    /// The margins are in pixels from the right and top edges.
    [[nodiscard]] CCornerIconView(const SViewRecord& view, float fieldOfView, int rightMargin = 0,
                                  int topMargin = 0);

    /// Loads a model-view matrix with the same origin, whose x and y run along the screen.
    void FaceScreen() const;

private:
    KivGlAttribGuard m_cViewport{GL_VIEWPORT_BIT};
    KivGlMatrixGuard m_cProjection{GL_PROJECTION};
    KivGlMatrixGuard m_cModelview{GL_MODELVIEW};
};
