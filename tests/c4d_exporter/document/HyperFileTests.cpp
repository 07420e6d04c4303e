/*
 * Checks the tagged binary format that HyperFile writes and reads, down to single bytes. Writing
 * tests fill a file through a lambda and compare the result with hex or with the text of a parsed
 * chunk tree. Reading tests feed handmade hex to a file object and check the values, the position
 * reached or the error. A value starts with a code byte, a chunk opens with 01, an id and a level
 * and closes with 02, and values have to be read in the order stored. The last tests drive
 * ReadChunks, which calls back into a collector that recurses on the same file.
 */
#include "c4d_exporter/document/file/ElementLists.h"
#include "c4d_exporter/document/nodes/PrivateChunk.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

using namespace c4d;
using testing::ElementsAre;

namespace
{
// Stands for a value the format does not store: the tests expect 0 wherever an infinity is written
// or read.
constexpr double c_fInfinity = std::numeric_limits<double>::infinity();
constexpr int32_t c_iNestingChunk = 7;

/// Notes the chunks it is offered, and takes only those that nest.
struct SChunkCollector : PrivateChunk
{
    // False tells the loop that the chunk was not taken, so the loop skips what is left of it. A
    // nested ReadChunks that fails gives false as well. The id is noted first, so refused chunks
    // show up in the list too.
    bool Read(HyperFile& file, int32_t id, int32_t) override
    {
        m_vOffered.push_back(id);
        return id == c_iNestingChunk && ReadChunks(file);
    }

    std::vector<int32_t> m_vOffered;
};
} // namespace

TEST(HyperFile, WritesExactBytes)
{
    // The header is 13 bytes: two four-character marks, the version 0x32C8 = 13000 and one more
    // byte. Lengths count bytes, not characters, so the two UTF-16 units of "a€" give 4. An
    // array's length includes its type byte: two shorts make 1 + 4 = 5, and an empty array still
    // has length 1.
    const std::string bytes = WriteToBytes(
        [](HyperFile& file)
        {
            const int16_t shorts[] = {1, -2};
            file.WriteChunkStart(5, 2);
            file.WriteValues(uint8_t(200), -2, 3u, int64_t(4), true, 1.0, c_fInfinity);
            file.WriteValues(WideString(), WideString(u"a€"), FilePath::FromText("b"));
            file.WriteMemory(AsBytes("xy"));
            file.WriteArray(shorts, ArrayType::Int16, sizeof(int16_t), 2);
            file.WriteArray(nullptr, ArrayType::Float32, 0, 0);
            file.WriteChunkEnd();
        });
    EXPECT_EQ(bytes, FromHex("51433444 43344436 000032C8 00  01 00000005 00000002"
                             "0C C8  0F FFFFFFFE  10 00000003  11 0000000000000004  15 01"
                             "13 3FF0000000000000  13 0000000000000000"
                             "82 00000000  82 00000004 006120AC  83 00000002 0062  80 00000002 7879"
                             "8C 00000005 02 0001FFFE  8C 00000001 05  02"));
}

TEST(HyperFile, ReadsBackFromDisk)
{
    // The tuple's types choose which overload writes and reads each element, so changing a
    // literal's type changes the code stored. The emoji needs a surrogate pair and the file name a
    // dash outside ASCII, which tests the text conversion beyond single units.
    auto values = std::tuple(uint8_t(9), -1, 2u, int64_t(-3), 0.25, true,
                             BaseTime::FromSeconds(1.5), Vector{1, 2, 3}, Matrix{{4, 5, 6}},
                             WideString(u"😀"), FilePath::FromText("bark – 1.tga"));
    const CTempFolder folder;
    const FilePath path = FilePath::FromText(folder.Path("tree.c4d"));
    HyperFile file;
    file.Open(c_iDocumentIdent, path, OpenMode::Write);
    std::apply([&](auto&... each) { file.WriteValues(each...); }, values);
    ASSERT_TRUE(file.Close());
    // The tree is parsed independently of ReadValues, so an error made alike in writing and
    // reading would still show. The time 1.5 is stored as the fraction 3/2, and the matrix puts
    // its offset before its three axes.
    EXPECT_EQ(ParseChunkTree(folder.Read("tree.c4d")).value().Describe(),
              R"(c9 i-1 u2 l-3 f0.25 b1 t(3 2) v(1 2 3) m(4 5 6 1 0 0 0 1 0 0 0 1) "😀" )"
              R"(p"bark – 1.tga")");

    decltype(values) read;
    ASSERT_TRUE(file.Open(c_iDocumentIdent, path, OpenMode::Read));
    EXPECT_TRUE(std::apply([&](auto&... each) { return file.ReadValues(each...); }, read));
    EXPECT_TRUE(read == values);
    // Nothing may remain, or some value was read shorter than it was written.
    EXPECT_EQ(file.GetBytesLeft(), 0);
}

TEST(HyperFile, HeaderGivesVersionAndFloatSize)
{
    // The same 1.5 is stored in four bytes as 3FC00000 or in eight as 3FF8000000000000, and only
    // the header tells which. With QC4D the byte after the version decides: 01 here means singles,
    // where the files written above have 00 and doubles. The other two headers carry no version
    // and count as 6000.
    const std::pair<std::string, int32_t> cases[] = {
        {"QC4DC4D6" + FromHex("00002EE0 01 13 3FC00000"), 12000},
        {"6C4DC4D6" + FromHex("13 3FC00000"), 6000},
        {"YC4DC4D6" + FromHex("13 3FF8000000000000"), 6000},
    };
    for (const auto& [bytes, version] : cases)
    {
        CReadFile file(bytes);
        double value = 0.0;
        EXPECT_TRUE(file.ReadFloat(value));
        EXPECT_EQ(value, 1.5);
        EXPECT_EQ(file.GetFileVersion(), version);
    }
    // In turn: no header at all, one cut off inside the version, an unknown first mark and an
    // unknown second mark. The last two are 13 bytes long, so they fail for their marks and not
    // for their length.
    for (const char* bytes : {"", "QC4DC4D6..", "ZC4DC4D6.....", "QC4DC4D7....."})
    {
        EXPECT_EQ(CReadFile(bytes).GetError(), FileError::Malformed) << bytes;
    }
}

TEST(HyperFile, BugReportsHoldSingles)
{
    FilePath path;
    path.SetMemoryWriteMode();
    HyperFile file;
    // This identifier selects another header, XC4D and four zero bytes, and four-byte floats.
    // 1e300 does not fit a single and would become infinite, so it is stored as 0.
    file.Open(FourCharacters("bugs"), path, OpenMode::Write);
    ASSERT_TRUE(file.WriteValues(1.0, 1e300) && file.Close());
    EXPECT_TRUE(std::ranges::equal(path.GetMemoryFile()->GetBytes(),
                                   AsBytes("XC4D" + FromHex("00000000 13 3F800000 13 00000000"))));
}

TEST(HyperFile, VectorArraysGoByComponent)
{
    const std::vector<Vector> few = {{1, 2, 3}, {4, 5, c_fInfinity}};
    // The count comes first, then one array per component: all x, all y, all z. The infinite z
    // becomes 0. An empty list is the count 0 alone, with no arrays after it.
    EXPECT_EQ(DescribeWritten([&](HyperFile& file)
                              { file.WriteVectorArray(few) && file.WriteVectorArray({}); }),
              "i2 a6(1 4) a6(2 5) a6(3 0) i0");

    std::vector<Vector> many(2500);
    // Element n is {n, 2n, 3n}, counted from 1, so a component or a run of elements put in the
    // wrong place cannot go unnoticed.
    std::ranges::generate(many, [x = 0.0]() mutable { return Vector{1, 2, 3} * ++x; });
    CReadFile file(WriteToBytes([&](HyperFile& out) { out.WriteVectorArray(many); }));
    std::vector<Vector> read;
    EXPECT_TRUE(file.ReadVectorArray(read));
    EXPECT_TRUE(read == many);
}

TEST(HyperFile, ArraysMustMatchExceptForPrecision)
{
    struct SCase
    {
        std::string m_strFile;
        ArrayType m_eType;
        size_t m_uCount;
        bool m_bReads;
    };
    // Up to version 11903 the type comes before a length that leaves it out (05, then 4); from
    // 11904 the length comes first and includes it (5, then 05). Singles may be read as doubles,
    // but a short is not widened to an int. The remaining cases have a wrong count, another type,
    // an unknown type 09 and one byte too many.
    const SCase cases[] = {
        {MakeFile("8C 00000005 05 3FC00000", 11904), ArrayType::Float64, 1, true},
        {MakeFile("8C 05 00000004 3FC00000", 11903), ArrayType::Float64, 1, true},
        {MakeFile("8C 00000005 05 3FC00000"), ArrayType::Float64, 2, false},
        {MakeFile("8C 00000005 05 3FC00000"), ArrayType::Int32, 1, false},
        {MakeFile("8C 00000003 02 0001"), ArrayType::Int32, 1, false},
        {MakeFile("8C 00000005 09 3FC00000"), ArrayType::Float64, 1, false},
        {MakeFile("8C 00000006 05 3FC00000 00"), ArrayType::Float64, 1, false},
    };
    for (const auto& [bytes, type, count, reads] : cases)
    {
        CReadFile file(bytes);
        double values[2] = {};
        EXPECT_EQ(file.ReadArray(values, type, sizeof(double), count), reads);
        EXPECT_EQ(file.GetError(), reads ? FileError::None : FileError::Malformed);
        // A refused array leaves the caller's buffer untouched.
        EXPECT_EQ(values[0], reads ? 1.5 : 0.0);
    }
}

TEST(HyperFile, ReadsOldBlocks)
{
    // The lengths are in bytes. Block 86 has a further field after its length, not counted in it:
    // with 1 the corners are four unsigned 16-bit numbers, so FFFF is 65535 and not -1, and with 0
    // they are 32-bit. Block 8B has an eight-byte length and little-endian floats: 0000803F is 1.
    CReadFile file("XC4DC4D6" + FromHex("89 00000008 3FC00000 7F800000  87 00000004 0001FFFF"
                                        "85 0000000C 3F800000 40000000 40400000"
                                        "86 00000008 00000001 0001 0002 0003 FFFF"
                                        "86 00000010 00000000 00000005 00000006 00000007 00010000"
                                        "8B 000000000000000C 0000803F 00000000 00000040"));
    std::vector<float> singles;
    std::vector<int16_t> shorts;
    std::vector<Vector> vectors, legacy;
    std::vector<PolygonCorners> narrow, wide;
    // The calls follow the order of the blocks above, because each reader expects its own code at
    // the current position.
    ASSERT_TRUE(file.ReadFloat32Block(singles) && file.ReadInt16Block(shorts) &&
                file.ReadVectorBlock(vectors) && file.ReadPolygonBlock(narrow) &&
                file.ReadPolygonBlock(wide) && file.ReadVectorArrayLegacy(legacy));
    EXPECT_THAT(singles, ElementsAre(1.5f, 0.0f));
    EXPECT_THAT(shorts, ElementsAre(1, -1));
    EXPECT_THAT(vectors, ElementsAre(Vector{1, 2, 3}));
    EXPECT_THAT(narrow, ElementsAre(PolygonCorners{1, 2, 3, 65535}));
    EXPECT_THAT(wide, ElementsAre(PolygonCorners{5, 6, 7, 65536}));
    EXPECT_THAT(legacy, ElementsAre(Vector{1, 0, 2}));
}

TEST(HyperFile, RefusesLengthsThatTheFileCannotHold)
{
    WideString text;
    MemoryBlock bytes;
    std::vector<Vector> vectors;
    const std::pair<const char*, std::function<bool(HyperFile&)>> readers[] = {
        {"82", [&](HyperFile& file) { return file.ReadString(text); }},
        {"80", [&](HyperFile& file) { return file.ReadMemory(bytes); }},
        {"8B", [&](HyperFile& file) { return file.ReadMemory(bytes); }},
        {"85", [&](HyperFile& file) { return file.ReadVectorBlock(vectors); }},
        {"0F", [&](HyperFile& file) { return file.ReadVectorArray(vectors); }},
        {"8A", [&](HyperFile& file) { return file.SkipToChunkEnd(); }},
    };
    for (const auto& [code, read] : readers)
    {
        // One length is huge, the other negative if taken as signed. Both must be refused against
        // the few bytes that follow, before memory is reserved or the position moves. For 8B these
        // digits are the upper half of an eight-byte length; for 0F they are the count of vectors.
        for (const std::string length : {"7FFFFFFF", "FFFFFFFE"})
        {
            CReadFile file(MakeFile(code + length + "0000000000000000"));
            EXPECT_FALSE(read(file)) << code;
            EXPECT_EQ(file.GetError(), FileError::Malformed) << code;
        }
    }
}

TEST(HyperFile, SkipsEveryKindOfValue)
{
    struct SCase
    {
        const char* m_szStart;
        size_t m_uPayload;
        int32_t m_iVersion = 13000;
    };
    // The version changes how far a skip must go. Block 85 with length 12 takes 24 bytes at 11924,
    // and block 88 with length 88 takes 168 bytes there but just 88 at 11925.
    const SCase cases[] = {
        {"0B", 1},
        {"0C", 1},
        {"0D", 2},
        {"0E", 2},
        {"0F", 4},
        {"10", 4},
        {"11", 8},
        {"12", 8},
        {"13", 8},
        {"14", 8},
        {"15", 1},
        {"16", 16},
        {"17", 24},
        {"18", 24},
        {"19", 96},
        {"1A", 96},
        {"1B", 12},
        {"1C", 48},
        {"1D", 4},
        {"81 00001388", 5000},
        {"8B 0000000000000003", 3},
        {"8C 00000005", 5},
        {"8C 03 00000004", 4, 11903},
        {"85 0000000C", 24, 11924},
        {"88 00000058", 168, 11924},
        {"88 00000058", 88, 11925},
    };
    for (const auto& [start, payload, version] : cases)
    {
        // The payload is all FF, so a skip that stops early does not meet the end mark 02. One
        // byte follows that mark, and exactly this byte must be left.
        CReadFile file(MakeFile(start + std::string(2 * payload, 'F') + "02 FF", version));
        EXPECT_TRUE(file.SkipToChunkEnd()) << start;
        EXPECT_EQ(file.GetBytesLeft(), 1) << start;
    }
}

TEST(HyperFile, KeepsAChunkAsItIsStored)
{
    // The nested chunk has an end mark of its own, which must not end the copy. The outer mark is
    // consumed but not written back, so the bool can be read next and the output equals the inside
    // alone.
    const std::string inside = "0F 00000002 01 00000003 00000000 02";
    CReadFile file(MakeFile(inside + "02 15 01"));
    MemoryBlock kept;
    bool next = false;
    EXPECT_TRUE(file.ReadChunkRaw(kept, true) && file.ReadBool(next));
    EXPECT_EQ(WriteToBytes([&](HyperFile& out) { out.WriteRawBytes(kept, true); }),
              MakeFile(inside));
}

TEST(HyperFile, ElementListsCarryTheirLevel)
{
    const std::string bytes = WriteToBytes(
        [](HyperFile& file) {
            WriteElements(file, std::vector{5, 6}, 3,
                          [&](int one) { return file.WriteInt32(one); });
        });
    EXPECT_EQ(ParseChunkTree(bytes).value().Describe(), "i2 i3 i5 i6");

    // Without its last byte the second element cannot be read. The old content 9 is gone and the 5
    // read before the failure stays, so a caller must not take a non-empty list for success.
    CReadFile file(bytes.substr(0, bytes.size() - 1));
    std::vector<int> read = {9};
    EXPECT_FALSE(ReadElements(
        file, read, [&](int& one, int level) { return level == 3 && file.ReadInt32(one); }));
    EXPECT_THAT(read, ElementsAre(5));
}

TEST(ChunkLoop, OffersChunksAndSkipsThoseNotTaken)
{
    // Chunk 9 lies inside a chunk that is not taken, so it is never offered. It holds the value
    // 02, which a skip must not mistake for an end mark.
    const std::string skipped = "01 00000001 00000000  01 00000009 00000000 0C 02 02  02";
    const std::string nesting = "01 00000007 00000000  01 00000002 00000000 02  02";
    const std::string info1 = "01 0001ADC8 00000001 02";
    const std::string info2 = "01 0001ADC8 00000002 02";
    const std::string preferences = "01 0001ADBF 00000004 02";
    const std::string bytes =
        MakeFile(skipped + nesting + info1 + info2 + preferences + skipped + "02");
    const auto offered = [&](uint32_t loadFlags, bool goOn)
    {
        CReadFile file(bytes, loadFlags);
        SChunkCollector node;
        EXPECT_TRUE(node.ReadChunks(file, goOn));
        return node.m_vOffered;
    };

    EXPECT_THAT(offered(0, true), ElementsAre(1, 7, 2, 110024, 110024, 110015, 1));
    // Without going on, the loop ends successfully after one chunk, here one that was skipped.
    EXPECT_THAT(offered(0, false), ElementsAre(1));
    // The info chunk of level 1 does not stop the loop, the one of level 2 does. Both have the id
    // 0x1ADC8 = 110024.
    EXPECT_THAT(offered(StopAfterDocumentInfo, true), ElementsAre(1, 7, 2, 110024, 110024));
    EXPECT_THAT(offered(StopAfterPreferences, true), ElementsAre(1, 7, 2, 110024, 110024, 110015));
}

TEST(ChunkLoop, FailsOnDamage)
{
    // The collector enters each of these 100000 chunks by recursion, so the loop has to give up
    // with an error before the call stack runs out.
    std::string bottomless;
    for (int depth = 0; depth < 100000; ++depth)
    {
        bottomless += "010000000700000000";
    }
    // A file that merely ends too early makes the loop return false without setting an error, both
    // inside a skipped chunk and after a complete one. Callers therefore need the return value as
    // well as the error.
    const std::pair<std::string, FileError> cases[] = {
        {"0F 00000001 02", FileError::ValueBetweenChunks},
        {"01 00000001 00000000 03 02 02", FileError::SkipFailed},
        {"01 00000001 00000000 0C 01", FileError::None},
        {"01 00000007 00000000 02", FileError::None},
        {bottomless, FileError::SkipFailed},
    };
    for (const auto& [values, error] : cases)
    {
        CReadFile file(MakeFile(values));
        EXPECT_FALSE(SChunkCollector().ReadChunks(file));
        EXPECT_EQ(file.GetError(), error) << values.substr(0, 40);
    }
}
