/*
 * Draws the three axis directions as coloured lines with letters in a corner of the viewport. The
 * draw method sets up blending, opens the corner view and then calls one helper for the lines and
 * one for the letters. Both helpers walk the same table, so a line and its letter agree in
 * direction and colour.
 */
#include "model/Axis.h"

#include "core/KivSysApp.h"
#include "gl/KivTextureText.h"
#include "model/Shader.h"
#include "scene/CornerIconView.h"
#include "scene/ViewRecord.h"

namespace
{

constexpr float c_fFieldOfView = 20.0f;
constexpr int c_iRightMargin = 52;
constexpr int c_iTopMargin = 16;
constexpr float c_fLineLength = 0.28f;
// The letters' nominal size is 10 * 0.016 = 0.16. Half of that is the 0.08 between the line's end
// at 0.28 and the letter's centre.
constexpr float c_fLabelDistance = 0.36f;
constexpr float c_fLabelSize = 10.0f;
constexpr float c_fLabelScale = 0.016f;
constexpr float c_fOpacity = 0.7f;

/// The direction doubles as the colour.
struct SArm
{
    KivVec3 m_vecDirection;
    const char* m_szLabel;
};

constexpr SArm c_asArms[] = {{c_vecUnitX, "X"}, {c_vecUnitY, "Y"}, {c_vecUnitZ, "Z"}};

void DrawLines()
{
    glLineWidth(1.0f);
    const KivGlPrimitiveGuard lines(GL_LINES);
    for (const SArm& arm : c_asArms)
    {
        GlColor(KivVec4(arm.m_vecDirection, c_fOpacity));
        GlVertex(KivVec3());
        GlVertex(arm.m_vecDirection * c_fLineLength);
    }
}

void DrawLabels(const SViewRecord& view)
{
    // The columns are the camera's right, up and backward directions, which turns the flat letters
    // towards the viewer however the camera stands.
    const KivMatrix4 toViewer(KivMatrix3(view.m_vecRight, view.m_vecUp, -view.m_vecDirection));
    KivTextureText text;
    text.SetSize(c_fLabelSize);
    text.SetAlignment(KivTextAlignment::MiddleCenter);
    KivTextureText::Begin();
    for (const SArm& arm : c_asArms)
    {
        // Restores the matrix after each letter, or the translations would add up.
        const KivGlMatrixGuard modelview;
        GlColor(KivVec4(arm.m_vecDirection, c_fOpacity));
        GlTranslate(arm.m_vecDirection * c_fLabelDistance);
        glMultMatrixf(toViewer.Data());
        glScalef(c_fLabelScale, c_fLabelScale, c_fLabelScale);
        text.Draw(arm.m_szLabel);
    }
}

} // namespace

CAxis::CAxis()
{
    SetName("Axis");
    SetBoundingBox({{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}});
}

KivGuid CAxis::GetClassId() const
{
    return {{0x8F4A48D1, 0x47269A45, 0x3CEDD6AF, 0xC3221014}};
}

void CAxis::Draw(int /*screenSize*/, bool /*culled*/, const SViewRecord& view)
{
    if (!view.ShowsOverlays() || KivSysApp::Get().IsRenderingScreenshot())
    {
        return;
    }

    CShader::Unbind();
    const KivGlAttribGuard state(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT |
                                 GL_LINE_BIT);
    for (const GLenum off :
         {GL_ALPHA_TEST, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_LIGHTING, GL_TEXTURE_2D})
    {
        glDisable(off);
    }
    glEnable(GL_BLEND);
    // The fading lines need it, whatever the last overlay left.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!view.ShowsIcon(IsSelected()))
    {
        return;
    }

    // Must outlive both calls below, which draw in the view it sets up.
    const CCornerIconView corner(view, c_fFieldOfView, c_iRightMargin, c_iTopMargin);
    DrawLines();
    DrawLabels(view);
}
