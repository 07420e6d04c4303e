// C3dDisplaySystem: framing, replacing projections, and the queries that the window makes.

#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "tree_window/3d_display_system/SceneBounds.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "scene/Kiv3dCamera.h"
#include "scene/QtGuiLayer.h"
#include "tree_window/3d_camera/Camera.h"
#include "tree_window/3d_camera/OrthoProjection.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/ScreenSpaceTranslation.h"

#include <GL/glu.h>

namespace
{

/// How much an empty scene's framing is wider than the default extents.
constexpr float c_fEmptySceneScale = 5.0f;

/// The largest size that a length is said to project to, in pixels.
constexpr float c_fMaxProjectedSize = 1000000.0f;

// A zero vector comes back unchanged, because normalizing it would divide by its zero length. The
// callers scale their vectors by the size of a box, so a box without size produces such a vector.
KivVec3 NormalizedUnlessZero(const KivVec3& vector)
{
    return vector.Length() > 0.0f ? vector.Normalized() : vector;
}

// Half the new size is taken on each side of the centre, so the box grows without moving. With
// factor 5 a side from 0 to 2 has centre 1 and half size 2 * 2.5 = 5, and becomes -4 to 6.
KivBox ScaledAboutCentre(const KivBox& box, float factor)
{
    const KivVec3 centre = box.GetCenter();
    const KivVec3 half = box.GetSize() * (0.5f * factor);
    return {centre - half, centre + half};
}

} // namespace

// Size here is the sum of the three box sides, so a 1 x 1 x 10 rod (12) beats a 3 x 3 x 3 cube
// (9). Objects that don't count towards the extents, or that have no bounds, are passed over. The
// result is null when none is left, so callers must test it.
KivDisplayObject*
C3dDisplaySystem::FindLargestObject(const std::vector<KivDisplayObject*>& objects) const
{
    KivDisplayObject* largest = nullptr;
    float largestSum = 0.0f;
    for (KivDisplayObject* object : objects)
    {
        const KivBox& box = object->GetBoundingBox();
        if (!object->ContributesToExtents() || !HasBounds(box))
        {
            continue;
        }
        const KivVec3 size = box.GetSize();
        const float sum = size.x + size.y + size.z;
        // The test for a missing largest lets the first usable object win even when its sum is 0.
        // The strict comparison then keeps the earlier of two equal objects.
        if (!largest || sum > largestSum)
        {
            largest = object;
            largestSum = sum;
        }
    }
    return largest;
}

// Recomputes the scene extents and frames them in the current viewport, or in each viewport if
// asked. The view direction and up vector come from the largest object when there is one. If
// objects exist but none is usable, the defaults below and the unscaled extents are used.
void C3dDisplaySystem::ZoomAll(bool allViewports)
{
    m_boxSceneExtents = ComputeExtents();
    KivVec3 direction(1.0f, -1.0f, 0.0f);
    KivVec3 up(0.25f, 0.25f, 1.0f);

    std::vector<KivDisplayObject*> objects;
    for (KivDisplayObject* object : m_vObjects)
    {
        object->CollectObjects(objects);
    }
    if (objects.empty())
    {
        m_boxSceneExtents = ScaledAboutCentre(m_boxSceneExtents, c_fEmptySceneScale);
    }
    else if (const KivDisplayObject* largest = FindLargestObject(objects))
    {
        largest->GetViewVectors(direction, up);
        const float size = m_boxSceneExtents.GetLongestSide();
        // The horizontal part of the direction is always the diagonal (1, -1), and only z comes
        // from the object. The size cancels out when normalized: with z = 0.5 and size 10, (10,
        // -10, 5) has length 15 and becomes (0.67, -0.67, 0.33). Size 0 leaves a zero vector.
        direction = NormalizedUnlessZero({size, -size, size * direction.z});
        // Weighting z by 2 and x and y by 0.1 pulls the up vector towards the vertical. An up of
        // (0, 1, 1) becomes about (0, 0.05, 1) after normalizing.
        up = NormalizedUnlessZero({0.1f * size * up.x, 0.1f * size * up.y, 2.0f * size * up.z});
    }

    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        if (allViewports || viewport == m_iCurrentViewport)
        {
            // The extents must be set first, since FrameExtents is given only the directions and
            // the bias, not a box.
            m_apProjections[viewport]->SetExtents(m_boxSceneExtents);
            m_apProjections[viewport]->FrameExtents(direction, up, m_fZoomBias);
        }
    }

    m_bViewChanged = true;
    // Clipping is left alone for an empty scene and while a document is still being read, when the
    // extents may cover only part of the scene.
    if (!m_vObjects.empty() && !KivSysApp::Get().IsReadingDocument())
    {
        SetAutoClipFromExtents();
    }
    ApplyIconSettings();
    KivSysApp::Get().RequestRedraw();
}

// Frames the world boxes of the selected objects together with the bounds of the selected
// generators. Without any bounds it returns before a projection is touched, but m_boxSceneExtents
// has been recomputed by then.
void C3dDisplaySystem::ZoomSelected(bool allViewports)
{
    m_boxSceneExtents = ComputeExtents();

    std::vector<KivDisplayObject*> selected;
    for (KivDisplayObject* object : m_vObjects)
    {
        object->CollectSelected(selected);
    }
    KivBox selection;
    for (const KivDisplayObject* object : selected)
    {
        const KivBox box = object->GetWorldBoundingBox();
        if (HasBounds(box))
        {
            selection.Extend(box);
        }
    }
    if (m_pTreeModel)
    {
        if (const KivBox generators = m_pTreeModel->GetSelectedGeneratorBounds();
            HasBounds(generators))
        {
            selection.Extend(generators);
        }
    }
    if (!HasBounds(selection))
    {
        return;
    }

    // A scene that is flat along an axis gets a thickness of 0.2 there before the clipping is
    // derived from the extents. A floor with z from 0 to 0 becomes -0.1 to 0.1.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (m_boxSceneExtents.m_vecMin[axis] == m_boxSceneExtents.m_vecMax[axis])
        {
            m_boxSceneExtents.m_vecMin[axis] -= 0.1f;
            m_boxSceneExtents.m_vecMax[axis] += 0.1f;
        }
    }

    KivVec3 direction = c_vecUnitX;
    KivVec3 up(0.0f, 1.0f, 2.0f);
    // The selection may consist of generators alone, and then no object is found and the default
    // direction and up vector stay. This test also guarantees that selected isn't empty when
    // front() is called inside the block.
    if (const KivDisplayObject* largest = FindLargestObject(selected))
    {
        largest->GetViewVectors(direction, up);
        const float scale = 0.1f * selection.GetLongestSide();
        const KivMatrix4 world = selected.front()->GetWorldMatrix();
        direction = NormalizedUnlessZero(world.TransformDirection(direction * scale));
        up = NormalizedUnlessZero(world.TransformDirection(up * scale));
    }

    if (!m_vObjects.empty())
    {
        SetAutoClipFromExtents();
    }
    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        if (allViewports || viewport == m_iCurrentViewport)
        {
            m_apProjections[viewport]->FrameBox(selection, direction, up, m_fZoomBias);
        }
    }
    m_bViewChanged = true;
}

// ---- Projections

std::unique_ptr<CProjection> C3dDisplaySystem::MakeProjection(int viewport, EProjectionType type,
                                                              Kiv3dCamera* camera) const
{
    // The projections keep the viewport's grid and record, which live as long as this does.
    auto& grid = const_cast<KivGrid&>(m_aGrids[viewport]);
    auto& view = const_cast<SViewRecord&>(m_aViews[viewport]);
    // A SceneCamera type without a camera falls through to CreateProjection, so callers that want
    // a particular camera must pass it.
    if (type == EProjectionType::SceneCamera && camera)
    {
        return std::make_unique<CCamera>(camera, grid, view);
    }
    return CreateProjection(type, grid, view);
}

// Takes ownership of the new projection and destroys the old one, so references to the old one
// dangle after this call. The background setting is carried over. The extents may be a reference
// into the old projection, which is why they are copied into the new one before the assignment.
void C3dDisplaySystem::ReplaceProjection(int viewport, std::unique_ptr<CProjection> projection,
                                         const KivBox& extents)
{
    projection->SetShowBackground(m_apProjections[viewport]->GetShowBackground());
    projection->SetExtents(extents);
    m_apProjections[viewport] = std::move(projection);
}

// Works on the current viewport. Choosing the type already shown does nothing, except for
// SceneCamera and FbxCamera, where the same type can still mean another camera or file.
void C3dDisplaySystem::SetProjectionType(EProjectionType type, Kiv3dCamera* camera,
                                         const char* file)
{
    const int viewport = m_iCurrentViewport;
    CProjection& old = *m_apProjections[viewport];
    const EProjectionType oldType = old.GetProjectionType();
    if (type == oldType && type != EProjectionType::SceneCamera &&
        type != EProjectionType::FbxCamera)
    {
        return;
    }
    // This copy and oldType are taken now because old is destroyed as soon as ReplaceProjection
    // runs.
    const KivBox extents = old.GetExtents();

    switch (type)
    {
    case EProjectionType::Perspective:
        ReplaceProjection(viewport, MakeProjection(viewport, type, nullptr), extents);
        m_iSelectedCount > 0 ? ZoomSelected(false) : ZoomAll(false);
        // Framing the scene changes how it is seen, not the extents that the old view kept.
        m_apProjections[viewport]->SetExtents(extents);
        return;
    case EProjectionType::SceneCamera:
        // A camera given by the caller is used as it is. The rest of this case looks for one in
        // the scene, and falls back to a framed perspective view if there is none.
        if (camera)
        {
            break;
        }
        RefreshSceneCameras();
        if (m_vSceneCameras.empty())
        {
            if (oldType != EProjectionType::Perspective)
            {
                ReplaceProjection(viewport,
                                  MakeProjection(viewport, EProjectionType::Perspective, nullptr),
                                  extents);
            }
            ZoomAll(false);
            m_apProjections[viewport]->SetExtents(extents);
            return;
        }
        // The view already looks through a scene camera, and the caller named no other, so it is
        // kept rather than switched to the first in the list.
        if (oldType == EProjectionType::SceneCamera)
        {
            return;
        }
        camera = m_vSceneCameras.front();
        break;
    default:
        break;
    }

    std::unique_ptr<CProjection> projection = MakeProjection(viewport, type, camera);
    if (type == EProjectionType::FbxCamera && file)
    {
        projection->SetCameraName(file);
    }
    ReplaceProjection(viewport, std::move(projection), extents);
}

// Unlike SetProjectionType, this replaces the projection even if the type is the same, and gives
// it freshly computed scene extents instead of the old view's. Framing is left out while an undo
// is being applied.
void C3dDisplaySystem::SetViewportProjection(int viewport, EProjectionType type)
{
    ReplaceProjection(viewport, MakeProjection(viewport, type, nullptr), ComputeExtents());
    if (type == EProjectionType::Perspective && !KivSysApp::Get().IsApplyingUndo())
    {
        m_iSelectedCount > 0 ? ZoomSelected(false) : ZoomAll(false);
    }
}

// The camera list is rebuilt before the search, so renamed or removed cameras can't match. If
// several cameras share the name, the first in scene order is used.
void C3dDisplaySystem::SetCameraByName(const std::string& name)
{
    RefreshSceneCameras();
    const auto found = std::ranges::find_if(m_vSceneCameras, [&](const Kiv3dCamera* camera)
                                            { return camera->GetName() == name; });
    if (found == m_vSceneCameras.end())
    {
        ReportError("Camera '%s' not found (projection unchanged)\n", name.c_str());
        return;
    }
    const int viewport = m_iCurrentViewport;
    ReplaceProjection(viewport, MakeProjection(viewport, EProjectionType::SceneCamera, *found),
                      m_apProjections[viewport]->GetExtents());
}

void C3dDisplaySystem::SetCameraByPointer(Kiv3dCamera* camera)
{
    RefreshSceneCameras();
    // The pointer is only compared here, not followed, so one that no longer belongs to the scene
    // is rejected without being read.
    if (std::ranges::find(m_vSceneCameras, camera) == m_vSceneCameras.end())
    {
        ReportError("Camera not found (projection unchanged)\n");
        return;
    }
    const int viewport = m_iCurrentViewport;
    ReplaceProjection(viewport, MakeProjection(viewport, EProjectionType::SceneCamera, camera),
                      m_apProjections[viewport]->GetExtents());
}

// Rebuilds the list from the whole object tree. The pointers are not owned and hold only as long
// as the scene stays unchanged, so the methods here refresh the list before they use it.
void C3dDisplaySystem::RefreshSceneCameras()
{
    m_vSceneCameras.clear();
    std::vector<KivDisplayObject*> objects;
    for (KivDisplayObject* object : m_vObjects)
    {
        object->CollectObjects(objects);
    }
    for (KivDisplayObject* object : objects)
    {
        if (auto* camera = dynamic_cast<Kiv3dCamera*>(object))
        {
            m_vSceneCameras.push_back(camera);
        }
    }
}

// Appends to the caller's vector without clearing it. A camera shown in two viewports is added
// twice.
void C3dDisplaySystem::GetProjectionCameras(std::vector<Kiv3dCamera*>& cameras) const
{
    for (const auto& projection : m_apProjections)
    {
        if (projection->GetProjectionType() != EProjectionType::Perspective &&
            projection->GetCamera())
        {
            cameras.push_back(projection->GetCamera());
        }
    }
}

EProjectionType C3dDisplaySystem::GetCurrentProjectionType() const
{
    return m_apProjections[m_iCurrentViewport]->GetProjectionType();
}

Kiv3dCamera* C3dDisplaySystem::GetCurrentCamera() const
{
    return m_apProjections[m_iCurrentViewport]->GetCamera();
}

bool C3dDisplaySystem::IsCurrentProjectionOrthographic() const
{
    return m_apProjections[m_iCurrentViewport]->IsOrthographic();
}

void C3dDisplaySystem::ToggleBackground()
{
    CProjection& projection = *m_apProjections[m_iCurrentViewport];
    projection.SetShowBackground(!projection.GetShowBackground());
}

void C3dDisplaySystem::NavigationCommand(int command)
{
    CProjection& projection = *m_apProjections[m_iCurrentViewport];
    switch (command)
    {
    case 0:
        projection.CopyView();
        break;
    case 1:
        projection.PasteView();
        break;
    case 2:
        projection.RestoreView();
        break;
    default:
        return;
    }
    KivSysApp::Get().RequestRedraw();
}

// Uses the viewport drawn last, not the current one, as GetProjectedSize does. The selection is
// cleared before the pivot moves to the picked point.
void C3dDisplaySystem::FocusOnPickPoint()
{
    KivSysApp::Get().SelectAll(false);
    m_apProjections[m_iDrawnViewport]->SetPivot(m_vecPickPoint);
    KivSysApp::Get().RequestRedraw();
}

bool C3dDisplaySystem::IsManipulating() const
{
    return m_pNodeManipulator->IsDragging() || m_pScreenTranslation->IsActive();
}

// ---- Queries in pixels

int C3dDisplaySystem::GetProjectedSize(const KivVec3& point, float length) const
{
    if (point == KivVec3() && length == 0.0f)
    {
        return 0;
    }
    const SViewRecord& view = m_aViews[m_iDrawnViewport];
    // The length is laid along the view's up vector, so that it isn't foreshortened by pointing
    // towards the viewer. Both ends are projected and their distance is measured on the screen.
    const KivVec3 tip = point + view.m_vecUp * length;
    std::array<double, 3> base{};
    std::array<double, 3> top{};
    if (gluProject(point.x, point.y, point.z, view.m_adModelview.data(), view.m_adProjection.data(),
                   view.m_aiViewport.data(), &base[0], &base[1], &base[2]) != GL_TRUE ||
        gluProject(tip.x, tip.y, tip.z, view.m_adModelview.data(), view.m_adProjection.data(),
                   view.m_aiViewport.data(), &top[0], &top[1], &top[2]) != GL_TRUE)
    {
        return 0;
    }
    const double distance = std::hypot(top[0] - base[0], top[1] - base[1]);
    // The cap comes before the cast because a double too large for an int has no defined
    // conversion. The fraction is dropped: ends 3 and 4 pixels apart in x and y give 5, and a
    // distance of 12.9 gives 12.
    return static_cast<int>(std::min(distance, static_cast<double>(c_fMaxProjectedSize)));
}

std::array<KivVec3, 2> C3dDisplaySystem::ComputeAutomaticForceLocation() const
{
    // The stored mouse position is already in window pixels, so no viewport origin is added.
    if (const auto ray = MouseRay(m_cMouseState.GetX(), m_cMouseState.GetY(), false))
    {
        return *ray;
    }
    KivPrintf("<warning> Failed to compute automatic force location\n");
    return {KivVec3(0.0f, -10.0f, 0.0f), KivVec3(0.0f, 10.0f, 0.0f)};
}

// Returns the world points under a pixel of the current viewport on the near plane (first) and the
// far plane (second). The result is empty if the matrices can't be inverted.
std::optional<std::array<KivVec3, 2>> C3dDisplaySystem::MouseRay(int x, int y,
                                                                 bool inViewport) const
{
    const SViewRecord& view = m_aViews[m_iCurrentViewport];
    if (inViewport)
    {
        // gluUnProject expects window pixels. With the viewport's origin at (400, 300), a local
        // (10, 20) becomes (410, 320).
        x += view.m_aiViewport[0];
        y += view.m_aiViewport[1];
    }
    std::array<KivVec3, 2> ends;
    for (int end = 0; end < 2; ++end)
    {
        std::array<double, 3> world{};
        // The loop counter doubles as the window depth: 0 is the near plane and 1 the far plane.
        if (gluUnProject(x, y, end, view.m_adModelview.data(), view.m_adProjection.data(),
                         view.m_aiViewport.data(), &world[0], &world[1], &world[2]) != GL_TRUE)
        {
            return std::nullopt;
        }
        ends[end] = {static_cast<float>(world[0]), static_cast<float>(world[1]),
                     static_cast<float>(world[2])};
    }
    return ends;
}
