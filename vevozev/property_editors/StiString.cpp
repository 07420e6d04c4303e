/*
 * Shows one text row for a set of properties and writes an edit back to all of them. UpdateWidgets
 * fetches the edit field, and for enabled paths a browse button, from the toolbox, then places and
 * fills them. Typed text and a chosen path are both stored through TextChanged. The inherited busy
 * flag keeps widget updates from being taken for edits.
 */
#include "property_editors/StiString.h"

#include "property_editors/ScrollableToolbox.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

// The null pointers make a later UpdateWidgets fetch the widgets anew and decide again whether a
// browse button is due.
void CStiString::Reset()
{
    m_pwEdit = nullptr;
    m_pwBrowse = nullptr;
    CStiProperty::Reset();
}

void CStiString::UpdateWidgets(int depth, bool refresh)
{
    if (HideOutsideBand({m_pwEdit, m_pwBrowse}, refresh))
    {
        return;
    }
    refresh = refresh || m_bRefreshPending;
    m_bRefreshPending = false;
    // Past this check the property list isn't empty, which the dereference below relies on.
    if ((depth == 0 && !GetChildren().empty()) || m_vProperties.empty())
    {
        CStiProperty::UpdateWidgets(depth, refresh);
        return;
    }
    m_bBusy = true;
    const KivProperty& first = *GetProperty();
    if (m_pwEdit == nullptr)
    {
        m_pwEdit = GetToolbox()->GetWidget<QLineEdit>("");
        Connect(m_pwEdit, &QLineEdit::editingFinished, this, &CStiString::TextChanged);
        const bool path = first.GetType() == KPT_FILENAME || first.GetType() == KPT_FOLDER;
        if (path && first.IsEnabled())
        {
            m_pwBrowse = GetToolbox()->GetWidget<QPushButton>("");
            m_pwBrowse->setText("...");
            Connect(m_pwBrowse, &QPushButton::clicked, this, &CStiString::Browse);
        }
        // A field just fetched doesn't hold this row's text yet, so it is filled even if the
        // caller asked for no refresh.
        refresh = true;
    }
    const SToolboxRect& row = GetRow();
    const int right = ValueRight();
    // With a right edge of 200 the edit ends at 178 and the button spans 181 to 200; without a
    // button the edit runs to 200.
    m_pwEdit->setGeometry(SpanRect(ValueLeft(), row.m_iY1 + 1,
                                   m_pwBrowse != nullptr ? right - 22 : right, row.m_iY2 - 1));
    m_pwEdit->setEnabled(first.IsEnabled());
    m_pwEdit->show();
    m_pwEdit->lower();
    if (m_pwBrowse != nullptr)
    {
        m_pwBrowse->setGeometry(SpanRect(right - 19, row.m_iY1 + 1, right, row.m_iY2 - 1));
        m_pwBrowse->show();
        m_pwBrowse->lower();
    }
    if (refresh)
    {
        const QString text = QString::fromStdString(first.GetValueString());
        m_pwEdit->setText(text);
        m_pwEdit->setToolTip(text);
        bool mixed = false;
        // The field shows the first property's text; grey tells that another one differs.
        for (const KivProperty* property : m_vProperties)
        {
            mixed = mixed || property->GetValueString() != first.GetValueString();
        }
        m_pwEdit->setStyleSheet(mixed ? "background-color:lightgrey;" : "");
    }
    m_bBusy = false;
}

void CStiString::TextChanged()
{
    if (m_bBusy || m_pwEdit == nullptr)
    {
        return;
    }
    const std::string text = m_pwEdit->text().toStdString();
    for (KivProperty* property : m_vProperties)
    {
        // Added before the string changes, while the property still holds its old value.
        KivSysApp::Get().AddUndoStep(property->GetContainer(), "property change");
        property->SetString(text);
    }
    KivSysApp::Get().RequestRedraw();
}

void CStiString::Browse()
{
    KivProperty* property = GetProperty();
    if (m_bBusy || property == nullptr)
    {
        return;
    }
    // The dialog opens where the current value lies, with its file chosen.
    QString start = QString::fromStdString(property->GetValueString());
    start.replace('\\', '/');
    QString chosen;
    if (property->GetType() == KPT_FOLDER)
    {
        chosen = QFileDialog::getExistingDirectory(GetToolbox(), {}, start);
    }
    else
    {
        const std::string filter = property->GetContainer() != nullptr
                                       ? property->GetContainer()->GetFileFilter(property)
                                       : std::string();
        chosen = QString::fromStdString(
            KivSysApp::Get().AskOpenFileName({}, filter, start.toStdString()));
    }
    // An empty result, as on cancel, leaves the properties alone. setText doesn't emit
    // editingFinished, so the path is stored by a direct call.
    if (!chosen.isEmpty())
    {
        chosen.replace('\\', '/');
        m_pwEdit->setText(chosen);
        m_pwEdit->setToolTip(chosen);
        TextChanged();
    }
    m_pwBrowse->setDown(false);
}
