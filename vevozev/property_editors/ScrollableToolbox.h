#pragma once

#include "property_editors/ToolboxRect.h"

#include <QAbstractScrollArea>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class CGroupShadow;
class CScrollableToolboxItem;
class KivProperty;

/// The scrolling list in which property rows are shown: a tree of items laid out in fixed rows,
/// with a label column and a value column, group headers that stick to the edges while their
/// rows scroll, and a smooth scroll to a clicked group.
///
/// The owner builds the tree from items and widgets taken from the toolbox's pools; the toolbox
/// only lays out, paints, scrolls and recycles. Pools only grow, and nothing they made is deleted
/// before the toolbox, so rebuilding a page of the same shape creates no objects.
class CScrollableToolbox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit CScrollableToolbox(QWidget* parent);
    ~CScrollableToolbox() override;

    // Building

    /// Recycles every item and widget; call before building a new tree.
    void Clear();

    void AddItem(CScrollableToolboxItem* item);
    const std::vector<CScrollableToolboxItem*>& GetItems() const { return m_vItems; }

    /// A free item of class T from its pool.
    template <typename T>
    T* AcquireItem();

    /// A free widget of class T with that object name from its pool, made a child of the
    /// viewport and watched for tooltips.
    template <typename T>
    T* GetWidget(const QString& objectName);

    /// How many objects the pool of the class (and object name, for widgets) has made so far.
    size_t CountPooledItems(const std::type_info& type) const;
    size_t CountPooledWidgets(const std::type_info& type, const QString& objectName) const;

    // Layout and scrolling

    /// Lays out at once, refreshing every row's values, and repaints.
    void Relayout();

    /// Scrolls to a group; null scrolls to the top.
    void ScrollTo(CScrollableToolboxItem* item);

    /// True: a group click reveals the group; false: it slams the group's header to the top.
    void SetGroupClickReveals(bool reveals);
    void SetGroupStacking(bool stacking);
    bool IsGroupStacking() const { return m_bGroupStacking; }

    /// The band between the stuck headers, in viewport coordinates, as of the last layout.
    int GetFreeTop() const { return m_iFreeTop; }
    int GetFreeBottom() const { return m_iFreeBottom; }

    const CGroupShadow& GetTopShadow() const { return *m_pwTopShadow; }

    /// The deepest item under a viewport point, searching the top-level items in order.
    CScrollableToolboxItem* FindItemAt(QPoint point) const;

    // The context menu's commands

    void ShowContextMenu(CScrollableToolboxItem& item, QPoint globalPosition);
    void Copy(CScrollableToolboxItem& item);
    void Paste(CScrollableToolboxItem& item);

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    /// One step of the smooth scroll.
    void ScrollTimer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct SPool
    {
        size_t m_nUsed = 0;
        std::vector<std::unique_ptr<QObject>> m_vObjects;
    };

    /// Lays out the tree, measuring the labels first when asked.
    void DoLayout(bool refreshAll, bool measure);
    void LayoutItem(CScrollableToolboxItem& item, int depth, SToolboxRect& cursor);
    void UpdateScrollRange(int contentBottom, int lastCursorBottom);
    void StackHeaders();
    void PlaceShadow(CGroupShadow& shadow, int overlap, const SToolboxRect& rect);
    /// The next paint lays out, measures and places the widgets.
    void MarkDirty();
    void LoadMetrics() const;
    void RecycleWidget(QWidget& widget) const;
    CScrollableToolboxItem* FindRowAt(QPoint point, bool leavesOnlyLeftOfLabel) const;

    CGroupShadow* m_pwTopShadow;
    CGroupShadow* m_pwBottomShadow;
    std::vector<CScrollableToolboxItem*> m_vItems;
    int m_iScrollStart = 0;
    int m_iScrollTarget = 0;
    bool m_bLayoutDirty = true;
    bool m_bGroupStacking = true;
    bool m_bGroupClickReveals = true;
    bool m_bCompact = false;
    int m_iFreeTop = 0;
    int m_iFreeBottom = 0;
    std::map<std::string, SPool> m_mWidgetPools;
    std::map<std::string, SPool> m_mItemPools;
    int m_iSavedLabelWidth = 0;
    int m_iSavedIndent = 10;
    int m_iSavedMaxIndent = 0;
};

template <typename T>
T* CScrollableToolbox::AcquireItem()
{
    SPool& pool = m_mItemPools[typeid(T).name()];
    if (pool.m_nUsed >= pool.m_vObjects.size())
    {
        const size_t grow = pool.m_vObjects.size() + 8;
        pool.m_vObjects.reserve(pool.m_vObjects.size() + grow);
        for (size_t i = 0; i < grow; ++i)
        {
            pool.m_vObjects.push_back(std::make_unique<T>());
        }
    }
    return static_cast<T*>(pool.m_vObjects[pool.m_nUsed++].get());
}

template <typename T>
T* CScrollableToolbox::GetWidget(const QString& objectName)
{
    SPool& pool = m_mWidgetPools[std::string(typeid(T).name()) + "_" + objectName.toStdString()];
    if (pool.m_nUsed >= pool.m_vObjects.size())
    {
        const size_t grow = pool.m_vObjects.size() + 8;
        for (size_t i = 0; i < grow; ++i)
        {
            auto widget = std::make_unique<T>(viewport());
            widget->setObjectName(objectName);
            widget->setStyleSheet(" ");
            widget->hide();
            pool.m_vObjects.push_back(std::move(widget));
        }
    }
    T* widget = static_cast<T*>(pool.m_vObjects[pool.m_nUsed++].get());
    widget->installEventFilter(this);
    return widget;
}
