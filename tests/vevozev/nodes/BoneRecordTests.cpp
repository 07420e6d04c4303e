/*
 * Checks that a bone record derives mass, count and depth by walking its child pointers, and that
 * its XML comes out exactly as expected. The first test builds a small tree on the stack and calls
 * the computing methods on the root only, so what the inner records hold afterwards was stored by
 * the recursion. The second saves one filled record and compares the whole document.
 */
#include "nodes/BoneRecord.h"
#include "tests/support/TempFolder.h"
#include "xml/KivMasterXMLInterface.h"

#include <gtest/gtest.h>

namespace
{

TEST(BoneRecord, DerivesTheValuesOfItsSubtree)
{
    SBoneRecord tip{.m_fMass = 3.0f};
    SBoneRecord twig{.m_fMass = 0.5f};
    SBoneRecord limb{.m_fMass = 2.0f};
    SBoneRecord root;
    limb.m_vChildren = {&tip, &twig};
    root.m_vChildren = {&limb};

    // The root has no mass of its own, so the sum is 2 + 3 + 0.5.
    EXPECT_EQ(root.ComputeMassWithChildren(), 5.5f);
    // The count includes the record it is called on: root, limb, tip and twig.
    EXPECT_EQ(root.CountDescendants(), 4);
    root.AssignDepth(0);
    EXPECT_EQ(twig.m_iDepth, 2);

    // Unlike the returned count, the stored number leaves out the limb itself.
    EXPECT_EQ(limb.m_iNumChildren, 2);
    EXPECT_EQ(limb.m_fMassWithChildren, 5.5f);
}

TEST(BoneRecord, IsWrittenAsAnElementWithItsIdAsTheOnlyAttribute)
{
    const SBoneRecord bone{.m_iId = 4,
                           .m_iParentId = 2,
                           .m_vecStart = {1, 2, 3},
                           .m_vecEnd = {4, 5, 6.5f},
                           .m_fRadius = 0.25f,
                           .m_fMass = 1.5f,
                           .m_bBreakable = true,
                           .m_fMassWithChildren = 3.0f,
                           .m_iDepth = 1,
                           .m_iNumChildren = 2};
    KivMasterXMLInterface xml;
    xml.New("Bones");
    bone.WriteXml(xml);
    // Writing a bone must return to the parent element, or the next bone would be nested in this
    // one.
    EXPECT_EQ(xml.GetNodeName(), "Bones");

    const CTempFolder folder;
    ASSERT_TRUE(xml.Save(folder.Path("bones.xml"), false));
    EXPECT_EQ(folder.Read("bones.xml"),
              "<Bones>\n<Bone ID=\"4\">\n<ParentID>2</ParentID>\n"
              "<Radius>0.25</Radius>\n<Mass>1.5</Mass>\n"
              "<MassWithChildren>3</MassWithChildren>\n<Depth>1</Depth>\n"
              "<NumChildren>2</NumChildren>\n<Breakable>true</Breakable>\n"
              "<Start>\n<X>1</X>\n<Y>2</Y>\n<Z>3</Z>\n</Start>\n"
              "<End>\n<X>4</X>\n<Y>5</Y>\n<Z>6.5</Z>\n</End>\n"
              "</Bone>\n</Bones>\n");
}

} // namespace
