#pragma once

#include "scene/KivDisplaySystem.h"

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QWidget;

/// A display system that a Qt widget hosts, and that also takes keys and drops. It only names
/// Qt's classes, so a library that derives from it need not link them.
class CQtGuiLayer : public KivDisplaySystem
{
public:
    /// Null until the layer is placed in a window.
    QWidget* GetHostWidget() const { return m_pwHost; }
    void SetHostWidget(QWidget* host) { m_pwHost = host; }

    virtual void KeyPress(QKeyEvent* /*event*/) {}
    virtual void KeyRelease(QKeyEvent* /*event*/) {}
    virtual void DragMove(QDragMoveEvent* /*event*/) {}
    virtual void Drop(QDropEvent* /*event*/) {}

private:
    QWidget* m_pwHost = nullptr;
};
