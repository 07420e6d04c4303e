/*
 * Tests the material pane from the outside: clicks, typed file names, drops, pastes and modal
 * dialogs go in, and the materials, undo labels, edit count and redraw requests are checked.
 * Pictures are written to a scratch folder under names that matter, because the pane looks for
 * companion maps beside a diffuse file. File dialogs take their answer from the host's queue, so a
 * list has to be pushed before the click. Taking the undo labels or the edit count also resets
 * them, and the tests use this to separate one step from the next.
 */
#include "asset_panes/AssetAddRemoveDialog.h"
#include "asset_panes/AssetDragData.h"
#include "asset_panes/MaterialPane.h"
#include "asset_panes/OpenGLPreview.h"
#include "asset_panes/OpenGLPushButton.h"
#include "asset_panes/OptimalMeshDialog.h"
#include "property_editors/ColorButton.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"
#include "xml/KivMasterXMLInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

namespace
{

// Shows the pane on the model of the base fixture before any material exists; tests that add
// materials directly to the assets call Refresh so the pane picks them up. Widgets are looked up
// by object name, so renaming one in the pane breaks these tests.
class MaterialPane : public CPaneTest
{
protected:
    MaterialPane()
    {
        m_cPane.resize(403, 700);
        m_cPane.show();
        m_cPane.SetTreeModel(&m_cModel);
    }

    template <typename TWidget = QWidget>
    TWidget& Child(const char* name)
    {
        auto* child = m_cPane.findChild<TWidget*>(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }

    std::vector<SMaterial>& Materials() { return m_cAssets.GetMaterials(); }

    /// A picture whose alpha is `alpha` throughout.
    std::string Picture(const std::string& name, uint32_t alpha = 0xFF)
    {
        // An alpha of 0xFF gives 0xFF408040 and an alpha of 0 gives 0x00408040. The colour is the
        // same in both, so two pictures can differ in alpha alone.
        return WritePicture(name, 8, 8, [alpha](int, int) { return alpha << 24 | 0x408040; });
    }

    // Enters a path as a user would: the old text is selected so that typing replaces it, and
    // Return commits. Typing the name already there still commits, which the pane treats as a
    // reload.
    void TypeFile(const std::string& path)
    {
        auto& field = Child<QLineEdit>("m_pwFilename");
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, QString::fromStdString(path));
        QTest::keyClick(&field, Qt::Key_Return);
    }

    /// Drops files on a widget of the pane, at its centre, with the cursor over `cursorOver`.
    void DropFiles(QWidget& target, const std::vector<std::string>& files,
                   QWidget* cursorOver = nullptr)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& file : files)
        {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
        }
        mime.setUrls(urls);
        // The events go to the pane and not to the target, so the target's centre is converted to
        // the pane's coordinates.
        const QPointF at = target.mapTo(&m_cPane, target.rect().center());
        QWidget& under = cursorOver != nullptr ? *cursorOver : target;
        // The pane decides by the real cursor, so the window must be on screen and the cursor
        // placed before the events are sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_cPane));
        ASSERT_TRUE(PutCursorOver(under)) << "another window covers the pane";
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPane, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPane, &drop);
    }

    CAssetMaterialPane m_cPane;
};

TEST_F(MaterialPane, AddingATextureTakesTheCompanionMapsBesideIt)
{
    const std::string bark = Picture("bark.png");
    // Both spellings of the specular map exist, to show that bark_Spec.png is preferred to
    // bark_Specular.png.
    for (const char* companion : {"bark_Normal.png", "bark_Spec.png", "bark_Specular.png"})
    {
        Picture(companion);
    }
    m_cHost.m_qFileLists.push_back({QString::fromStdString(bark)});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);

    ASSERT_EQ(Materials().size(), 1u);
    const SMaterial& material = Materials()[0];
    EXPECT_EQ(material.Name, "bark");
    EXPECT_EQ(material.Layers[LAYER_DIFFUSE].Filename, bark);
    EXPECT_EQ(material.Layers[LAYER_NORMAL].Filename, m_cFolder.Path("bark_Normal.png"));
    EXPECT_EQ(material.Layers[LAYER_SPECULAR].Filename, m_cFolder.Path("bark_Spec.png"));
    EXPECT_TRUE(material.Layers[LAYER_DETAIL].Filename.empty());
    EXPECT_TRUE(m_cAssets.IsTexturesChanged());
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"add material"});
    EXPECT_EQ(m_cHost.m_vTitles, std::vector<QString>{"Open Texture"});

    // A file without an extension in a folder with a dot is cut at that dot, as every asset name.
    const std::string dotted = m_cFolder.Write("my.maps/bark", "");
    const std::string normal = m_cFolder.Write("my_Normal.maps/bark", "");
    m_cFolder.Write("my.maps/bark_Normal.", "");
    m_cHost.m_qFileLists.push_back({QString::fromStdString(dotted)});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    ASSERT_EQ(Materials().size(), 2u);
    EXPECT_EQ(Materials()[1].Name, "my");
    EXPECT_EQ(Materials()[1].Layers[LAYER_NORMAL].Filename, normal);

    // The pane comes forward only when it gained a material.
    m_cPane.hide();
    // Both queued lists are used up, so this call gets no files and must leave the pane hidden.
    m_cPane.AddSpecial();
    EXPECT_FALSE(m_cPane.isVisible());
    m_cHost.m_qFileLists.push_back({QString::fromStdString(Picture("moss.png"))});
    m_cPane.AddSpecial();
    EXPECT_TRUE(m_cPane.isVisible());
}

TEST_F(MaterialPane, ANewDiffuseFileTakesItsNormalMapAlongUnlessOneWasChosenByHand)
{
    const std::string bark = Picture("bark.png");
    // The two normal maps differ in alpha alone, 0 against 255. The sampled displacement can
    // therefore change only if the new normal map was really read as the height.
    Picture("bark_Normal.png", 0x00);
    const std::string oak = Picture("oak.png");
    const std::string oakNormal = Picture("oak_Normal.png", 0xFF);
    m_cHost.m_qFileLists.push_back({QString::fromStdString(bark)});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    const int id = Materials()[0].ID;
    const float barkHeight = m_cAssets.SampleMaterialDisplacement(id, 0.5f, 0.5f);
    TakeUndoLabels();

    TypeFile(oak);
    EXPECT_EQ(Materials()[0].Layers[LAYER_NORMAL].Filename, oakNormal);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"load texture"});
    EXPECT_NE(m_cAssets.SampleMaterialDisplacement(id, 0.5f, 0.5f), barkHeight)
        << "the branches keep the old height map";

    const std::string chosen = Picture("chosen_normal.png");
    // This name is not the companion of oak.png, so it counts as chosen by hand. Typing bark.png
    // must then leave it alone, although bark_Normal.png lies ready beside that file.
    Materials()[0].SetLayerFile(LAYER_NORMAL, chosen);
    TypeFile(bark);
    EXPECT_EQ(Materials()[0].Layers[LAYER_NORMAL].Filename, chosen);
    EXPECT_EQ(Materials()[0].Layers[LAYER_DIFFUSE].Filename, bark);

    // The first entry of bark.png changed the name from oak.png and recorded a step. This second
    // one changes nothing, so a single label is expected for the two.
    TypeFile(bark);
    EXPECT_TRUE(TakeUndoLabels().size() == 1) << "an unchanged name only reloads";
}

TEST_F(MaterialPane, TheDialogReordersAndRenamesByIdAndCancelChangesNothing)
{
    for (const char* name : {"Bark", "Leaf", "Frond"})
    {
        m_cAssets.AddMaterial(name);
    }
    const int leafId = Materials()[1].ID;
    const int frondId = Materials()[2].ID;
    const auto runDialog = [&](const char* button)
    {
        // The click does not return while the dialog is open, so the steps inside the dialog are
        // handed over as a second function.
        WithModal([&] { QTest::mouseClick(&Child("m_pwAddRemove"), Qt::LeftButton); },
                  [&](QWidget& modal)
                  {
                      auto& dialog = dynamic_cast<CAssetAddRemoveDialog&>(modal);
                      QListWidget& list = *dialog.GetList();
                      // Moving the third row up turns Bark, Leaf, Frond into Bark, Frond, Leaf.
                      // Row 0 is renamed as well, so one run covers both order and name.
                      list.item(2)->setSelected(true);
                      QTest::mouseClick(dialog.findChild<QWidget*>("m_pwMoveUp"), Qt::LeftButton);
                      list.item(0)->setText("Oak bark");
                      QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
                  });
    };

    runDialog("cancelButton");
    // The dialog works on its own list until it is accepted, so after a cancel the old name and
    // the old order are still there.
    EXPECT_EQ(Materials()[0].Name, "Bark");
    EXPECT_EQ(Materials()[2].ID, frondId);

    runDialog("okButton");
    KivMasterXMLInterface xml;
    // Saving and loading into a fresh model shows that the new order and the IDs survive in the
    // file, not just in memory.
    xml.New("Assets");
    m_cAssets.WriteXml(xml);
    ASSERT_TRUE(xml.Save(m_cFolder.Path("assets.xml"), false));
    CTreeModel reloaded;
    KivMasterXMLInterface reader;
    ASSERT_TRUE(reader.Load(m_cFolder.Path("assets.xml")));
    reloaded.GetAssets().ReadXml(reader);

    const std::vector<SMaterial>& read = reloaded.GetAssets().GetMaterials();
    ASSERT_EQ(read.size(), 3u);
    // The IDs move with their materials: Frond is now second and Leaf third, each with the ID it
    // had before. Whatever refers to a material by ID still finds the same one.
    EXPECT_EQ(read[1].ID, frondId);
    EXPECT_EQ(read[2].ID, leafId);
    EXPECT_EQ(reloaded.GetAssets().GetMaterial(frondId)->Name, "Frond");
    EXPECT_EQ(read[0].Name, "Oak bark");
    // The labels cover both runs, so the single entry also proves that the cancelled one recorded
    // nothing.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"materials change"});
}

TEST_F(MaterialPane, APasteFromAnotherModelDropsAColourSetThatThisOneLacks)
{
    m_cAssets.AddMaterial("X");
    m_cAssets.AddMaterial("Y");
    m_cAssets.AddMaterial("Z");
    // No colour set has this ID, which stands in for a material copied from another model. The
    // blend weight is an unusual value, to show that the other settings do come across.
    Materials()[0].ColorID = 99999;
    Materials()[0].BlendWeight = 7.0f;
    m_cPane.Refresh();
    m_cPane.CopyPaste(ECopyPaste::Copy);
    const int yId = Materials()[1].ID;

    m_cPane.SelectAsset(1);
    m_cPane.CopyPaste(ECopyPaste::PasteOver);
    m_cPane.SelectAsset(2);
    m_cPane.CopyPaste(ECopyPaste::PasteOver);
    EXPECT_EQ(Materials()[1].Name, "X Copy");
    // The first paste takes "X Copy", so the second must find the next free name. The ID stays
    // that of the material pasted over, and a colour set that cannot be found becomes 0, meaning
    // none.
    EXPECT_EQ(Materials()[2].Name, "X Copy 2");
    EXPECT_EQ(Materials()[1].ID, yId);
    EXPECT_EQ(Materials()[1].BlendWeight, 7.0f);
    EXPECT_EQ(Materials()[1].ColorID, 0);
}

TEST_F(MaterialPane, DroppedFilesMakeMaterialsOrFillTheLayerTheyAreDroppedOn)
{
    const std::string first = Picture("first.png");
    const std::string second = Picture("second.png");
    // The name combo box is no layer button, so a drop there adds a material for each file, in one
    // undo step, and selects the last.
    DropFiles(Child("m_pwNameCombo"), {first, second});
    ASSERT_EQ(Materials().size(), 2u);
    EXPECT_TRUE(m_cAssets.IsTexturesChanged()) << "dropped materials stay untextured";
    EXPECT_EQ(m_cPane.GetCurrentIndex(), 1);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"add material"});

    // A layer holds one file, so the first of the two is taken and the second makes no material.
    DropFiles(m_cPane.GetLayerButton(LAYER_NORMAL), {first, second});
    EXPECT_EQ(Materials().size(), 2u);
    EXPECT_EQ(Materials()[1].Layers[LAYER_NORMAL].Filename, first);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"load texture"});

    // The widget under the cursor decides, wherever the drop event says it happened.
    DropFiles(Child("m_pwNameCombo"), {second}, &m_cPane.GetLayerButton(LAYER_DETAIL));
    EXPECT_EQ(Materials().size(), 2u);
    EXPECT_EQ(Materials()[1].Layers[LAYER_DETAIL].Filename, second);

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_cFolder.Path("notes.txt")))});
    QDragEnterEvent enter({10, 10}, Qt::CopyAction, &text, Qt::LeftButton, {});
    // Clears the accepted flag first, so that it could be set afterwards by the pane alone.
    enter.ignore();
    QApplication::sendEvent(&m_cPane, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MaterialPane, ADroppedColourSetBecomesTheMaterialsAndShowsInItsCombo)
{
    m_cAssets.AddMaterial("Oak");
    m_cPane.Refresh();
    const SColorSet& fronds = m_cAssets.GetColorSets()[2];
    QMimeData mime;
    // The drag carries the kind, the index and the ID of the set. The material must end up with
    // the ID, not the index 2.
    mime.setData("AX_ColorSet", EncodeAssetDrag({EAssetKind::ColorSet, 2, fronds.ID}));
    QDragEnterEvent enter({20, 20}, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&m_cPane, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&m_cPane, &drop);
    EXPECT_EQ(Materials()[0].ColorID, fronds.ID);
    EXPECT_EQ(Child<QComboBox>("m_pwColorSet").currentText(), "Fronds");
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"color set change"});

    // The first entry of the combo box stands for no colour set and stores 0.
    Child<QComboBox>("m_pwColorSet").setCurrentIndex(0);
    EXPECT_EQ(Materials()[0].ColorID, 0);
}

TEST_F(MaterialPane, BlendingAndColourAdjustmentSwitchesOnlyMarkTheDocumentAndRedraw)
{
    m_cAssets.AddMaterial("Oak");
    m_cPane.Refresh();
    // The drawing reads both switches from the material as it draws, so the batches stay.
    m_cModel.InvalidateRenderBatches();
    // Counts from here, so that exactly one redraw for each of the two switches can be checked.
    const int redraws = m_cApp.m_iRedrawRequests;
    Child<QGroupBox>("m_pwBranchIntersectionBlending").setChecked(false);
    Child<QGroupBox>("m_pwColorAdjustment").setChecked(true);
    EXPECT_FALSE(Materials()[0].BlendBranchIntersections);
    EXPECT_TRUE(Materials()[0].UseColorAdjustment);
    EXPECT_FALSE(Child("m_pwBranchIntersectionWeight").isEnabled());
    EXPECT_TRUE(TakeUndoLabels().empty());
    EXPECT_EQ(m_cEdits.Take(), 2);
    EXPECT_FALSE(m_cModel.IsBatchRebuildRequested());
    EXPECT_EQ(m_cApp.m_iRedrawRequests, redraws + 2);

    // A colour dropped on an adjustment button joins no step unless a press left one pending;
    // a pasted one is a step of its own.
    QMimeData mime;
    mime.setColorData(QColor(10, 20, 30));
    auto& button = Child<CColorButton>("m_pwColorAdjustmentDetail");
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&button, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&button, &drop);
    // The colour is stored with blue above green above red: 30 is 0x1E, 20 is 0x14 and 10 is 0x0A,
    // under a full alpha.
    EXPECT_EQ(Materials()[0].ColorAdjustmentDetail, 0xFF1E140Au);
    EXPECT_TRUE(TakeUndoLabels().empty());
    EXPECT_EQ(m_cEdits.Take(), 1);
    // Copies the colour just dropped and pastes it on the other button, which needs no press
    // beforehand to record its step.
    button.CopyColor();
    Child<CColorButton>("m_pwColorAdjustmentDiffuse").PasteColor();
    EXPECT_EQ(Materials()[0].ColorAdjustment, 0xFF1E140Au);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"color adjustment change"});
}

TEST_F(MaterialPane, GenerateMeshAddsAnEmbeddedMeshCutFromTheDiffuseAlpha)
{
    const std::string leaf = WritePicture("leaf.png", 64, 64,
                                          [](int x, int y)
                                          {
                                              // An opaque disc of radius 20 in the middle of a
                                              // transparent 64 by 64 picture gives the mesh
                                              // generator one clear outline to cut.
                                              const bool inside = std::hypot(x - 32, y - 32) < 20;
                                              return inside ? 0xFF40A040 : 0x00000000u;
                                          });
    m_cHost.m_qFileLists.push_back({QString::fromStdString(leaf)});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    // The texture has to be loaded and the pane refreshed before the mesh button is expected to be
    // enabled.
    m_cAssets.RefreshMaterialTextures();
    m_cPane.Refresh();
    Screenshot(m_cPane, "material_pane");
    ASSERT_TRUE(Child("m_pwGenerateMesh").isEnabled());
    TakeUndoLabels();

    WithModal([&] { QTest::mouseClick(&Child("m_pwGenerateMesh"), Qt::LeftButton); },
              [](QWidget& dialog)
              { QTest::mousePress(dialog.findChild<QPushButton*>("m_pwOK"), Qt::LeftButton); });
    ASSERT_EQ(m_cAssets.GetMeshes().size(), 1u);
    const SMeshAsset& mesh = m_cAssets.GetMeshes()[0];
    EXPECT_EQ(mesh.Name, "leaf");
    EXPECT_TRUE(mesh.Embedded);
    EXPECT_EQ(mesh.Lods[0].Vertices.size(), 6u);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"add mesh"});
    // The pane is told the mesh's ID, which is never its index.
    EXPECT_EQ(m_cHost.m_vShown, (std::vector<std::pair<int, int>>{{3, mesh.ID}}));

    // A picture without a shape can still be taken as a new mesh, but replaces no level.
    WritePicture("leaf.png", 64, 64, [](int, int) { return 0x00000000u; });
    // Replacing comes first, while one mesh exists: it must leave that mesh with its 6 vertices.
    // The second choice then adds a mesh without triangles.
    for (const char* choice : {"m_pwReplaceMeshRadio", "m_pwNewMeshRadio"})
    {
        WithModal([&] { QTest::mouseClick(&Child("m_pwGenerateMesh"), Qt::LeftButton); },
                  [&](QWidget& dialog)
                  {
                      QTest::mouseClick(dialog.findChild<QRadioButton*>(choice), Qt::LeftButton);
                      auto& ok = *dialog.findChild<QPushButton*>("m_pwOK");
                      EXPECT_TRUE(ok.isEnabled()) << choice;
                      // A press alone is enough to accept this dialog.
                      QTest::mousePress(&ok, Qt::LeftButton);
                  });
    }
    ASSERT_EQ(m_cAssets.GetMeshes().size(), 2u);
    EXPECT_EQ(m_cAssets.GetMeshes()[0].Lods[0].Vertices.size(), 6u);
    EXPECT_TRUE(m_cAssets.GetMeshes()[1].Lods[0].Indices.empty());
    // Two dialogs were accepted but one label is left, so the replacement that found no shape
    // recorded no step.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"add mesh"});
}

} // namespace

namespace
{

TEST_F(MaterialPane, ReloadReadsAnOverwrittenFileAgainWithoutAnUndoStep)
{
    const std::string path = Picture("bark.png");
    m_cHost.m_qFileLists.push_back({QString::fromStdString(path)});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    m_cAssets.RefreshMaterialTextures();
    m_cPane.Refresh();
    EXPECT_EQ(Child<QPushButton>("m_pwDimensions").text(), "8x8  RGBA");
    TakeUndoLabels();

    // The path stays the same while the size goes from 8x8 to 16x4, so the text of the dimensions
    // button shows whether the file was read again.
    WritePicture("bark.png", 16, 4, [](int, int) { return 0xFF204080; });
    QTest::mouseClick(&Child("m_pwReload"), Qt::LeftButton);
    // The reload button does not stand alone here: the textures are refreshed and then the pane,
    // before the new size is read.
    m_cAssets.RefreshMaterialTextures();
    m_cPane.Refresh();
    EXPECT_EQ(Child<QPushButton>("m_pwDimensions").text(), "16x4  RGBA");
    EXPECT_TRUE(TakeUndoLabels().empty());

    // Both file buttons let go of themselves before they act, whoever sent the click.
    for (const char* name : {"m_pwBrowse", "m_pwReload"})
    {
        auto& button = Child<QPushButton>(name);
        // The button is held down from code and its signal sent directly, so Qt sees no mouse
        // release that would raise it. It can come up only if the pane's own handler raises it.
        button.setDown(true);
        emit button.clicked();
        EXPECT_FALSE(button.isDown()) << name;
    }
}

} // namespace

namespace
{

TEST_F(MaterialPane, LayerButtonsShowBothLinesOfTheirTextBelowTheThumbnail)
{
    const QList<COpenGLPushButton*> buttons = m_cPane.findChildren<COpenGLPushButton*>();
    // Without a button the loop would check nothing and the test would pass, so an empty list ends
    // it here.
    ASSERT_FALSE(buttons.isEmpty());
    for (COpenGLPushButton* button : buttons)
    {
        // Nothing around the button cuts it off.
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect())
            << button->text().toStdString();
        EXPECT_EQ(button->height(), 60);
        const int twoLines = 2 * button->fontMetrics().lineSpacing();
        // The thumbnail is placed in the button's own coordinates, so the button's height less its
        // bottom edge is the room left for text. With a line spacing of 15, two lines need 30 of
        // the 60 pixels, and the thumbnail may reach down to 30 at most.
        const QRect thumbnail = button->GetThumbnail().geometry();
        EXPECT_GE(button->height() - thumbnail.bottom(), twoLines) << button->text().toStdString();
    }
}

} // namespace
