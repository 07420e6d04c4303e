/*
 * Wraps the view widget's GL calls, where the two framebuffer functions test their GLEW pointer
 * first, so without that entry point the view counts as complete and binding does nothing.
 */
#include "tree_window/ViewGl.h"

#include "core/KivPrint.h"
#include "gl/Gl.h"

void InitializeViewEntryPoints()
{
    if (!InitializeGlEntryPoints())
    {
        KivPrintf("<error> GLEW initialization failed: %s\n",
                  reinterpret_cast<const char*>(glewGetErrorString(glewInit())));
    }
}

bool IsViewFramebufferComplete()
{
    return glCheckFramebufferStatus == nullptr ||
           glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void BindViewFramebuffer(unsigned framebuffer)
{
    if (glBindFramebuffer != nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
}

void ClearView(const std::array<float, 4>& color, uint32_t mask)
{
    glClearColor(color[0], color[1], color[2], color[3]);
    glClear(mask);
    // glClear respects the scissor box, so the test goes off only after the clear.
    glDisable(GL_SCISSOR_TEST);
}
