/*
 * Writes small pictures, loads them as float maps or masks and compares sampled values with ones
 * worked out by hand. A loader picks a channel and may blur and resize; SampleDisplacement or
 * SampleMask then reads the image by texture coordinates. Colours are given as 0xAARRGGBB, so 0x33
 * becomes 0.2 and 0x66 becomes 0.4. Displacement is sampled from a roughness map, a material's
 * normal map and the noise.
 */
#include "assets/DisplacementNoise.h"
#include "tests/vevozev/assets/AssetFixture.h"

#include <numeric>

using MapImage = CAssetTest;

TEST_F(MapImage, TakesTheChosenChannel)
{
    const std::string withAlpha = WritePlainPicture("a.tga", 0xCCFF3300);
    // Channel 0 is the mean of red, green and blue, (1 + 0.2 + 0) / 3 = 0.4. Channels 1 to 4 are
    // red, green, blue and alpha, and 5 names none, which gives 0.
    const float expected[] = {0.4f, 1.0f, 0.2f, 0.0f, 0.8f, 0.0f};
    SFloatImage image;
    for (int channel = 0; channel < std::ssize(expected); ++channel)
    {
        ASSERT_TRUE(LoadMapImage(image, withAlpha, channel, 0));
        EXPECT_FLOAT_EQ(image.values->back(), expected[channel]) << channel;
    }
    ASSERT_TRUE(LoadMapImage(image, WritePlainPicture("b.tga", 0, false), CHANNEL_ALPHA, 0));
    EXPECT_EQ(image.values->back(), 0.5f);
}

TEST_F(MapImage, SmoothingSetsTheSize)
{
    const struct
    {
        int width, height;
        float smooth;
        int expectedWidth, expectedHeight;
    } cases[] = {{128, 64, 0, 128, 64}, {128, 64, 10, 32, 16}, {128, 64, 1e6f, 32, 16},
                 {128, 64, 5, 50, 25},  {8, 8, 0.1f, 16, 16},  {8, 8, 5, 18, 18},
                 {1, 4, 0, 0, 0},       {1, 4, 0.1f, 16, 64}};
    for (const auto& [width, height, smooth, expectedWidth, expectedHeight] : cases)
    {
        SFloatImage image;
        // The result goes unchecked because the unsmoothed 1 by 4 picture is expected to end with
        // size 0 by 0.
        LoadMapImage(image, WritePicture("map.tga", width, std::vector(width * height, 0u)), 0,
                     smooth);
        EXPECT_EQ(std::pair(image.width, image.height), std::pair(expectedWidth, expectedHeight))
            << smooth;
    }
}

TEST_F(MapImage, BlursAsATile)
{
    std::vector<uint32_t> pixels(16 * 16);
    pixels[0] = 0x00FF0000;
    SFloatImage image;
    ASSERT_TRUE(LoadMapImage(image, WritePicture("dot.tga", 16, pixels), CHANNEL_RED, 2));

    const std::vector<float>& values = *image.values;
    EXPECT_NEAR(std::reduce(values.begin(), values.end()), 1.0f, 1e-5f);
    // Two texels from the dot the weight is exp(-4 / (2 * 4)) = exp(-0.5) of the middle one, so
    // smoothing is the standard deviation in texels here. Column 14 is two steps left of the dot
    // through the edge.
    EXPECT_NEAR(values[2] / values[0], std::exp(-0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(values[14], values[2]);
    EXPECT_FLOAT_EQ(values[14 * 16], values[2]);

    // The weights are the Gaussian's, scaled by its norm and summed in single precision before
    // they are normalised; the dot keeps the square of the middle one, here 0.15915592.
    SFloatImage sharper;
    ASSERT_TRUE(LoadMapImage(sharper, WritePicture("dot1.tga", 16, pixels), CHANNEL_RED, 1));
    EXPECT_EQ((*sharper.values)[0], 0x1.45f38ap-3f);
}

TEST_F(MapImage, SamplesRepeatAndStayInsideTheImage)
{
    SRoughnessMap& map = m_cAssets.GetRoughnessMaps()[m_cAssets.AddRoughnessMap("Ridges")];
    map.Filename = WritePicture("map.tga", 2, {0x33, 0xFF, 0x00, 0x66});
    map.Channel = CHANNEL_BLUE;
    EXPECT_EQ(m_cAssets.SampleDisplacement(map.ID, 0, 0, 0), 0.5f);
    ASSERT_TRUE(CAssets::LoadRoughnessImage(map));

    // At u = 0.875 the position is 1.75 texels, giving 0.25 * 1.0 + 0.75 * 0.2 = 0.4 with the
    // repeated first column. Just below zero, wrapping in floats can round to exactly 1, one texel
    // too far.
    const float cases[][3] = {{0, 0, 0.2f},          {0.5f, 0.5f, 0.4f}, {0.25f, 0.25f, 0.4f},
                              {0.875f, 0, 0.4f},     {-1.125f, 3, 0.4f}, {-1e-9f, -1e-9f, 0.2f},
                              {NAN, INFINITY, 0.2f}, {1e30f, 0, 0.2f}};
    for (const auto& [u, v, expected] : cases)
    {
        EXPECT_NEAR(m_cAssets.SampleDisplacement(map.ID, 0, u, v), expected, 1e-6f)
            << u << ", " << v;
    }
}

TEST_F(MapImage, ADamagedFileLeavesNoImageAndNoMessage)
{
    SMask mask = {.Filename = WritePlainPicture("mask.tga", 0xFFFFFFFF)};
    ASSERT_TRUE(CAssets::LoadMaskImage(mask));
    // Reloading the original must leave the copy's picture alone: it still samples 1 after the
    // original has dropped to 0.
    const SMask copy = mask;

    mask.Filename = m_cFolder.Write("damaged.png", "\x89PNG\r\n");
    EXPECT_FALSE(CAssets::LoadMaskImage(mask));
    EXPECT_TRUE(m_cApp.Messages().empty());
    EXPECT_EQ(CAssets::SampleMask(mask, 0, 0), 0);
    EXPECT_EQ(CAssets::SampleMask(copy, 0, 0), 1);
}

TEST_F(MapImage, AMaterialDisplacesByTheAlphaOfItsNormalMap)
{
    SMaterial& material = AddMaterial("Bark");
    material.SetLayerFile(LAYER_NORMAL,
                          WritePicture("low.tga", 256, std::vector(256 * 256, 0x33FFFFFFu)));
    m_cAssets.PrepareForCompute();
    // Nothing is loaded yet, so the samples below must bring the image in while eight threads ask
    // at once.
    EXPECT_TRUE(material.Displacement.Image.IsEmpty());

    std::atomic<int> rightSamples = 0;
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < 64; ++i)
    {
        rightSamples +=
            m_cAssets.SampleDisplacement(c_iMaterialDisplacement, material.ID, 0.1f * i, 0) == 0.2f;
    }
    EXPECT_EQ(rightSamples, 64);

    material.SetLayerFile(LAYER_NORMAL, WritePlainPicture("high.tga", 0xFF000000));
    m_cAssets.PrepareForCompute();
    EXPECT_FALSE(material.Displacement.Image.IsEmpty());
    EXPECT_EQ(m_cAssets.SampleMaterialDisplacement(material.ID, 0, 0), 1);
}

TEST_F(MapImage, TheNoiseIsSmoothAcrossItsEdgesToo)
{
    const std::vector<float>& noise = *GetDisplacementNoise().values;
    const auto at = [&noise](int x, int y) { return noise[y % 64 * 64 + x % 64]; };
    float inside = 0;
    float across = 0;
    for (int i = 0; i < 64; ++i)
    {
        across += (std::abs(at(63, i) - at(0, i)) + std::abs(at(i, 63) - at(i, 0))) / 128;
        for (int j = 0; j < 64; ++j)
        {
            inside +=
                (std::abs(at(i, j) - at(i + 1, j)) + std::abs(at(i, j) - at(i, j + 1))) / 8192;
        }
    }
    EXPECT_NEAR(inside, 0.025f, 0.003f);
    EXPECT_NEAR(across, 0.025f, 0.008f);

    const auto sample = [this](float u, float v)
    { return m_cAssets.SampleDisplacement(c_iNoiseDisplacement, 0, u, v); };
    // The noise is squeezed from 0..1 into 0.25..0.75, so 47/255 comes out near 0.342.
    EXPECT_FLOAT_EQ(sample(14 / 64.0f, 0.25f), 0.25f + 0.5f * 47 / 255);
    EXPECT_EQ(sample(0.3f, 0.125f), sample(0.3f, 0.375f));
}
