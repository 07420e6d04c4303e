/*
 * Shows a Boolean row as a check box and writes its state to every property in the row, with an
 * undo step for each. Setting the box from code also raises its signal, so m_bBusy is set
 * meanwhile to keep Checked from writing back.
 */
#include "property_editors/StiCheckbox.h"

#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"

#include <QCheckBox>

void CStiCheckbox::Reset()
{
    m_pwCheck = nullptr;
    CStiProperty::Reset();
}

void CStiCheckbox::UpdateWidgets(int depth, bool refresh)
{
    if (HideOutsideBand({m_pwCheck}, refresh))
    {
        return;
    }
    // A refresh still pending is carried out now, even if this call did not ask for one.
    refresh = refresh || m_bRefreshPending;
    m_bRefreshPending = false;
    if ((depth == 0 && !GetChildren().empty()) || m_vProperties.empty())
    {
        CStiProperty::UpdateWidgets(depth, refresh);
        return;
    }
    m_bBusy = true;
    if (m_pwCheck == nullptr)
    {
        m_pwCheck = GetToolbox()->GetWidget<QCheckBox>("");
        Connect(m_pwCheck, &QCheckBox::stateChanged, this, &CStiCheckbox::Checked);
        // A new box does not show the value yet, so it must be filled at once.
        refresh = true;
    }
    const SToolboxRect& row = GetRow();
    m_pwCheck->setGeometry(SpanRect(ValueLeft(), row.m_iY1 + 1, ValueLeft() + 23, row.m_iY2 - 1));
    m_pwCheck->setEnabled(IsEditable());
    m_pwCheck->show();
    m_pwCheck->lower();
    if (refresh)
    {
        m_pwCheck->setChecked(GetProperty()->GetBool());
    }
    m_bBusy = false;
}

void CStiCheckbox::Checked(int state)
{
    if (m_bBusy)
    {
        return;
    }
    for (KivProperty* property : m_vProperties)
    {
        KivSysApp::Get().AddUndoStep(property->GetContainer(), "property change");
        property->SetBool(state != 0);
    }
    KivSysApp::Get().RequestRedraw();
}

void CStiCheckbox::DoubleClicked()
{
    if (!m_bBusy && GetProperty() != nullptr)
    {
        // The first property decides: if it is true, all become false. The box is then set under
        // m_bBusy, or Checked would run twice.
        Checked(GetProperty()->GetBool() ? 0 : Qt::Checked);
        if (m_pwCheck != nullptr)
        {
            m_bBusy = true;
            m_pwCheck->setChecked(GetProperty()->GetBool());
            m_bBusy = false;
        }
    }
}
