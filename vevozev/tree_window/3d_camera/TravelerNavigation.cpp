/*
 * Moves a camera like a walking visitor: drags walk, look around or strafe, and the wheel tilts.
 * The handlers read the camera matrix, work out a rotation and a position, and hand both to
 * Commit. ResetSteps derives the walking step from the longest extent, so FrameBox stores that
 * extent first. Rows 0, 1 and 2 of a rotation serve as the right, up and back axes.
 */
#include "tree_window/3d_camera/TravelerNavigation.h"

#include "core/KivSysApp.h"
#include "scene/KivMouseState.h"

namespace
{

/// The traveler's steps, in longest extents of the framed box and degrees per pixel.
constexpr float c_fTravelerTranslationStep = 0.0075f;
constexpr float c_fTravelerRotationStep = 0.25f;

/// The wheel tilts this much more slowly than a drag turns.
constexpr float c_fWheelTiltFactor = 0.1f;

KivVec3 Forward(const KivMatrix3& rotation)
{
    return -rotation[2].Normalized();
}

/// The vector without its height, at unit length; zero stays zero.
KivVec3 Level(KivVec3 vector)
{
    vector.z = 0.0f;
    // A view straight up or down gives zero, so a level walk then stays in place.
    return vector.LengthSquared() > 0.0f ? vector.Normalized() : vector;
}

/// `rotation` turned about world Z, then about its own right axis after that turn.
KivMatrix3 Turn(const KivMatrix3& rotation, float yaw, float pitch)
{
    // Multiplying on the right turns in world space, so a level right axis stays level and no roll
    // creeps in.
    const KivMatrix3 turned = rotation * KivMatrix3::Rotation(c_vecUnitZ, yaw);
    return pitch != 0.0f ? turned * KivMatrix3::Rotation(turned[0].Normalized(), pitch) : turned;
}

} // namespace

std::unique_ptr<CNavigation> CTravelerNavigation::Clone(KivDisplayObject* camera) const
{
    auto clone = std::make_unique<CTravelerNavigation>(camera);
    clone->Copy(*this);
    clone->m_pCamera = camera;
    return clone;
}

void CTravelerNavigation::UpdatePivot(const KivVec3& position, const KivMatrix3& rotation)
{
    // Only the length of m_vecCameraToPivot counts here, not its direction.
    m_vecPivot = position + Forward(rotation) * m_vecCameraToPivot.Length();
}

void CTravelerNavigation::ResetSteps()
{
    // A box 20 long gives 0.15 units per pixel.
    m_fTranslationScale = c_fTravelerTranslationStep * m_fLongestExtent;
    m_fRotationScale = c_fTravelerRotationStep;
}

void CTravelerNavigation::OnDrag(const KivMouseState& mouse, float dx, float dy, bool& reseat)
{
    const bool walkButton = mouse.IsButtonDown(KivMouseButton::Left);
    const bool strafeButton = mouse.IsButtonDown(KivMouseButton::Middle);
    const bool shift = KivSysApp::Get().IsShiftDown();
    const float turnStep = m_fRotationScale * m_fCameraRotationScale;

    const KivMatrix4 matrix = GetCameraMatrix();
    KivMatrix3 rotation = matrix.GetAxes();
    rotation.Orthonormalize();
    float move = 0.0f;
    KivVec3 offset;

    if (walkButton && !strafeButton)
    {
        reseat = true;
        rotation = Turn(rotation, -dx * turnStep, 0.0f);
        move = m_fTranslationScale * dy * m_fCameraTranslationScale;
    }
    else if (walkButton && strafeButton)
    {
        reseat = true;
        rotation = Turn(rotation, -dx * turnStep, dy * turnStep);
    }
    else if (strafeButton)
    {
        reseat = true;
        // Half the walking step. Commit below subtracts the offset, so with positive scales a
        // positive dx moves the camera to its right.
        const float step = 0.5f * m_fTranslationScale * m_fCameraTranslationScale;
        if (shift)
        {
            offset = (rotation[0] * -dx + rotation[1] * -dy) * step;
        }
        else
        {
            // Sideways along the ground, up and down along world Z.
            offset = Level(rotation[0]) * (-dx * step) + KivVec3(0.0f, 0.0f, -dy * step);
        }
    }

    // Taken after the turn, so a drag walks along the new heading. Level restores unit length,
    // which keeps the pace the same on a steep view; shift follows the view itself, height
    // included.
    const KivVec3 forward = shift ? Forward(rotation) : Level(Forward(rotation));
    Commit(rotation, matrix.GetTranslation() + forward * move - offset);
}

void CTravelerNavigation::OnWheel(const KivMouseState& /*mouse*/, int delta)
{
    const KivMatrix4 matrix = GetCameraMatrix();
    KivMatrix3 rotation = matrix.GetAxes();
    rotation.Orthonormalize();
    // At a camera scale of 1, a delta of 120 tilts by 0.25 * 120 * 0.1 = 3 degrees.
    const float tilt =
        m_fRotationScale * static_cast<float>(delta) * m_fCameraRotationScale * c_fWheelTiltFactor;
    rotation = rotation * KivMatrix3::Rotation(rotation[0].Normalized(), tilt);
    Commit(rotation, matrix.GetTranslation());
}

void CTravelerNavigation::FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up)
{
    const float longest = box.GetLongestSide();
    m_fLongestExtent = longest != 0.0f ? longest : 1.0f;
    ResetSteps();

    KivVec3 upward = up.Normalized();
    KivVec3 back = Cross(right.Normalized(), upward);
    // With right (1, 0, 0) and up (0, 1, 0), back is (0, 0, 1); the nudge below leans it to about
    // (0, -0.1, 0.995), which has a heading.
    if (std::abs(back.z) == 1.0f)
    {
        // Straight down or up no horizon can be kept.
        upward.z += 0.1f;
        upward = upward.Normalized();
        back = Cross(right.Normalized(), upward).Normalized();
    }
    if (back.LengthSquared() == 0.0f)
    {
        back = {1.0f, -1.0f, 0.0f};
    }
    const KivVec3 position = m_vecPivot + back.Normalized() * (2.0f * longest);
    m_vecCameraToPivot = position - m_vecPivot;
    Commit(LookRotation(position, m_vecPivot), position);
    Realign();
}

void CTravelerNavigation::Realign()
{
    ResetSteps();
    const KivMatrix4 matrix = GetCameraMatrix();
    const KivVec3 position = matrix.GetTranslation();
    // Only the position and view direction go in, so any roll is dropped while the camera keeps
    // its place.
    Commit(LookRotation(position, position - matrix.GetRow(2)), position);
}
