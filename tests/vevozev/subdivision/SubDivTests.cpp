// Subdivision branches under a cage: their control cages, and the surface refined from them.

#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

class CSubDivTest : public testing::Test, public CModelFixture
{
protected:
    CSubDivTest()
    {
        m_cModel.SetSubdivisionQuads(true);
        SetCount(m_rCage, 1);
        SetCount(m_rTrunk, 1);
        RemoveVariances(m_rCage);
        RemoveVariances(m_rTrunk);
        SetConstant(m_rTrunk, "Segments:Absolute length", 20.0f);
    }

    CCageNode& Cage() const { return Node<CCageNode>(m_rCage); }
    CSubDivNode& Trunk() const { return Node<CSubDivNode>(m_rTrunk); }

    static int QuadsOf(const CSkin& skin) { return skin.GetQuadIndexCount() / 4; }

    CGenerator& m_rCage = Add("Cage", Tree());
    CGenerator& m_rTrunk = Add("SubDiv", m_rCage);
};

} // namespace

TEST_F(CSubDivTest, OneTrunkRefinesIntoFourTimesTheQuadsPerLevel)
{
    struct SCase
    {
        int m_iRadial;
        int m_iLevel;
        int m_iBranchQuads;
        int m_iCapQuads;
    };
    // 20 rings of 10 give 190 quads, the three steps of the lip 30 more; the cap has one row of
    // its dome and 5 quads that meet at the apex.
    for (const SCase& test : {SCase{10, 0, 220, 15}, SCase{9, 0, 220, 15}, SCase{9, 2, 3520, 240},
                              SCase{10, 1, 880, 60}})
    {
        SCOPED_TRACE(testing::Message()
                     << "radial " << test.m_iRadial << " level " << test.m_iLevel);
        SetConstant(m_rTrunk, "Segments:Radial", static_cast<float>(test.m_iRadial));
        Set(m_rCage, "Subdivision:Level", test.m_iLevel);
        ASSERT_TRUE(Compute());

        EXPECT_EQ(QuadsOf(*Trunk().GetSubDivSkin(0)), test.m_iBranchQuads);
        EXPECT_EQ(QuadsOf(*Trunk().GetSubDivSkin(1)), test.m_iCapQuads);
        EXPECT_EQ(Cage().GetMessage(), "");
        EXPECT_FALSE(Trunk().HasCageFailed());
    }
}
