#include "property_editors/NoWheelComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QWheelEvent>

CNoWheelComboBox::CNoWheelComboBox(QWidget* parent) : QComboBox(parent)
{
    // No wheel focus: the wheel over a box that the user has not clicked scrolls what holds it.
    setFocusPolicy(Qt::FocusPolicy(Qt::TabFocus | Qt::ClickFocus));
    setMaxVisibleItems(100);
}

void CNoWheelComboBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
    {
        QComboBox::wheelEvent(event);
        return;
    }
    event->ignore();
}

void CNoWheelComboBox::showPopup()
{
    // The list is as wide as its longest entry, however narrow the box.
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
    if (QLineEdit* const edit = lineEdit())
    {
        edit->deselect();
    }
    QComboBox::showPopup();
}
