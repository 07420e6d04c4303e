/*
 * Builds small picture files in memory, byte by byte. The helpers start from headers of zeros,
 * write the fields that matter at their offsets in little-endian order, and append the pixels.
 * ValidPictures() pairs each file with the size and first pixel that a reader should report.
 * PlainPng() goes its own way and streams its rows through zlib.
 */
#include "tests/support/ValidPictures.h"

#include "tests/support/PictureBytes.h"

#include <stdexcept>

namespace
{
constexpr uint32_t c_uiRed = 0xFFFF0000;

std::string Little16(uint16_t value)
{
    std::string bytes(2, '\0');
    PutLittle(bytes, 0, value, 2);
    return bytes;
}

/// Red, in five bits a channel.
std::string Targa16(uint8_t depth)
{
    constexpr uint8_t c_uiTopFirst = 0x20;
    std::string bytes(18, '\0');
    bytes[2] = 2; // plain true colour
    // The picture is 4 wide and 2 high, which gives the 8 pixels appended below.
    PutLittle(bytes, 12, 4, 2);
    PutLittle(bytes, 14, 2, 2);
    bytes[16] = static_cast<char>(depth);
    bytes[17] = static_cast<char>(c_uiTopFirst);
    for (int pixel = 0; pixel < 8; ++pixel)
    {
        // 0x7C00 is 0 11111 00000 00000 in bits: full red with the top bit clear. The expected
        // pixel is opaque at both depths all the same.
        bytes += Little16(0x7C00);
    }
    return bytes;
}

// Joins the file header, the information header, the colour table and the pixels. `headerBytes`
// must be at least 40 for the fields below, and `colors` holds four bytes for each entry.
std::string BmpFile(uint32_t headerBytes, uint16_t bits, uint32_t coding, const std::string& colors,
                    const std::string& pixels)
{
    std::string header(headerBytes, '\0');
    PutLittle(header, 0, headerBytes, 4);
    PutLittle(header, 4, 8, 4); // width
    PutLittle(header, 8, 4, 4); // height, from the bottom up
    PutLittle(header, 12, 1, 2);
    PutLittle(header, 14, bits, 2);
    PutLittle(header, 16, coding, 4);
    PutLittle(header, 20, pixels.size(), 4);
    PutLittle(header, 32, colors.size() / 4, 4);
    // A header of 40 bytes ends here, so the masks would be written past its end.
    if (headerBytes > 40)
    {
        // Red, green, blue and alpha masks.
        PutLittle(header, 40, 0x00FF0000, 4);
        PutLittle(header, 44, 0x0000FF00, 4);
        PutLittle(header, 48, 0x000000FF, 4);
        PutLittle(header, 52, 0xFF000000, 4);
        PutLittle(header, 56, 0x73524742, 4); // the colour space "sRGB"
    }
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // Where the pixels start: 14 + 40 + 1024 = 1078 for the runs, 14 + 108 = 122 for version 4.
    const size_t offset = 14 + header.size() + colors.size();
    PutLittle(file, 2, offset + pixels.size(), 4);
    PutLittle(file, 10, offset, 4);
    return file + header + colors + pixels;
}

/// 8 x 4 red pixels in 32 bits.
std::string MaskedBmp(uint32_t headerBytes)
{
    std::string pixels;
    for (int pixel = 0; pixel < 32; ++pixel)
    {
        // Blue, green, red, alpha. The length is given because the text begins with zero bytes,
        // which would otherwise end it.
        pixels += std::string("\x00\x00\xFF\xFF", 4);
    }
    return BmpFile(headerBytes, 32, 3, "", pixels);
}

/// 8 x 4 pixels of colour 1, red, each row one run.
std::string RunBmp()
{
    std::string colors(256 * 4, '\0');
    // Entry 1 starts at byte 4 and is stored as blue, green, red, so its red is byte 6.
    colors[6] = '\xFF';
    std::string pixels;
    for (int row = 0; row < 4; ++row)
    {
        // 08 01 is a run of eight pixels of colour 1. The pair 00 00 then ends a row, and 00 01
        // ends the picture after the last one.
        pixels += std::string("\x08\x01\x00", 3) + (row == 3 ? '\x01' : '\x00');
    }
    return BmpFile(40, 8, 1, colors, pixels);
}

/// Red DXT1 blocks, with the extended header or without.
std::string Dds(uint32_t width, uint32_t height, bool extended)
{
    std::string bytes(128, '\0');
    bytes.replace(0, 4, "DDS ");
    PutLittle(bytes, 4, 124, 4);
    PutLittle(bytes, 8, 0x1007, 4); // caps, height, width, pixel format
    PutLittle(bytes, 12, height, 4);
    PutLittle(bytes, 16, width, 4);
    PutLittle(bytes, 76, 32, 4);
    PutLittle(bytes, 80, 4, 4); // a four-character code
    bytes.replace(84, 4, extended ? "DX10" : "DXT1");
    PutLittle(bytes, 108, 0x1000, 4);
    if (extended)
    {
        std::string header(20, '\0');
        PutLittle(header, 0, 71, 4); // BC1
        PutLittle(header, 4, 3, 4);  // two dimensions
        PutLittle(header, 12, 1, 4); // one picture
        bytes += header;
    }
    // Blocks cover 4 x 4 pixels and are rounded up: 7 x 5 needs 2 * 2 = 4 of them, 8 x 4 needs 2 *
    // 1 = 2.
    const uint32_t blocks = (width + 3) / 4 * ((height + 3) / 4);
    for (uint32_t block = 0; block < blocks; ++block)
    {
        // Both end colours are red in 5-6-5 bits, and the zero indices pick the first for all 16
        // pixels.
        bytes += Little16(0xF800) + Little16(0xF800) + std::string(4, '\0');
    }
    return bytes;
}
} // namespace

std::vector<SValidPicture> ValidPictures()
{
    // The bitmap of 9 x 2 takes two bytes a row, hence four in all. Its first bit is set, which
    // means black in this format.
    return {
        {"deep.tga", Targa16(16), 4, 2, c_uiRed},
        {"shallow.tga", Targa16(15), 4, 2, c_uiRed},
        {"version4.bmp", MaskedBmp(108), 8, 4, c_uiRed},
        {"version5.bmp", MaskedBmp(124), 8, 4, c_uiRed},
        {"runs.bmp", RunBmp(), 8, 4, c_uiRed},
        {"text.ppm", "P3\n# red first\n4 2\n255\n255 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
         4, 2, c_uiRed},
        {"plain.pgm", "P5 4 2 255\n" + std::string(8, '\x80'), 4, 2, 0xFF808080},
        {"bits.pbm", "P4\n9 2\n" + std::string("\x80\0\0\0", 4), 9, 2, 0xFF000000},
        {"extended.dds", Dds(8, 4, true), 8, 4, c_uiRed},
        {"odd.dds", Dds(7, 5, false), 7, 5, c_uiRed},
    };
}

std::string PlainPng(uint32_t width, uint32_t height, int bitDepth, bool alpha, uint8_t value)
{
    std::string header;
    AppendBig(header, width);
    AppendBig(header, height);
    header += static_cast<char>(bitDepth);
    // Colour type 6 is red, green, blue and alpha; 2 is the same without alpha.
    header += alpha ? '\x06' : '\x02';
    header += std::string(3, '\0');

    // One filter byte comes before the samples: 2 pixels of 16 bits with alpha take 1 + 2 * 4 * 2
    // = 17 bytes. Widening `width` first keeps the product from overflowing 32 bits.
    std::string row(1 + size_t{width} * (alpha ? 4 : 3) * static_cast<size_t>(bitDepth / 8),
                    static_cast<char>(value));
    row[0] = 0; // no filter
    z_stream stream = {};
    deflateInit(&stream, Z_BEST_SPEED);
    std::string compressed;
    std::string buffer(1 << 16, '\0');
    // One turn more than there are rows: the last has no input and only finishes the stream.
    for (uint32_t line = 0; line <= height; ++line)
    {
        const bool last = line == height;
        stream.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            // When the output filled the buffer exactly, the next call may have nothing to do and
            // return Z_BUF_ERROR. That is no failure, so only Z_STREAM_ERROR throws.
            if (deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR)
            {
                throw std::runtime_error("deflate");
            }
            compressed.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", compressed) + PngChunk("IEND", "");
}
