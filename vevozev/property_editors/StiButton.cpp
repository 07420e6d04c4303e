/*
 * Shows a Boolean row as a push button that is created on the first update that needs it and only
 * placed anew after that. Pressed flips the value of every property in the row, then asks for a
 * redraw and a refresh of the property bar.
 */
#include "property_editors/StiButton.h"

#include "property_editors/ScrollableToolbox.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"

#include <QPushButton>

void CStiButton::Reset()
{
    // The pointer is only forgotten, so the next update asks the toolbox for a button again.
    m_pwButton = nullptr;
    CStiProperty::Reset();
}

void CStiButton::UpdateWidgets(int depth, bool refresh)
{
    if (HideOutsideBand({m_pwButton}, refresh))
    {
        return;
    }
    m_bRefreshPending = false;
    if ((depth == 0 && !GetChildren().empty()) || m_vProperties.empty())
    {
        CStiProperty::UpdateWidgets(depth, refresh);
        return;
    }
    m_bBusy = true;
    if (m_pwButton == nullptr)
    {
        m_pwButton = GetToolbox()->GetWidget<QPushButton>("");
        m_pwButton->setText(GetTitle());
        Connect(m_pwButton, &QPushButton::clicked, this, &CStiButton::Pressed);
    }
    const SToolboxRect& row = GetRow();
    m_pwButton->setGeometry(SpanRect(ValueLeft(), row.m_iY1 + 1, ValueRight(), row.m_iY2 - 1));
    m_pwButton->setEnabled(IsEditable());
    m_pwButton->show();
    m_pwButton->lower();
    m_bBusy = false;
}

void CStiButton::Pressed()
{
    if (m_bBusy)
    {
        return;
    }
    // Flipping the value is what tells each object to run its action.
    for (KivProperty* property : m_vProperties)
    {
        // Each property flips its own value, so a mixed pair of true and false becomes false and
        // true.
        property->SetBool(!property->GetBool());
    }
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(false, false);
}
