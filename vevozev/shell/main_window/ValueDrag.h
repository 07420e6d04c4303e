#pragma once

#include <Qt>

class QWidget;

/// Whether the user is dragging a value in one of the widgets that change a value while the
/// mouse moves: the left button (and not the right) held with the keyboard focus in a spin box,
/// thumb wheel, slider or curve editor. The model may compute in less detail meanwhile.
bool IsValueDrag(Qt::MouseButtons buttons, const QWidget* focus);
