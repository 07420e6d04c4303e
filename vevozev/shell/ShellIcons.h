#pragma once

#include <QIcon>

enum class EShellIcon
{
    New,
    Open,
    Save,
    Export,
    Undo,
    Redo,
    Randomize,
    Frame,
    Wind,
};

/// The icons of the main window's tool bars, drawn here so that they suit any style, their lines in
/// the colour of the text of the current colour theme.
QIcon ShellIcon(EShellIcon icon);
