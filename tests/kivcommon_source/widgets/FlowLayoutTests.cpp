/*
 * Lays out widgets of fixed size in a CFlowLayout and compares the resulting height and positions
 * with sums worked out by hand. The fixture supplies five widgets of 50 by 20 with gaps of 5, and
 * the tests vary the width, take items out or hide them.
 */
#include "widgets/FlowLayout.h"

#include "tests/support/WidgetTest.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace
{

class FlowLayout : public CWidgetTest
{
protected:
    FlowLayout() : m_pParent(std::make_unique<QWidget>())
    {
        // The parent owns the layout and the widgets, so the plain pointer is valid as long as
        // m_pParent is.
        m_pLayout = new CFlowLayout(m_pParent.get(), 0, 5, 5);
        for (int index = 0; index < 5; ++index)
        {
            auto* button = new QWidget(m_pParent.get());
            button->setFixedSize(50, 20);
            m_pLayout->addWidget(button);
        }
    }

    std::unique_ptr<QWidget> m_pParent;
    CFlowLayout* m_pLayout;
};

} // namespace

TEST_F(FlowLayout, ItemsWrapWhereTheNextWouldNotFit)
{
    struct SCase
    {
        int m_iWidth;
        int m_iHeight;
    };
    // Three to a row in 200 pixels, all in one in 500, and one each however narrow. Five that
    // end on the last column of 270 leave it to the next row.
    for (const auto& [width, height] : {SCase{200, 45}, {500, 20}, {271, 20}, {270, 45}, {10, 120}})
    {
        // Three items take 3 * 50 + 2 * 5 = 160 pixels and a fourth would need 215, so 200 gives
        // two rows of 20 with a gap of 5.
        EXPECT_EQ(m_pLayout->heightForWidth(width), height) << width;
    }

    m_pLayout->setGeometry({0, 0, 200, 45});
    EXPECT_EQ(m_pLayout->itemAt(2)->geometry(), QRect(110, 0, 50, 20));
    EXPECT_EQ(m_pLayout->itemAt(3)->geometry(), QRect(0, 25, 50, 20));
}

TEST_F(FlowLayout, TakenItemsLeaveTheFlow)
{
    // Taking an item hands it to the caller, who has to delete it. The widget stays with its
    // parent.
    delete m_pLayout->takeAt(0);
    EXPECT_EQ(m_pLayout->count(), 4);
    EXPECT_EQ(m_pLayout->takeAt(4), nullptr);
    // Four items need 215 pixels, and one more keeps the last off the final column.
    EXPECT_EQ(m_pLayout->heightForWidth(216), 20);
    EXPECT_EQ(m_pLayout->minimumSize(), QSize(50, 20));
}

TEST_F(FlowLayout, AHiddenItemKeepsItsGapAndNoSpacingTakesThePushButtons)
{
    m_pLayout->itemAt(1)->widget()->hide();
    m_pLayout->setGeometry({0, 0, 500, 20});
    // The hidden one is placed with no size, between two gaps.
    EXPECT_EQ(m_pLayout->itemAt(2)->geometry().topLeft(), QPoint(60, 0));

    QWidget parent;
    auto* automatic = new CFlowLayout(&parent, 0);
    for (int index = 0; index < 2; ++index)
    {
        auto* button = new QWidget(&parent);
        button->setFixedSize(50, 20);
        automatic->addWidget(button);
    }
    automatic->setGeometry({0, 0, 500, 20});
    const int expected =
        std::max(parent.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &parent),
                 parent.style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                               Qt::Horizontal));
    // A style may answer either query with a negative number, so this makes sure there is a real
    // gap to compare.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(automatic->itemAt(1)->geometry().x(), 50 + expected);
}
