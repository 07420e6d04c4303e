#include "nodes/BoneRecord.h"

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

    EXPECT_EQ(root.ComputeMassWithChildren(), 5.5f);
    EXPECT_EQ(root.CountDescendants(), 4);
    root.AssignDepth(0);
    EXPECT_EQ(twig.m_iDepth, 2);

    EXPECT_EQ(limb.m_iNumChildren, 2);
    EXPECT_EQ(limb.m_fMassWithChildren, 5.5f);
}

} // namespace
