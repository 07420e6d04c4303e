/*
 * Drives the mesh pane through its child widgets, found by object name, and checks what lands in
 * the model's mesh list, on the labels and among the undo labels. Mesh files are written to the
 * test folder and reach the pane either as queued answers to its file dialog or as drag and drop
 * events built by hand. TakeUndoLabels hands over the labels gathered since its last call, so
 * several tests call it right after their setup to start from nothing. The last test needs no
 * pane: it draws the preview widget alone and measures the picture.
 */
#include "asset_panes/MeshPane.h"
#include "asset_panes/MeshWizardDialog.h"
#include "asset_panes/OpenGLPreview.h"
#include "generation/Generator.h"
#include "nodes/Link.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <filesystem>

namespace
{

// The model and the host belong to the base class, so they are built before the pane and outlive
// it. Tests may change them freely between two actions on the pane.
class MeshPane : public CPaneTest
{
protected:
    // The pane has to be shown here because Drop waits for its window to be exposed before it
    // sends any event.
    MeshPane()
    {
        m_cPane.resize(420, 640);
        m_cPane.show();
        m_cPane.SetTreeModel(&m_cModel);
    }

    // The search goes through all descendants and needs both the name and the type to match. It
    // uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns a reference.
    template <typename TWidget = QWidget>
    TWidget& Child(const char* name)
    {
        auto* child = m_cPane.findChild<TWidget*>(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }

    /// The box on the title line of the levels group, which shares the name of the embed box.
    QCheckBox& UnitizeBox()
    {
        // Child would return just one of the two boxes with this name, so both are fetched and the
        // text decides between them.
        const auto boxes = m_cPane.findChildren<QCheckBox*>("m_pwEmbed");
        const auto unitize = std::ranges::find(boxes, QString("Unitize"), &QCheckBox::text);
        EXPECT_EQ(boxes.size(), 2);
        EXPECT_NE(unitize, boxes.end());
        return **unitize;
    }

    /// A pyramid of four triangles.
    QString Obj(const std::string& name)
    {
        // Four faces of three corners give 12 indices. The tests also expect 12 vertices, not the
        // 4 positions in the file, so each corner counts as a vertex of its own.
        return QString::fromStdString(m_cFolder.Write(name,
                                                      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                                      "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n"));
    }

    /// Drops files at the centre of `target`, with the cursor over `cursorOver`.
    void Drop(QWidget& target, const QStringList& files, QWidget* cursorOver = nullptr)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : files)
        {
            urls.push_back(QUrl::fromLocalFile(file));
        }
        mime.setUrls(urls);
        // Both events go to the pane itself, so the position has to be in the pane's coordinates
        // and not in those of the target.
        const QPoint at = target.mapTo(&m_cPane, target.rect().center());
        QWidget& under = cursorOver != nullptr ? *cursorOver : target;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_cPane));
        // The real cursor has to move as well, because the pane looks at the widget under it and
        // not at the position in the event.
        ASSERT_TRUE(PutCursorOver(under)) << "another window covers the pane";
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPane, &enter);
        // The drop follows only an accepted enter. A failed ASSERT leaves just this helper, and
        // the calling test then goes on with its own checks.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPane, &drop);
    }

    // This is the live list. A reference to one of its elements holds only until a mesh is added,
    // since the vector may then move its elements.
    std::vector<SMeshAsset>& Meshes() { return m_cAssets.GetMeshes(); }

    CAssetMeshPane m_cPane;
};

TEST_F(MeshPane, LabelsCarryTheirNamesAndTheChoicesAndNumbersTheirWidths)
{
    const std::pair<const char*, const char*> labels[] = {
        {"m_pwMainLabel", "Main"},    {"m_pwLOD1Label", "LOD 1"},   {"m_pwLOD2Label", "LOD 2"},
        {"m_pwSpineLabel", "Spines"}, {"m_pwPivotLabel", "Pivot"},  {"m_pwVertLabel", "Verts"},
        {"m_pwTrisLabel", "Tris"},    {"label_2", "Weight"},        {"label_5", "Scale"},
        {"label_6", "Orientation"},   {"label_8", "Match winding"}, {"label_9", "Flip normals"},
        {"label_10", "Flip"},         {"label_11", "Growth"},       {"label_12", "Ripple"},
    };
    // ASSERT stops at the first absent label, as the next line reads through the pointer, while a
    // wrong text is reported and the loop goes on.
    for (const auto& [name, text] : labels)
    {
        const auto* label = m_cPane.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), text);
    }
    for (const char* name : {"m_pwPivotStyle", "m_pwWind", "m_pwRipple"})
    {
        EXPECT_EQ(m_cPane.findChild<QWidget*>(name)->width(), 70) << name;
    }
    // These two may be up to four pixels narrower than the three above, which must be exactly 70
    // wide.
    for (const char* name : {"m_pwCollisionScale", "m_pwWeight"})
    {
        const int width = m_cPane.findChild<QWidget*>(name)->width();
        EXPECT_TRUE(width >= 66 && width <= 70) << name << " " << width;
    }
}

// One queued list answers one opening of the file dialog. Three files in one answer add three
// meshes and run no wizard, a single file runs it once, and with the offer switched off the count
// stays at 1.
TEST_F(MeshPane, ChosenFilesBecomeMeshesAndOnlyASingleOneOffersTheWizard)
{
    m_cHost.m_qFileLists.push_back({Obj("a.obj"), Obj("b.obj"), Obj("c.obj")});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    ASSERT_EQ(Meshes().size(), 3u);
    // The mesh takes the file's name without its extension.
    EXPECT_EQ(Meshes()[2].Name, "c");
    EXPECT_EQ(Meshes()[2].Lods[0].Indices.size(), 12u);
    // The mesh added last becomes the current one, so the labels describe "c": 12 indices divided
    // by 3 give the 4 triangles shown.
    EXPECT_EQ(m_cPane.GetCurrentIndex(), 2);
    EXPECT_EQ(Child<QLabel>("m_pwTriangles").text(), "4");
    // Files chosen in the dialog make one undo step each, whereas the drop of two files in the
    // next test makes a single step for both.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>(3, "add mesh"));
    EXPECT_EQ(m_cHost.m_iWizardRuns, 0);

    m_cHost.m_qFileLists.push_back({Obj("d.obj")});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(m_cHost.m_iWizardRuns, 1);

    m_cPane.SetOfferWizard(false);
    m_cHost.m_qFileLists.push_back({Obj("e.obj")});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(m_cHost.m_iWizardRuns, 1);
    Screenshot(m_cPane, "mesh_pane");
}

// Where the files land decides what happens. On the name list they are added as meshes, and on a
// level's file field the file replaces that level of the current mesh.
TEST_F(MeshPane, ADropAddsMeshesOnceOrReplacesTheLevelItLandsOn)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj"), Obj("b.obj")});
    EXPECT_EQ(Meshes().size(), 2u);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"add mesh"});

    // The two-file drop left the second mesh current, so level 2 of Meshes()[1] is filled and the
    // list keeps its size of 2.
    Drop(m_cPane.GetFileField(2), {Obj("low.obj")});
    EXPECT_EQ(Meshes().size(), 2u);
    EXPECT_EQ(Meshes()[1].Lods[2].Filename, m_cFolder.Path("low.obj"));
    EXPECT_EQ(m_cPane.GetShownLod(), 2);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"load mesh"});
    // The field's object name doubles as its mark: it is empty for a level in order, and
    // "warningFilename" or "errorFilename" otherwise.
    EXPECT_EQ(m_cPane.GetFileField(2).objectName(), "") << "read from its file just now";

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_cFolder.Path("scene.max")))});
    QDragEnterEvent enter({10, 10}, Qt::CopyAction, &other, Qt::LeftButton, {});
    // The event starts out ignored, so only the pane could turn it into an accepted one. The file
    // is never written, as its name alone is enough to refuse it.
    enter.ignore();
    QApplication::sendEvent(&m_cPane, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Runs the zone choice twice, first with no editor model given to the host and then with one. Only
// the second run may add a link, and making the zone itself leaves no undo label in either.
TEST_F(MeshPane, TheZoneChoiceMakesALinkedZoneRecordingOnlyTheLink)
{
    // Without a generation editor the zone is made but not linked.
    m_cHost.m_oMeshRole = EMeshRole::Zone;
    m_cHost.m_qFileLists.push_back({Obj("loose.obj")});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_TRUE(m_cModel.GetLinks().empty());
    EXPECT_EQ(TakeUndoLabels(), (std::vector<std::string>{"add mesh"}));

    m_cHost.m_pEditorModel = &m_cModel;
    m_cHost.m_oMeshRole = EMeshRole::Zone;
    m_cHost.m_qFileLists.push_back({Obj("ground.obj")});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);

    // The newest generator is last in the list. If no zone had been made, this could be the tree's
    // own generator and the checks on it would mean nothing, hence the ASSERT.
    const CGenerator* zone = m_cModel.GetGenerators().back();
    ASSERT_NE(zone, m_cModel.GetTreeGenerator());
    EXPECT_EQ(zone->GetLevel(), 1);
    const CLink* link = m_cModel.GetLinks().back();
    EXPECT_EQ(link->GetSource(), m_cModel.GetTreeGenerator());
    EXPECT_EQ(link->GetTarget(), zone);
    EXPECT_EQ(TakeUndoLabels(), (std::vector<std::string>{"add mesh", "link creation"}));
    // The zone refers to its mesh by ID and not by its index in the list.
    EXPECT_EQ(zone->FindProperty("Meshes:Meshes:0:Geometry")->GetInt(), Meshes().back().ID);
}

TEST_F(MeshPane, AGeneratedMeshStaysEmbeddedAndChoicesMapToTheirValues)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    SMeshAsset& mesh = Meshes()[0];
    mesh.Embedded = true;
    // An embedded mesh without a file name stands for a generated one. Outside the tree it would
    // have nowhere to be read from, so the click must be refused.
    mesh.Lods[0].Filename.clear();
    m_cPane.Refresh();
    TakeUndoLabels();
    QTest::mouseClick(&Child("m_pwEmbed"), Qt::LeftButton);
    EXPECT_TRUE(mesh.Embedded);
    // The click has already unticked the box by itself, so the pane must tick it again to agree
    // with the mesh.
    EXPECT_TRUE(Child<QCheckBox>("m_pwEmbed").isChecked());
    EXPECT_TRUE(m_cApp.Printed("stays embedded"));

    // Embedding locks the orientation box, so the flag is cleared before the choices are tried.
    mesh.Embedded = false;
    m_cPane.Refresh();
    // The stored value is not the index in the list: entry 5 stores 1 and entry 0 stores 6.
    // Storing the index itself would fail both checks.
    Child<QComboBox>("m_pwOrient").setCurrentIndex(5);
    EXPECT_EQ(mesh.Orient, 1);
    Child<QComboBox>("m_pwOrient").setCurrentIndex(0);
    EXPECT_EQ(mesh.Orient, 6);
    // Entry 5 of the wind list points down the z axis, so z becomes -1 while y is 0.
    Child<QComboBox>("m_pwWind").setCurrentIndex(5);
    EXPECT_EQ(mesh.WindZ, -1.0f);
    EXPECT_EQ(mesh.WindY, 0.0f);
    EXPECT_EQ(TakeUndoLabels(), (std::vector<std::string>{"orient change", "orient change",
                                                          "wind direction change"}));
}

// Copies a mesh with two filled levels, deletes its file, and pastes it over itself, over two
// other meshes and into a second model.
TEST_F(MeshPane, PastesWholeMeshesUnderNumberedCopyNamesWithoutReadingFiles)
{
    m_cPane.CopyPaste(ECopyPaste::PasteToNew);
    EXPECT_TRUE(Meshes().empty()) << "nothing was copied yet";

    Drop(Child("m_pwNameCombo"), {Obj("leaf.obj"), Obj("b.obj"), Obj("c.obj")});
    // The second level and the unusual flip value let the checks below see that the whole mesh is
    // copied and not just its main level.
    Meshes()[0].Lods[1] = Meshes()[0].Lods[0];
    Meshes()[0].Lods[1].Filename = m_cFolder.Path("leaf.obj");
    Meshes()[0].Flip = 3;
    const int bId = Meshes()[1].ID;
    m_cPane.SelectAsset(0);
    m_cPane.CopyPaste(ECopyPaste::Copy);
    // With the file gone, a paste that read it again would come out empty. The 12 indices found
    // later can only come from memory.
    std::filesystem::remove(m_cFolder.Path("leaf.obj"));
    TakeUndoLabels();

    m_cPane.CopyPaste(ECopyPaste::PasteOver);
    EXPECT_EQ(Meshes()[0].Name, "leaf") << "pasted over itself";
    // The first paste takes "leaf Copy". That name is then in use, so the second paste is numbered
    // and becomes "leaf Copy 2".
    for (int target : {1, 2})
    {
        m_cPane.SelectAsset(target);
        m_cPane.CopyPaste(ECopyPaste::PasteOver);
    }
    EXPECT_EQ(Meshes()[1].Name, "leaf Copy");
    EXPECT_EQ(Meshes()[2].Name, "leaf Copy 2");
    // The overwritten mesh keeps its own ID, so whatever refers to it by ID still finds it after
    // the paste.
    EXPECT_EQ(Meshes()[1].ID, bId);
    EXPECT_EQ(Meshes()[1].Flip, 3);
    EXPECT_EQ(Meshes()[2].Lods[1].Indices.size(), 12u) << "the copy holds every level";
    // Pasting the mesh over itself counts as an undo step too, which makes three with the two
    // other targets.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>(3, "paste mesh"));
    EXPECT_EQ(m_cPane.GetFileField(0).objectName(), "") << "held in memory, as the copy was";

    // The clipboard outlives the model: a model without meshes gets its first one.
    CTreeModel other;
    m_cPane.SetTreeModel(&other);
    ASSERT_TRUE(other.GetAssets().GetMeshes().empty());
    EXPECT_TRUE(m_cPane.GetCopyPasteAction(ECopyPaste::PasteToNew)->isEnabled());
    m_cPane.CopyPaste(ECopyPaste::PasteToNew);
    ASSERT_EQ(other.GetAssets().GetMeshes().size(), 1u);
    EXPECT_EQ(other.GetAssets().GetMeshes()[0].Lods[0].Vertices.size(), 12u);
    // The pane goes back to the fixture's model before the local one is destroyed at the end of
    // this test, so it is not left pointing at a dead model.
    m_cPane.SetTreeModel(&m_cModel);
    EXPECT_EQ(m_cPane.findChild<QToolButton*>("m_pwCopyPaste")->toolTip(), "Copy/Paste menu...");
}

// A collection holds no geometry of its own: ticking the group empties the levels and turns the
// geometry controls off. Unticking it reads the file again, so a.obj has to exist until the end.
TEST_F(MeshPane, CollectionEmptiesTheLevelsAndSwitchingItOffReadsThemAgain)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    TakeUndoLabels();
    auto& collection = Child<QGroupBox>("m_pwCollectionGroupBox");
    // Adding the mesh may already have refreshed the property bar, so the count is compared with
    // this value and not with zero.
    const int barRefreshes = m_cApp.m_iPropertyBarRefreshes;

    collection.setChecked(true);
    EXPECT_TRUE(Meshes()[0].Collection);
    EXPECT_TRUE(Meshes()[0].Lods[0].Vertices.empty());
    EXPECT_FALSE(Child("m_pwGeometryGroupBox").isEnabled());
    EXPECT_FALSE(Child("m_pwLodGeometry").isEnabled());
    EXPECT_FALSE(Child("m_pwEmbed").isEnabled());
    EXPECT_TRUE(Child("m_pwSpineCollectionStyle").isEnabled());
    EXPECT_TRUE(Child("m_pwPivotStyle").isEnabled());
    EXPECT_GT(m_cApp.m_iPropertyBarRefreshes, barRefreshes);

    // The pivot style stays open to change in a collection, and its undo step falls between the
    // two toggles.
    Child<QComboBox>("m_pwPivotStyle").setCurrentIndex(1);
    EXPECT_EQ(Meshes()[0].PivotStyle, 1);

    collection.setChecked(false);
    EXPECT_FALSE(Meshes()[0].Collection);
    EXPECT_EQ(Meshes()[0].Lods[0].Vertices.size(), 12u);
    EXPECT_TRUE(Child("m_pwGeometryGroupBox").isEnabled());
    EXPECT_FALSE(Child("m_pwSpineCollectionStyle").isEnabled());
    EXPECT_EQ(TakeUndoLabels(), (std::vector<std::string>{"toggle collection", "pivot style change",
                                                          "toggle collection"}));
}

TEST_F(MeshPane, AFocusedFileFieldShowsItsLevelUnlessTheLevelIsEmpty)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    Meshes()[0].Lods[1] = Meshes()[0].Lods[0];
    // Six indices make two triangles, so level 1 shows "2" where the main level would show "4".
    Meshes()[0].Lods[1].Indices.resize(6);
    m_cPane.Refresh();
    // The focus event is sent straight to the field, so the test does not depend on the window
    // being active.
    auto focus = [](QWidget& field)
    {
        ASSERT_NE(dynamic_cast<CMyLineEdit*>(&field), nullptr) << "it reports its focus";
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(&field, &in);
    };

    // Level 2 has neither geometry nor a file name here, so focusing its field leaves the main
    // level on show.
    focus(m_cPane.GetFileField(2));
    EXPECT_EQ(m_cPane.GetShownLod(), 0);
    focus(m_cPane.GetFileField(1));
    EXPECT_EQ(m_cPane.GetShownLod(), 1);
    EXPECT_EQ(Child<QComboBox>("m_pwLodCombo").currentText(), "LOD 1");
    EXPECT_EQ(Child<QLabel>("m_pwTriangles").text(), "2");
    // The text alone is enough for the level to be shown. setText does not emit editingFinished,
    // so no file is read here.
    m_cPane.GetFileField(2).setText("typed.obj");
    focus(m_cPane.GetFileField(2));
    EXPECT_EQ(m_cPane.GetShownLod(), 2);

    // The dropped mesh becomes current, which makes choosing entry 0 afterwards a real change.
    // Setting the index a combo box already has would send no signal.
    Drop(Child("m_pwNameCombo"), {Obj("b.obj")});
    Child<QComboBox>("m_pwNameCombo").setCurrentIndex(0);
    EXPECT_EQ(m_cPane.GetShownLod(), 0) << "a mesh chosen in the list shows its main level";
    EXPECT_EQ(Child<QComboBox>("m_pwLodCombo").currentText(), "Main");
}

// An empty list stands for a cancelled dialog. The mesh and the undo steps then stay as they were,
// but the pane still turns to the level whose button was pressed.
TEST_F(MeshPane, BrowsingALevelLoadsTheChosenFileAndACancelChangesNothing)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    TakeUndoLabels();
    const QString low = Obj("low.obj");

    m_cHost.m_qFileLists.push_back(QStringList());
    QTest::mouseClick(&Child("m_pwBrowseLevel2"), Qt::LeftButton);
    EXPECT_TRUE(Meshes()[0].Lods[2].Filename.empty());
    EXPECT_EQ(m_cPane.GetShownLod(), 2);
    EXPECT_TRUE(TakeUndoLabels().empty());

    m_cHost.m_qFileLists.push_back({low});
    QTest::mouseClick(&Child("m_pwBrowseLevel1"), Qt::LeftButton);
    EXPECT_EQ(m_cHost.m_vTitles.back(), "Open Mesh");
    EXPECT_EQ(Meshes()[0].Lods[1].Filename, low.toStdString());
    EXPECT_EQ(Meshes()[0].Lods[1].Vertices.size(), 12u);
    EXPECT_EQ(m_cPane.GetShownLod(), 1);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"load mesh"});

    // The main level's button starts in its file's folder.
    m_cHost.m_qFileLists.push_back(QStringList());
    QTest::mouseClick(&Child("m_pwBrowse"), Qt::LeftButton);
    EXPECT_TRUE(m_cHost.m_strLastStart.startsWith(QString::fromStdString(m_cFolder.Path())))
        << m_cHost.m_strLastStart.toStdString();
    // The cancelled dialog moved the view from level 1 back to the main level.
    EXPECT_EQ(m_cPane.GetShownLod(), 0);
}

// These two flags mark the document as edited without making an undo step. The three clicks,
// embed, unitize and embed again, therefore give three edits and no labels.
TEST_F(MeshPane, EmbedAndUnitizeOnlyMarkTheDocumentAndEmbeddingLocksTheFileControls)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    TakeUndoLabels();
    // Adding the mesh may count as an edit, so the counter is emptied before the clicks.
    m_cEdits.Take();

    QTest::mouseClick(&Child("m_pwEmbed"), Qt::LeftButton);
    EXPECT_TRUE(Meshes()[0].Embedded);
    for (const char* name : {"m_pwBrowse", "m_pwBrowseLevel1", "m_pwReload", "m_pwOrient",
                             "m_pwFlip", "m_pwFixWinding", "m_pwFlipNormals"})
    {
        EXPECT_FALSE(Child(name).isEnabled()) << name;
    }
    EXPECT_FALSE(m_cPane.GetFileField(1).isEnabled());
    EXPECT_TRUE(UnitizeBox().isEnabled());

    QTest::mouseClick(&UnitizeBox(), Qt::LeftButton);
    EXPECT_TRUE(Meshes()[0].Unitized);
    QTest::mouseClick(&Child("m_pwEmbed"), Qt::LeftButton);
    EXPECT_FALSE(Meshes()[0].Embedded) << "a mesh with a file may leave the tree";
    EXPECT_TRUE(Child("m_pwBrowse").isEnabled());
    EXPECT_TRUE(TakeUndoLabels().empty());
    EXPECT_EQ(m_cEdits.Take(), 3);
}

// Level 0 has a file on disk, level 1 has geometry but names a file that was never written, and
// level 2 is empty. This covers each mark a field can take in this test.
TEST_F(MeshPane, EachLevelIsKeptInTheTreeOrMarkedByItsFile)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    SMeshAsset& mesh = Meshes()[0];
    mesh.Lods[1] = mesh.Lods[0];
    mesh.Lods[1].Filename = m_cFolder.Path("gone.obj");
    // The pane is refreshed first because the mesh is also changed directly, then the object name
    // of each level's field is collected in level order.
    const auto marks = [&]
    {
        m_cPane.Refresh();
        std::vector<QString> names(SMesh::c_iLodCount);
        for (int lod = 0; lod < SMesh::c_iLodCount; ++lod)
        {
            names[size_t(lod)] = m_cPane.GetFileField(lod).objectName();
        }
        return names;
    };

    QTest::mouseClick(&Child("m_pwEmbed"), Qt::LeftButton);
    ASSERT_TRUE(mesh.Embedded);
    // Embedding counts each level as loaded, the empty third one included.
    for (const SMeshGeometry& level : mesh.Lods)
    {
        EXPECT_TRUE(level.Loaded);
    }
    EXPECT_EQ(marks(), (std::vector<QString>{"", "", ""}));

    // Out of the tree, each level with geometry wants its file; an empty level wants nothing.
    QTest::mouseClick(&Child("m_pwEmbed"), Qt::LeftButton);
    ASSERT_FALSE(mesh.Embedded);
    // The existing a.obj gives a warning, the absent gone.obj an error, and the empty level no
    // mark.
    EXPECT_EQ(marks(), (std::vector<QString>{"warningFilename", "errorFilename", ""}));

    // Reading a level from its file again (its name entered unchanged) leaves it unmarked.
    emit m_cPane.GetFileField(0).editingFinished();
    EXPECT_EQ(marks(), (std::vector<QString>{"", "errorFilename", ""}));
}

// Drags each box upwards by 50 pixels in five moves. The mesh must follow every move, yet one drag
// may leave only one undo label.
TEST_F(MeshPane, ADragOfTheCollisionScaleOrWeightIsOneUndoStepAndRegrowsTheTree)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    TakeUndoLabels();
    const std::pair<const char*, float SMeshAsset::*> fields[] = {
        {"m_pwCollisionScale", &SMeshAsset::CollisionScale},
        {"m_pwWeight", &SMeshAsset::Weight},
    };
    for (const auto& [name, field] : fields)
    {
        // Clears the need to compute beforehand, so that NeedsCompute after the drag can only be
        // the work of the drag.
        m_cModel.Compute();
        m_cModel.OnIdle(false);
        ASSERT_FALSE(m_cModel.NeedsCompute());

        auto& box = Child<CDoubleSpinBox>(name);
        // The press lands six pixels in from the right edge and six below the top, where the upper
        // arrow of the box lies.
        const QPoint arrow(box.width() - 6, 6);
        QTest::mousePress(&box, Qt::LeftButton, {}, arrow);
        for (int step = 1; step <= 5; ++step)
        {
            const QPoint at = arrow - QPoint(0, step * 10);
            // The move is built by hand so that it carries the held left button, which makes it
            // part of a drag.
            QMouseEvent move(QEvent::MouseMove, at, box.mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(&box, &move);
            QCoreApplication::processEvents();
            EXPECT_EQ(Meshes()[0].*field, static_cast<float>(box.value())) << name;
        }
        QTest::mouseRelease(&box, Qt::LeftButton, {}, arrow - QPoint(0, 50));
        EXPECT_GT(Meshes()[0].*field, 1.0f) << name;
        EXPECT_TRUE(m_cModel.NeedsCompute()) << name << " reaches the tree";
    }
    EXPECT_EQ(TakeUndoLabels(),
              (std::vector<std::string>{"collision scale change", "weight change"}));
}

// The pane filled its name list when it knew a single mesh. Selecting the new one by ID must bring
// the list and the labels up to date.
TEST_F(MeshPane, AMeshAddedBehindThePanesBackCanBeShown)
{
    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    // As a command of the main window makes one, without the pane's knowledge.
    const int added = m_cAssets.AddMesh("Selection");
    // Seven is a count that the dropped mesh, with its 12 vertices, cannot show.
    Meshes()[added].Lods[0].Vertices.resize(7);
    // The mesh was added directly to the assets, so the ID maps are rebuilt before it is looked up
    // by its ID.
    m_cAssets.RebuildIdMaps();

    m_cPane.SelectAssetById(Meshes()[added].ID);
    EXPECT_EQ(m_cPane.GetCurrentIndex(), added);
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo").currentText(), "Selection");
    EXPECT_EQ(Child<QLabel>("m_pwVertices").text(), "7");
}

TEST_F(MeshPane, TheForceChoicesSetUpAMeshForceOnTheNewMesh)
{
    struct SCase
    {
        EMeshRole m_eRole;
        std::vector<std::pair<const char*, int>> m_vSettings;
    };
    const SCase cases[] = {
        {EMeshRole::ClingForce, {{"Mesh:Force action", 1}, {"Mesh:Collide action", 1}}},
        {EMeshRole::ModelMesh, {{"Mesh:Include in model", 1}, {"Mesh:Ambient occluder", 1}}},
    };
    m_cHost.m_pForceModel = &m_cModel;
    for (const SCase& test : cases)
    {
        // The new mesh goes to the end of the list, so its index is the size before the click. The
        // force must be asked for with that index.
        const int index = static_cast<int>(Meshes().size());
        m_cHost.m_oMeshRole = test.m_eRole;
        m_cHost.m_qFileLists.push_back({Obj("rock.obj")});
        QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
        ASSERT_EQ(m_cHost.m_vForceMeshes.back(), index);
        const CForceObject* force = m_cModel.GetForceAddedLast();
        ASSERT_NE(force, nullptr);
        for (const auto& [name, value] : test.m_vSettings)
        {
            EXPECT_EQ(force->FindProperty(name)->GetInt(), value) << name;
        }
    }

    // A refused path is not counted: one good file beside it still offers the wizard.
    m_cHost.m_oMeshRole = EMeshRole::JustAdd;
    m_cHost.m_qFileLists.push_back({Obj("x.obj"), QString::fromUtf8("/tmp/\u00e9t\u00e9.obj")});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(Meshes().back().Name, "x");
    // Two runs come from the cases above and one from here. The path with accented letters is
    // dropped first, which leaves a single file.
    EXPECT_EQ(m_cHost.m_iWizardRuns, 3);
    EXPECT_TRUE(m_cApp.Printed("contains invalid characters"));
}

// The filter goes by the name alone, as none of the listed files is written to disk. Upper case
// endings and names without any ending pass.
TEST_F(MeshPane, DragsAreJudgedByTheFilterAndADropOnThePreviewFillsItsLevel)
{
    const std::pair<const char*, bool> files[] = {{"bark.QTM", true},    {"tree.qrt", true},
                                                  {"noextension", true}, {"odd.3d", true},
                                                  {"scene.max", false},  {"notes.txt", false}};
    for (const auto& [file, accepted] : files)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_cFolder.Path(file)))});
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, &mime, Qt::LeftButton, {});
        // Starting from ignored makes an accepted event the pane's own decision.
        enter.ignore();
        QApplication::sendEvent(&m_cPane, &enter);
        EXPECT_EQ(enter.isAccepted(), accepted) << file;
    }

    Drop(Child("m_pwNameCombo"), {Obj("a.obj")});
    m_cPane.ShowLod(1);
    TakeUndoLabels();
    // The preview stands for the level on show, here level 1. It takes the first of the two files
    // and adds no mesh for the second.
    Drop(Child("m_pwPreview"), {Obj("mid.obj"), Obj("other.obj")});
    EXPECT_EQ(Meshes().size(), 1u);
    EXPECT_EQ(Meshes()[0].Lods[1].Filename, m_cFolder.Path("mid.obj"));
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"load mesh"});

    // The widget under the cursor decides, wherever the drop event says it happened.
    Drop(Child("m_pwNameCombo"), {Obj("low.obj")}, &m_cPane.GetFileField(2));
    EXPECT_EQ(Meshes().size(), 1u);
    EXPECT_EQ(Meshes()[0].Lods[2].Filename, m_cFolder.Path("low.obj"));
    TakeUndoLabels();

    // An embedded mesh takes the drop and keeps its files.
    Meshes()[0].Embedded = true;
    m_cPane.Refresh();
    // Drop itself asserts that the drag is accepted. What must not happen is the load, so the old
    // file name stays and no undo label appears.
    Drop(m_cPane.GetFileField(0), {Obj("b.obj")});
    EXPECT_EQ(Meshes()[0].Lods[0].Filename, m_cFolder.Path("a.obj"));
    EXPECT_TRUE(TakeUndoLabels().empty());
}

TEST_F(MeshPane, TheAlignmentFigureChoiceIsKeptForTheNextStart)
{
    auto& help = Child<QCheckBox>("m_pwShowAlignmentHelp");
    EXPECT_TRUE(help.isChecked()) << "shown until chosen otherwise";
    EXPECT_TRUE(COpenGLPreview::s_bShowAlignmentHelp);
    help.setChecked(false);
    EXPECT_FALSE(COpenGLPreview::s_bShowAlignmentHelp);

    // A second pane stands in for the next start: it must begin with the choice made in the first
    // one.
    CAssetMeshPane next;
    EXPECT_FALSE(next.findChild<QCheckBox*>("m_pwShowAlignmentHelp")->isChecked());
    EXPECT_FALSE(COpenGLPreview::s_bShowAlignmentHelp);
    // The choice outlives both panes, so it is put back for the tests that run later.
    next.findChild<QCheckBox*>("m_pwShowAlignmentHelp")->setChecked(true);
}

using MeshPreview = CGlWidgetTest;

// Draws a triangle 0.6 wide and 1 tall, then scans the picture row by row for its first, last and
// widest rows to tell whether it stands upright, upside down or lies flat.
TEST_F(MeshPreview, AMeshThatStandsAlongZStandsUpAndFillsThePreview)
{
    // A flat spike in the xz plane, wide at its foot and pointed at its top, like a trunk.
    SMesh spike;
    SMeshGeometry& level = spike.Lods[0];
    for (const KivVec3& position :
         {KivVec3(-0.3f, 0.0f, 0.0f), KivVec3(0.3f, 0.0f, 0.0f), KivVec3(0.0f, 0.0f, 1.0f)})
    {
        level.Vertices.push_back({.Position = position, .Normal = {0.0f, -1.0f, 0.0f}});
        // The level is not read from a file, so its bounding box has to be built up here along
        // with the vertices.
        level.Extents.Extend(position);
    }
    level.Indices = {0, 1, 2};
    // Keeps the alignment figure out of the picture. The destructor restores the old setting even
    // when an ASSERT below leaves the test early.
    struct SHelpOff
    {
        bool m_bWas = std::exchange(COpenGLPreview::s_bShowAlignmentHelp, false);
        ~SHelpOff() { COpenGLPreview::s_bShowAlignmentHelp = m_bWas; }
    } helpOff;
    COpenGLPreview preview;
    preview.resize(200, 200);
    // The preview is handed a function that returns a pointer to the mesh. The mesh is declared
    // before the preview and so outlives it.
    preview.ShowMesh([&spike] { return &spike; });
    preview.show();
    const QImage picture = preview.grabFramebuffer();
    Screenshot(preview, "mesh_preview");

    // The mesh is lit green; the axis lines are pure colours and the background grey.
    int top = picture.height();
    int bottom = -1;
    int widestRow = -1;
    int widest = 0;
    for (int row = 0; row < picture.height(); ++row)
    {
        int width = 0;
        for (int column = 0; column < picture.width(); ++column)
        {
            const QColor colour = picture.pixelColor(column, row);
            // A pure green line fails on red and blue, and a grey such as 128, 128, 128 fails
            // because green would have to exceed 143.
            if (colour.red() > 20 && colour.blue() > 10 && colour.green() > colour.blue() + 15)
            {
                ++width;
            }
        }
        if (width > 0)
        {
            top = std::min(top, row);
            bottom = row;
        }
        // Row 0 is the top of the picture. The strict comparison keeps the uppermost of several
        // equally wide rows.
        if (width > widest)
        {
            widest = width;
            widestRow = row;
        }
    }
    ASSERT_GT(widest, 0) << "the mesh is drawn";
    EXPECT_GT(bottom - top, picture.height() * 6 / 10) << "it fills the height";
    EXPECT_GT(widestRow, (top + bottom) / 2) << "its foot is at the bottom";
    // The spike's width is 0.6 of its height, which leaves some room below the limit of 0.75.
    EXPECT_LT(widest, (bottom - top) * 3 / 4) << "it is seen from the side";
}

} // namespace
