/*
 * Makes the application and the windowless contexts that the OpenGL tests run in. Each context
 * joins one share group, taken from Qt's global context or, without that, from a fallback made
 * once and kept.
 */
#include "tests/gl_support/QtGlContext.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace
{
QOpenGLContext* SharedContext()
{
    if (QOpenGLContext::globalShareContext() != nullptr)
    {
        return QOpenGLContext::globalShareContext();
    }

    // Someone else made the application, and without sharing.
    static QOpenGLContext* const fallback = []
    {
        auto* context = new QOpenGLContext(qApp);
        context->create();
        return context;
    }();
    return fallback;
}
} // namespace

void EnsureQtApplication()
{
    if (QCoreApplication::instance() == nullptr)
    {
        // QApplication keeps references to the count and the arguments, so they have to be static.
        static char name[] = "tests";
        static char* arguments[] = {name, nullptr};
        static int argumentCount = 1;
        // Qt reads this attribute while the application is constructed, so it has to be set
        // before.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

        // Never destroyed: at exit Qt's own statics may already be gone.
        new QApplication(argumentCount, arguments);
    }
}

CQtGlContext::CQtGlContext()
{
    EnsureQtApplication();
    m_pContext = std::make_unique<QOpenGLContext>();
    // The share context only takes effect if it is set before create.
    m_pContext->setShareContext(SharedContext());
    m_pContext->create();
    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(m_pContext->format());
    m_pSurface->create();
    MakeCurrent();
}

CQtGlContext::~CQtGlContext() = default;

void CQtGlContext::MakeCurrent()
{
    if (!m_pContext->makeCurrent(m_pSurface.get()))
    {
        qFatal("No OpenGL context; run the test under scripts/with-display");
    }
}
