/*
 * Drives the displacement and mask panes through their own widgets and checks what reaches the
 * assets, the undo labels and the edit count. One templated fixture serves both panes: it finds
 * widgets by object name, writes small pictures and sends drops as real Qt events. File dialogs
 * are answered from a queue on the scripted host, which has to be filled before the click. A last
 * fixture puts the mask pane on a growing tree, where a mask edit shows in the branches once the
 * model is notified.
 */
#include "asset_panes/DisplacementPane.h"
#include "asset_panes/MaskPane.h"
#include "generation/Generator.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"
#include "widgets/DoubleSpinBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

namespace
{

// The pane type is the only thing that varies. The pane is shown and given the model in the
// constructor, so every test starts with a live pane on the model of the base fixture.
template <typename TPane>
class ImagePaneTest : public CPaneTest
{
protected:
    ImagePaneTest()
    {
        m_cPane.resize(320, 480);
        m_cPane.show();
        m_cPane.SetTreeModel(&m_cModel);
    }

    template <typename TWidget = QWidget>
    TWidget& Child(const char* name)
    {
        auto* child = m_cPane.template findChild<TWidget*>(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }

    /// Red rises from left to right, green is half throughout.
    std::string Ramp(const std::string& name)
    {
        // Here red is in the third byte, so column 0 is 0xFF008000 and column 15 is 0xFFF08000.
        // Because green is a constant 0x80, about 0.5, a test can tell which channel an image was
        // read from.
        return WritePicture(name, 16, 16,
                            [](int x, int) { return 0xFF008000u | uint32_t(x * 16) << 16; });
    }

    // Sends the enter event before the drop, as Qt does, and stops if the pane refuses it. That
    // stop leaves this helper only; the calling test runs on with a recorded failure.
    void Drop(const std::vector<std::string>& files)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& file : files)
        {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
        }
        mime.setUrls(urls);
        QDragEnterEvent enter({20, 20}, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPane, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPane, &drop);
    }

    TPane m_cPane;
};

using DisplacementPane = ImagePaneTest<CAssetDisplacementPane>;
using MaskPane = ImagePaneTest<CAssetMaskPane>;

TEST_F(DisplacementPane, FilesBecomeMapsNamedAfterThemAndEditsReloadTheImage)
{
    // The name holds a letter outside ASCII and stands between two good files, so the test also
    // shows that one refused file does not stop those after it.
    const QString bad = QString::fromStdString(m_cFolder.Path()) + "/b\u00e4d.png";
    m_cHost.m_qFileLists.push_back({QString::fromStdString(Ramp("ridges.bmp")), bad,
                                    QString::fromStdString(Ramp("bark.height.png"))});
    QTest::mouseClick(&Child("m_pwAddSpecial"), Qt::LeftButton);
    const std::vector<SRoughnessMap>& maps = m_cAssets.GetRoughnessMaps();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].Name, "ridges");
    EXPECT_EQ(maps[1].Name, "bark.height");
    EXPECT_EQ(m_cPane.GetCurrentIndex(), 1);
    EXPECT_TRUE(m_cApp.Printed("invalid characters"));
    // Files added by the button record one undo step each, whereas a drop records one for all its
    // files.
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>(2, "add displacement"));
    ASSERT_FALSE(maps[1].Image.IsEmpty());
    // A tenth of the way across, red is still below 0.1 while green is about 0.5, so a change of
    // channel must change the sample.
    const float grey = SampleBilinear(maps[1].Image, 0.1f, 0.5f);

    Child<QComboBox>("m_pwChannel").setCurrentIndex(CHANNEL_GREEN);
    EXPECT_NEAR(SampleBilinear(maps[1].Image, 0.1f, 0.5f), 0.5f, 0.01f);
    EXPECT_NE(SampleBilinear(maps[1].Image, 0.1f, 0.5f), grey);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"channel change"});

    auto& field = Child<QLineEdit>("m_pwFilename");
    field.setText(bad);
    // Setting the text from code does not make the line edit report a finished edit, so the signal
    // is sent by hand.
    emit field.editingFinished();
    EXPECT_EQ(field.text().toStdString(), maps[1].Filename) << "a refused name is put back";
    EXPECT_TRUE(TakeUndoLabels().empty());
    Screenshot(m_cPane, "displacement_pane");
}

TEST_F(DisplacementPane, ADropIsOneUndoStepAndAPasteGetsAnImageOfItsOwn)
{
    Drop({Ramp("a.png"), Ramp("b.png")});
    EXPECT_EQ(m_cAssets.GetRoughnessMaps().size(), 2u);
    EXPECT_EQ(TakeUndoLabels(), std::vector<std::string>{"add displacement"});

    // Only the stored name changes; the image loaded from b.png stays in the map. A paste that
    // copied the image would therefore give a filled one, and one that reads the file gives an
    // empty one.
    m_cAssets.GetRoughnessMaps()[1].Filename = m_cFolder.Path("missing.png");
    m_cPane.CopyPaste(ECopyPaste::Copy);
    m_cPane.SelectAsset(0);
    m_cPane.CopyPaste(ECopyPaste::PasteInto);
    EXPECT_EQ(m_cAssets.GetRoughnessMaps()[0].Name, "a");
    EXPECT_TRUE(m_cAssets.GetRoughnessMaps()[0].Image.IsEmpty())
        << "the pasted file is read, not the copied image";
}

TEST_F(MaskPane, AnAddedMaskIsAnImageMaskAndEachTypeShowsItsPage)
{
    Drop({Ramp("ground.png")});
    SMask& mask = m_cAssets.GetMasks().back();
    EXPECT_EQ(mask.Type, MASK_IMAGE);
    EXPECT_FALSE(mask.Image.IsEmpty());
    EXPECT_EQ(m_cPane.GetShownPage(), 0);
    // Clears the label left by the drop, so that the check after the type change sees that change
    // alone.
    TakeUndoLabels();

    Child<QComboBox>("m_pwType").setCurrentIndex(MASK_TEXCOORD);
    EXPECT_EQ(mask.Type, MASK_TEXCOORD);
    EXPECT_EQ(m_cPane.GetShownPage(), 2);
    // Texture coordinates have no lower limit, unlike the terrain page below, whose field stops at
    // -1.
    EXPECT_EQ(Child<CDoubleSpinBox>("m_pwMinU").minimum(), -FLT_MAX);
    EXPECT_TRUE(TakeUndoLabels().empty());
    EXPECT_EQ(m_cEdits.Take(), 1) << "the type is saved, so closing must ask";

    Child<QComboBox>("m_pwType").setCurrentIndex(MASK_TERRAIN);
    EXPECT_EQ(m_cPane.GetShownPage(), 1);
    EXPECT_EQ(Child<CDoubleSpinBox>("m_pwMin1").minimum(), -1.0);
    Screenshot(m_cPane, "mask_pane");
}

TEST_F(MaskPane, TheWheelTurnsTheLayerCombosWithoutTheFocusAndTheOthersOnlyWithIt)
{
    Drop({Ramp("ground.png")});
    const auto turn = [this](const char* name)
    {
        auto& combo = Child<QComboBox>(name);
        combo.clearFocus();
        const QPointF centre = QRectF(combo.rect()).center();
        // A delta of -120 is one notch downwards, which moves a combo box to its next entry, here
        // from 0 to 1.
        QWheelEvent wheel(centre, combo.mapToGlobal(centre), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
        return combo.currentIndex();
    };
    EXPECT_EQ(turn("m_pwImageLayerCombo"), 1);
    // The channel is read beforehand because its starting entry does not matter, only that the
    // wheel leaves it alone.
    const int channel = Child<QComboBox>("m_pwChannel").currentIndex();
    EXPECT_EQ(turn("m_pwChannel"), channel);
    Child<QComboBox>("m_pwType").setCurrentIndex(MASK_TEXCOORD);
    EXPECT_EQ(turn("m_pwUVLayerCombo"), 1);
}

TEST_F(MaskPane, AbsoluteElevationSwitchesTheFieldsWithoutAnUndoStep)
{
    m_cPane.Refresh();
    ASSERT_EQ(m_cAssets.GetMasks()[0].Type, MASK_TERRAIN);
    QTest::mouseClick(&Child("m_pwAbsolute"), Qt::LeftButton);
    EXPECT_FALSE(m_cAssets.GetMasks()[0].UseRelative);
    // The relative and absolute fields exclude each other: switching to absolute disables the one
    // and enables the other.
    EXPECT_FALSE(Child("m_pwMin2").isEnabled());
    EXPECT_TRUE(Child("m_pwAbsMin").isEnabled());
    EXPECT_TRUE(TakeUndoLabels().empty());
    EXPECT_EQ(m_cEdits.Take(), 1);

    auto& minimum = Child<CDoubleSpinBox>("m_pwAbsMin");
    minimum.setFocus();
    // Selecting the old number first makes the typed digits replace it instead of joining it.
    // Return then commits the value.
    minimum.selectAll();
    QTest::keyClicks(&minimum, "60");
    QTest::keyClick(&minimum, Qt::Key_Return);
    EXPECT_EQ(m_cAssets.GetMasks()[0].AbsMinElevation, 60.0f) << "above the maximum, as typed";
}

TEST_F(MaskPane, PasteIntoTakesEverySettingButTheNameAndId)
{
    SMask& source = m_cAssets.GetMasks()[0];
    source.Type = MASK_TEXCOORD;
    source.MaxV = 0.25f;
    // Adding a mask may move the vector's elements, so the reference to the first one is not used
    // after this and the masks are fetched by index again.
    m_cAssets.AddMask("Other");
    const int otherId = m_cAssets.GetMasks()[1].ID;
    m_cPane.Refresh();
    m_cPane.CopyPaste(ECopyPaste::Copy);
    m_cPane.SelectAsset(1);
    m_cPane.CopyPaste(ECopyPaste::PasteInto);
    const SMask& target = m_cAssets.GetMasks()[1];
    EXPECT_EQ(target.Name, "Other");
    EXPECT_EQ(target.ID, otherId);
    EXPECT_EQ(target.Type, MASK_TEXCOORD);
    EXPECT_EQ(target.MaxV, 0.25f);
}

/// A mask pane on a tree that grows, to see an edit reach the branches.
class MaskOnTree : public CGlWidgetTest, public CModelFixture
{
protected:
    CScriptedHost m_cHost;
    CAssetMaskPane m_cPane;
};

TEST_F(MaskOnTree, AChangedTypeRegrowsWhatTheMaskLetsThroughAtTheNextNotice)
{
    CGenerator& trunk = Add("Spine", Tree());
    CGenerator& side = SetCount(Add("Spine", trunk), 20);
    CAssets& assets = m_cModel.GetAssets();
    assets.AddMask("Upper half");
    // The model is told of the new mask before a generator is given its ID.
    m_cModel.OnMasksChanged();
    SMask& mask = assets.GetMasks().back();
    // An elevation of at least 0.5 leaves the upper half, so the side branches should all start
    // above the middle of the trunk.
    mask.MinElevation = 0.5f;
    side.AssignMask(mask.ID);
    m_cPane.SetTreeModel(&m_cModel);
    m_cPane.SelectAssetById(mask.ID);
    const auto lowestChild = [&]
    {
        Compute();
        float lowest = FLT_MAX;
        for (const CNode* node : side.GetNodes())
        {
            // Nodes without a place are passed over, since their origin says nothing about where a
            // branch grew.
            if (node->IsPlaced())
            {
                lowest = std::min(lowest, node->GetOrigin().z);
            }
        }
        return lowest;
    };
    const float lowest = lowestChild();
    const float halfway = Node(trunk).GetBoundingBox().GetCenter().z;
    EXPECT_GT(lowest, halfway);

    // The type alone tells the tree nothing; the next edit that notifies regrows it, and every
    // texture coordinate lies within the default range, so the lower half grows too.
    m_cPane.findChild<QComboBox*>("m_pwType")->setCurrentIndex(MASK_TEXCOORD);
    // Computing again without a notice must give the old growth, which proves that the combo box
    // did not ask for a regrow.
    EXPECT_GT(lowestChild(), halfway);
    m_cModel.OnMasksChanged();
    EXPECT_LT(lowestChild(), halfway);
}

} // namespace
