/*
 * Checks how a wind travels from one fan to another by file and by clipboard, and what an exporter
 * reads back from the written wind. The fixture gives the source in a second model and the test's
 * own fan different settings, so it is clear what came over and what stayed. An import keeps the
 * receiving fan's strength and rotation, while a paste brings the strength along. The path must be
 * set in the application object before an import or export.
 */
#include "common_source/RawData.h"
#include "document/ObjectWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/wind/FanTest.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

class WindFiles : public CFanTest
{
protected:
    /// Another model's wind, in which all that travels and all that stays is unusual.
    WindFiles()
    {
        CFan& source = *other.GetFan();
        Set(source, "Settings:Strength", 0.9f);
        Set(source, "Leaf Motion:Tumble 2:Roll:Enabled", true);
        Set(source, "Leaf Motion:Tumble 2:Roll:Speed", 7.0f);
        Curve(source, "Global Motion:Distance").SetProfileSpline(KivCurvePreset::Max);
        // The source is turned by 180 degrees and the receiving fan by 30, so a rotation that came
        // along by mistake would be noticed.
        source.SetRotation({c_vecUnitZ, 180.0f});

        SetWind("Presets:Style", STYLE_PALM);
        SetWind("Settings:Enabled", true);
        Fan().SetRotation(rotation);
    }

    void ExpectTheOtherWind()
    {
        // The receiving fan was set to Palm, so Custom can only have come from the source, which
        // never left the style of a new fan.
        EXPECT_EQ(Int("Presets:Style"), STYLE_CUSTOM);
        EXPECT_TRUE(Options().contains("LEAF_ROLL_2"));
        EXPECT_EQ(Params().leafGroups[1].rollSpeed, 7.0f);
        EXPECT_NEAR(Params().globalDistance[0], 0.5f, 1e-5f);
        EXPECT_EQ(Fan().GetRotation(), rotation);
        EXPECT_TRUE(Fan().IsWindEnabled());
    }

    const KivVec4 rotation = {c_vecUnitZ, 30.0f};
    CTreeModel other;
    CTempFolder folder;
};

TEST_F(WindFiles, AnImportKeepsStrengthAndDirection)
{
    m_cApp.m_strChosenFile = folder.Path("storm.qwd");
    other.GetFan()->SetHidden(true);
    other.GetFan()->ExportWind();
    EXPECT_TRUE(folder.Read("storm.qwd").starts_with("<ArbolixWind_v6>"));

    SetWind("Wind Commands:Import...", true);
    ExpectTheOtherWind();
    EXPECT_TRUE(Fan().IsHidden()) << "the fan is read as the document reads it";
    // 0.25 is the receiving fan's own default; the source's 0.9 must not arrive.
    EXPECT_EQ(State().GetStrengths().m_fTarget, 0.25f);
    EXPECT_EQ(m_cApp.m_vUndoSteps.back().m_strLabel, "wind parameter import");
}

TEST_F(WindFiles, AnImportTakesTheFanOfACompressedModelDocumentToo)
{
    // Only the fan under the root is looked for, whatever the root is called.
    KivMasterXMLInterface document;
    WriteRootElement(other, document);
    WriteObject(*other.GetFan(), document);
    m_cApp.m_strChosenFile = folder.Path("other.qpm");
    ASSERT_TRUE(document.Save(m_cApp.m_strChosenFile, true));
    // These two bytes open every gzip file, which proves that the document was really written
    // compressed.
    ASSERT_EQ(folder.Read("other.qpm").substr(0, 2), "\x1f\x8b");

    Fan().ImportWind();
    ExpectTheOtherWind();
    EXPECT_EQ(State().GetStrengths().m_fTarget, 0.25f);
}

TEST_F(WindFiles, APasteBringsTheStrengthAlongAndCanBeRepeated)
{
    other.GetFan()->CopyWind();
    EXPECT_TRUE(CFan::HasWindClipboard());
    EXPECT_TRUE(Property(*other.GetFan(), "Wind Commands:Paste").IsEnabled());
    for (int paste = 0; paste < 2; ++paste)
    {
        // The strength is changed before each round, so 0.9 can only come from the paste. The
        // second round shows that pasting does not empty the clipboard.
        SetWind("Settings:Strength", 0.1f);
        Fan().PasteWind();
        ExpectTheOtherWind();
        EXPECT_EQ(State().GetStrengths().m_fTarget, 0.9f);
    }
}

TEST_F(WindFiles, AFailureNamesTheFileAndChangesNothing)
{
    const SWindParams before = Params();
    // Three ways to fail: a file that does not exist, one whose elements are never closed, and a
    // well-formed one that contains no fan.
    for (const std::string& path :
         {folder.Path("missing.qwd"), folder.Write("cut.qwd", "<ArbolixWind_v6><Fan>"),
          folder.Write("other.qwd", "<Other><Light/></Other>")})
    {
        m_cApp.m_strChosenFile = path;
        Fan().ImportWind();
        EXPECT_TRUE(m_cApp.Printed(path));
        EXPECT_EQ(Params(), before);
    }

    // The folder in this path does not exist, so the export cannot create the file and has to
    // report its name.
    m_cApp.m_strChosenFile = folder.Path("no folder/wind.qwd");
    Fan().ExportWind();
    EXPECT_TRUE(m_cApp.Printed(m_cApp.m_strChosenFile));
}

TEST_F(WindFiles, TheExportersReadWhatTheFanComputed)
{
    KivMasterXMLInterface xml;
    xml.New("ArbolixRaw");
    State().WriteXml(xml);
    ASSERT_TRUE(xml.Save(folder.Path("raw.xml"), false));

    SRawData raw;
    ASSERT_TRUE(raw.Read(folder.Path("raw.xml")));
    EXPECT_EQ(raw.wind.effectOptions, State().GetEffectOptions());
    EXPECT_NEAR(raw.wind.globalDistance[2], Params().globalDistance[2], 1e-6f);
    EXPECT_FLOAT_EQ(raw.wind.leafGroups[0].rollSeparation, 5e-5f);
    // The fan is turned by 30 degrees about z, and the y part of its direction is the sine of
    // that, 0.5.
    EXPECT_NEAR(raw.wind.vevozevDirection.y, 0.5f, 1e-5f);
}

} // namespace
