/*
 * Reads one pixel's depth after each drawn object; the object that last changed it is the pick.
 * BeginDepthPick must run first, as it sets the pixel and the depth to compare with, and all calls
 * share one global record.
 */
#include "scene/DepthPick.h"

#include "gl/Gl.h"
#include "scene/KivDisplaySystem.h"

namespace
{

struct SDepthPick
{
    /// A pixel outside the framebuffer is not read, and keeps the depth it had.
    float ReadDepth() const
    {
        float depth = m_fDepth;
        glReadPixels(m_aiPixel[0], m_aiPixel[1], 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    std::array<int, 2> m_aiPixel{};
    float m_fDepth = 1.0f;
    KivDisplayObject* m_pObject = nullptr;
};

SDepthPick g_sPick;

} // namespace

void BeginDepthPick(int x, int y)
{
    g_sPick = {.m_aiPixel = KivDisplaySystem::WindowToViewport(x, y)};
    // A pixel outside the framebuffer keeps the reset depth of 1, so no later test succeeds there.
    g_sPick.m_fDepth = g_sPick.ReadDepth();
}

bool TestDepthPick(KivDisplayObject* object)
{
    const float depth = g_sPick.ReadDepth();
    if (depth == g_sPick.m_fDepth)
    {
        return false;
    }
    g_sPick.m_fDepth = depth;
    g_sPick.m_pObject = object;
    return true;
}

void ClearDepthPick()
{
    g_sPick.m_pObject = nullptr;
}

KivDisplayObject* GetDepthPickObject()
{
    return g_sPick.m_pObject;
}

float GetDepthPickDepth()
{
    return g_sPick.m_fDepth;
}
