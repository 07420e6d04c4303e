/*
 * Checks the sky's entry list by storing it in a GeVariant, writing that to bytes and reading it
 * back whole or cut short, and by reading older forms built by hand. The version written before
 * the entries decides which fields an entry has, while the level decides whether the counter is
 * read. Previews stay out of comparisons but not out of copies.
 */
#include "c4d_exporter/document/data/GeVariant.h"
#include "c4d_exporter/document/data/SkyObjects.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

using namespace c4d;

namespace
{
SkyObjects MakeSky()
{
    SkyObjects sky;
    // The counter differs from the number of entries, 2, so a reader that counts them can be told
    // from one that takes the stored number.
    sky.m_iCounter = 9;
    SkyObject& sun = sky.m_vEntries.emplace_back();
    sun.m_fValue1 = 1.5;
    sun.m_strName = u"Sun";
    sun.m_cFirstFile = FilePath::FromText("sun.tif");
    sun.m_bSecondSwitch = true;
    sun.m_fValue4 = 0.25;
    // The reference sun must not be used from here on, since growing the vector can move its
    // entries.
    SkyObject& moon = sky.m_vEntries.emplace_back();
    moon.m_cPreview.SetEncodedBytes({1, 2, 3});
    moon.m_cSecondFile = FilePath::FromText("moon.jpg");
    return sky;
}

std::string Store(const GeVariant& value)
{
    return WriteToBytes([&](HyperFile& file) { value.Write(file); });
}

GeVariant Load(const std::string& bytes)
{
    CReadFile file(bytes);
    GeVariant value;
    value.Read(file);
    return value;
}

/// An entry of the given element version, written by hand.
SkyObjects ReadOneEntry(int32_t version, int32_t level)
{
    CReadFile file(WriteToBytes(
        [&](HyperFile& out)
        {
            out.WriteValues(1, version, 1.0, 2.0, 3.0, WideString(u"Old"),
                            FilePath::FromText("a.png"), true, false);
            out.WriteMemory({});
            if (version >= 1)
            {
                out.WriteFloat(0.5);
            }
            out.WriteInt32(7);
        }));
    SkyObjects sky;
    EXPECT_TRUE(sky.Read(file, level));
    // At level 0 the counter is left unread: one type byte and four bytes of number make 5.
    EXPECT_EQ(file.GetBytesLeft(), level >= 1 ? 0 : 5);
    return sky;
}
} // namespace

TEST(SkyObjects, WritesEntriesAndTheirPreviews)
{
    EXPECT_EQ(ParseChunkTree(Store(GeVariant::FromType(SkyObjects::c_iType))).value().Describe(),
              "i450000019 0/0{i0 i2 i0}");
    EXPECT_EQ(ParseChunkTree(Store(GeVariant::FromCustomData(MakeSky()))).value().Describe(),
              R"(i450000019 0/0{i2 i2 f1.5 f0 f0 "Sun" p"sun.tif" b0 b1 memory:0 f0.25 p"" )"
              R"(f0 f0 f0 "" p"" b0 b0 memory:3 f0.10000000149011612 p"moon.jpg" i9})");
}

TEST(SkyObjects, ReadsBackWithItsEntriesCounted)
{
    const std::string bytes = Store(GeVariant::FromCustomData(MakeSky()));
    GeVariant read = Load(bytes);
    SkyObjects* const sky = read.GetCustomData<SkyObjects>();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->m_vEntries, MakeSky().m_vEntries);
    // At level 0 the stored 9 is not taken, and the counter becomes the number of entries, 2.
    EXPECT_EQ(sky->m_iCounter, 2);

    // The preview as read is written again as it was, even when the holder changes.
    sky->m_iCounter = 9;
    sky->m_vEntries[1].m_cPreview.SetEncodedBytes({});
    EXPECT_EQ(Store(read), bytes);

    // Bytes cut at any shorter length give an empty variant, not a partly filled sky.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        EXPECT_EQ(Load(bytes.substr(0, length)).GetTypeCode(), DataType::None) << length;
    }
}

TEST(SkyObjects, OlderEntriesHoldLess)
{
    const SkyObjects first = ReadOneEntry(0, 0);
    ASSERT_EQ(first.m_vEntries.size(), 1u);
    EXPECT_EQ(first.m_vEntries[0].m_fValue4, 0.10000000149011612);
    EXPECT_EQ(first.m_vEntries[0].m_strName, WideString(u"Old"));
    EXPECT_EQ(first.m_iCounter, 1);

    const SkyObjects second = ReadOneEntry(1, 1);
    EXPECT_EQ(second.m_vEntries.at(0).m_fValue4, 0.5);
    // A version 1 entry ends before the second file, which stays empty.
    EXPECT_EQ(second.m_vEntries.at(0).m_cSecondFile, FilePath());
    EXPECT_EQ(second.m_iCounter, 7);
}

TEST(SkyObjects, ComparesAllButThePreviews)
{
    const SkyObjects sky = MakeSky();
    SkyObjects other;
    sky.CopyTo(other, nullptr);
    EXPECT_EQ(other, sky);
    // Equality does not look at previews, so the copied bytes are checked by themselves.
    EXPECT_THAT(other.m_vEntries[1].m_cPreview.GetEncodedBytes(), testing::ElementsAre(1, 2, 3));

    other.m_vEntries[0].m_cPreview.SetEncodedBytes({4});
    EXPECT_EQ(other, sky);
    other.m_iCounter = 3;
    EXPECT_NE(other, sky);
    // The counter is put back so that the next difference comes from the switch alone.
    other.m_iCounter = sky.m_iCounter;
    other.m_vEntries[1].m_bFirstSwitch = true;
    EXPECT_NE(other, sky);
}
