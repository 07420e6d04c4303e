/*
 * Formats values as rounded integers when no decimals show; 2.5 then reads as 3.
 */
#include "property_editors/NumberSpinBox.h"

#include <cmath>

QString CNumberSpinBox::textFromValue(double value) const
{
    if (decimals() == 0)
    {
        return QString::number(static_cast<qlonglong>(std::llround(value)));
    }
    return CDoubleSpinBox::textFromValue(value);
}
