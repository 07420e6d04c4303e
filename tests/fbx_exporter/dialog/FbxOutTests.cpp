#include "fbx_exporter/dialog/FbxOut.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

using namespace testing;

namespace
{
class FbxDialog : public Test
{
protected:
    FbxDialog()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_cFolder.Path()));
        Reopen();
    }

    /// As for the next raw file.
    void Reopen(bool fromCompiler = false)
    {
        m_pDialog = std::make_unique<CFbxOut>(ESceneFormat::FbxBinary);
        m_sRaw = ReadBack(MakeSampleTree(2));
        m_sRaw.fromCompiler = fromCompiler;
        m_sRaw.lods[0].facingLeaves.clear();
        m_pDialog->LoadSettings(&m_sRaw, m_cFolder.Path("Oak.xml"));
    }

    QComboBox& List(const char* key) const { return *m_pDialog->findChild<QComboBox*>(key); }
    QCheckBox& Box(const char* key) const { return *m_pDialog->findChild<QCheckBox*>(key); }
    QToolButton& Button(const char* key) const { return *m_pDialog->findChild<QToolButton*>(key); }
    std::string Preset() const { return List("CurrentPreset").currentText().toStdString(); }

    void AddPreset(const QString& name) const
    {
        QTimer::singleShot(0,
                           [&]
                           {
                               auto* input = m_pDialog->findChild<QInputDialog*>();
                               input->setTextValue(name);
                               input->accept();
                           });
        Button("AddPreset").click();
    }

    int m_iArgumentCount = 0;
    QApplication m_cApplication{m_iArgumentCount, nullptr};
    CTempFolder m_cFolder;
    SRawData m_sRaw;
    std::unique_ptr<CFbxOut> m_pDialog;
};
} // namespace

TEST_F(FbxDialog, EveryFormatKeepsTheSameTitle)
{
    for (const ESceneFormat format :
         {ESceneFormat::FbxBinary, ESceneFormat::ThreeDs, ESceneFormat::Collada})
    {
        EXPECT_EQ(CFbxOut(format).windowTitle(), "Autodesk FBX Exporter (x64)");
    }
}

TEST_F(FbxDialog, APresetStaysChosenUntilOneOfItsControlsChanges)
{
    List("CurrentPreset").setCurrentText("Maya");
    Box("Caps").toggle();
    EXPECT_EQ(Preset(), "Maya");
    const SFbxOptions options = m_pDialog->GetOptions();
    EXPECT_EQ(options.vertexColor, EVertexColor::DiffuseAndOcclusion);
    EXPECT_TRUE(options.textures.separateAlpha && options.textures.allowDetail &&
                options.allowBranchBlending && !options.transToEmissive);
    EXPECT_FALSE(Button("AddPreset").isEnabled() || Button("DeletePreset").isEnabled());

    Box("FlipV").toggle();
    EXPECT_EQ(Preset(), "<Custom>");
    EXPECT_TRUE(m_pDialog->GetOptions().geometry.flipV);
}

TEST_F(FbxDialog, TheUsersPresetsLastUntilDeletedAndBuiltInOnesHeal)
{
    AddPreset("First");
    List("Units").setCurrentText("Meters");
    AddPreset("");
    AddPreset("Metric");
    m_pDialog->Export();
    QSettings().setValue("Presets/4/Name", "Broken");

    Reopen();
    EXPECT_EQ(Preset(), "Metric");
    EXPECT_EQ(List("CurrentPreset").itemText(4), "Maya");
    List("CurrentPreset").setCurrentText("First");
    EXPECT_EQ(m_pDialog->GetOptions().units, EFbxUnits::Feet);
    Button("DeletePreset").click();
    EXPECT_EQ(Preset(), "<Custom>");

    Reopen();
    EXPECT_EQ(List("CurrentPreset").count(), 8);
    List("CurrentPreset").setCurrentIndex(7);
    EXPECT_EQ(m_pDialog->GetOptions().units, EFbxUnits::Meters);
}

TEST_F(FbxDialog, TheCountIncludesJointsSpinesAndRings)
{
    List("LOD").setCurrentText("All");
    for (const auto& [extra, count] :
         {std::pair("Wind", 2), {"Wind+Bones", 10}, {"Spines", 6}, {"Spines+Rings", 18}})
    {
        List("Extra").setCurrentText(extra);
        EXPECT_EQ(m_pDialog->findChild<QLabel*>("ObjectCount")->text().toStdString(),
                  "Object count:" + std::to_string(count));
    }
}

TEST_F(FbxDialog, ControlsAreEnabledOnlyWhereTheyMatter)
{
    EXPECT_FALSE(Box("WindGusting").isEnabled() || List("WindFiles").isEnabled());
    List("Extra").setCurrentText("Wind");
    EXPECT_TRUE(Box("WindGusting").isEnabled() && List("WindFiles").isEnabled());
    List("CacheFormat").setCurrentText("MDD");
    EXPECT_FALSE(List("WindFiles").isEnabled());
    EXPECT_EQ(m_pDialog->GetOptions().wind.strength, m_sRaw.wind.vevozevStrength);

    EXPECT_FALSE(Box("InvertAlpha").isEnabled());
    Box("SeparateAlpha").setChecked(true);
    EXPECT_TRUE(Box("InvertAlpha").isEnabled());
    Box("CopyTextures").setChecked(false);
    EXPECT_FALSE(Box("InvertAlpha").isEnabled() || List("TextureFormat").isEnabled());
    EXPECT_TRUE(List("HeightMap").isEnabled());
}

TEST_F(FbxDialog, CompilerFilesHaveFixedTexturesNoSpinesAndPresetsOfTheirOwn)
{
    AddPreset("Modeler only");
    Reopen(true);
    List("CurrentPreset").setCurrentText("Maya");

    EXPECT_EQ(List("CurrentPreset").count(), 7);
    EXPECT_EQ(List("Extra").itemText(List("Extra").count() - 1), "Bones");
    EXPECT_FALSE(Box("CopyTextures").isEnabled() || Box("SeparateAlpha").isEnabled() ||
                 List("TextureFormat").isEnabled());
}

TEST_F(FbxDialog, AFailedCacheAndAFailedSceneEachGetTheirOwnBox)
{
    for (const auto& [obstacle, text] :
         {std::pair("Oak_fpc", "saving the wind animation"), {"Oak.fbx/file", "saving the file"}})
    {
        std::filesystem::remove(m_cFolder.Path("Oak.fbx"));
        m_cFolder.Write(obstacle, "");
        Reopen();
        List("Extra").setCurrentText("Wind");

        std::vector<std::string> shown;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout,
                         [&]
                         {
                             if (auto* box =
                                     qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             {
                                 shown.push_back(box->text().toStdString());
                                 box->accept();
                             }
                         });
        reader.start(10);
        m_pDialog->show();
        m_pDialog->Export();

        EXPECT_THAT(shown, ElementsAre(HasSubstr(text)));
        EXPECT_FALSE(m_pDialog->WasExported());
    }
}
