/*
 * Tests the colour set pane from the outside: clicks, keys, drags and clipboard actions go in, and
 * the checks look at the stored sets, the labels of the undo steps and the state of the widgets.
 * The fixture shows the pane and then gives it the model. Sets() reaches the same assets that the
 * pane edits, so a test can also change them behind its back. Taking the undo labels between steps
 * keeps each check to the edits since the last one.
 */
#include "asset_panes/AssetAddRemoveDialog.h"
#include "asset_panes/AssetDragData.h"
#include "asset_panes/ColorSetPane.h"
#include "property_editors/ColorButton.h"
#include "property_editors/MiniColorDialog.h"
#include "property_editors/PropertyEditorHost.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"
#include "widgets/DoubleSpinBox.h"
#include "xml/KivMasterXMLInterface.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace
{

class ColorSetPane : public CPaneTest
{
protected:
    ColorSetPane()
    {
        m_cPane.resize(320, 640);
        m_cPane.show();
        m_cPane.SetTreeModel(&m_cModel);
    }

    std::vector<SColorSet>& Sets() { return m_cAssets.GetColorSets(); }

    std::vector<std::string> SetNames()
    {
        std::vector<std::string> names;
        for (const SColorSet& set : Sets())
        {
            names.push_back(set.Name);
        }
        return names;
    }

    template <typename TWidget = QWidget>
    TWidget& Child(const char* name)
    {
        auto* child = m_cPane.findChild<TWidget*>(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }

    void Type(CDoubleSpinBox& box, const QString& text)
    {
        box.setFocus();
        // The old text is deleted first so that the new text stands alone, and Return commits it.
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, Qt::Key_Return);
    }

    /// Runs the add/remove dialog, lets `edit` work in it, and closes it with that button.
    void RunAddRemove(const std::function<void(CAssetAddRemoveDialog&)>& edit, const char* button)
    {
        // The click opens a modal dialog, so the work to do inside is handed over as a function
        // instead of following the click.
        WithModal([&] { QTest::mouseClick(&Child("m_pwAddRemove"), Qt::LeftButton); },
                  [&](QWidget& modal)
                  {
                      // A cast to a reference throws if some other dialog has opened.
                      auto& dialog = dynamic_cast<CAssetAddRemoveDialog&>(modal);
                      edit(dialog);
                      QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
                  });
    }

    CAssetColorSetPane m_cPane;
};

TEST_F(ColorSetPane, ShowsTheCurrentSetAndStoresShininessOnItsOwnScale)
{
    m_cPane.SelectAsset(1);
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo").currentText(), "Leaves");

    Type(Child<CDoubleSpinBox>("m_pwShininess"), "0.5");
    // The box shows a fraction of 128: 0.5 is stored as 64, and the file below holds the stored
    // value too.
    EXPECT_EQ(Sets()[1].Shininess, 64.0f);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"shininess change"});

    KivMasterXMLInterface xml;
    xml.New("Assets");
    m_cAssets.WriteXml(xml);
    ASSERT_TRUE(xml.Save(m_cFolder.Path("assets.xml"), false));
    const std::string text = m_cFolder.Read("assets.xml");
    EXPECT_NE(text.find("<Shininess>64</Shininess>"), std::string::npos) << text;
    Screenshot(m_cPane, "color_set_pane");
}

TEST_F(ColorSetPane, ACullingThatTheComboDoesNotOfferShowsNoneAndStaysAsItWas)
{
    // Set directly in the assets, since the combo has no such choice.
    Sets()[1].Culling = 5;
    m_cPane.SelectAsset(1);
    EXPECT_EQ(Child<QComboBox>("m_pwCullingCombo").currentIndex(), -1);
    // Clearing the combo must not be taken for a choice by the user and written back to the set.
    EXPECT_EQ(Sets()[1].Culling, 5);
    EXPECT_TRUE(TakeUndoLabels().empty());
}

TEST_F(ColorSetPane, ADragOfTheSpinBoxIsOneUndoStep)
{
    auto& box = Child<CDoubleSpinBox>("m_pwContrast");
    // Six pixels in from the top right corner, over the arrows of the box.
    const QPoint arrow(box.width() - 6, 6);
    QTest::mousePress(&box, Qt::LeftButton, {}, arrow);
    for (int pixels = 1; pixels <= 5; ++pixels)
    {
        // Each move goes 10 pixels further up, to 50 in the end. The event is built by hand to
        // carry the left button as held.
        QMouseEvent move(QEvent::MouseMove, arrow - QPoint(0, pixels * 10),
                         box.mapToGlobal(arrow - QPoint(0, pixels * 10)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&box, &move);
        // Every value of the drag reaches the set as it passes.
        EXPECT_EQ(Sets()[0].Contrast, static_cast<float>(box.value())) << pixels;
    }
    QTest::mouseRelease(&box, Qt::LeftButton, {}, arrow - QPoint(0, 50));
    EXPECT_NE(Sets()[0].Contrast, 0.5f);
    EXPECT_EQ(Sets()[0].Contrast, static_cast<float>(box.value()));
    // Five changes of the value leave a single step, because they belong to one press.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"contrast change"});
}

TEST_F(ColorSetPane, ASetInUseSurvivesRemovalAndCancelChangesNothing)
{
    const int leavesId = Sets()[1].ID;
    // The material refers to "Leaves" by its id, which puts that set in use.
    m_cAssets.GetMaterials()[m_cAssets.AddMaterial("Oak")].ColorID = leavesId;
    const std::vector<std::string> before = SetNames();

    RunAddRemove(
        [](CAssetAddRemoveDialog& dialog)
        {
            dialog.GetList()->selectAll();
            QTest::mouseClick(dialog.findChild<QPushButton*>("m_pwRemove"), Qt::LeftButton);
        },
        "cancelButton");
    EXPECT_EQ(SetNames(), before);
    // The removal took place only in the dialog's own entries, so Cancel leaves neither a change
    // nor an undo step.
    EXPECT_TRUE(TakeUndoLabels().empty());

    RunAddRemove(
        [](CAssetAddRemoveDialog& dialog)
        {
            dialog.GetList()->selectAll();
            QTest::mouseClick(dialog.findChild<QPushButton*>("m_pwRemove"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>("m_pwAdd"), Qt::LeftButton);
        },
        "okButton");
    EXPECT_EQ(SetNames(), (std::vector<std::string>{"Leaves", "Color set 4"}));
    // "Leaves" moves from index 1 to 0 but keeps its id, so the material still finds it.
    EXPECT_EQ(Sets()[0].ID, leavesId);
    EXPECT_EQ(m_cAssets.GetMaterials()[0].ColorID, leavesId);
    // Removing and adding in one run of the dialog make one undo step.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"color sets change"});
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo").currentText(), "Leaves");
}

TEST_F(ColorSetPane, PastesOverOthersAsNumberedCopiesAndIntoOneUnderItsName)
{
    Sets()[0].Diffuse = 0xFF0000FF;
    m_cPane.CopyPaste(ECopyPaste::Copy);
    const int leavesId = Sets()[1].ID;
    const int frondsId = Sets()[2].ID;

    m_cPane.SelectAsset(1);
    m_cPane.CopyPaste(ECopyPaste::PasteOver);
    m_cPane.SelectAsset(2);
    m_cPane.CopyPaste(ECopyPaste::PasteOver);
    // A set pasted over others takes a name of its own each time: "Bark" is taken, then "Bark
    // Copy" as well.
    EXPECT_EQ(SetNames(), (std::vector<std::string>{"Bark", "Bark Copy", "Bark Copy 2"}));
    // Only the contents are replaced; the ids stay, and with them the references to these sets.
    EXPECT_EQ(Sets()[1].ID, leavesId);
    EXPECT_EQ(Sets()[2].ID, frondsId);
    EXPECT_EQ(Sets()[2].Diffuse, 0xFF0000FFu);

    Sets()[0].Contrast = 0.9f;
    m_cPane.SelectAsset(0);
    // The clipboard still holds the set with its earlier contrast, so it is copied again.
    m_cPane.CopyPaste(ECopyPaste::Copy);
    m_cPane.SelectAsset(1);
    m_cPane.CopyPaste(ECopyPaste::PasteInto);
    // Pasting into a set changes its values but leaves its name alone, unlike pasting over it.
    EXPECT_EQ(Sets()[1].Name, "Bark Copy");
    EXPECT_EQ(Sets()[1].Contrast, 0.9f);

    m_cPane.CopyPaste(ECopyPaste::PasteToNew);
    EXPECT_EQ(Sets().back().Name, "Bark Copy 3");
    // The new set goes to the end, index 3, and becomes the current one.
    EXPECT_EQ(m_cPane.GetCurrentIndex(), 3);
    // Two pastes over, one into and one to new make four steps; copying makes none.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>(4, "paste color set"));
}

TEST_F(ColorSetPane, WithoutSetsOnlyTheListButtonsWorkAndWithoutAModelNothing)
{
    m_cAssets.Clear();
    // The assets were emptied behind the pane, so it has to be told to read them again.
    m_cPane.Refresh();
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo").currentText(), "No color sets");
    EXPECT_FALSE(Child("m_pwDiffuse").isEnabled());
    EXPECT_TRUE(Child("m_pwAddRemove").isEnabled());
    EXPECT_FALSE(m_cPane.GetCopyPasteAction(ECopyPaste::Copy)->isEnabled());
    EXPECT_FALSE(m_cPane.GetCopyPasteAction(ECopyPaste::PasteToNew)->isEnabled());

    // The text that the host hands back, which becomes the name of the new set.
    m_cHost.m_strText = "Maple";
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(SetNames(), std::vector<std::string>{"Maple"});
    EXPECT_TRUE(Child("m_pwDiffuse").isEnabled());
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"add color set"});

    m_cPane.SetTreeModel(nullptr);
    EXPECT_FALSE(Child("dockWidgetContents").isEnabled());
}

TEST_F(ColorSetPane, AColourFromTheSelectorIsOneUndoStepAndFollowsTheLock)
{
    QTest::mouseClick(&Child("m_pwDiffuse"), Qt::LeftButton);
    CMiniColorDialog& selector = CPropertyEditorHost::Get().GetColorSelector();
    ASSERT_TRUE(selector.isVisible());
    selector.SetColor(QColor(255, 0, 0));
    selector.SetColor(QColor(0, 255, 0));
    // The later of the two colours stands, and both together make one undo step.
    EXPECT_EQ(Sets()[0].Diffuse, 0xFF00FF00u);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"diffuse change"});

    QTest::mouseClick(&Child("m_pwAmbientLock"), Qt::LeftButton);
    EXPECT_TRUE(Sets()[0].LinkedAmbient);
    EXPECT_FALSE(Child("m_pwAmbient").isEnabled());
    // While linked, the ambient colour is read from the diffuse one, so it is the green chosen
    // above.
    EXPECT_EQ(Sets()[0].GetAmbient(), 0xFF00FF00u);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"linked ambient change"});

    // A selector left open would paint the next set with the colour meant for this one.
    QTest::mouseClick(&Child("m_pwSpecular"), Qt::LeftButton);
    ASSERT_TRUE(selector.isVisible());
    const uint32_t otherSpecular = Sets()[1].Specular;
    Child<QComboBox>("m_pwNameCombo").setCurrentIndex(1);
    EXPECT_FALSE(selector.isVisible());
    // The selector is hidden by now but still exists; a colour set in it must no longer reach any
    // set.
    selector.SetColor(QColor(0, 0, 255));
    EXPECT_EQ(Sets()[1].Specular, otherSpecular);
}

TEST_F(ColorSetPane, ADragCarriesKindIndexAndId)
{
    m_cPane.SelectAsset(2);
    // The caller owns the drag data, hence the unique_ptr.
    const std::unique_ptr<QMimeData> mime(m_cPane.MakeDragData());
    const QByteArray bytes = mime->data("AX_ColorSet");
    EXPECT_EQ(DecodeAssetDrag(bytes), (SAssetDragData{EAssetKind::ColorSet, 2, Sets()[2].ID}));
    // The kind comes first, as four bytes with the lowest first.
    EXPECT_EQ(bytes.left(4), QByteArray("\x01\0\0\0", 4));
    // Eleven bytes are too few for three values of four bytes, so nothing is decoded.
    EXPECT_EQ(DecodeAssetDrag(bytes.left(11)), std::nullopt);
}

} // namespace

namespace
{

TEST_F(ColorSetPane, APastedColourIsOneUndoStepAndADroppedOneOnlyMarksTheDocument)
{
    QMimeData mime;
    mime.setColorData(QColor(10, 20, 30));
    auto& button = Child("m_pwSpecular");
    // The button gets the enter event before the drop, in the order of a real drag.
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&button, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&button, &drop);
    // Stored as alpha, blue, green, red: 30 is 1E, 20 is 14 and 10 is 0A.
    EXPECT_EQ(Sets()[0].Specular, 0xFF1E140Au);
    EXPECT_TRUE(TakeUndoLabels().empty()) << "no press left a step pending";
    // The drop is counted as one edit though it left no undo step. Taking the count also resets it
    // for the check at the end.
    EXPECT_EQ(m_cEdits.Take(), 1);

    Child<CColorButton>("m_pwSpecular").CopyColor();
    Child<CColorButton>("m_pwDiffuse").PasteColor();
    EXPECT_EQ(Sets()[0].Diffuse, 0xFF1E140Au);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"diffuse change"});
    // The paste is recorded as an undo step instead, and so is not counted here as a plain edit.
    EXPECT_EQ(m_cEdits.Take(), 0);
}

} // namespace
