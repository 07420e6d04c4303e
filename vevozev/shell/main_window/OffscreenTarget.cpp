/*
 * Draws a tree into a framebuffer without a window and returns the picture. Create must have
 * returned true before Render is called, since Render uses the context, surface and framebuffer
 * made there.
 */
#include "shell/main_window/OffscreenTarget.h"

#include "scene/KivDisplaySystem.h"
#include "tree_window/TreeWindow.h"

#include <QOpenGLFunctions>

bool COffscreenTarget::Create(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
    // Sharing and format must be set before create() to take effect. Sharing lets this context use
    // textures and buffers made in the others.
    m_cContext.setShareContext(QOpenGLContext::globalShareContext());
    m_cContext.setFormat(QSurfaceFormat::defaultFormat());
    m_cSurface.setFormat(m_cContext.format());
    m_cSurface.create();
    // A framebuffer object can only be made with a current context, hence the early return.
    if (!m_cContext.create() || !m_cContext.makeCurrent(&m_cSurface))
    {
        return false;
    }
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    m_pFramebuffer = std::make_unique<QOpenGLFramebufferObject>(QSize(width, height), format);
    return m_pFramebuffer->isValid();
}

QImage COffscreenTarget::Render(CTreeWindow& tree)
{
    m_cContext.makeCurrent(&m_cSurface);
    m_pFramebuffer->bind();
    tree.Resize(m_iWidth, m_iHeight);
    KivDisplaySystem::SetWindowRegion({.m_iWidth = m_iWidth,
                                       .m_iHeight = m_iHeight,
                                       .m_iFullWidth = m_iWidth,
                                       .m_iFullHeight = m_iHeight});
    for (int pass = 0; pass < 3; ++pass)
    {
        KivDisplaySystem::SetViewport(0, 0, m_iWidth, m_iHeight);
        const std::array<float, 4> background = tree.GetBackgroundColor();
        QOpenGLFunctions& gl = *m_cContext.functions();
        gl.glClearColor(background[0], background[1], background[2], 1.0f);
        // Each pass clears before it draws, and the image is read after the third.
        gl.glClear(tree.GetClearMask());
        tree.Draw();
    }
    m_cContext.functions()->glFinish();
    QImage image = m_pFramebuffer->toImage();
    m_pFramebuffer->release();
    return image;
}
