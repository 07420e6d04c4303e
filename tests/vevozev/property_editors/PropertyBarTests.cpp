/*
 * Tests the whole property bar against a real document: selection, titles, tabs, curve edits,
 * undo, asset lists and the placing of widgets. Most tests build a small tree of generators, call
 * Show to select some of them, and locate a row with CurveRow and its editor with WidgetOf. After
 * an edit, Settle lets the application finish its pending work before the model is read. Undo and
 * the stored text then show whether the document came back. A container that lives inside a test
 * has to be deselected before the test ends, because the bar is a member of the fixture and
 * outlives it.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/NumberSpinBox.h"
#include "property_editors/PropertyBar.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ScrollableToolboxItem.h"
#include "property_editors/SplineButton.h"
#include "property_editors/SplineEditorDialog.h"
#include "property_editors/StiSpline.h"
#include "property_editors/ThumbWheel.h"
#include "property_editors/ToolboxMetrics.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace
{
class CPropertyBarTest : public CPaneDocumentTest
{
protected:
    void Show(std::vector<KivPlugin*> selection)
    {
        // The second argument is false, so a selection that is the same as before is not forced
        // through as a new one.
        m_cBar.UpdateSelection(selection, false);
        m_cBar.resize(420, 760);
        m_cBar.show();
        // As the event loop would: layouts queue further layouts when scroll bars come and go.
        for (int round = 0; round < 4; ++round)
        {
            QApplication::processEvents();
        }
    }

    /// The row of that name in the bar.
    CStiSpline& CurveRow(const QString& title)
    {
        // Walks the tree of items with a stack of its own, starting from a copy of the top-level
        // list. The last item is looked at first, so if two curve rows share a title the later one
        // tends to win; narrow the page with ShowProperty when that matters.
        std::vector<CScrollableToolboxItem*> pending(m_cBar.GetToolbox().GetItems());
        while (!pending.empty())
        {
            CScrollableToolboxItem* item = pending.back();
            pending.pop_back();
            if (auto* row = dynamic_cast<CStiSpline*>(item); row && row->GetTitle() == title)
            {
                return *row;
            }
            pending.insert(pending.end(), item->GetChildren().begin(), item->GetChildren().end());
        }
        // Throwing fails the test with the title in the message and lets the method return a
        // reference.
        throw std::runtime_error("no row " + title.toStdString());
    }

    /// The widget of that kind drawn over the row.
    template <typename T = CNumberSpinBox>
    T& WidgetOf(const CScrollableToolboxItem& row)
    {
        // Widgets are matched to rows by position. The centre of the widget has to lie in the
        // row's band, so one that merely touches the edge of a neighbouring row is not taken for
        // its own. The bar must be laid out before the call.
        const QRect band = SpanRect(row.GetRow());
        for (auto* widget : m_cBar.GetToolbox().viewport()->findChildren<T*>())
        {
            if (widget->isVisibleTo(&m_cBar) && band.contains(widget->geometry().center()))
            {
                return *widget;
            }
        }
        throw std::runtime_error("no such widget on the row");
    }

    static float LengthOf(const CGenerator& generator)
    {
        return CModelFixture::Curve(generator, "Spine:Length").GetValue();
    }

    // Declared in the derived fixture, so the bar is destroyed before the host and the document
    // that the base class holds.
    CPropertyBar m_cBar{nullptr};
};

TEST_F(CPropertyBarTest, AnEditReachesEverySelectedGeneratorAndUndoesInOneStep)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 3);
    // The two lengths have to differ, 16 for the trunk and 3 here, for the field to be tinted and
    // for undo to show that each object got its own value back.
    Edit(limbs, "Spine:Length", 3.0f);
    const std::vector<float> before = Geometry();
    Show({&trunk, &limbs});
    // The anchors keep out longer names that contain "Spine:Length", which leaves a single row
    // called "Length".
    m_cBar.ShowProperty("^Spine:Length$");
    // WidgetOf goes by geometry, so the filtered page has to be laid out before it is asked.
    m_cBar.GetToolbox().Relayout();

    CStiSpline& row = CurveRow("Length");
    CNumberSpinBox& spin = WidgetOf(row);
    EXPECT_TRUE(spin.styleSheet().contains("background-color"));
    spin.setFocus();
    QLineEdit& text = *spin.findChild<QLineEdit*>();
    text.selectAll();
    QTest::keyClicks(&text, "7");
    QTest::keyClick(&text, Qt::Key_Return);
    // The geometry is compared below, so the work set off by the edit has to be finished first.
    m_cApp.Settle();

    EXPECT_FLOAT_EQ(LengthOf(trunk), 7.0f);
    EXPECT_FLOAT_EQ(LengthOf(limbs), 7.0f);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_NE(Geometry(), before);

    // A single undo has to restore both generators, although the edit changed two objects.
    Undo();
    EXPECT_FLOAT_EQ(LengthOf(trunk), 16.0f);
    EXPECT_FLOAT_EQ(LengthOf(limbs), 3.0f);
    EXPECT_TRUE(SameGeometry(Geometry(), before));
}

TEST_F(CPropertyBarTest, OneWheelDragMovesEveryGeneratorAndOneUndoRestoresTheSavedFile)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 3);
    Edit(limbs, "Spine:Length", 3.0f);
    const std::string saved = Stored();
    Show({&trunk, &limbs});
    m_cBar.ShowProperty("^Spine:Length$");
    m_cBar.GetToolbox().Relayout();

    CThumbWheel& wheel = WidgetOf<CThumbWheel>(CurveRow("Length"));
    const QPoint start(5, wheel.height() / 2);
    SendMouse(wheel, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int moved = 15; moved <= 45; moved += 15)
    {
        SendMouse(wheel, QEvent::MouseMove, start + QPoint(moved, 0), Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(wheel, QEvent::MouseButtonRelease, start + QPoint(45, 0), Qt::LeftButton,
              Qt::NoButton);
    m_cApp.Settle();
    // The drag of 45 pixels adds 0.45 to each length: 16 becomes 16.45 and 3 becomes 3.45. The
    // tolerance absorbs the rounding of adding up three moves.
    EXPECT_NEAR(LengthOf(trunk), 16.45f, 1e-4f);
    EXPECT_NEAR(LengthOf(limbs), 3.45f, 1e-4f);
    EXPECT_TRUE(Document().IsModified());

    Undo();
    // Comparing the whole stored text catches anything else that the drag changed and the undo did
    // not restore, which a look at the two lengths would miss.
    EXPECT_TRUE(SameText(Stored(), saved));
}

TEST_F(CPropertyBarTest, ReselectingCreatesNoWidgets)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    Show({&trunk});
    const qsizetype widgets = m_cBar.GetToolbox().viewport()->findChildren<QWidget*>().size();
    // Guards the comparison below: with an empty viewport the two counts would agree without
    // proving anything.
    ASSERT_GT(widgets, 20);

    Show({});
    EXPECT_TRUE(m_cBar.GetSimplePage().isVisibleTo(&m_cBar));
    Show({&trunk});
    // The count includes hidden widgets, so it stays equal only if the rows of the first selection
    // are used again and not added anew.
    EXPECT_EQ(m_cBar.GetToolbox().viewport()->findChildren<QWidget*>().size(), widgets);
    EXPECT_EQ(m_cBar.windowTitle(), "Properties - Trunk");

    // Renamed while shown, as a force takes the name of its new type: the title follows.
    trunk.SetName("Stem");
    Show({&trunk});
    EXPECT_EQ(m_cBar.windowTitle(), "Properties - Stem");
}

TEST_F(CPropertyBarTest, SeveralObjectsAreCountedInTheTitleWhenTheSelectionChanges)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 1);
    CGenerator& twigs = AddBranches("Twigs", limbs, 1);
    Show({&trunk, &limbs, &twigs});
    EXPECT_EQ(m_cBar.windowTitle(), "Properties - (3 selected)");

    // The same objects again leave the title alone, unless asked.
    m_cBar.setWindowTitle("Kept");
    m_cBar.UpdateSelection({&trunk, &limbs, &twigs}, false);
    EXPECT_EQ(m_cBar.windowTitle(), "Kept");
    m_cBar.UpdateSelection({&trunk, &limbs, &twigs}, true);
    EXPECT_EQ(m_cBar.windowTitle(), "Properties - (3 selected)");

    Show({&limbs, &twigs});
    EXPECT_EQ(m_cBar.windowTitle(), "Properties - (2 selected)");
    Show({});
    EXPECT_EQ(m_cBar.windowTitle(), "Properties");
}

TEST_F(CPropertyBarTest, AnotherSelectionLeavesTheCurvePanelOpen)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 1);
    Show({&trunk});
    // The panel belongs to the host and not to the bar, which is why a new selection in the bar
    // need not touch it.
    CSplineEditorDialog& panel = m_cHost.GetCurveEditor();
    panel.SetProperties({dynamic_cast<CSplineProperty*>(CurveRow("Length").GetProperty())}, 1,
                        {50, 50}, 0.0f, 1.0f);
    ASSERT_TRUE(panel.isVisible());

    // Only losing the activation closes it, as a pop-up.
    Show({&limbs});
    EXPECT_TRUE(panel.isVisible());
    // The panel also keeps the curve it was opened with; it does not switch to the one of the new
    // selection.
    EXPECT_EQ(panel.GetProperties().size(), 1u);
    // The panel is still open on a curve of this document, so it is closed before the fixture is
    // taken down.
    m_cHost.ClosePopups();
}

TEST_F(CPropertyBarTest, TheStartPageScrollsRatherThanStretchTheWindow)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    // The start page is reached once from a fresh bar and once after rows were shown, since the
    // rows could leave a size behind.
    for (const std::vector<KivPlugin*>& before :
         {std::vector<KivPlugin*>{}, std::vector<KivPlugin*>{&trunk}})
    {
        Show(before);
        Show({});
        const QSize buttons = m_cBar.GetSimplePage().minimumSizeHint();
        // Without this the check of the height could pass simply because the page is small.
        ASSERT_GT(buttons.height(), 300);
        // A main window is at least as high as its docks ask; short screens would lose its foot.
        EXPECT_LT(m_cBar.minimumSizeHint().height(), buttons.height() / 2);
        // The page scrolls up and down only, so the width still has to fit the buttons in full.
        EXPECT_GE(m_cBar.minimumSizeHint().width(), buttons.width());
    }
}

TEST_F(CPropertyBarTest, AChosenTabComesBackForObjectsOfItsType)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    Show({&trunk});
    QButtonGroup& tabs = m_cBar.GetFilterButtons();
    ASSERT_GT(tabs.buttons().size(), 2);
    tabs.button(2)->click();
    const std::string filter = m_cBar.GetFilter();
    EXPECT_FALSE(filter.empty());

    // Selecting the root in between makes the bar switch away. Both the checked button and the
    // filter have to return, as a button without its filter would show the wrong rows.
    Show({&Tree()});
    Show({&trunk});
    EXPECT_EQ(tabs.checkedId(), 2);
    EXPECT_EQ(m_cBar.GetFilter(), filter);
}

TEST_F(CPropertyBarTest, PastingACurveRecordsAStepForEachObject)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 3);
    Show({&trunk, &limbs});
    CSplineButton button(nullptr);
    CSplineProperty& source = CModelFixture::Curve(trunk, "Spine:Length");
    // The bell and level 2 are marks to recognise the pasted curve by. The last check needs a
    // target whose own parent curve is not a bell.
    source.SetParentSpline(KivCurvePreset::Bell);
    source.SetParentLevel(2);
    source.ClampAndNotify();
    button.SetProperties({&source}, false, false);
    button.Copy();
    m_cApp.Settle();

    // The same button is pointed at other curves after the copy, so what Paste writes must come
    // from the copied data and not from the button's current properties.
    button.SetProperties({&CModelFixture::Curve(trunk, "Spine:Start angle"),
                          &CModelFixture::Curve(limbs, "Spine:Start angle")},
                         false, false);
    button.Paste();
    m_cApp.Settle();
    for (const CGenerator* generator : {&trunk, &limbs})
    {
        const CSplineProperty& pasted = CModelFixture::Curve(*generator, "Spine:Start angle");
        EXPECT_EQ(*pasted.GetParentSpline(), KivBezierSpline(KivCurvePreset::Bell));
        EXPECT_EQ(pasted.GetParentLevel(), 2);
    }
    Undo();
    // The limbs are the second target. If the paste had recorded a step for the trunk alone, the
    // bell would still be here after the undo.
    EXPECT_NE(*CModelFixture::Curve(limbs, "Spine:Start angle").GetParentSpline(),
              KivBezierSpline(KivCurvePreset::Bell));
}

TEST_F(CPropertyBarTest, AMaskLabelOpensTheMaskPaneOnAnyIdButZero)
{
    CAssets& assets = Model().GetAssets();
    // AddMask returns an index into the list of masks, while the property stores the mask's ID, so
    // the ID is looked up.
    const int mask = assets.GetMasks()[static_cast<size_t>(assets.AddMask("Holes"))].ID;
    CTestContainer object;
    KivProperty& choice = *object.AddProperty("Masks:Mask", KPT_INTEGER, {});
    choice.SetEnumeration({"None", "Holes"}, {-1, mask});
    choice.SetInt(-1);
    Show({&object});
    QPushButton* label = nullptr;
    // Searched by object name, since other buttons share the viewport; the visible one is taken.
    for (auto* button : m_cBar.GetToolbox().viewport()->findChildren<QPushButton*>("MaskLabel"))
    {
        label = button->isVisibleTo(&m_cBar) ? button : label;
    }
    ASSERT_NE(label, nullptr);

    // "None" and a stale id open the pane too, which then selects nothing.
    for (const int id : {-1, mask + 7, 0, mask})
    {
        choice.SetInt(id);
        label->click();
    }
    EXPECT_EQ(m_cHost.m_vShownAssets,
              (std::vector<std::pair<int, int>>{{5, -1}, {5, mask + 7}, {5, mask}}));

    // The clickable name stands in the label's place: no painted label lies under it.
    const QRect name = label->geometry().adjusted(3, 2, -3, -2);
    // With the label hidden, the grab shows what the viewport itself paints there.
    label->hide();
    const QImage picture = m_cBar.GetToolbox().viewport()->grab(name).toImage();
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
    {
        for (int x = 0; x < picture.width(); ++x)
        {
            // The corner pixel stands for the background. A count of zero means that the area has
            // one even colour and no text.
            inked += picture.pixel(x, y) != picture.pixel(0, 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(inked, 0);
    // Lets the bar drop the local container before it goes out of scope.
    Show({});
}

TEST_F(CPropertyBarTest, ImportingAMaterialFromTheListChoosesIt)
{
    const int bark = AddMaterial("Bark");
    CTestContainer object;
    KivProperty& choice = *object.AddProperty("Surface:Material", KPT_INTEGER, {});
    choice.SetEnumeration({"None", "Bark"}, {0, bark});
    Show({&object});
    QComboBox* list = nullptr;
    for (auto* combo : m_cBar.GetToolbox().viewport()->findChildren<QComboBox*>())
    {
        list = combo->isVisibleTo(&m_cBar) ? combo : list;
    }
    ASSERT_NE(list, nullptr);
    // Two entries come from the enumeration, and the row adds the import entry as the third.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "----Import new material----");

    // Cancelled, the import changes nothing.
    list->setCurrentIndex(2);
    EXPECT_EQ(choice.GetInt(), 0);

    int imported = 0;
    m_cHost.m_fnImport = [&]
    {
        Model().GetAssets().AddMaterial("Leaf");
        // The new material's id is read from the end of the list and kept, to be compared with
        // what the row chose.
        imported = Model().GetAssets().GetMaterialNames().back().m_iId;
        return true;
    };
    // setCurrentIndex signals only a real change, so the list is moved off the import entry before
    // that entry is chosen again.
    list->setCurrentIndex(0);
    list->setCurrentIndex(2);
    EXPECT_EQ(choice.GetInt(), imported);
    // The bar must let go of the local container here as well.
    Show({});
}

/// The row widgets lie inside the bar, and none covers another but for the edge pixel that a row
/// shares with the next; the stuck headers cover rows on purpose.
void ExpectRowWidgetsApart(CPropertyBar& bar, const std::string& what)
{
    const QWidget& viewport = *bar.GetToolbox().viewport();
    std::vector<QRect> placed;
    std::vector<std::string> names;
    // Direct children only, because the inner parts of a widget, such as the line edit of a spin
    // box, naturally overlap their parent.
    for (const QWidget* widget : viewport.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    {
        const bool header = widget->objectName() == "PropertyGroupButton" ||
                            widget->objectName() == "PropertyHelpButton";
        if (widget->isVisibleTo(&bar) && !header)
        {
            // A widget that counts as visible has to lie wholly inside the viewport, so the
            // widgets of rows scrolled out of it have to be hidden and not just moved away.
            EXPECT_TRUE(viewport.rect().contains(widget->geometry()))
                << what << ": " << widget->metaObject()->className();
            EXPECT_FALSE(widget->size().isEmpty())
                << what << ": " << widget->metaObject()->className();
            placed.push_back(widget->geometry());
            names.push_back(widget->metaObject()->className() +
                            (" " + widget->objectName().toStdString()));
        }
    }
    // With too few widgets the comparison of pairs would pass without testing much.
    ASSERT_GT(placed.size(), 3u) << what;
    for (size_t i = 0; i < placed.size(); ++i)
    {
        // Starting at i + 1 compares each pair once and no widget with itself.
        for (size_t j = i + 1; j < placed.size(); ++j)
        {
            const QRect common = placed[i] & placed[j];
            EXPECT_TRUE(common.isEmpty() || common.height() == 1)
                << what << ": " << names[i] << " and " << names[j];
        }
    }
}

TEST_F(CPropertyBarTest, EveryPageBuildTurnsVarianceModeOff)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 2);
    // One case goes to another generator and the other to an empty selection, since both build a
    // page.
    for (const std::vector<KivPlugin*>& next :
         {std::vector<KivPlugin*>{&limbs}, std::vector<KivPlugin*>{}})
    {
        Show({&trunk});
        m_cBar.VarianceMode(true);
        // Shows that the mode was really on, so the check after the next selection cannot pass by
        // default.
        ASSERT_TRUE(g_bVarianceMode);
        Show(next);
        EXPECT_FALSE(g_bVarianceMode);
    }
}

TEST_F(CPropertyBarTest, ScreenshotOfABranchGenerator)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    Show({&trunk});
    // The pictures are for viewing and are not compared with anything; what this test checks is
    // the placing of the widgets at its end.
    SaveScreenshot(m_cBar, "branch_generator");
    m_cBar.GetToolbox().verticalScrollBar()->setValue(300);
    QApplication::processEvents();
    SaveScreenshot(m_cBar, "branch_generator_scrolled");
    m_cBar.GetFilterButtons().button(3)->click();
    m_cBar.VarianceMode(true);
    QApplication::processEvents();
    SaveScreenshot(m_cBar, "branch_generator_tab_variance");
    m_cBar.VarianceMode(false);
    // A chosen tab comes back with the next object of the same type, so the first tab is chosen
    // again before the trunk is deselected. Otherwise the final check would see the rows of tab 3
    // only.
    m_cBar.GetFilterButtons().button(0)->click();
    Show({});
    SaveScreenshot(m_cBar, "simple_page");

    // The bar was scrolled by 300 above, and the last check is meant to look at the page from its
    // top.
    m_cBar.GetToolbox().verticalScrollBar()->setValue(0);
    Show({&trunk});
    ExpectRowWidgetsApart(m_cBar, "branches");
}

TEST_F(CPropertyBarTest, ScreenshotsOfLeavesLightAndWind)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
    leaves.SetName("Leaves");
    // The generator and then its link to the trunk are registered with the application as added
    // objects, before Settle brings the model up to date.
    m_cApp.AddUndoStep(&leaves, "add", true);
    m_cApp.AddUndoStep(CreateLink(&Model(), &trunk, &leaves), "add", true);
    m_cApp.Settle();
    // Each object brings a different set of rows, so the rule that widgets keep apart is tried on
    // three more pages. The name serves both as the picture's file name and as the label in
    // failure messages.
    const std::pair<KivPlugin*, const char*> objects[] = {
        {&leaves, "leaf_generator"},
        {Model().GetLight(), "light"},
        {Model().GetFan(), "wind"},
    };
    for (const auto& [object, name] : objects)
    {
        ASSERT_NE(object, nullptr) << name;
        // The scroll position could carry over from the object before, so each one starts at the
        // top.
        m_cBar.GetToolbox().verticalScrollBar()->setValue(0);
        Show({object});
        SaveScreenshot(m_cBar, name);
        ExpectRowWidgetsApart(m_cBar, name);
    }
}
} // namespace
