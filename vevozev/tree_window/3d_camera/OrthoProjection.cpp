/*
 * Draws and navigates the axis-aligned orthographic views through the viewport's grid, which holds
 * the visible rectangle and the drag mode. The derived planes differ just in the axes from
 * `GetAxes` and the turn in `RotateIntoPlane`; the two must describe the same view, or boxes and
 * drawing disagree. Mouse handlers first update the base class, then the grid's mouse position,
 * and then read the snapped position back. A left drag leaves its two corners in the press and
 * release positions, from which `GetDragBox` builds a world box.
 */
#include "tree_window/3d_camera/OrthoProjection.h"

#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "gl/KivGrid.h"
#include "scene/Kiv3dCamera.h"
#include "scene/ViewRecord.h"

#include <cfloat>
#include <cmath>

namespace
{

/// The depth of the scene is this many times its reach from the origin along the view axis.
constexpr float c_fClipDepthFactor = 4.0f;

// Any axis other than 0 or 1 is taken as z.
float Component(const KivVec3& vector, int axis)
{
    return axis == 0 ? vector.x : (axis == 1 ? vector.y : vector.z);
}

void SetComponent(KivVec3& vector, int axis, float value)
{
    (axis == 0 ? vector.x : (axis == 1 ? vector.y : vector.z)) = value;
}

} // namespace

// Maps (x, y, z) to (x, z, -y): world Z becomes up and +Y runs into the screen, matching the axes
// {0, 2, 1}.
void CXZPlane::RotateIntoPlane() const
{
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
}

void CYZPlane::RotateIntoPlane() const
{
    // GL applies the later call to the vertex first: the Z turn makes (x, y, z) into (y, -x, z),
    // then the X turn makes that (y, z, x). So Y runs right, Z up, and the view looks along -X.
    // Swapping the calls would give another view.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
}

// For the XZ plane, a box from (1, 2, 3) to (4, 5, 6) gives the rectangle from (1, 3) to (4, 6);
// the depth axis drops out.
KivRect COrthoProjection::PlaneRect(const KivBox& box) const
{
    const SAxes axes = GetAxes();
    return {Component(box.m_vecMin, axes.m_iRight), Component(box.m_vecMin, axes.m_iUp),
            Component(box.m_vecMax, axes.m_iRight), Component(box.m_vecMax, axes.m_iUp)};
}

void COrthoProjection::Apply(bool picking)
{
    m_rGrid.Draw();
    if (picking)
    {
        const KivGlMatrixGuard projection(GL_PROJECTION);
        // `glOrtho` multiplies the current matrix, so the pick region has to be loaded before it
        // and the product stored after it.
        LoadPickRegion();
        const KivRect& view = m_rGrid.GetView();
        // A scene without depth still needs a slab to draw into.
        const float depth = m_fClipDepth > 0.0f ? m_fClipDepth : 1.0f;
        // The slab reaches equally far to both sides of the origin, since an orthographic view has
        // no eye point that geometry could be behind.
        glOrtho(view.x0, view.x1, view.y0, view.y1, -depth, depth);
        StorePickProjection();
    }
    glMatrixMode(GL_MODELVIEW);
    m_rView.m_bOrthographic = true;
    // The turn multiplies the current matrix, so model-view mode must be selected first, and the
    // matrices are captured afterwards to include it.
    RotateIntoPlane();
    CaptureMatrices(picking);
}

void COrthoProjection::DrawOverlay(bool active, bool showLabel)
{
    {
        // The rubber band needs plain, untextured lines on top of the scene. The inner block ends
        // before the base overlay is drawn, so these switches apply to the band alone.
        const KivGlAttribGuard state(GL_ENABLE_BIT);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        // The entry point is null where the driver offers no shader programs. The current program
        // is not part of `GL_ENABLE_BIT`, so program 0 stays in use after the block.
        if (glUseProgram != nullptr)
        {
            glUseProgram(0);
        }
        m_rGrid.DrawDragBox();
    }
    CProjection::DrawOverlay(active, showLabel);
}

void COrthoProjection::SetExtents(const KivBox& extents)
{
    CProjection::SetExtents(extents);
    // The base class still receives an invalid box, but the last clip depth stays in force.
    if (!extents.IsValid())
    {
        return;
    }
    const int axis = GetAxes().m_iDepth;
    // The larger distance from the origin counts, as the slab is symmetric: in the XY plane, a
    // scene from z = -2 to z = 5 gives 4 * 5 = 20 and clip planes at -20 and 20.
    m_fClipDepth = c_fClipDepthFactor * std::max(std::abs(Component(extents.m_vecMin, axis)),
                                                 std::abs(Component(extents.m_vecMax, axis)));
    m_rGrid.SetClipPlanes(-m_fClipDepth, m_fClipDepth);
}

// Fits the extents exactly; unlike `FrameBox`, it ignores `factor`.
void COrthoProjection::FrameExtents(const KivVec3& /*right*/, const KivVec3& /*up*/,
                                    float /*factor*/)
{
    if (m_boxExtents.IsValid())
    {
        m_rGrid.ZoomToRect(PlaneRect(m_boxExtents));
    }
}

void COrthoProjection::FrameBox(const KivBox& box, const KivVec3& /*right*/, const KivVec3& /*up*/,
                                float factor)
{
    if (!box.IsValid())
    {
        return;
    }
    const KivVec3 centre = box.GetCenter();
    // The factor widens the box about its centre: 0 to 10 with factor 1.2 has centre 5 and half
    // size 6, so -1 to 11 is shown.
    const KivVec3 half = box.GetSize() * (0.5f * factor);
    m_rGrid.ZoomToRect(PlaneRect({centre - half, centre + half}));
}

bool COrthoProjection::OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                                   bool spaceNavigation)
{
    CProjection::OnLeftPress(x, y, mouse, interactive, spaceNavigation);
    m_rGrid.SetMousePosition(x, y);
    m_vecPressPosition = m_rGrid.GetSnappedMousePosition(false);
    // A left press while the middle button is held starts no rubber band, which leaves the
    // combination free for other gestures.
    if (!m_bMiddleDown && interactive)
    {
        // A zoom box keeps the current view, so that a band too narrow to zoom returns to it.
        const bool zoom = KivSysApp::Get().IsShiftDown();
        m_rGrid.BeginDrag(x, y, zoom ? KivGrid::EDragMode::Zoom : KivGrid::EDragMode::Select);
    }
    return false;
}

bool COrthoProjection::OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    const bool middleDown = CProjection::OnLeftRelease(x, y, mouse, interactive);
    m_rGrid.SetMousePosition(x, y);
    m_vecReleasePosition = m_rGrid.GetSnappedMousePosition(false);
    if (interactive)
    {
        const KivGrid::EDragMode mode = m_rGrid.GetDragMode();
        // A zoom band that moved too little takes the other branch, where it is dropped without
        // `EndDrag`. A selection band that moved far enough is announced through `m_bDragBoxReady`
        // before the mode is cleared.
        if (mode == KivGrid::EDragMode::Zoom && HasMovedBeyondThreshold())
        {
            m_rGrid.EndDrag();
        }
        else
        {
            if (mode == KivGrid::EDragMode::Select && HasMovedBeyondThreshold())
            {
                m_bDragBoxReady = true;
                m_rGrid.SetMousePosition(x, y);
            }
            m_rGrid.SetDragMode(KivGrid::EDragMode::None);
        }
    }
    return middleDown;
}

bool COrthoProjection::OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnMiddlePress(x, y, mouse, interactive);
    // Drops a rubber band in progress; the left release then finds mode None and reports no box.
    m_rGrid.SetDragMode(KivGrid::EDragMode::None);
    m_rGrid.SetMousePosition(x, y);
    m_vecPressPosition = m_rGrid.GetSnappedMousePosition(false);
    return false;
}

bool COrthoProjection::OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    const bool leftDown = CProjection::OnMiddleRelease(x, y, mouse, interactive);
    m_rGrid.SetDragMode(KivGrid::EDragMode::None);
    m_rGrid.SetMousePosition(x, y);
    m_vecReleasePosition = m_rGrid.GetSnappedMousePosition(false);
    return leftDown;
}

bool COrthoProjection::OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse,
                                   bool interactive, bool& reseat)
{
    CProjection::OnMouseMove(x, y, dx, dy, mouse, interactive, reseat);
    m_rGrid.SetMousePosition(x, y);
    m_vecMovePosition = m_rGrid.GetSnappedMousePosition(false);
    // Positions are tracked even when the view may not be navigated.
    if (!interactive)
    {
        return true;
    }

    const KivSysApp& app = KivSysApp::Get();
    const SReverseNavigation reverse = Kiv3dCamera::GetReverseNavigation();
    // The first matching gesture wins. A flat view cannot rotate, so the rotate gesture stretches
    // the rubber band instead.
    if (app.IsRotateGesture())
    {
        m_rGrid.UpdateDrag(x, y);
        return true;
    }
    if (app.IsPanGesture(false))
    {
        const int sign = reverse.m_bPanning ? -1 : 1;
        m_rGrid.Pan(sign * dx, sign * dy);
        return true;
    }
    if (app.IsZoomGesture(false))
    {
        const int sign = reverse.m_bZooming ? -1 : 1;
        // The two reversals can cancel out: with dy = 10, the Max scheme gives -10 and reversed
        // zooming turns it back into 10.
        const int vertical = app.IsMaxControlScheme() ? -dy : dy;
        m_rGrid.Zoom(sign * dx, sign * vertical);
        return true;
    }
    return false;
}

bool COrthoProjection::OnWheel(int x, int y, int delta, const KivMouseState& mouse,
                               bool interactive)
{
    CProjection::OnWheel(x, y, delta, mouse, interactive);
    bool reversed = Kiv3dCamera::GetReverseNavigation().m_bZooming;
    // A foreign scheme flips the user's setting rather than overriding it, so with both in effect
    // the wheel zooms the normal way. A delta of 120 becomes a zoom of 60 or -60.
    if (KivSysApp::Get().IsForeignControlScheme())
    {
        reversed = !reversed;
    }
    const int half = delta / 2;
    m_rGrid.Zoom(0, reversed ? -half : half);
    return true;
}

bool COrthoProjection::GetDragBox(KivBox& box, bool& reversed) const
{
    // Both outputs stay untouched when there is no box.
    if (!m_bDragBoxReady)
    {
        return false;
    }
    const KivVector2& press = m_vecPressPosition;
    const KivVector2& release = m_vecReleasePosition;
    // Only a drag to the right and down is forward. From (2, 8) to (6, 3) `reversed` is false;
    // from (6, 3) to (2, 8) it is true, with the same box of 2 to 6 by 3 to 8. A drag with no
    // width or height counts as reversed.
    reversed = !(press.x < release.x && press.y > release.y);

    const SAxes axes = GetAxes();
    box = {};
    SetComponent(box.m_vecMin, axes.m_iRight, std::min(press.x, release.x));
    SetComponent(box.m_vecMax, axes.m_iRight, std::max(press.x, release.x));
    SetComponent(box.m_vecMin, axes.m_iUp, std::min(press.y, release.y));
    SetComponent(box.m_vecMax, axes.m_iUp, std::max(press.y, release.y));
    // The band has no depth, so the box takes in everything along the view axis. Compare against
    // these bounds; their difference overflows a float.
    SetComponent(box.m_vecMin, axes.m_iDepth, -FLT_MAX);
    SetComponent(box.m_vecMax, axes.m_iDepth, FLT_MAX);
    return true;
}

void COrthoProjection::SetSize(unsigned width, unsigned height)
{
    CProjection::SetSize(width, height);
    // The grid gets its new pixel size before the aspect is matched to it.
    m_rGrid.SetMapSize(static_cast<int>(width), static_cast<int>(height));
    m_rGrid.MatchAspectKeepHeight();
}
