#pragma once

#include <QComboBox>

/// A combo box that leaves the wheel to the pane around it until the user clicks it, so that
/// scrolling past it never changes it.
class CNoWheelComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CNoWheelComboBox(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
