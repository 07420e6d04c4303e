#include "core/KivMultiProperty.h"
#include "document/DocumentPaths.h"
#include "generation/CollisionObject.h"
#include "model/UnwrapSettings.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/FullDisk.h"
#include "tests/vevozev/document/DocumentTest.h"

#include <filesystem>

using FileTest = CDocumentTest;

TEST_F(FileTest, ALoadedTreeIsTheOneThatWasSaved)
{
    const CDecimalCommaLocale locale;
    GrowTree();
    Edit(*Document().AddForce(FT_GNARL), "Force:Strength", 0.75f);
    CreateCollisionObject(&Model())->SetShape({.m_bCapsule = true, .m_vecEnd = {0, 0, 4}});
    dynamic_cast<KivMultiProperty&>(Fixture::Property(Named("Limbs"), "Materials:Branch"))
        .SetInstanceCount(3);
    Edit(Named("Limbs"), "Materials:Branch:2:Material", AddMaterial("Moss & <bark>"));
    EditNode(NodeOf("Twigs", 3), 0.5f);
    Delete(NodeOf("Limbs", 2));

    for (const bool compatible : {false, true})
    {
        Edit(Tree(), "File:Maximize compatibility", compatible);
        Edit(Tree(), "File:Use compression", !compatible);
        const std::vector<float> geometry = Geometry();
        ASSERT_GT(geometry.size(), 1000U);
        ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
        EXPECT_EQ(m_cFolder.Read("oak.qpm").starts_with("\x1f\x8b"), !compatible);

        m_cApp.NewDocument();
        ASSERT_TRUE(Document().Load(m_cFolder.Path("oak.qpm")));
        m_cApp.Settle();
        EXPECT_EQ(Document().GetName(), "oak.qpm");
        EXPECT_TRUE(NodeOf("Limbs", 2).IsDeleted());
        EXPECT_EQ(NodeOf("Twigs", 3).GetSizeEdit(), 0.5f);
        EXPECT_TRUE(SameGeometry(Geometry(), geometry));
    }
}

TEST_F(FileTest, SmartSaveLeavesOutWhatGeneratorsMakeAgain)
{
    GrowTree();
    EXPECT_EQ(CountOccurrences(Stored(), "<Node "), 2);
    EditNode(NodeOf("Twigs", 3), 0.5f);
    EXPECT_EQ(CountOccurrences(Stored(), "<Node "), 2 + 3 + 2);
    EXPECT_EQ(CountOccurrences(Stored(), "_node_"), 0);

    Edit(Tree(), "File:Maximize compatibility", true);
    EXPECT_EQ(CountOccurrences(Stored(), "_node_"), 2 + 3 + 6);
}

TEST_F(FileTest, TexturesAreFoundWhenTheFolderHasMoved)
{
    const std::string texture = m_cFolder.Write("old/maps/bark.tga", "");
    const int material = AddMaterial("Bark");
    Model().GetAssets().GetMaterial(material)->Layers[LAYER_DIFFUSE].Filename = texture;
    ASSERT_TRUE(Document().Save(m_cFolder.Path("old/oak.qpm")));
    std::filesystem::rename(m_cFolder.Path("old"), m_cFolder.Path("new"));

    ASSERT_TRUE(Document().Load(m_cFolder.Path("new/oak.qpm")));
    EXPECT_EQ(Model().GetAssets().GetMaterial(material)->Layers[LAYER_DIFFUSE].Filename,
              m_cFolder.Path("new/maps/bark.tga"));

    ASSERT_TRUE(Document().Save(m_cFolder.Write("gift/oak.qpm", ""), true));
    EXPECT_TRUE(std::filesystem::exists(m_cFolder.Path("gift/bark.tga")));
}

TEST_F(FileTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string path = m_cFolder.Path("oak.qpm");
    ASSERT_TRUE(Document().Save(path));
    const std::string old = m_cFolder.Read("oak.qpm");
    const std::vector<std::string> files = m_cFolder.List();
    GrowTree();

    const CFullDisk disk(1000);
    EXPECT_FALSE(Document().Save());
    EXPECT_EQ(TakeMessages(), "<alert>There was an error saving to the file [" + path + "]\n");
    m_cApp.m_bAutosaving = true;
    EXPECT_FALSE(Document().Save(m_cFolder.Path("oak.qbk")));

    EXPECT_TRUE(m_cFolder.Read("oak.qpm") == old);
    EXPECT_EQ(m_cFolder.List(), files);
    EXPECT_EQ(Document().GetName(), "oak.qpm*");
}

TEST_F(FileTest, ADamagedFileIsRefusedAndChangesNothing)
{
    GrowTree();
    const std::string before = Stored();
    const std::string zipped = m_cFolder.Read("stored.qbk");
    const auto expectRefused = [&](bool loaded, const char* message)
    {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(CountOccurrences(TakeMessages(), message), 1) << message;
        EXPECT_TRUE(SameText(Stored(), before));
        EXPECT_EQ(Document().GetName(), "New Arbolix*");
    };
    const auto load = [&](const char* name, const std::string& bytes)
    { return Document().Load(m_cFolder.Write(name, bytes)); };

    expectRefused(Document().Load(m_cFolder.Path("missing.qpm")), "cannot be found");
    expectRefused(load("tree.qrt", before), "compiled Arbolix Model");
    expectRefused(load("empty.qpm", ""), "invalid or corrupt");
    expectRefused(load("cut.qpm", zipped.substr(0, zipped.size() - 20)), "invalid or corrupt");
    expectRefused(load("cut.qpm", before.substr(0, before.size() / 2)), "invalid or corrupt");
    expectRefused(load("other.qpm", "<Other><Window/></Other>"), "not a valid Arbolix file");
    expectRefused(load("template.qpm", "<Arbolix/>"), "not a valid Arbolix file");
    expectRefused(LoadAltered("Generator Type=\"Tree\"", "Generator"), "invalid or corrupt");
    expectRefused(LoadAltered("Node Type=\"Tree\"", "Node"), "invalid or corrupt");
    expectRefused(LoadAltered("<GeneratorGUID>....", "<GeneratorGUID>"), "invalid or corrupt");
}

TEST_F(FileTest, WhatCannotBeRightIsMendedOnReading)
{
    GrowTree();
    ASSERT_TRUE(LoadAltered("<TextureSize>2048", "<TextureSize>2000000000"));
    EXPECT_EQ(SUnwrapSettings::Get().TextureSize, 8192U);
    ASSERT_TRUE(LoadAltered("<Suffix>_Unwrapped", "<Suffix>/../..\\x"));
    EXPECT_EQ(std::exchange(SUnwrapSettings::Get(), {}).Suffix, "....x");
    ASSERT_TRUE(LoadAltered("<Samples>10", "<Samples>-4"));
    EXPECT_EQ(Model().GetAoSettings().m_nSamples, 1);
    ASSERT_TRUE(LoadAltered("<BlurPercentage>.*</BlurPercentage>", "<Blur>25</Blur>"));
    EXPECT_EQ(Model().GetAoSettings().m_fBlurPercentage, 0.25f);
    ASSERT_TRUE(LoadAltered("Version=\"7\"", "Version=\"6.5\""));
    EXPECT_TRUE(Stored().starts_with("<Arbolix Version=\"6.5\">"));

    ASSERT_TRUE(LoadAltered("<MultiPropertyChildren>\\d+", "<MultiPropertyChildren>-5"));
    ASSERT_TRUE(LoadAltered("<MultiPropertyChildren>\\d+", "<MultiPropertyChildren>2000000000"));
    EXPECT_EQ(CountOccurrences(TakeMessages(), "cannot have 2000000000 entries"), 1);

    ASSERT_TRUE(LoadAltered("(0:Material</Name>\\s*<Value>)0", "$0177"));
    EXPECT_EQ(Fixture::Property(Named("Trunk"), "Materials:Branch:0:Material").GetInt(), 0);

    ASSERT_TRUE(LoadAltered("(Spine:Length</Name>\\s*<Value>)[^<]*", "$0142"));
    ASSERT_TRUE(LoadAltered("<SplineProperty>(\\s*<Name>Spine:Length</Name>[^]*?)</SplineProperty>",
                            "<Property>$1</Property>"));
    const CSplineProperty& length = Fixture::Curve(Named("Trunk"), "Spine:Length");
    EXPECT_EQ(length.Evaluate(0.1f, nullptr, false), 42.0f);
}

TEST_F(FileTest, ALinkThatClosesALoopIsLeftOut)
{
    GrowTree();
    CLink* const loop = CreateLink(&Model(), nullptr, nullptr);
    loop->SetSource(&Named("Twigs"));
    loop->SetTarget(&Named("Trunk"));
    ASSERT_TRUE(Document().Save(m_cFolder.Path("loop.qpm")));

    m_cApp.NewDocument();
    ASSERT_TRUE(Document().Load(m_cFolder.Path("loop.qpm")));
    m_cApp.Settle();
    EXPECT_EQ(CountOccurrences(TakeMessages(), "from [Twigs] to [Trunk] would make a loop"), 1);
    EXPECT_EQ(Named("Twigs").GetNodeCount(), 6);
}

TEST_F(FileTest, AnIncrementalSaveNeverOverwrites)
{
    EXPECT_FALSE(Document().SaveIncremental());
    EXPECT_EQ(CountOccurrences(TakeMessages(), "no current save file"), 1);

    ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
    EXPECT_TRUE(Document().SaveIncremental());
    EXPECT_EQ(Document().GetName(), "oak_001.qpm");

    m_cFolder.Write("oak_002.qpm", "precious");
    EXPECT_FALSE(Document().SaveIncremental());
    EXPECT_EQ(CountOccurrences(TakeMessages(), "already exists"), 1);
    EXPECT_EQ(m_cFolder.Read("oak_002.qpm"), "precious");
}

TEST(DocumentPaths, CountsVersions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"oak_001.qpm", "oak_002.qpm"},
        {"oak_v2.qpm", "oak_v2_001.qpm"},
        {"oak_999.qpm", "oak_1000.qpm"},
        {"oak_.qpm", "oak_001.qpm"},
        {"oak_00009.qpm", "oak_010.qpm"},
        {"a_1.b/oak", "a_1.b/oak_001."},
        {"oak_99999999999.qpm", "oak_100000000000.qpm"}};
    for (const auto& [path, next] : cases)
    {
        EXPECT_EQ(MakeIncrementedPath(path), next);
    }
}

TEST(DocumentPaths, ResolvesPathsFromAnySystem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"../maps/bark.png", "/art/maps/bark.png"}, {"maps\\bark.png", "/art/oak/maps/bark.png"},
        {"/maps/bark.png", "/maps/bark.png"},       {"C:\\bark.png", "C:/bark.png"},
        {"at 10:30.png", "/art/oak/at 10:30.png"},  {"*bark.png", "bark.png"}};
    for (const auto& [stored, path] : cases)
    {
        EXPECT_EQ(MakePathAbsolute(stored, "/art/oak"), path);
    }
    EXPECT_EQ(MakePathRelative("/art/maps/bark.png", "/art/oak"), "../maps/bark.png");
    EXPECT_EQ(MakePathRelative("C:/bark.png", "/art/oak"), "C:/bark.png");
}
