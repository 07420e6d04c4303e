#pragma once

#include "gl/GlGuards.h"

#include <string>

struct SViewRecord;

/// Of a file among the models and maps of the scene's icons.
std::string GetSceneIconPath(const char* name);

/// Sets OpenGL up for a solid, textured icon under one white light at the eye. Guard the bits.
void UseIconState();

inline constexpr GLbitfield c_uiIconStateBits =
    GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT;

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
