// Welding and refining plain quad meshes.

#include "subdivision/CageRefiner.h"

#include <gtest/gtest.h>

namespace
{

/// A strip of `count` unit quads along x, all facing +z.
SWeldedCage MakeStrip(int count)
{
    SWeldedCage cage;
    CPositionWelder welder;
    for (int i = 0; i < count; ++i)
    {
        const float x = static_cast<float>(i);
        for (const KivVec3& corner :
             {KivVec3{x, 0, 0}, KivVec3{x + 1, 0, 0}, KivVec3{x + 1, 1, 0}, KivVec3{x, 1, 0}})
        {
            cage.m_vCorners.push_back(welder.Weld(corner, cage));
            cage.m_vValues.push_back({0, static_cast<float>(i), 0, corner.x, corner.y});
        }
    }
    return cage;
}

} // namespace

TEST(CPositionWelder, SharesOnlyExactlyEqualPositionsAndTakesMinusZeroForZero)
{
    SWeldedCage cage;
    CPositionWelder welder;
    EXPECT_EQ(welder.Weld({0.0f, 1.0f, 2.0f}, cage), 0);
    EXPECT_EQ(welder.Weld({-0.0f, 1.0f, 2.0f}, cage), 0);
    EXPECT_EQ(welder.Weld({std::nextafter(0.0f, 1.0f), 1.0f, 2.0f}, cage), 1);
    EXPECT_EQ(cage.m_vPositions.size(), 2u);
}

TEST(FindFirstInvalidQuad, FindsTheFirstQuadThatBreaksTheSurface)
{
    EXPECT_EQ(FindFirstInvalidQuad(MakeStrip(3)), -1);

    struct SCase
    {
        const char* m_pWhat;
        std::vector<int>
            m_vSecondQuad; ///< After quad 0, 1, 2, 3 of a strip of three vertices more.
        int m_iInvalid;
    };
    for (const SCase& test : {
             SCase{"flipped neighbour", {2, 5, 4, 1}, 1},
             SCase{"duplicate", {0, 1, 2, 3}, 1},
             SCase{"corner used twice", {1, 4, 4, 2}, 1},
             SCase{"missing vertex", {1, 4, 9, 2}, 1},
         })
    {
        SCOPED_TRACE(test.m_pWhat);
        SWeldedCage cage = MakeStrip(1);
        cage.m_vPositions.insert(cage.m_vPositions.end(), {{2, 0, 0}, {2, 1, 0}});
        cage.m_vCorners.insert(cage.m_vCorners.end(), test.m_vSecondQuad.begin(),
                               test.m_vSecondQuad.end());
        EXPECT_EQ(FindFirstInvalidQuad(cage), test.m_iInvalid);
    }

    // Two quads meet on an edge as they should; a third on the same edge is too many.
    SWeldedCage fan = MakeStrip(2);
    ASSERT_EQ(fan.m_vCorners[4], 1);
    fan.m_vPositions.push_back({1, 0, 1});
    fan.m_vCorners.insert(fan.m_vCorners.end(), {1, 2, 6, 6});
    EXPECT_EQ(FindFirstInvalidQuad(fan), 2);
}

TEST(RefineCage, MakesFourQuadsPerQuadAndLevelAndCarriesTheCornerValues)
{
    const SWeldedCage strip = MakeStrip(2);
    for (int level : {0, 1, 3})
    {
        const SWeldedCage refined = RefineCage(strip, level);
        ASSERT_EQ(refined.m_vCorners.size(), strip.m_vCorners.size() << (2 * level));
        ASSERT_EQ(refined.m_vValues.size(), refined.m_vCorners.size());

        // Values are interpolated within each quad: the quad index stays whole, and the base
        // coordinates follow the positions, which on this flat strip they equal.
        for (size_t corner = 0; corner < refined.m_vCorners.size(); ++corner)
        {
            const SCornerValues& values = refined.m_vValues[corner];
            const KivVec3& position = refined.m_vPositions[refined.m_vCorners[corner]];
            EXPECT_EQ(values[SCornerValue::Quad], std::round(values[SCornerValue::Quad]));
            EXPECT_NEAR(position.z, 0.0f, 1e-6f);
            if (level == 0)
            {
                EXPECT_EQ(values[SCornerValue::BaseU], position.x);
            }
        }
    }

    // Boundary edges stay sharp, corners do not: the corner at the origin moves inward along the
    // boundary, while the midpoint of the end edge stays on it.
    const SWeldedCage once = RefineCage(strip, 1);
    const auto has = [&](const KivVec3& point)
    { return std::ranges::find(once.m_vPositions, point) != once.m_vPositions.end(); };
    EXPECT_FALSE(has({0, 0, 0}));
    EXPECT_TRUE(has({0.125f, 0.125f, 0}));
    EXPECT_TRUE(has({0, 0.5f, 0}));
}

TEST(RefineCage, RefusesWhatWouldNotFitBeforeRefiningAnything)
{
    EXPECT_TRUE(FitsRefinement(235, 6));
    EXPECT_FALSE(FitsRefinement(235, 12));
    EXPECT_FALSE(FitsRefinement(1, 31));
    EXPECT_THROW(
        {
            try
            {
                RefineCage(MakeStrip(235), 12);
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_NE(std::string(error.what()).find("displaying cage instead"),
                          std::string::npos);
                throw;
            }
        },
        std::runtime_error);
}
