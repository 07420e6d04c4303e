/*
 * Draws one picture at a time into a framebuffer object: Begin checks the size, makes a context
 * current and binds a target, the caller draws, and End copies the pixels out and frees the
 * target. Release is the shared clean-up, run at the start of Begin, by End and by the destructor,
 * so an abandoned picture does not linger. The context made for lack of a usable view is kept for
 * later pictures.
 */
#include "tree_window/OffscreenRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <new>
#include <string>

namespace
{

/// A picture larger than this many bytes is refused rather than risked.
constexpr size_t c_uMaxImageBytes = size_t{1} << 30;

} // namespace

COffscreenRenderer::COffscreenRenderer() = default;

COffscreenRenderer::~COffscreenRenderer()
{
    Release();
}

bool COffscreenRenderer::MakeOwnContextCurrent()
{
    if (!m_pContext)
    {
        // Sharing and format must be set before create(), which applies them. On failure the
        // context is dropped again, so that the next call makes a fresh attempt instead of finding
        // a context that was never created.
        m_pContext = std::make_unique<QOpenGLContext>();
        m_pContext->setShareContext(QOpenGLContext::globalShareContext());
        m_pContext->setFormat(QSurfaceFormat::defaultFormat());
        m_pSurface = std::make_unique<QOffscreenSurface>();
        m_pSurface->setFormat(m_pContext->format());
        m_pSurface->create();
        if (!m_pContext->create())
        {
            m_pContext.reset();
            return false;
        }
    }
    return m_pContext->makeCurrent(m_pSurface.get());
}

bool COffscreenRenderer::Begin(QOpenGLWidget* view, int width, int height, int samples)
{
    Release();
    m_strError.clear();
    // The product is taken in size_t because an int would overflow: 16384 x 16384 x 4 is exactly
    // the limit of 2^30 and passes, one row more does not.
    if (width <= 0 || height <= 0 ||
        static_cast<size_t>(width) * static_cast<size_t>(height) * 4 > c_uMaxImageBytes)
    {
        m_strError = "A picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels is too large.";
        return false;
    }
    const bool viewReady = view != nullptr && view->context() != nullptr &&
                           view->context()->isValid() && view->isValid();
    if (viewReady)
    {
        view->makeCurrent();
    }
    else if (!MakeOwnContextCurrent())
    {
        m_strError = "No OpenGL context can be made for the picture.";
        return false;
    }

    // The driver's limit can be asked for only once a context is current.
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    int largest = 0;
    gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (width > largest || height > largest)
    {
        m_strError = "The graphics driver draws at most " + std::to_string(largest) +
                     " pixels on a side, not " + std::to_string(width) + " x " +
                     std::to_string(height) + ".";
        return false;
    }

    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setInternalTextureFormat(GL_RGBA8);
    format.setSamples(samples);
    m_pTarget = std::make_unique<QOpenGLFramebufferObject>(QSize(width, height), format);
    if (!m_pTarget->isValid())
    {
        Release();
        m_strError = "No framebuffer of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels can be made.";
        return false;
    }
    m_iWidth = width;
    m_iHeight = height;
    m_pTarget->bind();
    return true;
}

bool COffscreenRenderer::End(KivImage& image)
{
    if (!m_pTarget || QOpenGLContext::currentContext() == nullptr)
    {
        return false;
    }
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    gl.glFinish();

    QOpenGLFramebufferObject* source = m_pTarget.get();
    // glReadPixels cannot read a multisampled framebuffer, so the samples are first resolved into
    // a plain one of the same size.
    if (m_pTarget->format().samples() > 0)
    {
        QOpenGLFramebufferObjectFormat plain;
        plain.setInternalTextureFormat(GL_RGBA8);
        m_pResolved = std::make_unique<QOpenGLFramebufferObject>(m_pTarget->size(), plain);
        QOpenGLFramebufferObject::blitFramebuffer(m_pResolved.get(), m_pTarget.get());
        source = m_pResolved.get();
    }

    try
    {
        image.Allocate(m_iWidth, m_iHeight, 4);
    }
    catch (const std::bad_alloc&)
    {
        Release();
        m_strError = "There is not enough memory for the picture.";
        return false;
    }
    source->bind();
    // With an alignment of 8, a row of 3 pixels, 12 bytes, would be padded to 16 and run out of
    // step with the image's rows.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.GetPixels());
    source->release();

    // GL gives red first; pictures here keep blue first.
    uint8_t* pixel = image.GetPixels();
    for (size_t i = 0; i < image.GetByteCount(); i += 4)
    {
        std::swap(pixel[i], pixel[i + 2]);
    }
    Release();
    return true;
}

void COffscreenRenderer::Release()
{
    // Unbinding is a GL call, so it is made only while a context is current.
    if (m_pTarget && QOpenGLContext::currentContext() != nullptr)
    {
        m_pTarget->release();
    }
    m_pResolved.reset();
    m_pTarget.reset();
}
