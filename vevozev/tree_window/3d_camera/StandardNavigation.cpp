/*
 * Turns drags and wheel steps into a camera that circles, approaches or moves along with a pivot
 * point. The mouse handlers read the camera matrix, reduce it to a clean rotation and a distance
 * to the pivot, change those or the pivot, and hand the rebuilt placement to Commit. The position
 * is thus derived from the pivot each time, not accumulated. FrameBox sets the scales that later
 * drags use, so that movement suits the size of the scene.
 */
#include "tree_window/3d_camera/StandardNavigation.h"

#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "scene/Kiv3dCamera.h"
#include "scene/KivDisplayObject.h"

namespace
{

/// The closest that zooming brings the camera to the pivot, in longest extents.
constexpr float c_fClosestApproach = 0.001f;

/// The share of a framed box's longest edge that one pixel of panning moves.
constexpr float c_fFramedTranslationStep = 0.01f;
// FrameBox stores this as the rotation scale, and OnDrag multiplies it by the mouse delta: with a
// camera scale of 1, a delta of 10 turns by 5.
constexpr float c_fFramedRotationStep = 0.5f;

/// The camera stands this many longest edges away from a box that it frames.
constexpr float c_fFramingDistance = 2.0f;

float Sign(bool reversed)
{
    return reversed ? -1.0f : 1.0f;
}

// The rows of the rotation are the camera's axes, and the camera looks along its negative Z axis.
KivVec3 Forward(const KivMatrix3& rotation)
{
    return -rotation[2].Normalized();
}

} // namespace

std::unique_ptr<CNavigation> CStandardNavigation::Clone(KivDisplayObject* camera) const
{
    auto clone = std::make_unique<CStandardNavigation>(camera);
    clone->Copy(*this);
    // Set after the copy, so that the clone steers the camera it was given whatever Copy carries
    // over.
    clone->m_pCamera = camera;
    return clone;
}

void CStandardNavigation::UpdatePivot(const KivVec3& position, const KivMatrix3& /*rotation*/)
{
    // The vector runs from the pivot to the camera: a camera at (0, 0, 5) with the pivot at the
    // origin gives (0, 0, 5).
    m_vecCameraToPivot = position - m_vecPivot;
}

void CStandardNavigation::OnWheel(const KivMouseState& /*mouse*/, int delta)
{
    const KivSysApp& app = KivSysApp::Get();
    float zoomSign = Sign(Kiv3dCamera::GetReverseNavigation().m_bZooming);
    // Reversed zooming and a foreign control scheme cancel each other out when both apply.
    if (app.IsForeignControlScheme())
    {
        zoomSign = -zoomSign;
    }

    const KivMatrix4 matrix = GetCameraMatrix();
    const float distance = (m_vecPivot - matrix.GetTranslation()).Length();
    // The change is proportional to the distance. With a camera scale of 1, a delta of 120 and a
    // positive sign, a distance of 10 becomes 11.2; a negative sign makes it 8.8.
    const float scaled = distance * (1.0f + m_fCameraTranslationScale * 0.001f *
                                                static_cast<float>(delta) * zoomSign);
    const float closest = c_fClosestApproach * m_fLongestExtent;

    KivMatrix3 rotation = matrix.GetAxes();
    rotation.Orthonormalize();
    Commit(rotation, m_vecPivot - Forward(rotation) * std::max(scaled, closest));
}

// Yaw about world Z does not alter the height of the right axis, and pitch turns about that very
// axis. A level camera therefore stays level however long the user orbits.
KivMatrix3 CStandardNavigation::Orbit(const KivMatrix3& rotation, float yaw, float pitch) const
{
    // About world Z, then about the turned camera's right axis through the origin.
    const KivMatrix3 turned = rotation * KivMatrix3::Rotation(c_vecUnitZ, yaw);
    return turned * KivMatrix3::Rotation(turned[0].Normalized(), pitch);
}

// Decides what a zoom gesture does: when true the pivot travels with the camera, otherwise only
// the distance to the pivot changes.
bool CStandardNavigation::IsTrucking() const
{
    const KivSysApp& app = KivSysApp::Get();
    return app.IsShiftDown() && !app.IsAltDown();
}

void CStandardNavigation::OnDrag(const KivMouseState& /*mouse*/, float dx, float dy, bool& reseat)
{
    const KivSysApp& app = KivSysApp::Get();
    const SReverseNavigation reverse = Kiv3dCamera::GetReverseNavigation();
    const float rotateSign = Sign(reverse.m_bRotating);
    const float panSign = Sign(reverse.m_bPanning);
    const float zoomSign = Sign(reverse.m_bZooming);
    const float maxSign = Sign(app.IsMaxControlScheme());

    const KivMatrix4 matrix = GetCameraMatrix();
    KivMatrix3 rotation = matrix.GetAxes();
    rotation.Orthonormalize();
    float distance = (m_vecPivot - matrix.GetTranslation()).Length();
    const float closest = c_fClosestApproach * m_fLongestExtent;

    if (app.IsRotateGesture())
    {
        reseat = true;
        const float step = rotateSign * m_fRotationScale * m_fCameraRotationScale;
        rotation = Orbit(rotation, -dx * step, dy * step);
    }
    else if (app.IsZoomGesture(false))
    {
        reseat = true;
        // In the Maya scheme sideways motion counts too, so 10 to the right and 4 up gives -6; the
        // other schemes use the vertical motion alone.
        const float amount = app.GetControlScheme() == KivControlScheme::Maya ? dy - dx : dy;
        if (!IsTrucking())
        {
            distance *= 1.0f + 0.01f * zoomSign * m_fCameraTranslationScale * amount * maxSign;
            // A large delta can make the factor negative, as -150 gives -0.5 at unit scale. The
            // limit keeps the camera on its side of the pivot.
            distance = std::max(distance, closest);
        }
        else if (m_fLongestExtent != 0.0f)
        {
            // After framing a box 10 long from a distance of 20, this is 0.1 * 2.1 * 0.25, or
            // 0.0525 per pixel at unit camera scale. The added 0.1 keeps the step above zero close
            // to the pivot.
            const float step = m_fTranslationScale * (distance / m_fLongestExtent + 0.1f) * 0.25f *
                               m_fCameraTranslationScale;
            m_vecPivot += Forward(rotation) * (-amount * zoomSign * step * maxSign);
        }
    }
    else if (app.IsPanGesture(false))
    {
        reseat = true;
        if (m_fLongestExtent != 0.0f)
        {
            // Nearer the pivot the view shows less, so a pixel moves less.
            const float step = m_fTranslationScale * (distance / m_fLongestExtent + 0.1f) * 0.25f *
                               m_fCameraTranslationScale;
            // The pivot, and the camera with it, moves against the drag, so the scene follows the
            // pointer.
            m_vecPivot += rotation[0] * (panSign * -dx * step);
            m_vecPivot += rotation[1] * (panSign * -dy * step);
        }
    }

    // Whatever the gesture, the pivot ends straight ahead of the camera.
    Commit(rotation, m_vecPivot - Forward(rotation) * distance);
}

void CStandardNavigation::FrameBox(const KivBox& box, const KivVec3& /*right*/,
                                   const KivVec3& /*up*/)
{
    const float longest = box.GetLongestSide();
    // Only the box's size is used; the camera aims at the current pivot, which must be placed
    // beforehand. A box without size counts as 1, because OnDrag divides by this extent.
    m_fLongestExtent = longest != 0.0f ? longest : 1.0f;
    m_fTranslationScale = c_fFramedTranslationStep * m_fLongestExtent;
    m_fRotationScale = c_fFramedRotationStep;

    const KivMatrix4 matrix = GetCameraMatrix();
    KivMatrix3 rotation = matrix.GetAxes();
    rotation.Orthonormalize();
    // An angle of zero means that the axes are those of the world, which would have the camera
    // look straight down Z.
    if (matrix.ToAxisAngle().w == 0.0f)
    {
        // A camera never turned looks horizontally along (1, 1, 0).
        rotation = {};
        rotation.RotateX(90.0f);
        rotation.RotateY(-45.0f);
    }
    Commit(rotation, m_vecPivot - Forward(rotation) * (c_fFramingDistance * longest));
}

void CStandardNavigation::Realign()
{
    // Here the position is kept and the rotation follows from it. Afterwards the pivot lies
    // straight ahead, so the next zoom does not make the camera jump sideways.
    const KivVec3 position = GetCameraMatrix().GetTranslation();
    Commit(LookRotation(position, m_vecPivot), position);
}

void CStandardNavigation::DrawPivot(float size) const
{
    const KivGlMatrixGuard matrix;
    const KivGlAttribGuard state(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT |
                                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLineWidth(1.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The pivot is given in the parent's space, so the parent's matrix must be applied before the
    // translation.
    glMultMatrixf(m_matParent.Data());
    GlTranslate(m_vecPivot);

    const auto drawCross = [size]
    {
        const KivGlPrimitiveGuard lines(GL_LINES);
        for (const KivVec3& axis : {c_vecUnitX, c_vecUnitY, c_vecUnitZ})
        {
            GlVertex(axis * -size);
            GlVertex(axis * size);
        }
    };

    // Faint where the scene hides it, solid where it is in front.
    glDepthMask(GL_FALSE);
    // Without the depth test the whole cross is drawn faintly; the second pass then covers just
    // the parts that nothing hides.
    glDisable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 0.1f);
    drawCross();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawCross();
}
