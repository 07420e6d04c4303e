/*
 * Gives the nodes of a property list their behaviour: they measure labels, claim rows, paint
 * frames and text, and borrow widgets from the toolbox. Measure widens a label column and an
 * indent shared through globals, and Layout hands one cursor down the tree to set rows and
 * extents. Painting, hit tests and widget placement then read those results together with the
 * toolbox's free band, so they are valid only after both passes. Widgets are fetched when their
 * pointer is null, and Reset clears the pointers so that a recycled item fetches them again.
 * CStiProperty adds the edited properties and a busy flag that its delete handler checks.
 */
#include "property_editors/ScrollableToolboxItem.h"

#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivMultiProperty.h"
#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"
#include "nodes/PropertySnapshot.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include <cassert>

namespace
{
const QColor c_cDisabledText(120, 120, 120);

// Both corners are inclusive, as in QRect's two-point constructor: X1 = 0 and X2 = 9 give a width
// of 10.
QRect ToQRect(const SToolboxRect& rect)
{
    return QRect(QPoint(rect.m_iX1, rect.m_iY1), QPoint(rect.m_iX2, rect.m_iY2));
}

void MoveDown(SToolboxRect& cursor, int pixels)
{
    cursor.m_iY1 += pixels;
    cursor.m_iY2 += pixels;
}

/// The frame of a nested group, inside its extent and clear of its title row's middle.
QRect GroupFrame(const SToolboxRect& row, const SToolboxRect& extent, int depth, bool rightIndent)
{
    // Half a row is taken off the top and the bottom. With a row of 0..19 and an extent of 0..76,
    // half is 10 and the frame spans 10..66, so its top edge runs through the middle of the title.
    const int half = (row.m_iY2 - row.m_iY1 + 1) / 2;
    const int right = rightIndent ? extent.m_iX2 - depth * g_iToolboxIndent : extent.m_iX2;
    return QRect(QPoint(extent.m_iX1 + g_iToolboxIndent / 2, extent.m_iY1 + half),
                 QPoint(right, extent.m_iY2 - half));
}
} // namespace

// The result is a bare declaration with no selector, and alpha is dropped: a colour of 255, 0, 16
// gives "background-color:rgb(255,0,16);".
QString BackgroundStyle(const QColor& color)
{
    return QString::asprintf("background-color:rgb(%d,%d,%d);", color.red(), color.green(),
                             color.blue());
}

void CScrollableToolboxItem::SetToolbox(CScrollableToolbox* toolbox)
{
    m_pToolbox = toolbox;
    // The whole subtree is updated, so a branch may be built before its root is given a toolbox.
    for (CScrollableToolboxItem* child : m_vChildren)
    {
        child->SetToolbox(toolbox);
    }
}

void CScrollableToolboxItem::AddChild(CScrollableToolboxItem* child)
{
    assert(child != nullptr && child != this && "pItem != NULL && pItem != this");
    child->m_pParentItem = this;
    child->SetToolbox(m_pToolbox);
    m_vChildren.push_back(child);
}

// Returns the item to a state in which it can join another tree. Children are only unlinked, not
// reset, so each item needs its own call. The title and the toolbox pointer survive.
void CScrollableToolboxItem::Reset()
{
    // The widgets outlive this page in their pool, so a connection left behind would let a reused
    // button call this item as well.
    for (const QMetaObject::Connection& connection : m_vConnections)
    {
        QObject::disconnect(connection);
    }
    m_vConnections.clear();
    m_pwFirst = nullptr;
    m_pwHelp = nullptr;
    // Zero means "not measured"; Measure fills it in again.
    m_iLabelWidth = 0;
    m_bRefreshPending = false;
    m_vChildren.clear();
    m_pParentItem = nullptr;
    m_sRow = {};
    m_sExtent = {};
}

// The shared label width and indent only ever grow here, so narrowing them takes a reset of the
// globals before the pass.
void CScrollableToolboxItem::Measure(const QFontMetrics& metrics, int depth)
{
    // The cached width includes the indent of the depth at which it was first measured, and it is
    // kept until Reset.
    if (m_vChildren.empty() && m_iLabelWidth == 0)
    {
        m_iLabelWidth = depth * g_iToolboxIndent + metrics.tightBoundingRect(m_strTitle).width();
    }
    if (m_vChildren.empty())
    {
        g_iToolboxLabelWidth = std::max(g_iToolboxLabelWidth, m_iLabelWidth);
    }
    g_iToolboxMaxIndent = std::max(g_iToolboxMaxIndent, depth * g_iToolboxIndent);
    for (CScrollableToolboxItem* child : m_vChildren)
    {
        child->Measure(metrics, depth + 1);
    }
}

// Takes the cursor as this item's row and leaves it where the next sibling starts. X1 is narrowed
// for the children and restored afterwards, while X2 stays the same at every depth.
void CScrollableToolboxItem::Layout(int depth, SToolboxRect& cursor)
{
    m_sRow = cursor;
    m_sExtent = cursor;
    if (m_vChildren.empty())
    {
        MoveDown(cursor, g_iToolboxRowHeight);
        return;
    }
    const int indent = depth == 0 ? 3 : 10;
    cursor.m_iX1 += indent;
    MoveDown(cursor, depth == 0 ? g_iToolboxRowHeight * 5 / 4 : g_iToolboxRowHeight);
    for (CScrollableToolboxItem* child : m_vChildren)
    {
        child->Layout(depth + 1, cursor);
    }
    cursor.m_iX1 -= indent;
    MoveDown(cursor, depth == 0 ? g_iToolboxRowHeight : g_iToolboxRowHeight / 2);
    // The extent ends a little below where the next sibling begins. With rows 20 high, a nested
    // group at 0..19 with two rows leaves the cursor at 70..89, and its extent ends at 89 - 13 =
    // 76.
    m_sExtent.m_iY2 = cursor.m_iY2 - 2 * g_iToolboxRowHeight / 3;
}

CScrollableToolboxItem* CScrollableToolboxItem::HitTest(QPoint point)
{
    if (!m_sExtent.Contains(point.x(), point.y()))
    {
        return nullptr;
    }
    // Searched backwards because a group's extent can overlap the top of its next sibling; the
    // later item wins there.
    for (auto child = m_vChildren.rbegin(); child != m_vChildren.rend(); ++child)
    {
        if (CScrollableToolboxItem* hit = (*child)->HitTest(point))
        {
            return hit;
        }
    }
    return this;
}

bool CScrollableToolboxItem::IsOutsideVisibleBand() const
{
    // A row that merely touches the band counts as visible: with a band from 30, a row ending at
    // 30 is inside. An item without a toolbox counts as outside.
    return m_pToolbox == nullptr || m_sRow.m_iY2 < m_pToolbox->GetFreeTop() ||
           m_sRow.m_iY1 > m_pToolbox->GetFreeBottom();
}

QString CScrollableToolboxItem::ElideTitle(const QString& text, const QFontMetrics& metrics,
                                           const QRect& rect)
{
    if (metrics.horizontalAdvance(text) <= rect.width())
    {
        return text;
    }
    // At least one character goes, since the full text did not fit. If nothing fits, the result is
    // "..." alone, even when that is wider than the rectangle.
    QString shortened = text.left(text.size() - 1);
    while (!shortened.isEmpty() && metrics.horizontalAdvance(shortened + "...") > rect.width())
    {
        shortened.chop(1);
    }
    return shortened + "...";
}

int CScrollableToolboxItem::ValueLeft() const
{
    return g_iToolboxLabelWidth + 5;
}

int CScrollableToolboxItem::ValueRight() const
{
    // The deepest indent is subtracted for every row, not the row's own. Values thus end in one
    // column, and no nested frame, inset by its depth on the right, cuts into them.
    return m_sRow.m_iX2 - g_iToolboxMaxIndent - g_iToolboxValueMargin;
}

void CScrollableToolboxItem::Paint(QPainter& painter, int depth)
{
    if (!m_vChildren.empty())
    {
        // A top-level group shows its title on a button, so there is nothing to paint.
        if (depth == 0)
        {
            return;
        }
        const QPalette& palette = m_pToolbox->palette();
        painter.fillRect(GroupFrame(m_sRow, m_sExtent, depth, false),
                         palette.color(depth % 2 == 1 ? QPalette::Midlight : QPalette::Window));
        painter.setPen(palette.color(QPalette::WindowText));
        painter.drawText(ToQRect(m_sRow).adjusted(g_iToolboxIndent, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, m_strTitle);
        return;
    }
    if (!IsOutsideVisibleBand())
    {
        PaintLabel(painter);
    }
}

void CScrollableToolboxItem::PaintLabel(QPainter& painter)
{
    if (IsOutsideVisibleBand())
    {
        return;
    }
    const QRect rect(QPoint(m_sRow.m_iX1, m_sRow.m_iY1),
                     QPoint(g_iToolboxLabelWidth, m_sRow.m_iY2));
    painter.setPen(m_pToolbox->palette().color(QPalette::WindowText));
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter,
                     ElideTitle(m_strTitle, painter.fontMetrics(), rect));
}

void CScrollableToolboxItem::UpdateWidgets(int /*depth*/, bool /*refresh*/)
{
    // Only a top-level group with children has header buttons; nested groups and rows return here.
    if (m_pParentItem != nullptr || m_vChildren.empty())
    {
        return;
    }
    // One null test covers both buttons, which are fetched together and cleared together by Reset.
    // Their text is set only at this point, so later passes merely move them.
    if (m_pwFirst == nullptr)
    {
        auto* button = m_pToolbox->GetWidget<QPushButton>("PropertyGroupButton");
        button->setText(m_strTitle);
        button->setToolTip(m_strTitle);
        button->show();
        Connect(button, &QPushButton::clicked, this, &CScrollableToolboxItem::ScrollPress);
        m_pwFirst = button;

        m_pwHelp = m_pToolbox->GetWidget<QPushButton>("PropertyHelpButton");
        m_pwHelp->setText("?");
        m_pwHelp->setToolTip("Show help");
        m_pwHelp->show();
        Connect(m_pwHelp, &QPushButton::clicked, this, &CScrollableToolboxItem::ShowHelp);
    }
    PlaceGroupButtons();
}

void CScrollableToolboxItem::PlaceGroupButtons()
{
    m_pwFirst->setGeometry(
        QRect(QPoint(m_sRow.m_iX1, m_sRow.m_iY1 - 1), QPoint(m_sRow.m_iX2 - 15, m_sRow.m_iY2 + 1)));
    // Both buttons cover the column at X2 - 15. The help button is raised last and therefore lies
    // on top there.
    m_pwHelp->setGeometry(QRect(QPoint(m_sRow.m_iX2 - 15, m_sRow.m_iY1 - 1),
                                QPoint(m_sRow.m_iX2 - 2, m_sRow.m_iY2 - 1)));
    m_pwFirst->show();
    m_pwHelp->show();
    m_pwFirst->raise();
    m_pwHelp->raise();
}

void CScrollableToolboxItem::CollectSnapshots(std::vector<SPropertySnapshot>& snapshots) const
{
    // A plain item has no snapshot of its own and only passes the request down.
    for (const CScrollableToolboxItem* child : m_vChildren)
    {
        child->CollectSnapshots(snapshots);
    }
}

void CScrollableToolboxItem::ScrollPress()
{
    m_pToolbox->ScrollTo(this);
}

void CScrollableToolboxItem::ContextMenu()
{
    m_pToolbox->ShowContextMenu(*this, QCursor::pos());
}

void CScrollableToolboxItem::ShowHelp()
{
    // A group may have no property itself, so the first leaf below it supplies the container,
    // while the title passed on is still the group's. Without a property on that leaf, nothing is
    // shown.
    const CScrollableToolboxItem* leaf = this;
    while (!leaf->m_vChildren.empty())
    {
        leaf = leaf->m_vChildren.front();
    }
    if (const KivProperty* property = leaf->GetProperty())
    {
        CPropertyEditorHost::Get().ShowPropertyGroupHelp(property->GetContainer(),
                                                         m_strTitle.toStdString());
    }
}

// CStiProperty

void CStiProperty::SetProperties(std::vector<KivProperty*> properties)
{
    m_vProperties = std::move(properties);
}

KivProperty* CStiProperty::GetProperty() const
{
    // The first property stands for all of them in display and in the enabled checks.
    return m_vProperties.empty() ? nullptr : m_vProperties.front();
}

void CStiProperty::Reset()
{
    CScrollableToolboxItem::Reset();
    // Stays set until UpdateWidgets finishes, so a click on a half-prepared row is ignored.
    m_bBusy = true;
    m_vProperties.clear();
    m_bMultiPropertyElement = false;
    m_pwDelete = nullptr;
}

bool CStiProperty::IsEnabled(bool recursive) const
{
    if (const KivProperty* property = GetProperty(); property != nullptr && property->IsEnabled())
    {
        return true;
    }
    if (!recursive)
    {
        return false;
    }
    // Only children that are CStiProperty items are searched; one enabled row at any depth below
    // is enough.
    for (const CScrollableToolboxItem* child : GetChildren())
    {
        if (const auto* item = dynamic_cast<const CStiProperty*>(child);
            item && item->IsEnabled(true))
        {
            return true;
        }
    }
    return false;
}

bool CStiProperty::IsEditable() const
{
    const KivProperty* property = GetProperty();
    return property != nullptr && property->IsEnabled() && !g_bVarianceMode;
}

void CStiProperty::AddUndoSteps(const char* label) const
{
    for (KivProperty* property : m_vProperties)
    {
        KivSysApp::Get().AddUndoStep(property->GetContainer(), label);
    }
}

QColor CStiProperty::MixedColor() const
{
    return GetToolbox()->palette().color(QPalette::Disabled, QPalette::Window).darker(110);
}

void CStiProperty::Paint(QPainter& painter, int depth)
{
    if (depth == 0 || GetChildren().empty())
    {
        CScrollableToolboxItem::Paint(painter, depth);
        return;
    }
    const SToolboxRect& extent = GetExtent();
    const CScrollableToolbox& toolbox = *GetToolbox();
    // Tests the extent rather than the row, because the frame can still be in view after its title
    // has scrolled away.
    if (extent.m_iY2 < toolbox.GetFreeTop() || extent.m_iY1 > toolbox.GetFreeBottom())
    {
        return;
    }
    const QRect frame = GroupFrame(GetRow(), extent, depth, true);
    QColor color = toolbox.palette().color(QPalette::Window);
    // Each level is 10 darker: a window value of 240 becomes 220 at depth 2. The clamp matters
    // because setHsv rejects negative values.
    color.setHsv(color.hsvHue(), color.hsvSaturation(), std::max(0, color.value() - 10 * depth));

    painter.save();
    painter.fillRect(frame, color);
    if (!m_bMultiPropertyElement)
    {
        painter.setPen(IsEnabled(true) ? toolbox.palette().color(QPalette::WindowText)
                                       : c_cDisabledText);
        QRect bounds;
        painter.drawText(ToQRect(GetRow()).adjusted(g_iToolboxIndent, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, GetTitle(), &bounds);
        // The title's bounds are cut out of the clip so that the outline does not run through the
        // text. The title must therefore be drawn first, and restore() brings the old clip back.
        painter.setClipRegion(QRegion(toolbox.viewport()->rect()).subtracted(bounds));
    }
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so it is
    // shrunk to put the dark outline on the frame's edge. The light copy, shifted by a pixel, goes
    // first so that the dark one stays on top.
    const QRect outline = frame.adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(color.lighter(125));
    painter.drawRect(outline.translated(1, 1));
    painter.setPen(color.darker(125));
    painter.drawRect(outline);
    painter.restore();
}

void CStiProperty::PaintLabel(QPainter& painter)
{
    if (IsOutsideVisibleBand())
    {
        return;
    }
    const SToolboxRect& row = GetRow();
    const QRect rect(QPoint(row.m_iX1, row.m_iY1), QPoint(g_iToolboxLabelWidth, row.m_iY2));
    const KivProperty* property = GetProperty();
    // An item without a property keeps the normal text colour; only a disabled property greys the
    // label.
    painter.setPen(property != nullptr && !property->IsEnabled()
                       ? c_cDisabledText
                       : GetToolbox()->palette().color(QPalette::WindowText));
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(GetTitle(), Qt::ElideRight, rect.width()));
}

void CStiProperty::UpdateWidgets(int depth, bool refresh)
{
    m_bBusy = true;
    // An element of a multi-property gets a delete button in place of its title and skips the base
    // class.
    if (m_bMultiPropertyElement)
    {
        if (m_pwDelete == nullptr)
        {
            m_pwDelete = GetToolbox()->GetWidget<QPushButton>("PropertyDelete");
            Connect(m_pwDelete, &QPushButton::clicked, this, &CStiProperty::PressedMultipropDelete);
            ShowSign(*m_pwDelete, ESign::Delete);
        }
        const SToolboxRect& row = GetRow();
        m_pwDelete->setGeometry(
            QRect(QPoint(row.m_iX1, row.m_iY1 + 2), QPoint(row.m_iX1 + 14, row.m_iY1 + 18)));
        m_pwDelete->setVisible(!IsOutsideVisibleBand());
        // Kept beneath its sibling widgets, so that the raised group headers cover it while rows
        // scroll under them.
        m_pwDelete->lower();
    }
    else
    {
        CScrollableToolboxItem::UpdateWidgets(depth, refresh);
    }
    m_bBusy = false;
}

bool CStiProperty::HideOutsideBand(std::initializer_list<QWidget*> widgets, bool refresh)
{
    if (!IsOutsideVisibleBand())
    {
        return false;
    }
    for (QWidget* widget : widgets)
    {
        if (widget != nullptr)
        {
            widget->hide();
        }
    }
    // Accumulated with "or", so a refresh requested while the row was hidden is not lost when a
    // later pass asks for none.
    m_bRefreshPending = m_bRefreshPending || refresh;
    return true;
}

void CStiProperty::CollectSnapshots(std::vector<SPropertySnapshot>& snapshots) const
{
    // Only the first property is captured, ahead of those of the children.
    if (KivProperty* property = GetProperty())
    {
        CapturePropertySnapshot(property, snapshots);
    }
    CScrollableToolboxItem::CollectSnapshots(snapshots);
}

void CStiProperty::PressedMultipropDelete()
{
    auto* group = dynamic_cast<CStiProperty*>(GetParentItem());
    if (m_bBusy || group == nullptr)
    {
        return;
    }
    const auto& siblings = group->GetChildren();
    // The row's place among its siblings serves as the instance number, so the group must hold one
    // child per instance, in order: the third row removes instance 2.
    const int index =
        static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    // The same instance is removed from the table of every selected object; tables that are empty
    // or not editable are passed over.
    for (KivProperty* property : group->GetProperties())
    {
        auto* table = dynamic_cast<KivMultiProperty*>(property);
        if (table != nullptr && table->IsEditable() && table->GetInstanceCount() > 0)
        {
            // The undo step has to come before the removal, while the container still holds the
            // old state.
            KivSysApp::Get().AddUndoStep(table->GetContainer(), "multiproperty change");
            table->RemoveInstance(index);
        }
    }
    KivSysApp::Get().RefreshPropertyBar(true, true);
    KivSysApp::Get().RequestRedraw();
}

void CStiProperty::ShowSign(QPushButton& button, ESign sign)
{
    // A plain text search: any mention of "#" and the object name counts, whatever the rule sets.
    if (qApp->styleSheet().contains("#" + button.objectName()))
    {
        return;
    }
    constexpr int c_iSize = 10;
    QPixmap picture(c_iSize, c_iSize);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(button.palette().color(QPalette::ButtonText), 2.0, Qt::SolidLine, Qt::FlatCap));
    const double middle = c_iSize / 2.0;
    const double edge = c_iSize - 1.0;
    switch (sign)
    {
    case ESign::Add:
        painter.drawLine(QPointF(middle, 1.0), QPointF(middle, edge));
        // A plus is the vertical stroke followed by the minus sign's horizontal one.
        [[fallthrough]];
    case ESign::Remove:
        painter.drawLine(QPointF(1.0, middle), QPointF(edge, middle));
        break;
    case ESign::Delete:
        // With a size of 10, edge is 9, so the cross runs from 2 to 8 in both directions.
        painter.drawLine(QPointF(2.0, 2.0), QPointF(edge - 1.0, edge - 1.0));
        painter.drawLine(QPointF(2.0, edge - 1.0), QPointF(edge - 1.0, 2.0));
        break;
    }
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    button.setIcon(QIcon(picture));
    button.setIconSize(picture.size());
}
