#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

// File dialogs that remember, for each filter list, the folder that the user last chose from it
// (the setting "FilterDirectories/" followed by the filter list).

/// A default name without a folder goes into the remembered folder, or at first into the user's
/// documents. Empty when cancelled. `selectedFilter`, when given, is the filter to start with and
/// the one chosen.
QString SaveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultName, QFileDialog::Options options = {},
                       QString* selectedFilter = nullptr);

/// Starts in the folder of `hint` when it has one, else in the remembered folder (at first the
/// samples beside the program), with `hint` as the file name.
QString OpenFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& hint = {});
QStringList OpenFilesDialog(QWidget* parent, const QString& title, const QString& filter,
                            const QString& hint = {});

/// The key under which the folder for `filter` is kept.
QString FilterDirectoryKey(const QString& filter);
