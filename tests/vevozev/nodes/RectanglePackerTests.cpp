/*
 * Checks that rectangles are packed into a unit square at one common scale. Results are written
 * into the rectangles passed in, so the tests read positions, sizes and the turned flag from
 * there.
 */
#include "nodes/RectanglePacker.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

float Overlap(float startA, float lengthA, float startB, float lengthB)
{
    // The length that two stretches share. It is 0 when they touch and negative when there is a
    // gap: 0 to 2 and 3 to 4 give 2 - 3 = -1.
    return std::min(startA + lengthA, startB + lengthB) - std::max(startA, startB);
}

std::vector<SPackRect> RandomRectangles(float largestSide)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> side(1.0f, largestSide);
    std::vector<SPackRect> rectangles(60);
    for (SPackRect& rectangle : rectangles)
    {
        rectangle = {side(random), side(random)};
    }
    return rectangles;
}

TEST(RectanglePacker, TheAtlasGrowsByTenthsUntilEverythingFits)
{
    SPackRect squares[] = {{2, 2}, {2, 2}, {2, 2}, {2, 2}};
    ASSERT_TRUE(PackRectangles(squares, true));
    EXPECT_EQ(squares[0].m_fX + squares[0].m_fY, 0.0f);
    // The total area of 16 gives a side of 4, which the squares fill exactly, so each is 2 / 4
    // wide.
    EXPECT_EQ(squares[3].m_fWidth, 0.5f);

    SPackRect strip[] = {{4, 1}};
    ASSERT_TRUE(PackRectangles(strip, true));
    // The area of 4 gives a side of 2, too short for the strip. Eight steps of a tenth reach 2 *
    // 1.1^8 = 4.287, so the sides become 1 / 4.287 and 4 / 4.287.
    EXPECT_NEAR(strip[0].m_fWidth, 0.2332537f, 1e-6f);
    EXPECT_NEAR(strip[0].m_fHeight, 0.9330147f, 1e-6f);
    EXPECT_TRUE(strip[0].m_bRotated);
}

TEST(RectanglePacker, LayoutsAreTightDisjointToScaleAndRepeatable)
{
    for (const auto& [largestSide, allowTurning] :
         {std::pair(3.0f, false), {3.0f, true}, {40.0f, false}, {40.0f, true}})
    {
        std::vector<SPackRect> packed = RandomRectangles(largestSide);
        std::vector<SPackRect> again = packed;
        ASSERT_TRUE(PackRectangles(packed, allowTurning) && PackRectangles(again, allowTurning));

        // Width plus height is the same whether the rectangle was turned or not, so the scale can
        // be had without looking at the flag.
        const float scale = (packed[0].m_fWidth + packed[0].m_fHeight) /
                            (packed[0].m_fRequestedWidth + packed[0].m_fRequestedHeight);
        float covered = 0.0f;
        for (size_t index = 0; index < packed.size(); ++index)
        {
            const SPackRect& a = packed[index];
            EXPECT_TRUE(allowTurning || !a.m_bRotated);
            EXPECT_NEAR(a.m_bRotated ? a.m_fHeight : a.m_fWidth, a.m_fRequestedWidth * scale,
                        1e-5f);
            EXPECT_LT(std::max(a.m_fX + a.m_fWidth, a.m_fY + a.m_fHeight), 1.00001f);
            EXPECT_EQ(a.m_fX, again[index].m_fX);
            for (const SPackRect& b : std::span(packed).first(index))
            {
                // Two rectangles are apart if they fail to overlap on just one axis, hence the
                // smaller of the two.
                EXPECT_LT(std::min(Overlap(a.m_fX, a.m_fWidth, b.m_fX, b.m_fWidth),
                                   Overlap(a.m_fY, a.m_fHeight, b.m_fY, b.m_fHeight)),
                          1e-5f);
            }
            covered += a.m_fWidth * a.m_fHeight;
        }
        EXPECT_GT(covered, 0.65f);
    }
}

TEST(RectanglePacker, RefusesSizesThatCouldNeverFit)
{
    EXPECT_FALSE(PackRectangles({}, true));
    for (const float size : {NAN, INFINITY, 0.0f, -1.0f, 1e30f})
    {
        // One bad size refuses the whole set and leaves the good rectangle without a result. The
        // square of 1e30 overflows a float.
        SPackRect rectangles[] = {{1, 1}, {size, size}};
        EXPECT_FALSE(PackRectangles(rectangles, true)) << size;
        EXPECT_EQ(rectangles[0].m_fWidth, 0.0f);
    }
}

} // namespace
