/*
 * Supplies the defaults of a display system and keeps the window region that shifts viewports. The
 * region is one static record, not a member, so setting it for one view affects the next viewport
 * set for any other.
 */
#include "scene/KivDisplaySystem.h"

#include "gl/Gl.h"

namespace
{

SWindowRegion g_sWindowRegion;

} // namespace

KivDisplaySystem::KivDisplaySystem()
{
    KivBase::SetName("Display System Template");

    KivProperty* self = AddProperty("Reserved:This", KPT_DISPLAY_SYSTEM, KPF_SAVED);
    self->SetEnabled(false);
    self->SetDisplaySystem(this);
}

uint32_t KivDisplaySystem::GetClearMask() const
{
    return GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
}

bool KivDisplaySystem::MouseMove(const KivMouseState&, float, float, bool&)
{
    return false;
}

void KivDisplaySystem::SetWindowRegion(const SWindowRegion& region)
{
    g_sWindowRegion = region;
}

const SWindowRegion& KivDisplaySystem::GetWindowRegion()
{
    return g_sWindowRegion;
}

void KivDisplaySystem::SetViewport(int x, int y, int width, int height)
{
    // Both full sizes are zero until a region is set, and GL then keeps the viewport it has.
    if (g_sWindowRegion.m_iFullWidth != 0 && g_sWindowRegion.m_iFullHeight != 0)
    {
        // With an origin of (100, 50), the position (10, 20) becomes (110, 70); width and height
        // pass through unshifted.
        const auto [left, bottom] = WindowToViewport(x, y);
        glViewport(left, bottom, width, height);
        glScissor(left, bottom, width, height);
    }
}

std::array<int, 2> KivDisplaySystem::WindowToViewport(int x, int y)
{
    return {x + g_sWindowRegion.m_iOriginX, y + g_sWindowRegion.m_iOriginY};
}
