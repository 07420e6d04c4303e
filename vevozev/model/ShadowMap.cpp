/*
 * Draws the depth of the casters, as seen along a directional light, into a square texture. Render
 * creates the texture on first use, attaches it to a temporary framebuffer, clears it, and calls
 * the caller's draw function under an orthographic view from Aim. Aim also stores the width and
 * matrix that the getters return.
 */
#include "model/ShadowMap.h"

#include "gl/GlGuards.h"
#include "scene/ViewRecord.h"

namespace
{

/// Room for the wind to move the tree in.
constexpr float c_fMargin = 1.1f;
// Keeps the division by the width in Aim finite for a box without size.
constexpr float c_fSmallestWidth = 0.001f;

/// While it lives, drawing goes into a depth texture.
class CDepthTarget : KivGlGuard
{
public:
    // Binding GL_FRAMEBUFFER replaces both the draw and the read binding, so both are saved first.
    explicit CDepthTarget(GLuint texture)
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_iPreviousDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_iPreviousRead);
        glGenFramebuffers(1, &m_uiName);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uiName);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // There is no colour attachment, and a framebuffer whose draw or read buffer names a
        // missing one can count as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // Rebinds before deleting, since deleting a bound framebuffer would put the default one in its
    // place.
    ~CDepthTarget()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_iPreviousDraw);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iPreviousRead);
        glDeleteFramebuffers(1, &m_uiName);
    }

    bool IsComplete() const
    {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

private:
    GLuint m_uiName = 0;
    GLint m_iPreviousDraw = 0;
    GLint m_iPreviousRead = 0;
};

// glClear obeys the scissor test and the depth mask, so these are set before it. The rest stays in
// force for the casters.
void ClearDepth(int size)
{
    glViewport(0, 0, size, size);
    glDepthRange(0.0, 1.0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace

bool CShadowMap::Render(const KivBox& casters, const KivVec3& lightDirection,
                        const DrawCasters& draw)
{
    if (!GLEW_ARB_framebuffer_object)
    {
        return false;
    }
    if (GetTexture() == 0)
    {
        CreateTexture();
    }

    const CDepthTarget target(GetTexture());
    if (!target.IsComplete())
    {
        return false;
    }

    // Saved before ClearDepth, which changes state in these groups.
    const KivGlAttribGuard state(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT |
                                 GL_SCISSOR_BIT | GL_VIEWPORT_BIT);
    ClearDepth(c_iSize);

    const SViewRecord view = Aim(casters, lightDirection);
    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadMatrixf(view.m_matProjection.Data());
    const KivGlMatrixGuard modelview;
    glLoadMatrixf(view.m_matModelview.Data());
    draw(view);
    return true;
}

// Expects a light direction of unit length, as only the right axis is normalized. A box of 3 by 4
// by 12 has a diagonal of 13 and gives a width of 14.3.
SViewRecord CShadowMap::Aim(const KivBox& casters, const KivVec3& lightDirection)
{
    // The width is the same from every side, so that shadows stay as soft while the light turns.
    m_fWidth = std::max(casters.GetSize().Length() * c_fMargin, c_fSmallestWidth);

    SViewRecord view;
    view.m_bShadowPass = true;
    view.m_bOrthographic = true;
    view.m_aiViewport = {0, 0, c_iSize, c_iSize};
    view.m_uiWidth = c_iSize;
    view.m_uiHeight = c_iSize;
    view.m_fUnitsPerPixel = GetTexelSize();
    view.m_vecPosition = casters.GetCenter();
    view.m_vecDirection = lightDirection;
    // The cross product with z shrinks to nothing as the light nears the vertical, so a steep
    // light uses y instead.
    const bool isSteep = std::abs(lightDirection.z) > 0.9f;
    view.m_vecRight = Cross(lightDirection, isSteep ? c_vecUnitY : c_vecUnitZ).Normalized();
    view.m_vecUp = Cross(view.m_vecRight, lightDirection);

    const KivMatrix3 axes(view.m_vecRight, view.m_vecUp, -lightDirection);
    view.m_matViewToWorld = KivMatrix4(axes, view.m_vecPosition);
    // The left matrix applies first: move the centre to the origin, then rotate by the transpose,
    // which inverts the orthonormal axes.
    view.m_matModelview =
        KivMatrix4::Translation(-view.m_vecPosition) * KivMatrix4(axes.Transposed());
    // The view sits at the box's centre, so depth has to reach behind it as well. With a width of
    // 10, offsets from -5 to 5 map to -1 to 1, and the negative z puts the side nearer the light
    // at -1.
    view.m_matProjection.Scale(KivVec3(2.0f, 2.0f, -2.0f) / m_fWidth);

    m_matWorldToMap = view.m_matModelview * view.m_matProjection;
    return view;
}

void CShadowMap::CreateTexture()
{
    // Nothing outside the map casts a shadow.
    constexpr KivVec4 farthest{1.0f, 1.0f, 1.0f, 1.0f};

    glBindTexture(GL_TEXTURE_2D, m_cTexture.Create());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, c_iSize, c_iSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest.Data());
    glBindTexture(GL_TEXTURE_2D, 0);
}
