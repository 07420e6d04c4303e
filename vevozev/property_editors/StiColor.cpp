/*
 * Keeps one colour button in step with the selected colour properties. UpdateWidgets fetches the
 * button when there is none yet, places it and loads the first property's colour. Edits come back
 * through the slots and meet in Store, which writes one packed colour to the whole selection.
 * m_bBusy is set during an update so that the slots ignore signals raised by the row itself.
 */
#include "property_editors/StiColor.h"

#include "property_editors/ColorButton.h"
#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolbox.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"

void CStiColor::Reset()
{
    // The pointer is dropped, not deleted here. The null makes the next UpdateWidgets fetch a
    // button and connect it again.
    m_pwButton = nullptr;
    m_bSelectorOpen = false;
    CStiProperty::Reset();
}

void CStiColor::UpdateWidgets(int depth, bool refresh)
{
    if (HideOutsideBand({m_pwButton}, refresh))
    {
        return;
    }
    refresh = refresh || m_bRefreshPending;
    m_bRefreshPending = false;
    if ((depth == 0 && !GetChildren().empty()) || m_vProperties.empty())
    {
        CStiProperty::UpdateWidgets(depth, refresh);
        return;
    }
    m_bBusy = true;
    if (m_pwButton == nullptr)
    {
        m_pwButton = GetToolbox()->GetWidget<CColorButton>("");
        Connect(m_pwButton, &QPushButton::clicked, this, &CStiColor::ButtonPressed);
        Connect(m_pwButton, &CColorButton::pasteColor, this, &CStiColor::ColorReplaced);
        Connect(m_pwButton, &CColorButton::colorChanged, this, &CStiColor::ColorReplaced);
        refresh = true;
    }
    const SToolboxRect& row = GetRow();
    m_pwButton->setGeometry(SpanRect(ValueLeft(), row.m_iY1 + 1, ValueRight(), row.m_iY2 - 1));
    m_pwButton->setEnabled(IsEditable());
    m_pwButton->show();
    m_pwButton->lower();
    if (refresh)
    {
        const KivProperty& first = *GetProperty();
        m_pwButton->SetPackedColor(first.GetColor());
        bool mixed = false;
        // The first property is compared with itself too, so a single selection never counts as
        // mixed.
        for (const KivProperty* property : m_vProperties)
        {
            mixed = mixed || property->GetColor() != first.GetColor();
        }
        m_pwButton->setStyleSheet(mixed ? "background-color:lightgrey;" : "");
    }
    m_bBusy = false;
}

void CStiColor::ButtonPressed()
{
    if (m_bBusy || m_pwButton == nullptr)
    {
        return;
    }
    // Set before the selector opens, so that the first ColorChanged finds it true.
    m_bSelectorOpen = true;
    CPropertyEditorHost::Get().ShowColorSelector(
        GetTitle().toStdString(), m_pwButton->GetColor(), this,
        [this](const QColor& color) { ColorChanged(color); },
        m_pwButton->mapToGlobal(m_pwButton->rect().bottomLeft()));
}

void CStiColor::ColorChanged(const QColor& color)
{
    if (m_bBusy || m_pwButton == nullptr)
    {
        return;
    }
    // The flag is read before it is cleared: of 20 colours sent during one opening, the first adds
    // undo steps and the other 19 just store.
    Store(color, m_bSelectorOpen);
    m_bSelectorOpen = false;
}

void CStiColor::ColorReplaced(const QColor& color)
{
    if (!m_bBusy && m_pwButton != nullptr)
    {
        Store(color, true);
    }
}

void CStiColor::Store(const QColor& color, bool addUndoSteps)
{
    m_pwButton->SetColor(color);
    const uint32_t packed = m_pwButton->GetPackedColor();
    for (KivProperty* property : m_vProperties)
    {
        if (addUndoSteps)
        {
            // Comes before SetColor, while the property still holds its old colour.
            KivSysApp::Get().AddUndoStep(property->GetContainer(), "property change");
        }
        property->SetColor(packed);
    }
    KivSysApp::Get().RequestRedraw();
}
