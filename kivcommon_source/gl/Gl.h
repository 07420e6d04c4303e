#pragma once

// The one place that includes OpenGL. Include it from source files only, and before any Qt header
// that brings in OpenGL itself (QOpenGLWidget, QOpenGLContext).

#include <GL/glew.h>

#include "math/KivVec4.h"
#include "math/KivVector2.h"

/// Loads the entry points beyond OpenGL 1.1. Call it with a context current before drawing; later
/// calls cost nothing. All contexts must share their objects.
bool InitializeGlEntryPoints();

/// Whether a shader program, rather than the fixed pipeline, will process the next draw.
bool IsGlProgramBound();

inline void GlVertex(const KivVector2& point)
{
    glVertex2f(point.x, point.y);
}

inline void GlVertex(const KivVec3& point)
{
    glVertex3f(point.x, point.y, point.z);
}

inline void GlNormal(const KivVec3& normal)
{
    glNormal3f(normal.x, normal.y, normal.z);
}

inline void GlColor(const KivVec3& color)
{
    glColor3f(color.x, color.y, color.z);
}

inline void GlColor(const KivVec4& color)
{
    glColor4f(color.x, color.y, color.z, color.w);
}

inline void GlTranslate(const KivVec3& offset)
{
    glTranslatef(offset.x, offset.y, offset.z);
}

inline void GlSetEnabled(GLenum capability, bool enabled)
{
    (enabled ? glEnable : glDisable)(capability);
}
