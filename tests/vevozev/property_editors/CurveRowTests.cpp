/*
 * The tests build a property page from test containers that hold curve, colour or table
 * properties, work the resulting widgets with mouse, key and signal input, and check property
 * values, undo steps, messages and grabbed pixels. Properties are added before the page is built,
 * since the rows come from what the containers hold at that point. Most tests share the toolbox
 * and page of one fixture; those that check the modified flag run on a real document and make
 * their own toolbox and page. Tests with several objects also check that one action in a row
 * reaches each object, usually with one undo step per object.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "tests/support/qt/QtWarnings.h"

#include "property_editors/ColorButton.h"
#include "property_editors/MiniColorDialog.h"
#include "property_editors/NumberSpinBox.h"
#include "property_editors/PropertyPage.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/SplineButton.h"
#include "property_editors/SplineEditorDialog.h"
#include "property_editors/StiMultiGroup.h"
#include "property_editors/StiSpline.h"
#include "property_editors/ThumbWheel.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivMultiProperty.h"
#include "core/KivScopedValue.h"
#include "document/TreeDocument.h"
#include "generation/Generator.h"
#include "nodes/SplineProperty.h"

#include <algorithm>
#include <functional>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace
{
// Holds one toolbox and one page bound to it. Tests that need a group item before the toolbox is
// shown call Build and ShowToolbox themselves instead of Show.
class CCurveRowTest : public CPaneTest
{
protected:
    // The page is built without a name pattern, so rows are not narrowed to one property as they
    // are in the document tests.
    void Show(const std::vector<KivPlugin*>& objects)
    {
        m_cPage.Build(objects, {});
        ShowToolbox(m_cToolbox, 420, 300);
    }

    // Collects the widgets of one type that are not hidden anywhere between themselves and the
    // toolbox. The order is that of findChildren, not the order on screen, so a test that depends
    // on position has to sort the result first.
    template <typename T>
    std::vector<T*> Visible()
    {
        std::vector<T*> found;
        for (T* widget : m_cToolbox.viewport()->findChildren<T*>())
        {
            if (widget->isVisibleTo(&m_cToolbox))
            {
                found.push_back(widget);
            }
        }
        return found;
    }

    // The page keeps working on this toolbox, so the toolbox has to be declared first: members are
    // constructed in order and destroyed in reverse.
    CScrollableToolbox m_cToolbox{nullptr};
    CPropertyPage m_cPage{m_cToolbox, EPageKey::Name};
};

TEST_F(CCurveRowTest, VarianceTexts)
{
    // Small values are written in hundredths without a leading zero, 0.05 as ".05", and larger
    // ones lose their decimals, 250.4 as "250". Zero and 1500 both give the bare sign. The sign of
    // -0.5 is dropped, and 0.996 gives ".100".
    const std::pair<float, const char*> cases[] = {
        {0.05f, ".05"}, {2.34f, "2.3"},   {250.4f, "250"}, {1500.0f, "+/-"},
        {0.0f, "+/-"},  {0.996f, ".100"}, {-0.5f, ".50"},
    };
    for (const auto& [variance, text] : cases)
    {
        EXPECT_EQ(CStiSpline::VarianceText(variance), text) << variance;
    }
}

TEST_F(CCurveRowTest, AnIntegerCurveTakesThePixelsAndWholeStepsOnEveryObject)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    for (CTestContainer* object : {&first, &second})
    {
        AddSplineProperty(*object, "Count", {.m_bInteger = true})->SetValue(2.0f);
    }
    Show({&first, &second});
    std::vector<CThumbWheel*> wheels = Visible<CThumbWheel>();
    ASSERT_EQ(wheels.size(), 1u);
    // The press at x = 5 is the origin of the drag. The moves to 15 and 30 then add 10 and 15
    // pixels.
    SendMouse(*wheels[0], QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // Counted after the press, so that only refreshes caused by the two moves can make the later
    // comparison fail.
    const int refreshes = m_cApp.m_iPropertyBarRefreshes;
    SendMouse(*wheels[0], QEvent::MouseMove, {15, 5}, Qt::NoButton, Qt::LeftButton);
    SendMouse(*wheels[0], QEvent::MouseMove, {30, 5}, Qt::NoButton, Qt::LeftButton);
    // A drag step leaves the other rows as they are.
    EXPECT_EQ(m_cApp.m_iPropertyBarRefreshes, refreshes);
    // Both objects start at 2 and end at 3.25. The rise of 1.25 fits one whole step of 1 plus a
    // hundredth for each of the 25 pixels.
    for (CTestContainer* object : {&first, &second})
    {
        // 25 pixels in all, of which the last move completed one step.
        EXPECT_FLOAT_EQ(dynamic_cast<CSplineProperty*>(object->FindProperty("Count"))->GetValue(),
                        3.25f);
    }
    // The property keeps the fraction, 3.25, while the box of an integer curve shows whole numbers
    // only.
    EXPECT_EQ(Visible<CNumberSpinBox>()[0]->text(), "3");
}

TEST_F(CCurveRowTest, TheVarianceBoxShowsItsIcon)
{
    AddCurve(MakeContainer(), "Curve");
    Show({m_vContainers.back().get()});
    // The mode is switched after the page was built, so the toolbox has to be laid out again
    // before the boxes are looked up.
    const KivScopedValue variance(g_bVarianceMode, true);
    m_cToolbox.Relayout();
    std::vector<CNumberSpinBox*> boxes = Visible<CNumberSpinBox>();
    ASSERT_EQ(boxes.size(), 1u);
    CNumberSpinBox& box = *boxes.front();
    // The same box is grabbed three times: with the style the row gave it, with a relative icon
    // path, and with no image at all. The last picture is the reference for the other two.
    const QImage shown = box.grab().toImage();
    // A url relative to the program's folder, with the position inside background-image,
    // draws no icon at all: the folder is taken from where the program was started.
    QImage asWritten;
    {
        // The expected warning is limited to this block. The grab belongs inside it as well,
        // because a style sheet may load its image only when the widget is painted.
        const CExpectedQtWarning missing("Could not create pixmap from ../app_data/");
        box.setStyleSheet(
            "background-image:url('../app_data/Property Bar/VarianceIcon.png') center "
            "left; background-repeat:no-repeat; padding-left:9px;");
        asWritten = box.grab().toImage();
    }
    // The padding is the same as in the style above, so the text does not shift and only an icon
    // could make the two pictures differ.
    box.setStyleSheet("padding-left:9px;");
    const QImage bare = box.grab().toImage();
    EXPECT_NE(shown, bare);
    EXPECT_EQ(asWritten, bare);
}

TEST_F(CCurveRowTest, SwitchingACurveOffDisablesItsControls)
{
    CTestContainer& object = MakeContainer();
    CSplineProperty& curve = *AddSplineProperty(
        object, "Force", {.m_bHasVariance = true, .m_bHasParentCurve = true, .m_bHasSwitch = true});
    curve.SetSwitchedOn(true);
    Show({&object});
    std::vector<QCheckBox*> switches = Visible<QCheckBox>();
    ASSERT_EQ(switches.size(), 1u);

    // The click goes through the widget, so it runs the row's own handler, which has to write the
    // property and record exactly one step.
    switches[0]->click();
    EXPECT_FALSE(curve.IsSwitchedOn());
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 1u);
    // The enabled state is read after a new layout, and the controls are looked up afresh instead
    // of being kept from before it.
    m_cToolbox.Relayout();
    EXPECT_FALSE(Visible<CNumberSpinBox>()[0]->isEnabled());
    EXPECT_FALSE(Visible<CSplineButton>()[0]->isEnabled());
}

using CCurveRowDocumentTest = CPaneDocumentTest;

// The alias gives these tests a suite name of their own on top of the document fixture.
TEST_F(CCurveRowDocumentTest, TheEnableComboMarksTheDocumentModifiedWithoutAStep)
{
    CScrollableToolbox toolbox(nullptr);
    CPropertyPage page(toolbox, EPageKey::Name);
    CSplineProperty& curve =
        *AddSplineProperty(Tree(), "Force", {.m_bHasSwitch = true, .m_bHasEnabledCombo = true});
    // The anchored pattern keeps the page to this one row, so the combo box found below cannot
    // belong to another property.
    page.Build({&Tree()}, "^Force$");
    toolbox.resize(420, 300);
    toolbox.show();
    // Delivers the pending show and resize events before the rows are laid out.
    QApplication::processEvents();
    toolbox.Relayout();
    // Building and showing the page must leave the document unmodified, otherwise the last check
    // would pass without the combo box doing anything.
    ASSERT_FALSE(Document().IsModified());
    auto* combo = toolbox.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);

    // Index 2 is the entry for Off. The change sets the modified flag although the undo history
    // stays empty, so the flag cannot be derived from the history alone.
    combo->setCurrentIndex(2);
    EXPECT_EQ(curve.GetEnabledCombo(), EEnabledCombo::Off);
    EXPECT_FALSE(Document().GetUndoHistory().CanUndo());
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(CCurveRowTest, EveryFinishedTypedValueIsAStepOnEveryObjectChangedOrNot)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    for (CTestContainer* object : {&first, &second})
    {
        AddSplineProperty(*object, "Length", {.m_bHasVariance = true});
    }
    const auto curve = [](CTestContainer& object)
    { return dynamic_cast<CSplineProperty*>(object.FindProperty("Length")); };
    // The two objects start with different values, 2 and 5, so the typed 2 is a change for the
    // second one only.
    curve(first)->SetValue(2.0f);
    curve(second)->SetValue(5.0f);
    Show({&first, &second});
    CNumberSpinBox& spin = *Visible<CNumberSpinBox>()[0];

    // The first already holds 2: it still records its step, and the second takes the value.
    spin.setValue(2.0);
    // Setting the value from code does not emit this signal, so it is sent by hand to stand for
    // the user finishing the entry.
    emit spin.editingFinished();
    ASSERT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
    EXPECT_EQ(m_cApp.m_vUndoSteps[0].m_pObject, &first);
    EXPECT_EQ(m_cApp.m_vUndoSteps[1].m_pObject, &second);
    EXPECT_EQ(m_cApp.m_vUndoSteps[1].m_strLabel, "property change");
    EXPECT_FLOAT_EQ(curve(second)->GetValue(), 2.0f);

    // Nothing has changed since the last signal, yet each object records another step, which takes
    // the count from 2 to 4.
    emit spin.editingFinished();
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 4u);
}

TEST_F(CCurveRowDocumentTest, ASliderMovedWithoutAPressMarksTheDocumentModified)
{
    CScrollableToolbox toolbox(nullptr);
    CPropertyPage page(toolbox, EPageKey::Name);
    CSplineProperty& curve = *AddSplineProperty(Tree(), "Test ranged", {});
    // The range and the starting value are set before Build. Starting at the minimum leaves the
    // key press below room to raise the value.
    curve.SetValueRange({.m_fMinimum = 0.0f, .m_fMaximum = 1.0f});
    curve.SetValue(0.0f);
    page.Build({&Tree()}, "^Test ranged$");
    toolbox.resize(420, 300);
    toolbox.show();
    QApplication::processEvents();
    toolbox.Relayout();
    ASSERT_FALSE(Document().IsModified());
    auto* slider = toolbox.viewport()->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);

    // A key moves the slider without sliderPressed or sliderReleased being emitted, so a handler
    // that marks the document only on those signals would miss this change.
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_GT(curve.GetValue(), 0.0f);
    EXPECT_FALSE(Document().GetUndoHistory().CanUndo());
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(CCurveRowTest, DifferentCurvesShowTheThumbnailMixed)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    // The three names cover the cases: "Curve" differs between the objects, "Same" agrees, and
    // "Unset" is set on the first object only.
    AddCurve(first, "Curve").SetParentSpline(KivCurvePreset::Bell);
    AddCurve(second, "Curve").SetParentSpline(KivCurvePreset::Rise);
    AddCurve(first, "Same").SetParentSpline(KivCurvePreset::Rise);
    AddCurve(second, "Same").SetParentSpline(KivCurvePreset::Rise);
    // A curve never made is the one that the property would make.
    AddCurve(first, "Unset").SetParentSpline(KivCurvePreset::Bell);
    AddCurve(second, "Unset");
    Show({&first, &second});
    std::vector<CSplineButton*> buttons = Visible<CSplineButton>();
    ASSERT_EQ(buttons.size(), 6u);
    // Sorting by row and then by column gives fixed indices: 0 and 1 are the parent and profile
    // buttons of "Curve", 2 and 3 those of "Same", 4 and 5 those of "Unset".
    std::sort(buttons.begin(), buttons.end(),
              [](const QWidget* a, const QWidget* b)
              { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    // Adds up how far each pixel is from white: a white pixel adds 0 and a black one 255. A darker
    // ground therefore raises the sum over the whole button.
    const auto darkness = [](QWidget* button)
    {
        const QImage picture = button->grab().toImage();
        int sum = 0;
        for (int y = 0; y < picture.height(); ++y)
        {
            for (int x = 0; x < picture.width(); ++x)
            {
                sum += 255 - qGray(picture.pixel(x, y));
            }
        }
        return sum;
    };
    SaveScreenshot(m_cToolbox, "curve_rows");
    // The mixed one is drawn on the darker ground; the profiles agree.
    EXPECT_GT(darkness(buttons[0]), darkness(buttons[2]) * 11 / 10);
    EXPECT_EQ(darkness(buttons[1]), darkness(buttons[3]));
    EXPECT_GT(darkness(buttons[4]), darkness(buttons[2]) * 11 / 10);
}

TEST_F(CCurveRowTest, AThumbnailOpensTheCurveEditorOnEveryObjectsCurve)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    CSplineProperty& one = AddCurve(first, "Curve");
    CSplineProperty& other = AddCurve(second, "Curve");
    Show({&first, &second});
    std::vector<CSplineButton*> buttons = Visible<CSplineButton>();
    ASSERT_EQ(buttons.size(), 2u);
    // There is only one row here, so the horizontal position is enough to tell the parent button
    // on the left from the profile button on the right.
    std::sort(buttons.begin(), buttons.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });

    buttons[1]->click();
    CSplineEditorDialog& editor = m_cHost.GetCurveEditor();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.IsProfileMode());
    EXPECT_EQ(editor.GetProperties().size(), 2u);
    // The panel orders its set by identity.
    EXPECT_EQ(editor.GetProperties().front(), std::min(&one, &other, std::less<>()));

    // A new page lets go of the old objects.
    m_cHost.ClosePopups();
    EXPECT_FALSE(editor.isVisible());
    // The editor holds plain pointers to the properties, so hiding it is not enough: the list has
    // to be emptied before the objects may go away.
    EXPECT_TRUE(editor.GetProperties().empty());
}

TEST_F(CCurveRowTest, OneOpeningOfTheColourSelectorIsOneEdit)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    first.AddProperty("Tint", KPT_COLOR, {});
    second.AddProperty("Tint", KPT_COLOR, {});
    Show({&first, &second});
    auto* swatch = m_cToolbox.viewport()->findChild<CColorButton*>();
    ASSERT_NE(swatch, nullptr);

    swatch->click();
    CMiniColorDialog& selector = m_cHost.GetColorSelector();
    ASSERT_TRUE(selector.isVisible());
    // Three changes are made during one opening of the selector. They must end as two undo steps,
    // one for each object, and not as six.
    for (const int red : {10, 60, 110})
    {
        selector.SetRed(red);
    }
    // Red sits in the lowest byte of the colour value. The second object is the one checked, to
    // show that the edit reaches past the first.
    EXPECT_EQ(second.FindProperty("Tint")->GetColor() & 0xFFu, 110u);
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
    m_cHost.ClosePopups();
}

TEST_F(CCurveRowTest, PlusSkipsAFullTableWithOneWarning)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    std::vector<KivMultiProperty*> tables;
    for (CTestContainer* object : {&first, &second})
    {
        // The container takes ownership of the table and returns a plain pointer to it, which the
        // test keeps for the later checks.
        tables.push_back(object->AddPropertyObject(std::make_unique<KivMultiProperty>(
            "Group:Rows", object, std::vector<std::string>{":%d:Weight"},
            std::vector<KivPropertyType>{KPT_REAL}, KivPropertyFlags{})));
    }
    // The first table is full with 1 row of 1, while the second is empty and has no limit set
    // here. One press must leave both at 1.
    tables[0]->SetMaxInstances(1);
    tables[0]->AddInstance();
    m_cPage.Build({&first, &second}, {});
    // The cast yields null if the item under this name is of another type, and the assertion stops
    // the test before the group is used.
    auto* group = dynamic_cast<CStiMultiGroup*>(m_cPage.GetGroupItems().at("Group:Rows"));
    ASSERT_NE(group, nullptr);
    ShowToolbox(m_cToolbox, 420, 300);

    group->PressedPlus();
    EXPECT_EQ(tables[0]->GetInstanceCount(), 1u);
    EXPECT_EQ(tables[1]->GetInstanceCount(), 1u);
    // The whole list of messages is compared, so a second warning or any other message would fail
    // as well.
    EXPECT_EQ(
        m_cApp.TakeMessages(),
        (std::vector<std::string>{"<warning> Max number of children groups has been reached\n"}));
}

TEST_F(CCurveRowTest, MinusTakesTheLastRowOnlyWhereThereIsOne)
{
    CTestContainer& empty = MakeContainer();
    CTestContainer& filled = MakeContainer();
    std::vector<KivMultiProperty*> tables;
    for (CTestContainer* object : {&empty, &filled})
    {
        tables.push_back(object->AddPropertyObject(std::make_unique<KivMultiProperty>(
            "Group:Rows", object, std::vector<std::string>{":%d:Weight"},
            std::vector<KivPropertyType>{KPT_REAL}, KivPropertyFlags{})));
    }
    // Two rows in one table and none in the other: a press on minus has to give 1 and 0.
    tables[1]->AddInstance();
    tables[1]->AddInstance();
    m_cPage.Build({&empty, &filled}, {});
    auto* group = dynamic_cast<CStiMultiGroup*>(m_cPage.GetGroupItems().at("Group:Rows"));
    ASSERT_NE(group, nullptr);
    ShowToolbox(m_cToolbox, 420, 300);
    // Drops whatever the setup recorded, so that the count below covers the press on minus alone.
    m_cApp.m_vUndoSteps.clear();

    group->PressedMinus();
    EXPECT_EQ(tables[0]->GetInstanceCount(), 0u);
    EXPECT_EQ(tables[1]->GetInstanceCount(), 1u);
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 1u) << "none for the object without rows";
}

TEST_F(CCurveRowTest, ATopLevelTableIsAPlainGroupWhoseRowsKeepTheirTitles)
{
    CTestContainer& object = MakeContainer();
    // The name has no group prefix, unlike "Group:Rows" in the other table tests, and that makes
    // this a top-level table.
    object
        .AddPropertyObject(std::make_unique<KivMultiProperty>(
            "Rows", &object, std::vector<std::string>{":%d:Weight"},
            std::vector<KivPropertyType>{KPT_REAL}, KivPropertyFlags{}))
        ->AddInstance();
    m_cPage.Build({&object}, {});
    auto* group = dynamic_cast<CStiMultiGroup*>(m_cPage.GetGroupItems().at("Rows"));
    ASSERT_NE(group, nullptr);
    ShowToolbox(m_cToolbox, 420, 300);
    // Without this check an empty group would pass, because the loop below would have nothing to
    // look at.
    ASSERT_FALSE(group->GetChildren().empty());
    for (CScrollableToolboxItem* row : group->GetChildren())
    {
        const auto* instance = dynamic_cast<const CStiProperty*>(row);
        ASSERT_NE(instance, nullptr);
        EXPECT_FALSE(instance->IsMultiPropertyElement());
    }
}

TEST_F(CCurveRowTest, ATablesAddRemoveAndDeleteButtonsEachShowTheirSign)
{
    CTestContainer& object = MakeContainer();
    object
        .AddPropertyObject(std::make_unique<KivMultiProperty>(
            "Group:Rows", &object, std::vector<std::string>{":%d:Weight"},
            std::vector<KivPropertyType>{KPT_REAL}, KivPropertyFlags{}))
        ->AddInstance();
    Show({&object});
    std::vector<QImage> pictures;
    for (const char* name : {"PropertyAdd", "PropertyRemove", "PropertyDelete"})
    {
        const std::vector<QPushButton*> buttons = Visible<QPushButton>();
        const auto found = std::ranges::find_if(buttons, [&](const QPushButton* button)
                                                { return button->objectName() == name; });
        ASSERT_NE(found, buttons.end()) << name;
        const QImage picture = (*found)->grab().toImage();
        // One pixel near the left edge at half height serves as the plain face colour that the
        // rest of the button is compared with.
        const QColor face = picture.pixelColor(2, picture.height() / 2);
        int marked = 0;
        // A margin of 3 pixels on each side keeps the frame out of the count. A pixel counts as
        // part of the sign when its brightness differs from the face by more than 60 out of 255.
        for (int x = 3; x < picture.width() - 3; ++x)
        {
            for (int y = 3; y < picture.height() - 3; ++y)
            {
                marked += std::abs(picture.pixelColor(x, y).value() - face.value()) > 60 ? 1 : 0;
            }
        }
        EXPECT_GT(marked, 6) << name << " is blank";
        // Each picture is compared with the ones before it, so after the last name all three are
        // known to differ from one another.
        for (const QImage& other : pictures)
        {
            EXPECT_NE(picture, other) << name;
        }
        pictures.push_back(picture);
    }
}

TEST_F(CCurveRowTest, OnlyAParentCurveAboveTheFirstLevelCarriesALevelBadge)
{
    // A constant 1 lies along the top margin, clear of the badge's corner.
    CSplineProperty& curve = AddCurve(MakeContainer(), "Curve");
    curve.SetParentSpline(KivCurvePreset::Max);
    curve.SetProfileSpline(KivCurvePreset::Max);
    CSplineButton button(nullptr);
    button.resize(34, 22);
    // Sets the level on the shared curve before handing it to the button, then searches the lower
    // right corner for a badge. At 34 by 22 the scan covers x from 27 to 31 and y from 9 to 19, 55
    // pixels.
    const auto badge = [&](bool profile, int level)
    {
        curve.SetParentLevel(level);
        button.SetProperties({&curve}, profile, false);
        const QImage picture = button.grab().toImage();
        int dark = 0;
        int light = 0;
        for (int x = button.width() - 7; x < button.width() - 2; ++x)
        {
            for (int y = 9; y < button.height() - 2; ++y)
            {
                const int value = picture.pixelColor(x, y).value();
                dark += value < 100 ? 1 : 0;
                light += value > 235 ? 1 : 0;
            }
        }
        // The digit in black on a lightened patch.
        return dark > 3 && light > 3;
    };
    EXPECT_FALSE(badge(false, 0));
    EXPECT_TRUE(badge(false, 2));
    // The level belongs to the parent curve, so the profile button shows no badge even though the
    // same curve is at level 2.
    EXPECT_FALSE(badge(true, 2));
}

TEST_F(CCurveRowTest, ACurveButtonsFrameIsDrawnWithSharpEdges)
{
    CSplineProperty& curve = AddCurve(MakeContainer(), "Curve");
    CSplineButton button(nullptr);
    button.resize(34, 22);
    button.SetProperties({&curve}, false, false);
    const QImage picture = button.grab().toImage();
    // Only the thumbnail is smoothed: the corners of the rounded frame hold no blends.
    std::set<QRgb> corner;
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            corner.insert(picture.pixel(x, y));
        }
    }
    EXPECT_LE(corner.size(), 3u);
}

TEST_F(CCurveRowTest, ARightClickOnACurveButtonCopiesAndPastes)
{
    CSplineProperty& source = AddCurve(MakeContainer(), "Curve");
    source.SetParentSpline(KivCurvePreset::Bell);
    CTestContainer& other = MakeContainer();
    CSplineProperty& target = AddCurve(other, "Curve");
    const auto rightClick = [](CSplineButton& button, const QString& choice)
    {
        // The timer is queued before the click because the menu can hold the click up in an event
        // loop of its own. The callback then runs inside that loop and makes the choice. The text
        // is captured by value, so the callback does not depend on the caller's argument.
        QTimer::singleShot(0,
                           [choice]
                           {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               ASSERT_NE(menu, nullptr);
                               for (QAction* action : menu->actions())
                               {
                                   // A disabled entry is not selected, so a Paste with nothing to
                                   // paste would leave the target unchanged and fail the checks at
                                   // the end.
                                   if (action->text() == choice && action->isEnabled())
                                   {
                                       menu->setActiveAction(action);
                                   }
                               }
                               QTest::keyClick(menu, Qt::Key_Return);
                           });
        QTest::mouseClick(&button, Qt::RightButton);
    };
    source.SetParentLevel(2);
    source.SetParentCascade(0.5f);
    CSplineButton from(nullptr);
    from.SetProperties({&source}, false, false);
    from.show();
    rightClick(from, "Copy");

    // A profile copy takes the curve but leaves the parent level and cascade of the last copy.
    CSplineProperty& profile = AddCurve(MakeContainer(), "Curve");
    // This differs from the Bell curve copied first, so the final check can tell which copy
    // supplied the pasted curve.
    profile.SetProfileSpline(KivCurvePreset::LinearGrowth);
    CSplineButton profileButton(nullptr);
    profileButton.SetProperties({&profile}, true, false);
    profileButton.show();
    rightClick(profileButton, "Copy");

    CSplineButton to(nullptr);
    to.SetProperties({&target}, false, false);
    to.show();
    rightClick(to, "Paste");
    // The paste combines both copies: the curve comes from the profile, while level 2 and cascade
    // 0.5 come from the earlier parent copy.
    EXPECT_EQ(*target.GetParentSpline(), KivBezierSpline(KivCurvePreset::LinearGrowth));
    EXPECT_EQ(target.GetParentLevel(), 2);
    EXPECT_EQ(target.GetParentCascade(), 0.5f);
    // The full list is compared, so the two copies must have recorded nothing and the paste
    // exactly one step, on the target's container.
    EXPECT_EQ(m_cApp.m_vUndoSteps, (std::vector<CTestApp::SUndoStep>{{&other, "curve edit"}}));
}
} // namespace
