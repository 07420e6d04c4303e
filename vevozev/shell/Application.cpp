#include "shell/Application.h"

#include "shell/ColorTheme.h"
#include "shell/Preferences.h"

#include <QSettings>
#include <QStyleFactory>

CApplication::CApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    SetNames();
    setStyle(QStyleFactory::create("Fusion"));
    ApplyColorTheme(SPreferences::Load().m_eColorTheme);
}

void CApplication::SetNames()
{
    QCoreApplication::setOrganizationName("Qelvo, Inc.");
    QCoreApplication::setApplicationName("Vevozev");
}

void CApplication::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SetNames();
    const bool multisampling = QSettings().value("preferences/m_bMultisampling", true).toBool();
    QSurfaceFormat::setDefaultFormat(CreateGLFormat(multisampling));
}

QSurfaceFormat CApplication::CreateGLFormat(bool multisampling)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setSamples(multisampling ? 4 : 0);
    format.setSwapInterval(1);
    return format;
}
