/*
 * Tells a value drag by the mouse buttons first and then by the type of the focused widget; a null
 * focus fails every cast and so counts as no drag.
 */
#include "shell/main_window/ValueDrag.h"

#include "property_editors/BezierSplineEditor.h"
#include "property_editors/ThumbWheel.h"
#include "widgets/DoubleSpinBox.h"

#include <QSlider>

bool IsValueDrag(Qt::MouseButtons buttons, const QWidget* focus)
{
    if (!buttons.testFlag(Qt::LeftButton) || buttons.testFlag(Qt::RightButton))
    {
        return false;
    }
    return dynamic_cast<const CDoubleSpinBox*>(focus) != nullptr ||
           dynamic_cast<const CThumbWheel*>(focus) != nullptr ||
           dynamic_cast<const QSlider*>(focus) != nullptr ||
           dynamic_cast<const CBezierSplineEditor*>(focus) != nullptr;
}
