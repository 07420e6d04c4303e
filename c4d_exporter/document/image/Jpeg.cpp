// libjpeg leaves a fatal error by longjmp. So `Decode` and `Encode`, whose frames it skips, hold no
// object with a destructor.

#include "c4d_exporter/document/image/BitmapFiles.h"

#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/file/BufferedFile.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace c4d
{
namespace
{
constexpr int32_t c_iDefaultQuality = 95;
constexpr size_t c_uPieceSize = 4096;

constexpr uint8_t c_uMarker = 0xFF;
constexpr uint8_t c_uStartOfImage = 0xD8;
constexpr uint8_t c_uEndOfImage = 0xD9;

/// A block of 64 pixels takes at least one bit. A header that claims more is damaged, though a
/// small image that is merely cut short is still worth loading.
constexpr uint64_t c_uMaxPixelsPerByte = 64 * 8;
// This floor decides for files of up to 32768 bytes, since 32768 * 512 is the same number; beyond
// that the size of the file does.
constexpr uint64_t c_uPixelsAlwaysBelieved = 4096 * 4096;

/// Prints nothing, and turns a fatal error into a jump.
struct SilentErrors : jpeg_error_mgr
{
    SilentErrors()
    {
        // This fills in the whole table of handlers, so the two replacements must follow it.
        // Warnings keep their default handling and do not stop the codec.
        jpeg_std_error(this);
        output_message = [](j_common_ptr) {};
        error_exit = [](j_common_ptr codec)
        { std::longjmp(static_cast<SilentErrors*>(codec->err)->m_aRecovery, 1); };
    }

    // Set by Recovering before libjpeg runs; a jump to it is valid only while that call is still
    // active.
    std::jmp_buf m_aRecovery;
};

/// Hands libjpeg's output to a file, which keeps any failure until it is closed.
struct FileDestination : jpeg_destination_mgr
{
    explicit FileDestination(BufferedFile& file) : m_cFile(file)
    {
        // Writes nothing, and only points libjpeg at the empty piece.
        init_destination = [](j_compress_ptr codec) { Of(codec).Flush(0); };
        empty_output_buffer = [](j_compress_ptr codec) -> boolean
        {
            // libjpeg calls this when the piece is full and expects all of it to be taken,
            // whatever free_in_buffer says. TRUE lets it go on; FALSE would suspend the encoder.
            Of(codec).Flush(c_uPieceSize);
            return TRUE;
        };
        // The last piece is usually part full: with 1096 bytes free, 4096 - 1096 = 3000 are
        // written.
        term_destination = [](j_compress_ptr codec)
        { Of(codec).Flush(c_uPieceSize - codec->dest->free_in_buffer); };
    }

    static FileDestination& Of(j_compress_ptr codec)
    {
        return *static_cast<FileDestination*>(codec->dest);
    }

    void Flush(size_t count)
    {
        m_cFile.Write(m_aPiece.data(), count);
        next_output_byte = m_aPiece.data();
        free_in_buffer = m_aPiece.size();
    }

    BufferedFile& m_cFile;
    std::array<JOCTET, c_uPieceSize> m_aPiece;
};

MemoryBlock ReadToEnd(BufferedFile& file)
{
    MemoryBlock bytes;
    std::array<uint8_t, c_uPieceSize> piece;
    while (const size_t count = file.ReadSome(piece.data(), piece.size()))
    {
        // Only the bytes just read are added, since the end of the piece may still hold older
        // ones.
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + count);
    }
    return bytes;
}

/// A row that lives as long as the codec's image.
template <class TCodec>
std::span<uint8_t> AllocRow(TCodec& codec, size_t size)
{
    const auto common = reinterpret_cast<j_common_ptr>(&codec);
    // The pool belongs to the codec, so destroying the codec frees the row even after a jump,
    // which would skip a destructor. A failed allocation takes the error path instead of giving
    // null.
    return {codec.mem->alloc_sarray(common, JPOOL_IMAGE, size, 1)[0], size};
}

ImageResult Decode(jpeg_decompress_struct& codec, ByteView bytes, ImageHolder& holder)
{
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, bytes.data(), bytes.size());
    jpeg_read_header(&codec, TRUE);
    // Works out the output size and components before decompression starts, so the image can be
    // refused or the holder sized first.
    jpeg_calc_output_dimensions(&codec);
    // A CMYK image, for example, has four components and ends here.
    if (codec.output_components != 1 && codec.output_components != 3)
    {
        return ImageResult::Unsupported;
    }

    const PixelKind kind = codec.output_components == 1 ? PixelKind::Grey : PixelKind::Rgb;
    const uint64_t pixelCount = uint64_t(codec.output_width) * codec.output_height;
    // The claim is checked before Init asks for memory: 5000 by 5000 pixels need a file of at
    // least 48829 bytes, as 25000000 / 512 is just above 48828.
    if (pixelCount > std::max(c_uPixelsAlwaysBelieved, bytes.size() * c_uMaxPixelsPerByte) ||
        holder.Init(codec.output_width, codec.output_height, kind) != ImageResult::Done)
    {
        return ImageResult::Failed;
    }

    const std::span<uint8_t> row = AllocRow(codec, codec.output_width * GetBytesPerPixel(kind));
    JSAMPROW rows[] = {row.data()};
    jpeg_start_decompress(&codec);
    for (int y = 0; y < holder.GetHeight(); ++y)
    {
        // The source is wholly in memory and cannot suspend, so one call gives one row. Past the
        // end of a short file libjpeg only warns and still delivers rows.
        jpeg_read_scanlines(&codec, rows, 1);
        holder.SetLine(0, y, row, kind);
    }
    jpeg_finish_decompress(&codec);
    return ImageResult::Done;
}

ImageResult Encode(jpeg_compress_struct& codec, FileDestination& destination,
                   const ImageHolder& holder, PixelKind kind, int quality)
{
    jpeg_create_compress(&codec);
    // Creating the codec clears its fields except for the error handler, so the destination is set
    // afterwards.
    codec.dest = &destination;
    codec.image_width = holder.GetWidth();
    codec.image_height = holder.GetHeight();
    codec.input_components = GetBytesPerPixel(kind);
    codec.in_color_space = kind == PixelKind::Grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that comes first, while quality and DCT
    // method must follow or they would be overwritten.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    codec.dct_method = JDCT_FLOAT;

    // A holder without pixels has width 0, which libjpeg rejects as a fatal error, so the result
    // is Failed.
    jpeg_start_compress(&codec, TRUE);
    const std::span<uint8_t> row = AllocRow(codec, holder.GetWidth() * GetBytesPerPixel(kind));
    JSAMPROW rows[] = {row.data()};
    for (int y = 0; y < holder.GetHeight(); ++y)
    {
        holder.GetLine(0, y, row, kind);
        jpeg_write_scanlines(&codec, rows, 1);
    }
    // Writes what is still buffered and calls term_destination; without it the file would lack its
    // end.
    jpeg_finish_compress(&codec);
    return ImageResult::Done;
}

template <class TWork>
ImageResult Recovering(SilentErrors& errors, const TWork& work)
{
    // The first pass gives 0 and runs the work. A fatal error comes back here with 1, abandoning
    // the frames of the work, so whatever needs cleaning up must belong to the caller.
    if (setjmp(errors.m_aRecovery) != 0)
    {
        return ImageResult::Failed;
    }
    return work();
}
} // namespace

bool JpgLoader::Identify(ByteView probe)
{
    if (probe.size() < 2 || probe[0] != c_uMarker || probe[1] != c_uStartOfImage)
    {
        return false;
    }

    // Following a few segment lengths rejects data that merely begins with the right two bytes. A
    // probe that ends early is accepted on what it showed.
    constexpr int checkedSegments = 3;
    size_t offset = 2;
    for (int segment = 0; segment < checkedSegments && offset + 4 <= probe.size(); ++segment)
    {
        if (probe[offset] != c_uMarker || probe[offset + 1] == c_uEndOfImage)
        {
            // A missing marker means no JPEG; an end marker ends the walk with success.
            return probe[offset] == c_uMarker;
        }
        // A segment's length counts its own two bytes but not the marker: a length of 16 moves the
        // offset from 2 to 20.
        offset += (probe[offset + 2] << 8 | probe[offset + 3]) + 2;
    }
    return true;
}

ImageResult JpgLoader::Load(const FilePath& path, ImageHolder& holder)
{
    BufferedFile file;
    if (!file.Open(path, OpenMode::Read))
    {
        return ImageResult::CannotOpen;
    }
    const MemoryBlock bytes = ReadToEnd(file);

    SilentErrors errors;
    // The handler must be in place before the codec is created, since creation can already fail
    // through it. The other fields start as zero, so destroying the codec works even then.
    jpeg_decompress_struct codec = {.err = &errors};
    const ImageResult result = Recovering(errors, [&] { return Decode(codec, bytes, holder); });
    jpeg_destroy_decompress(&codec);
    return result;
}

ImageResult JpgSaver::Save(const FilePath& path, const ImageHolder& holder,
                           const GeContainer& settings, uint32_t flags)
{
    // Checked before opening, so an image that is too large does not touch the file.
    if (holder.GetWidth() > c_iMaxSize || holder.GetHeight() > c_iMaxSize)
    {
        return ImageResult::TooLargeForFormat;
    }
    BufferedFile file;
    if (!file.Open(path, OpenMode::Write))
    {
        return ImageResult::CannotWrite;
    }

    // Only the flag decides: without it, a grey holder is written as RGB with three equal values
    // per pixel.
    const PixelKind kind = (flags & c_uSaveGrey) != 0 ? PixelKind::Grey : PixelKind::Rgb;
    const int quality = settings.GetInt32(c_iJpegQualityId, c_iDefaultQuality);
    SilentErrors errors;
    FileDestination destination(file);
    jpeg_compress_struct codec = {.err = &errors};
    const ImageResult result =
        Recovering(errors, [&] { return Encode(codec, destination, holder, kind, quality); });
    jpeg_destroy_compress(&codec);
    // Close is reached only after a successful encoding, and turns a write that failed on the way
    // into CannotWrite. A failed encoding keeps its own result.
    return result != ImageResult::Done || file.Close() ? result : ImageResult::CannotWrite;
}
} // namespace c4d
