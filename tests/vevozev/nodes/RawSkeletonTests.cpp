/*
 * Pins down the exact text in which spines and bones are written for the exporters. Each test
 * fills records by hand, writes them into a document under an owner made by SRawOwner::Of, and
 * compares the saved markup, in which names, number formats and the shift in bone numbers all
 * matter.
 */
#include "nodes/BoneRecord.h"
#include "nodes/RawSkeleton.h"
#include "tests/support/TempFolder.h"
#include "xml/KivMasterXMLInterface.h"

#include <gtest/gtest.h>

namespace
{

// Goes through a real file, as the text on disk is what counts. The folder object has to live
// until the file is read.
std::string Markup(KivMasterXMLInterface& xml)
{
    const CTempFolder folder;
    EXPECT_TRUE(xml.Save(folder.Path("raw.xml"), false));
    return folder.Read("raw.xml");
}

TEST(RawSkeleton, NamesTheOwnerAfterItsGeneratorWithoutBlanks)
{
    const SRawOwner owner = SRawOwner::Of("Upper limbs 2", 14);
    EXPECT_EQ(owner.m_strGenerator, "Upper_limbs_2");
    EXPECT_EQ(owner.m_strNode, "Upper_limbs_2_Node14");
}

TEST(RawSkeleton, WritesSpinesAndBonesInTheFormThatExportersRead)
{
    // The file shows each point's radius scale, not the radius of its ring.
    SSpinePoint base;
    base.m_fRingRadius = 3.0f;
    SSpinePoint tip;
    // One small and one very large value bring out the exponent form, which has three digits here:
    // -3.125e-002 and 1.23457e+007. Whole numbers end in a point.
    tip.m_vPosition = {0.25f, -0.03125f, 12345678.0f};
    // The three vectors come out as Up, Right and Out in that order, so the tip has Up (0, 1, 0)
    // and Right (-1, 0, 0).
    tip.m_mFrame = KivMatrix3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    tip.m_fCumulativeLength = 2.0f / 3.0f;
    tip.m_fCumulativePercent = 1.0f;
    tip.m_fRadius = 0.5f;
    tip.m_fRingRadius = 0.25f;
    const std::vector<SSpinePoint> points = {base, tip};
    // Bone numbers are written one lower, so 1 becomes 0 and the parent 0 becomes -1, while the
    // spine keeps its 9 and 6. The bone's numbers are also written without the trailing point.
    const SBoneRecord bone{.m_iId = 1,
                           .m_iParentId = 0,
                           .m_vecStart = {0, 0, -0.5f},
                           .m_vecEnd = {0, 0, 1.0f / 3.0f},
                           .m_fRadius = 0.125f,
                           .m_fMass = 2.5f,
                           .m_bBreakable = true,
                           .m_fMassWithChildren = 7.0f};

    KivMasterXMLInterface xml;
    xml.New("Raw");
    const SRawOwner owner = SRawOwner::Of("Trunk", 3);
    WriteRawSpine(xml, owner,
                  {.m_iId = 9, .m_iParentId = 6, .m_iMaterialId = 2, .m_vPoints = points});
    WriteRawBone(xml, owner, bone);

    const std::string expected = R"(<Raw>
<Spine ID="9" ParentID="6" MaterialID="2" Generator="Trunk" Node="Trunk_Node3">
<Vertices Count="2">
<PositionX>0. 0.25 </PositionX>
<PositionY>0. -3.125e-002 </PositionY>
<PositionZ>0. 1.23457e+007 </PositionZ>
<UpX>1. 0. </UpX>
<UpY>0. 1. </UpY>
<UpZ>0. 0. </UpZ>
<RightX>0. -1. </RightX>
<RightY>1. 0. </RightY>
<RightZ>0. 0. </RightZ>
<OutX>0. 0. </OutX>
<OutY>0. 0. </OutY>
<OutZ>1. 1. </OutZ>
<CumulativeLength>0. 0.666667 </CumulativeLength>
<CumulativePercent>0. 1. </CumulativePercent>
<Radius>1. 0.5 </Radius>
</Vertices>
</Spine>
<Bone ID="0" ParentID="-1" Generator="Trunk" Node="Trunk_Node3" Radius="0.125" Mass="2.5" MassWithChildren="7" Breakable="true">
<Start X="0" Y="0" Z="-0.5" />
<End X="0" Y="0" Z="0.333333" />
</Bone>
</Raw>
)";
    EXPECT_EQ(Markup(xml), expected);
}

TEST(RawSkeleton, ASubdivisionSpineWritesPlainNumbers)
{
    SSpinePoint tip;
    tip.m_vPosition = {0.25f, -0.03125f, 12345678.0f};
    tip.m_fCumulativePercent = 1.0f;
    const std::vector<SSpinePoint> points = {SSpinePoint{}, tip};
    KivMasterXMLInterface xml;
    xml.New("Raw");
    // With plain numbers the same values lose the trailing point, and the exponent has two digits.
    // Only a few columns are searched for, since the layout is checked above.
    WriteRawSpine(xml, SRawOwner::Of("Trunk", 0), {.m_vPoints = points, .m_bPlainNumbers = true});
    const std::string markup = Markup(xml);
    for (const char* column :
         {"<PositionX>0 0.25 </PositionX>", "<PositionY>0 -0.03125 </PositionY>",
          "<PositionZ>0 1.23457e+07 </PositionZ>", "<CumulativePercent>0 1 </CumulativePercent>"})
    {
        EXPECT_NE(markup.find(column), std::string::npos) << column << "\n" << markup;
    }
}

} // namespace
