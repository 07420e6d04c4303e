#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/PropertyPage.h"
#include "property_editors/ScrollableToolbox.h"

#include "core/KivProperty.h"

#include <QLineEdit>
#include <QPushButton>

namespace
{

class CStringRowTest : public CPaneTest
{
protected:
    /// The browse button of the one file row of a page of both objects.
    QPushButton& ShowFileRow(std::vector<KivPlugin*> objects)
    {
        m_cPage.Build(objects, {});
        ShowToolbox(m_cToolbox, 400, 200);
        for (QPushButton* button : m_cToolbox.viewport()->findChildren<QPushButton*>())
        {
            if (button->isVisible() && button->text() == "...")
            {
                return *button;
            }
        }
        throw std::logic_error("no browse button");
    }

    CScrollableToolbox m_cToolbox{nullptr};
    CPropertyPage m_cPage{m_cToolbox, EPageKey::Name};
};

TEST_F(CStringRowTest, BrowseStartsAtTheCurrentFileAndGivesTheChoiceToEveryObject)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    KivProperty* firstFile = first.AddProperty("Texture", KPT_FILENAME, {});
    KivProperty* secondFile = second.AddProperty("Texture", KPT_FILENAME, {});
    firstFile->SetString("C:\\Trees\\Bark\\oak.png");
    secondFile->SetString("/elsewhere/pine.png");
    QPushButton& browse = ShowFileRow({&first, &second});

    // Cancelled: where it started, and nothing changed.
    browse.click();
    EXPECT_EQ(m_cApp.m_strOpenStart, "C:/Trees/Bark/oak.png");
    EXPECT_EQ(firstFile->GetValueString(), "C:\\Trees\\Bark\\oak.png");
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());

    m_cApp.m_strChosenFile = "/textures/birch.png";
    browse.click();
    EXPECT_EQ(firstFile->GetValueString(), "/textures/birch.png");
    EXPECT_EQ(secondFile->GetValueString(), "/textures/birch.png");
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);

    // An empty value leaves the start to the dialog.
    firstFile->SetString("");
    ShowFileRow({&first}).click();
    EXPECT_EQ(m_cApp.m_strOpenStart, "");
}

TEST_F(CStringRowTest, AFinishedEditStoresTheTextInEveryObjectWithAStepEachChangedOrNot)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    KivProperty* firstName = first.AddProperty("Label", KPT_STRING, {});
    KivProperty* secondName = second.AddProperty("Label", KPT_STRING, {});
    firstName->SetString("oak");
    secondName->SetString("pine");
    m_cPage.Build({&first, &second}, {});
    ShowToolbox(m_cToolbox, 400, 200);
    QLineEdit* edit = nullptr;
    for (QLineEdit* candidate : m_cToolbox.viewport()->findChildren<QLineEdit*>())
    {
        edit = candidate->isVisible() ? candidate : edit;
    }
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->text(), "oak");

    // The first object's text is unchanged and the second's changes; both take a step.
    emit edit->editingFinished();
    EXPECT_EQ(secondName->GetValueString(), "oak");
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
    // Leaving the box again with nothing changed still records a step for each.
    emit edit->editingFinished();
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 4u);
}

} // namespace
