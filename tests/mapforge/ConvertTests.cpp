/*
 * Tests the texture converter on three levels: the reading of its options, conversions run inside
 * the test process, and the staged program run through a shell. The Conversion tests store a small
 * picture in the folder of the fixture, convert it, and read back a pixel, the list of files or
 * the error text. Expected colours are exact where the formats allow it, so a change in rounding
 * shows up here. The tests of hostile and oversized input also bound the time taken, since a slow
 * refusal counts as a failure there.
 */
#include "tests/mapforge/ConverterTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/ValidPictures.h"

#include <chrono>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::HasSubstr;
using Words = std::vector<std::string>;
using Conversion = CConverterTest;

TEST(Options, PathsAreWhateverIsNoOption)
{
    // -color_adj takes two values, and with a single word after it that word stays a path. Empty
    // arguments are passed over, a third path is dropped, and names of options are compared with
    // their case, so -Flip_Green is taken for a path.
    const std::pair<Words, Words> cases[] = {
        {{"a", "-color_adj", "255", "0.5", "b"}, {"a", "b"}},
        {{"a", "-color_adj", "b"}, {"a", "b"}},
        {{"", "a", "-flip_green", "b", "c"}, {"a", "b"}},
        {{"-Flip_Green", "a"}, {"-Flip_Green", "a"}},
    };
    for (const auto& [arguments, paths] : cases)
    {
        const SOptions options = ParseOptions(arguments);
        EXPECT_EQ((Words{options.m_strSource, options.m_strDestination}), paths);
    }

    // The weight is read as a double and then narrowed: this one rounds down to a half twice,
    // where rounding it once would give the single above.
    const SOptions mixed =
        ParseOptions(Words{"-color_adj", "4294967295", "0.5000000298023223876953126"});
    EXPECT_EQ(mixed.m_sChanges.m_uMixColor, 0xFFFFFFFFu);
    // The midpoint between 0.5 and the next float is 0.5000000298023223876953125, and the text
    // lies just above it. As a double it becomes that midpoint exactly, and the tie then goes to
    // the even neighbour, 0.5.
    EXPECT_EQ(mixed.m_sChanges.m_fMixWeight, 0.5f);
}

TEST(Options, APixelLimitIsACountInDigitsOrTheRunIsRefused)
{
    // The option may stand before or after the paths, and the largest number of 64 bits is still a
    // count.
    const std::pair<Words, uint64_t> taken[] = {
        {{"a", "b", "-max_pixels", "1000"}, 1000},
        {{"-max_pixels", "18446744073709551615", "a", "b"}, UINT64_MAX},
        {{"-max_pixels", "0", "a", "b"}, 0},
    };
    for (const auto& [arguments, limit] : taken)
    {
        const SOptions options = ParseOptions(arguments);
        EXPECT_EQ(options.m_strRefusal, "");
        EXPECT_EQ(options.m_uiPixelLimit, limit);
        EXPECT_EQ((Words{options.m_strSource, options.m_strDestination}), (Words{"a", "b"}));
    }
    // Exponents, signs, leading blanks, an empty word and a number beyond 64 bits are all refused,
    // rather than read as far as they make sense.
    for (const char* count : {"1e20", "-5", "abc", "99999999999999999999999", "", " 7", "+7"})
    {
        const SOptions options = ParseOptions(Words{"a", "b", "-max_pixels", count});
        EXPECT_THAT(options.m_strRefusal, HasSubstr("-max_pixels")) << count;
        EXPECT_THAT(options.m_strRefusal, HasSubstr(count));
    }
    EXPECT_THAT(ParseOptions(Words{"a", "b", "-max_pixels"}).m_strRefusal,
                HasSubstr("-max_pixels"));
}

TEST_F(Conversion, FlipsAndMixesColorsButNotAlpha)
{
    // The lowest byte of the mixed colour is red and the third is blue. In these rows the tint has
    // as its brightest channel the mean of both brightest channels: 200 and 255 give 227. Green is
    // flipped first wherever its option stands: 200 becomes 55, and the mean with 255 is 155. With
    // black, 100 gives 50, and half the weight ends midway at 75. Weights act as if kept between 0
    // and 1, and "nan" changes nothing.
    const std::tuple<Color, Words, Color> cases[] = {
        {{10, 200, 30, 77}, {"-flip_green"}, {10, 55, 30, 77}},
        {{10, 200, 30, 77}, {"-color_adj", "255", "1"}, {227, 0, 0, 77}},
        {{10, 200, 30, 77}, {"-color_adj", "4294901760", "7.5"}, {0, 0, 227, 77}},
        {{10, 200, 30, 77}, {"-color_adj", "255", "1", "-flip_green"}, {155, 0, 0, 77}},
        {{10, 200, 30, 77}, {"-color_adj", "255", "-1"}, {10, 200, 30, 77}},
        {{10, 200, 30, 77}, {"-color_adj", "255", "nan"}, {10, 200, 30, 77}},
        {{100, 100, 100, 255}, {"-color_adj", "0", "0.5"}, {75, 75, 75, 255}},
        {{0, 0, 0, 255}, {"-color_adj", "0", "0.5"}, {0, 0, 0, 255}},
    };
    for (const auto& [before, arguments, after] : cases)
    {
        Store("in.png", Fill(before));
        EXPECT_TRUE(Convert("in.png", "out.tga", arguments));
        EXPECT_EQ(ReadPixel("out.tga"), after) << testing::PrintToString(arguments);
    }
}

TEST_F(Conversion, EveryKindOfSourceReachesEveryFormat)
{
    const Bitmap clear = Fill({100, 100, 100, 51});
    const Bitmap grey(FreeImage_ConvertToGreyscale(clear.get()));
    const Bitmap palette(FreeImage_Clone(grey.get()));
    std::array<BYTE, 256> opacities = {};
    opacities.fill(51);
    FreeImage_SetTransparencyTable(palette.get(), opacities.data(), 256);
    // One coloured entry keeps the palette from being a plain grey ramp. The pixels use entry 100,
    // so the picture looks the same.
    FreeImage_GetPalette(palette.get())[0].rgbRed = 9;

    Store("rgba.png", clear);
    Store("palette.png", palette);
    Store("rgba16.png", Bitmap(FreeImage_ConvertToRGBA16(clear.get())));
    Store("rgba.exr", Bitmap(FreeImage_ConvertToRGBAF(clear.get())));
    Store("grey.png", grey);
    Store("grey16.png", Bitmap(FreeImage_ConvertToUINT16(grey.get())));
    Store("rgb.exr", Bitmap(FreeImage_ConvertToRGBF(clear.get())));

    // Samples of 16 bits go out as 24 bits, without their alpha, unless their pixels were changed.
    const struct
    {
        // The first number is the alpha expected when the pixels are changed, the second the one
        // expected from a plain conversion. They differ for rgba16.png only.
        std::string source;
        int alpha;
        int savedAlpha;
    } sources[] = {
        {"rgba.png", 51, 51},  {"palette.png", 51, 51}, {"rgba16.png", 51, 255},
        {"rgba.exr", 51, 51},  {"grey.png", 255, 255},  {"grey16.png", 255, 255},
        {"rgb.exr", 255, 255},
    };
    for (const auto& [source, alpha, savedAlpha] : sources)
    {
        SCOPED_TRACE(source);
        for (const std::string extension : {"bmp", "exr", "jpg", "png", "tga", "tif"})
        {
            EXPECT_TRUE(Convert(source, "out." + extension));
            // Only green is compared, because not all of these formats can carry the alpha.
            EXPECT_EQ(ReadPixel("out." + extension)[1], 100) << extension;
        }
        EXPECT_EQ(ReadPixel("out.tga"), (Color{100, 100, 100, savedAlpha}));

        // Flipping green changes the pixels, so here the source of 16 bits keeps its alpha of 51
        // too. Green becomes 255 - 100 = 155.
        EXPECT_TRUE(Convert(source, source + ".tga", {"-flip_green", "-separate_alpha"}));
        EXPECT_EQ(ReadPixel(source + ".tga"), (Color{100, 155, 100, alpha}));
        // An opaque source gets no alpha file, and ReadPixel answers -1 for a missing one.
        EXPECT_EQ(ReadPixel(source + "_Alpha.tga")[0], alpha == 255 ? -1 : alpha);
    }
}

TEST_F(Conversion, SamplesOfSixteenBitsAreSavedAsTwentyFourBits)
{
    const Bitmap clear = Fill({100, 100, 100, 51});
    Store("rgb16.tif", Bitmap(FreeImage_ConvertToRGB16(clear.get())));
    Store("rgba16.png", Bitmap(FreeImage_ConvertToRGBA16(clear.get())));
    for (const std::string source : {"rgb16.tif", "rgba16.png"})
    {
        for (const std::string extension : {"png", "tga", "tif"})
        {
            ASSERT_TRUE(Convert(source, "out." + extension));
            const Bitmap saved = LoadBitmap(m_cFolder.Path("out." + extension));
            // PNG and TIFF can hold 16 bits a sample, which would load as another image type. The
            // check of the type is therefore needed beside that of the depth.
            EXPECT_EQ(FreeImage_GetImageType(saved.get()), FIT_BITMAP) << source << extension;
            EXPECT_EQ(FreeImage_GetBPP(saved.get()), 24u) << source << extension;
        }
    }
}

TEST_F(Conversion, AJpegKeepsTheDepthOfAGreySourceAndDropsAnAlphaChannel)
{
    const Bitmap clear = Fill({100, 100, 100, 51});
    Store("grey.png", Bitmap(FreeImage_ConvertToGreyscale(clear.get())));
    Store("rgba.png", clear);
    const struct
    {
        std::string source;
        unsigned depth;
    } cases[] = {{"grey.png", 8}, {"rgba.png", 24}};
    for (const auto& [source, depth] : cases)
    {
        ASSERT_TRUE(Convert(source, "out.jpg")) << source;
        const Bitmap saved = LoadBitmap(m_cFolder.Path("out.jpg"));
        EXPECT_EQ(FreeImage_GetBPP(saved.get()), depth) << source;
        // JPEG is lossy, so the value may be off by a little.
        EXPECT_NEAR(ReadPixel("out.jpg")[1], 100, 2) << source;
    }
}

TEST_F(Conversion, FloatImagesRunFromZeroToOne)
{
    Store("in.png", Fill({255, 51, 0, 102}));
    ASSERT_TRUE(Convert("in.png", "out.exr", {"-flip_green"}));

    const Bitmap floats = LoadBitmap(m_cFolder.Path("out.exr"));
    ASSERT_EQ(FreeImage_GetImageType(floats.get()), FIT_RGBAF);
    FIRGBAF& pixel = *reinterpret_cast<FIRGBAF*>(FreeImage_GetBits(floats.get()));
    // Flipped green is 204, and 204 / 255 = 0.8. The alpha is 102 / 255 = 0.4.
    EXPECT_THAT((std::array{pixel.red, pixel.green, pixel.blue, pixel.alpha}),
                testing::Pointwise(testing::FloatNear(1e-3f), {1.0f, 0.8f, 0.0f, 0.4f}));

    // The reference points into the loaded bitmap, so this changes the picture stored next. Only
    // the pixel at 0, 0 is set, which is why that one is read below.
    pixel = {.red = 7.0f, .green = -2.0f, .blue = 0.2f, .alpha = 1.0f};
    Store("bright.exr", floats);
    ASSERT_TRUE(Convert("bright.exr", "out.tga"));
    // Values outside 0 to 1 are clamped: 7 becomes 255 and -2 becomes 0. In between they are
    // scaled, so 0.2 gives 51.
    EXPECT_EQ(ReadPixel("out.tga", 0, 0), (Color{255, 0, 51, 255}));
}

TEST_F(Conversion, OptionsDecideWhichFilesAreWritten)
{
    Store("clear.png", Fill({128, 128, 255, 0}));
    Store("opaque.png", Fill({128, 128, 255, 255}));

    // A height file needs -is_normal. It is then written for an opaque source with -create_height,
    // or for one with alpha when -force_height is given. Otherwise the alpha of a normal map with
    // -create_height goes to an alpha file. An opaque picture gets no alpha file even when one is
    // asked for.
    const std::tuple<std::string, Words, Words> cases[] = {
        {"clear.png", {"-invert_alpha", "-is_normal"}, {"a.tga"}},
        {"clear.png", {"-create_height", "-force_height"}, {"a.tga"}},
        {"opaque.png", {"-separate_alpha"}, {"a.tga"}},
        {"clear.png", {"-is_normal", "-create_height"}, {"a.tga", "a_Alpha.tga"}},
        {"opaque.png", {"-is_normal", "-create_height"}, {"a.tga", "a_Height.tga"}},
        {"clear.png", {"-is_normal", "-create_height", "-force_height"}, {"a.tga", "a_Height.tga"}},
        {"clear.png",
         {"-separate_alpha", "-is_normal", "-force_height"},
         {"a.tga", "a_Alpha.tga", "a_Height.tga"}},
    };
    // Taken by value, because the paths are added to the arguments of each case.
    for (auto [source, arguments, files] : cases)
    {
        // A new folder for each case, so the list holds the files of that case alone.
        const CTempFolder output;
        arguments.insert(arguments.end(), {m_cFolder.Path(source), output.Path("a.tga")});
        EXPECT_TRUE(ConvertTexture(ParseOptions(arguments)));
        EXPECT_EQ(output.List(), files) << testing::PrintToString(arguments);
    }
}

TEST_F(Conversion, FailedSaveKeepsTheOldFile)
{
    Store("in.png", Fill({1, 2, 3, 4}));
    m_cFolder.Write("out.tga", "old");
    {
        // The limit ends with this block, so the failure of the gif below comes from its format
        // and not from the disk.
        const CFullDisk disk(16);
        EXPECT_FALSE(Convert("in.png", "out.tga"));
    }
    EXPECT_FALSE(Convert("in.png", "out.gif"));
    EXPECT_EQ(m_cFolder.Read("out.tga"), "old");
    // Neither failure leaves a file of its own, whether partial or empty.
    EXPECT_THAT(m_cFolder.List(), ElementsAre("in.png", "out.tga"));
}

TEST_F(Conversion, ProgramAnswersWithExitCodeAndNamesTheFile)
{
    const auto run = [&](const std::string& arguments)
    {
        // Running inside the folder lets the arguments be bare file names. Each run empties output
        // and errors first, so they tell of the latest run alone.
        const std::string command = "cd '" + m_cFolder.Path() + "' && '" + StagedPath("MapForge") +
                                    "' " + arguments + " >output 2>errors";
        // std::system returns a wait status, from which the exit code has to be taken out.
        return WEXITSTATUS(std::system(command.c_str()));
    };
    Store("кора.png", Fill({1, 2, 3, 55}));
    // The PNG signature and the first chunk take 33 bytes, so 40 bytes end within the header of
    // the second chunk.
    m_cFolder.Write("damaged.png", m_cFolder.Read("кора.png").substr(0, 40));

    EXPECT_EQ(run("кора.png écorce.tga -separate_alpha -invert_alpha"), 0);
    // The separate file holds the inverted alpha as grey, 255 - 55 = 200, and is opaque itself.
    EXPECT_EQ(ReadPixel("écorce_Alpha.tga"), (Color{200, 200, 200, 255}));
    // A run without arguments counts as a success and prints nothing.
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(m_cFolder.Read("output") + m_cFolder.Read("errors"), "") << "Nothing of its own";

    const std::pair<std::string, std::string> failures[] = {
        {"missing.png out.tga", "missing.png"},
        {"damaged.png out.tga", "damaged.png"},
        {"кора.png out.unknown", "out.unknown"},
        {"кора.png nowhere/out.tga", "nowhere/out.tga"},
    };
    for (const auto& [arguments, culprit] : failures)
    {
        EXPECT_EQ(run(arguments), 1);
        EXPECT_THAT(m_cFolder.Read("errors"), HasSubstr(culprit));
    }
}

TEST_F(Conversion, OnlyWhatTheLibrarySaysReachesStandardOutput)
{
    const auto output = [&](const std::string& source)
    {
        const std::string command = "cd '" + m_cFolder.Path() + "' && '" + StagedPath("MapForge") +
                                    "' " + source + " out.tga >output 2>/dev/null";
        // Only the damaged picture may fail. Checking the code here keeps an empty output from
        // passing for a run that never worked.
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), source == "damaged.png" ? 1 : 0);
        return m_cFolder.Read("output");
    };
    // A picture smaller than the block its decoder asks for at once, and one larger.
    const auto storeJpeg = [&](const std::string& name, const Bitmap& image)
    { Store(name, Bitmap(FreeImage_ConvertTo24Bits(image.get()))); };
    storeJpeg("small.jpg", Fill({200, 100, 50, 255}));
    // The width goes past 255, so x is wrapped to stay within a byte.
    storeJpeg("large.jpg", Paint(300, 200, [](int x, int y) { return Color{x % 256, y, 7, 255}; }));
    Store("whole.png", Fill({1, 2, 3, 255}));
    std::string damaged = m_cFolder.Read("whole.png");
    const size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // The byte after the four letters of the chunk name is the first of the compressed data.
    // Flipping bits there leaves the structure of the file whole, so the fault is met while
    // decoding.
    damaged[data + 4] = static_cast<char>(damaged[data + 4] ^ 0x55);
    m_cFolder.Write("damaged.png", damaged);

    EXPECT_EQ(output("small.jpg"), "");
    EXPECT_EQ(output("large.jpg"), "");
    EXPECT_THAT(output("damaged.png"), testing::StartsWith("PNG Format\n"));
}

TEST_F(Conversion, HostileHeadersFailAtOnceWithTheFileNamed)
{
    const auto run = [&](const std::string& arguments)
    {
        const std::string command = "cd '" + m_cFolder.Path() + "' && '" + StagedPath("MapForge") +
                                    "' " + arguments + " >output 2>errors";
        return WEXITSTATUS(std::system(command.c_str()));
    };
    for (const SHostilePicture& picture : HostilePictures())
    {
        SCOPED_TRACE(picture.m_strName);
        m_cFolder.Write(picture.m_strName, picture.m_strBytes);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run(picture.m_strName + " out.png"), 1);
        // The time covers the start of the program as well, so a header that claims a huge picture
        // must be refused before memory is filled or data decoded for it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_THAT(m_cFolder.Read("errors"), HasSubstr("\"" + picture.m_strName + "\""));
    }
    // A name that promises a format whose signature the bytes lack reaches no reader of it.
    m_cFolder.Write("stranger.dds", "D" + std::string(1023, '\xFF'));
    EXPECT_EQ(run("stranger.dds out.png"), 1);
    EXPECT_THAT(m_cFolder.Read("errors"), HasSubstr("\"stranger.dds\""));
    // Checked after all the runs so far, which share this name for their output.
    EXPECT_THAT(m_cFolder.List(), testing::Not(testing::Contains("out.png")));

    // Known as a Targa file by its content alone, whatever the name says, and checked as one.
    const std::string disguised = {'\x25', 0, '\x0a', 0, 0,  0, 0,      0, 0, 0, 0,  0,
                                   3,      0, 2,      0, 32, 8, '\x82', 1, 2, 3, 4,  2,
                                   0,      1, 2,      3, 4,  5, 6,      7, 8, 9, 10, 11};
    m_cFolder.Write("disguised.png", disguised);
    EXPECT_EQ(run("disguised.png out.png"), 1);
    EXPECT_THAT(m_cFolder.Read("errors"),
                HasSubstr("which take 60 bytes, but the file has only 36"));

    // Its decoder writes past its buffers on some damaged drawings, so none is read.
    m_cFolder.Write("drawing.pct", Drawing(10, 20));
    EXPECT_EQ(run("drawing.pct out.png"), 1);
    EXPECT_THAT(m_cFolder.Read("errors"), HasSubstr("\"drawing.pct\""));
    EXPECT_THAT(m_cFolder.Read("errors"), HasSubstr("drawings (PICT)"));

    // A limit that is no count stops the run before any file is read.
    EXPECT_EQ(run("-max_pixels 1e20 unbacked.bmp out.png"), 1);
    // The whole text is compared, so no second message about the picture may follow.
    EXPECT_EQ(m_cFolder.Read("errors"), "MapForge: -max_pixels takes a count of pixels in decimal "
                                        "digits, not \"1e20\"\n");

    // A raised limit lets the claim through to the check of the file's length.
    EXPECT_EQ(run("unbacked.bmp out.png -max_pixels 1000000000"), 1);
    // The limit on pixels is checked before the length of the file, so this message can appear
    // only once the limit is high enough.
    EXPECT_THAT(m_cFolder.Read("errors"), HasSubstr("but the file has only 1024"));
}

TEST_F(Conversion, ReadsEveryPictureThatTheModelerReadsWhole)
{
    for (const SValidPicture& picture : ValidPictures())
    {
        SCOPED_TRACE(picture.m_strName);
        m_cFolder.Write(picture.m_strName, picture.m_strBytes);
        // Loaded directly first, because ReadPixel would show a failure to load only as a wrong
        // colour.
        const Bitmap image = LoadBitmap(m_cFolder.Path(picture.m_strName));
        ASSERT_TRUE(image);
        EXPECT_EQ(FreeImage_GetWidth(image.get()), picture.m_iWidth);
        EXPECT_EQ(FreeImage_GetHeight(image.get()), picture.m_iHeight);
        const uint32_t first = picture.m_uiFirstPixel;
        // FreeImage counts rows from the bottom, so the first pixel of the picture is in row
        // height - 1. Its colour is packed with alpha in the top byte, then red, green and blue:
        // 0xFF102030 stands for 16, 32, 48 and opaque.
        EXPECT_EQ(ReadPixel(picture.m_strName, 0, picture.m_iHeight - 1),
                  (Color{int(first >> 16 & 0xFF), int(first >> 8 & 0xFF), int(first & 0xFF),
                         int(first >> 24)}));
    }
}

TEST_F(Conversion, ReadsOnlyRegularFilesAndNoMoreOfThemThanTheirPicture)
{
    // Opening a pipe that has no writer would normally block, so it has to be recognised without
    // waiting for data.
    ASSERT_EQ(mkfifo(m_cFolder.Path("pipe.png").c_str(), 0600), 0);
    // Takes the last of the valid pictures, so the order of that list matters here.
    const std::string odd = ValidPictures().back().m_strBytes;
    const std::string longPicture = m_cFolder.Write("long.dds", odd);
    const std::string layered = m_cFolder.Write("long.psd", "8BPS");
    for (const std::string& path : {longPicture, layered})
    {
        // Makes the file 20 << 30 = 21474836480 bytes long without writing them, and this is the
        // number in the refusal below. Reading it all would break the limit of one second.
        ASSERT_EQ(truncate(path.c_str(), off_t{20} << 30), 0);
    }

    const struct
    {
        std::string m_strPath;
        std::string m_strRefusal; ///< Empty for a picture that is read.
    } cases[] = {
        {m_cFolder.Path("pipe.png"), "it is not a regular file"},
        {"/proc/self/mem", "it is not a regular file"},
        {longPicture, ""},
        {layered, "it is 21474836480 bytes long, more than a picture within the limit of"},
    };
    for (const auto& [path, expected] : cases)
    {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        std::string refusal;
        const Bitmap image = LoadBitmap(path, &refusal);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(image == nullptr, !expected.empty());
        // An empty expectation matches whatever the refusal says, so for the picture that is read
        // the line above does the checking.
        EXPECT_THAT(refusal, HasSubstr(expected));
    }
}
