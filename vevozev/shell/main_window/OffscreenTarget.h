#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <memory>

class CTreeWindow;

/// A context of its own, sharing its objects with every other, and a framebuffer to draw a tree
/// window's scene into, away from the screen.
class COffscreenTarget
{
public:
    /// False when the context or the framebuffer cannot be made.
    bool Create(int width, int height);

    /// The scene as it stands, drawn at the target's size. The first frame may compute the tree and
    /// frame it, so a few frames are drawn. The caller restores the window's size.
    QImage Render(CTreeWindow& tree);

private:
    QOffscreenSurface m_cSurface;
    QOpenGLContext m_cContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pFramebuffer;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
