/*
 * Drives the editing row of a numeric property through real mouse and key events and checks the
 * value that ends up in the property. A typical test adds a property called "Value" to one or more
 * containers, builds the page with ShowRow, finds the visible widget and then drags, types or
 * steps it. The undo steps and refresh counts gathered by m_cApp show how the edit was recorded.
 * ShowRow has to come before FindWidget and DragWheel, because both search the children of the
 * toolbox's viewport. One test works a bare thumb wheel without a row, and the last needs a whole
 * document for its modified flag.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/NumberSpinBox.h"
#include "property_editors/PropertyPage.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/StiNumber.h"
#include "property_editors/ThumbWheel.h"

#include "document/TreeDocument.h"
#include "generation/Generator.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

namespace
{
class CNumberRowTest : public CPaneTest
{
protected:
    /// One row of the property "Value" of every object, shown in a toolbox.
    CStiNumber& ShowRow(const std::vector<KivPlugin*>& objects)
    {
        // The empty second argument leaves the page unfiltered. The key "Value" must exist and its
        // row must be a CStiNumber, since the result of the cast is dereferenced at once.
        m_cPage.Build(objects, {});
        ShowToolbox(m_cToolbox, 400, 200);
        return *dynamic_cast<CStiNumber*>(m_cPage.GetGroupItems().at("Value"));
    }

    // Returns the first match, or null if no widget of the type is shown, so a test can also use
    // it to prove that a kind of widget is absent.
    template <typename T>
    T* FindWidget()
    {
        for (T* widget : m_cToolbox.viewport()->findChildren<T*>())
        {
            // Children of the viewport may be hidden, so being found is not enough. isVisibleTo
            // asks only about the chain up to the toolbox and does not depend on the toolbox's own
            // window being on screen.
            if (widget->isVisibleTo(&m_cToolbox))
            {
                return widget;
            }
        }
        return nullptr;
    }

    // Drags in moves of 15 pixels: 45 sends moves to 15, 30 and 45, then the release. Pass a
    // multiple of 15, or the release lies beyond the last move.
    void DragWheel(int pixels)
    {
        CThumbWheel* wheel = FindWidget<CThumbWheel>();
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(wheel, nullptr);
        const QPoint start(5, 5);
        SendMouse(*wheel, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        for (int moved = 15; moved <= pixels; moved += 15)
        {
            // A move has no button of its own, so the first argument is NoButton while the held
            // buttons still name the left one. The press and release name the left button as the
            // one that changed.
            SendMouse(*wheel, QEvent::MouseMove, start + QPoint(moved, 0), Qt::NoButton,
                      Qt::LeftButton);
        }
        SendMouse(*wheel, QEvent::MouseButtonRelease, start + QPoint(pixels, 0), Qt::LeftButton,
                  Qt::NoButton);
    }

    // The toolbox stands before the page because the page is built on it. Destruction runs the
    // other way: page, toolbox, then the containers of the base class, so the edited objects
    // outlive the row that points to them.
    CScrollableToolbox m_cToolbox{nullptr};
    CPropertyPage m_cPage{m_cToolbox, EPageKey::Name};
};

TEST_F(CNumberRowTest, TheWheelMovesRealsByPixelsAndIntegersByWholeSteps)
{
    struct SCase
    {
        // Both cases start at 1 and drag 45 pixels. The real gains 0.01 for each pixel and ends at
        // 1.45, while the integer gains two whole steps and ends at 3.
        KivPropertyType m_eType;
        float m_fExpected;
    };
    for (const SCase& test : {SCase{KPT_REAL, 1.45f}, SCase{KPT_INTEGER, 3.0f}})
    {
        CTestContainer& object = MakeContainer();
        object.AddProperty("Value", test.m_eType, {})->SetReal(1.0);
        ShowRow({&object});

        // Building the page may itself refresh or redraw, so the counters are read after ShowRow
        // and compared with what the drag adds.
        const int refreshes = m_cApp.m_iPropertyBarRefreshes;
        const int redraws = m_cApp.m_iRedrawRequests;
        DragWheel(45);
        EXPECT_FLOAT_EQ(object.FindProperty("Value")->GetReal(), test.m_fExpected);
        // A drag step draws the tree again and leaves the other rows as they are.
        EXPECT_EQ(m_cApp.m_iPropertyBarRefreshes, refreshes);
        EXPECT_GT(m_cApp.m_iRedrawRequests, redraws);
        // The drag is one edit.
        EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 1u);
        // The same m_cApp serves both cases, and the count of one step holds for the second only
        // if the list starts empty.
        m_cApp.m_vUndoSteps.clear();
    }
}

TEST_F(CNumberRowTest, ASliderMapsItsPositionsOntoTheRange)
{
    CTestContainer& object = MakeContainer();
    KivProperty& value = *object.AddProperty("Value", KPT_REAL, {});
    value.SetClampReal(2.0f, 10.0f);
    ShowRow({&object});
    QSlider* slider = FindWidget<QSlider>();
    ASSERT_NE(slider, nullptr);

    // The slider has 1000 positions over the range 2 to 10, so 250 gives 2 + 8 * 0.25 = 4.
    slider->setValue(250);
    EXPECT_FLOAT_EQ(value.GetReal(), 4.0f);
    // A page step moves the slider by 10 positions, from 250 to 260, which gives 2 + 8 * 0.26 =
    // 4.08.
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_FLOAT_EQ(value.GetReal(), 2.0f + 8.0f * 0.26f);
    // Only a press of the handle records a step.
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());
}

TEST_F(CNumberRowTest, TypedIntegersAreStoredExactly)
{
    CTestContainer& object = MakeContainer();
    KivProperty& seed = *object.AddProperty("Value", KPT_INTEGER, {});
    ShowRow({&object});
    auto* spin = FindWidget<CNumberSpinBox>();
    ASSERT_NE(spin, nullptr);

    // With the old text selected, the typed digits replace it instead of being inserted into it.
    spin->findChild<QLineEdit*>()->selectAll();
    // 16777217 is 2^24 + 1, the first whole number that a 32-bit float cannot hold. A path through
    // float would round it to 16777216, so this value proves that the integer is kept whole from
    // the text to the property.
    QTest::keyClicks(spin->findChild<QLineEdit*>(), "16777217");
    QTest::keyClick(spin->findChild<QLineEdit*>(), Qt::Key_Return);
    EXPECT_EQ(seed.GetInt(), 16777217);
    EXPECT_EQ(spin->findChild<QLineEdit*>()->text(), "16777217");
}

TEST_F(CNumberRowTest, TypedNonsenseLeavesTheValue)
{
    CTestContainer& object = MakeContainer();
    KivProperty& value = *object.AddProperty("Value", KPT_REAL, {});
    value.SetReal(2.5);
    ShowRow({&object});
    auto* spin = FindWidget<CNumberSpinBox>();
    ASSERT_NE(spin, nullptr);

    spin->findChild<QLineEdit*>()->selectAll();
    // Return ends the edit even though the text holds no number, and the property has to keep its
    // 2.5.
    QTest::keyClicks(spin->findChild<QLineEdit*>(), "abc");
    QTest::keyClick(spin->findChild<QLineEdit*>(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(value.GetReal(), 2.5f);
    // Finishing an edit records its step, whether or not the value changed.
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 1u);
}

TEST_F(CNumberRowTest, ARangedValueGetsASliderWhateverTheSlidersPreference)
{
    // With basic mode off, the clamp range alone has to bring up the slider, and it takes the
    // place of the wheel.
    m_cApp.m_bBasicMode = false;
    CTestContainer& object = MakeContainer();
    object.AddProperty("Value", KPT_REAL, {})->SetClampReal(0.0f, 1.0f);
    ShowRow({&object});
    EXPECT_NE(FindWidget<QSlider>(), nullptr);
    EXPECT_EQ(FindWidget<CThumbWheel>(), nullptr);
}

TEST_F(CNumberRowTest, DifferingObjectsTintTheFieldAndOneDragSetsBoth)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    first.AddProperty("Value", KPT_REAL, {})->SetReal(1.0);
    second.AddProperty("Value", KPT_REAL, {})->SetReal(3.0);
    ShowRow({&first, &second});
    auto* spin = FindWidget<CNumberSpinBox>();
    ASSERT_NE(spin, nullptr);
    // The objects hold 1 and 3, and the field shows the value of the first one. The background
    // colour in the style sheet is the sign that the others differ.
    EXPECT_TRUE(spin->styleSheet().contains("background-color"));
    EXPECT_EQ(spin->value(), 1.0);

    // The drag adds the same 0.3 to each object's own value, so the difference of 2 between them
    // stays. Copying the first value to both would give 1.3 twice.
    DragWheel(30);
    EXPECT_FLOAT_EQ(first.FindProperty("Value")->GetReal(), 1.3f);
    EXPECT_FLOAT_EQ(second.FindProperty("Value")->GetReal(), 3.3f);
    // One drag over two objects records a step for each, in the order in which they were selected.
    const std::vector<const KivBase*> objects = {m_cApp.m_vUndoSteps[0].m_pObject,
                                                 m_cApp.m_vUndoSteps[1].m_pObject};
    EXPECT_EQ(objects, (std::vector<const KivBase*>{&first, &second}));
}

TEST_F(CNumberRowTest, ARowWithAnEnumerationIsAComboThatWrapsOnDoubleClick)
{
    CTestContainer& object = MakeContainer();
    KivProperty& choice = *object.AddProperty("Value", KPT_INTEGER, {});
    choice.SetEnumeration({"One", "Two", "Three"}, {10, 20, 30});
    // 30 is the value of the last entry, so the next choice has to wrap to the first entry, whose
    // value is 10. The property stores the entry's value and not its index.
    choice.SetInt(30);
    CStiNumber& row = ShowRow({&object});
    auto* combo = FindWidget<QComboBox>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Three");

    row.DoubleClicked();
    EXPECT_EQ(choice.GetInt(), 10);
}

TEST_F(CNumberRowTest, TheWheelCountsStepsOfSteadyMotionOneWay)
{
    struct SCase
    {
        // Distances of the single moves in pixels, relative to the move before; a negative one
        // goes left.
        std::vector<int> m_vMoves;
        // What GetWholeSteps returns after the last move of the case. It is the yield of that move
        // and not a sum over the drag: {30, -5} gives 0 although the first move alone gives 1.
        int m_iStepsOfLast;
    };
    const SCase cases[] = {
        {{30}, 1},
        {{15, 10}, 1},
        {{30, -5}, 0},
        {{30, -5, -25}, -1},
    };
    for (const SCase& test : cases)
    {
        CThumbWheel wheel(nullptr);
        wheel.resize(60, 14);
        int x = 100;
        SendMouse(wheel, QEvent::MouseButtonPress, {x, 5}, Qt::LeftButton, Qt::LeftButton);
        for (const int move : test.m_vMoves)
        {
            // The events carry positions and the cases carry distances, so the moves are summed:
            // {30, -5, -25} visits 130, 125 and 100.
            x += move;
            SendMouse(wheel, QEvent::MouseMove, {x, 5}, Qt::NoButton, Qt::LeftButton);
        }
        EXPECT_EQ(wheel.GetWholeSteps(), test.m_iStepsOfLast);
    }
}
} // namespace

namespace
{
using CNumberRowDocumentTest = CPaneDocumentTest;

// A slider moved by key records no undo step, so the modified flag has to be set on another path.
// A document that relied on its history alone would lose the change without asking.
TEST_F(CNumberRowDocumentTest, ASliderMovedWithoutAPressMarksTheDocumentModified)
{
    CGenerator& root = Tree();
    CScrollableToolbox toolbox(nullptr);
    CPropertyPage page(toolbox, EPageKey::Name);
    KivProperty& value = *root.AddProperty("Test ranged", KPT_REAL, {});
    value.SetClampReal(0.0f, 1.0f);
    // The filter is the property's own name, which keeps the other rows of the root generator off
    // the page, so the slider found below belongs to this property.
    page.Build({&root}, "Test ranged");
    toolbox.resize(400, 200);
    toolbox.show();
    QApplication::processEvents();
    toolbox.Relayout();
    // Building and showing the page must not modify the document by itself; otherwise the last
    // check would prove nothing.
    ASSERT_FALSE(Document().IsModified());
    QSlider* slider = toolbox.viewport()->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);

    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_GT(value.GetReal(), 0.0);
    EXPECT_FALSE(Document().GetUndoHistory().CanUndo());
    EXPECT_TRUE(Document().IsModified());
}
} // namespace
