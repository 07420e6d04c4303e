#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

/// The colour themes of the modeler's windows, in the order the preferences list them.
enum class EColorTheme
{
    Dark,
    Light,
};

constexpr int c_iColorThemeCount = 2;

/// The palette of a theme. The drawing that follows the palette (the generation editor, the
/// property bar's groups, the colour wheel) takes its colours from here.
QPalette ColorThemePalette(EColorTheme theme);

/// The application style sheet of a theme: tool bars, docks, tabs, and the property bar's buttons,
/// which take their signs from it.
QString ColorThemeStyleSheet(EColorTheme theme);

/// The colour of the document area around the picture behind the trees.
QColor ColorThemeDocumentArea(EColorTheme theme);

/// Gives the whole application the theme's palette and style sheet; windows already open take
/// them on at once.
void ApplyColorTheme(EColorTheme theme);
