/*
 * Runs the header row of a table property and draws the frame around its rows. UpdateWidgets
 * places the plus and minus buttons and marks the child rows as elements of the table; Paint reads
 * the same mark on its own row and then leaves out the title. The two button slots walk the
 * selection, record an undo step for each table they change, and then ask for a redraw and a
 * property bar refresh.
 */
#include "property_editors/StiMultiGroup.h"

#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivMultiProperty.h"
#include "core/KivPrint.h"
#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"

#include <QPainter>
#include <QPushButton>

void CStiMultiGroup::Reset()
{
    m_pwPlus = nullptr;
    m_pwMinus = nullptr;
    CStiProperty::Reset();
}

void CStiMultiGroup::UpdateWidgets(int depth, bool refresh)
{
    // Called on the early return as well, because the marks on the children do not depend on
    // whether this header's own buttons are shown. Children that are not property rows are passed
    // over.
    const auto markElements = [this]
    {
        for (CScrollableToolboxItem* child : GetChildren())
        {
            if (auto* element = dynamic_cast<CStiProperty*>(child))
            {
                element->SetMultiPropertyElement(true);
            }
        }
    };
    if (HideOutsideBand({m_pwPlus, m_pwMinus}, refresh))
    {
        markElements();
        return;
    }
    // The flag is just cleared: the buttons show a fixed sign and hold no value to reload.
    m_bRefreshPending = false;
    if (depth == 0 || m_vProperties.empty())
    {
        CStiProperty::UpdateWidgets(depth, refresh);
        return;
    }
    m_bBusy = true;
    // Both buttons are fetched together, so testing one covers the pair.
    if (m_pwPlus == nullptr)
    {
        m_pwPlus = GetToolbox()->GetWidget<QPushButton>("PropertyAdd");
        Connect(m_pwPlus, &QPushButton::clicked, this, &CStiMultiGroup::PressedPlus);
        m_pwMinus = GetToolbox()->GetWidget<QPushButton>("PropertyRemove");
        Connect(m_pwMinus, &QPushButton::clicked, this, &CStiMultiGroup::PressedMinus);
        ShowSign(*m_pwPlus, ESign::Add);
        ShowSign(*m_pwMinus, ESign::Remove);
    }
    const SToolboxRect& row = GetRow();
    // With a row that ends at x = 300, plus spans 271 to 285 and minus 254 to 268.
    m_pwPlus->setGeometry(SpanRect(row.m_iX2 - 29, row.m_iY1 + 2, row.m_iX2 - 15, row.m_iY1 + 18));
    m_pwMinus->setGeometry(SpanRect(row.m_iX2 - 46, row.m_iY1 + 2, row.m_iX2 - 32, row.m_iY1 + 18));
    for (QPushButton* button : {m_pwPlus, m_pwMinus})
    {
        button->show();
        button->lower();
    }
    markElements();
    m_bBusy = false;
}

void CStiMultiGroup::Paint(QPainter& painter, int depth)
{
    if (depth == 0)
    {
        return;
    }
    const SToolboxRect& row = GetRow();
    const SToolboxRect& extent = GetExtent();
    // The frame starts half a row down, so its top edge runs at the height of the title's middle:
    // a row from 100 to 119 gives 10. With children, the bottom edge moves up by the same amount.
    const int half = (row.m_iY2 - row.m_iY1 + 1) / 2;
    const int bottom = GetChildren().empty() ? extent.m_iY2 : extent.m_iY2 - half;
    const QRect frame = SpanRect(extent.m_iX1 + g_iToolboxIndent / 2, extent.m_iY1 + half,
                                 extent.m_iX2 - depth * g_iToolboxIndent, bottom);
    QColor color = GetToolbox()->palette().color(QPalette::Window);
    // Each level of depth is 10 darker: a window value of 240 gives 230 at depth 1 and 220 at
    // depth 2. The floor of 0 keeps deep levels inside the range that setHsv accepts.
    color.setHsv(color.hsvHue(), color.hsvSaturation(), std::max(0, color.value() - 10 * depth));

    painter.save();
    painter.fillRect(frame, color);
    if (!IsMultiPropertyElement())
    {
        QRect bounds;
        painter.setPen(GetToolbox()->palette().color(QPalette::WindowText));
        painter.drawText(SpanRect(row).adjusted(g_iToolboxIndent, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, GetTitle(), &bounds);
        // The title's bounds are cut out of the clip region, so the outline drawn next does not
        // run through the text. This needs the bounds that drawText has just filled in.
        painter.setClipRegion(QRegion(GetToolbox()->viewport()->rect()).subtracted(bounds));
    }
    // Two pixels smaller, since a one-pixel pen already covers one pixel more than the rectangle's
    // size and the light copy is shifted by another one. The dark outline goes on top of the light
    // one.
    const QRect outline = frame.adjusted(0, 0, -2, -2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(color.lighter(125));
    painter.drawRect(outline.translated(1, 1));
    painter.setPen(color.darker(125));
    painter.drawRect(outline);
    painter.restore();
}

void CStiMultiGroup::PressedPlus()
{
    if (m_bBusy)
    {
        return;
    }
    for (KivProperty* property : m_vProperties)
    {
        auto* table = dynamic_cast<KivMultiProperty*>(property);
        if (table == nullptr)
        {
            continue;
        }
        const int maximum = table->GetMaxInstances();
        // A negative maximum means no limit. With a maximum of 3, a table that holds 3 rows is
        // skipped, while the other selected tables can still grow.
        if (!table->IsEditable() ||
            (maximum >= 0 && table->GetInstanceCount() >= static_cast<size_t>(maximum)))
        {
            KivPrintf("<warning> Max number of children groups has been reached\n");
            continue;
        }
        KivSysApp::Get().AddUndoStep(table->GetContainer(), "multiproperty change");
        table->AddInstance();
    }
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(true, false);
}

void CStiMultiGroup::PressedMinus()
{
    if (m_bBusy)
    {
        return;
    }
    for (KivProperty* property : m_vProperties)
    {
        auto* table = dynamic_cast<KivMultiProperty*>(property);
        // Tested ahead of the undo step, so an empty or locked table does not leave a step that
        // changes nothing.
        if (table != nullptr && table->IsEditable() && table->GetInstanceCount() > 0)
        {
            KivSysApp::Get().AddUndoStep(table->GetContainer(), "multiproperty change");
            table->RemoveInstance(KivMultiProperty::c_iLastInstance);
        }
    }
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(true, false);
}
