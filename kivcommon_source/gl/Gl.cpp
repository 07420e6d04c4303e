#include "gl/Gl.h"

bool InitializeGlEntryPoints()
{
    static bool isLoaded = false;
    if (!isLoaded)
    {
        // A context made through EGL has no GLX display, which GLEW reports after loading all we
        // use.
        const GLenum result = glewInit();
        isLoaded = result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY;
    }
    return isLoaded;
}

bool IsGlProgramBound()
{
    GLint program = 0;
    if (GLEW_VERSION_2_0)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    }
    return program != 0;
}
