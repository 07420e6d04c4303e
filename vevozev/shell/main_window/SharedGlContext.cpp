/*
 * Makes an OpenGL context with its own offscreen surface on the first request and keeps both for
 * later ones, so that GL work needs no visible window.
 */
#include "shell/main_window/SharedGlContext.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

CSharedGlContext::CSharedGlContext() = default;

CSharedGlContext::~CSharedGlContext()
{
    if (m_pContext)
    {
        m_pContext->doneCurrent();
    }
}

bool CSharedGlContext::MakeCurrent()
{
    if (!m_pContext)
    {
        m_pContext = std::make_unique<QOpenGLContext>();
        // The share context must be set before create, which is what puts it into effect.
        m_pContext->setShareContext(QOpenGLContext::globalShareContext());
        m_pContext->setFormat(QSurfaceFormat::defaultFormat());
        m_pSurface = std::make_unique<QOffscreenSurface>();
        m_pSurface->setFormat(m_pContext->format());
        m_pSurface->create();
        if (!m_pContext->create())
        {
            return false;
        }
    }
    return m_pContext->makeCurrent(m_pSurface.get());
}

void CSharedGlContext::DoneCurrent()
{
    if (m_pContext)
    {
        m_pContext->doneCurrent();
    }
}
