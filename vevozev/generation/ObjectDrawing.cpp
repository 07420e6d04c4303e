/*
 * Sets up fixed-pipeline OpenGL state for plain lines or matte solids, and draws circles as line
 * loops. BeginPlainDrawing and UseObjectMaterial leave their state in the context, so each affects
 * whatever is drawn afterwards until something else changes it.
 */
#include "generation/ObjectDrawing.h"

#include "gl/GlGuards.h"
#include "gl/GlLights.h"
#include "math/Scalar.h"

void BeginPlainDrawing()
{
    // A null entry point means that there are no shader programs to switch off, and calling it
    // would crash.
    if (glUseProgram != nullptr)
    {
        glUseProgram(0);
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void UseObjectMaterial(const KivVec4& color)
{
    constexpr KivVec4 black = {0.0f, 0.0f, 0.0f, 1.0f};
    constexpr KivVec4 white = {1.0f, 1.0f, 1.0f, 1.0f};
    constexpr KivVec4 towardEye = {c_vecUnitZ, 0.0f};

    DisableAllLights();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    glEnable(GL_NORMALIZE);
    // While this is enabled, the current colour replaces material values set below.
    glDisable(GL_COLOR_MATERIAL);
    for (const GLenum component : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR})
    {
        glLightfv(GL_LIGHT1, component, white.Data());
    }
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 180.0f);
    {
        const KivGlMatrixGuard modelview;
        // OpenGL multiplies a light's position by the current modelview matrix, so under the
        // identity the light stays fixed to the eye. Its w of 0 makes it a direction instead of a
        // point.
        glLoadIdentity();
        glLightfv(GL_LIGHT1, GL_POSITION, towardEye.Data());
    }

    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, KivVec4(color.Xyz() * 0.5f, color.w).Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, KivVec4(color.Xyz() * 0.6f, color.w).Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black.Data());
}

void DrawCircle(const KivVec3& center, const KivVec3& right, const KivVec3& up, float radius,
                int segments)
{
    const KivGlPrimitiveGuard loop(GL_LINE_LOOP);
    for (int segment = 0; segment < segments; ++segment)
    {
        // The loop closes itself, so the last angle stops short of a full turn: 4 segments give 0,
        // 90, 180 and 270 degrees.
        const float angle = c_fTwoPi * segment / segments;
        GlVertex(center + (right * std::cos(angle) + up * std::sin(angle)) * radius);
    }
}
