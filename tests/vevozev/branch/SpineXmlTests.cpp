/*
 * Checks which parts of a branch node's geometry its XML block carries, and what reading a block
 * back does to the node's levels. Each test writes the node through a file in a temporary folder
 * and inspects the text; the geometry test also edits it and reads it into the same node. The
 * levels carry over from one read to the next, so the order of the reads matters.
 */
#include "tests/support/TempFolder.h"
#include "tests/vevozev/branch/SpineFixture.h"
#include "xml/KivMasterXMLInterface.h"

#include <regex>

namespace
{

class SpineXml : public CSpineTest
{
protected:
    // The members below are built first, so the node has already grown by now; the tree must be
    // invalidated and computed again to give it three levels.
    SpineXml()
    {
        SLodState& lods = m_cModel.GetLodState();
        lods.m_bEnabled = true;
        lods.m_nCount = 3;
        m_cModel.InvalidateTree();
        Compute();
    }

    /// The node's block as a document holds it.
    std::string Write(bool smartSave)
    {
        KivMasterXMLInterface xml;
        xml.New("Node");
        xml.m_bSmartSave = smartSave;
        m_cNode.WriteXml(xml);
        EXPECT_TRUE(xml.Save(m_cFolder.Path("node.xml"), false));
        return m_cFolder.Read("node.xml");
    }

    void Read(const std::string& text)
    {
        KivMasterXMLInterface xml;
        ASSERT_TRUE(xml.Load(m_cFolder.Write("node.xml", text)));
        m_cNode.ReadXml(xml);
    }

    CTempFolder m_cFolder;
    CGenerator& m_cTrunk = AddPlain(Tree());
    CSpineNode& m_cNode = Grow(m_cTrunk);
};

TEST_F(SpineXml, KeepsTheFirstLevelOfGeometryForTheFirstDrawing)
{
    ASSERT_EQ(m_cNode.GetLods().size(), 3u);
    const std::string text = Write(false);
    EXPECT_NE(text.find("Count=\"3\""), std::string::npos);
    EXPECT_NE(text.find("Level=\"2\""), std::string::npos);
    EXPECT_EQ(Write(true).find("LODs"), std::string::npos);

    Read(text);
    ASSERT_EQ(m_cNode.GetLods().size(), 1u);
    EXPECT_TRUE(m_cNode.GetLods().front().GetTrunk().m_pBranchSkin);

    // A block without levels leaves them as they are, and a count of none empties them.
    Read(Write(true));
    EXPECT_EQ(m_cNode.GetLods().size(), 1u);
    Read(std::regex_replace(text, std::regex("Count=\"3\""), "Count=\"0\""));
    EXPECT_TRUE(m_cNode.GetLods().empty());

    // A part without skins is still a part.
    Read(std::regex_replace(text, std::regex("<BranchSkin>[^]*?</BranchSkin>"), ""));
    // The read before emptied the list, so this level was made from the block.
    ASSERT_EQ(m_cNode.GetLods().size(), 1u);
    EXPECT_FALSE(m_cNode.GetLods().front().GetTrunk().m_pBranchSkin);
}

TEST_F(SpineXml, NamesTheWindGroupOfEveryNodeWithLeafStyleFronds)
{
    // The written number is one above the property's value: 1 here becomes 2 in the block. The
    // leaf style alone decides, even with fronds switched off.
    Set(m_cTrunk, "Wind:Group", 1);
    const std::tuple<bool, bool, bool> cases[] = {
        {false, false, false}, {true, false, false}, {false, true, true}, {true, true, true}};
    for (const auto& [fronds, leafStyle, written] : cases)
    {
        Set(m_cTrunk, "Geometry Types:Frond", fronds);
        Set(m_cTrunk, "Geometry Types:Leaf style fronds", leafStyle);
        Compute();
        EXPECT_EQ(Write(false).find("<WindGroup>2</WindGroup>") != std::string::npos, written)
            << fronds << leafStyle;
    }
}

} // namespace
