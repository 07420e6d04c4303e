/*
 * Lets the camera roll by turning it about its own axes instead of world Z. Orbit and IsTrucking
 * only return an answer, while FrameBox sets the step scales and commits a new camera placement.
 */
#include "tree_window/3d_camera/TrackballNavigation.h"

#include "core/KivSysApp.h"

std::unique_ptr<CNavigation> CTrackballNavigation::Clone(KivDisplayObject* camera) const
{
    auto clone = std::make_unique<CTrackballNavigation>(camera);
    clone->Copy(*this);
    // Set after Copy, so the clone holds the camera passed in.
    clone->m_pCamera = camera;
    return clone;
}

KivMatrix3 CTrackballNavigation::Orbit(const KivMatrix3& rotation, float yaw, float pitch) const
{
    // About the camera's own up axis, then its own right axis.
    KivMatrix3 turned = rotation;
    turned.RotateY(yaw);
    turned.RotateX(pitch);
    return turned;
}

bool CTrackballNavigation::IsTrucking() const
{
    return KivSysApp::Get().IsShiftDown();
}

void CTrackballNavigation::FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up)
{
    const KivVec3 back = Cross(right.Normalized(), up.Normalized());
    if (back.LengthSquared() == 0.0f)
    {
        // No orientation can be made of parallel axes.
        CStandardNavigation::FrameBox(box, right, up);
        return;
    }

    const float longest = box.GetLongestSide();
    m_fLongestExtent = longest != 0.0f ? longest : 1.0f;
    m_fTranslationScale = 0.01f * m_fLongestExtent;
    m_fRotationScale = 0.5f;
    const KivMatrix3 rotation(right.Normalized(), up.Normalized(), back);
    // For a box 10 long the camera stands 20 from the pivot, with a translation scale of 0.1.
    Commit(rotation, m_vecPivot + back.Normalized() * (2.0f * longest));
}
