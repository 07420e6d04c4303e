/*
 * Holds the state and the camera handling that the navigation schemes share. A scheme hands a new
 * rotation and position to `Commit`, which puts them on the camera and then lets the scheme adjust
 * its pivot. Pivot changes from outside and scene scaling go the other way: the pivot is set
 * first, then the scheme's `Realign` adapts the camera. The pivot, the framed box and the step
 * sizes go into documents, while the camera pointer, the camera's own scales and the parent matrix
 * do not.
 */
#include "tree_window/3d_camera/Navigation.h"

#include "scene/KivDisplayObject.h"
#include "tree_window/3d_camera/StandardNavigation.h"
#include "tree_window/3d_camera/TrackballNavigation.h"
#include "tree_window/3d_camera/TravelerNavigation.h"
#include "xml/KivXMLInterface.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace
{

constexpr double c_dDegreesPerRadian = 180.0 / std::numbers::pi;

} // namespace

// A number outside the enumeration, which a document could supply, also ends up as Standard, so
// the result is not null.
std::unique_ptr<CNavigation> CNavigation::Create(EType type, KivDisplayObject* camera)
{
    switch (type)
    {
    case EType::Trackball:
        return std::make_unique<CTrackballNavigation>(camera);
    case EType::Traveler:
        return std::make_unique<CTravelerNavigation>(camera);
    case EType::Standard:
        break;
    }
    return std::make_unique<CStandardNavigation>(camera);
}

// The camera pointer is copied too, so afterwards both schemes move the same camera; `Clone` is
// the way to a scheme for another one.
void CNavigation::Copy(const CNavigation& other)
{
    m_vecPivot = other.m_vecPivot;
    m_boxExtents = other.m_boxExtents;
    m_pCamera = other.m_pCamera;
    m_fTranslationScale = other.m_fTranslationScale;
    m_fRotationScale = other.m_fRotationScale;
    m_fLongestExtent = other.m_fLongestExtent;
    m_fCameraTranslationScale = other.m_fCameraTranslationScale;
    m_fCameraRotationScale = other.m_fCameraRotationScale;
    m_vecCameraToPivot = other.m_vecCameraToPivot;
    m_matParent = other.m_matParent;
}

// The pivot has to be in place first, because the Standard scheme's `Realign` looks at it.
void CNavigation::SetPivotAndRealign(const KivVec3& pivot)
{
    SetPivot(pivot);
    Realign();
}

void CNavigation::SetScales(float translation, float rotation)
{
    m_fCameraTranslationScale = translation;
    m_fCameraRotationScale = rotation;
}

void CNavigation::GetScales(float& translation, float& rotation) const
{
    translation = m_fCameraTranslationScale;
    rotation = m_fCameraRotationScale;
}

KivMatrix4 CNavigation::GetCameraMatrix() const
{
    assert(m_pCamera != nullptr && "m_pDisplayObject");
    return m_pCamera->GetMatrix();
}

// Orthonormalizing keeps rounding errors from piling up over many small turns. The pivot update
// comes last and gets the cleaned axes, not the `rotation` passed in, so that it agrees with the
// matrix the camera now has.
void CNavigation::Commit(const KivMatrix3& rotation, const KivVec3& position)
{
    assert(m_pCamera != nullptr && "m_pDisplayObject");
    KivMatrix4 matrix(rotation, position);
    matrix.Orthonormalize();
    m_pCamera->SetMatrix(matrix);
    UpdatePivot(position, matrix.GetAxes());
}

KivMatrix3 CNavigation::LookRotation(const KivVec3& from, const KivVec3& to)
{
    // The vector points backwards, from the target to the eye, as the camera's back axis does.
    const KivVec3 away = from - to;
    const double horizontal = std::hypot(away.x, away.y);
    // With no horizontal distance the pitch would divide by zero, so both angles become 0 and the
    // result is the level view along -X.
    const bool overhead = away.x == 0.0f && away.y == 0.0f;
    const double yaw = overhead ? 0.0 : std::atan2(away.y, away.x) * c_dDegreesPerRadian;
    const double pitch = overhead ? 0.0 : std::atan(away.z / horizontal) * c_dDegreesPerRadian;

    // The home orientation looks along +X with +Z up; pitch it, then turn it about world Z.
    KivMatrix3 home;
    home.RotateX(90.0f);
    home.RotateY(-90.0f);
    // Yaw belongs to the backward vector, hence the half turn. From (10, 0, 10) to the origin, yaw
    // is 0 and pitch 45; the turn of -180 about Z then swings the home view from +X to -X, towards
    // the target.
    return home * KivMatrix3::Rotation(c_vecUnitY, static_cast<float>(pitch)) *
           KivMatrix3::Rotation(c_vecUnitZ, static_cast<float>(yaw - 180.0));
}

// Scaling both points keeps their proportions: with factor 2, a camera at x = 10 and a pivot at x
// = 4 move to 20 and 8. `Realign` must follow, as it works from the new positions.
void CNavigation::ScaleScene(float factor)
{
    assert(m_pCamera != nullptr && "m_pDisplayObject");
    m_vecPivot = m_vecPivot * factor;
    m_pCamera->SetTranslation(m_pCamera->GetTranslation() * factor);
    m_pCamera->MarkMatrixDirty();
    Realign();
}

// The key strings are the document format and must match those in `ReadXml`.
void CNavigation::WriteXml(KivXMLInterface& xml) const
{
    xml.WriteFloat("m_vecPivot_0", m_vecPivot.x);
    xml.WriteFloat("m_vecPivot_1", m_vecPivot.y);
    xml.WriteFloat("m_vecPivot_2", m_vecPivot.z);
    xml.WriteFloat("m_boxExtents_min_0", m_boxExtents.m_vecMin.x);
    xml.WriteFloat("m_boxExtents_min_1", m_boxExtents.m_vecMin.y);
    xml.WriteFloat("m_boxExtents_min_2", m_boxExtents.m_vecMin.z);
    xml.WriteFloat("m_boxExtents_max_0", m_boxExtents.m_vecMax.x);
    xml.WriteFloat("m_boxExtents_max_1", m_boxExtents.m_vecMax.y);
    xml.WriteFloat("m_boxExtents_max_2", m_boxExtents.m_vecMax.z);
    xml.WriteFloat("m_fTranslationScale", m_fTranslationScale);
    xml.WriteFloat("m_fRotationScale", m_fRotationScale);
    xml.WriteFloat("m_fLongestExtent", m_fLongestExtent);
    xml.WriteFloat("m_vecCameraToPivot_0", m_vecCameraToPivot.x);
    xml.WriteFloat("m_vecCameraToPivot_1", m_vecCameraToPivot.y);
    xml.WriteFloat("m_vecCameraToPivot_2", m_vecCameraToPivot.z);
}

// Each missing key falls back on its own, so an element without any of them gives a pivot at the
// origin, a box from -1 to 1 and steps of 1 and 0.5.
void CNavigation::ReadXml(KivXMLInterface& xml)
{
    m_vecPivot = {xml.ReadFloat("m_vecPivot_0", 0.0f), xml.ReadFloat("m_vecPivot_1", 0.0f),
                  xml.ReadFloat("m_vecPivot_2", 0.0f)};
    m_boxExtents = {
        {xml.ReadFloat("m_boxExtents_min_0", -1.0f), xml.ReadFloat("m_boxExtents_min_1", -1.0f),
         xml.ReadFloat("m_boxExtents_min_2", -1.0f)},
        {xml.ReadFloat("m_boxExtents_max_0", 1.0f), xml.ReadFloat("m_boxExtents_max_1", 1.0f),
         xml.ReadFloat("m_boxExtents_max_2", 1.0f)}};
    m_fTranslationScale = xml.ReadFloat("m_fTranslationScale", 1.0f);
    m_fRotationScale = xml.ReadFloat("m_fRotationScale", 0.5f);
    m_fLongestExtent = xml.ReadFloat("m_fLongestExtent", 1.0f);
    m_vecCameraToPivot = {xml.ReadFloat("m_vecCameraToPivot_0", 0.0f),
                          xml.ReadFloat("m_vecCameraToPivot_1", 0.0f),
                          xml.ReadFloat("m_vecCameraToPivot_2", 0.0f)};
}
