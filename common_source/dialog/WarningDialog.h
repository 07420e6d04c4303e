#pragma once

class QString;
class QWidget;

/// Shows an information box, unless the user has asked never to see the one called `key` again.
void ShowWarningDialog(QWidget* parent, const QString& key, const QString& title,
                       const QString& text);
