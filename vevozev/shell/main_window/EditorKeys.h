#pragma once

class QKeyEvent;
class QWidget;

/// Whether the widget with the keyboard focus is an editor that takes this key itself, so that a
/// menu shortcut of the main window must leave it alone: the generation editor's view and the
/// curve editor keep their single letters, Delete and their clipboard keys.
bool EditorClaimsKey(const QWidget* focus, const QKeyEvent& key);
