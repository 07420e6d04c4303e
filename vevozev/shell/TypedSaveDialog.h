#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

/// Asks where to save, as `QFileDialog::getSaveFileName` does, but takes a typed name that holds
/// a double quote as it stands. The file dialog would read the quotes as a list of names and save
/// to the first of them, somewhere else than the user typed.
QString GetTypedSaveFileName(QWidget* parent, const QString& title, const QString& start,
                             const QString& filter, QString* selectedFilter,
                             QFileDialog::Options options);
