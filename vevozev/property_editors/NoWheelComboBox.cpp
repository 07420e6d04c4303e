#include "property_editors/NoWheelComboBox.h"

#include <QWheelEvent>

CNoWheelComboBox::CNoWheelComboBox(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CNoWheelComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
