/*
 * Runs the open and save dialogs and keeps, for each filter list, the folder of the last accepted
 * path in QSettings. A call works out where to start, shows the dialog, stores the folder of the
 * result and requests a redraw, which happens after a cancel too. Opening and saving with the same
 * filter text share one remembered folder, because the key comes from that text alone.
 */
#include "shell/FileDialogs.h"

#include "core/KivSysApp.h"
#include "shell/TypedSaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace
{

QString RememberedFolder(const QString& filter, const QString& fallback)
{
    return QSettings().value(FilterDirectoryKey(filter), fallback).toString();
}

void RememberFolder(const QString& filter, const QString& path)
{
    QSettings().setValue(FilterDirectoryKey(filter), QFileInfo(path).absolutePath());
}

QString StartPath(const QString& filter, const QString& hint)
{
    // For a bare name QFileInfo gives "." as the folder, so the test for '/' is what tells
    // "oak.xml", which goes into the remembered folder, from "/work/oak.xml", which is returned as
    // it is.
    const QString hintFolder = QFileInfo(hint).path();
    if (hint.contains('/') && !hintFolder.isEmpty())
    {
        return hint;
    }
    const QString samples = QDir::cleanPath(
        QString::fromStdString(KivSysApp::Get().GetApplicationFolder()) + "/../samples/");
    const QString folder = RememberedFolder(filter, samples);
    return hint.isEmpty() ? folder : folder + "/" + hint;
}

} // namespace

QString FilterDirectoryKey(const QString& filter)
{
    // A '/' in a key would make a group of it.
    QString key = filter;
    key.replace('/', '|');
    return "FilterDirectories/" + key;
}

QString SaveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultName, QFileDialog::Options options,
                       QString* selectedFilter)
{
    QString start = defaultName;
    if (!defaultName.contains('/'))
    {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        start = RememberedFolder(filter, documents) + "/" + defaultName;
    }
    QString path = GetTypedSaveFileName(parent, title, start, filter, selectedFilter, options);
    if (!path.isEmpty())
    {
        // Keyed by the whole filter list, so choosing another entry of it through `selectedFilter`
        // still updates the same folder.
        RememberFolder(filter, path);
    }
    KivSysApp::Get().RequestRedraw();
    return path;
}

QString OpenFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& hint)
{
    QString path = QFileDialog::getOpenFileName(parent, title, StartPath(filter, hint), filter);
    if (!path.isEmpty())
    {
        RememberFolder(filter, path);
    }
    KivSysApp::Get().RequestRedraw();
    return path;
}

QStringList OpenFilesDialog(QWidget* parent, const QString& title, const QString& filter,
                            const QString& hint)
{
    QStringList paths =
        QFileDialog::getOpenFileNames(parent, title, StartPath(filter, hint), filter);
    if (!paths.isEmpty())
    {
        RememberFolder(filter, paths.front());
    }
    KivSysApp::Get().RequestRedraw();
    return paths;
}
