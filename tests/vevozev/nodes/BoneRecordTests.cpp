#include "nodes/BoneRecord.h"
#include "xml/KivMasterXMLInterface.h"

#include <gtest/gtest.h>

namespace
{

TEST(BoneRecord, DerivesAndStoresTheValuesOfItsSubtree)
{
    SBoneRecord tip{.m_fMass = 3.0f};
    SBoneRecord twig{.m_fMass = 0.5f};
    SBoneRecord limb{.m_iId = 7, .m_vecEnd = {1, 2, 3}, .m_fMass = 2.0f};
    SBoneRecord root;
    limb.m_vChildren = {&tip, &twig};
    root.m_vChildren = {&limb};

    EXPECT_EQ(root.ComputeMassWithChildren(), 5.5f);
    EXPECT_EQ(root.CountDescendants(), 4);
    root.AssignDepth(0);
    EXPECT_EQ(twig.m_iDepth, 2);

    KivMasterXMLInterface xml;
    xml.New("Bones");
    limb.WriteXml(xml);
    ASSERT_TRUE(xml.FindChild("Bone"));
    EXPECT_EQ(xml.ReadIntAttribute("ID"), 7);
    EXPECT_EQ(xml.ReadInt("NumChildren"), 2);
    EXPECT_EQ(xml.ReadFloat("MassWithChildren"), 5.5f);
    ASSERT_TRUE(xml.FindChild("End"));
    EXPECT_EQ(xml.ReadFloat("Z"), 3.0f);
}

} // namespace
