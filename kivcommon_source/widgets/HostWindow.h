#pragma once

#include <QProcessEnvironment>

class QWidget;

// A program that starts another and waits for it, as the modeler waits for an exporter, draws
// nothing meanwhile. A click on its window would raise it above the other program's dialog while
// the screen still shows the dialog there, and the dialog would take no more clicks. So the
// started program keeps its windows above the waiting one's, whose id it finds in its environment.

/// The environment for a program started by `window`'s program: this one's, naming that window.
QProcessEnvironment EnvironmentNamingHostWindow(const QWidget& window);

/// Keeps the top-level `dialog` above the window that this program's environment names; nothing
/// happens when it names none.
void StayAboveHostWindow(QWidget& dialog);
