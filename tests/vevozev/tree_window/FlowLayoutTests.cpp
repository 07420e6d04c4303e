/*
 * Checks the wrapping of CFlowLayout with five fixed 50 by 20 widgets, no margin and gaps of 5
 * pixels.
 */
#include "tests/gl_support/QtGlContext.h"
#include "tree_window/FlowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace
{

class FlowLayout : public testing::Test
{
protected:
    // The comma operator makes sure of the application first, since Qt allows no widget without
    // one.
    FlowLayout() : m_pParent((EnsureQtApplication(), std::make_unique<QWidget>()))
    {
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
    // Three to a row in 200 pixels, all in one in 500, and one each however narrow.
    for (const auto& [width, height] : {SCase{200, 45}, {500, 20}, {270, 20}, {10, 120}})
    {
        EXPECT_EQ(m_pLayout->heightForWidth(width), height) << width;
    }

    m_pLayout->setGeometry({0, 0, 200, 45});
    EXPECT_EQ(m_pLayout->itemAt(2)->geometry(), QRect(110, 0, 50, 20));
    EXPECT_EQ(m_pLayout->itemAt(3)->geometry(), QRect(0, 25, 50, 20));
}

TEST_F(FlowLayout, TakenItemsLeaveTheFlow)
{
    delete m_pLayout->takeAt(0);
    EXPECT_EQ(m_pLayout->count(), 4);
    EXPECT_EQ(m_pLayout->takeAt(4), nullptr);
    // Four items need 4 * 50 + 3 * 5 = 215 pixels, again an exact fit.
    EXPECT_EQ(m_pLayout->heightForWidth(215), 20);
    EXPECT_EQ(m_pLayout->minimumSize(), QSize(50, 20));
}
