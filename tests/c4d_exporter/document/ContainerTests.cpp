/*
 * Checks how GeVariant, GeContainer and ParamPath convert, compare, copy and pass through files.
 * Bytes written by hand with MakeFile fix the exact encoding, Describe shows the structure as
 * text, and Rewrite judges a round trip by its bytes. Several tests look at a call's answer and at
 * the file's error separately, because a container can fail while its file stays good.
 */
#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>

using namespace c4d;

namespace
{
// Counts the reports of the library's error handler. It is a global because the handler's lambda
// captures nothing, and the test that counts sets it to 0 first.
int g_iReports = 0;

std::string Describe(const GeContainer& container)
{
    return DescribeWritten([&](HyperFile& file) { file.WriteContainer(container); });
}

std::string Rewrite(const std::string& bytes)
{
    CReadFile file(bytes);
    GeVariant value;
    EXPECT_TRUE(value.Read(file));
    // The lambda writes from a copy of the value, so a type that loses something when copied shows
    // up here too.
    return WriteToBytes([copy = value](HyperFile& out) { copy.Write(out); });
}
} // namespace

TEST(GeVariant, GettersConvertOnlyBetweenNumbers)
{
    const GeContainer container = {{1, -2.9}, {2, 3}, {3, Vector{1, 2, 3}}, {4, 1e300}, {5, {}}};
    g_iReports = 0;
    const auto previous = SetLibraryErrorHandler([](const SourcePlace&) { ++g_iReports; });

    // Numbers are cut toward zero and held to the target's range: -2.9 gives -2 and 1e300 gives
    // INT32_MAX. The default is only for a missing entry; the empty entry 5 gives 0, not 7.
    EXPECT_EQ(container.GetInt32(1, 7), -2);
    EXPECT_EQ(container.GetFloat(2, 1.5), 3.0);
    EXPECT_EQ(container.GetInt32(4), INT32_MAX);
    EXPECT_EQ(container.GetInt32(5, 7), 0);
    EXPECT_EQ(container.GetInt32(6, 7), 7);
    EXPECT_EQ(g_iReports, 0);

    // A value of the wrong kind gives the type's zero value, not the caller's default, and makes
    // one report for each call.
    EXPECT_EQ(container.GetInt32(3, 7), 0);
    EXPECT_EQ(container.Find(2).GetMatrix(), Matrix());
    EXPECT_EQ(g_iReports, 2);
    // The handler applies to the whole library, so it is put back for the tests that follow.
    SetLibraryErrorHandler(previous);
}

TEST(GeVariant, TypesHaveDefaults)
{
    // Each pair is the code asked for and the code of the value made. Some codes become another
    // type, such as 3, which gives the vector code 23, while 257 and 1000001 give 0, an empty
    // value.
    const std::pair<int32_t, int32_t> askedAndMade[] = {
        {3, 23}, {7, 130}, {400006001, 15}, {16, 16}, {257, 0}, {1000001, 0}, {1009290, 1009290}};
    for (const auto& [asked, made] : askedAndMade)
    {
        EXPECT_EQ(GeVariant::FromType(asked).GetTypeCode(), made);
    }
}

TEST(GeVariant, ComparesByItsOwnRules)
{
    // An Int32 equals a float of the same value but not an Int64, and an empty value equals
    // nothing, not even another empty one. Memory blocks of the same size match whatever their
    // bytes. Case matters in strings but not in paths, and containers need the same types in the
    // same order.
    const std::tuple<GeVariant, GeVariant, bool> cases[] = {
        {2, 2.0, true},
        {2, int64_t(2), false},
        {GeVariant(), GeVariant(), false},
        {MemoryBlock{1}, MemoryBlock{2}, true},
        {WideString(u"a"), WideString(u"A"), false},
        {FilePath::FromText("a"), FilePath::FromText("A"), true},
        {GeContainer{{1, 2}}, GeContainer{{1, 2}}, true},
        {GeContainer{{1, 2}}, GeContainer{{1, 2.0}}, false},
        {GeContainer{{1, 2}, {3, 4}}, GeContainer{{3, 4}, {1, 2}}, false},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(std::get<0>(test) == std::get<1>(test), std::get<2>(test)) << &test - cases;
    }
}

TEST(GeContainer, SettingKeepsOrderAndNumberTypes)
{
    GeContainer container = {{1, 0.5}, {2, 5}, {3, 5}, {1, 9}, {-5, 6}};
    // An existing number keeps its type, so 7.9 becomes 7 and 4 becomes 4.0, while a string
    // replaces the number in 3. Only the first entry with ID 1 changes, ID 4 is new and goes to
    // the end, and the negative ID -5 has become -1.
    container.MergeFrom({{2, 7.9}, {1, 4}, {3, WideString(u"x")}, {4, 1}});
    EXPECT_EQ(Describe(container),
              R"(132/1{i-1 i1 i19 f4 i2 i15 i7 i3 i130 "x" i1 i15 i9 i-1 i15 i6 i4 i15 i1})");

    const uint16_t changes = container.GetChangeCount();
    // The float nearest above 4.0 counts as the same value, so it changes neither the entry nor
    // the change count. The equal string does the same.
    container.SetFloat(1, std::nextafter(4.0, 5.0));
    container.SetString(3, u"x");
    EXPECT_EQ(container.GetChangeCount(), changes);
    EXPECT_TRUE(container.RemoveData(1));
    EXPECT_EQ(container.GetChangeCount(), changes + 1);
    // Only the first entry with ID 1 was removed. The other now stands at index 2, and two further
    // on is ID 4.
    EXPECT_EQ(container.GetIdAt(container.FindIndex(1) + 2), 4);
}

TEST(GeContainer, PathsReachNestedContainersAndComponents)
{
    const ParamPath nestedY = {{7, ParamLevel::c_iContainer}, {100, ParamLevel::c_iVector}, {1001}};
    GeContainer container = {{7, 1}, {8, 2}};
    GeVariant value = 1;
    // Entry 7 holds a number, so the path can't go through it. Reading fails and doesn't create
    // the missing levels.
    EXPECT_FALSE(container.GetParameter(nestedY, value));

    // Writing does create them: the number in 7 gives way to a container that moves behind entry
    // 8, with a vector in it whose Y is 5.
    EXPECT_TRUE(container.SetParameter(nestedY, 5));
    // Setting through a group answers true but leaves entry 8 at 2. Reading through a group skips
    // that level and finds the entry.
    EXPECT_TRUE(container.SetParameter({{9, ParamLevel::c_iGroup}, {8}}, 3));
    EXPECT_EQ(Describe(container), "132/1{i-1 i8 i15 i2 i7 i132 132/1{i-1 i100 i23 v(0 5 0)}}");

    EXPECT_TRUE(container.GetParameter(nestedY, value) && value == 5.0);
    EXPECT_TRUE(container.GetParameter({{9, ParamLevel::c_iGroup}, {8}}, value) && value == 2);
    // A missing entry is no failure; the answer is true with an empty value.
    EXPECT_TRUE(container.GetParameter(ParamPath(99), value));
    EXPECT_EQ(value.GetTypeCode(), DataType::None);
}

TEST(GeContainer, CopyIsDeepEvenOntoItsOwner)
{
    GeVariant outer = GeContainer{{1, GeContainer{{2, 3}}}};
    const GeVariant copy = outer;
    // The new value comes from inside the one being replaced, so the old contents must not be
    // freed before it has been taken over.
    outer = outer.GetContainer()->Find(1);
    outer.GetContainer()->SetInt32(2, 4);
    EXPECT_EQ(copy.GetContainer()->GetContainer(1)->GetInt32(2), 3);
}

TEST(ParamPath, EndsAtTheFirstZeroId)
{
    // The zero ID ends the path, so {7} is dropped and a count of 2 is written, with three numbers
    // for each level.
    const ParamPath path = {{1000, 23, 5}, {1001}, {0}, {7}};
    CReadFile file(WriteToBytes([&](HyperFile& out) { path.Write(out); }));
    ParamPath read;
    EXPECT_TRUE(read.Read(file));
    EXPECT_EQ(DescribeWritten([&](HyperFile& out) { read.Write(out); }),
              "1/2{i2 i1000 i23 i5 i1001 i0 i0}");
    // A type of 0 matches any type, while 23 against 19 differs. The third number isn't compared,
    // and the paths need the same depth.
    EXPECT_TRUE(read.IsEqual({{1000}, {1001, 19}}));
    EXPECT_FALSE(read.IsEqual({{1000, 19}, {1001}}));
    EXPECT_FALSE(read.IsEqual(ParamPath(1000)));
}

TEST(ContainerEncoding, WritesExactBytesWithoutPointers)
{
    const GeContainer container = {{4, GeVariant::FromPointer(&g_iReports)}, {5, 7}};
    EXPECT_EQ(WriteToBytes([&](HyperFile& file) { file.WriteContainer(container); }),
              MakeFile("01 00000084 00000001 0F FFFFFFFF 0F 00000005 0F 0000000F 0F 00000007 02"));
}

TEST(ContainerEncoding, AFailedWriteAnswersOnlyForAnErrorFromBefore)
{
    // A file that is not open fails every write; the error is kept, the answer is told apart.
    const GeContainer container = {{5, 7}};
    HyperFile file;
    EXPECT_TRUE(file.WriteContainer(container));
    EXPECT_FALSE(file.IsGood());
    EXPECT_FALSE(file.WriteContainer(container));

    HyperFile simple;
    EXPECT_TRUE(GeVariant(int32_t{7}).Write(simple));
    EXPECT_FALSE(simple.IsGood());
    HyperFile nested;
    // The variant writes its type first, which already fails, so the container meets an error from
    // before and answers false.
    EXPECT_FALSE(GeVariant(container).Write(nested));
}

TEST(ContainerEncoding, EveryBuiltInTypeSurvives)
{
    // ID 7 is used twice, and both entries have to survive in their order.
    GeContainer container = {{1, {}},
                             {2, int64_t(8)},
                             {3, BaseTime::FromSeconds(2)},
                             {4, MatrixScale({2, 3, 4})},
                             {5, MemoryBlock{1, 2}},
                             {6, FilePath::FromText("a")},
                             {7, GeAliasLink()},
                             {7, GeContainer{{1, 0.5}}}};
    container.SetId(3);
    const std::string bytes =
        WriteToBytes([&](HyperFile& file) { GeVariant(container).Write(file); });
    const SChunkValue tree = ParseChunkTree(bytes).value();
    EXPECT_THAT(tree.Chunk(132).EntryIds(), testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 7));
    // The first chunk 132 is the outer container, so the nested one is at index 1.
    EXPECT_EQ(tree.FindAll(132).at(1)->Entry(1).Number(), 0.5);
    EXPECT_EQ(tree.Describe(),
              "i132 132/1{i3 i1 i0 i2 i26 l8 i3 i22 t(2 1) i4 i25 m(0 0 0 2 0 0 0 3 0 0 0 4) "
              R"(i5 i128 memory:2 i6 i131 p"a" i7 i133 link:0 i7 i132 132/1{i-1 i1 i19 f0.5}})");
    EXPECT_EQ(Rewrite(bytes), bytes);
}

TEST(ContainerEncoding, ReadingMergesUnlessItClears)
{
    const GeContainer stored = {{2, 20}, {3, 30}};
    // The same container is written twice, so one file serves both kinds of reading.
    CReadFile file(WriteToBytes([&](HyperFile& out) { out.WriteValues(stored, stored); }));
    GeContainer container = {{1, 1}, {2, 2}};
    EXPECT_TRUE(file.ReadContainer(container, false));
    // Entry 1 stays, 2 gets the stored value and 3 is added. The second read clears first, so
    // entry 1 is gone.
    EXPECT_TRUE(container == GeContainer({{1, 1}, {2, 20}, {3, 30}}));
    EXPECT_TRUE(file.ReadContainer(container, true));
    EXPECT_TRUE(container == stored);
}

TEST(ContainerEncoding, UnknownOldLayoutReadsAsEmptyAndIsPassed)
{
    // The chunk has level 0 instead of 1. Its entries are skipped up to the end of the chunk,
    // which is why the 9 behind it can still be read, and what the container held before is
    // dropped.
    CReadFile file(MakeFile("01 00000084 00000000 0F FFFFFFFF 0F 00000001 0F 0000000F 0F 00000002"
                            "02 0F 00000009"));
    GeContainer container = {{1, 1}};
    int32_t behind = 0;
    EXPECT_TRUE(file.ReadValues(container, behind));
    EXPECT_TRUE(container.IsEmpty());
    EXPECT_EQ(behind, 9);
}

TEST(ContainerEncoding, ReadsTheOldForm)
{
    // The old form starts with 84 instead of a chunk, and each container, the nested one included,
    // ends with ID FFFFFFFF and 03. Entry 2 has type 63 and no value; it is left out, and reading
    // goes on with entry 3.
    CReadFile file(MakeFile("84 00000000 0F 00000009  00000001 0F 0F 00000007  00000002 63"
                            "00000003 84  84 00000000 0F FFFFFFFF 00000004 82 82 00000002 0061"
                            "FFFFFFFF 03  FFFFFFFF 03"));
    GeContainer container;
    EXPECT_TRUE(file.ReadContainer(container));
    EXPECT_EQ(Describe(container), R"(132/1{i9 i1 i15 i7 i3 i132 132/1{i-1 i4 i130 "a"}})");
}

TEST(ContainerEncoding, MalformedContainersFail)
{
    std::string bottomless;
    for (int depth = 0; depth < 20000; ++depth)
    {
        // Each round opens one more container inside the last and closes none, so the reader has
        // to stop at some depth before its own recursion runs out of stack.
        bottomless += "01 00000084 00000001 0F FFFFFFFF 0F 00000001 0F 00000084";
    }
    // Another chunk ID, a chunk start among the entries and a wrong end marker fail the
    // container but leave the file good; wrong codes and a bottomless nesting fail the file.
    const std::pair<std::string, FileError> cases[] = {
        {"02", FileError::Malformed},
        {"01 00000085 00000001 0F FFFFFFFF 02", FileError::None},
        {"01 00000084 00000001 0F FFFFFFFF 01 00000000 00000000 02 02", FileError::None},
        {"01 00000084 00000001 0F FFFFFFFF 0F 00000001 0F 00000010 02", FileError::Malformed},
        {"01 00000084 00000001 0F FFFFFFFF 0D 00000001 02", FileError::Malformed},
        {"84 00000000 0F FFFFFFFF 00000005 03", FileError::None},
        {"84 00000000 0F FFFFFFFF 00000004 84 01 00000085 00000001 0F FFFFFFFF 02 FFFFFFFF 03",
         FileError::None},
        {bottomless, FileError::Malformed},
    };
    for (const auto& [values, error] : cases)
    {
        CReadFile file(MakeFile(values));
        GeContainer container;
        EXPECT_FALSE(file.ReadContainer(container));
        // The message is cut short because the nested case is more than a million characters long.
        EXPECT_EQ(file.GetError(), error) << values.substr(0, 60);
    }
}

TEST(ContainerEncoding, UnknownCustomDataIsKeptUnlessOld)
{
    const std::string data = "01 00000000 00000004 0D 1234 01 00000001 00000000 02 02";
    const std::string unknown = "0F 000F4241";
    const std::string alwaysKept = "0F 000F4426";
    // The two calls differ only in the number given to MakeFile. At 11600 the unknown data comes
    // back unchanged; at 11599 it shrinks to an empty chunk of level FFFFFFFF.
    EXPECT_EQ(Rewrite(MakeFile(unknown + data, 11600)), MakeFile(unknown + data));
    EXPECT_EQ(Rewrite(MakeFile(unknown + data, 11599)),
              MakeFile(unknown + "01 00000000 FFFFFFFF 02"));
    // This type is kept even at 11599, where the other one loses its data.
    EXPECT_EQ(Rewrite(MakeFile(alwaysKept + data, 11599)), MakeFile(alwaysKept + data));
}

TEST(ContainerEncoding, MergingManyEntriesIsQuick)
{
    // Each entry is an Int32 ID and an empty value, the least that an entry can take.
    constexpr int32_t entryCount = 200000;
    std::string values = "01 00000084 00000001 0F FFFFFFFF";
    for (int32_t id = 0; id < entryCount; ++id)
    {
        char entry[32];
        std::snprintf(entry, sizeof(entry), " 0F %08X 0F 00000000", unsigned(id));
        values += entry;
    }
    CReadFile file(MakeFile(values + " 02"));
    // ID 7 also occurs in the file, so merging overwrites this entry in place: it stays at index
    // 0, and the count is 200000, not 200001.
    GeContainer container = {{7, 1}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(file.ReadContainer(container, false));
    // Searching all earlier entries for every new one would take about 20 billion comparisons, far
    // too many for this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(container.GetCount(), size_t(entryCount));
    EXPECT_EQ(container.GetIdAt(0), 7);
}
