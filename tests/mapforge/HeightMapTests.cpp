/*
 * Converts painted normal maps and checks the brightness and the names of the height pictures that
 * come out beside the converted ones. The fixture stores the input, runs the conversion and reads
 * single pixels back, so a test computes first and looks afterwards. Two further tests call the
 * relaxation and the blur directly on small fields, where exact values can be told.
 */
#include "mapforge/HeightField.h"
#include "tests/mapforge/ConverterTest.h"

#include <cmath>
#include <numbers>

#include <omp.h>

namespace
{
class HeightMap : public CConverterTest
{
protected:
    /// The normals of a tiling surface with its top in the middle and its foot in the corners.
    static Bitmap PaintHill(int width, int height)
    {
        // A quarter of the way along, the sine is 1 and the sample is 128 - 60 = 68; at three
        // quarters it is 188. A sample below 128 means ground that rises along the axis, so the
        // surface climbs to the middle, falls again and meets itself at the edge.
        const auto lean = [](int coordinate, int size)
        { return int(128.0 - 60.0 * std::sin(2.0 * std::numbers::pi * coordinate / size)); };
        return Paint(width, height,
                     [&](int x, int y) {
                         return Color{lean(x, width), lean(y, height), 230, 255};
                     });
    }

    // A failed ASSERT_TRUE leaves just this method, so the calling test still goes on to its own
    // checks.
    void Compute(const Bitmap& normals, std::vector<std::string> arguments = {}) const
    {
        Store("in.png", normals);
        arguments.insert(arguments.end(), {"-is_normal", "-force_height"});
        ASSERT_TRUE(Convert("in.png", "out.png", arguments));
    }

    int HeightAt(int x, int y) const { return ReadPixel("out_Height.png", x, y)[0]; }
};
} // namespace

TEST_F(HeightMap, HillIsWhiteOnTopAndBlackAtItsFoot)
{
    for (const auto& [width, height] : {std::pair(128, 128), {37, 19}, {16, 16}})
    {
        Compute(PaintHill(width, height));
        EXPECT_GT(HeightAt(width / 2, height / 2), 245) << width;
        EXPECT_LT(HeightAt(0, 0), 10) << width;
        // A quarter of the way in on both axes is half the height. 37 / 4 gives 9 and 19 / 4 gives
        // 4, a little short of the quarter, hence the wide tolerance.
        EXPECT_NEAR(HeightAt(width / 4, height / 4), 128, 20) << width;
    }
}

TEST_F(HeightMap, FlippedGreenTurnsTheHillIntoASaddle)
{
    // The flip reverses the slope along y and leaves x alone, so the top moves to the middle of
    // the upper edge and the lowest point to the middle of the left one.
    Compute(PaintHill(64, 64), {"-flip_green"});
    EXPECT_GT(HeightAt(32, 0), 245);
    EXPECT_LT(HeightAt(0, 32), 10);
}

TEST_F(HeightMap, FlatMapsOfAnySizeAndDepthAreBlack)
{
    for (const auto& [width, height] : {std::pair(64, 40), {37, 19}, {1, 1}, {1, 7}, {3, 2}})
    {
        const Bitmap flat = Paint(width, height, [](int, int) { return Color{128, 128, 255, 9}; });
        Compute(flat);
        EXPECT_EQ(HeightAt(width - 1, height - 1), 0);
        Compute(Bitmap(FreeImage_ConvertToGreyscale(flat.get())));
        EXPECT_EQ(HeightAt(width - 1, height - 1), 0);
    }
}

TEST_F(HeightMap, OnlyMapsOfByteSamplesGetOne)
{
    const Bitmap hill = PaintHill(32, 32);
    Store("wide.tif", Bitmap(FreeImage_ConvertToRGB16(hill.get())));
    Store("float.exr", Bitmap(FreeImage_ConvertToRGBF(hill.get())));
    // Also when a flip or a mix has turned the samples into bytes before.
    const std::vector<std::string> changes[] = {{}, {"-flip_green"}, {"-color_adj", "255", "0.5"}};
    for (const std::string source : {"wide.tif", "float.exr"})
    {
        for (std::vector<std::string> arguments : changes)
        {
            SCOPED_TRACE(source + testing::PrintToString(arguments));
            arguments.insert(arguments.end(), {"-is_normal", "-force_height"});
            // The conversion counts as failed because the forced height map is not made, yet the
            // converted picture itself is there.
            EXPECT_FALSE(Convert(source, "out.png", arguments));
            EXPECT_THAT(m_cFolder.List(), testing::Contains("out.png"));
            EXPECT_THAT(m_cFolder.List(), testing::Not(testing::Contains("out_Height.png")));
        }
    }
}

TEST_F(HeightMap, SpikeDoesNotFlattenTheRest)
{
    // One bump on a plain is far beyond three deviations, so a whole patch of it is white.
    const auto bump = [](int x, int y)
    {
        const bool inside = std::hypot(x - 32, y - 32) < 4.0;
        return inside ? Color{128 + (x - 32) * 30, 128 + (y - 32) * 30, 200, 255}
                      : Color{128, 128, 255, 255};
    };
    Compute(Paint(64, 64, bump));
    EXPECT_EQ(HeightAt(32, 32), 255);
    EXPECT_EQ(HeightAt(34, 32), 255);
}

TEST_F(HeightMap, IsNamedAfterTheFileNotItsFolder)
{
    Store("maps_Normals/in.png", Fill({128, 128, 255, 255}));
    // The first name is cut at `_Normal`, so its `_2` goes too, while the second just gains the
    // suffix. The `_Normals` of the folder has to survive both times.
    for (const std::string name : {"bark_Normal_2.tga", "leaf.png"})
    {
        Convert("maps_Normals/in.png", "maps_Normals/" + name, {"-is_normal", "-force_height"});
    }
    EXPECT_THAT(m_cFolder.List(), testing::IsSupersetOf({"maps_Normals/bark_Height.tga",
                                                         "maps_Normals/leaf_Height.png"}));
}

TEST(HeightField, RelaxationIsTheSameOnOneThreadAndEight)
{
    const int threadsBefore = omp_get_max_threads();
    // 128 rows divide evenly among eight threads, the other three heights do not.
    for (const int height : {128, 129, 130, 131})
    {
        CHeightField divergence(130, height);
        for (int y = 0; y < height; ++y)
        {
            divergence.Row(y)[y * 7 % 130] = float(y % 5 - 2);
        }
        const auto relaxOn = [&](int threads)
        {
            omp_set_num_threads(threads);
            CHeightField heights(130, height);
            RelaxHeights(heights, divergence, 4);
            return heights.Values();
        };
        EXPECT_TRUE(relaxOn(1) == relaxOn(8)) << height;
    }
    // The thread count outlasts the test, so later ones in this process would run with eight.
    omp_set_num_threads(threadsBefore);
}

TEST(HeightField, BlurSpreadsAPointAsABellAcrossTheEdges)
{
    CHeightField field(12, 12);
    field.Row(0)[0] = 1.0f;
    GaussianBlur(field, 1.0f);

    const double peak = 0.5 / std::numbers::pi;
    EXPECT_NEAR(field.Row(0)[0], peak, 1e-5);
    // Around the edges, row 11 is 1 away from the point and column 10 is 2 away: the squared
    // distance is 5, and half of it is the exponent.
    EXPECT_NEAR(field.Row(11)[10], peak * std::exp(-2.5), 1e-5);
    EXPECT_GT(field.Row(0)[4], 0.0f);
    // The bell is cut off after four cells, and column 5 is five away in one direction and seven
    // in the other.
    EXPECT_EQ(field.Row(0)[5], 0.0f);
}
