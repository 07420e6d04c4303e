// Drawing the gizmo and its readouts.

#include "tree_window/3d_display_system/TransformManipulator.h"

#include "core/KivPrint.h"
#include "gl/GlGuards.h"
#include "gl/KivTextureText.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"

#include <numbers>

namespace
{

// The other two factors multiply this one: a cone's cap gets 0.65 * 0.4 = 0.26 and the viewer disc
// 0.65 * 0.15 = 0.0975.
constexpr float c_fAlpha = 0.65f;
constexpr float c_fCapShade = 0.4f;
constexpr float c_fDiscAlpha = 0.15f;
// The cone divides the circle by one less than this, so the 12th point repeats the first and
// closes the fan, giving 11 sides.
constexpr int c_iConePoints = 12;
// Here the circle is divided by the full count, 12 degrees apart, and GL_LINE_LOOP joins the last
// point to the first.
constexpr int c_iRingPoints = 30;
constexpr float c_fTextSize = 8.0f;
constexpr float c_fLabelMargin = 6.0f;
// Pixels from the gizmo's centre: the relative readout sits this far above it and the absolute one
// this far below. The hover label goes higher still, so that it clears the relative readout.
constexpr float c_fReadoutOffset = 25.0f;
constexpr float c_fHoverOffset = 50.0f;

// Red, green and blue for X, Y and Z. DrawLinearGizmo() also uses these as axis directions for the
// uniform scale corner, so they have to stay unit vectors; another shade would bend that corner.
constexpr std::array<KivVec3, 3> c_avecAxisColors = {c_vecUnitX, c_vecUnitY, c_vecUnitZ};
constexpr KivVec3 c_vecHighlight{1.0f, 1.0f, 0.0f};
// Indexed by the value of m_eCoordinateSystem, so the order has to follow the enumerators.
constexpr std::array<const char*, 3> c_aszSpaceNames = {"global", "parent", "local"};

/// The handles that light up each axis.
constexpr std::array<std::array<int, 7>, 3> c_aaiAxisHandles = {{
    {HANDLE_TRANSLATE_X, HANDLE_TRANSLATE_XY, HANDLE_TRANSLATE_XZ, HANDLE_SCALE_X, HANDLE_SCALE_XY,
     HANDLE_SCALE_XZ, HANDLE_SCALE_XYZ},
    {HANDLE_TRANSLATE_Y, HANDLE_TRANSLATE_XY, HANDLE_TRANSLATE_YZ, HANDLE_SCALE_Y, HANDLE_SCALE_XY,
     HANDLE_SCALE_YZ, HANDLE_SCALE_XYZ},
    {HANDLE_TRANSLATE_Z, HANDLE_TRANSLATE_YZ, HANDLE_TRANSLATE_XZ, HANDLE_SCALE_Z, HANDLE_SCALE_YZ,
     HANDLE_SCALE_XZ, HANDLE_SCALE_XYZ},
}};

// An axis is drawn when at least one of its three bits is set in m_uiModeFlags, which lets the
// arrows, the brackets and the rings share this table.
constexpr std::array<unsigned, 3> c_auiAxisBits = {
    MANIPULATE_TRANSLATE_X | MANIPULATE_ROTATE_X | MANIPULATE_SCALE_X,
    MANIPULATE_TRANSLATE_Y | MANIPULATE_ROTATE_Y | MANIPULATE_SCALE_Y,
    MANIPULATE_TRANSLATE_Z | MANIPULATE_ROTATE_Z | MANIPULATE_SCALE_Z};

/// The state in which the gizmo draws: flat colour over everything, with back faces culled.
class CGizmoState : KivGlGuard
{
public:
    // The attribute guard is constructed before the body runs, so it saves the state as it was
    // before the changes below. What is changed here must fall under one of the bits in its mask
    // to be restored.
    explicit CGizmoState(bool smooth)
        : m_cAttributes(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LINE_BIT |
                        GL_POINT_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_TRANSFORM_BIT)
    {
        // The current program belongs to no attribute group, so it is remembered by hand. It has
        // to be read before it is set to 0, which selects the fixed pipeline that the gizmo draws
        // with.
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_iProgram);
        glUseProgram(0);
        for (int plane = 0; plane < 6; ++plane)
        {
            glDisable(GL_CLIP_PLANE0 + plane);
        }
        for (GLenum capability : {GL_LIGHTING, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_FOG})
        {
            glDisable(capability);
        }
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        if (GLEW_ARB_multisample)
        {
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        }
        // Without smoothing, blending is off as well, so the alpha values have no effect and the
        // colours are drawn solid.
        GlSetEnabled(GL_BLEND, smooth);
        GlSetEnabled(GL_LINE_SMOOTH, smooth);
        GlSetEnabled(GL_POINT_SMOOTH, smooth);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glLineWidth(1.0f);
    }

    // Runs before m_cAttributes is destroyed, so the program comes back first and the attributes
    // after it.
    ~CGizmoState() { glUseProgram(m_iProgram); }

private:
    KivGlAttribGuard m_cAttributes;
    GLint m_iProgram = 0;
};

void SetColor(const KivVec3& color, float alpha = c_fAlpha)
{
    GlColor(KivVec4(color, alpha));
}

/// A point `along` one axis, with `u` and `v` on the other two in their order.
KivVec3 OnAxis(int axis, float along, float u, float v)
{
    // The order of u and v is not cyclic: axis 1 with along 5, u 1 and v 2 gives (1, 5, 2). That
    // is why a circle around Y runs the other way from those around X and Z.
    switch (axis)
    {
    case 0:
        return {along, u, v};
    case 1:
        return {u, along, v};
    default:
        return {u, v, along};
    }
}

/// The arrow head of one axis, with the cap that closes it. The two wind in opposite directions
/// so that culling keeps the sides that face out.
void DrawCone(int axis, float length, float coneLength, float radius, const KivVec3& color)
{
    const float base = length - coneLength;
    // The cone of Y takes its ring the other way round, and so do the caps of X and Z.
    const auto ring = [&](int k, bool swapped)
    {
        const float angle = static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> /
                            static_cast<float>(c_iConePoints - 1);
        const float cosine = radius * std::cos(angle);
        const float sine = radius * std::sin(angle);
        // Seen from the tip, y to z around X and x to y around Z run counter-clockwise, but x to z
        // around Y runs clockwise. Swapping sine and cosine turns the direction round, for the
        // cone of Y and for the caps of the other two.
        return swapped ? OnAxis(axis, base, sine, cosine) : OnAxis(axis, base, cosine, sine);
    };
    {
        SetColor(color);
        const KivGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
        GlVertex(OnAxis(axis, length, 0.0f, 0.0f));
        for (int k = 0; k < c_iConePoints; ++k)
        {
            GlVertex(ring(k, axis == 1));
        }
    }
    // The block above ends the first fan before this one starts, since primitives cannot nest
    // between glBegin and glEnd.
    SetColor(color * c_fCapShade, c_fAlpha * c_fCapShade);
    const KivGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
    GlVertex(OnAxis(axis, base, 0.0f, 0.0f));
    for (int k = 0; k < c_iConePoints; ++k)
    {
        GlVertex(ring(k, axis != 1));
    }
}

// Uses whatever line width is current, so callers set it beforehand.
void DrawSegment(const KivVec3& start, const KivVec3& end, const KivVec3& color)
{
    SetColor(color);
    const KivGlPrimitiveGuard lines(GL_LINES);
    GlVertex(start);
    GlVertex(end);
}

/// The points of a disc facing the viewer.
std::array<KivVec3, c_iRingPoints> MakeViewerDisc(const SViewRecord& view, const KivVec3& center,
                                                  float radius)
{
    std::array<KivVec3, c_iRingPoints> points;
    for (int k = 0; k < c_iRingPoints; ++k)
    {
        KivMatrix4 turn;
        // The view's right vector is turned about the view direction in steps of 360 / 30 = 12
        // degrees, which keeps the points in a plane across the line of sight.
        turn.Rotate(view.m_vecDirection.Normalized(),
                    360.0f * static_cast<float>(k) / static_cast<float>(c_iRingPoints));
        points[k] = center + turn.TransformDirection(view.m_vecRight * radius);
    }
    return points;
}

/// A white box with a black outline and the text in black, centred on `position`.
void DrawLabel(const KivVector2& position, const std::string& text)
{
    // Expects a projection in pixels and changes blending, line and colour state without restoring
    // it; DrawReadouts() provides the projection and the guard that restores the state.
    KivTextureText font;
    font.SetSize(2.0f * c_fTextSize);
    font.SetAlignment(KivTextAlignment::MiddleCenter);
    font.SetKeepTransform(false);
    // The margin is shared by both sides. If GetSize() gives the 16 set above, the box is 22 high,
    // so labels at offsets 25 and 50 reach to 36 and start at 39, 3 pixels apart.
    const float halfWidth = 0.5f * (font.GetWidth(text) + c_fLabelMargin);
    const float halfHeight = 0.5f * (font.GetSize() + c_fLabelMargin);
    const std::array<KivVector2, 4> corners = {position + KivVector2(-halfWidth, -halfHeight),
                                               position + KivVector2(halfWidth, -halfHeight),
                                               position + KivVector2(halfWidth, halfHeight),
                                               position + KivVector2(-halfWidth, halfHeight)};

    // Set for each label, since drawing the text of the one before may have changed it.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GlColor(KivVec4(1.0f, 1.0f, 1.0f, 0.5f));
    {
        const KivGlPrimitiveGuard box(GL_QUADS);
        for (const KivVector2& corner : corners)
        {
            GlVertex(corner);
        }
    }
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    GlColor(KivVec4(0.0f, 0.0f, 0.0f, 1.0f));
    {
        const KivGlPrimitiveGuard outline(GL_LINE_LOOP);
        for (const KivVector2& corner : corners)
        {
            GlVertex(corner);
        }
    }

    // Only the text is placed by moving the matrix; the corners of the box already contain the
    // position.
    const KivGlMatrixGuard modelview;
    glTranslatef(position.x, position.y, 0.0f);
    KivTextureText::Begin();
    font.Draw(text);
}

} // namespace

// During a drag only the grabbed handle is lit, even if the mouse passes over another one.
// Hovering counts while nothing is grabbed.
bool CTransformManipulator::IsLit(int handle) const
{
    return m_nActiveHandle == handle ||
           (m_nActiveHandle == HANDLE_NONE && m_nHoverHandle == handle);
}

bool CTransformManipulator::IsAxisHighlighted(int axis) const
{
    const int handle = m_nActiveHandle != HANDLE_NONE ? m_nActiveHandle : m_nHoverHandle;
    // The table holds no rotation handles and no HANDLE_NONE, so these light up no axis; the rings
    // ask IsLit() instead. HANDLE_TRANSLATE_XY lights both X and Y.
    return std::ranges::find(c_aaiAxisHandles[axis], handle) != c_aaiAxisHandles[axis].end();
}

void CTransformManipulator::Draw(const SViewRecord& view, bool activeViewport)
{
    if (m_vObjects.empty())
    {
        return;
    }
    // The gizmo's size is worked out again for the view being drawn, before the cones, brackets
    // and rings use it.
    ComputeWorldSize(view);
    {
        // The inner block ends the gizmo's state and matrix before the readouts set up their own.
        const CGizmoState state(m_bSmoothLines);
        const KivGlMatrixGuard modelview;
        glLoadMatrixf(view.m_matModelview.Data());
        if (IsTranslateMode() || IsScaleMode())
        {
            DrawLinearGizmo();
        }
        if (IsRotateMode())
        {
            DrawRotateGizmo(view);
        }
    }
    if (m_bShowText && activeViewport)
    {
        DrawReadouts(view);
    }
}

void CTransformManipulator::DrawLinearGizmo() const
{
    const KivGlMatrixGuard modelview;
    // The delta applies before the gizmo's matrix, so it is a shift along the gizmo's own unscaled
    // axes. This is the form in which DragTranslate() stores it.
    glMultMatrixf((KivMatrix4::Translation(m_vecDragDelta) * m_matGizmoOrthonormal).Data());

    const float length = m_fWorldSize;
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_uiModeFlags & c_auiAxisBits[axis]) != 0)
        {
            DrawCone(axis, length, m_fConeLength, m_fConeRadius,
                     IsAxisHighlighted(axis) ? c_vecHighlight : c_avecAxisColors[axis]);
        }
    }
    // The depth test is off, so later drawing covers earlier. The shafts come after the cones and
    // stop at the cone's base, leaving the heads uncovered along their length.
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_uiModeFlags & c_auiAxisBits[axis]) != 0)
        {
            const bool lit = IsAxisHighlighted(axis);
            glLineWidth(lit ? 2.0f : 1.0f);
            DrawSegment({}, OnAxis(axis, length - m_fConeLength, 0.0f, 0.0f),
                        lit ? c_vecHighlight : c_avecAxisColors[axis]);
        }
    }

    // The brackets of the plane handles, each drawn in the colours of its two axes.
    glLineWidth(1.0f);
    // With a length of 1 and a bracket of 0.2, the XY handle is a corner at (1, 1, 0) with arms
    // from (0.8, 1, 0) and (1, 0.8, 0). A plane needs both of its axes enabled.
    const float inner = length - m_fBracketLength;
    const bool hasX = (m_uiModeFlags & c_auiAxisBits[0]) != 0;
    const bool hasY = (m_uiModeFlags & c_auiAxisBits[1]) != 0;
    const bool hasZ = (m_uiModeFlags & c_auiAxisBits[2]) != 0;
    if (hasX && hasY)
    {
        DrawSegment({inner, length, 0.0f}, {length, length, 0.0f}, c_avecAxisColors[0]);
        DrawSegment({length, inner, 0.0f}, {length, length, 0.0f}, c_avecAxisColors[1]);
    }
    if (hasY && hasZ)
    {
        DrawSegment({0.0f, inner, length}, {0.0f, length, length}, c_avecAxisColors[1]);
        DrawSegment({0.0f, length, inner}, {0.0f, length, length}, c_avecAxisColors[2]);
    }
    if (hasX && hasZ)
    {
        DrawSegment({inner, 0.0f, length}, {length, 0.0f, length}, c_avecAxisColors[0]);
        DrawSegment({length, 0.0f, inner}, {length, 0.0f, length}, c_avecAxisColors[2]);
    }
    // The corner for scaling evenly sits at the far end of all three axes, so it appears only when
    // each of them is enabled.
    if (IsScaleMode() && hasX && hasY && hasZ)
    {
        const KivVec3 corner(length, length, length);
        for (int axis = 0; axis < 3; ++axis)
        {
            DrawSegment(corner, corner - c_avecAxisColors[axis] * m_fBracketLength,
                        c_avecAxisColors[axis]);
        }
    }
}

void CTransformManipulator::DrawRotateGizmo(const SViewRecord& view) const
{
    glPointSize(3.0f);
    SetColor({1.0f, 1.0f, 1.0f});
    {
        // The centre and the disc are given in world coordinates and are drawn before the gizmo's
        // matrix is multiplied in.
        const KivGlPrimitiveGuard point(GL_POINTS);
        GlVertex(m_vecCenter);
    }

    const bool tumbleLit = IsLit(HANDLE_TUMBLE);
    const auto disc = MakeViewerDisc(view, m_vecCenter, m_fWorldSize);
    {
        // Culling is off for the fan, so the disc shows whichever way its points wind. The fan
        // needs no middle point because the disc is convex.
        const KivGlEnableGuard culling(GL_CULL_FACE, false);
        SetColor(KivVec3(1.0f, 1.0f, 1.0f) * (tumbleLit ? 0.75f : 0.25f), c_fAlpha * c_fDiscAlpha);
        const KivGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
        for (const KivVec3& point : disc)
        {
            GlVertex(point);
        }
    }
    glLineWidth(tumbleLit ? 2.0f : 1.0f);
    SetColor(tumbleLit ? c_vecHighlight : KivVec3(0.75f, 0.75f, 0.75f));
    {
        const KivGlPrimitiveGuard outline(GL_LINE_LOOP);
        for (const KivVec3& point : disc)
        {
            GlVertex(point);
        }
    }

    // Only the half of each ring that faces the viewer.
    const KivPlane cut = MakeViewerHalfPlane(view, m_vecCenter);
    const std::array<double, 4> equation = {cut.m_vecNormal.x, cut.m_vecNormal.y, cut.m_vecNormal.z,
                                            cut.m_fD};
    // OpenGL transforms the plane by the modelview matrix current at this call. The plane is in
    // world coordinates, so the call has to come before the gizmo's matrix is multiplied in below.
    glClipPlane(GL_CLIP_PLANE0, equation.data());
    const KivGlEnableGuard clipping(GL_CLIP_PLANE0, true);

    const KivGlMatrixGuard modelview;
    glMultMatrixf((KivMatrix4::Translation(m_vecDragDelta) * m_matGizmoOrthonormal).Data());
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_uiModeFlags & c_auiAxisBits[axis]) == 0)
        {
            continue;
        }
        // Depends on the handles for X, Y and Z following each other in axis order.
        const bool lit = IsLit(HANDLE_ROTATE_X + axis);
        glLineWidth(lit ? 2.0f : 1.0f);
        SetColor(lit ? c_vecHighlight : c_avecAxisColors[axis]);
        // The guard ends the ring with each pass, as the line width of the next one may not be set
        // inside a primitive.
        const KivGlPrimitiveGuard ring(GL_LINE_LOOP);
        for (int k = 0; k < c_iRingPoints; ++k)
        {
            GlVertex(RingPoint(axis, m_fWorldSize,
                               2.0f * std::numbers::pi_v<float> * static_cast<float>(k) /
                                   static_cast<float>(c_iRingPoints)));
        }
    }
}

void CTransformManipulator::DrawReadouts(const SViewRecord& view)
{
    // An empty view would make left equal right or bottom equal top in glOrtho, which is an error.
    if (view.m_uiWidth == 0 || view.m_uiHeight == 0 || !KivTextureText::IsInitialized())
    {
        return;
    }
    if (m_vObjects.size() > 1)
    {
        // Drag code leaves the value of the last object it handled, which would be misleading for
        // several, so it is replaced at each draw.
        m_strAbsoluteReadout = "a[multiple selections]";
    }
    const std::optional<KivVec3> center = CWindowMapping(view).Project(m_vecCenter);
    if (!center)
    {
        return;
    }
    // Project() includes the viewport's origin, while the projection below starts at 0. With a
    // viewport from x = 100 that is 800 wide, a centred gizmo projects to 500 and is anchored at
    // 400.
    const KivVector2 anchor(center->x - static_cast<float>(view.m_aiViewport[0]),
                            center->y - static_cast<float>(view.m_aiViewport[1]));

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                                 GL_LINE_BIT | GL_TEXTURE_BIT);
    // The attribute guard does not cover the program. It is read after the early returns, so each
    // path that sets it to 0 also reaches the restoring call at the end.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, view.m_uiWidth, 0.0, view.m_uiHeight, -1.0, 1.0);
    const KivGlMatrixGuard modelview;
    glLoadIdentity();

    if (m_nActiveHandle != HANDLE_NONE)
    {
        if (!m_strRelativeReadout.empty())
        {
            DrawLabel(anchor + KivVector2(0.0f, c_fReadoutOffset), m_strRelativeReadout);
        }
        if (!m_strAbsoluteReadout.empty())
        {
            DrawLabel(anchor - KivVector2(0.0f, c_fReadoutOffset), m_strAbsoluteReadout);
        }
    }
    // BeginDrag() sets the hover handle to the grabbed one, so this label can stay visible beside
    // the readouts during a drag.
    if (m_nHoverHandle != HANDLE_NONE)
    {
        const char* space =
            c_aszSpaceNames[std::clamp(static_cast<int>(m_eCoordinateSystem), 0, 2)];
        const char* handle = GetManipulatorHandleName(m_nHoverHandle);
        // DragScale() adds to the object's own scale whatever the chosen space, so the label says
        // so when that space is not local.
        const bool scaleInOtherSpace =
            IsScaleMode() && m_eCoordinateSystem != EManipulatorSpace::Local;
        DrawLabel(anchor + KivVector2(0.0f, c_fHoverOffset),
                  scaleInOtherSpace ? KivFormat("%s (using local for scale): %s", space, handle)
                                    : KivFormat("%s: %s", space, handle));
    }
    glUseProgram(program);
}
