/*
 * Shows a scrolling tree of property rows and keeps the items and widgets of earlier pages in
 * pools for reuse. Changes mostly just set the dirty flag; the next paint runs DoLayout, which
 * measures labels, places rows, sets the scroll range, stacks headers and then updates the
 * widgets. Rows are held in viewport coordinates with the scroll position already taken off, so
 * scrolling needs a new layout too. Label width and indents pass through globals that toolboxes
 * share, so each toolbox saves its own and loads them before it lays out or paints.
 */
#include "property_editors/ScrollableToolbox.h"

#include "property_editors/GroupShadow.h"
#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolboxItem.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivSysApp.h"
#include "model/PropertyPaste.h"
#include "widgets/DoubleSpinBox.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace
{
constexpr int c_iRow = g_iToolboxRowHeight;
constexpr int c_iMostStackedForHeight = 6;
constexpr int c_iScrollStepMs = 50;

QRect ToQRect(const SToolboxRect& rect)
{
    return QRect(QPoint(rect.m_iX1, rect.m_iY1), QPoint(rect.m_iX2, rect.m_iY2));
}

/// How dark a shadow is under `overlap` pixels of stacked header: full at twice its height.
int ShadowStrength(int overlap)
{
    // Multiplies before dividing to keep precision in whole numbers. Were the shadow 10 high, an
    // overlap of 5 would give 5 * 255 / 10 / 2 = 63, and 20 or more the full 255.
    return std::min(overlap, 2 * g_iToolboxShadowHeight) * 255 / g_iToolboxShadowHeight / 2;
}

/// Keeps variance mode and the value margin as a toolbox needs them, and restores variance mode.
class CMetricsScope
{
public:
    explicit CMetricsScope(bool compact) : m_bSavedVariance(g_bVarianceMode)
    {
        if (compact)
        {
            g_bVarianceMode = false;
        }
        // The margin stays as set; each scope writes its own value, so only variance mode needs
        // saving.
        g_iToolboxValueMargin = compact ? 5 : 75;
    }
    ~CMetricsScope() { g_bVarianceMode = m_bSavedVariance; }

    CMetricsScope(const CMetricsScope&) = delete;
    CMetricsScope& operator=(const CMetricsScope&) = delete;

private:
    bool m_bSavedVariance;
};

void VisitDepthFirst(CScrollableToolboxItem& item, int depth,
                     const std::function<void(CScrollableToolboxItem&, int)>& visit)
{
    visit(item, depth);
    for (CScrollableToolboxItem* child : item.GetChildren())
    {
        VisitDepthFirst(*child, depth + 1, visit);
    }
}
} // namespace

CScrollableToolbox::CScrollableToolbox(QWidget* parent)
    : QAbstractScrollArea(parent), m_pwTopShadow(new CGroupShadow(this, false)),
      m_pwBottomShadow(new CGroupShadow(this, true))
{
    // Without tracking, Qt reports moves only while a button is held, and the label tooltips would
    // not follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setViewportMargins(0, 0, -1, 0);
    setMinimumSize(200, 50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CScrollableToolbox::~CScrollableToolbox()
{
    Clear();
}

// Hands everything back to the pools instead of deleting it, so the next page can reuse it.
// m_vItems holds plain pointers to pooled items, and emptying it frees nothing.
void CScrollableToolbox::Clear()
{
    for (auto& [name, pool] : m_mItemPools)
    {
        pool.m_nUsed = 0;
        for (auto& item : pool.m_vObjects)
        {
            static_cast<CScrollableToolboxItem*>(item.get())->Reset();
        }
    }
    for (auto& [name, pool] : m_mWidgetPools)
    {
        // Recycles the first m_nUsed widgets; those behind them stay as they are. The count may go
        // to 0 only afterwards, as the loop needs it.
        for (size_t i = 0; i < pool.m_nUsed; ++i)
        {
            RecycleWidget(*static_cast<QWidget*>(pool.m_vObjects[i].get()));
        }
        pool.m_nUsed = 0;
    }
    m_vItems.clear();
    m_bLayoutDirty = true;
    viewport()->update();
    m_pwTopShadow->hide();
    m_pwBottomShadow->hide();
}

void CScrollableToolbox::RecycleWidget(QWidget& widget) const
{
    // Qt moves the focus on when a focused widget hides, which could land in another row's editor;
    // the toolbox takes it first.
    if (widget.hasFocus())
    {
        const_cast<CScrollableToolbox*>(this)->setFocus(Qt::OtherFocusReason);
    }
    widget.hide();
    widget.setEnabled(true);
    widget.setToolTip({});
    widget.unsetCursor();
    widget.removeEventFilter(const_cast<CScrollableToolbox*>(this));
    // A widget with an object name keeps its sheet; the pools are keyed by type and name, so it is
    // reused under the same name.
    if (widget.objectName().isEmpty())
    {
        widget.setStyleSheet({});
    }
    if (auto* button = qobject_cast<QPushButton*>(&widget))
    {
        button->setText({});
        button->setIcon({});
        button->setFlat(false);
        button->setChecked(false);
        if (!button->objectName().isEmpty())
        {
            // A named button may take its face from the style sheet, which is applied only when
            // the widget is polished: polish it again, or it stays blank once reused.
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
    else if (auto* toolButton = qobject_cast<QToolButton*>(&widget))
    {
        toolButton->setText({});
        toolButton->setIcon({});
        toolButton->setChecked(false);
    }
    else if (auto* spin = qobject_cast<CDoubleSpinBox*>(&widget))
    {
        spin->clear();
    }
    else if (auto* edit = qobject_cast<QLineEdit*>(&widget))
    {
        edit->clear();
    }
}

void CScrollableToolbox::AddItem(CScrollableToolboxItem* item)
{
    item->SetToolbox(this);
    m_vItems.push_back(item);
    MarkDirty();
}

size_t CScrollableToolbox::CountPooledItems(const std::type_info& type) const
{
    const auto pool = m_mItemPools.find(type.name());
    return pool == m_mItemPools.end() ? 0 : pool->second.m_vObjects.size();
}

size_t CScrollableToolbox::CountPooledWidgets(const std::type_info& type,
                                              const QString& objectName) const
{
    const auto pool =
        m_mWidgetPools.find(std::string(type.name()) + "_" + objectName.toStdString());
    return pool == m_mWidgetPools.end() ? 0 : pool->second.m_vObjects.size();
}

// Only asks for a layout. Several calls before the next paint cost one layout, since Qt merges the
// updates.
void CScrollableToolbox::MarkDirty()
{
    m_bLayoutDirty = true;
    viewport()->update();
}

void CScrollableToolbox::Relayout()
{
    // Lays out at once instead of waiting for the paint, and keeps the measured label width unless
    // none has been saved yet.
    DoLayout(true, m_iSavedLabelWidth == 0);
    viewport()->update();
}

void CScrollableToolbox::LoadMetrics() const
{
    g_iToolboxLabelWidth = m_iSavedLabelWidth;
    g_iToolboxIndent = m_iSavedIndent;
    g_iToolboxMaxIndent = m_iSavedMaxIndent;
}

void CScrollableToolbox::DoLayout(bool refreshAll, bool measure)
{
    // A hidden toolbox keeps its dirty flag and is laid out by the first paint after it shows.
    if (m_vItems.empty() || !isVisible())
    {
        return;
    }
    const QRect view = viewport()->rect();
    const CMetricsScope scope(m_bCompact);
    LoadMetrics();
    g_iToolboxIndent = 10;

    if (measure)
    {
        g_iToolboxLabelWidth = 0;
        g_iToolboxMaxIndent = 0;
        const QFontMetrics metrics = viewport()->fontMetrics();
        for (CScrollableToolboxItem* item : m_vItems)
        {
            item->Measure(metrics, 0);
        }
        // Items report their widths through the globals zeroed above; labels then get a quarter of
        // the view at most, 100 of 400 pixels.
        g_iToolboxLabelWidth = std::min(g_iToolboxLabelWidth, view.width() / 4);
    }

    const int position = verticalScrollBar()->value();
    // Starts above the view by the scroll position: scrolled by 60, the first row begins 60 above
    // the view's top, and each Layout moves the cursor down.
    SToolboxRect cursor{view.left(), view.top() - position, view.right(),
                        view.top() - position + c_iRow};
    for (CScrollableToolboxItem* item : m_vItems)
    {
        item->Layout(0, cursor);
    }
    UpdateScrollRange(cursor.m_iY2 + position, cursor.m_iY2);

    m_pwTopShadow->hide();
    m_pwBottomShadow->hide();
    m_iFreeTop = view.top();
    m_iFreeBottom = view.bottom();
    if (m_bGroupStacking)
    {
        StackHeaders();
    }

    // Runs after the stacking, which shifts header rows; earlier, widgets would sit where their
    // header was before the shift.
    for (CScrollableToolboxItem* item : m_vItems)
    {
        VisitDepthFirst(*item, 0,
                        [refreshAll](CScrollableToolboxItem& visited, int depth)
                        { visited.UpdateWidgets(depth, refreshAll); });
    }

    // Room for the stacked headers of a short page; a long one scrolls, and never makes the
    // dock, and with it the main window, taller than the screen.
    setMinimumSize(g_iToolboxLabelWidth + g_iToolboxMaxIndent + 150,
                   std::min(static_cast<int>(m_vItems.size()), c_iMostStackedForHeight) * c_iRow +
                       50);
    m_iSavedLabelWidth = g_iToolboxLabelWidth;
    m_iSavedIndent = g_iToolboxIndent;
    m_iSavedMaxIndent = g_iToolboxMaxIndent;
    m_bLayoutDirty = false;
}

void CScrollableToolbox::UpdateScrollRange(int contentBottom, int lastCursorBottom)
{
    const QRect view = viewport()->rect();
    const int position = verticalScrollBar()->value();
    const int viewHeight = view.height();
    int maximum = 0;
    // In this mode scrolling stops when the end of the content reaches the bottom of the view:
    // content 900 and view 600 give 300.
    if (m_bGroupClickReveals)
    {
        maximum = std::max(0, contentBottom - viewHeight);
    }
    else
    {
        const int stacked = m_bGroupStacking ? static_cast<int>(m_vItems.size()) : 1;
        const SToolboxRect& last = m_vItems.back()->GetExtent();
        // The position that puts the last header right under the others stacked at the top.
        const int lastOnTop = contentBottom - stacked * c_iRow + 10 - (last.m_iY2 - last.m_iY1) - 3;
        // position + lastCursorBottom equals contentBottom, so the result is the larger of
        // lastOnTop and contentBottom - viewHeight - c_iRow. With rows of 20, no stacking, content
        // 900, view 600 and a last extent of 100, lastOnTop is 900 - 20 + 10 - 100 - 3 = 787 and
        // beats 280.
        maximum =
            lastOnTop + std::max(0, position + lastCursorBottom - viewHeight - c_iRow - lastOnTop);
    }
    QScrollBar& bar = *verticalScrollBar();
    if (maximum != bar.maximum())
    {
        // With signals on, the new value would come back through scrollContentsBy and mark the
        // layout dirty while it is still being done.
        const QSignalBlocker blocker(bar);
        bar.setMaximum(maximum);
        bar.setValue(std::min(maximum, position));
        bar.setSingleStep(c_iRow);
        KivSysApp::Get().RefreshPropertyBar(false, false);
        if (bar.value() != position)
        {
            // The rows were placed for the old position.
            SToolboxRect cursor{view.left(), view.top() - bar.value(), view.right(),
                                view.top() - bar.value() + c_iRow};
            for (CScrollableToolboxItem* item : m_vItems)
            {
                item->Layout(0, cursor);
            }
            viewport()->update();
        }
    }
}

// Pulls headers that scrolled out back to the edges of the view, first at the top, then at the
// bottom. Just the rows move; the extents keep the true place, and the gap between the two sets
// the strength of the shadow. Items without children are left alone.
void CScrollableToolbox::StackHeaders()
{
    CScrollableToolboxItem* lastStuck = nullptr;
    for (CScrollableToolboxItem* item : m_vItems)
    {
        if (item->GetChildren().empty())
        {
            continue;
        }
        SToolboxRect& row = item->GetRow();
        // With rows of 20 and a view from 0, headers at -50 and 10 land at 0 and 20 and leave
        // m_iFreeTop at 40; one at 90 stays.
        if (row.m_iY1 < m_iFreeTop)
        {
            const int shift = m_iFreeTop - row.m_iY1;
            row.m_iY1 += shift;
            row.m_iY2 += shift;
            m_iFreeTop += c_iRow;
            lastStuck = item;
        }
    }
    m_iFreeTop = std::max(m_iFreeTop, c_iRow);

    if (lastStuck != nullptr)
    {
        const SToolboxRect& row = lastStuck->GetRow();
        const SToolboxRect& extent = lastStuck->GetExtent();
        PlaceShadow(*m_pwTopShadow, row.m_iY1 - extent.m_iY1,
                    {row.m_iX1 + 3, row.m_iY1 + c_iRow + 1, row.m_iX2 - 1,
                     std::min(row.m_iY2 + g_iToolboxShadowHeight, extent.m_iY2 - c_iRow / 3)});
    }

    CScrollableToolboxItem* pinned = nullptr;
    size_t pinnedIndex = 0;
    // Goes backwards so that the last header takes the lowest slot. With an unsigned index,
    // testing before decrementing ends the loop after 0 without wrapping.
    for (size_t i = m_vItems.size(); i-- > 0;)
    {
        CScrollableToolboxItem* item = m_vItems[i];
        if (item->GetChildren().empty())
        {
            continue;
        }
        SToolboxRect& row = item->GetRow();
        if (row.m_iY2 > m_iFreeBottom)
        {
            const int shift = row.m_iY2 - m_iFreeBottom;
            row.m_iY1 -= shift;
            row.m_iY2 -= shift;
            m_iFreeBottom -= c_iRow;
            // The first item may be shifted too but is not remembered, as the code below reads the
            // item before the pinned one.
            if (i != 0)
            {
                pinned = item;
                pinnedIndex = i;
            }
        }
    }

    const QRect view = viewport()->rect();
    if (pinned != nullptr)
    {
        const SToolboxRect& row = pinned->GetRow();
        const SToolboxRect& above = m_vItems[pinnedIndex - 1]->GetRow();
        PlaceShadow(*m_pwBottomShadow, pinned->GetExtent().m_iY1 - row.m_iY1,
                    {row.m_iX1 + 3, std::max(row.m_iY1 - g_iToolboxShadowHeight, above.m_iY2),
                     row.m_iX2 - 1, row.m_iY2 - c_iRow - 1});
    }
    else
    {
        // Nothing is pinned, so the shadow shows how far the last item runs on below the view; if
        // it ends inside, the overlap is not positive and PlaceShadow shows none.
        const SToolboxRect& last = m_vItems.back()->GetExtent();
        const SToolboxRect& lastRow = m_vItems.back()->GetRow();
        PlaceShadow(*m_pwBottomShadow, last.m_iY2 - view.bottom(),
                    {last.m_iX1, std::max(view.bottom() - g_iToolboxShadowHeight, lastRow.m_iY2),
                     last.m_iX2 + 2, view.bottom()});
    }
}

// The rectangle is in viewport coordinates, while the shadow belongs to the toolbox, hence the
// translation. An early return leaves the shadow hidden, because DoLayout hid both before.
void CScrollableToolbox::PlaceShadow(CGroupShadow& shadow, int overlap, const SToolboxRect& rect)
{
    if (overlap <= 0)
    {
        return;
    }
    const int strength = ShadowStrength(overlap);
    if (strength <= 0)
    {
        return;
    }
    shadow.SetStrength(strength);
    shadow.setGeometry(ToQRect(rect).translated(viewport()->pos()));
    shadow.show();
    shadow.raise();
}

void CScrollableToolbox::resizeEvent(QResizeEvent* event)
{
    verticalScrollBar()->setPageStep(viewport()->height());
    MarkDirty();
    QAbstractScrollArea::resizeEvent(event);
}

void CScrollableToolbox::scrollContentsBy(int dx, int dy)
{
    MarkDirty();
    QAbstractScrollArea::scrollContentsBy(dx, dy);
}

bool CScrollableToolbox::viewportEvent(QEvent* event)
{
    // The viewport narrows without a resize of the toolbox when the scroll bar appears.
    if (event->type() == QEvent::Resize)
    {
        MarkDirty();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CScrollableToolbox::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    MarkDirty();
}

void CScrollableToolbox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().brush(QPalette::Window));
    if (m_vItems.empty())
    {
        return;
    }
    if (m_bLayoutDirty || m_iSavedLabelWidth == 0)
    {
        DoLayout(false, true);
    }
    // Another toolbox may have painted since and left its own widths in the globals.
    LoadMetrics();
    const CMetricsScope scope(m_bCompact);
    for (CScrollableToolboxItem* item : m_vItems)
    {
        VisitDepthFirst(*item, 0,
                        [&painter](CScrollableToolboxItem& visited, int depth)
                        { visited.Paint(painter, depth); });
    }
}

// Expects a top-level item, or null for the top of the page. With rows of 20, position 100 and an
// item of index 2 whose top is at 250, stacking gives 100 + 250 - 40 = 310, which puts it right
// below the two earlier headers.
void CScrollableToolbox::ScrollTo(CScrollableToolboxItem* item)
{
    const int position = verticalScrollBar()->value();
    int target = 0;
    if (item != nullptr)
    {
        const auto found = std::find(m_vItems.begin(), m_vItems.end(), item);
        const int index = static_cast<int>(found - m_vItems.begin());
        const int after = static_cast<int>(m_vItems.size()) - index - 1;
        const SToolboxRect& extent = item->GetExtent();
        const int stackedAbove = m_bGroupStacking ? index * c_iRow : 0;
        const int extentHeight = extent.m_iY2 - extent.m_iY1 + 1;
        target = position + extent.m_iY1 - stackedAbove;
        if (m_bGroupClickReveals && m_bGroupStacking)
        {
            const int limit = (height() - 1) + 8 - after * c_iRow;
            // Say that item ends at 449, so is 200 high, and the limit is 300: 149 pixels lie
            // beyond it, more than half, so the target drops from 310 to 100 + 149 = 249, just
            // enough to show its end. With half or less hidden, the first target stands.
            if (extent.m_iY2 > limit && extent.m_iY2 - limit > extentHeight / 2)
            {
                target = std::min(target, position + extent.m_iY2 - limit);
            }
        }
        else if (m_bGroupClickReveals)
        {
            target = position + extent.m_iY1;
            if (extent.m_iY2 > height() && extent.m_iY2 - height() > extentHeight / 2)
            {
                target = std::min(target, position + c_iRow + extent.m_iY2 - height());
            }
        }
    }
    m_iScrollStart = position;
    // The cap lets the animation end: the bar stops at its maximum, and ScrollTimer re-arms itself
    // until it has reached the target exactly.
    m_iScrollTarget = std::min(target, verticalScrollBar()->maximum());
    QTimer::singleShot(0, this, &CScrollableToolbox::ScrollTimer);
}

void CScrollableToolbox::ScrollTimer()
{
    QScrollBar& bar = *verticalScrollBar();
    const int position = bar.value();
    int distance = std::abs(m_iScrollTarget - position);
    if (CPropertyEditorHost::Get().IsSmoothScrolling())
    {
        // Covers 7/12 of what is left, at least 5, and is clamped to the target below: a distance
        // of 120 goes in steps of 70, 29, 12, 5 and 4. Without smooth scrolling the first step
        // covers it all.
        distance = distance * 7 / 12;
    }
    int step = std::max(distance, 5);
    if (m_iScrollTarget < m_iScrollStart)
    {
        step = -step;
    }
    const int next = m_iScrollStart < m_iScrollTarget
                         ? std::min(position + std::max(step, 1), m_iScrollTarget)
                         : std::max(position + std::min(step, -1), m_iScrollTarget);
    bar.setValue(next);
    MarkDirty();
    if (next != m_iScrollTarget)
    {
        QTimer::singleShot(c_iScrollStepMs, this, &CScrollableToolbox::ScrollTimer);
    }
}

void CScrollableToolbox::SetGroupClickReveals(bool reveals)
{
    m_bGroupClickReveals = reveals;
    MarkDirty();
    ScrollTo(nullptr);
}

void CScrollableToolbox::SetGroupStacking(bool stacking)
{
    m_bGroupStacking = stacking;
    MarkDirty();
}

CScrollableToolboxItem* CScrollableToolbox::FindItemAt(QPoint point) const
{
    for (CScrollableToolboxItem* item : m_vItems)
    {
        if (CScrollableToolboxItem* hit = item->HitTest(point))
        {
            return hit;
        }
    }
    return nullptr;
}

CScrollableToolboxItem* CScrollableToolbox::FindRowAt(QPoint point,
                                                      bool leavesOnlyLeftOfLabel) const
{
    // Top-level rows are tried first because a stacked header may lie over the rows of another
    // item.
    for (CScrollableToolboxItem* item : m_vItems)
    {
        if (item->GetRow().Contains(point.x(), point.y()))
        {
            return item;
        }
    }
    CScrollableToolboxItem* hit = FindItemAt(point);
    if (hit != nullptr && leavesOnlyLeftOfLabel && hit->GetChildren().empty() &&
        point.x() >= m_iSavedLabelWidth)
    {
        return nullptr;
    }
    return hit;
}

void CScrollableToolbox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    CScrollableToolboxItem* item = nullptr;
    if (m_bGroupStacking)
    {
        for (CScrollableToolboxItem* top : m_vItems)
        {
            if (top->GetRow().Contains(point.x(), point.y()))
            {
                item = top;
                break;
            }
        }
    }
    if (item == nullptr)
    {
        item = FindItemAt(point);
    }
    const QString tip =
        item != nullptr && point.x() < m_iSavedLabelWidth ? item->GetTitle() : QString();
    viewport()->setToolTip(tip);
}

void CScrollableToolbox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
    {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (CScrollableToolboxItem* item = FindRowAt(event->position().toPoint(), true))
    {
        ShowContextMenu(*item, event->globalPosition().toPoint());
    }
}

void CScrollableToolbox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || point.x() >= m_iSavedLabelWidth)
    {
        return;
    }
    if (CScrollableToolboxItem* item = FindItemAt(point))
    {
        item->DoubleClicked();
    }
}

bool CScrollableToolbox::eventFilter(QObject* object, QEvent* event)
{
    // The widget gets the mouse moves itself, so a move at its centre is made up here to keep the
    // tooltip in step; a centre right of the labels clears it.
    if (event->type() == QEvent::Enter)
    {
        // A widget that is being taken out of the rows may no longer lie inside the viewport.
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && viewport()->isAncestorOf(widget))
        {
            const QPoint centre = widget->mapTo(viewport(), widget->rect().center());
            QMouseEvent move(QEvent::MouseMove, centre, viewport()->mapToGlobal(centre),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            mouseMoveEvent(&move);
        }
    }
    return false;
}

void CScrollableToolbox::ShowContextMenu(CScrollableToolboxItem& item, QPoint globalPosition)
{
    QMenu menu(this);
    QAction* copy = menu.addAction("Copy '" + item.GetTitle() + "'");
    QAction* paste = menu.addAction("Paste");
    CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel();
    // The result of the call with true decides whether Paste is offered; choosing it makes the
    // call again with false.
    paste->setEnabled(model != nullptr && PasteProperties(*model, item.GetTitle().toStdString(),
                                                          item.GetProperty(), true));
    // Null when the menu is dismissed, which matches neither action.
    const QAction* chosen = menu.exec(globalPosition);
    if (chosen == copy)
    {
        Copy(item);
    }
    else if (chosen == paste)
    {
        Paste(item);
    }
}

void CScrollableToolbox::Copy(CScrollableToolboxItem& item)
{
    SPropertyClipboard& clipboard = SPropertyClipboard::Get();
    clipboard.m_strTitle = item.GetTitle().toStdString();
    clipboard.m_vSnapshots.clear();
    item.CollectSnapshots(clipboard.m_vSnapshots);
}

void CScrollableToolbox::Paste(CScrollableToolboxItem& item)
{
    // The menu ran its own event loop, so the active model is asked for again rather than taken
    // over from ShowContextMenu.
    if (CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel())
    {
        PasteProperties(*model, item.GetTitle().toStdString(), item.GetProperty(), false);
    }
}
