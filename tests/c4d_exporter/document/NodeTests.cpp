/*
 * The tests cover how nodes are owned by lists, how their bits and links are written, and how
 * links behave when nodes are destroyed, read or copied. A link and the goal inside its node know
 * each other, and in a file they are matched by an identity number, so a link may be read before
 * or behind its goal. When nodes are copied, a TransArray collects the copies and Finish then
 * points the links at them. SLetter makes the order of a list readable as a word, and SLinker is a
 * node that carries a link through such a copy.
 */
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"
#include "c4d_exporter/document/nodes/GeListNode.h"
#include "c4d_exporter/document/nodes/TransArray.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

using namespace c4d;

namespace
{
struct SLetter : GeToolNode2D
{
    explicit SLetter(char letter) : m_chLetter(letter) {}

    char m_chLetter;
};

std::string Spell(const GeTempPublicList2D<SLetter>& list)
{
    std::string word;
    for (const SLetter& node : list)
    {
        word += node.m_chLetter;
    }
    return word;
}

/// A node whose link lies in a nested container.
struct SLinker : GeListNode
{
    // The link sits one container deep, under ID 2 of container 1, so copying has to reach nested
    // containers to find it.
    void Link(GeListNode* node) { m_cData.InsertContainer(1, {})->SetLink(2, node); }
    // GetContainer is dereferenced unchecked, so Link must have run on this node, or on the node
    // it was copied from.
    GeListNode* GetLinked() const { return m_cData.GetContainer(1)->GetLink(2); }

    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override
    {
        // The translation has to be handed on to the container, as the link lies there, where the
        // base class's copy does not know of it. The cast requires the destination to be an
        // SLinker too.
        m_cData.CopyTo(static_cast<SLinker&>(destination).m_cData, translation);
        return GeListNode::CopyTo(destination, flags, translation);
    }

    GeContainer m_cData;
};
} // namespace

TEST(NodeList, OwnsItsNodesInOrder)
{
    GeTempPublicList2D<SLetter> list;
    SLetter& a = list.InsertFirst(std::make_unique<SLetter>('a'));
    SLetter& b = list.InsertFirst(std::make_unique<SLetter>('b'));
    SLetter& c = list.AppendChunk(std::make_unique<SLetter>('c'));
    list.InsertAfter(std::make_unique<SLetter>('d'), &b);
    // The steps give a, then ba, then bac, and inserting d behind b gives bdac.
    EXPECT_EQ(Spell(list), "bdac");
    EXPECT_EQ(a.GetNextNode(), &c);
    EXPECT_EQ(c.GetNextNode(), nullptr);

    // Remove hands the ownership back, and holding it here keeps the reference to a valid for the
    // checks below. Removing it a second time returns null, because no list owns it any more.
    const std::unique_ptr<GeToolNode2D> removed = a.Remove();
    EXPECT_EQ(Spell(list), "bdc");
    EXPECT_EQ(a.GetNextNode(), nullptr);
    EXPECT_EQ(a.Remove(), nullptr);
}

TEST(GeListNode, WritesItsBitsAndItsGoal)
{
    GeListNode node;
    const GeAliasLink link(&node);
    // ChangeBits tells whether the bit really changed: setting bit 33 twice or clearing the unset
    // bit 5 returns false.
    EXPECT_TRUE(node.ChangeBits(33, BitChange::Set));
    EXPECT_FALSE(node.ChangeBits(33, BitChange::Set));
    EXPECT_FALSE(node.ChangeBits(5, BitChange::Clear));
    EXPECT_TRUE(node.ChangeBits(127, BitChange::Toggle));
    const std::string bytes = WriteToBytes([&](HyperFile& file) { node.WriteInChunk(file, 9); });
    // The 4 counts the words that follow. Bit 33 is bit 1 of the second word, giving 2; bit 127 is
    // the top bit of the fourth, giving -2147483648 as a signed number.
    EXPECT_EQ(ParseChunkTree(bytes).value().Describe(),
              "9/0{110069/2{i4 i0 i2 i0 i-2147483648 c1 goal:1}}");

    CReadFile file(bytes);
    GeListNode read;
    EXPECT_TRUE(read.ReadChunksAfterHeader(file, true));
    EXPECT_EQ(read.GetBitWords(), node.GetBitWords());
}

TEST(BaseList2D, ReadsNothingOfANegativeCount)
{
    // The node bits' words and the application IDs, each with a count of -1.
    for (const char* chunk :
         {"01 0001ADF5 00000002 0F FFFFFFFF 0C 00 02", "01 0001ADF4 00000001 0F FFFFFFFF 02"})
    {
        CReadFile file(MakeFile(chunk));
        BaseList2D node;
        int32_t id = 0;
        int32_t level = 0;
        // Read expects the chunk's start and header to be consumed already, so both are taken off
        // by hand.
        ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));
        EXPECT_TRUE(node.Read(file, id, level)) << chunk;
        EXPECT_EQ(file.GetError(), FileError::None) << chunk;
        EXPECT_FALSE(node.GetUniqueIdEntries().has_value()) << chunk;
    }
}

TEST(AliasLink, NeitherEndOutlivesTheOther)
{
    auto node = std::make_unique<GeListNode>();
    std::vector<GeAliasLink> links(3, GeAliasLink(node.get()));
    links.clear();
    // Both the three copies in the vector and the temporary they were made from are gone, and each
    // has to have signed off from the goal.
    EXPECT_FALSE(node->GetAliasGoal().HasLinks());

    links.assign(40, GeAliasLink(node.get()));
    // Destroying the node has to empty the links that still point to it, or they would dangle;
    // such a link is written with the identity 0.
    node.reset();
    EXPECT_EQ(links[7].GetLink(), nullptr);
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { links[7].Write(file); }), "link:0");
}

TEST(AliasLink, ResolvesBeforeAndBehindItsGoal)
{
    GeListNode node, unwritten;
    const GeAliasLink link(&node), orphan(&unwritten);
    const std::string bytes = WriteToBytes(
        [&](HyperFile& file) { file.WriteValues(link, node.GetAliasGoal(), link, orphan); });
    // Identities are given out in the order of writing: node's goal becomes 1 and unwritten's
    // becomes 2, although that goal itself never reaches the file.
    EXPECT_EQ(ParseChunkTree(bytes).value().Describe(), "link:1 goal:1 link:1 link:2");

    GeListNode read;
    // This link starts on a living node, so the null below shows that reading dropped the old
    // target even though goal 2 is not in the file.
    GeAliasLink before, behind, lost(&node);
    EXPECT_TRUE(CReadFile(bytes).ReadValues(before, read.GetAliasGoal(), behind, lost));
    EXPECT_EQ(before.GetLink(), &read);
    EXPECT_EQ(behind.GetLink(), &read);
    EXPECT_EQ(lost.GetGoal(), nullptr);
}

TEST(AliasLink, TwoGoalsOfOneIdentityAreDamage)
{
    const std::string link = "80 0000000E 616C69617332 0100000000000000";
    const std::string goal = "80 0000000E 61676F616C31 0100000000000000";
    CReadFile file(MakeFile(link + goal + goal));
    GeListNode first, second;
    GeAliasLink read;
    // The first goal settles the link; the second, with the same identity 1, has to fail without
    // taking the link over.
    EXPECT_TRUE(file.ReadValues(read, first.GetAliasGoal()));
    EXPECT_FALSE(second.GetAliasGoal().Read(file));
    EXPECT_EQ(file.GetError(), FileError::Malformed);
    EXPECT_EQ(read.GetLink(), &first);
}

TEST(AliasLink, NameFollowsTheIdentity)
{
    GeListNode node;
    GeAliasLink link(&node);
    link.SetName(u"aé€");
    // The name is stored with one byte per character and its length in front, the euro sign as
    // 0x80, as in Windows-1252. The block length 0x15 is 6 + 8 + 4 + 3 = 21 bytes.
    EXPECT_EQ(WriteToBytes([&](HyperFile& file) { link.Write(file); }),
              MakeFile("80 00000015 616C69617332 0100000000000000 00000003 61E980"));

    // The name claims 2147483647 characters, but its block of 20 bytes leaves only two for it, so
    // reading stops there and still succeeds.
    CReadFile overlong(MakeFile("80 00000014 616C69617332 0000000000000000 7FFFFFFF 62E9"));
    EXPECT_TRUE(link.Read(overlong));
    EXPECT_EQ(link.GetName().ToText(), "bé");
}

TEST(AliasLink, FollowsOnlyWhatIsCopiedAlong)
{
    SLinker a, b;
    a.Link(&b);
    b.Link(&a);

    SLinker copyA, copyB;
    TransArray translation;
    EXPECT_TRUE(a.CopyToTranslated(copyA, 0, &translation));
    EXPECT_TRUE(b.CopyToTranslated(copyB, 0, &translation));
    // When a is copied, b has no copy yet, so the links can be redirected only once both copies
    // are known. The originals keep pointing at each other.
    translation.Finish(true);
    EXPECT_EQ(copyA.GetLinked(), &copyB);
    EXPECT_EQ(copyB.GetLinked(), &copyA);
    EXPECT_EQ(a.GetLinked(), &b);

    SLinker alone;
    // Without a shared translation only a itself is copied, so the copy's link stays on the
    // original b.
    EXPECT_TRUE(a.CopyToTranslated(alone, 0, nullptr));
    EXPECT_EQ(alone.GetLinked(), &b);
}

TEST(AliasLink, FlagsKeepALinkFromFollowing)
{
    SLinker node;
    node.Link(&node);
    // Adding 0u turns the enumerators into uint32_t, which gives the list a single element type.
    for (const uint32_t flags : {0u, 0u + CopyWithoutTranslation, 0u + CopyWithoutGoal})
    {
        SLinker copy;
        EXPECT_TRUE(node.CopyToTranslated(copy, flags, nullptr));
        // The node links to itself, so its target is copied along even without a TransArray. With
        // flags 0 the copy links to itself; either of the other flags leaves the link on the
        // original.
        EXPECT_EQ(copy.GetLinked(), flags == 0 ? &copy : &node);
    }
}
