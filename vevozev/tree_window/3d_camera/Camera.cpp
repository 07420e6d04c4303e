/*
 * Renders a view through a scene camera and hands input on to it. Apply lets the camera fill the
 * shared view record, then builds the GL projection from that record, so the record must be filled
 * first. Mouse events go to the base class before the camera. Each access through GetCamera first
 * tries to turn an index left by ReadXml into a pointer, which is why the pointer and the index
 * are mutable.
 */
#include "tree_window/3d_camera/Camera.h"

#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/KivGrid.h"
#include "scene/Kiv3dCamera.h"
#include "scene/ViewRecord.h"
#include "xml/KivXMLInterface.h"

#include <GL/glu.h>

#include <algorithm>

namespace
{

/// An orthographic camera shows this many units above and below its centre for each degree of
/// its field of view.
constexpr double c_dOrthographicHalfHeightPerDegree = 0.02;

/// Half the ground grid of a view without a camera.
constexpr float c_fDefaultGridHalfSize = 1.0f;

// Multiplies onto the current GL matrix and does not reset it. The caller therefore loads the
// identity or a pick region first, and the same code serves both passes.
void LoadCameraProjection(SViewRecord& view, const Kiv3dCamera* camera, float aspect)
{
    if (camera != nullptr && camera->GetIndex() == Kiv3dCamera::EProjectionMode::Orthographic)
    {
        // A field of view of 45 gives a half height of 0.9 units; at an aspect of 2 the view is
        // then 3.6 units wide and 1.8 high.
        const double half = c_dOrthographicHalfHeightPerDegree * view.m_fFieldOfView;
        glOrtho(-half * aspect, half * aspect, -half, half, view.m_fNear, view.m_fFar);
        view.m_bOrthographic = true;
    }
    else
    {
        gluPerspective(view.m_fFieldOfView, aspect, view.m_fNear, view.m_fFar);
        view.m_bOrthographic = false;
    }
}

} // namespace

CCamera::CCamera(Kiv3dCamera* camera, KivGrid& grid, SViewRecord& view)
    : CProjection(grid, view), m_pCamera(camera)
{
}

// An index that is past the end of the list, or that names an object of another class, stays
// pending and is tried again at the next access. Until it resolves, the previous pointer remains
// in use.
void CCamera::ResolvePendingCamera() const
{
    if (m_iPendingIndex < 0)
    {
        return;
    }
    const std::vector<KivBase*> objects = KivSysApp::Get().GetObjectList();
    if (static_cast<size_t>(m_iPendingIndex) < objects.size())
    {
        if (auto* camera = dynamic_cast<Kiv3dCamera*>(objects[m_iPendingIndex]))
        {
            m_pCamera = camera;
            m_iPendingIndex = -1;
        }
    }
}

Kiv3dCamera* CCamera::GetCamera() const
{
    ResolvePendingCamera();
    return m_pCamera;
}

// Null means that there is no camera or that its freeze mode is not Normal; callers then skip the
// camera but still do their other work.
Kiv3dCamera* CCamera::GetSteerableCamera() const
{
    Kiv3dCamera* camera = GetCamera();
    return camera != nullptr && camera->GetFreezeMode() == Kiv3dCamera::EFreezeMode::Normal
               ? camera
               : nullptr;
}

std::string CCamera::GetName() const
{
    const Kiv3dCamera* camera = GetCamera();
    return camera != nullptr ? camera->GetName() : "No camera specified";
}

void CCamera::Apply(bool picking)
{
    // Without a camera this is a perspective view from the origin.
    Kiv3dCamera* camera = GetCamera();
    if (camera != nullptr)
    {
        camera->SetupView(m_rView);
    }
    else
    {
        m_rView.m_matModelview = {};
    }
    if (picking)
    {
        // The pick projection is built and stored first, because the normal projection loaded
        // below replaces it in GL.
        LoadPickRegion();
        LoadCameraProjection(m_rView, camera, m_fAspectRatio);
        StorePickProjection();
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    LoadCameraProjection(m_rView, camera, m_fAspectRatio);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_rView.m_matModelview.Data());

    // The camera's own "Grid size" bounds the grid under the scene; the ground grid around the
    // scene follows when the display system asks for it.
    const float half = camera != nullptr ? camera->GetGridStep() : c_fDefaultGridHalfSize;
    // The half size reaches out both ways from the origin: a grid step of 5 gives a square from -5
    // to 5.
    m_rGrid.SetView({-half, -half, half, half});
    CaptureMatrices(picking);
    // In a pick pass too: the colour pass clears what the grid leaves before it draws.
    m_rGrid.DrawInCurrentProjection();
}

void CCamera::DrawGrid()
{
    DrawGroundGrid();
}

void CCamera::FrameExtents(const KivVec3& right, const KivVec3& up, float factor)
{
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->FrameBox(m_boxExtents, right, up, factor);
    }
}

void CCamera::FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up, float factor)
{
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->FrameBox(box, right, up, factor);
    }
}

// Clears the borrowed pointer so that later calls do not reach a deleted object. Only the address
// is compared; the object is not used.
void CCamera::OnObjectDeleted(const KivDisplayObject* object)
{
    if (object != nullptr && object == m_pCamera)
    {
        m_pCamera = nullptr;
    }
}

// A frozen camera is asked too, since freezing only holds back steering and framing.
bool CCamera::IdleStep()
{
    Kiv3dCamera* camera = GetCamera();
    return camera != nullptr && camera->IdleStep();
}

// Returns true even when no camera takes the press, as do the other mouse handlers here.
bool CCamera::OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                          bool spaceNavigation)
{
    CProjection::OnLeftPress(x, y, mouse, interactive, spaceNavigation);
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->OnButtonPress(mouse);
    }
    return true;
}

bool CCamera::OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnLeftRelease(x, y, mouse, interactive);
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->OnButtonRelease(mouse);
    }
    return true;
}

bool CCamera::OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnMiddlePress(x, y, mouse, interactive);
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->OnButtonPress(mouse);
    }
    return true;
}

bool CCamera::OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnMiddleRelease(x, y, mouse, interactive);
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->OnButtonRelease(mouse);
    }
    return true;
}

bool CCamera::OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse,
                          bool interactive, bool& reseat)
{
    CProjection::OnMouseMove(x, y, dx, dy, mouse, interactive, reseat);
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->MouseMove(mouse, static_cast<float>(dx), static_cast<float>(dy), reseat);
    }
    return true;
}

bool CCamera::OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnWheel(x, y, delta, mouse, interactive);
    if (Kiv3dCamera* camera = GetSteerableCamera())
    {
        camera->Wheel(mouse, delta);
    }
    return true;
}

// Without a camera no key is written, and ReadXml then falls back to -1. The index is the position
// in the object list at the time of writing, so the third object is stored as 2.
void CCamera::WriteXml(KivXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    const Kiv3dCamera* camera = GetCamera();
    if (camera == nullptr)
    {
        return;
    }
    const std::vector<KivBase*> objects = KivSysApp::Get().GetObjectList();
    const auto found = std::ranges::find(objects, static_cast<const KivBase*>(camera));
    xml.WriteInt("Camera_Index",
                 found != objects.end() ? static_cast<int>(found - objects.begin()) : -1);
}

bool CCamera::ReadXml(KivXMLInterface& xml)
{
    const bool read = CProjection::ReadXml(xml);
    // Values below -1 are raised to -1, the mark for no index. The lookup is left to the next
    // GetCamera call, so the object list need not be complete while the view is being read.
    m_iPendingIndex = std::max(xml.ReadInt("Camera_Index", -1), -1);
    return read && m_iPendingIndex != -1;
}
