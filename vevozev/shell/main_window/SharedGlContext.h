#pragma once

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

/// A context of the program's own that shares its objects with every view, for GL work when no
/// view may be left, such as releasing the cached textures at the end.
class CSharedGlContext
{
public:
    CSharedGlContext();
    ~CSharedGlContext();

    /// False when no context can be made.
    bool MakeCurrent();
    void DoneCurrent();

private:
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
};
