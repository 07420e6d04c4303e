/*
 * Flies a camera along random paths around a box. Animate is the driver: it starts a new path when
 * the current one has run out, drifts the viewpoint and the target, and stores the resulting
 * placement as the matrices that SetupView later turns into a view. Its time must come from one
 * running clock, because both the drift and the swing are computed from it.
 */
#include "tree_window/3d_camera/DemoCamera.h"

#include "scene/ViewRecord.h"

#include <cmath>
#include <ctime>
#include <numbers>

namespace
{

constexpr float c_fDemoFieldOfView = 45.0f;

} // namespace

// The swing on z has half the amplitude of x and y: a radius of 10 moves the point by up to 10
// sideways and 5 in height.
KivVec3 CDemoCamera::SOscillator::At(float time) const
{
    return m_vecBase + KivVec3(std::cos(time * m_vecFrequencies.x) * m_fRadius,
                               std::sin(time * m_vecFrequencies.y) * m_fRadius,
                               0.5f * std::sin(time * m_vecFrequencies.z) * m_fRadius);
}

CDemoCamera::CDemoCamera() : m_cRandom(static_cast<uint32_t>(std::time(nullptr)))
{
    KivBase::SetName("Demo camera");
    AddTransformProperties(true, true, true);
    SetBoundingBox({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
}

KivGuid CDemoCamera::GetClassId() const
{
    return {{0x176F12DE, 0x407A9231, 0xA46BCDAE, 0x9C9BCA86}};
}

// The world matrix places the camera in the scene, so its inverse is what takes scene points into
// the view.
void CDemoCamera::SetupView(SViewRecord& view)
{
    const KivMatrix4 world = GetWorldMatrix();
    view.m_matViewToWorld = world;
    view.m_matModelview = world;
    view.m_matModelview.Invert();
    view.m_fFieldOfView = c_fDemoFieldOfView;
    view.m_bAutoClipPlanes = true;
}

void CDemoCamera::OnButtonPress(const KivMouseState& /*mouse*/)
{
    // Zero lies before any positive time, so the check in Animate finds the path expired.
    m_fNextPathTime = 0.0f;
}

// The order of the draws is part of the result: adding, removing or swapping one changes the paths
// that a given seed produces.
void CDemoCamera::StartPath(float time, const KivBox& box)
{
    const float longest = box.GetLongestSide();
    const KivVec3 centre = box.GetCenter();
    const KivVec3 size = box.GetSize();
    CRandomStream& random = m_cRandom;
    const auto cube = [](float value) { return value * value * value; };

    const float angle = 2.0f * std::numbers::pi_v<float> * random.Next();
    // A draw of 0.5 puts the viewpoint at 1.35 times the longest side from the centre.
    const float radius = longest * ((random.Next() - 0.5f) + 1.35f);
    m_sViewpoint.m_vecBase.x = centre.x + std::cos(angle) * radius;
    m_sViewpoint.m_vecBase.y = centre.y + std::sin(angle) * radius;
    m_sViewpoint.m_vecBase.z = box.m_vecMin.z + size.z * random.Next();
    m_sViewpoint.m_vecVelocity.x = random.Range(-0.05f * longest, 0.05f * longest);
    m_sViewpoint.m_vecVelocity.y = random.Range(-0.05f * longest, 0.05f * longest);
    m_sViewpoint.m_vecVelocity.z = random.Range(-0.05f * longest, 0.05f * longest);
    // Cubing keeps the sign but shrinks small values strongly: 0.2 becomes 0.008, so the viewpoint
    // swings slowly.
    m_sViewpoint.m_vecFrequencies.x = cube(0.4f * random.Next() - 0.2f);
    m_sViewpoint.m_vecFrequencies.y = cube(0.4f * random.Next() - 0.2f);
    m_sViewpoint.m_vecFrequencies.z = cube(0.1f * random.Next() - 0.05f);
    m_sViewpoint.m_fRadius = random.Range(0.1f * longest, 0.25f * longest);

    m_sTarget.m_vecBase.x = random.Range(centre.x - 0.05f * size.x, centre.x + 0.05f * size.x);
    m_sTarget.m_vecBase.y = random.Range(centre.y - 0.05f * size.y, centre.y + 0.05f * size.y);
    m_sTarget.m_vecBase.z = centre.z - 0.15f * size.z + 0.075f * size.z * random.Next();
    m_sTarget.m_vecVelocity.x = random.Range(-0.01f * longest, 0.01f * longest);
    m_sTarget.m_vecVelocity.y = random.Range(-0.01f * longest, 0.01f * longest);
    m_sTarget.m_vecVelocity.z = random.Range(-0.0025f * longest, 0.0025f * longest);
    m_sTarget.m_vecFrequencies.x = 0.1f * random.Next() - 0.05f;
    m_sTarget.m_vecFrequencies.y = 0.1f * random.Next() - 0.05f;
    m_sTarget.m_vecFrequencies.z = 0.1f * random.Next() - 0.05f;
    m_sTarget.m_fRadius = random.Range(0.0f, 0.05f * longest);

    // One more draw keeps the stream in step with paths made before.
    random.Next();

    // Setting the last time here makes the first drift step of the new path zero.
    m_fLastTime = time;
    m_fNextPathTime = time + c_fPathDuration;
}

void CDemoCamera::Animate(float time, KivBox box)
{
    if (!box.IsValid())
    {
        return;
    }
    // Keeps the flight's box above the ground plane. A box from -5 to -2 in z becomes flat at 0;
    // the caller's box is a copy and does not change.
    box.m_vecMin.z = std::max(box.m_vecMin.z, 0.0f);
    if (box.m_vecMax.z < box.m_vecMin.z)
    {
        box.m_vecMax.z = box.m_vecMin.z;
    }
    if (m_fNextPathTime < time)
    {
        StartPath(time, box);
    }

    const float elapsed = time - m_fLastTime;
    m_sViewpoint.m_vecBase += m_sViewpoint.m_vecVelocity * elapsed;
    m_sTarget.m_vecBase += m_sTarget.m_vecVelocity * elapsed;
    m_fLastTime = time;

    const KivVec3 viewpoint = m_sViewpoint.At(time);
    const KivVec3 target = m_sTarget.At(time);
    KivMatrix4 view;
    // LookAt yields a view matrix, while the object stores its placement, hence the inversion.
    view.LookAt(viewpoint, target, c_vecUnitZ);
    view.Invert();
    SetMatrix(view);
    SetWorldMatrix(view);
}
