/*
 * Writes materials, shaders, layers, render data, views and whole documents into memory, parses
 * the bytes into a tree of chunks and compares chunk IDs, levels and a text form of the values.
 * Reading is tested with bytes put together by hand, altered after writing or written by the same
 * test. The value header and the chunk header are taken from the file first, since a node's Read
 * is given the ID and level found there. In the text form a letter marks the type, as in b1 or
 * i25, and 110008/7{...} is chunk 110008 at level 7.
 */
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/scene/RenderData.h"
#include "c4d_exporter/document/scene/Views.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

using namespace c4d;
using testing::ElementsAre;

namespace
{
// The 1 given to WriteInChunk becomes the ID of the outer chunk, so the node's own chunks lie one
// step below it. A parse that fails makes value() throw, which fails the test.
std::string DescribeNode(BaseList2D& node, int32_t chunk)
{
    const std::optional<SChunkValue> tree =
        ParseChunkTree(WriteToBytes([&](HyperFile& file) { node.WriteInChunk(file, 1); }));
    return tree.value().Chunk(1).Chunk(chunk).Describe();
}

/// Reads the one chunk that `write` puts into a file into the node.
bool ReadInto(PrivateChunk& node, const FileWriter& write)
{
    // Both headers have to be taken before Read, and the && chain stops at the first step that
    // fails. IsGood comes last so that an error met during Read counts as well.
    CReadFile file(WriteToBytes(write));
    ValueCode code = {};
    int32_t id = 0;
    int32_t level = 0;
    return file.ReadValueHeader(code) && file.ReadChunkHeader(id, level) &&
           node.Read(file, id, level) && file.IsGood();
}
} // namespace

TEST(Material, WritesItsChannelsAndPreview)
{
    Material material;
    material.SetChannelState(2, true);
    // The record holds channels 0 to 13, so 14 has no place in it and leaves no trace.
    material.SetChannelState(14, true);
    const std::string channels = DescribeNode(material, BaseMaterial::c_iStandardType);
    std::string expected;
    // Channel 2 was switched on above; 0 and 8 are on in a new material. An empty chunk 5899
    // follows each state.
    for (const bool on : {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0})
    {
        expected += std::string(expected.empty() ? "" : " ") + (on ? "b1" : "b0") + " 5899/0{}";
    }
    EXPECT_EQ(channels, expected);
    EXPECT_TRUE(material.HasFlags(BaseMaterial::c_iFlagNoPreview));
    EXPECT_EQ(DescribeNode(material, 110012), R"("" image:0 image:0 image:0 b0)");
    // This asks for a position, not an ID, so it pins the order in which the default parameters
    // stand in the container.
    EXPECT_EQ(material.GetDataInstance().GetIdAt(22), 8000);
}

TEST(Material, ReadsTheFixedSettingsOfTheOldestFiles)
{
    // Level 4: thirteen channel states, then the settings in their fixed order, and a value of a
    // later layout that the reader passes over.
    const std::string bytes = WriteToBytes(
        [](HyperFile& file)
        {
            file.WriteChunkStart(BaseMaterial::c_iStandardType, 4);
            for (int channel = 0; channel < 13; ++channel)
            {
                // Just the last of the thirteen is on, so a reader that took one state too few or
                // too many would be noticed.
                file.WriteBool(channel == 12);
            }
            // The record carries no parameter IDs: a value's place decides where it goes, and the
            // C++ type of each argument decides how it is stored. Changing a type or the order
            // would shift the meaning of what follows.
            file.WriteValues(false, true, 1.0, 2.0, 3.0, 4.0, 50.0, false, Vector{0.1, 0.2, 0.3},
                             false, true, false, 8.0, 5.0, int32_t{2}, 6.0, 7.0, 8.0, 9.0, 10.0,
                             false, 11.0, 12.0);
            file.WriteValues(true, false, false, GeContainer{}, true, int32_t{99});
            file.WriteChunkEnd();
        });
    Material material;
    CReadFile file(bytes);
    file.SetFileVersion(7000);
    ValueCode code = {};
    int32_t id = 0;
    int32_t level = 0;
    ASSERT_TRUE(file.ReadValueHeader(code) && file.ReadChunkHeader(id, level));
    ASSERT_TRUE(material.Read(file, id, level));
    EXPECT_TRUE(file.IsGood());

    EXPECT_FALSE(material.GetChannelState(0));
    EXPECT_TRUE(material.GetChannelState(12));
    const GeContainer& parameters = material.GetDataInstance();
    const std::pair<int32_t, int32_t> switches[] = {
        {1003, 0}, {1004, 1}, {1010, 0}, {1012, 0}, {1013, 1}, {1014, 0}, {1024, 0},
        {1000, 1}, {1001, 0}, {1002, 0}, {1027, 1}, {1018, 2}, {1028, 0}, {3210, 0}};
    for (const auto& [parameter, expected] : switches)
    {
        // The default of -1 tells a parameter that is missing from one that is stored as 0.
        EXPECT_EQ(parameters.GetInt32(parameter, -1), expected) << parameter;
    }
    // The percentage and the cube of the old record become today's values.
    EXPECT_EQ(parameters.GetFloat(1009), 0.5);
    // The 50.0 written above was taken as 50 percent, hence 0.5, and the 8.0 as the cube of 2.0.
    EXPECT_EQ(parameters.GetFloat(1016), 2.0);
    EXPECT_EQ(parameters.GetFloat(1005), 1.0);
    EXPECT_EQ(parameters.GetFloat(1026), 12.0);
    EXPECT_EQ(parameters.GetVector(1011), (Vector{0.1, 0.2, 0.3}));
}

TEST(BaseMaterial, PlaceholdersWriteThePluginsName)
{
    // The type on disk differs from the type in memory: such a material is stored under the
    // placeholder type, and chunk 110064 keeps the real type and a name. Type 4 comes out with the
    // plain name Mat.
    const std::unique_ptr<BaseMaterial> hair = BaseMaterial::Alloc(1017730);
    EXPECT_EQ(hair->GetType(), 1017730);
    EXPECT_EQ(hair->GetDiskType(), BaseMaterial::c_iPlaceholderType);
    EXPECT_EQ(DescribeNode(*hair, 110064), R"(i1017730 i0 "Hair Mat")");
    EXPECT_EQ(DescribeNode(*BaseMaterial::Alloc(4), 110064), R"(i4 i0 "Mat")");
}

TEST(BaseMaterial, CopiesThePreviewUnlessAsked)
{
    Material source;
    source.GetPreview().SetEncodedBytes({1, 2, 3});
    Material kept;
    kept.GetPreview().SetEncodedBytes({9});
    // With the flag the target keeps its own preview. This copy has to come first, since the
    // second one replaces the 9 it is known by.
    ASSERT_TRUE(source.CopyTo(kept, CopyNoPreview, nullptr));
    EXPECT_THAT(kept.GetPreview().GetEncodedBytes(), ElementsAre(9));
    ASSERT_TRUE(source.CopyTo(kept, 0, nullptr));
    EXPECT_THAT(kept.GetPreview().GetEncodedBytes(), ElementsAre(1, 2, 3));
}

TEST(BaseShader, WritesItsDataChunkAtTheLevelOfItsType)
{
    for (const auto& [type, level] : {std::pair{1012161, 5}, {1012166, 6}, {5833, 0}})
    {
        BaseShader shader(type);
        const std::optional<SChunkValue> tree =
            ParseChunkTree(WriteToBytes([&](HyperFile& file) { shader.WriteInChunk(file, 1); }));
        EXPECT_EQ(tree.value().Chunk(1).Chunk(BaseShader::c_iDataChunk).m_iLevel, level);
    }

    // A shader made without a type takes the filename as a path value, while a layer shader
    // ignores the call and its container stays empty.
    BaseShader bitmap;
    bitmap.SetBitmapFilename(FilePath::FromText("bark.png"));
    EXPECT_EQ(bitmap.GetDataInstance().Find(BaseShader::c_iBitmapFile).GetTypeCode(),
              DataType::FilePath);
    BaseShader layers(BaseShader::c_iLayerType);
    layers.SetBitmapFilename(FilePath::FromText("bark.png"));
    EXPECT_TRUE(layers.GetDataInstance().IsEmpty());
}

TEST(LayerObject, WritesItsFirstSwitchLast)
{
    LayerObject layer;
    // The first switch, turned on here, ends up as the b1 after the colour, and the second, turned
    // off, as the leading b0.
    layer.SetParameterById(LayerObject::c_iFirstSwitch, int32_t{1});
    layer.SetParameterById(LayerObject::c_iFirstSwitch + 1, int32_t{0});
    EXPECT_EQ(DescribeNode(layer, LayerObject::c_iSettingsChunk),
              "b0 b1 b1 b0 b1 b1 b1 b1 v(1 1 1) b1");
}

TEST(LayerObject, SkipsSettingsOfANegativeLevel)
{
    // Every switch on and the colour (2, 2, 2), which level 1 would take.
    std::string settings = "01 0001AEE9 FFFFFFFF";
    // The start above names chunk 110313 (0001AEE9) with the level FFFFFFFF, which is -1 as a
    // signed number. Each switch is a type byte 15 and the value 01.
    for (int index = 0; index < 8; ++index)
    {
        settings += " 1501";
    }
    settings += " 17";
    // As a big-endian double, 4000000000000000 is 2.0.
    for (int component = 0; component < 3; ++component)
    {
        settings += "4000000000000000";
    }
    CReadFile file(MakeFile(settings + " 1501 02"));
    LayerObject layer;
    int32_t id = 0;
    int32_t level = 0;
    ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
    // A negative level is not an error: the values are passed over, the file reports no fault, and
    // the layer keeps what a new one has.
    layer.Read(file, id, level);
    EXPECT_EQ(file.GetError(), FileError::None);
    LayerObject fresh;
    EXPECT_EQ(DescribeNode(layer, LayerObject::c_iSettingsChunk),
              DescribeNode(fresh, LayerObject::c_iSettingsChunk));
}

TEST(LayerObject, NestsChildrenInTwoListChunksAndShadersInOne)
{
    // A chain of three: each child's chunk lies in its parent's, ahead of the parent's settings.
    LayerObject layer;
    // InsertUnderLast takes ownership and hands back a plain pointer to the inserted child, so the
    // next level can be hung below it.
    BaseList2D* const childLayer =
        BaseShader::InsertUnderLast(std::make_unique<LayerObject>(), layer);
    BaseShader::InsertUnderLast(std::make_unique<LayerObject>(), *childLayer);
    BaseShader shader;
    BaseList2D* const childShader =
        BaseShader::InsertUnderLast(std::make_unique<BaseShader>(), shader);
    BaseShader::InsertUnderLast(std::make_unique<BaseShader>(), *childShader);

    const auto chunks = [](BaseList2D& node)
    {
        // The lambda returns a copy of the chunk, which outlives the parsed tree it is taken from.
        return ParseChunkTree(WriteToBytes([&](HyperFile& file) { node.WriteInChunk(file, 1); }))
            .value()
            .Chunk(1);
    };
    const SChunkValue layers = chunks(layer);
    EXPECT_THAT(layers.ChunkIds(), ElementsAre(110050, 110069, c_iListChunk, 110313));
    // A layer's children sit in a list chunk of the layer, which holds the list chunk of the list
    // itself, so the same ID is taken twice.
    const SChunkValue& child =
        layers.Chunk(c_iListChunk).Chunk(c_iListChunk).Chunk(LayerObject::c_iType);
    EXPECT_THAT(child.ChunkIds(), ElementsAre(110050, 110069, c_iListChunk, 110313));
    const SChunkValue& grandchild =
        child.Chunk(c_iListChunk).Chunk(c_iListChunk).Chunk(LayerObject::c_iType);
    // A layer without children writes no list chunk.
    EXPECT_THAT(grandchild.ChunkIds(), ElementsAre(110050, 110069, 110313));

    const SChunkValue shaders = chunks(shader);
    EXPECT_THAT(shaders.ChunkIds(), ElementsAre(110050, 110069, 110064, c_iListChunk));
    // Shaders use one list chunk, after their data chunk 110064, and store a child under the fixed
    // element ID instead of its type.
    const SChunkValue& childData = shaders.Chunk(c_iListChunk).Chunk(RootShader::c_iElementChunk);
    EXPECT_THAT(childData.ChunkIds(), ElementsAre(110050, 110069, 110064, c_iListChunk));
    EXPECT_THAT(childData.Chunk(c_iListChunk).Chunk(RootShader::c_iElementChunk).ChunkIds(),
                ElementsAre(110050, 110069, 110064));
}

TEST(LayerObject, CopiesAppendTheChildrenToThoseThere)
{
    LayerObject source;
    BaseShader::InsertUnderLast(std::make_unique<LayerObject>(), source)
        ->SetName(WideString::FromText("b"));
    LayerObject copy;
    BaseShader::InsertUnderLast(std::make_unique<LayerObject>(), copy)
        ->SetName(WideString::FromText("a"));
    // CopyTo does not empty the target first: the child a stays and the copy of b goes in behind
    // it. A second copy would therefore add another b.
    ASSERT_TRUE(source.CopyTo(copy, 0, nullptr));
    std::string names;
    for (const LayerObject& child : copy.GetChildren())
    {
        names += child.GetName().ToText();
    }
    EXPECT_EQ(names, "ab");
}

TEST(RenderData, UpgradesTheSamplesOfOldFiles)
{
    // The counts of a damaged file come out within the bounds, as the sanitizers watch.
    for (const auto& [samples, upgraded] : {std::pair{100, 171}, {-5, 1}, {INT32_MAX, 10000}})
    {
        // The count is raised to at least 1 and held to at most 10000, so -5 and INT32_MAX end at
        // the bounds; 100 becomes 171, which shows that ordinary counts are converted too.
        GeContainer settings = {{5100, int32_t{1}}, {5126, int32_t{1}}, {5128, samples}};
        RenderData::UpgradeOldSettings(settings, true);
        EXPECT_EQ(settings.GetInt32(5128), upgraded) << samples;
        EXPECT_EQ(settings.Find(5129).GetTypeCode(), DataType::Float);
        EXPECT_EQ(settings.GetInt32(5131), 1);
    }

    // Here the count stays at 100, yet 5131 is still filled in, with 2 in place of 1.
    GeContainer newer = {{5124, int32_t{1}}, {5128, int32_t{100}}};
    RenderData::UpgradeOldSettings(newer, false);
    EXPECT_EQ(newer.GetInt32(5128), 100);
    EXPECT_EQ(newer.GetInt32(5131), 2);
}

TEST(BaseDrawPref, ReadsWhatItsLevelHolds)
{
    BaseDrawPref written;
    written.m_bSwitch4 = true;
    // Four different numbers show where each mode goes: the file holds the first and the last
    // together, then a switch, then the second and third.
    written.m_aModes = {7, 8, 9, 10};
    written.m_cDirection = {1.0, 0.0, 0.0};
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { written.Write(file); }),
              R"(110008/7{b0 b1 b1 i0 i0 b1 b1 b1 b1 b1 b0 f0 f0 f800 f600 p"" b0 v(1 0 0) b1 )"
              "i0 i7 i10 b0 i8 i9}");

    // Cut to level 3: the direction is read, what follows keeps its value.
    std::string bytes = WriteToBytes([&](HyperFile& file) { written.Write(file); });
    // The nine bytes are the chunk start, the ID 110008 and a level of four bytes, high byte
    // first. Offset 8 is the low byte of the level, so 7 becomes 3 while the values behind it stay
    // in the bytes.
    bytes[bytes.find(FromHex("01 00 01 AD B8 00 00 00 07")) + 8] = 3;
    CReadFile file(bytes);
    ValueCode code = {};
    int32_t id = 0;
    int32_t level = 0;
    ASSERT_TRUE(file.ReadValueHeader(code) && file.ReadChunkHeader(id, level));
    BaseDrawPref read;
    ASSERT_TRUE(read.Read(file, id, level));
    EXPECT_EQ(read.m_cDirection, written.m_cDirection);
    EXPECT_FALSE(read.m_bSwitch4);
    EXPECT_EQ(read.m_aModes, BaseDrawPref().m_aModes);
}

TEST(DocumentPref, ReadsNoTimeBeforeTheEarliest)
{
    DocumentPref prefs;
    ASSERT_TRUE(ReadInto(prefs,
                         [](HyperFile& file)
                         {
                             file.WriteChunkStart(DocumentPref::c_iChunk, 0);
                             // A chunk of level 0 ends after four switches. The first time, -700
                             // seconds, lies below the limit and is raised to -600.
                             file.WriteValues(int32_t{0}, int32_t{25},
                                              BaseTime::FromSeconds(-700.0), BaseTime(), BaseTime(),
                                              BaseTime(), true, true, false, false);
                             file.WriteChunkEnd();
                         }));
    EXPECT_EQ(prefs.GetFramesPerSecond(), 25);
    EXPECT_EQ(prefs.GetMinTime(), BaseTime::FromSeconds(-600.0));
    // The four switches read land in places 1 to 4; place 0 is not part of this level and is 0.
    EXPECT_THAT(prefs.m_aFlags, ElementsAre(0, 1, 1, 0, 0));
    // The chunk was read at level 0 but is written at level 4, so the values that level 0 lacks
    // follow with their defaults.
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { prefs.Write(file); }),
              "110015/4{i0 i25 t(-600 1) t(0 1) t(0 1) t(0 1) b1 b1 b0 b0 f1 b0 b0 b0}");
}

TEST(Material, MakesEachBitmapShaderOnce)
{
    Material material;
    constexpr int32_t c_iColorShader = 8000;
    BaseList2D* const shader =
        material.MakeBitmapShader(c_iColorShader, FilePath::FromText("a.png"));
    // A second call for the same parameter returns the shader already made for it and leaves its
    // file alone: a.png stays and b.png is dropped.
    EXPECT_EQ(material.MakeBitmapShader(c_iColorShader, FilePath::FromText("b.png")), shader);
    EXPECT_EQ(material.GetShaders().GetCount(), 1u);
    EXPECT_EQ(shader->GetDataInstance().Find(BaseShader::c_iBitmapFile).GetFilePath(),
              FilePath::FromText("a.png"));

    BaseShader* const layers = material.MakeShader(8007, BaseShader::c_iLayerType);
    EXPECT_EQ(material.GetDataInstance().GetLink(8007), layers);
    EXPECT_EQ(material.GetShaders().GetLast(), layers);
}

TEST(RenderData, WritesItsListsAndReadsThemBackWithTheViews)
{
    BaseDocument document;
    RenderData& settings = *document.GetRenderData().GetFirst();
    settings.GetSettings().SetInt32(1, 2);
    BaseShader::InsertUnderLast(std::make_unique<RenderData>(), settings)
        ->SetName(WideString::FromText("child"));
    // The post and the panel are filled before they are moved into their lists, since the unique
    // pointer is empty afterwards.
    auto post = std::make_unique<BaseVideoPost>(1234);
    post->GetSettings().SetInt32(3, 4);
    settings.GetVideoPosts().AppendChunk(std::move(post));
    settings.GetMultipasses().AppendChunk(std::make_unique<MultipassObject>());
    auto panel = std::make_unique<ViewPanel>();
    panel->GetSettings().SetInt32(5, 6);
    panel->GetDraws().AppendChunk(std::make_unique<BaseDraw>());
    document.GetViewPanels().AppendChunk(std::move(panel));

    const auto write = [](BaseDocument& written)
    { return WriteToBytes([&](HyperFile& file) { written.Write(file); }); };
    const std::string bytes = write(document);
    const SChunkValue tree = ParseChunkTree(bytes).value().Chunk(BaseDocument::c_iType);

    // The child sits in the render data's list chunk and in that of its list; the video posts and
    // multipasses each in a chunk of their own, under their fixed element IDs.
    const SChunkValue& data = tree.Chunk(110106).Chunk(c_iListChunk).Chunk(RenderData::c_iType);
    // Chunks 110130 and 300001049 appear because this render data has a video post and a
    // multipass; the child below has neither and writes neither chunk.
    EXPECT_THAT(data.ChunkIds(),
                ElementsAre(110050, 110069, c_iListChunk, 110130, 300001049, 300001047));
    EXPECT_THAT(data.Chunk(c_iListChunk).Chunk(c_iListChunk).Chunk(RenderData::c_iType).ChunkIds(),
                ElementsAre(110050, 110069, 300001047));
    const SChunkValue& videoPost =
        data.Chunk(110130).Chunk(c_iListChunk).Chunk(BaseVideoPost::c_iDiskType);
    EXPECT_THAT(videoPost.ChunkIds(), ElementsAre(110050, 110069, 110064, 300001060));
    EXPECT_EQ(videoPost.Chunk(110064).Describe(), R"(i1234 i0 "")");
    const SChunkValue& pass =
        data.Chunk(300001049).Chunk(c_iListChunk).Chunk(MultipassObject::c_iType);
    EXPECT_THAT(pass.ChunkIds(), ElementsAre(110050, 110069, MultipassObject::c_iType));

    const SChunkValue& view = tree.Chunk(110123).Chunk(c_iListChunk).Chunk(ViewPanel::c_iType);
    EXPECT_THAT(view.ChunkIds(), ElementsAre(110050, 110069, 110124, ViewPanel::c_iType));
    const SChunkValue& draw = view.Chunk(110124).Chunk(c_iListChunk).Chunk(BaseDraw::c_iType);
    EXPECT_THAT(draw.ChunkIds(), ElementsAre(110050, 110069, 110008, 110305));
    // The two angles near the end of this chunk are radians: 0.785 is 45 degrees and -0.349 is -20
    // degrees. The camera's parameters between the compared start and end are left out.
    EXPECT_EQ(draw.Chunk(110305).m_iLevel, 2);
    // An empty name, the camera's parameters, its placement and two links.
    EXPECT_THAT(draw.Chunk(110305).Describe(),
                testing::AllOf(testing::StartsWith(R"("" 132/1{)"),
                               testing::EndsWith("} v(600.0001 300 -600) v(1 1 1) "
                                                 "v(0.7853981633974483 -0.3490658503988659 0) "
                                                 "link:0 link:0")));

    BaseDocument read;
    CReadFile file(bytes);
    ASSERT_TRUE(read.ReadDocument(file) && file.IsGood());
    RenderData& readSettings = *read.GetRenderData().GetFirst();
    EXPECT_EQ(readSettings.GetSettings(), settings.GetSettings());
    // ASSERT stands here because the next line follows the pointer, and EXPECT would carry on with
    // a null one.
    ASSERT_NE(readSettings.GetChildren().GetFirst(), nullptr);
    EXPECT_EQ(readSettings.GetChildren().GetFirst()->GetName().ToText(), "child");
    ASSERT_NE(readSettings.GetVideoPosts().GetFirst(), nullptr);
    EXPECT_EQ(readSettings.GetVideoPosts().GetFirst()->GetType(), 1234);
    EXPECT_EQ(readSettings.GetVideoPosts().GetFirst()->GetSettings().GetInt32(3), 4);
    EXPECT_NE(readSettings.GetMultipasses().GetFirst(), nullptr);
    ViewPanel* const readPanel = read.GetViewPanels().GetFirst();
    ASSERT_NE(readPanel, nullptr);
    EXPECT_EQ(readPanel->GetSettings().GetInt32(5), 6);
    ASSERT_NE(readPanel->GetDraws().GetFirst(), nullptr);
    EXPECT_EQ(readPanel->GetDraws().GetFirst()->GetCamera().GetTransform().m_cLocalPosition,
              (Vector{600.0001, 300.0, -600.0}));

    // Written again, or cloned, the lists come out as they went in; a grandchild comes along too.
    const SChunkValue again = ParseChunkTree(write(read)).value().Chunk(BaseDocument::c_iType);
    EXPECT_EQ(again.Chunk(110106).Describe(), tree.Chunk(110106).Describe());
    EXPECT_EQ(again.Chunk(110123).Describe(), tree.Chunk(110123).Describe());
    const std::unique_ptr<BaseList2D> clone = document.GetClone(0, nullptr);
    ASSERT_NE(clone, nullptr);
    const SChunkValue cloned = ParseChunkTree(write(static_cast<BaseDocument&>(*clone)))
                                   .value()
                                   .Chunk(BaseDocument::c_iType);
    EXPECT_EQ(cloned.Chunk(110106).Describe(), tree.Chunk(110106).Describe());
    EXPECT_EQ(cloned.Chunk(110123).Describe(), tree.Chunk(110123).Describe());

    // The grandchild is added after the comparisons above, since the tree they use was written
    // without it.
    BaseShader::InsertUnderLast(std::make_unique<RenderData>(), *settings.GetChildren().GetFirst());
    const std::unique_ptr<BaseList2D> deep = settings.GetClone(0, nullptr);
    ASSERT_NE(deep, nullptr);
    const RenderData* const child = static_cast<RenderData&>(*deep).GetChildren().GetFirst();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetName().ToText(), "child");
    EXPECT_NE(child->GetChildren().GetFirst(), nullptr);
    // The list in the clone must name the cloned child as its owner; a pointer to the source's
    // child would dangle once the source is gone.
    EXPECT_EQ(child->GetChildren().GetOwner(), child);
    const std::unique_ptr<BaseList2D> shallow = settings.GetClone(CopyNoChildren, nullptr);
    EXPECT_TRUE(static_cast<RenderData&>(*shallow).GetChildren().IsEmpty());
}
