/*
 * Drives a scrolling toolbox of property rows through its public calls and checks where rows,
 * headers and widgets end up. A test fills the toolbox with Build or by acquiring items itself,
 * mostly shows it at a fixed size, and then reads rows and extents in pixels. Items and widgets
 * come out of pools that Clear hands them back to, so several tests clear and rebuild to see what
 * survives reuse. Scrolling is stepped by hand through ScrollTimer where exact positions matter.
 * Copy tests read the shared SPropertyClipboard, which outlives a single toolbox.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/GroupShadow.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ScrollableToolboxItem.h"
#include "property_editors/StiCheckbox.h"
#include "property_editors/ToolboxRect.h"

#include "model/PropertyPaste.h"
#include "tests/support/qt/QtWarnings.h"

#include <QApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace
{
// The toolbox is a member, so each test starts with empty pools; counts such as the 8 and 24 in
// the pooling test depend on that.
class CToolboxTest : public CPaneTest
{
protected:
    /// Top-level groups of that many rows each, and top-level rows for the zeros.
    void Build(std::initializer_list<int> groups)
    {
        // Clearing first lets a test call Build twice: the second call replaces the page and draws
        // on the items that the first one used.
        m_cToolbox.Clear();
        for (const int rows : groups)
        {
            auto* item = m_cToolbox.AcquireItem<CStiProperty>();
            item->SetTitle("Group");
            for (int row = 0; row < rows; ++row)
            {
                auto* child = m_cToolbox.AcquireItem<CStiProperty>();
                child->SetTitle("Row");
                item->AddChild(child);
            }
            m_cToolbox.AddItem(item);
        }
    }

    // Sets an absolute position, whatever was scrolled before: ScrollBy(20) followed by
    // ScrollBy(100) ends at 100, not 120. The layout runs at once, so the rows read next belong to
    // the new position.
    void ScrollBy(int pixels)
    {
        m_cToolbox.verticalScrollBar()->setValue(pixels);
        m_cToolbox.Relayout();
    }

    CScrollableToolbox m_cToolbox{nullptr};
};

// A row is 20 pixels high. The first header takes 0 to 20, a gap of 5 puts the rows at 25, 45 and
// 65, and they end at 85. Another 20 pixels of gap bring the second header to 105.
TEST_F(CToolboxTest, GroupsLayOutInRowsWithGapsBetweenThem)
{
    Build({3, 2});
    ShowToolbox(m_cToolbox, 300, 400);

    const CScrollableToolboxItem& first = *m_cToolbox.GetItems()[0];
    std::vector<int> rows;
    for (const CScrollableToolboxItem* row : first.GetChildren())
    {
        rows.push_back(row->GetRow().m_iY1);
    }
    EXPECT_EQ(rows, (std::vector<int>{25, 45, 65}));
    EXPECT_EQ(m_cToolbox.GetItems()[1]->GetRow().m_iY1, 105);
    // The extent ends two thirds of a row above the next header's bottom.
    EXPECT_EQ(first.GetExtent().m_iY2, 105 + 20 - 13);
}

TEST_F(CToolboxTest, HeadersStickToTheTopUnderAShadowThatFadesIn)
{
    Build({20, 20, 20});
    ShowToolbox(m_cToolbox, 300, 200);

    ScrollBy(20);
    const CScrollableToolboxItem& first = *m_cToolbox.GetItems()[0];
    EXPECT_EQ(first.GetRow().m_iY1, 0);
    EXPECT_TRUE(m_cToolbox.GetTopShadow().isVisibleTo(&m_cToolbox));
    // Scrolled by 20 pixels the shadow has half of its full 255, rounded down; by 100 pixels it
    // has reached the full value and stays there.
    EXPECT_EQ(m_cToolbox.GetTopShadow().GetStrength(), 127);
    // Rows under the stuck header hide their widgets.
    EXPECT_EQ(m_cToolbox.GetFreeTop(), 20);

    ScrollBy(100);
    EXPECT_EQ(m_cToolbox.GetTopShadow().GetStrength(), 255);

    // The headers below the view wait at its bottom, one row each.
    const int bottom = m_cToolbox.viewport()->height() - 1;
    EXPECT_EQ(m_cToolbox.GetItems()[2]->GetRow().m_iY2, bottom);
    EXPECT_EQ(m_cToolbox.GetItems()[1]->GetRow().m_iY2, bottom - 20);
}

TEST_F(CToolboxTest, ARowShowsItsWidgetsWhileAnyOfItLiesBetweenTheStuckHeaders)
{
    CTestContainer& object = MakeContainer();
    m_cToolbox.Clear();
    for (const char* name : {"First", "Second", "Third"})
    {
        auto* group = m_cToolbox.AcquireItem<CStiProperty>();
        group->SetTitle(name);
        for (int index = 0; index < 8; ++index)
        {
            auto* row = m_cToolbox.AcquireItem<CStiCheckbox>();
            const std::string path = std::string(name) + ":Row " + std::to_string(index);
            // The group name is part of the path, as in "Second:Row 3", so the 24 properties of
            // the one object stay distinct.
            row->SetProperties({object.AddProperty(path, KPT_BOOLEAN, {})});
            row->SetTitle("Row");
            group->AddChild(row);
        }
        m_cToolbox.AddItem(group);
    }
    ShowToolbox(m_cToolbox, 300, 200);

    // These two keep the loop from passing without having tested anything: one proves that widgets
    // were visible at all, the other that a partly covered row was among them.
    int shown = 0;
    bool cut = false;
    // A step of 7 shares no factor with the row height of 20, so rows meet the header's edge at
    // changing offsets. Steps of 20 would find them aligned the same way each time and might never
    // cut one.
    for (int position = 0; position <= m_cToolbox.verticalScrollBar()->maximum(); position += 7)
    {
        ScrollBy(position);
        for (const QWidget* widget :
             m_cToolbox.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        {
            // The headers themselves are what stick.
            if (!widget->isVisibleTo(&m_cToolbox) ||
                widget->objectName().startsWith("PropertyGroup") ||
                widget->objectName().startsWith("PropertyHelp"))
            {
                continue;
            }
            ++shown;
            // A widget sits one pixel inside its row; the row reaches into the free band.
            EXPECT_GE(widget->geometry().bottom() + 1, m_cToolbox.GetFreeTop()) << position;
            EXPECT_LE(widget->geometry().top() - 1, m_cToolbox.GetFreeBottom()) << position;
            cut = cut || widget->geometry().top() - 1 < m_cToolbox.GetFreeTop();
        }
    }
    EXPECT_GT(shown, 0);
    // Scrolled by 7 pixels at a time, some row reaches under a header and keeps its widgets.
    EXPECT_TRUE(cut);
}

TEST_F(CToolboxTest, AnimatedScrollConvergesOnTheTarget)
{
    Build(std::initializer_list<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // With stacking off no header holds back space at the top, so the target is simply the item's
    // own position: six plain rows of 20 pixels, without gaps, make 120.
    m_cToolbox.SetGroupStacking(false);
    m_cToolbox.SetGroupClickReveals(false);
    ShowToolbox(m_cToolbox, 300, 100);
    ASSERT_EQ(m_cToolbox.GetItems()[6]->GetExtent().m_iY1, 120);

    m_cToolbox.ScrollTo(m_cToolbox.GetItems()[6]);
    std::vector<int> positions;
    // Stops on arrival or after 8 steps, so a scroll that never settles fails the comparison
    // instead of hanging. The distances left are 120, 50, 21, 9 and 4: every step but the last
    // covers a little over half of what remains, and the last takes all 4.
    for (int step = 0; step < 8 && (positions.empty() || positions.back() != 120); ++step)
    {
        m_cToolbox.ScrollTimer();
        positions.push_back(m_cToolbox.verticalScrollBar()->value());
    }
    EXPECT_EQ(positions, (std::vector<int>{70, 99, 111, 116, 120}));
}

// Three groups of two rows need about 255 pixels and the view has about 400, so without extra room
// below the last group there would be nothing to scroll. The two earlier headers stack to 40
// pixels, which is where the last one must stop.
TEST_F(CToolboxTest, SlammingToTheTopReachesTheLastGroupEvenInAShortPage)
{
    Build({2, 2, 2});
    m_cToolbox.SetGroupClickReveals(false);
    ShowToolbox(m_cToolbox, 300, 400);
    CScrollableToolboxItem& last = *m_cToolbox.GetItems()[2];
    m_cToolbox.ScrollTo(&last);
    // Calling the timer's step directly avoids waiting for real time; 20 steps are ample, since a
    // scroll of 120 pixels takes five.
    for (int step = 0; step < 20; ++step)
    {
        m_cToolbox.ScrollTimer();
    }
    m_cToolbox.Relayout();
    // Its header sits right under the two stacked above it.
    EXPECT_EQ(last.GetRow().m_iY1, 40);
}

TEST_F(CToolboxTest, RebuildingTheSamePageCreatesNothing)
{
    Build({3, 3});
    ShowToolbox(m_cToolbox, 300, 400);
    const size_t items = m_cToolbox.CountPooledItems(typeid(CStiProperty));
    const size_t buttons =
        m_cToolbox.CountPooledWidgets(typeid(QPushButton), "PropertyGroupButton");
    // Two groups and six rows use 8 items, exactly the first pool. The button pool holds 8 as
    // well, although only two headers need one.
    ASSERT_EQ(buttons, 8u);

    Build({3, 3});
    ShowToolbox(m_cToolbox, 300, 400);
    EXPECT_EQ(m_cToolbox.CountPooledItems(typeid(CStiProperty)), items);
    EXPECT_EQ(m_cToolbox.CountPooledWidgets(typeid(QPushButton), "PropertyGroupButton"), buttons);

    // One item more than the pool holds grows it by its size and 8 more.
    Build({10, 3});
    // This page needs 2 groups and 13 rows, 15 items in all. The ninth request finds the 8 used
    // up, and the pool grows to 8 + 8 + 8 = 24, which covers the rest without growing again.
    EXPECT_EQ(m_cToolbox.CountPooledItems(typeid(CStiProperty)), 24u);
}

TEST_F(CToolboxTest, AReusedButtonGetsItsFaceFromTheStyleSheetAgain)
{
    // The plus and minus of a group of repeated properties have no text of their own.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(R"(QPushButton#PropertyAdd { qproperty-text: "+"; })");
    // The first pass creates the button and the later ones reuse it. Qt applies a qproperty value
    // when a widget is polished, so a reused button has to be polished anew or it would come back
    // without its text.
    for (int page = 0; page < 3; ++page)
    {
        m_cToolbox.Clear();
        auto* plus = m_cToolbox.GetWidget<QPushButton>("PropertyAdd");
        // Applies the style sheet now; otherwise Qt would wait until the button is first shown,
        // which never happens here.
        plus->ensurePolished();
        EXPECT_EQ(plus->text(), "+") << "page " << page;
    }
    // The style sheet belongs to the whole application, so leaving it set would change the tests
    // that run afterwards.
    qApp->setStyleSheet(before);
}

/// Collects what the viewport repaints.
class CPaints : public QObject
{
public:
    // Returning false passes the event on, so the viewport still paints and still lays itself out
    // while it is being watched.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
        {
            m_cRegion += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

    // The union of the regions of all paint events seen, in the coordinates of the watched widget.
    QRegion m_cRegion;
};

TEST_F(CToolboxTest, ANewPageOfTheSameShapeRepaintsItsLabels)
{
    Build({2});
    ShowToolbox(m_cToolbox, 300, 400);

    // The widgets of the old page stand where the new one needs them, so only the layout of
    // the paint itself brings back the labels that the clearing wiped.
    CPaints paints;
    // Installed only after the first page has been shown, so its paints are not counted.
    m_cToolbox.viewport()->installEventFilter(&paints);
    Build({2});
    // Paints synchronously, and no Relayout is called after the second Build, so the rows read
    // below were placed during this call.
    m_cToolbox.viewport()->repaint();
    m_cToolbox.viewport()->removeEventFilter(&paints);

    const SToolboxRect& row = m_cToolbox.GetItems().front()->GetChildren().front()->GetRow();
    EXPECT_GT(row.m_iY1, 0);
    EXPECT_TRUE(paints.m_cRegion.contains(QPoint(row.m_iX1 + 2, (row.m_iY1 + row.m_iY2) / 2)));
}

TEST_F(CToolboxTest, AGroupClickScrollsUntilTheToolboxIsCleared)
{
    Build({10, 10});
    ShowToolbox(m_cToolbox, 300, 150);
    auto* header = qobject_cast<QPushButton*>(m_cToolbox.GetItems()[1]->GetFirstWidget());
    ASSERT_NE(header, nullptr);
    // The click needs the event loop to turn before its effect shows, and the check asks only that
    // the view has moved, not how far.
    header->click();
    QApplication::processEvents();
    EXPECT_GT(m_cToolbox.verticalScrollBar()->value(), 0);

    // Going back to 0 before clearing makes a scroll by the second click visible. The header
    // pointer stays usable after Clear because the button returns to its pool, hidden and under
    // the same object name, by which the pool finds it again.
    m_cToolbox.verticalScrollBar()->setValue(0);
    m_cToolbox.Clear();
    header->click();
    QApplication::processEvents();
    EXPECT_EQ(m_cToolbox.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(header->isVisibleTo(&m_cToolbox));
    EXPECT_EQ(header->objectName(), "PropertyGroupButton");
}

TEST_F(CToolboxTest, LabelsTakeAtMostAQuarterOfTheWidth)
{
    m_cToolbox.Clear();
    auto* row = m_cToolbox.AcquireItem<CStiProperty>();
    // The view is at most 400 pixels wide, so a quarter is at most 100, far less than 200 letters
    // need; the limit decides the width, not the text.
    row->SetTitle(QString(200, 'W'));
    m_cToolbox.AddItem(row);
    ShowToolbox(m_cToolbox, 400, 200);
    m_cToolbox.Relayout();

    // The next layout measures again, from a clean cache.
    EXPECT_LE(m_cToolbox.minimumWidth() - 150, m_cToolbox.viewport()->width() / 4);
}

TEST_F(CToolboxTest, CopyingAGroupTakesEveryPropertyBelowIt)
{
    CTestContainer& object = MakeContainer();
    KivProperty* first = object.AddProperty("Group:First", KPT_REAL, {});
    KivProperty* second = object.AddProperty("Group:Second", KPT_INTEGER, {});
    m_cToolbox.Clear();
    auto* group = m_cToolbox.AcquireItem<CStiProperty>();
    for (KivProperty* property : {first, second})
    {
        auto* row = m_cToolbox.AcquireItem<CStiProperty>();
        row->SetProperties({property});
        group->AddChild(row);
    }
    group->SetTitle("Group");
    m_cToolbox.AddItem(group);

    // Copy walks the item tree and needs no layout, so the toolbox is never shown. The group has
    // no property of its own: both snapshots come from its rows, in row order and under their full
    // paths.
    m_cToolbox.Copy(*group);
    const std::vector<SPropertySnapshot>& copied = SPropertyClipboard::Get().m_vSnapshots;
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].m_strName, "Group:First");
    EXPECT_EQ(copied[1].m_strName, "Group:Second");
    EXPECT_EQ(SPropertyClipboard::Get().m_strTitle, "Group");
}
TEST_F(CToolboxTest, TooltipsNameTheRowUnderTheLabelColumnOnly)
{
    Build({2});
    ShowToolbox(m_cToolbox, 300, 200);
    const CScrollableToolboxItem& row = *m_cToolbox.GetItems()[0]->GetChildren()[0];
    const int y = SpanRect(row.GetRow()).center().y();
    QWidget& viewport = *m_cToolbox.viewport();
    const std::pair<QPoint, QString> cases[] = {
        {{5, y}, "Row"},
        {{viewport.width() - 10, y}, ""},
        {{5, viewport.height() - 5}, ""},
    };
    for (const auto& [point, tip] : cases)
    {
        // A leftover text shows that the mouse move really clears the tip where no label lies
        // under it; starting from an empty tip, the two empty cases would pass untouched.
        viewport.setToolTip("stale");
        SendMouse(viewport, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(viewport.toolTip(), tip) << point.x() << "," << point.y();
    }
}

TEST_F(CToolboxTest, ARightClickOnAGroupOffersToCopyItButNotOnARowsValue)
{
    CTestContainer& object = MakeContainer();
    m_cToolbox.Clear();
    auto* group = m_cToolbox.AcquireItem<CStiProperty>();
    auto* row = m_cToolbox.AcquireItem<CStiProperty>();
    row->SetProperties({object.AddProperty("Group:First", KPT_REAL, {})});
    row->SetTitle("First");
    group->AddChild(row);
    group->SetTitle("Group");
    m_cToolbox.AddItem(group);
    ShowToolbox(m_cToolbox, 300, 200);
    // The clipboard is shared by the whole program, so a copy made by an earlier test could
    // otherwise satisfy the checks below.
    SPropertyClipboard::Get().m_vSnapshots.clear();

    const auto rightClick = [&](QPoint point)
    {
        QStringList offered;
        // Queued before the click because the open menu holds up the click until it closes. The
        // timer fires inside the menu's event loop, notes the entries, and picks the first with
        // Return, which both triggers the copy and lets the click go on.
        QTimer::singleShot(0,
                           [&offered]
                           {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               if (menu == nullptr)
                               {
                                   return;
                               }
                               for (QAction* action : menu->actions())
                               {
                                   offered << action->text();
                               }
                               menu->setActiveAction(menu->actions().front());
                               QTest::keyClick(menu, Qt::Key_Return);
                           });
        QWidget* viewport = m_cToolbox.viewport();
        // A simulated click goes straight to the widget it names, so the child under the point has
        // to be looked up and the point converted to its coordinates.
        QWidget* target = viewport->childAt(point) != nullptr ? viewport->childAt(point) : viewport;
        // The release comes after the menu has gone, and is nobody's to take.
        const CExpectedQtWarning ignored("Mouse event \"MouseRelease\" not accepted");
        QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(viewport, point));
        // Where no menu opens, the timer is still pending here. It has to run before the function
        // returns, since it refers to the local list.
        QApplication::processEvents();
        return offered;
    };

    const QRect header = SpanRect(group->GetRow());
    EXPECT_EQ(rightClick({header.right() - 30, header.center().y()}),
              (QStringList{"Copy 'Group'", "Paste"}));
    ASSERT_EQ(SPropertyClipboard::Get().m_vSnapshots.size(), 1u);
    EXPECT_EQ(SPropertyClipboard::Get().m_vSnapshots[0].m_strName, "Group:First");

    const QRect band = SpanRect(row->GetRow());
    EXPECT_TRUE(rightClick({band.right() - 10, band.center().y()}).isEmpty());
    // Asking for value(0) gives an empty string if no menu came up, so the check fails cleanly
    // instead of indexing an empty list.
    EXPECT_EQ(rightClick({5, band.center().y()}).value(0), "Copy 'First'");
}
} // namespace
