/*
 * Lets QLineEdit handle the focus first, then tells the buddy, if any.
 */
#include "widgets/MyLineEdit.h"

void CMyLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_pBuddy != nullptr)
    {
        m_pBuddy->OnLineEditFocus(this);
    }
}
