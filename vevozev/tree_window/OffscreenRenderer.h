#pragma once

#include "gl/KivImage.h"

#include <memory>
#include <string>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLWidget;

/// A framebuffer with colour, alpha and depth to draw into away from the screen, and the read-back
/// of what was drawn. It draws with the context of a view where that has one, and otherwise with
/// a context of its own that shares the program's objects. While it is begun, that context is
/// current and the framebuffer bound; the caller draws, then ends it.
class COffscreenRenderer
{
public:
    COffscreenRenderer();
    ~COffscreenRenderer();

    COffscreenRenderer(const COffscreenRenderer&) = delete;
    COffscreenRenderer& operator=(const COffscreenRenderer&) = delete;

    /// False, with `m_strError` set, when no context can be had or the size is beyond what the
    /// driver or the memory allows. `samples` 0 draws without multisampling.
    bool Begin(QOpenGLWidget* view, int width, int height, int samples);

    /// Reads the picture back, bottom row first, blue, green, red and alpha, into `image`, and lets
    /// go of the framebuffer. False when it was not begun or cannot be read.
    bool End(KivImage& image);

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }

    std::string m_strError;

private:
    bool MakeOwnContextCurrent();
    void Release();

    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pTarget;
    std::unique_ptr<QOpenGLFramebufferObject> m_pResolved; ///< Of a multisampled target.
    int m_iWidth = 0;
    int m_iHeight = 0;
};
