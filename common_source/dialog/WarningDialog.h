#pragma once

class QMessageBox;
class QString;
class QWidget;

/// Shows an information box, unless the user has asked never to see the one called `key` again.
void ShowWarningDialog(QWidget* parent, const QString& key, const QString& title,
                       const QString& text);

/// Runs a box in the middle of an export, when its parent is disabled and the cursor is busy.
void RunMessageBox(QMessageBox& box);
