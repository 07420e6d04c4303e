/*
 * Colours camera icons yellow when selected and pale violet otherwise, and holds the one
 * reverse-navigation setting that all cameras share.
 */
#include "scene/Kiv3dCamera.h"

#include "gl/Gl.h"

namespace
{

SReverseNavigation g_sReverseNavigation;

} // namespace

void Kiv3dCamera::ApplyIconColor()
{
    GlColor(IsSelected() ? KivVec3(1.0f, 1.0f, 0.0f) : KivVec3(0.9f, 0.8f, 1.0f));
}

void Kiv3dCamera::SetReverseNavigation(const SReverseNavigation& reverse)
{
    g_sReverseNavigation = reverse;
}

SReverseNavigation Kiv3dCamera::GetReverseNavigation()
{
    return g_sReverseNavigation;
}
