#include "tests/support/VectorMatchers.h"
#include "tree_window/3d_display_system/AmbientOcclusionBlur.h"
#include "tree_window/3d_display_system/AmbientOcclusionSamples.h"

#include <gmock/gmock.h>

#include <random>

namespace
{

const KivBox c_sUnitBox = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};

TEST(AmbientOcclusionViews, OneViewLooksFromHalfwayUpTheSphere)
{
    const KivBox box = {{-1.0f, -2.0f, 0.0f}, {1.0f, 2.0f, 4.0f}};
    const float diagonal = box.GetSize().Length();
    const std::vector<SAoDirection> views = MakeAoDirections(box, {.m_nSamples = 1});
    ASSERT_EQ(views.size(), 1u);
    const KivVec3 sphereCenter(0.0f, 0.0f, 0.25f * diagonal);
    EXPECT_TRUE(IsNear(views[0].m_vecViewPoint,
                       sphereCenter + KivVec3(0.8660254f, 0.0f, 0.5f) * diagonal, 1e-4f));

    // The frustum holds the whole box, with room to spare.
    for (int corner = 0; corner < KivBox::c_iCornerCount; ++corner)
    {
        const float distance = Distance(box.GetCorner(corner), views[0].m_vecViewPoint);
        EXPECT_LT(views[0].m_fNear, distance);
        EXPECT_GT(views[0].m_fFar, distance);
    }
    EXPECT_GT(views[0].m_fFieldOfView, 0.0f);
    EXPECT_LT(views[0].m_fFieldOfView, 180.0f);
}

TEST(AmbientOcclusionViews, AllViewsLookDownOnTheBox)
{
    const std::vector<SAoDirection> views = MakeAoDirections(c_sUnitBox, {.m_nSamples = 40});
    ASSERT_EQ(views.size(), 40u);
    for (const SAoDirection& view : views)
    {
        EXPECT_GT(view.m_vecViewPoint.z, 0.25f * std::sqrt(3.0f));
    }
    EXPECT_TRUE(MakeAoDirections({{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}, {}).empty());
    EXPECT_TRUE(MakeAoDirections(KivBox(), {}).empty());
    EXPECT_TRUE(MakeAoDirections(c_sUnitBox, {.m_nSamples = -3}).empty());
}

/// A picture of a wall at window depth 0.5 over the left half, with nothing on the right, seen
/// without perspective from above: x and y from -1 to 1 fill the picture, and z runs from depth
/// 0 at z = 1 to depth 1 at z = -1.
SAoDepthPicture MakeWallPicture()
{
    SAoDepthPicture picture{.m_iSize = 4, .m_vDepths = std::vector<float>(16, 1.0f)};
    for (int row = 0; row < 4; ++row)
    {
        picture.m_vDepths[4 * row] = 0.5f;
        picture.m_vDepths[4 * row + 1] = 0.5f;
    }
    picture.m_matWorldToClip.Scale({1.0f, 1.0f, -1.0f});
    return picture;
}

TEST(AmbientOcclusionDepth, APointIsSeenUnlessSomethingLiesBeforeIt)
{
    const SAoDepthPicture picture = MakeWallPicture();
    struct SCase
    {
        KivVec3 m_vecPoint;
        bool m_bSeen;
    };
    for (const SCase& test : {SCase{{-0.5f, 0.5f, 0.5f}, true},    // in front of the wall
                              SCase{{-0.5f, 0.5f, 0.0f}, true},    // on it
                              SCase{{-0.5f, 0.5f, -0.01f}, false}, // behind it
                              SCase{{0.5f, -0.5f, -0.9f}, true},   // nothing in the way
                              SCase{{1.5f, 0.0f, 0.0f}, false},    // beside the picture
                              SCase{{0.5f, 0.0f, -1.5f}, false}})  // beyond the far plane
    {
        EXPECT_EQ(IsSeenInDepth(picture, test.m_vecPoint), test.m_bSeen)
            << test.m_vecPoint.x << ", " << test.m_vecPoint.y << ", " << test.m_vecPoint.z;
    }
}

TEST(AmbientOcclusionDepth, OnlyFacingViewsCount)
{
    // The view looks down from z = 10, so only normals with a part towards +Z face it.
    SAoSampleSet set;
    set.m_sSamples.Add({-0.5f, 0.0f, -0.5f}, c_vecUnitZ, false); // facing, hidden by the wall
    set.m_sSamples.Add({0.5f, 0.0f, -0.5f}, c_vecUnitZ, false);  // facing and seen
    set.m_sSamples.Add({0.5f, 0.0f, -0.5f}, -c_vecUnitZ, false); // turned away
    set.m_sSamples.Add({0.5f, 0.0f, -0.5f}, -c_vecUnitZ, true);  // turned away, but two-sided
    set.ResetCounts();
    AccumulateView(set, {0.0f, 0.0f, 10.0f}, MakeWallPicture());
    EXPECT_THAT(set.m_vFacing, testing::ElementsAre(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(set.m_vVisibility[0].m_fVisibility, 0.0f);
    EXPECT_EQ(set.m_vVisibility[1].m_fVisibility, 1.0f);
    EXPECT_EQ(set.m_vVisibility[2].m_fVisibility, 0.0f);
    EXPECT_EQ(set.m_vVisibility[3].m_fVisibility, 1.0f);

    NormalizeVisibility(set, {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}},
                        {.m_fGlobalOffset = 0.1f, .m_fGroundHeight = 0.0f});
    EXPECT_FLOAT_EQ(set.m_vVisibility[0].m_fVisibility, 0.1f);
    EXPECT_FLOAT_EQ(set.m_vVisibility[1].m_fVisibility, 1.1f);
    // Seen from nowhere, a sample looks along its normal.
    EXPECT_FLOAT_EQ(set.m_vVisibility[2].m_fVisibility, 0.1f);
    EXPECT_TRUE(IsNear(set.m_vVisibility[2].m_vDirection, -c_vecUnitZ));
    EXPECT_TRUE(
        IsNear(set.m_vVisibility[1].m_vDirection, (KivVec3(-0.5f, 0.0f, 10.5f)).Normalized()));
}

TEST(AmbientOcclusionDepth, TheGroundDarkensTheFootOfTheScene)
{
    SAoSampleSet set;
    for (const float z : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f})
    {
        set.m_sSamples.Add({0.0f, 0.0f, z}, c_vecUnitZ, false);
    }
    set.ResetCounts();
    for (SSkinOcclusion& value : set.m_vVisibility)
    {
        value.m_fVisibility = 1.0f;
    }
    set.m_vFacing.assign(5, 1.0f);
    // The band is the lowest quarter of a box 4 high; an effect of 0.2 squares the height in it.
    NormalizeVisibility(
        set, {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 4.0f}},
        {.m_fGlobalOffset = 0.1f, .m_fGroundEffect = 0.2f, .m_fGroundHeight = 0.25f});
    std::vector<float> values;
    for (const SSkinOcclusion& value : set.m_vVisibility)
    {
        values.push_back(value.m_fVisibility);
    }
    EXPECT_THAT(values,
                testing::Pointwise(testing::FloatNear(1e-5f), {0.1f, 0.1f, 0.35f, 1.1f, 1.1f}));
}

/// Random samples through a box, with values that vary in space.
SAoSampleSet MakeCloud(const KivBox& box, int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    SAoSampleSet set;
    for (int i = 0; i < count; ++i)
    {
        const KivVec3 position =
            box.m_vecMin + box.GetSize() * KivVec3(unit(random), unit(random), unit(random));
        set.m_sSamples.Add(position, c_vecUnitZ, false);
    }
    set.ResetCounts();
    for (int i = 0; i < count; ++i)
    {
        set.m_vVisibility[i] = {.m_vDirection = KivVec3(unit(random), 1.0f, 0.0f).Normalized(),
                                .m_fVisibility = unit(random)};
    }
    return set;
}

TEST(AmbientOcclusionBlur, TheOctreeGivesWhatTheDirectSumGives)
{
    const KivBox box = {{0.0f, 0.0f, 0.0f}, {100.0f, 60.0f, 80.0f}};
    SAoSampleSet direct = MakeCloud(box, 3000);
    SAoSampleSet throughTree = direct;

    // A box that the cut-off spans sums directly; the real one goes through the octree.
    const float sigma = 10.0f;
    BlurVisibility(std::span(&direct, 1), {box.m_vecMin, box.m_vecMin}, sigma);
    BlurVisibility(std::span(&throughTree, 1), box, sigma);
    ASSERT_EQ(throughTree.m_vBlurred.size(), 3000u);
    for (size_t i = 0; i < direct.m_vBlurred.size(); ++i)
    {
        ASSERT_NEAR(throughTree.m_vBlurred[i].m_fVisibility, direct.m_vBlurred[i].m_fVisibility,
                    1e-5f)
            << "sample " << i;
        ASSERT_TRUE(IsNear(throughTree.m_vBlurred[i].m_vDirection,
                           direct.m_vBlurred[i].m_vDirection, 1e-5f));
    }
    EXPECT_EQ(throughTree.GetResults().data(), throughTree.m_vBlurred.data());
}

TEST(AmbientOcclusionBlur, AnEvenFieldStaysEven)
{
    SAoSampleSet set = MakeCloud(c_sUnitBox, 200);
    for (SSkinOcclusion& value : set.m_vVisibility)
    {
        value = {.m_vDirection = c_vecUnitY, .m_fVisibility = 0.6f};
    }
    BlurVisibility(std::span(&set, 1), c_sUnitBox, 0.05f);
    for (const SSkinOcclusion& value : set.m_vBlurred)
    {
        EXPECT_NEAR(value.m_fVisibility, 0.6f, 1e-5f);
        EXPECT_TRUE(IsNear(value.m_vDirection, c_vecUnitY));
    }

    // No blur keeps the plain values.
    SAoSampleSet plain = MakeCloud(c_sUnitBox, 10);
    BlurVisibility(std::span(&plain, 1), c_sUnitBox, 0.0f);
    EXPECT_EQ(plain.GetResults().data(), plain.m_vVisibility.data());
}

TEST(AmbientOcclusionBlur, CellsSplitBelowTheDepthLimitOnly)
{
    SAoOctreeNode root(c_sUnitBox);
    for (int i = 0; i < 101; ++i)
    {
        root.Insert({{0.0f, 0.0f, 0.0f}, {}}, 0);
    }
    // All in one corner: each split hands them all to one child, ten levels down.
    const SAoOctreeNode* node = &root;
    int depth = 0;
    while (!node->m_vChildren.empty())
    {
        ASSERT_EQ(node->m_vChildren.size(), 8u);
        EXPECT_TRUE(node->m_vPoints.empty());
        node = node->m_vChildren[0].get();
        ++depth;
    }
    EXPECT_EQ(depth, SAoOctreeNode::c_iMaxDepth);
    EXPECT_EQ(node->m_vPoints.size(), 101u);
}

} // namespace
