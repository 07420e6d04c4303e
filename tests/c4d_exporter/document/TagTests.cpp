/*
 * Checks how tags keep their data and how it passes to and from the bytes of a scene file. The
 * writing tests fill a tag, and DescribeData writes it, parses the bytes into a chunk tree and
 * prints the tag's own chunk as text to compare. The reading tests build a chunk from hex digits,
 * take its start code and header off the file, and hand the id and level to the tag. There both
 * the returned flag and the file's error count, since a tag can turn a chunk down without spoiling
 * the file.
 */
#include "c4d_exporter/document/nodes/PointTags.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/tags/DisplayTag.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace c4d;
using testing::ElementsAre;

namespace
{
/// The tag's own chunk, behind its common part: that of its type, or `id`.
std::string DescribeData(BaseTag& tag, int32_t id = 0)
{
    // If the bytes do not parse, the optional is empty and value() below throws, which fails the
    // test instead of describing nothing.
    const std::optional<SChunkValue> tree =
        ParseChunkTree(WriteToBytes([&](HyperFile& file) { tag.WriteInChunk(file, 1); }));
    if (id == 0)
    {
        // A tag stored as a placeholder keeps its data under c_iDataChunk with the real type
        // inside, so its type cannot serve as the chunk id. A weight tag therefore prints as
        // 110064, with 1019365 as its first value.
        id = tag.GetDiskType() == BaseTag::c_iPlaceholderType ? BaseTag::c_iDataChunk
                                                              : tag.GetType();
    }
    const SChunkValue& chunk = tree.value().Chunk(1).Chunk(id);
    // The form is id/level{values}: "5671/3{i0 a3() b0}" is chunk 5671 at level 3 with an Int32 of
    // 0, an empty array and a false Bool.
    return std::to_string(chunk.m_iId) + "/" + std::to_string(chunk.m_iLevel) + "{" +
           chunk.Describe() + "}";
}
} // namespace

// Components are multiplied by 32000 and lose their fraction: 0.99999 gives 31999.68, stored as
// 31999, and 1.02 gives 32640, which still fits an int16. -1.1 would be -35200 and stops at
// -32768. NaN and the infinity do not stop at a limit but become 0.
TEST(NormalTag, StoresNormalsInThirtyTwoThousandths)
{
    NormalTag tag;
    ASSERT_TRUE(tag.Resize(1));
    // The components as given, unit or not; beyond the int16 range they stop at its limits.
    tag.SetPolygonNormals(0, {.a = {0.99999, -0.5, 0.0},
                              .b = {0.25, 0.25, 0.25},
                              .c = {1.02, -1.1, 3.0},
                              .d = {std::nan(""), -INFINITY, 0.0}});
    // A polygon takes twelve values: x, y and z of corner a, then of b, c and d.
    const NormalTag::Components& stored = tag.GetData()[0];
    EXPECT_THAT(stored,
                ElementsAre(31999, -16000, 0, 8000, 8000, 8000, 32640, -32768, 32767, 0, 0, 0));
    EXPECT_THAT(DescribeData(tag), testing::StartsWith("5711/0{i1 a2("));
}

TEST(UVWTag, EncodesFlatAndDeepCorners)
{
    // With a third component of 0 the two words are simply the bits of the floats, 0x3E800000 for
    // 0.25f and 0x3F400000 for 0.75f. Bit 0 of the second word marks the form, so it has to be
    // clear here.
    const UVWCell flat = UVWTag::EncodeUV({0.25, 0.75, 0.0});
    EXPECT_EQ(flat.m_uFirst, 0x3E800000u);
    EXPECT_EQ(flat.m_uSecond, 0x3F400000u);

    // The flat form clears bit 0 of v; the other sets it, from the shortened mantissas.
    EXPECT_EQ(UVWTag::EncodeUV({0.25, 0.75, std::nextafter(0.75, 1.0)}).m_uSecond & 1u, 0u + 1u);
    // The deep form packs three components as 15 mantissa bits and a 5-bit exponent with a bias of
    // 15. 0.25 is 2^-2, so exponent 13; 0.75 is 1.5 * 2^-1, so exponent 14 and mantissa 0x4000;
    // 1.0 has exponent 15. The mantissas of 0.25 and 1.0 are 0, which leaves 0x4000 alone in the
    // first word.
    const UVWCell deep = UVWTag::EncodeUV({0.25, 0.75, 1.0});
    EXPECT_EQ(deep.m_uFirst, 0x00004000u);
    EXPECT_EQ(deep.m_uSecond, (0u << 16) | (13u << 11) | (14u << 6) | (15u << 1) | 1u);

    // Coordinates are limited to 100000, so 200000 is stored as the bits of 100000.0f.
    EXPECT_EQ(UVWTag::EncodeUV({200000.0, 0.0, 0.0}).m_uFirst, std::bit_cast<uint32_t>(100000.0f));
    // Clearing the mark costs v its lowest bit: 0x3F400001 becomes 0x3F400000, one float step
    // lower.
    EXPECT_EQ(UVWTag::EncodeUV({0.0, std::bit_cast<float>(0x3F400001u), 0.0}).m_uSecond,
              0x3F400000u);
}

// An old component is a sign and a magnitude, not two's complement. Bit 15 is the sign, bits 13
// and 14 choose the step, and the low 13 bits count the steps. 0x2005 selects 1 and counts 5 steps
// of 0.002, giving 0.01; 0x8005 selects 0 and gives -5 steps of 0.0002; 0x7FFF selects 3 and
// counts 0x1FFF steps of 0.2.
TEST(UVWTag, DecodesTheComponentsOfOldFiles)
{
    EXPECT_DOUBLE_EQ(UVWTag::DecodeOldUV(0x2005), 0.01);
    EXPECT_DOUBLE_EQ(UVWTag::DecodeOldUV(static_cast<int16_t>(0x8005)), -5 * 0.0002);
    EXPECT_DOUBLE_EQ(UVWTag::DecodeOldUV(0x7FFF), 0.2 * 0x1FFF);
}

TEST(UVWTag, WritesEightWordsAPolygonAndItsFlag)
{
    UVWTag tag;
    // Without polygons the array is still written, only empty, and the flag still follows it.
    EXPECT_EQ(DescribeData(tag), "5671/3{i0 a3() b0}");
    tag.Resize(1);
    tag.SetPolygonUVs(0, {0.25, 0.75, 0.0}, {}, {}, {1.0, 0.0, 0.0});
    tag.SetParameterById(UVWTag::c_iFlagParameter, int32_t{1});
    // Four corners of two words each, printed in decimal: 1048576000 is 0x3E800000 (0.25f),
    // 1061158912 is 0x3F400000 (0.75f) and 1065353216 is 0x3F800000 (1.0f), the u of corner d.
    EXPECT_EQ(DescribeData(tag), "5671/3{i1 a3(1048576000 1061158912 0 0 0 0 1065353216 0) b1}");
}

TEST(DataTags, ResizeKeepsWhatStays)
{
    // Growing fills the new points with 0 and shrinking cuts from the end, so the values in front
    // keep their points either way.
    VertexMapTag values;
    values.Resize(3);
    values.GetData() = {1.0f, 2.0f, 3.0f};
    values.Resize(5);
    EXPECT_THAT(values.GetData(), ElementsAre(1.0f, 2.0f, 3.0f, 0.0f, 0.0f));
    values.Resize(2);
    EXPECT_THAT(values.GetData(), ElementsAre(1.0f, 2.0f));

    // Resize(0) does not empty a polygon tag: both polygons are still there afterwards.
    PolygonTag polygons;
    polygons.Resize(2);
    polygons.Resize(0);
    EXPECT_EQ(polygons.GetPolygons().size(), 2u);
}

TEST(DataTags, WriteTheirArraysByColumn)
{
    // Corners are written as four arrays, first each polygon's a, then b, c and d, so {0, 1, 2, 2}
    // and {2, 3, 0, 0} start with the column (0 2).
    PolygonTag polygons;
    polygons.GetPolygons() = {{0, 1, 2, 2}, {2, 3, 0, 0}};
    EXPECT_EQ(DescribeData(polygons), "5604/0{i2 a3(0 2) a3(1 3) a3(2 0) a3(2 0)}");

    // Unlike the UVW tag, an empty vertex map writes its count alone, with no array behind it.
    VertexMapTag values;
    EXPECT_EQ(DescribeData(values), "5682/0{i0}");
    values.GetData() = {0.5f};
    EXPECT_EQ(DescribeData(values), "5682/0{i1 a5(0.5)}");
}

TEST(SelectionTag, KeepsOneRangeAndTheLastIndexSelected)
{
    // 1 to 3 and 5 to 7 first form two ranges, and 4 closes the gap between them. What is written
    // is then one range, 1 to 7, followed by 4 as the index selected last, not the highest one.
    SelectionTag tag(SelectionTag::c_iPolygonType);
    for (const int32_t index : {1, 2, 3, 5, 6, 7, 4})
    {
        tag.GetBaseSelect().Select(index);
    }
    EXPECT_EQ(DescribeData(tag, BaseSelect::c_iChunk), "110011/1{i1 i1 i7 i4}");
}

TEST(BaseTag, PlaceholdersStandForTheirType)
{
    // A placeholder answers to its real type in memory and to the placeholder type on disk.
    // IsInstanceOf accepts both, and 0 as well.
    const std::unique_ptr<BaseTag> weights = BaseTag::Alloc(BaseTag::c_iWeightType);
    EXPECT_EQ(weights->GetType(), BaseTag::c_iWeightType);
    EXPECT_EQ(weights->GetDiskType(), BaseTag::c_iPlaceholderType);
    EXPECT_TRUE(weights->IsInstanceOf(BaseTag::c_iWeightType));
    EXPECT_TRUE(weights->IsInstanceOf(BaseTag::c_iPlaceholderType));
    EXPECT_TRUE(weights->IsInstanceOf(0));
    EXPECT_NE(dynamic_cast<WeightTagData*>(weights->GetNodeData()), nullptr);
    EXPECT_EQ(weights->GetDataInstance().GetFloat(2007), 1.0);
    // The type, an Int32 and the name come first in the data chunk. The rest belongs to the weight
    // data: no joints, and a neutral bind matrix with its offset ahead of its three axes.
    EXPECT_EQ(DescribeData(*weights), "110064/6{i1019365 i0 \"\" i0 m(0 0 0 1 0 0 0 1 0 0 0 1)}");

    // An unknown type still gives a tag that knows its type, but without node data, so
    // GetNodeData() has to be checked for null before use.
    const std::unique_ptr<BaseTag> unknown = BaseTag::Alloc(123);
    EXPECT_EQ(unknown->GetType(), 123);
    EXPECT_EQ(unknown->GetNodeData(), nullptr);
    EXPECT_EQ(BaseTag::Alloc(5676)->GetDataInstance().GetInt32(1003), 1);
    EXPECT_EQ(BaseTag::Alloc(5676)->GetDiskType(), 5676);
}

// A copy takes over the size as well: the target's three polygons give way to the source's one.
// The name comes along, but the unique id stays the target's own. A target of another type is
// refused through the returned flag.
TEST(BaseTag, CopiesOnlyIntoTheSameType)
{
    NormalTag source;
    source.Resize(1);
    source.SetPolygonNormals(0, {.a = {0.0, 0.0, 1.0}});
    source.SetName(WideString::FromText("Vertex Normals"));
    NormalTag copy;
    copy.Resize(3);
    ASSERT_TRUE(source.CopyTo(copy, 0, nullptr));
    EXPECT_EQ(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.GetName(), source.GetName());
    EXPECT_NE(copy.GetUniqueId(), source.GetUniqueId());

    VertexMapTag other;
    EXPECT_FALSE(source.CopyTo(other, 0, nullptr));
}

// Settings kept in members are reached through GetParameter and SetParameterById, not through the
// container: 1004 reads back as 0.25 while FindData finds no entry for it.
TEST(DisplayTag, KeepsSomeSettingsInMembers)
{
    DisplayTag tag;
    GeVariant value;
    ASSERT_TRUE(tag.GetParameter(ParamPath(10003), value));
    EXPECT_EQ(value.GetInt32(), 12);
    ASSERT_TRUE(tag.GetParameter(ParamPath(20000), value));
    EXPECT_EQ(value.GetVector(), (Vector{142 / 255.0, 173 / 255.0, 203 / 255.0}));

    ASSERT_TRUE(tag.SetParameterById(1004, 0.25));
    ASSERT_TRUE(tag.GetParameter(ParamPath(1004), value));
    EXPECT_EQ(value.GetFloat(), 0.25);
    EXPECT_EQ(tag.GetDataInstance().FindData(1004), nullptr);
}

TEST(TextureTag, KeepsDerivedParametersInStep)
{
    TextureTag tag;
    // The length is the inverse of the tile count, 1 / 0.5 = 2. A count of 0 has no inverse, so
    // the length keeps its last value.
    tag.SetParameterById(TextureTag::c_iTilesU, 0.5);
    EXPECT_EQ(tag.GetDataInstance().GetFloat(TextureTag::c_iLengthU), 2.0);
    tag.SetParameterById(TextureTag::c_iTilesU, 0.0);
    EXPECT_EQ(tag.GetDataInstance().GetFloat(TextureTag::c_iLengthU), 2.0);
    tag.SetParameterById(TextureTag::c_iFilmPreset, int32_t{3});
    EXPECT_EQ(tag.GetDataInstance().GetFloat(TextureTag::c_iFilmAspect), 1.7777777777777777);

    // The lookup allows for rounding, so 1.7778 finds the preset of 16 / 9. A pixel aspect of 1.1
    // gives index 0, and index 8 gives an aspect of 0.
    EXPECT_EQ(FilmAspectToIndex(1.7778), 3);
    EXPECT_EQ(PixelAspectToIndex(1.1), 0);
    EXPECT_EQ(PixelAspectFromIndex(8), 0.0);
}

TEST(BaseTag, PlaceholdersKeepTheBytesTheyWereReadWith)
{
    BaseTag tag(BaseTag::c_iPlaceholderType, 1234);
    tag.SetName(WideString::FromText("kept"));
    // The bytes end the chunk, as they were read.
    tag.SetRawData({15, 0, 0, 0, 9, 2}, 3);
    // The raw bytes read as a value code 15 (0x0F, an Int32), four bytes holding 9, and the code 2
    // that ends a chunk. They follow the type, the Int32 and the name, which the tag writes
    // itself, and the level given with them becomes the chunk's level.
    EXPECT_EQ(DescribeData(tag), R"(110064/3{i1234 i0 "kept" i9})");

    // A clone has to carry the raw bytes and their level too, or the data of an unknown type would
    // be lost on copying.
    const std::unique_ptr<BaseList2D> clone = tag.GetClone(0, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetType(), 1234);
    EXPECT_EQ(DescribeData(static_cast<BaseTag&>(*clone)), DescribeData(tag));
}

TEST(BaseTag, KeepsTheBytesOfUnknownDataOnlyWhereTheirFloatsFit)
{
    // A placeholder's data chunk for an unknown type, holding one Float, after a header that
    // says whether Floats have 4 or 8 bytes. Singles would turn into garbage in the doubles that
    // every write has, so they are dropped with the chunk.
    struct SCase
    {
        // Hex of the header byte: 00 for Floats of 8 bytes, 01 for Floats of 4.
        const char* m_pFloatSize;
        // The same number, 1.5, as a double and as a single.
        const char* m_pFloat;
        // What is written back; without the kept bytes the level falls from 3 to 0.
        const char* m_pKept;
    };
    for (const SCase& test : {SCase{"00", "3FF8000000000000", R"(3{i1234567 i0 "" f1.5})"},
                              SCase{"01", "3FC00000", R"(0{i1234567 i0 ""})"}})
    {
        // 0x32C8 is version 13000, 0x1ADF0 is the data chunk 110064 and 0x12D687 the type 1234567.
        // The two closing 02 codes end the data chunk and the tag's chunk around it.
        const std::string file = "QC4DC4D6" + FromHex("000032C8") + FromHex(test.m_pFloatSize) +
                                 FromHex(std::string("01 0000163B 00000000"
                                                     "01 0001ADF0 00000003 0F0012D687 0F00000000 "
                                                     "8200000000 13") +
                                         test.m_pFloat + "02 02");
        CReadFile read(file);
        BaseTag tag(BaseTag::c_iPlaceholderType);
        int32_t id = 0;
        int32_t level = 0;
        // ReadChunks expects the file to stand inside the tag's chunk, so the outer start code and
        // header are taken off first.
        ASSERT_TRUE(read.ExpectCode(ValueCode::ChunkStart) && read.ReadChunkHeader(id, level));
        ASSERT_TRUE(tag.ReadChunks(read)) << test.m_pFloatSize;
        EXPECT_EQ(tag.GetType(), 1234567);
        EXPECT_EQ(DescribeData(tag), std::string("110064/") + test.m_pKept);
    }
}

// FFFFFFFF is -1. For segments a negative count means none: the read succeeds and the file stays
// good, whereas a negative count of normals is malformed.
TEST(SegmentTag, ReadsNoSegmentsOfANegativeCount)
{
    CReadFile file(MakeFile("01 00001628 00000000 0F FFFFFFFF 02"));
    SegmentTag tag;
    int32_t id = 0;
    int32_t level = 0;
    ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
    EXPECT_TRUE(tag.Read(file, id, level));
    EXPECT_EQ(file.GetError(), FileError::None);
    EXPECT_TRUE(tag.GetSegments().empty());
}

TEST(BaseTag, RefusesCountsThatTheFileCannotHold)
{
    // Each tag's own chunk, holding a count that is negative or larger than the bytes behind it.
    struct SCase
    {
        int32_t m_iType;
        const char* m_pChunk;
    };
    for (const SCase& test : {
             // 7FFFFFFF segments are announced and one follows. For the UVW tag, 0x10000000
             // polygons of eight words make 2^31 words, more than an int32_t can count, so a check
             // that multiplies first could be fooled.
             SCase{SegmentTag::c_iType, "01 00001628 00000000 0F 7FFFFFFF 0F00000001 1501 02"},
             SCase{UVWTag::c_iType, "01 00001627 00000003 0F 10000000 02"},
             SCase{NormalTag::c_iType, "01 0000164F 00000000 0F FFFFFFF0 02"},
             SCase{PolygonTag::c_iType, "01 000015E4 00000000 0F 00100000 02"},
             SCase{VertexMapTag::c_iType, "01 00001632 00000000 0F 80000000 02"},
         })
    {
        CReadFile file(MakeFile(test.m_pChunk));
        const std::unique_ptr<BaseTag> tag = BaseTag::Alloc(test.m_iType);
        int32_t id = 0;
        int32_t level = 0;
        ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
        // A count the file cannot hold is an error of the file, not just a refusal, so both the
        // flag and the error are checked.
        EXPECT_FALSE(tag->Read(file, id, level)) << test.m_pChunk;
        EXPECT_EQ(file.GetError(), FileError::Malformed) << test.m_pChunk;
    }
}

TEST(TextureTag, ReadsTheSettingsChunkOfOlderFiles)
{
    CReadFile file(MakeFile("010001ADBA00000006 "
                            "17000000000000000000000000000000000000000000000000 "
                            "17402400000000000040240000000000004024000000000000 "
                            "17000000000000000000000000000000000000000000000000 "
                            "133FE0000000000000 133FD0000000000000 134000000000000000 "
                            "134010000000000000 1501 1500 1501 0F00000003 0F00000000 "
                            "8200000000 8000000000 8000000000 0F00000010 0F00000009 "
                            "133FF0000000000000 130000000000000000 1500 02"));
    TextureTag tag;
    int32_t id = 0;
    int32_t level = 0;
    ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
    ASSERT_TRUE(tag.Read(file, id, level));
    const GeContainer& parameters = tag.GetDataInstance();
    // The second of the three Vectors; 0x4024000000000000 is 10.0.
    EXPECT_EQ(parameters.GetVector(1012), (Vector{10, 10, 10}));
    EXPECT_EQ(parameters.GetFloat(TextureTag::c_iLengthU), 2.0);
    EXPECT_EQ(parameters.GetInt32(1008), 0);
    EXPECT_EQ(parameters.GetInt32(1009), 1);
    EXPECT_EQ(parameters.GetInt32(TextureTag::c_iProjection), 3);
    // The film aspect from its two sides; a pixel aspect over 0 stays 1.
    EXPECT_EQ(parameters.GetFloat(TextureTag::c_iFilmAspect), 16.0 / 9.0);
    EXPECT_EQ(parameters.GetFloat(TextureTag::c_iPixelAspect), 1.0);
    EXPECT_EQ(parameters.GetInt32(1200), 0);
}

// The block has 0x18 = 24 bytes: four corners of three components of two bytes. 0x04E2 is 1250 and
// 1250 * 0.0002 = 0.25; 0x0EA6 is 3750, which gives 0.75. The result is encoded anew, so the first
// corner has the same words as a flat corner of current files.
TEST(UVWTag, ReadsTheWordsOfOldFiles)
{
    // One polygon of 16-bit components: 1250 and 3750 steps of 0.0002 at its first corner.
    CReadFile file(MakeFile("01 00001627 00000000 87 00000018 04E20EA60000 000000000000 "
                            "000000000000 000000000000 02",
                            11000));
    UVWTag tag;
    int32_t id = 0;
    int32_t level = 0;
    ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
    ASSERT_TRUE(tag.Read(file, id, level));
    ASSERT_EQ(tag.GetData().size(), 1u);
    EXPECT_EQ(tag.GetData()[0][0], (UVWCell{0x3E800000, 0x3F400000}));
    EXPECT_EQ(tag.GetData()[0][3], UVWTag::EncodeUV({}));
}

TEST(DataTags, DropWhatAnOldBlockHoldsPastItsLastWholePolygon)
{
    // Each block holds one polygon and part of a second; a Vector block's length counts three
    // singles a Vector although these files hold doubles.
    struct SCase
    {
        int32_t m_iType;
        int32_t m_iVersion;
        std::string m_strChunk;
    };
    for (const SCase& test : {
             // Rests after the one whole polygon: 40 bytes less 32, 28 less 24, and 26 less 24 for
             // both the UVW and the normal words. The Vector block says 0x3C = 60 bytes, which is
             // 5 Vectors at 12, though each takes 24 in the file; the fifth is left over. The rest
             // still has to be consumed, or the value behind it would be misread.
             SCase{UVWTag::c_iType, 13000,
                   "01 00001627 00000002 89 00000028 " + std::string(80, '0') + " 1501 02"},
             SCase{UVWTag::c_iType, 11000,
                   "01 00001627 00000000 87 0000001C " + std::string(56, '0') + " 02"},
             SCase{UVWTag::c_iType, 11000,
                   "01 00001627 00000001 87 0000001A " + std::string(52, '0') + " 85 0000003C " +
                       std::string(5 * 48, '0') + " 02"},
             SCase{NormalTag::c_iType, 11000,
                   "01 0000164F 00000000 87 0000001A " + std::string(52, '0') + " 02"},
         })
    {
        CReadFile file(MakeFile(test.m_strChunk, test.m_iVersion));
        const std::unique_ptr<BaseTag> tag = BaseTag::Alloc(test.m_iType);
        int32_t id = 0;
        int32_t level = 0;
        ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
        EXPECT_TRUE(tag->Read(file, id, level)) << test.m_strChunk;
        EXPECT_EQ(file.GetError(), FileError::None) << test.m_strChunk;
        const size_t polygons = test.m_iType == UVWTag::c_iType
                                    ? static_cast<UVWTag&>(*tag).GetData().size()
                                    : static_cast<NormalTag&>(*tag).GetData().size();
        EXPECT_EQ(polygons, 1u) << test.m_strChunk;
    }
}

TEST(BaseTag, LeavesItsOwnChunkOfANegativeLevelUnread)
{
    // Each chunk would read at level 0; at level -1 no tag takes it, and the file stays good.
    // The texture tag's three Vectors, four Floats, three Bools and two Int32s.
    std::string texture;
    for (int value = 0; value < 7; ++value)
    {
        // A Vector is code 17 with 24 bytes, 48 hex digits; a Float is code 13 with 8 bytes, 16
        // digits.
        texture += value < 3 ? "17" + std::string(48, '0') : "13" + std::string(16, '0');
    }
    texture += "1500 1500 1500 0F00000000 0F00000000 02";
    struct SCase
    {
        int32_t m_iType;
        // Eight hex digits, set between the start code and the level FFFFFFFF.
        const char* m_pId;
        int32_t m_iVersion;
        std::string m_strContent;
    };
    for (const SCase& test : {
             SCase{PointTag::c_iType, "000015E0", 11000, "85 00000000 02"},
             SCase{PolygonTag::c_iType, "000015E4", 13000, "0F 00000000 02"},
             SCase{NormalTag::c_iType, "0000164F", 13000, "0F 00000000 02"},
             SCase{VertexMapTag::c_iType, "00001632", 13000, "0F 00000000 02"},
             SCase{UVWTag::c_iType, "00001627", 11000, "87 00000000 85 00000000 02"},
             SCase{SegmentTag::c_iType, "00001628", 13000, "0F 00000000 02"},
             SCase{TangentTag::c_iType, "000015F1", 13000, "0F 00000000 02"},
             SCase{DisplayTag::c_iType, "000015ED", 13000, "02"},
             SCase{DisplayTag::c_iType, "0001ADB9", 11000, "0F00000000 1500 1500 1500 1500 02"},
             SCase{CompositingTag::c_iType, "00001605", 13000, "1500 1500 1500 1500 1500 02"},
             SCase{TextureTag::c_iType, "0001ADBA", 13000, texture},
         })
    {
        CReadFile file(MakeFile("01" + std::string(test.m_pId) + "FFFFFFFF" + test.m_strContent,
                                test.m_iVersion));
        const std::unique_ptr<BaseTag> tag = BaseTag::Alloc(test.m_iType);
        int32_t id = 0;
        int32_t level = 0;
        ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
        // False with no error means the chunk was not taken, as opposed to a malformed one. A
        // level test with only an upper bound would let -1 through.
        EXPECT_FALSE(tag->Read(file, id, level)) << test.m_pId;
        EXPECT_EQ(file.GetError(), FileError::None) << test.m_pId;
    }
}
