/*
 * Tracks the fixed pipeline's eight lights by their enable flags alone, so a light found free
 * stays free until the caller enables it.
 */
#include "gl/GlLights.h"

#include "core/KivPrint.h"
#include "gl/Gl.h"

void DisableAllLights()
{
    for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light)
    {
        glDisable(light);
    }
}

int FindFreeLight()
{
    for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light)
    {
        if (glIsEnabled(light) == GL_FALSE)
        {
            return static_cast<int>(light);
        }
    }
    KivPrintf("<warning>More than 8 lights active at once is not supported.\n");
    return c_iNoFreeLight;
}
