#pragma once

#include <QApplication>
#include <QSurfaceFormat>

/// The Qt application of the modeler: its names, under which all settings live, and its style in
/// the colour theme that the preferences name.
/// Construct it after `PrepareApplication`.
class CApplication : public QApplication
{
    Q_OBJECT

public:
    CApplication(int& argc, char** argv);

    /// Sets what must be set before the application exists: shared GL contexts and their format.
    static void PrepareApplication();

    /// The format of every GL view.
    static QSurfaceFormat CreateGLFormat(bool multisampling);

    /// The names under which the settings live.
    static void SetNames();
};
