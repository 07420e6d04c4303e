/*
 * Carries a window's id from one program to the program it starts, by way of an environment
 * variable. The starting side writes the id as decimal text; the started side wraps it in a
 * QWindow at first use and makes that the transient parent of its dialogs.
 */
#include "widgets/HostWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace
{
constexpr const char* c_szHostWindowVariable = "ARBOLIX_HOST_WINDOW";

/// The named window, made once; it goes with the application.
QWindow* HostWindow()
{
    // The variable is read once, at the first call; unset, not a number or 0 all give null, which
    // is remembered too.
    static QWindow* const host = []() -> QWindow*
    {
        bool isNumber = false;
        const WId id = qEnvironmentVariable(c_szHostWindowVariable).toULongLong(&isNumber);
        QWindow* window = isNumber && id != 0 ? QWindow::fromWinId(id) : nullptr;
        if (window != nullptr)
        {
            // The cast reaches QObject's setParent, which QWindow hides with its own for parent
            // windows.
            static_cast<QObject*>(window)->setParent(QGuiApplication::instance());
        }
        return window;
    }();
    return host;
}
} // namespace

QProcessEnvironment EnvironmentNamingHostWindow(const QWidget& window)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(c_szHostWindowVariable, QString::number(window.window()->winId()));
    return environment;
}

void StayAboveHostWindow(QWidget& dialog)
{
    if (QWindow* host = HostWindow())
    {
        // Asking for the id makes Qt create the native window; before that, windowHandle() may be
        // null.
        dialog.winId();
        dialog.windowHandle()->setTransientParent(host);
    }
}
