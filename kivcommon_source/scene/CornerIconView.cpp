#include "scene/CornerIconView.h"

#include "math/Scalar.h"
#include "scene/ViewRecord.h"

#include <cfloat>

CCornerIconView::CCornerIconView(const SViewRecord& view, float fieldOfView, int rightMargin,
                                 int topMargin)
{
    const auto [x, y, width, height] = view.m_aiViewport;
    glViewport(x + width - rightMargin - c_iSidePixels, y + height - topMargin - c_iSidePixels,
               c_iSidePixels, c_iSidePixels);

    // Planes in the viewport's own ratio share the depth buffer with it, but must hold the icon.
    constexpr float nearPlane = 2.0f;
    const float farPlane =
        Clamp(nearPlane * view.m_fFar / view.m_fNear, 2.0f * c_fEyeDistance, FLT_MAX);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, 1.0, nearPlane, farPlane);

    glMatrixMode(GL_MODELVIEW);
    FaceScreen();
    const KivMatrix3 camera(view.m_vecRight, view.m_vecUp, -view.m_vecDirection);
    glMultMatrixf(KivMatrix4(camera.Transposed()).Data());
}

void CCornerIconView::FaceScreen() const
{
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -c_fEyeDistance);
}
