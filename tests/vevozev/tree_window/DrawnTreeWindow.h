#pragma once

#include "scene/KivDisplaySystem.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tree_window/TreeWindow.h"

/// Sets the window up to draw into `gl` as a tab of that size would, in the whole of it.
inline void DrawInto(CTreeWindow& window, const COffscreenGl& gl)
{
    window.InitializeObjectsGL();
    window.Resize(gl.GetWidth(), gl.GetHeight());
    KivDisplaySystem::SetWindowRegion({.m_iWidth = gl.GetWidth(),
                                       .m_iHeight = gl.GetHeight(),
                                       .m_iFullWidth = gl.GetWidth(),
                                       .m_iFullHeight = gl.GetHeight()});
}
