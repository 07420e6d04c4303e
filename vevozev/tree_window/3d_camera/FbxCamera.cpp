/*
 * Shows an FBX scene through one of its own cameras, chosen by name. Apply sets the scene's frame,
 * then asks the scene for the camera and copies its lens into the view record; without a loaded
 * scene or a matching camera it uses a fixed viewpoint. The view cannot be steered with the mouse:
 * buttons and moves go only to the base class, and the wheel steps the timeline.
 */
#include "tree_window/3d_camera/FbxCamera.h"

#include "assets/FbxScene.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "scene/KivDisplaySystem.h"
#include "scene/ViewRecord.h"
#include "xml/KivXMLInterface.h"

#include <GL/glu.h>

namespace
{

/// A wheel notch, as the window system counts it.
constexpr int c_iWheelNotch = 120;

/// Frames a notch moves the timeline while Shift is held.
constexpr int c_iShiftFrames = 5;

constexpr KivVec3 c_vecDefaultViewpoint{-30.0f, -30.0f, 30.0f};

// Null when the active display system is not an FBX host.
const CFbxSceneHost* FindActiveFbxSceneHost()
{
    return dynamic_cast<const CFbxSceneHost*>(KivSysApp::Get().GetActiveDisplaySystem());
}

} // namespace

// A scene that is still unloaded counts as none, so callers need only a null check.
CFbxScene* FindActiveFbxScene()
{
    const CFbxSceneHost* host = FindActiveFbxSceneHost();
    CFbxScene* scene = host != nullptr ? host->GetFbxScene() : nullptr;
    return scene != nullptr && scene->IsLoaded() ? scene : nullptr;
}

std::string CFbxCamera::GetName() const
{
    return m_strCameraName.empty() ? "FbxCamera" : m_strCameraName;
}

void CFbxCamera::Apply(bool picking)
{
    CFbxScene* scene = FindActiveFbxScene();
    if (scene != nullptr)
    {
        // The frame must be set before the camera is applied, so that an animated camera is taken
        // at the current frame. The unsigned frame number is capped at INT32_MAX to keep the cast
        // from turning negative.
        scene->SetFrame(static_cast<int>(
            std::min<uint32_t>(FindActiveFbxSceneHost()->GetSceneFrame(), INT32_MAX)));
    }
    const std::optional<SFbxCameraView> camera =
        scene != nullptr ? scene->ApplyCamera(m_strCameraName) : std::nullopt;
    if (camera)
    {
        m_rView.m_fFieldOfView = camera->m_fFieldOfView;
        m_rView.m_fNear = camera->m_fNear;
        m_rView.m_fFar = camera->m_fFar;
        m_fAspectRatio = camera->m_fAspect;
        if (picking)
        {
            // This branch loads no projection of its own afterwards, so the pick projection is
            // confined to the guard's scope.
            const KivGlMatrixGuard projection(GL_PROJECTION);
            LoadPickRegion(GetLetterboxOffset());
            gluPerspective(m_rView.m_fFieldOfView, m_fAspectRatio, m_rView.m_fNear, m_rView.m_fFar);
            StorePickProjection();
        }
    }
    else
    {
        if (picking)
        {
            // No guard is needed here, because the projection is reset and rebuilt just below.
            LoadPickRegion(GetLetterboxOffset());
            gluPerspective(m_rView.m_fFieldOfView, m_fAspectRatio, m_rView.m_fNear, m_rView.m_fFar);
            StorePickProjection();
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(m_rView.m_fFieldOfView, m_fAspectRatio, m_rView.m_fNear, m_rView.m_fFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Looks from the default viewpoint at the origin, about 52 units away, with z up.
        gluLookAt(c_vecDefaultViewpoint.x, c_vecDefaultViewpoint.y, c_vecDefaultViewpoint.z, 0.0,
                  0.0, 0.0, 0.0, 0.0, 1.0);
    }
    glMatrixMode(GL_MODELVIEW);
    m_rView.m_bOrthographic = false;
    CaptureMatrices(picking);
}

void CFbxCamera::DrawGrid()
{
    DrawGroundGrid();
}

// Returns -1 when there is no loaded scene to take an aspect from. A scene that lacks the named
// camera still supplies its general camera aspect.
float CFbxCamera::GetAspectConstraint() const
{
    const CFbxScene* scene = FindActiveFbxScene();
    if (scene == nullptr)
    {
        return -1.0f;
    }
    const std::optional<SFbxCameraView> camera = scene->GetCameraView(m_strCameraName);
    return camera ? camera->m_fAspect : scene->GetCameraAspect();
}

bool CFbxCamera::OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                             bool spaceNavigation)
{
    CProjection::OnLeftPress(x, y, mouse, interactive, spaceNavigation);
    return true;
}

bool CFbxCamera::OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnLeftRelease(x, y, mouse, interactive);
    return true;
}

bool CFbxCamera::OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnMiddlePress(x, y, mouse, interactive);
    return true;
}

bool CFbxCamera::OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnMiddleRelease(x, y, mouse, interactive);
    return true;
}

bool CFbxCamera::OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse,
                             bool interactive, bool& reseat)
{
    CProjection::OnMouseMove(x, y, dx, dy, mouse, interactive, reseat);
    return true;
}

bool CFbxCamera::OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive)
{
    if (FindActiveFbxScene() == nullptr)
    {
        CProjection::OnWheel(x, y, delta, mouse, interactive);
        return true;
    }
    KivSysApp& app = KivSysApp::Get();
    // The division comes first and drops part notches: 240 gives 2 frames, or 10 with Shift, while
    // 60 gives 0 and leaves the timeline alone. A negative delta steps backwards.
    const int frames = delta / c_iWheelNotch * (app.IsShiftDown() ? c_iShiftFrames : 1);
    if (frames != 0)
    {
        app.StepTimeline(frames);
    }
    return true;
}

void CFbxCamera::WriteXml(KivXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    // While an undo is being applied the name is neither written here nor read in ReadXml, so the
    // view keeps the camera it currently shows.
    if (!KivSysApp::Get().IsApplyingUndo())
    {
        xml.WriteString("CameraName", m_strCameraName);
    }
}

bool CFbxCamera::ReadXml(KivXMLInterface& xml)
{
    const bool read = CProjection::ReadXml(xml);
    if (!KivSysApp::Get().IsApplyingUndo())
    {
        m_strCameraName = xml.ReadString("CameraName", "");
    }
    return read;
}
