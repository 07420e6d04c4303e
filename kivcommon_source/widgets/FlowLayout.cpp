/*
 * Lays items out in rows at their preferred sizes. DoLayout does both the measuring and the
 * placing, so the height reported to Qt for a width agrees with what setGeometry then places in
 * that width. Items stay in the order they were added, which is also their order on screen, and
 * the layout owns them until takeAt hands one back.
 */
#include "widgets/FlowLayout.h"

#include <QStyle>
#include <QWidget>

CFlowLayout::CFlowLayout(QWidget* parent, int margin, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_iHorizontalSpacing(horizontalSpacing), m_iVerticalSpacing(verticalSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

CFlowLayout::CFlowLayout(int margin, int horizontalSpacing, int verticalSpacing)
    : m_iHorizontalSpacing(horizontalSpacing), m_iVerticalSpacing(verticalSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

CFlowLayout::~CFlowLayout()
{
    // Deleting the item made for a widget leaves the widget itself alone; that belongs to its
    // parent.
    for (QLayoutItem* item : m_vItems)
    {
        delete item;
    }
}

void CFlowLayout::addItem(QLayoutItem* item)
{
    m_vItems.push_back(item);
}

int CFlowLayout::count() const
{
    return static_cast<int>(m_vItems.size());
}

QLayoutItem* CFlowLayout::itemAt(int index) const
{
    // Null past the end is what tells Qt's loops over a layout's items to stop.
    return index >= 0 && index < count() ? m_vItems[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* CFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
    {
        return nullptr;
    }
    // From here the caller owns the item, and the items after it move down by one index.
    QLayoutItem* item = m_vItems[static_cast<size_t>(index)];
    m_vItems.erase(m_vItems.begin() + index);
    return item;
}

Qt::Orientations CFlowLayout::expandingDirections() const
{
    return {};
}

bool CFlowLayout::hasHeightForWidth() const
{
    return true;
}

int CFlowLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm, since wrapping depends only on the left edge and the width.
    return DoLayout(QRect(0, 0, width, 0), true);
}

void CFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    DoLayout(rect, false);
}

QSize CFlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize CFlowLayout::minimumSize() const
{
    // Width and height may come from different items: minimums of 40 x 20 and 30 x 50 give 40 x
    // 50, to which the margins are added.
    QSize size;
    for (const QLayoutItem* item : m_vItems)
    {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int CFlowLayout::Spacing(QLayoutItem& item, Qt::Orientation orientation) const
{
    const int own = orientation == Qt::Horizontal ? m_iHorizontalSpacing : m_iVerticalSpacing;
    if (own >= 0)
    {
        return own;
    }
    int spacing = -1;
    if (auto* widget = qobject_cast<QWidget*>(parent()))
    {
        spacing = widget->style()->pixelMetric(orientation == Qt::Horizontal
                                                   ? QStyle::PM_LayoutHorizontalSpacing
                                                   : QStyle::PM_LayoutVerticalSpacing,
                                               nullptr, widget);
    }
    else if (auto* layout = qobject_cast<QLayout*>(parent()))
    {
        spacing = layout->spacing();
    }
    // A style may answer -1 when it has no single spacing; the item's own style is then asked for
    // the gap between two push buttons, whatever the widget is.
    if (spacing == -1 && item.widget() != nullptr)
    {
        spacing = item.widget()->style()->layoutSpacing(QSizePolicy::PushButton,
                                                        QSizePolicy::PushButton, orientation);
    }
    return spacing;
}

int CFlowLayout::DoLayout(const QRect& rect, bool measureOnly) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_vItems)
    {
        const int across = Spacing(*item, Qt::Horizontal);
        const int down = Spacing(*item, Qt::Vertical);
        const QSize hint = item->sizeHint();
        // In an area 100 wide with items of 40 x 20 and gaps of 10, the first two start at 0 and
        // 50; the third would reach 140, so it goes to x 0, y 30. The test of the row height keeps
        // an item too wide for the area from wrapping out of a row that is still empty.
        int nextX = x + hint.width() + across;
        // An item that would end on the last column of the row starts the next one.
        if (nextX - across > area.right() && rowHeight > 0)
        {
            x = area.x();
            y += rowHeight + down;
            nextX = x + hint.width() + across;
            rowHeight = 0;
        }
        if (!measureOnly)
        {
            item->setGeometry(QRect(QPoint(x, y), hint));
        }
        x = nextX;
        rowHeight = std::max(rowHeight, hint.height());
    }
    // The top margin is already in y, which started at the inner area, so just the bottom one is
    // added.
    return y + rowHeight - rect.y() + margins.bottom();
}
