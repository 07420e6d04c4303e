/*
 * Draws what a scene object shows when its class has no drawing of its own: a cube for the object
 * and marks at the corners of its bounds. Both methods return before they touch GL when the object
 * is culled, and both emit their vertices while a primitive guard is in scope.
 */
#include "scene/KivDisplayObject.h"

#include "gl/GlGuards.h"

void KivDisplayObject::Draw(int, bool culled, const SViewRecord&)
{
    if (culled)
    {
        return;
    }

    // Corner numbers of `KivBox`, counter-clockwise from outside.
    constexpr int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    constexpr KivBox cube = {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};

    glColor4f(0.2f, 1.0f, 0.5f, 1.0f);
    const KivGlPrimitiveGuard quads(GL_QUADS);
    for (const auto& face : faces)
    {
        for (const int corner : face)
        {
            GlVertex(cube.GetCorner(corner));
        }
    }
}

void KivDisplayObject::DrawBoundingBox(int, bool culled, const SViewRecord&)
{
    const KivBox& box = GetBoundingBox();
    if (culled || !box.IsValid())
    {
        return;
    }

    // Declared before the primitive guard, so it is destroyed after it: GL allows no attribute
    // changes between glBegin and glEnd.
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    if (GLEW_ARB_vertex_program)
    {
        glDisable(GL_VERTEX_PROGRAM_ARB);
    }
    if (GLEW_ARB_fragment_program)
    {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
    glLineWidth(2.0f);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);

    constexpr float markedFraction = 0.1f;
    const KivGlPrimitiveGuard lines(GL_LINES);
    for (int corner = 0; corner < KivBox::c_iCornerCount; ++corner)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // A corner number holds one bit per axis, so flipping a bit gives the neighbour along
            // that axis: corner 5 leads to 4, 7 and 1. Each edge is marked from both ends, which
            // leaves its middle 80 percent open.
            const KivVec3 neighbour = box.GetCorner(corner ^ (1 << axis));
            GlVertex(box.GetCorner(corner));
            GlVertex(LerpVec3(box.GetCorner(corner), neighbour, markedFraction));
        }
    }
}
