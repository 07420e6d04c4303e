#pragma once

class QWidget;

/// Moves a top-level window so that its frame lies inside the available area of its screen (the
/// one under the pointer on a virtual desktop).
void KeepWindowOnScreen(QWidget& window);
