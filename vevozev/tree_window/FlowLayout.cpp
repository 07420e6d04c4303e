/*
 * Lays items out in rows with one walk, Arrange, that serves two calls: heightForWidth runs it dry
 * to learn a height, and setGeometry runs it again to place the items. Both take the same path, so
 * the height reported to Qt matches the rows that are placed. Spacings come from the constructor,
 * or from the parent where those are negative. The layout owns its items until takeAt hands one
 * over.
 */
#include "tree_window/FlowLayout.h"

#include <QWidget>

CFlowLayout::CFlowLayout(QWidget* parent, int margin, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_iHorizontalSpacing(horizontalSpacing), m_iVerticalSpacing(verticalSpacing)
{
    if (margin >= 0)
    {
        setContentsMargins(margin, margin, margin, margin);
    }
}

CFlowLayout::~CFlowLayout()
{
    for (QLayoutItem* item : m_vItems)
    {
        delete item;
    }
}

void CFlowLayout::addItem(QLayoutItem* item)
{
    m_vItems.push_back(item);
}

QLayoutItem* CFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_vItems[index] : nullptr;
}

QLayoutItem* CFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
    {
        return nullptr;
    }
    QLayoutItem* item = m_vItems[index];
    // Ownership goes to the caller with the item: once it is out of the vector, the destructor no
    // longer deletes it.
    m_vItems.erase(m_vItems.begin() + index);
    return item;
}

int CFlowLayout::StyleSpacing(QStyle::PixelMetric metric) const
{
    const QObject* owner = parent();
    if (owner == nullptr)
    {
        return -1;
    }
    if (owner->isWidgetType())
    {
        const auto* widget = static_cast<const QWidget*>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    // A layout's parent is a widget or another layout, so a parent that is no widget can be cast
    // to a layout.
    return static_cast<const QLayout*>(owner)->spacing();
}

int CFlowLayout::HorizontalSpacing() const
{
    return m_iHorizontalSpacing >= 0 ? m_iHorizontalSpacing
                                     : StyleSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int CFlowLayout::VerticalSpacing() const
{
    return m_iVerticalSpacing >= 0 ? m_iVerticalSpacing
                                   : StyleSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int CFlowLayout::heightForWidth(int width) const
{
    return Arrange({0, 0, width, 0}, false);
}

QSize CFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_vItems)
    {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void CFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int CFlowLayout::Arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // StyleSpacing can answer -1, which would make neighbours overlap by a pixel, so a negative
    // gap counts as 0.
    const int horizontalGap = std::max(HorizontalSpacing(), 0);
    const int verticalGap = std::max(VerticalSpacing(), 0);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_vItems)
    {
        if (item->isEmpty())
        {
            continue;
        }
        // right() is the last pixel inside the area, hence the 1 added below: in an area 100 wide
        // from 0, an item 45 wide at x = 55 ends at 100 and still fits.
        const QSize size = item->sizeHint();
        // A row holds at least one item, however narrow the area.
        if (x + size.width() > area.right() + 1 && rowHeight > 0)
        {
            x = area.x();
            y += rowHeight + verticalGap;
            rowHeight = 0;
        }
        if (place)
        {
            item->setGeometry({QPoint(x, y), size});
        }
        x += size.width() + horizontalGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    // The top margin is already in y, so a layout without visible items answers just its two
    // vertical margins.
    return y + rowHeight - rect.y() + margins.bottom();
}
