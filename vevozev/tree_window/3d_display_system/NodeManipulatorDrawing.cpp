// Drawing the node handles, and remembering where they were drawn for the hover test.

#include "tree_window/3d_display_system/NodeManipulator.h"

#include "core/KivPrint.h"
#include "gl/GlGuards.h"
#include "nodes/Node.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"

#include <numbers>

namespace
{

// A closed ring repeats its first point and so has 29 sides, while the disc uses 30 different
// points, 12 degrees apart.
constexpr int c_iRingPoints = 30;
constexpr int c_iConePoints = 12;
constexpr float c_fConeLength = 0.2f; ///< Of the arrow's length.
// Also a share of the arrow's length: an arrow of length 10 gets heads 2 long with a base radius
// of 1.
constexpr float c_fConeRadius = 0.1f;

constexpr KivVec4 c_vecWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr KivVec4 c_vecHover{1.0f, 1.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecOutline{0.0f, 0.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecLine{1.0f, 1.0f, 1.0f, 0.5f};
constexpr KivVec4 c_vecDisc{0.75f, 0.75f, 0.75f, 0.15f};
constexpr KivVec4 c_vecDiscOutline{0.75f, 0.75f, 0.75f, 0.25f};

/// Flat, blended colour over everything, with smooth lines.
class CHandleState : KivGlGuard
{
public:
    // The attribute groups go to the guard in the initializer, before the body changes any of that
    // state. The bound program belongs to no attribute group, so it is read here and put back by
    // the destructor.
    CHandleState()
        : m_cAttributes(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LINE_BIT |
                        GL_POINT_BIT | GL_POLYGON_BIT | GL_TRANSFORM_BIT)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_iProgram);
        glUseProgram(0);
        // Every OpenGL implementation has at least these six planes. One left on by earlier
        // drawing would cut the handles.
        for (int plane = 0; plane < 6; ++plane)
        {
            glDisable(GL_CLIP_PLANE0 + plane);
        }
        // Without the depth test, handles inside the foliage or behind a branch stay visible.
        for (GLenum capability :
             {GL_LIGHTING, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_FOG, GL_CULL_FACE})
        {
            glDisable(capability);
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // The capability is known to OpenGL just where multisampling is supported; elsewhere
        // glDisable would raise an error.
        if (GLEW_ARB_multisample)
        {
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
    }

    // The body runs before the members are destroyed, so the program is back before the attribute
    // guard goes.
    ~CHandleState() { glUseProgram(m_iProgram); }

private:
    KivGlAttribGuard m_cAttributes;
    GLint m_iProgram = 0;
};

// A full turn is reached at k == count, so the caller chooses through `count` whether its last
// point meets the first. With a count of 4, k = 1 gives a quarter turn.
float RingAngle(int k, int count)
{
    return 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(count);
}

/// Points around `center` in the plane of `u` and `v`; the first and last coincide when `closed`.
std::vector<KivVec3> MakeCircle(const KivVec3& center, const KivVec3& u, const KivVec3& v,
                                float radius, int count, bool closed)
{
    std::vector<KivVec3> points(count);
    for (int k = 0; k < count; ++k)
    {
        // With five points, a closed circle has them at 0, 90, 180, 270 and 360 degrees; an open
        // one spaces them 72 degrees apart and leaves the last side to the caller.
        const float angle = RingAngle(k, closed ? count - 1 : count);
        points[k] = center + (u * std::cos(angle) + v * std::sin(angle)) * radius;
    }
    return points;
}

// A triangle fan does not close itself, so the ring must repeat its first point or the cone would
// have a gap. The base stays open.
void DrawFan(const KivVec3& apex, const std::vector<KivVec3>& ring)
{
    const KivGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
    GlVertex(apex);
    for (const KivVec3& point : ring)
    {
        GlVertex(point);
    }
}

void DrawPoints(const std::vector<KivVec3>& points)
{
    const KivGlPrimitiveGuard dots(GL_POINTS);
    for (const KivVec3& point : points)
    {
        GlVertex(point);
    }
}

/// Fills the handle's outline for the hover test.
void RecordOutline(SManipulatorHandle& handle, const std::vector<KivVec3>& world,
                   const SViewRecord& view)
{
    // Both lists get the same length, because UpdateHover pairs them by index. A point that cannot
    // be projected takes a default vector instead of being left out. Depth is dropped, as the
    // hover test works in two dimensions.
    const CWindowMapping mapping(view);
    handle.m_vWorldPoints = world;
    handle.m_vScreenPoints.resize(world.size());
    for (size_t k = 0; k < world.size(); ++k)
    {
        const KivVec3 window = mapping.Project(world[k]).value_or(KivVec3());
        handle.m_vScreenPoints[k] = {window.x, window.y, 0.0f};
    }
}

} // namespace

bool CNodeManipulator::IsDrawn(const SManipulatorHandle& handle) const
{
    return m_pFocusObject && static_cast<const KivDisplayObject*>(handle.m_pNode) == m_pFocusObject;
}

// Compares addresses, so the argument must be the element of m_vHandles itself; a copy of it would
// not match.
bool CNodeManipulator::IsHover(const SManipulatorHandle& handle) const
{
    return GetHoverHandle() == &handle;
}

// An explicit request refreshes every node that has handles, each once. Otherwise a running drag
// refreshes just the node of the hover handle, so that its handles follow the value being dragged.
// The nodes are gathered first, and the loop over the list has ended before the list is handed to
// them.
void CNodeManipulator::RebuildGeometry()
{
    std::vector<CNode*> nodes;
    if (m_bRebuildRequested)
    {
        for (const SManipulatorHandle& handle : m_vHandles)
        {
            if (handle.m_pNode && std::ranges::find(nodes, handle.m_pNode) == nodes.end())
            {
                nodes.push_back(handle.m_pNode);
            }
        }
        // One request serves one Draw. While the manipulator is disabled, Draw returns earlier and
        // the request waits.
        m_bRebuildRequested = false;
    }
    else if (m_bDragging && GetHoverHandle() && GetHoverHandle()->m_pNode)
    {
        nodes.push_back(GetHoverHandle()->m_pNode);
    }
    for (CNode* node : nodes)
    {
        node->BuildManipulatorHandles(m_vHandles);
    }
}

// Brings the geometry up to date, then draws the discs and, above them, all visible handles twice:
// as a black outline and in their own colour. m_bOutlinePass tells the helpers which pass is
// running.
void CNodeManipulator::Draw(const SViewRecord& view, bool activeViewport)
{
    if (!m_bEnabled)
    {
        return;
    }
    RebuildGeometry();

    // The guards stay alive until the end of the method and cover both passes.
    const CHandleState state;
    const KivGlMatrixGuard modelview;
    glLoadMatrixf(view.m_matModelview.Data());
    DrawDiscs(view);

    // Black and wide first, so that the handles stand out against any background.
    m_bOutlinePass = true;
    GlColor(c_vecOutline);
    glLineWidth(4.0f);
    glPointSize(4.0f);
    // Cones are drawn as edges 4 pixels wide here, which reach beyond the filled cones of the
    // second pass. The same holds for shafts and rings: 2 pixels of colour over 4 of black leave a
    // rim of 1 on either side.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    DrawHandles(view, activeViewport);

    m_bOutlinePass = false;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1.0f);
    DrawHandles(view, activeViewport);
}

// The disc is built by turning the view's right vector around the view direction, so it faces the
// viewer however the ring itself is tilted. At k = 15 the turn is 180 degrees, and the point lies
// to the left of the centre.
void CNodeManipulator::DrawDiscs(const SViewRecord& view) const
{
    for (const SManipulatorHandle& handle : m_vHandles)
    {
        if (handle.m_eKind != EHandleKind::RingWithDisc || !IsDrawn(handle))
        {
            continue;
        }
        std::vector<KivVec3> disc(c_iRingPoints);
        for (int k = 0; k < c_iRingPoints; ++k)
        {
            KivMatrix4 turn;
            turn.Rotate(view.m_vecDirection.Normalized(),
                        360.0f * static_cast<float>(k) / static_cast<float>(c_iRingPoints));
            disc[k] =
                handle.m_vecCenter + turn.TransformDirection(view.m_vecRight * handle.m_fSize);
        }
        GlColor(c_vecDisc);
        {
            const KivGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
            for (const KivVec3& point : disc)
            {
                GlVertex(point);
            }
        }
        glLineWidth(2.0f);
        GlColor(c_vecDiscOutline);
        // Ends with this pass of the loop, so that the next disc's glLineWidth does not fall
        // between glBegin and glEnd, where it is not allowed.
        const KivGlPrimitiveGuard loop(GL_LINE_LOOP);
        for (const KivVec3& point : disc)
        {
            GlVertex(point);
        }
    }
}

void CNodeManipulator::DrawHandles(const SViewRecord& view, bool activeViewport)
{
    // Not const, because drawing also stores each handle's outline. The activeViewport flag is
    // passed on as `record`, so that an inactive viewport does not overwrite the screen points
    // with its own projection.
    for (SManipulatorHandle& handle : m_vHandles)
    {
        if (!IsDrawn(handle))
        {
            // Not drawn, so not to be hovered.
            handle.m_vScreenPoints.clear();
            handle.m_vWorldPoints.clear();
            continue;
        }
        switch (handle.m_eKind)
        {
        case EHandleKind::Ring:
        case EHandleKind::RingWithDisc:
            DrawRing(handle, view, activeViewport);
            break;
        case EHandleKind::Arrow:
            DrawArrow(handle, view, activeViewport);
            break;
        case EHandleKind::Line:
            DrawLine(handle);
            break;
        default:
            KivPrintf("<error>[INTERNAL ERROR]Default reached in CNodeManipulator::Draw( )\n");
            break;
        }
    }
}

void CNodeManipulator::SetHandleColor(const SManipulatorHandle& handle) const
{
    // Draw has already set these values, but DrawLine changes colour and widths in both passes, so
    // they are set again for the handle that follows.
    if (m_bOutlinePass)
    {
        GlColor(c_vecOutline);
        glLineWidth(4.0f);
        glPointSize(4.0f);
        return;
    }
    GlColor(IsHover(handle) ? c_vecHover : c_vecWhite);
    glLineWidth(2.0f);
    glPointSize(4.0f);
}

void CNodeManipulator::DrawRing(SManipulatorHandle& handle, const SViewRecord& view,
                                bool record) const
{
    SetHandleColor(handle);
    // Drawn before the clip plane is switched on, since the centre lies on the cutting plane and
    // could be lost.
    DrawPoints({handle.m_vecCenter});

    // The half of the ring that faces the viewer.
    const KivPlane cut = MakeViewerHalfPlane(view, handle.m_vecCenter);
    const std::array<double, 4> equation = {cut.m_vecNormal.x, cut.m_vecNormal.y, cut.m_vecNormal.z,
                                            cut.m_fD};
    // OpenGL transforms the equation with the modelview matrix current at this call. Draw has
    // loaded the view's matrix, so the plane can be given in world coordinates.
    glClipPlane(GL_CLIP_PLANE0, equation.data());
    const KivGlEnableGuard clipping(GL_CLIP_PLANE0, true);

    const std::vector<KivVec3> ring =
        MakeCircle(handle.m_vecCenter, handle.m_matFrame[0], handle.m_matFrame[1], handle.m_fSize,
                   c_iRingPoints, true);
    {
        const KivGlPrimitiveGuard loop(GL_LINE_LOOP);
        for (const KivVec3& point : ring)
        {
            GlVertex(point);
        }
    }
    // The whole ring is stored, including the half that was clipped; UpdateHover leaves that half
    // out by its own test against the view direction.
    if (record)
    {
        RecordOutline(handle, ring, view);
    }
}

// The shaft runs from the centre along the third axis of the frame, and the other two axes span
// the bases of the heads. For a size of 10 the tip lies at 10, and the bases lie at 8 and 2.
void CNodeManipulator::DrawArrow(SManipulatorHandle& handle, const SViewRecord& view,
                                 bool record) const
{
    SetHandleColor(handle);
    const KivVec3 axis = handle.m_matFrame[2];
    const KivVec3 center = handle.m_vecCenter;
    const KivVec3 tip = center + axis * handle.m_fSize;
    {
        const KivGlPrimitiveGuard line(GL_LINES);
        GlVertex(center);
        GlVertex(tip);
    }

    // A head at each end, so that the arrow reads as "either way".
    const float coneLength = handle.m_fSize * c_fConeLength;
    const float coneRadius = handle.m_fSize * c_fConeRadius;
    const std::vector<KivVec3> tipBase =
        MakeCircle(tip - axis * coneLength, handle.m_matFrame[0], handle.m_matFrame[1], coneRadius,
                   c_iConePoints, true);
    const std::vector<KivVec3> tailBase =
        MakeCircle(center + axis * coneLength, handle.m_matFrame[0], handle.m_matFrame[1],
                   coneRadius, c_iConePoints, true);
    DrawFan(tip, tipBase);
    DrawFan(center, tailBase);

    // Wide lines do not join at their corners, so points as wide as the lines fill the gaps around
    // both heads.
    if (m_bOutlinePass)
    {
        DrawPoints({tip});
        DrawPoints(tipBase);
        DrawPoints({center});
        DrawPoints(tailBase);
    }
    else if (record)
    {
        // Two points make a single segment: the shaft is what the mouse can pick, and the edges of
        // the heads do not count.
        RecordOutline(handle, {center, tip}, view);
    }
}

// Shows a connection and stores no outline for the hover test. Both passes of Draw come through
// here, so the half transparent white is laid down twice and covers 0.5 and then 0.75 of what lies
// behind.
void CNodeManipulator::DrawLine(const SManipulatorHandle& handle) const
{
    GlColor(c_vecLine);
    glLineWidth(2.0f);
    glPointSize(6.0f);
    const KivGlPrimitiveGuard line(GL_LINES);
    GlVertex(handle.m_vecCenter);
    GlVertex(handle.m_vecEnd);
}
