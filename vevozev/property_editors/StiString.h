#pragma once

#include "property_editors/ScrollableToolboxItem.h"

class QLineEdit;

/// The row of a String, Filename or Folder property; paths get a browse button.
class CStiString : public CStiProperty
{
    Q_OBJECT

public:
    CStiString() = default;

    void Reset() override;
    void UpdateWidgets(int depth, bool refresh) override;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void TextChanged();
    void Browse();

private:
    QLineEdit* m_pwEdit = nullptr;
    QPushButton* m_pwBrowse = nullptr;
};
