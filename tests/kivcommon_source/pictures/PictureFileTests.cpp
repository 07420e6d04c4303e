/*
 * Tests how picture files are read from disk: which kinds of file are accepted, how much of them
 * is read, and what time and memory that takes. Sparse files of 20 GB and named pipes play the
 * files that would stall a careless reader, and a step counts as quick when it ends within a
 * second. Decoded pictures are compared with the size and first pixel listed beside each valid
 * picture. The pixel limit outlives a test, so it is set back to 0 after use.
 */
#include "gl/DdsReader.h"
#include "gl/KivImage.h"
#include "pictures/PictureCodec.h"
#include "pictures/checks/PictureClaim.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/ValidPictures.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using testing::HasSubstr;

constexpr uint64_t c_uiSparseBytes = uint64_t{20} << 30;

/// `bytes`, then nothing but a hole up to 20 GB, which takes no room on the disk.
std::string WriteSparse(const CTempFolder& folder, const std::string& name, std::string_view bytes)
{
    std::string path = folder.Write(name, bytes);
    // truncate() also lengthens a file, and the added part reads as zeros.
    EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(c_uiSparseBytes)), 0);
    return path;
}

std::string Fifo(const CTempFolder& folder, const std::string& name)
{
    std::string path = folder.Path(name);
    // A plain open for reading waits until a writer opens the pipe, so a reader that did so before
    // looking at the kind of file would hang.
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

/// Runs `step` and answers whether it took less than a second.
template <typename Step>
bool IsQuick(const Step& step)
{
    const auto start = std::chrono::steady_clock::now();
    // The step is timed, not interrupted: one that never returned would hold up the test itself.
    step();
    return std::chrono::steady_clock::now() - start < std::chrono::seconds(1);
}

long PeakKilobytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // This is the highest use since the process began, in kilobytes on Linux. It never goes down,
    // so a caller has to compare two readings.
    return usage.ru_maxrss;
}

/// A picture of two red pixels in 24-bit Targa.
std::string SmallTarga()
{
    // The fields are little-endian and their high bytes stay 0: uncompressed type 2, width 2,
    // height 1 and 24 bits a pixel.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 1;
    bytes[16] = 24;
    // The length is given because the text holds zero bytes, at the first of which it would
    // otherwise end. A pixel is stored as blue, green, red.
    return bytes + std::string("\x00\x00\xFF\x00\x00\xFF", 6);
}
} // namespace

TEST(PictureFiles, OnlyRegularFilesAreReadAsPictures)
{
    CTestApp app;
    const CTempFolder folder;
    for (const std::string& path :
         {Fifo(folder, "pipe.png"), Fifo(folder, "pipe.tga"), Fifo(folder, "pipe.dds"),
          std::string("/proc/self/mem"), folder.Path()})
    {
        SCOPED_TRACE(path);
        KivImage image;
        EXPECT_TRUE(IsQuick([&] { EXPECT_FALSE(image.Load(path, false)); }));
        EXPECT_TRUE(
            app.Printed("The picture [" + path + "] is not read: it is not a regular file"));
        EXPECT_EQ(CheckPictureFile(path), "it is not a regular file");
        EXPECT_FALSE(KivLoadDDS(path, false));
    }
}

TEST(PictureFiles, NoReaderTakesMoreOfAFileThanItsFormatNeeds)
{
    CTestApp app;
    const CTempFolder folder;

    // Sound pictures followed by 20 GB that no reader needs.
    KivImage image;
    EXPECT_TRUE(IsQuick([&] { image.Load(WriteSparse(folder, "long.tga", SmallTarga()), false); }));
    EXPECT_EQ(image.GetWidth(), 2);
    // The last of the valid pictures must be a DDS file, 7 pixels wide, for the checks below to
    // hold.
    const std::string dds = ValidPictures().back().m_strBytes;
    std::optional<SDdsImage> texture;
    EXPECT_TRUE(
        IsQuick([&] { texture = KivLoadDDS(WriteSparse(folder, "long.dds", dds), false); }));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->m_vLevels.front().m_iWidth, 7);

    // A format that is checked whole is read whole only up to a bound that names its setting.
    SetPicturePixelLimit(0, "the test's limit");
    // Four bytes are all that is written before the hole, so the refusal has to come from the
    // length, 20 x 2^30 = 21474836480.
    const std::string layered = WriteSparse(folder, "long.psd", "8BPS");
    std::string refusal;
    EXPECT_TRUE(IsQuick([&] { refusal = CheckPictureFile(layered); }));
    EXPECT_THAT(refusal, HasSubstr("it is 21474836480 bytes long, more than a picture within the "
                                   "limit of 268435456 pixels (the test's limit raises it)"));
    SetPicturePixelLimit(0, "");
}

TEST(PictureCodec, ReadsEveryValidPictureWhole)
{
    CTestApp app;
    const CTempFolder folder;
    for (const SValidPicture& picture : ValidPictures())
    {
        SCOPED_TRACE(picture.m_strName);
        const std::optional<KivPixels> pixels =
            DecodePicture(folder.Write(picture.m_strName, picture.m_strBytes), false);
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->m_iWidth, picture.m_iWidth);
        EXPECT_EQ(pixels->m_iHeight, picture.m_iHeight);
        // The top row comes last.
        const size_t channels = pixels->m_iChannels;
        // Rows are tight and run from the bottom up, so the top row begins one row's bytes before
        // the end.
        const uint8_t* top =
            &pixels->m_vBytes[pixels->m_vBytes.size() - picture.m_iWidth * channels];
        // Gathers the bytes into 0xAARRGGBB, with 3 channels counting as opaque. The unsigned 255u
        // makes the chosen alpha unsigned, so that its shift by 24 cannot run into a sign bit.
        const uint32_t color =
            top[2] << 16 | top[1] << 8 | top[0] | (channels == 4 ? top[3] : 255u) << 24;
        EXPECT_EQ(color, picture.m_uiFirstPixel);
    }
}

TEST(PictureCodec, APictureWithinOurLimitPassesQtsOwn)
{
    CTestApp app;
    const CTempFolder folder;
    // Qt holds 16 bits a channel in 8 bytes a pixel.
    SetPicturePixelLimit(1 << 20, "the test's limit");
    for (const bool alpha : {false, true})
    {
        // 1000 x 1000 pixels are under the limit of 1048576, although Qt needs 8000000 bytes for
        // them; the 1100 x 1000 further down are over it.
        const std::optional<KivPixels> pixels =
            DecodePicture(folder.Write("deep.png", PlainPng(1000, 1000, 16, alpha)), false);
        ASSERT_TRUE(pixels) << alpha;
        EXPECT_EQ(pixels->m_iChannels, alpha ? 4 : 3);
    }
    EXPECT_FALSE(DecodePicture(folder.Write("deeper.png", PlainPng(1100, 1000, 16, false)), false));
    EXPECT_TRUE(app.Printed("The picture [" + folder.Path("deeper.png") +
                            "] is not read: it claims 1100 x 1000 pixels, more than the limit of "
                            "1048576 (the test's limit raises it)"));
    SetPicturePixelLimit(0, "");
}

TEST(PictureCodec, ALargePictureIsHeldOnceWhileItIsDecoded)
{
    CTestApp app;
    const CTempFolder folder;
    constexpr uint32_t c_uiSide = 4096;
    const std::string path = folder.Write("large.png", PlainPng(c_uiSide, c_uiSide, 8, true));
    // Whatever the decoder loads or sets up on its first use is paid for here, before the
    // measurement starts.
    DecodePicture(folder.Write("small.png", PlainPng(4, 4, 8, true)), false);

    const long before = PeakKilobytes();
    const std::optional<KivPixels> pixels = DecodePicture(path, false);
    ASSERT_TRUE(pixels);
    // 4096 x 4096 x 4 / 1024 = 65536 kilobytes. One copy fits under the allowance of 98304, while
    // two at once would need 131072.
    const long pictureKilobytes = long{c_uiSide} * c_uiSide * 4 / 1024;
    EXPECT_LT(PeakKilobytes() - before, pictureKilobytes * 3 / 2);
}

TEST(PictureCodec, APictureThatMemoryCannotHoldIsRefusedWithItsName)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer ends the program where the heap would answer that it is full.";
#endif
    CTestApp app;
    const CTempFolder folder;
    const std::string path = folder.Write("wide.png", PlainPng(8192, 8192, 8, true));
    // The memory limit set below binds a whole process, so a child takes it and the remaining
    // tests keep their memory.
    const pid_t child = fork();
    if (child == 0)
    {
        // Room for much, but not for the 256 MB of the picture.
        std::ifstream status("/proc/self/statm");
        size_t pages = 0;
        status >> pages;
        // The first field of statm is the present size in pages. The limit is that size and 128 MB
        // more, too little for 8192 x 8192 x 4 bytes.
        const rlim_t bytes = pages * sysconf(_SC_PAGESIZE) + (rlim_t{128} << 20);
        const rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
        const bool refused =
            !DecodePicture(path, false) &&
            app.Printed("The picture [" + path + "] is not read: there is not memory enough");
        // _exit skips the exit handlers copied from the parent, which goes on using its own
        // objects and the folder.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal did not exit, so WIFEXITED makes a crash fail as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
