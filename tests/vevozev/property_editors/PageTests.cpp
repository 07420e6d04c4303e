/*
 * Checks which rows a property page builds from the properties of the selected objects, how it
 * nests and orders them, and how the plain kinds of row edit. Tests fill containers with named
 * properties, call Build with the objects and a filter, and inspect the result in two ways.
 * GetGroupItems maps each key to its row or group, while the toolbox's GetItems holds the
 * top-level items in the order shown. Visibility comes from a container that can hide properties
 * by name. The last tests show the widgets and click them, and therefore need a layout before they
 * look for positions.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/PropertyContainerWidget.h"
#include "property_editors/PropertyPage.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/StiButton.h"
#include "property_editors/StiCheckbox.h"
#include "property_editors/StiColor.h"
#include "property_editors/StiNumber.h"
#include "property_editors/StiSpline.h"
#include "property_editors/StiString.h"

#include "property_editors/ToolboxRect.h"

#include "scene/ArbolixBaseObject.h"

#include <QLineEdit>
#include <QPushButton>

namespace
{
/// A container that hides the properties named in its list.
class CHidingContainer : public CTestContainer, public CArbolixBaseObject
{
public:
    bool IsPropertyVisible(const KivProperty* property) const override
    {
        // The full name decides, path included: hiding "Size" would not hide "Branch:Size".
        return !m_setHidden.contains(property->GetName());
    }

    std::set<std::string> m_setHidden;
};

class CPageTest : public CPaneTest
{
protected:
    // Groups and rows are listed alike, since both are entries of the same map. The titles in
    // display order come from the toolbox instead.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const auto& [key, item] : m_cPage.GetGroupItems())
        {
            keys.push_back(key);
        }
        return keys;
    }

    CScrollableToolbox m_cToolbox{nullptr};
    CPropertyPage m_cPage{m_cToolbox, EPageKey::Name};
};

TEST_F(CPageTest, EachKindOfPropertyGetsItsRow)
{
    CTestContainer& object = MakeContainer();
    // Three booleans' worth of cases turn on the name: under "Commands:" a boolean becomes a
    // button, while the plain "Flag" becomes a check box.
    object.AddProperty("Commands:Run", KPT_BOOLEAN, {});
    object.AddProperty("Flag", KPT_BOOLEAN, {});
    object.AddProperty("Count", KPT_INTEGER, {});
    object.AddProperty("Size", KPT_REAL, {});
    object.AddProperty("Name", KPT_STRING, {});
    object.AddProperty("File", KPT_FILENAME, {});
    object.AddProperty("Tint", KPT_COLOR, {});
    AddCurve(object, "Curve");
    object.AddProperty("Reserved:Hidden", KPT_REAL, {});
    m_cPage.Build({&object}, {});

    const auto& items = m_cPage.GetGroupItems();
    // The return type is spelled out because a std::type_info cannot be copied. typeid on the
    // dereferenced item gives its exact dynamic type, so a derived row would not pass for the
    // plain CStiProperty of the "Commands" group.
    const auto kindOf = [&](const std::string& key) -> const std::type_info&
    { return typeid(*items.at(key)); };
    EXPECT_EQ(kindOf("Commands:Run"), typeid(CStiButton));
    EXPECT_EQ(kindOf("Commands"), typeid(CStiProperty));
    EXPECT_EQ(kindOf("Flag"), typeid(CStiCheckbox));
    EXPECT_EQ(kindOf("Count"), typeid(CStiNumber));
    EXPECT_EQ(kindOf("Size"), typeid(CStiNumber));
    EXPECT_EQ(kindOf("Name"), typeid(CStiString));
    EXPECT_EQ(kindOf("File"), typeid(CStiString));
    EXPECT_EQ(kindOf("Tint"), typeid(CStiColor));
    EXPECT_EQ(kindOf("Curve"), typeid(CStiSpline));
    // Properties under "Reserved:" get no row at all, even when no filter is set.
    EXPECT_FALSE(items.contains("Reserved:Hidden"));
}

TEST_F(CPageTest, OnlyKeysThatEveryObjectShowsAreShownInTheFirstObjectsOrder)
{
    // emplace_back yields a pointer to the base type, so these are CTestContainer references, and
    // a test that sets m_setHidden has to cast back.
    auto& first = *m_vContainers.emplace_back(std::make_unique<CHidingContainer>());
    auto& second = *m_vContainers.emplace_back(std::make_unique<CHidingContainer>());
    auto& third = *m_vContainers.emplace_back(std::make_unique<CHidingContainer>());
    for (const char* name : {"Zeta", "Alpha", "Mid", "Shown"})
    {
        first.AddProperty(name, KPT_REAL, {});
    }
    // The other two objects list Alpha before Zeta and have an Extra that the first lacks. The
    // order must follow the first object, and Extra must not appear.
    for (const char* name : {"Alpha", "Zeta", "Mid", "Shown", "Extra"})
    {
        second.AddProperty(name, KPT_REAL, {});
        third.AddProperty(name, KPT_REAL, {});
    }
    // One object that hides "Mid" is enough to drop the row, although all three have the property.
    static_cast<CHidingContainer&>(second).m_setHidden = {"Mid"};
    m_cPage.Build({&first, &second, &third}, {});

    std::vector<QString> titles;
    for (const CScrollableToolboxItem* item : m_cToolbox.GetItems())
    {
        titles.push_back(item->GetTitle());
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Zeta", "Alpha", "Shown"}));
    const auto* row = dynamic_cast<CStiProperty*>(m_cPage.GetGroupItems().at("Alpha"));
    // The row that remains carries the property of each of the three objects, so that an edit can
    // reach them all.
    EXPECT_EQ(row->GetProperties().size(), 3u);
}

TEST_F(CPageTest, PathsNestInGroupsThatARowMayHead)
{
    CTestContainer& object = MakeContainer();
    object.AddProperty("Branch:Size", KPT_REAL, {});
    object.AddProperty("Branch:Size:Scale", KPT_REAL, {});
    // Two groups called "Welding" stay apart because the map is keyed by the whole path. A row's
    // title is just the last part of its path, here "Style".
    object.AddProperty("Branch:Welding:Style", KPT_INTEGER, {});
    object.AddProperty("Leaf:Welding:Style", KPT_INTEGER, {});
    m_cPage.Build({&object}, {});

    const auto& items = m_cPage.GetGroupItems();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Branch", "Branch:Size", "Branch:Size:Scale",
                                                "Branch:Welding", "Branch:Welding:Style", "Leaf",
                                                "Leaf:Welding", "Leaf:Welding:Style"}));
    // The row of "Size" came first, and heads the longer key's row.
    EXPECT_EQ(typeid(*items.at("Branch:Size")), typeid(CStiNumber));
    EXPECT_EQ(items.at("Branch:Size:Scale")->GetParentItem(), items.at("Branch:Size"));
    EXPECT_EQ(items.at("Branch:Welding:Style")->GetTitle(), "Style");
    // Only "Branch" and "Leaf" stand at the top level; the other six entries hang below them.
    EXPECT_EQ(m_cToolbox.GetItems().size(), 2u);
}

TEST_F(CPageTest, AGroupMadeFirstHeadsTheRowOfItsOwnKeyLater)
{
    CTestContainer& object = MakeContainer();
    // The longer key comes first here, so "Branch:Size" exists as a mere group before its own
    // property turns up.
    object.AddProperty("Branch:Size:Scale", KPT_REAL, {});
    object.AddProperty("Branch:Size", KPT_REAL, {});
    m_cPage.Build({&object}, {});

    const auto& items = m_cPage.GetGroupItems();
    const auto* header = dynamic_cast<const CStiProperty*>(items.at("Branch:Size"));
    ASSERT_NE(header, nullptr);
    // The group is not replaced by a number row when its property arrives. It stays a plain
    // CStiProperty and takes the property on, which keeps the child already attached to it in
    // place.
    EXPECT_EQ(typeid(*header), typeid(CStiProperty));
    ASSERT_EQ(header->GetProperties().size(), 1u);
    EXPECT_EQ(header->GetProperties().front()->GetName(), "Branch:Size");
}

TEST_F(CPageTest, AKeyThatComesTwiceHasItsRowWhereItFirstComes)
{
    auto& object = *m_vContainers.emplace_back(std::make_unique<CHidingContainer>());
    // This page keys its rows by display name, so "Absolute" and "Relative" both fall on "Length".
    // "Width" was given no display name and appears under its own.
    object.AddProperty("Absolute", KPT_REAL, {})->SetDisplayName("Length");
    object.AddProperty("Width", KPT_REAL, {});
    KivProperty* relative = object.AddProperty("Relative", KPT_REAL, {});
    relative->SetDisplayName("Length");
    static_cast<CHidingContainer&>(object).m_setHidden = {"Absolute"};
    // A second page on the same toolbox, since the fixture's page is keyed by name.
    CPropertyPage page(m_cToolbox, EPageKey::DisplayName);
    page.Build({&object}, {});

    // The hidden property gives the row its place, the shown one its value.
    std::vector<QString> titles;
    for (const CScrollableToolboxItem* item : m_cToolbox.GetItems())
    {
        titles.push_back(item->GetTitle());
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Length", "Width"}));
    const auto* row = dynamic_cast<const CStiProperty*>(page.GetGroupItems().at("Length"));
    // The row holds the visible property alone; the hidden one must not be edited along with it.
    EXPECT_EQ(row->GetProperties(), std::vector<KivProperty*>{relative});
}

TEST_F(CPageTest, TheFilterIsACaseSensitiveExpression)
{
    CTestContainer& object = MakeContainer();
    object.AddProperty("Level of Detail:Near", KPT_REAL, {});
    object.AddProperty("level of detail:Far", KPT_REAL, {});
    object.AddProperty("Spine:Length (m)", KPT_REAL, {});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Level of Detail:", {"Level of Detail", "Level of Detail:Near"}},
        {"Spine:Length \\(m\\)|Near",
         {"Level of Detail", "Level of Detail:Near", "Spine", "Spine:Length (m)"}},
        {"(unclosed", {}},
    };
    for (const auto& [filter, keys] : cases)
    {
        m_cPage.Build({&object}, filter);
        EXPECT_EQ(Keys(), keys) << filter;
    }
}

TEST_F(CPageTest, DoubleClickingALabelFlipsACheckBox)
{
    CTestContainer& object = MakeContainer();
    KivProperty& flag = *object.AddProperty("Flag", KPT_BOOLEAN, {});
    m_cPage.Build({&object}, {});
    ShowToolbox(m_cToolbox, 400, 200);
    // The row's rectangle is filled in by the layout, so it can be used only after ShowToolbox.
    const SToolboxRect& row = m_cToolbox.GetItems()[0]->GetRow();
    QWidget& viewport = *m_cToolbox.viewport();

    // Two pixels from the left edge lies on the label, outside the value column.
    SendMouse(viewport, QEvent::MouseButtonDblClick, {row.m_iX1 + 2, row.m_iY1 + 10},
              Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(flag.GetBool());
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 1u);
    // In the value column a double click belongs to the widgets.
    SendMouse(viewport, QEvent::MouseButtonDblClick, {viewport.width() - 10, row.m_iY1 + 10},
              Qt::LeftButton, Qt::LeftButton);
    // If this click had reached the row, the flag would have flipped back to false.
    EXPECT_TRUE(flag.GetBool());
}

TEST_F(CPageTest, RowsOfPlainKindsEditEveryObject)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    int actions = 0;
    for (CTestContainer* object : {&first, &second})
    {
        object->AddProperty("Commands:Run", KPT_BOOLEAN, {});
        object->AddProperty("Name", KPT_STRING, {});
        // The counter is shared by both containers, so a value of 2 shows that one click ran the
        // action once on each.
        object->m_fnOnAction = [&actions](KivProperty*) { ++actions; };
    }
    CPropertyContainerWidget widget(nullptr);
    widget.resize(400, 300);
    widget.show();
    widget.SetPlugins({&first, &second}, false);
    QApplication::processEvents();
    // The widgets are looked up by visibility below, so the pending events and the layout have to
    // be done first.
    widget.Relayout();

    QPushButton* run = nullptr;
    for (auto* button : widget.GetToolbox().viewport()->findChildren<QPushButton*>())
    {
        // The viewport may hold other buttons, so both the text and the visibility decide. The
        // pointer stays null if none fits, which the check after the loop catches.
        run = button->text() == "Run" && button->isVisibleTo(&widget) ? button : run;
    }
    ASSERT_NE(run, nullptr);
    run->click();
    EXPECT_EQ(actions, 2);

    QLineEdit* name = widget.GetToolbox().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    name->setText("Oak");
    // setText changes the text but does not emit editingFinished, so the signal that ends an edit
    // is sent by hand.
    emit name->editingFinished();
    EXPECT_EQ(first.FindProperty("Name")->GetValueString(), "Oak");
    EXPECT_EQ(second.FindProperty("Name")->GetValueString(), "Oak");
    // The button and the text edit together leave two steps.
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
}
} // namespace
