#pragma once

#include "widgets/DoubleSpinBox.h"

/// The spin box of number rows. With no decimals it shows whole numbers in full, so that a seed
/// of eight digits reads and stores exactly.
class CNumberSpinBox : public CDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CNumberSpinBox(QWidget* parent = nullptr) : CDoubleSpinBox(parent) {}

    QString textFromValue(double value) const override;
};
