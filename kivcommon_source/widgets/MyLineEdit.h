#pragma once

#include <QLineEdit>

class CMyLineEdit;

/// Learns which line edit the user has entered.
class CCMyLineEditBuddy
{
public:
    virtual ~CCMyLineEditBuddy() = default;
    virtual void OnLineEditFocus(CMyLineEdit* /*edit*/) {}
};

/// A line edit that tells its buddy when it receives the keyboard focus.
class CMyLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CMyLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    /// Not owned; may be null.
    void SetBuddy(CCMyLineEditBuddy* buddy) { m_pBuddy = buddy; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CCMyLineEditBuddy* m_pBuddy = nullptr;
};
