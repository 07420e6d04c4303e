#pragma once

#include "property_editors/ScrollableToolboxItem.h"

/// The row of a Boolean that its object treats as a button: a press runs the object's action.
class CStiButton : public CStiProperty
{
    Q_OBJECT

public:
    CStiButton() = default;

    void Reset() override;
    void UpdateWidgets(int depth, bool refresh) override;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void Pressed();

private:
    QPushButton* m_pwButton = nullptr;
};
