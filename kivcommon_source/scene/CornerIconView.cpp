/*
 * Draws small icons in a corner of a viewport by putting a viewport, projection and camera
 * rotation of its own in place. The guards among the view's members save the earlier state before
 * the constructor's body changes it, so an icon must be drawn while the view lives. UseIconState
 * only sets state; its caller guards the bits.
 */
#include "scene/CornerIconView.h"

#include "core/KivSysApp.h"
#include "gl/GlLights.h"
#include "math/Scalar.h"
#include "scene/ViewRecord.h"

#include <cfloat>

namespace
{

void UseHeadlight()
{
    // OpenGL transforms a light's position by the current model-view matrix, so the identity pins
    // the light to the eye.
    const KivGlMatrixGuard modelview;
    glLoadIdentity();

    DisableAllLights();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT7);
    glDisable(GL_COLOR_MATERIAL);
    glLightfv(GL_LIGHT7, GL_POSITION, KivVec4(0.0f, 0.0f, 0.0f, 1.0f).Data());
    for (const GLenum component : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR})
    {
        glLightfv(GL_LIGHT7, component, KivVec4(1.0f, 1.0f, 1.0f, 1.0f).Data());
    }
}

} // namespace

std::string GetSceneIconPath(const char* name)
{
    return KivSysApp::Get().GetApplicationFolder() + "/../app_data/Scene Objects/" + name;
}

void UseIconState()
{
    for (const GLenum on : {GL_MULTISAMPLE, GL_TEXTURE_2D, GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST})
    {
        glEnable(on);
    }
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_ALPHA_TEST);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UseHeadlight();
}

CCornerIconView::CCornerIconView(const SViewRecord& view, float fieldOfView, int rightMargin,
                                 int topMargin)
{
    const auto [x, y, width, height] = view.m_aiViewport;
    glViewport(x + width - rightMargin - c_iSidePixels, y + height - topMargin - c_iSidePixels,
               c_iSidePixels, c_iSidePixels);

    // Planes in the viewport's own ratio share the depth buffer with it, but must hold the icon.
    constexpr float nearPlane = 2.0f;
    // Near 1 and far 1000 give 2 and 2000; a ratio below 3.1 still gets a far plane of 6.2.
    const float farPlane =
        Clamp(nearPlane * view.m_fFar / view.m_fNear, 2.0f * c_fEyeDistance, FLT_MAX);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, 1.0, nearPlane, farPlane);

    glMatrixMode(GL_MODELVIEW);
    FaceScreen();
    // The transpose of a rotation is its inverse, so this turns world axes into camera axes.
    const KivMatrix3 camera(view.m_vecRight, view.m_vecUp, -view.m_vecDirection);
    glMultMatrixf(KivMatrix4(camera.Transposed()).Data());
}

void CCornerIconView::FaceScreen() const
{
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -c_fEyeDistance);
}
