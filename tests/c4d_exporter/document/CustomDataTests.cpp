/*
 * Stores custom data records and index selections in memory, then reads, copies and compares them.
 * Samples pair a value with the text expected for its bytes: a type code, then chunk ID/level and
 * the values in braces, where i, f, b and v mark integers, floats, switches and vectors. Store and
 * Load take a whole value through a file and back, while LoadAtLevel feeds a record bare values
 * for a chosen level. Links are stored as numbers, so they point at a node again only once a
 * TransArray has resolved them.
 */
#include "c4d_exporter/document/data/DateTime.h"
#include "c4d_exporter/document/data/Gradient.h"
#include "c4d_exporter/document/data/ItemTreeData.h"
#include "c4d_exporter/document/data/LightEffectData.h"
#include "c4d_exporter/document/data/LinkListData.h"
#include "c4d_exporter/document/data/OpaqueRecords.h"
#include "c4d_exporter/document/data/PointAnimData.h"
#include "c4d_exporter/document/data/SplineData.h"
#include "c4d_exporter/document/data/UnitScaleData.h"
#include "c4d_exporter/document/data/ValueListData.h"
#include "c4d_exporter/document/nodes/TransArray.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

using namespace c4d;
using testing::ElementsAre;

namespace
{
// A filled value and the text that ParseChunkTree must give for its stored bytes.
struct SSample
{
    GeVariant m_cValue;
    std::string m_strStored;
};

// Selects one index after another in the order given. The order counts, as a selection also stores
// the last index that joined a range.
BaseSelect MakeSelection(std::initializer_list<int32_t> indices)
{
    BaseSelect selection;
    for (const int32_t index : indices)
    {
        selection.Select(index);
    }
    return selection;
}

/// One filled record of each type but the light effects, with links to `node`.
std::vector<SSample> MakeSamples(GeListNode& node)
{
    std::vector<SSample> samples;
    // Takes the record by value, so that a sample can be copied in or moved in, and wraps it as
    // custom data.
    const auto add = [&](auto record, std::string stored) {
        samples.push_back({GeVariant::FromCustomData(std::move(record)), stored});
    };
    const GeAliasLink link(&node);

    add(UnitScaleData{2.0, LengthUnit::Feet}, "i200000275 0/0{f2 i9}");
    add(DateTime{2024, 2, 3, 4, 5, 6}, "i1009398 0/0{i2024 i2 i3 i4 i5 i6}");
    // The first two members change places in the file: {4, -1, true} is stored as i-1 i4 b1.
    add(CustomData1009369{4, -1, true}, "i1009369 0/0{i-1 i4 b1}");
    add(DoubleArray{{1.5, 2.0}}, "i180000104 0/0{i2 a6(1.5 2)}");
    add(ItemTreeData{.m_cTreeLink = link}, "i1024869 0/0{132/1{i-1} link:1 b0}");
    // The numbers and links of all entries come first, then their containers in the same order. A
    // container entry reads as ID, type and value, so {1, 2} becomes i1 i15 i2, and the empty
    // container of the second entry is still written.
    add(LinkListData{{{link, 5, {{1, 2}}}, {link, 6}}},
        "i1009290 0/2{i2 i5 link:1 i6 link:1 132/1{i-1 i1 i15 i2} 132/1{i-1}}");
    // An entry is stored back to front: its value, wrapped in a container under ID 0, then its
    // name and its number 3.
    add(ValueListData{1, 2, {{3, u"a", 0.5}}},
        R"(i1018397 0/0{i1 i2 i1 132/1{i-1 i0 i19 f0.5} "a" i3})");
    // The selection is written ahead of the entries, as i0, a count of one range and the bounds 6
    // and 7. The entry count i1 stands before it.
    add(
        LinkedValueListData{
            1, 2, {{{3, u"a", 4}, 5}}, MakeSelection({6, 7}), {}, link, {8, 9, 0, 1}},
        R"(i1019655 0/1{i1 i2 i1 i0 i1 i6 i7 132/1{i-1 i0 i15 i4} "a" i3 i5 link:1 132/1{i-1} )"
        "i8 i9 i0 i1}");
    // Designators have to follow the order of declaration, so m_fValue6 stands before m_fValue5.
    // The file has them in that order too: f3 f0 f6 f5.
    add(CustomData1011153{.m_strName = u"a", .m_fValue3 = 3, .m_fValue6 = 6, .m_fValue5 = 5},
        R"(i1011153 0/7{b0 i999 i2000 m(0 0 0 1 0 0 0 1 0 0 0 1) b0 "a" f1 f0 v(1 1 1) )"
        "f3 f0 f6 f5 b0 b1}");

    CustomData1019660 table = {.m_aIndexSets = {MakeSelection({2, 3}), {}}, .m_cLink = link};
    table.m_vEntries = {{{{1, 2}, {}, {3, 4}, 5}, {{{6, 7}, {}, {8, 9}, 0.5}}}};
    // Only the second list is filled, which shows as i0 for the first, then i1 i4 i5.
    table.m_aPairLists[1] = {{4, 5}};
    // The count of entries, i1, leads the record, far from the entries themselves. Selections are
    // written index by index here: {2, 3} gives i2 a3(2 3), and the empty one a bare i0.
    add(table, "i1019660 0/3{i1 i0 i-1 i-1 i-1 v(0 0 0) v(0 0 0) v(0 0 0) i-1 i-1 i-1 i-1 "
               "i2 a3(2 3) i0 i1 i2 v(0 0 0) v(0 0 0) i3 i4 f0 i15 i5 "
               "i1 i6 i7 v(0 0 0) v(0 0 0) i8 i9 i19 f0.5 "
               "i-1 i-1 i-1 i-1 i0 i1 i4 i5 link:1 132/1{i-1}}");

    SplineData spline = {.m_fExtraValue = 0.5};
    // One default knot count of 1 still gives two knots, both at height 1. Their indices 1 and 2
    // are stored in the upper half of an integer, as 65536 and 131072.
    spline.SetDefaultKnots(1);
    add(spline, R"(i1009060 0/3{i2 f0.5 b1 v(0 1 0) b1 v(1 1 0) i65536 i131072 ""})");

    Gradient gradient;
    // Has to come before the knot is inserted, as a gradient in Color mode has no alpha gradient
    // to insert into. The mode is not stored as an entry; the b1 between the two containers tells
    // that alpha follows.
    gradient.SetData(Gradient::c_iModeId, Gradient::ColorWithAlpha);
    // The alpha gradient keeps a grey: the colour (0.25, 0.5, 0.75) is stored as 0.25 three times.
    // The knot gets index 1 under ID 1004.
    gradient.GetAlphaGradient()->InsertKnot({{0.25, 0.5, 0.75}, 1, 2, 3});
    add(std::move(gradient),
        "i1000481 0/1{132/1{i-1 i1001 i132 132/1{i-1}} b1 132/1{i-1 i1001 i132 132/1{i-1 i0 i132 "
        "132/1{i-1 i1000 i23 v(0.25 0.25 0.25) i1001 i19 f1 i1002 i19 f2 i1003 i19 f3 "
        "i1004 i15 i1}}}}");
    return samples;
}

// Gives the tags unequal counts, two points and one pair of tangents, so that they cannot be
// mistaken for each other in the stored form.
GeVariant MakePointAnimation()
{
    PointAnimData shape = PointAnimData::Alloc().value();
    shape.GetPointTag().GetPoints() = {{1, 2, 3}, {4, 5, 6}};
    shape.GetTangentTag().GetTangents() = {{{1, 0, 0}, {0, 1, 0}}};
    return GeVariant::FromCustomData(std::move(shape));
}

std::string Store(const GeVariant& value)
{
    return WriteToBytes([&](HyperFile& file) { value.Write(file); });
}

// Ignores what Read answers. Input that fails shows in the type of the value instead, which is
// None for bytes that are cut short.
GeVariant Load(const std::string& bytes)
{
    CReadFile file(bytes);
    GeVariant value;
    value.Read(file);
    return value;
}

/// Reads a record from values that are written by hand.
template <class TRecord>
TRecord LoadAtLevel(int32_t level, const auto&... values)
{
    // The values are written without a chunk around them, so the level that a chunk header would
    // give is passed in by hand.
    CReadFile file(WriteToBytes([&](HyperFile& out) { out.WriteValues(values...); }));
    TRecord record;
    EXPECT_TRUE(record.Read(file, level));
    // A record that reads too few values for its level would pass the check above, but leaves
    // bytes behind.
    EXPECT_EQ(file.GetBytesLeft(), 0);
    return record;
}

std::string StoreAllSamples()
{
    GeListNode node;
    // Adds the two types that MakeSamples leaves out, so that the bytes cover them as well.
    GeContainer all = {{1, MakePointAnimation()},
                       {2, GeVariant::FromType(LightEffectData::c_iType)}};
    for (const SSample& sample : MakeSamples(node))
    {
        all.InsertData(3, sample.m_cValue);
    }
    return Store(all);
}
} // namespace

TEST(CustomData, EachTypeIsWrittenReadAndCopiedWithItsLinks)
{
    // The first node is the target of the samples' links, the second one takes its place when the
    // stored links are read.
    GeListNode node, other;
    for (const auto& [value, stored] : MakeSamples(node))
    {
        SCOPED_TRACE(stored);
        const std::string bytes = Store(value);
        EXPECT_EQ(ParseChunkTree(bytes).value().Describe(), stored);
        // A DoubleArray is the exception: it does not even equal its own copy.
        EXPECT_EQ(GeVariant(value) == value, !value.GetCustomData<DoubleArray>());
        // Proves that the sample differs from a new record of its type, so that a reader which
        // left everything at its defaults would be noticed.
        EXPECT_FALSE(value == GeVariant::FromType(value.GetTypeCode()));

        CReadFile file(bytes);
        GeVariant read;
        EXPECT_TRUE(read.Read(file));
        // A link that was read knows its goal only by number. Goal 1 is given to the other node
        // here, and without that the links could not be stored as link:1 again.
        file.GetTransArray().ResolveGoal(1, other.GetAliasGoal());
        EXPECT_EQ(Store(read), bytes);

        GeVariant copy;
        TransArray translation;
        // The translation notes the links of the copied value, then the pair of node and copied
        // node. Finish comes last, as it can redirect the links only when both are known.
        value.CopyTo(copy, &translation);
        GeListNode copiedNode;
        node.CopyTo(copiedNode, 0, &translation);
        translation.Finish(true);
        EXPECT_EQ(Store(copy), bytes);
        // The copied node must be linked to exactly when the sample has a link at all.
        EXPECT_EQ(copiedNode.GetAliasGoal().HasLinks(), stored.find("link") != std::string::npos);
    }
}

TEST(CustomData, NoCutOrChangedByteCrashesTheReader)
{
    const std::string bytes = StoreAllSamples();
    ASSERT_EQ(Load(bytes).GetTypeCode(), DataType::Container);
    for (size_t offset = 0; offset < bytes.size(); ++offset)
    {
        // Each cut, down to no bytes at all, has to give no value, rather than a container with
        // the entries read so far.
        EXPECT_EQ(Load(bytes.substr(0, offset)).GetTypeCode(), DataType::None) << offset;

        std::string changed = bytes;
        // Flips the low seven bits at even offsets and all eight at odd ones, so the byte differs
        // in either case: 0x05 becomes 0x7A or 0xFA.
        changed[offset] ^= offset % 2 == 0 ? 0x7F : 0xFF;
        // Whatever a changed file was read as must still be fit to be written.
        EXPECT_NE(Store(Load(changed)), "") << offset;
    }
}

TEST(CustomData, PointAnimationHoldsTwoTags)
{
    const GeVariant shape = MakePointAnimation();
    const SChunkValue data = ParseChunkTree(Store(shape)).value().Chunk(0);
    EXPECT_THAT(data.ChunkIds(), ElementsAre(5600, 5617));
    // Points are stored by axis: (1, 2, 3) and (4, 5, 6) become the x values 1 4, then 2 5 and 3
    // 6. Tangents stay whole vectors.
    EXPECT_EQ(data.Chunk(5600).Chunk(5600).Describe(), "i2 a6(1 4) a6(2 5) a6(3 6)");
    EXPECT_EQ(data.Chunk(5617).Chunk(5617).Describe(), "i1 v(1 0 0) v(0 1 0)");
    EXPECT_TRUE(Load(Store(shape)) == shape);

    GeVariant copy = shape;
    EXPECT_TRUE(copy == shape);
    // If the copy shared its points with the shape, this would change both, and they would still
    // be equal.
    copy.GetCustomData<PointAnimData>()->GetPointTag().GetPoints()[1].z = 0;
    EXPECT_FALSE(copy == shape);

    // Points are compared as stored.
    GeVariant zero = shape;
    zero.GetCustomData<PointAnimData>()->GetPointTag().GetPoints()[1].z = 0.0;
    // As numbers 0.0 and -0.0 are equal, but their sign bits differ, so a comparison by value
    // would fail the check below.
    copy.GetCustomData<PointAnimData>()->GetPointTag().GetPoints()[1].z = -0.0;
    EXPECT_FALSE(copy == zero);
}

TEST(CustomData, LightEffectsStartFromAPreset)
{
    EXPECT_EQ(DescribeWritten([](HyperFile& file) { LightEffectData().Write(file); }),
              "f0.1 f1 v(0.25 0 0) i1 "
              "b1 b1 b0 i50 i0 f0.35 f1 f0.5 f0.01 f0 v(0.05 0.05 0.05) i1 "
              "b0 b1 b0 i50 i0 f0.3 f1 f0.5 f0.01 f0 v(0.05 0.05 0.05) i0 "
              "b0 b0 b0 i50 i10 f0.3 f1 f0.5 f0.01 f0 v(0.05 0.05 0.05) i0 "
              "b0 b0 b1 i4 i0 f0.3 f1 f0.5 f0.016 f0 v(0.35 0.35 0.35) i0 "
              "b0 b0 b1 i12 i0 f0.3 f1 f0.5 f0.01 f0 v(0.35 0.35 0.35) i0 "
              "f0.15 f1 v(1 1 1) i1 f0.18 f1 v(0.3 0 0) i3 f0.15 f1 v(1 1 1) i0 "
              "f0.15 f1 v(1 1 1) i0 f0.15 f1 v(1 1 1) i0");

    LightEffectData styled;
    styled.SetPreset(3);
    // Must leave the values of preset 3 alone. The 0.17 checked below occurs nowhere in a new
    // record, so a fall back to the defaults would show.
    styled.SetPreset(LightEffectData::c_iUnchangedPreset);
    const GeVariant read = Load(Store(GeVariant::FromCustomData(styled)));
    EXPECT_EQ(*read.GetCustomData<LightEffectData>(), styled);
    EXPECT_EQ(styled.m_aElementsB[3].m_aFloats[0], 0.17);
}

TEST(CustomData, OlderLevelsHoldLess)
{
    // The stored 5 is read as 1006, which is 1001 more.
    EXPECT_EQ(LoadAtLevel<CustomData1011153>(0, true, 5),
              (CustomData1011153{.m_bSwitch1 = true, .m_iInt1 = 1006}));
    EXPECT_EQ(LoadAtLevel<LinkListData>(1, 1, 7, GeAliasLink()).m_vEntries.at(0).m_iValue, 7);
    EXPECT_EQ(LoadAtLevel<LinkedValueListData>(0, 0, 2, 1, -1), (LinkedValueListData{1, 2}));
    // This level has no indices and no name. The knots are numbered 1 and 2 as they are read, and
    // the switch turns into the second member: false gives 2, true gives 0.
    EXPECT_THAT(LoadAtLevel<SplineData>(1, 2, 0.0, false, Vector{1}, true, Vector{2}).m_vKnots,
                ElementsAre(SplineData::Knot{{1}, 2, 1}, SplineData::Knot{{2}, 0, 2}));

    // Lends its default arrays to the file, so the record that is read has to equal it.
    const CustomData1019660 table;
    EXPECT_EQ(LoadAtLevel<CustomData1019660>(0, 0, table.m_aLeadingInts, table.m_aVectors,
                                             table.m_aMiddleInts, 0, 0),
              table);
}

TEST(CustomData, ValuesThatFailLeaveTheirErrorInTheFile)
{
    // A file that is not open fails every write, and an empty one every read; these records
    // answer 1 all the same, as the error that the file keeps is what its writer and reader check.
    const auto writes = [](const auto& record)
    {
        // Never opened, so there is nothing to write to.
        HyperFile closed;
        EXPECT_TRUE(record.Write(closed));
        EXPECT_FALSE(closed.IsGood());
    };
    const auto reads = [](auto record, int32_t level, const std::string& bytes)
    {
        CReadFile file(bytes);
        EXPECT_TRUE(record.Read(file, level));
        EXPECT_FALSE(file.IsGood());
    };
    const std::string empty = WriteToBytes([](HyperFile&) {});
    writes(DateTime{2024, 2, 3, 4, 5, 6});
    writes(LightEffectData{});
    writes(Gradient{});
    writes(CustomData1011153{});
    writes(ItemTreeData{});
    reads(DateTime{}, 0, empty);
    reads(LightEffectData{}, 0, empty);
    reads(Gradient{}, Gradient::c_iLevel, empty);
    reads(CustomData1011153{}, CustomData1011153::c_iLevel, empty);
    // A spline answers for its knots, but not for its name.
    reads(SplineData{}, 4, WriteToBytes([](HyperFile& out) { out.WriteValues(0, 0.0); }));
    // Here even the knot count is missing, and that does make the read itself fail.
    CReadFile noKnots(empty);
    EXPECT_FALSE(SplineData().Read(noKnots, 4));
}

TEST(CustomData, LinkListDropsDeadEntriesAndItemTreeRefusesItems)
{
    // The entry has a value but no link target. The count is that of the entries written, so it is
    // 0, not 1.
    EXPECT_EQ(DescribeWritten([](HyperFile& file) { LinkListData{{{.m_iValue = 5}}}.Write(file); }),
              "i0");

    // The final true announces items in the tree, which the reader refuses; the sample above
    // stores false there.
    CReadFile file(
        WriteToBytes([](HyperFile& out) { out.WriteValues(GeContainer(), GeAliasLink(), true); }));
    EXPECT_FALSE(ItemTreeData().Read(file, 0));
}

TEST(SplineData, MirrorsItsDefaultKnots)
{
    SplineData spline;
    EXPECT_FALSE(spline.SetDefaultKnots(0));
    EXPECT_TRUE(spline.SetDefaultKnots(9));
    // Mirroring in x also reverses the list, so that x still rises, but knots keep their index.
    // The seventh of nine, at x = 0.75, moves to place 2 with x = 0.25 and remains number 7.
    spline.MirrorX();
    spline.MirrorY();
    EXPECT_EQ(spline.m_vKnots[2].m_cPosition.x, 0.25);
    EXPECT_NEAR(spline.m_vKnots[2].m_cPosition.y, 1 - 0.7071, 1e-4);
    EXPECT_EQ(spline.m_vKnots[2].m_uIndex, 7);
}

TEST(Gradient, ReadingNumbersKnotsAndConvertsOldAlpha)
{
    // A knot with a colour and brightness but no index, placed on both sides of one that has index
    // 3.
    const GeContainer plain = {{1000, Vector{0.5, 0.2, 0.1}}, {1001, 0.8}};
    const GeContainer data = {
        {1001, GeContainer{{0, plain}, {0, GeContainer{{1004, 3}}}, {0, plain}}}};
    const std::string bytes =
        WriteToBytes([&](HyperFile& out) { out.WriteValues(data, true, data); });
    // Up to version 11004 the alpha knot's colour counts too: brightness 0.8 times 0.5 gives 0.4.
    // From 11005 on the 0.8 is taken as it stands.
    for (const auto& [version, brightness] : {std::pair(11004, 0.4), std::pair(11005, 0.8)})
    {
        CReadFile file(WithVersion(bytes, version));
        Gradient gradient;
        ASSERT_TRUE(gradient.Read(file, 1));
        const auto firstKnot = [](const Gradient& ramp)
        { return *ramp.GetData().GetContainer(1001)->GetContainer(0); };
        EXPECT_EQ(firstKnot(gradient).GetFloat(1001), 0.8);
        // Knots without an index are numbered on from the highest one present, so the first gets 4
        // although it stands before the knot with 3.
        EXPECT_EQ(firstKnot(gradient).GetInt32(1004), 4);
        EXPECT_EQ(firstKnot(*gradient.GetAlphaGradient()).GetFloat(1001), brightness);
        // InsertKnot answers with the place in the list, not with the index: three knots came
        // before.
        EXPECT_EQ(gradient.InsertKnot({}), 3);

        gradient.SetData(Gradient::c_iModeId, 3);
        EXPECT_NE(gradient.GetAlphaGradient(), nullptr);
        gradient.SetData(Gradient::c_iModeId, Gradient::Color);
        EXPECT_EQ(gradient.GetAlphaGradient(), nullptr);
    }
}

TEST(Gradient, InsertingNumbersOnlyTheNewKnot)
{
    Gradient gradient;
    gradient.SetData(1001, GeContainer{{0, GeContainer{{1004, 3}}}, {0, GeContainer()}});
    EXPECT_EQ(gradient.InsertKnot({}), 2);
    std::vector<int32_t> indices;
    for (const GeContainer::Entry& knot : *gradient.GetData().GetContainer(1001))
    {
        indices.push_back(knot.m_cValue.GetContainer()->GetInt32(1004));
    }
    // The new knot gets 4, one above the highest index. The knot without one is left as it is and
    // shows as 0, unlike after reading.
    EXPECT_THAT(indices, testing::ElementsAre(3, 0, 4));
}

TEST(BaseSelect, JoinsRangesAndNotesTheLastIndexThatDid)
{
    // Stored are the count of ranges, their bounds and the last index that joined a range. In the
    // first case 4 closes the gap between 1..3 and 5..7. In the last one 4 joins 5, while the
    // second 5, 9 and 1 join nothing.
    const std::pair<BaseSelect, const char*> cases[] = {
        {MakeSelection({1, 2, 3, 5, 6, 7, 4}), "110011/1{i1 i1 i7 i4}"},
        {MakeSelection({5}), "110011/1{i1 i5 i5 i0}"},
        {MakeSelection({5, 4, 5, 9, 1}), "110011/1{i3 i1 i1 i4 i5 i9 i9 i4}"},
    };
    for (const auto& [selection, stored] : cases)
    {
        // A plain reference for the lambda to capture, since not every compiler lets it capture a
        // structured binding.
        const BaseSelect& written = selection;
        const std::string bytes = WriteToBytes([&](HyperFile& file) { written.Write(file); });
        EXPECT_EQ(ParseChunkTree(bytes).value().Describe(), stored);

        CReadFile file(bytes);
        BaseSelect read;
        // Skips the chunk header, one byte for the kind of value and four each for ID and level,
        // because Read expects them to be consumed.
        EXPECT_TRUE(file.SkipBytes(9) && read.Read(file, BaseSelect::c_iChunk, 1));
        EXPECT_EQ(WriteToBytes([&](HyperFile& out) { read.Write(out); }), bytes);
    }
}

TEST(BaseSelect, ChecksRangesFromAFile)
{
    BaseSelect selection;
    // After a 0 and the count come two ranges, 5..INT32_MAX and 0..7. They overlap and merge into
    // 0..INT32_MAX, whose count of 2147483648 no longer fits 32 bits.
    CReadFile huge(WriteToBytes([](HyperFile& out) { out.WriteValues(0, 2, 5, INT32_MAX, 0, 7); }));
    EXPECT_TRUE(selection.ReadLegacy(huge));
    EXPECT_EQ(selection.GetCount(), int64_t(INT32_MAX) + 1);
    // The range from 5 down to 2 is dropped without an error and 7..7 is kept.
    CReadFile backwards(WriteToBytes([](HyperFile& out) { out.WriteValues(0, 2, 5, 2, 7, 7); }));
    EXPECT_TRUE(selection.ReadLegacy(backwards));
    EXPECT_TRUE(backwards.IsGood());
    EXPECT_EQ(selection, MakeSelection({7}));

    // Both bounds of a stored range belong to it, so 2 and 4 select three indices.
    CReadFile old(MakeFile("80 00000008 02000000 04000000", 11599));
    EXPECT_TRUE(selection.ReadSelection(old));
    EXPECT_EQ(selection, MakeSelection({2, 3, 4}));

    // The place of the last range that starts at or before the index comes along.
    const BaseSelect gapped = MakeSelection({1, 2, 3, 5});
    for (const auto& [index, selected, place] : {std::tuple{4, false, 0}, std::tuple{0, false, -1},
                                                 std::tuple{5, true, 1}, std::tuple{2, true, 0}})
    {
        // None of the expected places is 7, so a call that left the argument untouched would be
        // noticed.
        int32_t range = 7;
        EXPECT_EQ(gapped.IsSelected(index, range), selected) << index;
        EXPECT_EQ(range, place) << index;
    }

    // ReadSelection fails on a range that runs backwards, where ReadLegacy passes over it.
    CReadFile reversed(MakeFile("0F 00000002 8C 00000009 03 00000004 00000002"));
    EXPECT_FALSE(selection.ReadSelection(reversed));

    // Nothing requires an index to be positive.
    CReadFile negative(MakeFile("0F 00000002 8C 00000009 03 FFFFFFFD FFFFFFFF"));
    EXPECT_TRUE(selection.ReadSelection(negative));
    // The range runs from -3 to -1, so it holds -2 but not 0.
    EXPECT_TRUE(selection.IsSelected(-2));
    EXPECT_FALSE(selection.IsSelected(0));
}
