/*
 * Gives tests a framebuffer to draw into and reads the result back as pixels, counts or a PNG
 * file. The constructor makes a context current, loads the entry points, then binds and clears the
 * framebuffer. The reading methods take whatever framebuffer is bound, so MakeCurrent has to come
 * first if another context was used.
 */
#include "tests/gl_support/OffscreenGl.h"

#include "core/KivFiles.h"
#include "gl/Gl.h"
#include "gl/KivTextureText.h"
#include "tests/gl_support/QtGlContext.h"
#include "tests/support/ProjectPaths.h"

#include <QImage>
#include <QOpenGLFramebufferObject>

#include <ostream>

namespace
{
QImage ReadPicture(int x, int y, int width, int height)
{
    // Four bytes per pixel leave no padding between QImage's rows, which matches the default
    // packing of glReadPixels. Row 0 is the lowest row.
    QImage picture(width, height, QImage::Format_RGBX8888);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
    return picture;
}

SPixel PixelOf(const QImage& picture, int x, int y)
{
    const QRgb color = picture.pixel(x, y);
    return {qRed(color), qGreen(color), qBlue(color)};
}
} // namespace

bool SPixel::IsNear(const SPixel& other, int tolerance) const
{
    // Each channel is compared by itself and the limit is included: with a tolerance of 2, 253 is
    // near 255 and 252 is not.
    return std::abs(m_iRed - other.m_iRed) <= tolerance &&
           std::abs(m_iGreen - other.m_iGreen) <= tolerance &&
           std::abs(m_iBlue - other.m_iBlue) <= tolerance;
}

std::ostream& operator<<(std::ostream& stream, const SPixel& pixel)
{
    return stream << '(' << pixel.m_iRed << ", " << pixel.m_iGreen << ", " << pixel.m_iBlue << ')';
}

COffscreenGl::COffscreenGl(int width, int height) : m_pContext(std::make_unique<CQtGlContext>())
{
    if (!InitializeGlEntryPoints())
    {
        qFatal("The OpenGL entry points cannot be loaded");
    }
    m_pFramebuffer = std::make_unique<QOpenGLFramebufferObject>(
        width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
    MakeCurrent();
    // A new context takes its viewport and scissor box from its surface, not from this
    // framebuffer.
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    Clear();
}

COffscreenGl::~COffscreenGl()
{
    // The framebuffer is deleted after this body and before the context, and its OpenGL objects
    // need the context to be current.
    m_pContext->MakeCurrent();
}

void COffscreenGl::MakeCurrent()
{
    m_pContext->MakeCurrent();
    m_pFramebuffer->bind();
}

void COffscreenGl::UsePixelProjection() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GetWidth(), 0, GetHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void COffscreenGl::Clear() const
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

int COffscreenGl::GetWidth() const
{
    return m_pFramebuffer->width();
}

int COffscreenGl::GetHeight() const
{
    return m_pFramebuffer->height();
}

SPixel COffscreenGl::ReadPixel(int x, int y) const
{
    return PixelOf(ReadPicture(x, y, 1, 1), 0, 0);
}

int COffscreenGl::CountPixels(const SPixel& color, int tolerance) const
{
    const QImage picture = ReadPicture(0, 0, GetWidth(), GetHeight());
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
    {
        for (int x = 0; x < picture.width(); ++x)
        {
            count += PixelOf(picture, x, y).IsNear(color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

int COffscreenGl::CountDrawnPixels() const
{
    // Tolerance 0 makes even (0, 0, 1) count as drawn; something drawn in pure black does not
    // count.
    return GetWidth() * GetHeight() - CountPixels(c_sBlackPixel, 0);
}

bool COffscreenGl::SavePng(const std::string& path) const
{
    const QImage picture = ReadPicture(0, 0, GetWidth(), GetHeight());
    // OpenGL's first row is the lowest, a PNG's the highest.
    return picture.mirrored()
        .convertToFormat(QImage::Format_RGB888)
        .save(QString::fromStdString(path), "PNG");
}

bool LoadShippedFont()
{
    return KivTextureText::Initialize(
        ReadWholeFile(StagedPath("app_data/verdana_large.fnt")).value_or(""));
}
