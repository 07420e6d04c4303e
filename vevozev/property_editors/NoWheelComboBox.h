#pragma once

#include <QComboBox>

/// A combo box that leaves the wheel to the pane around it, so that scrolling never changes it.
class CNoWheelComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CNoWheelComboBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
