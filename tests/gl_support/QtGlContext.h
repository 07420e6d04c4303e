#pragma once

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

/// Makes the `QApplication` of a test program, with shared OpenGL contexts, unless there is one.
void EnsureQtApplication();

/// A compatibility context without a window, current from the start. It has a file of its own
/// because Qt's context header and GLEW exclude each other.
class CQtGlContext
{
public:
    CQtGlContext();
    ~CQtGlContext();

    void MakeCurrent();

private:
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
};
