/*
 * Checks the positions and strengths that CWindSimulator computes. Blow sends one fixed vertex
 * through a simulation with chosen options and returns where Deform puts it; most tests compare
 * that point with a reference, with the resting position or with a second run. The last test steps
 * a simulator itself and watches the strength over time.
 */
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "common_source/WindSimulator.h"
#include "tests/kivcommon_source/wind/LivelyWind.h"

#include <gmock/gmock.h>

namespace
{
using enum EGeometryType;

/// Where one vertex is after 1.3 seconds of wind at half strength.
KivVec3 Blow(SWindSettings settings, const std::vector<EWindOption>& options, EGeometryType type,
             int leafGroup = 0, const KivVec3& upAxis = c_vecUnitZ)
{
    // The settings are a copy, so the options switched on here do not reach the next call.
    for (const EWindOption option : options)
    {
        settings.effectOptions[option] = true;
    }
    // At rest the vertex lies at anchor plus offset, which is (3.5, -1, 11.75). A result equal to
    // that means that no effect took hold.
    const SRawVertex vertex = {
        .anchor = {3.0f, -2.0f, 12.0f},
        .offset = {0.5f, 1.0f, -0.25f},
        .normal = {0.0f, 0.6f, 0.8f},
        .texcoord = {0.25f, 0.7f},
        .windBranch = {800.0f + 1.0f / 512, 80.203125f, 450.0f + 5.0f / 1024, 30.6640625f},
        .windNonBranch = {0.875f, 71.2578125f, 20.8515625f},
        .branchBlendTexCoord = {0.15f, 0.4f},
    };
    SRawData raw;
    // The leaf group doubles as the material index: material 0 leaves the flag for the second
    // group unset, and material 1 sets it.
    raw.materials = {{}, {.windLeafGroup2 = true}};
    const SGroupedMesh mesh = {.uniqueVertices = {&vertex},
                               .uniqueVertexTypes = {type},
                               .uniqueVertexMaterials = {leafGroup}};

    CWindSimulator simulator(settings, 0.1f);
    simulator.SetStrengthAndDirection(0.5f, settings.vevozevDirection * 3.0f);
    // Time passes in whole steps: 1.27 seconds at 0.1 seconds a step become 13 steps, or 1.3
    // seconds.
    simulator.Simulate(1.27f);
    std::vector<KivVec3> positions;
    simulator.Deform(raw, mesh, positions, upAxis);
    return positions.at(0);
}
} // namespace

TEST(WindSimulator, EachEffectMovesAVertexToItsReferencePosition)
{
    // Worked out apart from this code, in double precision.
    const std::tuple<EGeometryType, int, std::vector<EWindOption>, KivVec3> cases[] = {
        {Leaf, 0, {}, {3.5000f, -1.0000f, 11.7500f}},
        {Mesh, 0, {WIND_GLOBAL, WIND_BRANCH_1_SIMPLE}, {3.5000f, -1.0000f, 11.7500f}},
        {Branch, 0, {WIND_GLOBAL}, {5.0375f, 1.0500f, 11.7500f}},
        {Cap, 0, {WIND_GLOBAL, WIND_GLOBAL_PRESERVE_SHAPE}, {4.8307f, 1.0069f, 11.2678f}},
        {Branch, 0, {WIND_BRANCH_1_SIMPLE}, {3.5988f, -1.0971f, 11.6887f}},
        {Branch,
         0,
         {WIND_BRANCH_2_SIMPLE, WIND_BRANCH_2_OSC_COMPLEX, WIND_BRANCH_2_WHIP,
          WIND_BRANCH_2_ROLLING},
         {3.4994f, -0.9995f, 11.7497f}},
        {Branch,
         0,
         {WIND_BRANCH_1_DIRECTIONAL, WIND_BRANCH_1_TURBULENCE, WIND_BRANCH_1_WHIP,
          WIND_BRANCH_1_ROLLING},
         {3.5684f, -1.0164f, 11.7212f}},
        {Branch,
         0,
         {WIND_BRANCH_1_DIRECTIONAL_FROND, WIND_BRANCH_1_OSC_COMPLEX, WIND_BRANCH_1_WHIP,
          WIND_BRANCH_1_ROLLING, WIND_BRANCH_2_DIRECTIONAL},
         {3.3252f, -0.8142f, 11.7236f}},
        {Frond,
         0,
         {WIND_FROND_RIPPLE_ONE_SIDED, WIND_FROND_RIPPLE_TWO_SIDED, WIND_GLOBAL},
         {6.1246f, 19.8003f, 34.8177f}},
        {Frond, 0, {WIND_FROND_RIPPLE_TWO_SIDED}, {24.6062f, -17.1116f, 11.7500f}},
        {Leaf,
         0,
         {WIND_LEAF_RIPPLE_VERTEX_NORMAL_1, WIND_LEAF_TUMBLE_2},
         {3.4234f, -0.9077f, 11.6597f}},
        {FacingLeaf,
         1,
         {WIND_LEAF_RIPPLE_COMPUTED_2, WIND_LEAF_OCCLUSION_2, WIND_GLOBAL},
         {5.0484f, 1.1650f, 11.8840f}},
        {Leaf, 0, {WIND_LEAF_TUMBLE_1}, {3.1500f, -0.9163f, 11.6599f}},
        {Leaf,
         1,
         {WIND_LEAF_TUMBLE_2, WIND_LEAF_TWITCH_2, WIND_LEAF_ROLL_2, WIND_LEAF_RIPPLE_COMPUTED_2},
         {2.9806f, -0.8083f, 11.7254f}},
    };
    // The first two rows stay at rest, one for want of options and one because of its type. The
    // third and fourth differ by the option to preserve the shape: the global bend alone moves the
    // vertex sideways to (5.0375, 1.05, 11.75), about 12.83 from the origin, and preserving the
    // shape scales that back to the resting distance of about 12.30, which also lowers z to
    // 11.2678.
    for (const auto& [type, leafGroup, options, expected] : cases)
    {
        EXPECT_LT(Distance(Blow(MakeLivelyWind(), options, type, leafGroup), expected), 5e-4f)
            << testing::PrintToString(options);
    }
}

TEST(WindSimulator, TrunkStandsStillNearTheGroundAndWithoutHeight)
{
    const KivVec3 atRest = {3.5f, -1.0f, 11.75f};
    SWindSettings settings = MakeLivelyWind();
    // With Y up the height of this vertex is its y, which is negative, so the trunk does not bend
    // there. With Z up the same vertex is 11.75 high and does move, until the global height is set
    // to zero.
    EXPECT_EQ(Blow(settings, {WIND_GLOBAL}, Branch, 0, c_vecUnitY), atRest);
    settings.globalHeight = 0.0f;
    EXPECT_EQ(Blow(settings, {WIND_GLOBAL}, Branch), atRest);
}

TEST(WindSimulator, AnchorOffsetIsVerticalInEveryCoordinateSystem)
{
    SWindSettings settings = MakeLivelyWind();
    const auto blow = [&]
    { return Blow(settings, {WIND_BRANCH_1_DIRECTIONAL_FROND}, Frond, 0, c_vecUnitY); };
    // The lambda holds the settings by reference, so this value must be taken before the offset is
    // cleared. Only the Y coordinate is compared, as Y is the up axis passed to Blow.
    const float raised = blow().y;
    settings.anchorOffset = 0.0f;
    EXPECT_GT(raised, blow().y);
}

TEST(WindSimulator, OnlyGustsChangeTheStrength)
{
    SWindSettings settings = MakeLivelyWind();
    settings.gustingFrequency = 5.0f;
    const auto strengthRange = [&](float strength, bool gusting)
    {
        CWindSimulator simulator(settings, 1.0f / 30.0f);
        simulator.SetStrengthAndDirection(strength, c_vecUnitX);
        simulator.gusting = gusting;
        std::vector<float> strengths;
        // 300 steps of a thirtieth of a second cover ten seconds, enough for gusts to come and go.
        for (int frame = 0; frame < 300; ++frame)
        {
            simulator.Step();
            strengths.push_back(simulator.GetValues().m_fStrength);
        }
        return std::pair(std::ranges::min(strengths), std::ranges::max(strengths));
    };
    // Without gusts the strength is constant and limited to the range from 0 to 1: 1.3 gives 1 and
    // -0.2 gives 0.
    EXPECT_EQ(strengthRange(1.3f, false), std::pair(1.0f, 1.0f));
    EXPECT_EQ(strengthRange(-0.2f, false), std::pair(0.0f, 0.0f));
    // Gusts only add to the strength. It never falls below the 0.5 that was set, and its peak
    // comes close to 1.
    EXPECT_THAT(strengthRange(0.5f, true), testing::Pair(0.5f, testing::FloatNear(1.0f, 0.02f)));
}
