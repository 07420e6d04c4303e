// C3dDisplaySystem: recording the points of a hand-drawn stroke, which the window turns into a
// branch.

#include "tree_window/3d_display_system/3dDisplaySystem.h"

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/NodeRequests.h"
#include "nodes/StartNode.h"
#include "tree_window/3d_camera/Projection.h"

#include <GL/glu.h>

namespace
{

/// The part of a forked node that is its second strand.
constexpr int c_iSecondStrand = 2;

// The normal is the cross product of the two edges that leave `origin`. When the three points lie
// on one line or coincide, that product has no length and cannot be normalized, so the plane falls
// back to a horizontal one through `origin`.
KivPlane PlaneThrough(const KivVec3& origin, const KivVec3& first, const KivVec3& second)
{
    const KivVec3 normal = Cross(first - origin, second - origin);
    return KivPlane::Through(origin, normal.Length() > 0.0f ? normal.Normalized() : c_vecUnitZ);
}

// Runs from the first end toward the second and gives the point where that line meets the plane,
// or nothing when `IntersectRay` reports no hit.
std::optional<KivVec3> HitPlane(const KivPlane& plane, const std::array<KivVec3, 2>& ends)
{
    const KivVec3 along = ends[1] - ends[0];
    // Coinciding ends leave a zero direction, which must not be normalized.
    const KivRay ray = {ends[0], along.Length() > 0.0f ? along.Normalized() : along};
    KivVec3 point;
    float distance = 0.0f;
    if (!plane.IntersectRay(ray, point, distance))
    {
        return std::nullopt;
    }
    return point;
}

} // namespace

// Decides where a stroke starts and on which plane its later points lie. `AddStrokePoint` relies
// on the plane, the first point and the minimum spacing set here.
void C3dDisplaySystem::BeginStroke(KivDisplayObject* picked)
{
    m_pStrokeNode = nullptr;
    const SViewRecord& view = m_aViews[m_iCurrentViewport];
    const CProjection& projection = *m_apProjections[m_iCurrentViewport];
    if (!m_cMouseState.IsButtonDown(KivMouseButton::Left))
    {
        m_bStroking = false;
        return;
    }
    const auto [x, y] = projection.GetMousePosition();

    auto* node = dynamic_cast<CNode*>(picked);
    if (node && node->SupportsCurveEditing())
    {
        m_pStrokeNode = node;
        std::array<double, 3> world{};
        // The mouse position is relative to the viewport, while gluUnProject expects window
        // coordinates, so the viewport's corner is added first.
        if (gluUnProject(x + view.m_aiViewport[0], y + view.m_aiViewport[1], m_fPickedDepth,
                         view.m_adModelview.data(), view.m_adProjection.data(),
                         view.m_aiViewport.data(), &world[0], &world[1], &world[2]) == GL_TRUE)
        {
            const KivVec3 point(static_cast<float>(world[0]), static_cast<float>(world[1]),
                                static_cast<float>(world[2]));
            if (const auto hit = node->HitTestSpine(point, view))
            {
                m_fStrokePosition = hit->m_fPosition;
                m_fStrokeAngle = hit->m_fRoll;
                m_iStrokeCurve = hit->m_iPart;
                m_bStroking = true;
                SChildFrame frame;
                // Strand part 2 becomes child number 1, and all other parts become 0. The stroke
                // begins at the frame's origin, not at the picked surface point.
                node->ComputeChildFrame({.m_fPosition = m_fStrokePosition,
                                         .m_fRoll = m_fStrokeAngle,
                                         .m_iNumber = m_iStrokeCurve == c_iSecondStrand ? 1 : 0},
                                        frame);
                const KivVec3 origin = frame.m_vecPosition;
                // Spanned by the view's right and up vectors, this plane is parallel to the
                // screen, at the depth of the branch's origin.
                m_sDrawingPlane =
                    PlaneThrough(origin, origin + view.m_vecRight, origin + view.m_vecUp);
                m_vStrokePoints = {origin};
            }
            else
            {
                // Without a node the generator check below ends the stroke, even if `m_bStroking`
                // was still set.
                m_pStrokeNode = nullptr;
            }
        }
    }
    else if (!m_bStroking && m_pTreeModel && m_pTreeModel->GetRootNode())
    {
        // Beside every node the stroke may start on the ground, under the root.
        CStartNode& root = *m_pTreeModel->GetRootNode();
        const auto ends = MouseRay(x, y, true);
        const auto ground = ends ? HitPlane(root.GetDrawingPlane(), *ends) : std::nullopt;
        if (ground)
        {
            if (const auto hit = root.HitTestSpine(*ground, view))
            {
                m_fStrokePosition = hit->m_fPosition;
                m_fStrokeAngle = hit->m_fRoll;
                m_iStrokeCurve = hit->m_iPart;
                m_pStrokeNode = &root;
                m_bStroking = true;
                // Unlike a stroke on a node, this plane contains the world's Z axis, so a stroke
                // from the ground can rise straight up even when the camera looks down at an
                // angle.
                m_sDrawingPlane =
                    PlaneThrough(*ground, *ground + view.m_vecRight, *ground + c_vecUnitZ);
                m_vStrokePoints = {*ground};
            }
        }
    }

    if (!m_bStroking)
    {
        return;
    }
    const CGenerator* generator = m_pStrokeNode ? m_pStrokeNode->GetGenerator() : nullptr;
    // Only a node whose generator takes hand-drawn input can receive the stroke.
    if (!generator || !generator->m_bHandDrawnSource)
    {
        m_bStroking = false;
        return;
    }
    // A relative spacing of 0.05 on a node of length 40 keeps points more than 2 units apart.
    m_fStrokeMinSpacing =
        m_bAbsoluteSpacing ? m_fAbsoluteSpacing : m_fRelativeSpacing * m_pStrokeNode->GetLength();
}

void C3dDisplaySystem::AddStrokePoint(int x, int y)
{
    const auto ends = MouseRay(x, y, true);
    const auto point = ends ? HitPlane(m_sDrawingPlane, *ends) : std::nullopt;
    if (!point)
    {
        return;
    }
    // The distance is measured from the last point kept, not from the last mouse event, so slow
    // motion still adds up. With a spacing of 2 and straight steps of 0.5, the first four are
    // dropped and the fifth, at 2.5, is stored.
    if (m_vStrokePoints.empty() || (*point - m_vStrokePoints.back()).Length() > m_fStrokeMinSpacing)
    {
        m_vStrokePoints.push_back(*point);
    }
}
