/*
 * Checks three operations that change an SLod in place: the switch to another coordinate system,
 * the flip of V texture coordinates, and the turning of facing leaves towards a direction. Each
 * test builds a small level by hand, runs one operation and compares the stored values with
 * expected numbers. The coordinate test puts the same vector into its vector fields, so one
 * expected vector serves for them.
 */
#include "common_source/Lod.h"

#include "tests/exporter_support/SampleTree.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using enum ECoordinateSystem;

TEST(CoordinateSystems, MapVectorsPackedVectorsAndWinding)
{
    const struct
    {
        ECoordinateSystem system;
        KivVec3 vector;
        float packed;
        bool reversed;
    } cases[] = {
        {YUpReversed, {1, 3, -2}, 12.5565f, true},     {ZUpLeftHanded, {1, -2, 3}, 12.6555f, true},
        {YUpLeftHanded, {1, 3, 2}, 12.5534f, false},   {ZUpRightHanded, {1, 2, 3}, 12.3455f, false},
        {YUpRightHanded, {1, 3, -2}, 12.5565f, false},
    };

    constexpr KivVec3 v(1, 2, 3);
    constexpr float p = 12.3456f;
    const SRawVertex vertex = {v, v, v, v, v, v, {}, {}, {p, p, p, p}, {p, p, p}};
    for (const auto& [system, vector, packed, reversed] : cases)
    {
        SCOPED_TRACE(static_cast<int>(system));
        SLod lod = {.bones = {{.start = v, .end = v}}, .spines = {{.vertices = {{v, v, v, v}}}}};
        lod.leaves = {{.type = EGeometryType::Leaf, .vertices = {vertex}}};
        // The leaf has just one vertex, so these indices are mere numbers whose order shows the
        // winding. In a reversed system the first corner stays and the rest run backwards: 0, 1, 2
        // becomes 0, 2, 1.
        lod.leaves[0].indices = {0, 1, 2};
        lod.leaves[0].quadIndices = {0, 1, 2, 3};
        lod.fronds = {{.type = EGeometryType::Frond, .vertices = {vertex}}};
        lod.facingLeaves = {{.type = EGeometryType::FacingLeaf, .vertices = {vertex}}};
        lod.ConvertCoordinateSystem(system, true);

        const SRawVertex& leaf = lod.leaves[0].vertices[0];
        const SSpineVertex& spine = lod.spines[0].vertices[0];
        EXPECT_THAT(
            (std::array{leaf.anchor, leaf.offset, leaf.lodOffset, leaf.normal, leaf.tangent,
                        leaf.binormal, lod.bones[0].start, lod.bones[0].end, spine.position,
                        spine.up, spine.right, spine.out, lod.facingLeaves[0].vertices[0].anchor}),
            testing::Each(vector));
        // The offset of a facing leaf must stay as it is, although its anchor is converted.
        EXPECT_EQ(lod.facingLeaves[0].vertices[0].offset, v);

        const auto converted = testing::FloatEq(packed);
        EXPECT_THAT(leaf.windBranch, ElementsAre(p, converted, p, converted));
        // Which entries hold a packed vector depends on the geometry type: the last two for a
        // leaf, the first for a frond.
        EXPECT_THAT(leaf.windNonBranch, ElementsAre(p, converted, converted));
        EXPECT_THAT(lod.fronds[0].vertices[0].windNonBranch, ElementsAre(converted, p, p));

        EXPECT_THAT(lod.leaves[0].indices, reversed ? ElementsAre(0, 2, 1) : ElementsAre(0, 1, 2));
        EXPECT_THAT(lod.leaves[0].quadIndices,
                    reversed ? ElementsAre(0, 3, 2, 1) : ElementsAre(0, 1, 2, 3));
    }
}

TEST(FlipTexcoordV, SparesTheMarkOfAMissingDetailCoordinate)
{
    SLod lod = {.caps = {MakeCard(EGeometryType::Cap, {})}};
    std::vector<SRawVertex>& vertices = lod.caps[0].vertices;
    vertices[0].detailTexcoord[1] = -1000.0f;
    // The flip is 1 - v, so -999 becomes 1000. A value of exactly -1000 has to stay, or it would
    // turn into 1001 and no longer be known as the mark.
    vertices[1].detailTexcoord[1] = -999.0f;
    lod.FlipTexcoordV();

    EXPECT_EQ(vertices[0].detailTexcoord[1], -1000.0f);
    EXPECT_EQ(vertices[1].detailTexcoord[1], 1000.0f);
    EXPECT_THAT(vertices[0].texcoord, ElementsAre(0, 1));
    EXPECT_THAT(vertices[0].branchBlendTexCoord, ElementsAre(0, 1, 1));
    EXPECT_THAT(vertices[0].branchBlendDetailTexCoord, ElementsAre(0, 1));
}

TEST(OrientFacingLeaves, TurnsCornersIntoTheCamerasFrame)
{
    // The third part of the corner (1, 2, 3) goes along the direction, whose length does not
    // count: (0, 5, 0) puts the 3 on Y and gives (1, 3, 2). A zero direction gives the same result
    // as +Y.
    const std::pair<KivVec3, KivVec3> cases[] = {
        {{0, 5, 0}, {1, 3, 2}},
        {{1, 0, 0}, {3, -1, 2}},
        {{0, 0, -1}, {-2, 1, -3}},
        {{0, 0, 0}, {1, 3, 2}},
    };
    for (const auto& [direction, corner] : cases)
    {
        SLod lod = {.facingLeaves = {{.vertices = {{.anchor = {7, 8, 9}, .offset = {1, 2, 3}}}}}};
        OrientFacingLeaves(lod, direction);
        EXPECT_EQ(lod.facingLeaves[0].vertices[0].offset, corner);
        EXPECT_EQ(lod.facingLeaves[0].vertices[0].anchor, KivVec3(7, 8, 9));
    }
}
} // namespace
