/*
 * Draws control points and the arms between them in fixed-function OpenGL, for display and for
 * picking. `Draw` takes guards on the GL state first, lets `SetUpDrawing` change that state, then
 * draws the arm and hands the sprite to `DrawSprite`. A picking pass runs the same path, but
 * leaves out the arms and cuts away the sprite's transparent parts.
 */
#include "nodes/ControlPoint.h"

#include "core/KivSysApp.h"
#include "gl/GlGuards.h"
#include "gl/KivTexture.h"
#include "scene/ViewRecord.h"

namespace
{

constexpr KivVec4 c_vecSelectedColor{1.0f, 1.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecAnchorColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecHandleColor{0.75f, 1.0f, 0.75f, 1.0f};

constexpr float c_fAnchorSize = 0.1f;
constexpr float c_fHandleSize = 0.75f * c_fAnchorSize;

const KivTexture& GetSprite()
{
    // The image is loaded at the first call, and the one texture then serves every point.
    static const KivTexture sprite = []
    {
        KivTexture texture;
        texture.Load(KivSysApp::Get().GetApplicationFolder() + "/../app_data/ControlPoint.png");
        return texture;
    }();
    return sprite;
}

void SetUpDrawing(const SViewRecord& view)
{
    glUseProgram(0);
    glLoadMatrixf(view.m_matModelview.Data());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Points lie inside their branch, so they go in front of everything. A press needs their
    // true depth, though, to find the plane of the drag.
    if (!view.m_bPicking || !KivSysApp::Get().IsMouseButtonDown(KivMouseButton::Left))
    {
        glDepthRange(0.0, 0.0);
    }

    if (view.m_bPicking)
    {
        // Fully transparent texels are dropped, so a click on an empty corner of the quad does not
        // hit the point.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    }
    else
    {
        // The depth range is collapsed to the front here, so written depths would hide whatever is
        // drawn later.
        glDepthMask(GL_FALSE);
    }
}

} // namespace

KivVec3 CControlPoint::GetDrawPosition() const
{
    return GetMatrix().GetTranslation() + m_vecDrawOffset;
}

void CControlPoint::Draw(int, bool, const SViewRecord& view)
{
    if (view.m_bShadowPass || IsHidden())
    {
        return;
    }

    // The bits match what the drawing changes: the depth range belongs to the viewport bit, the
    // blend and alpha functions to the colour buffer bit. A new state change may need another bit.
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT |
                                 GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT | GL_POLYGON_BIT |
                                 GL_LINE_BIT | GL_TEXTURE_BIT);
    const KivGlMatrixGuard modelview;
    SetUpDrawing(view);

    // Each arm is drawn by the point at its start.
    const CControlPoint* const armEnd = this == GetInHandle() ? m_pAnchor : m_pOutHandle;
    if (armEnd && !view.m_bPicking)
    {
        const KivVec3 start = GetDrawPosition();
        const KivVec3 end = armEnd->GetDrawPosition();

        glLineWidth(2.0f);
        glColor3f(1.0f, 1.0f, 1.0f);
        // The primitive must end with this block, because a texture cannot be bound between
        // glBegin and glEnd.
        const KivGlPrimitiveGuard line(GL_LINES);
        GlVertex(start);
        GlVertex(end);
    }

    // The point with index 0 gets no sprite, though its arm is still drawn outside picking.
    if (m_iIndex > 0)
    {
        DrawSprite(view);
    }
}

void CControlPoint::DrawSprite(const SViewRecord& view) const
{
    const KivVec3 center = GetDrawPosition();
    const float halfSize = KivSysApp::Get().GetSceneScale() * view.m_fIconSize *
                           (IsAnchor() ? c_fAnchorSize : c_fHandleSize);

    glEnable(GL_TEXTURE_2D);
    GetSprite().Bind();
    GlColor(IsSelected() ? c_vecSelectedColor : (IsAnchor() ? c_vecAnchorColor : c_vecHandleColor));

    const KivGlPrimitiveGuard quad(GL_QUADS);
    for (const KivVector2& corner : {KivVector2(0, 0), {1, 0}, {1, 1}, {0, 1}})
    {
        // Maps a texture corner from 0..1 to -1..1, so (1, 0) lands half a size to the right and
        // half a size down. Offsets along the view's axes keep the quad facing the camera.
        const KivVector2 offset = (corner * 2.0f - KivVector2(1, 1)) * halfSize;
        glTexCoord2fv(corner.Data());
        GlVertex(center + view.m_vecRight * offset.x + view.m_vecUp * offset.y);
    }
}
