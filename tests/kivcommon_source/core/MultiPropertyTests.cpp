/*
 * Checks tables whose rows are made from name templates, with one property in the container for
 * each cell. AddInstance creates a row's cells and RemoveInstance deletes them and renumbers the
 * later rows, so the tests compare the table's own view, by row and column, with the container's
 * names and their order. Messages go to the fixture's application, where tests of bad input look
 * for them.
 */
#include "core/KivMultiProperty.h"

#include "tests/support/TestApp.h"
#include "tests/support/TestContainer.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

class MultiProperty : public testing::Test
{
protected:
    KivMultiProperty* AddMaterials(KivPropertyType weightType = KPT_REAL)
    {
        return m_cTree.AddMultiProperty("Materials", {":%d:Material", ":%d:Weight"},
                                        {KPT_INTEGER, weightType}, KPF_SAVED);
    }

    // Declared before the tree so that it is there first and outlives it, and messages have
    // somewhere to go.
    CTestApp m_cApp;
    CTestContainer m_cTree;
};

} // namespace

TEST_F(MultiProperty, RemovingARowRenumbersTheRest)
{
    KivMultiProperty* const materials = AddMaterials();
    for (const int material : {10, 11, 12})
    {
        materials->AddInstance()->SetInt(material);
    }
    // Settles the changes made by adding rows, so that the flags checked below come from the
    // removal.
    m_cTree.Update();

    materials->RemoveInstance(0);
    EXPECT_TRUE(materials->IsChanged() && m_cTree.IsUpdatePending());
    EXPECT_THAT(m_cTree.Names(),
                ElementsAre("Materials", "Materials:0:Material", "Materials:0:Weight",
                            "Materials:1:Material", "Materials:1:Weight"));
    EXPECT_EQ(m_cTree.FindProperty("Materials:1:Material")->GetInt(), 12);
    EXPECT_EQ(m_cTree.FindProperty("Materials:2:Material"), nullptr);
    // The flat index runs row by row: with two columns, row 1 and column 1 give 1 * 2 + 1 = 3. Two
    // rows have four cells, so 4 is past the end.
    EXPECT_EQ(materials->GetChildAt(3), m_cTree.FindProperty("Materials:1:Weight"));
    EXPECT_EQ(materials->GetChildAt(4), nullptr);

    // Rows 0 and 1 are left, so index 2 removes nothing. The next call takes the row with 12, and
    // 11 remains.
    materials->RemoveInstance(2);
    materials->RemoveInstance(KivMultiProperty::c_iLastInstance);
    ASSERT_EQ(materials->GetInstanceCount(), 1u);
    EXPECT_EQ(materials->GetChild(0, 0)->GetInt(), 11);
}

TEST_F(MultiProperty, RowsTakeTheirPlaceInTheOrderTheyWereAdded)
{
    KivMultiProperty* const materials = AddMaterials();
    m_cTree.AddProperty("Early", KPT_REAL, KPF_SAVED);
    materials->AddInstance();
    m_cTree.AddProperty("Late", KPT_REAL, KPF_SAVED);
    materials->AddInstance();
    EXPECT_THAT(m_cTree.Names(),
                ElementsAre("Materials", "Early", "Materials:0:Material", "Materials:0:Weight",
                            "Late", "Materials:1:Material", "Materials:1:Weight"));

    // The old row 1 moves down to 0 but keeps its place after Late, and the new row goes to the
    // end of the container under the number that became free.
    materials->RemoveInstance(0);
    materials->AddInstance();
    EXPECT_THAT(m_cTree.Names(),
                ElementsAre("Materials", "Early", "Late", "Materials:0:Material",
                            "Materials:0:Weight", "Materials:1:Material", "Materials:1:Weight"));
    EXPECT_EQ(m_cTree.FindProperty("Materials:1:Weight"), materials->GetChild(1, 1));
}

TEST_F(MultiProperty, AListIsNamedAfterItsLastComponentTakenLiterally)
{
    KivMultiProperty* const masks = m_cTree.AddListProperty("50%s:Masks", KPT_INTEGER, KPF_NONE);
    // Nothing has been added yet, so this must do no harm; the next row is still number 0.
    masks->RemoveInstance(KivMultiProperty::c_iLastInstance);
    EXPECT_EQ(masks->AddInstance()->GetName(), "50%s:Masks:Masks 0");
    EXPECT_FALSE(masks->GetChild(0, 0)->IsSaved());
}

TEST_F(MultiProperty, NewRowsTakeTheirColumnsSettings)
{
    KivMultiProperty* const materials = AddMaterials();
    materials->AddInstance();
    materials->SetBasic(false);
    materials->SetDefaultValues({3, 0.5f});
    // One value for two columns is refused and reported, and the earlier defaults of 3 and 0.5
    // stay in force.
    materials->SetDefaultValues({9});
    materials->SetDefaultEnabled(1, false);
    materials->SetChildEnumeration(0, {"Bark"}, {3});
    // Column 1 holds reals, so it cannot take an enumeration.
    materials->SetChildEnumeration(1, {"Heavy"});
    materials->AddInstance();

    EXPECT_THAT(m_cApp.Messages(), ElementsAre(HasSubstr("size of default values does not match"),
                                               HasSubstr("index 1 is out of range or not an int")));
    // Defaults reach new rows only, so the first row still holds 0. The enumeration also reaches
    // rows that exist.
    EXPECT_EQ(materials->GetChild(0, 0)->GetInt(), 0);
    EXPECT_TRUE(materials->GetChild(0, 0)->HasEnumeration());

    const std::vector<KivProperty*> row = materials->GetInstance(1);
    EXPECT_EQ(row[0]->GetInt(), 3);
    EXPECT_EQ(row[0]->GetEnumeration().GetValue(0), 3);
    EXPECT_TRUE(row[0]->IsSaved() && row[0]->IsGeneratedChild() && !row[0]->IsBasic());
    EXPECT_EQ(row[1]->GetReal(), 0.5f);
    EXPECT_FALSE(row[1]->IsEnabled());

    // Disabling the table disables its cells, while the table itself still reports that it is
    // enabled.
    materials->SetEnabled(false);
    EXPECT_TRUE(materials->IsEnabled() && !row[0]->IsEnabled());
}

TEST_F(MultiProperty, CurveCellsComeFromTheApplication)
{
    KivMultiProperty* const materials = AddMaterials(KPT_CURVE);
    m_cApp.m_fnCreateCurveProperty = [](KivPropertyContainer* container, const std::string& name)
    { return container->AddProperty(name, KPT_REAL, KPF_SAVED); };
    materials->AddInstance();
    EXPECT_EQ(materials->GetChild(0, 1)->GetName(), "Materials:0:Weight");

    // Without curves no row can be made, and none of its cells may stay behind.
    m_cApp.m_fnCreateCurveProperty = nullptr;
    // The integer cell comes before the curve cell, so a row that fails at the curve has to take
    // back a property it has already made.
    const size_t properties = m_cTree.GetProperties().size();
    EXPECT_EQ(materials->AddInstance(), nullptr);
    EXPECT_EQ(materials->GetInstanceCount(), 1u);
    EXPECT_EQ(m_cTree.GetProperties().size(), properties);
    EXPECT_EQ(m_cTree.FindProperty("Materials:1:Material"), nullptr);
}

TEST_F(MultiProperty, BadTemplatesAreReportedAndGiveNoRows)
{
    // Refused are no templates at all, a missing %d, a %d at the end after a second colon, two
    // list-style names, and a mix of the table and list styles.
    const std::vector<std::string> cases[] = {
        {}, {":Masks"}, {":Weight:%d"}, {":Masks %d", ":Maps %d"}, {":%d:Weight", ":Masks %d"},
    };
    for (const auto& templates : cases)
    {
        KivMultiProperty* const table = m_cTree.AddMultiProperty(
            "Table", templates, std::vector(templates.size(), KPT_REAL), KPF_NONE);
        EXPECT_EQ(table->AddInstance(), nullptr);
        EXPECT_EQ(table->GetChildAt(0), nullptr);
        // Adding the table and then asking for a row must give one message in total, and taking it
        // leaves the log empty for the next case.
        EXPECT_THAT(
            m_cApp.TakeMessages(),
            ElementsAre("<error>Multiproperty [Table] in container [undefined] is invalid\n"));
    }
}
