#pragma once

#include <QCursor>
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

/// The viewports' cursor over the transform manipulator's rotation handles: a circling arrow,
/// black on a white rim so that it shows over any background, its hot spot at the centre.
QCursor RotateCursor();
