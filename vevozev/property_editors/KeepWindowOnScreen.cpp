/*
 * Adds up how far the window's frame sticks out past the available area and moves the window once
 * by the sum.
 */
#include "property_editors/KeepWindowOnScreen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void KeepWindowOnScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    // The siblings include the screen itself, so more than one means a desktop of several screens.
    if (screen != nullptr && screen->virtualSiblings().size() > 1)
    {
        screen = QGuiApplication::screenAt(QCursor::pos());
    }
    if (screen == nullptr)
    {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    QPoint shift;
    // A frame ending at 1930 on an area ending at 1919 shifts by -11.
    if (frame.right() > available.right())
    {
        shift.rx() -= frame.right() - available.right();
    }
    if (frame.bottom() > available.bottom())
    {
        shift.ry() -= frame.bottom() - available.bottom();
    }
    if (frame.left() < available.left())
    {
        shift.rx() += available.left() - frame.left();
    }
    if (frame.top() < available.top())
    {
        shift.ry() += available.top() - frame.top();
    }
    // For a top-level window pos() includes the frame, so the same shift applies.
    window.move(window.pos() + shift);
}
