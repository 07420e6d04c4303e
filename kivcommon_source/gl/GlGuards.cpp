#include "gl/GlGuards.h"

#include <array>
#include <utility>

namespace
{

/// For each group of state, a switch that the group saves.
constexpr std::array<std::pair<GLbitfield, GLenum>, 13> c_aGroupSwitches = {{
    {GL_COLOR_BUFFER_BIT, GL_BLEND},
    {GL_DEPTH_BUFFER_BIT, GL_DEPTH_TEST},
    {GL_ENABLE_BIT, GL_DITHER},
    {GL_FOG_BIT, GL_FOG},
    {GL_LIGHTING_BIT, GL_LIGHTING},
    {GL_LINE_BIT, GL_LINE_SMOOTH},
    {GL_MULTISAMPLE_BIT, GL_SAMPLE_COVERAGE},
    {GL_POINT_BIT, GL_POINT_SMOOTH},
    {GL_POLYGON_BIT, GL_CULL_FACE},
    {GL_SCISSOR_BIT, GL_SCISSOR_TEST},
    {GL_STENCIL_BUFFER_BIT, GL_STENCIL_TEST},
    {GL_TEXTURE_BIT, GL_TEXTURE_2D},
    {GL_TRANSFORM_BIT, GL_NORMALIZE},
}};

unsigned g_uiGuardsMade = 0;

/// Mesa 22 restores only the groups that it saw change, and forgets whatever it saw during a nested
/// push. So each group is changed once more, in a way that the coming pop takes back.
void DisturbGroups(GLbitfield groups)
{
    for (const auto& [group, capability] : c_aGroupSwitches)
    {
        if ((groups & group) != 0)
        {
            GlSetEnabled(capability, glIsEnabled(capability) == GL_FALSE);
        }
    }
    if ((groups & GL_VIEWPORT_BIT) != 0)
    {
        glDepthRange(1.0, 0.0);
    }
    if ((groups & GL_CURRENT_BIT) != 0)
    {
        glColor4f(-1.0f, -1.0f, -1.0f, -1.0f);
    }
}

} // namespace

KivGlAttribGuard::KivGlAttribGuard(GLbitfield groups)
    : m_uiGroups(groups), m_uiSerial(++g_uiGuardsMade)
{
    glPushAttrib(groups);
}

KivGlAttribGuard::~KivGlAttribGuard()
{
    const bool hadNestedGuard = g_uiGuardsMade != m_uiSerial;
    if (hadNestedGuard)
    {
        DisturbGroups(m_uiGroups);
    }
    glPopAttrib();
}
