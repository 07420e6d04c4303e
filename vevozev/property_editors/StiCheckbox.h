#pragma once

#include "property_editors/ScrollableToolboxItem.h"

class QCheckBox;

/// The row of a Boolean property.
class CStiCheckbox : public CStiProperty
{
    Q_OBJECT

public:
    CStiCheckbox() = default;

    void Reset() override;
    void UpdateWidgets(int depth, bool refresh) override;
    void DoubleClicked() override;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void Checked(int state);

private:
    QCheckBox* m_pwCheck = nullptr;
};
