#pragma once

#include "property_editors/ScrollableToolboxItem.h"

/// The group of a table property: its header adds a row to, or removes the last row from, every
/// selected object; each row below is a group with its own delete button.
class CStiMultiGroup : public CStiProperty
{
    Q_OBJECT

public:
    CStiMultiGroup() = default;

    void Reset() override;
    void Paint(QPainter& painter, int depth) override;
    void UpdateWidgets(int depth, bool refresh) override;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void PressedPlus();
    void PressedMinus();

private:
    QPushButton* m_pwPlus = nullptr;
    QPushButton* m_pwMinus = nullptr;
};
