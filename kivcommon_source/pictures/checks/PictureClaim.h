#pragma once

// What a picture file says about its size, read before anything is decoded. A header is only a
// claim: a few bytes can name a picture of gigabytes, and a decoder allocates what the header says
// before it reads a pixel. So every reader of outside pictures checks the claim first: the pixels
// must stay under a limit, and a file that stores its pixels plainly or in fixed-size blocks must
// be long enough to hold them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CPictureFile;

/// 16384 x 16384: at four bytes a pixel, what fits in 1 GiB.
inline constexpr uint64_t c_uiDefaultPicturePixelLimit = uint64_t{1} << 28;

/// The most pixels that a picture may have. Each program sets it once at its start, from its own
/// setting, whose name goes into the messages so that a user knows how to raise it; then any
/// thread may read it. 0 restores the default.
void SetPicturePixelLimit(uint64_t pixels, std::string settingName);
uint64_t GetPicturePixelLimit();

struct SPictureClaim
{
    uint64_t m_uiWidth = 0;
    uint64_t m_uiHeight = 0;
    /// How long the file must be to hold the pixels; 0 when their coding leaves that open.
    uint64_t m_uiLeastFileBytes = 0;
    /// For a format that writes its bytes out as text, how many it lists, which are held against
    /// `m_uiLeastFileBytes` instead of the file's length.
    std::optional<uint64_t> m_oListedBytes;
    /// How many pixels of the limit each of its pixels counts for, where the decoder holds more
    /// than four bytes a pixel.
    uint64_t m_uiPixelCost = 1;
    /// Why the header cannot be read as a header of its format, which then refuses the file.
    std::string m_strDamage;
};

/// The claim of a picture from its first bytes (64 KiB are plenty), or from the whole file for
/// the formats that keep their sizes anywhere in it: interchange bitmaps, animations of network
/// graphics, wavelet picture files and bitmaps written as C source. Targa files have no
/// signature, so they are known by `path`'s extension. A signature followed by less than a header,
/// and a Targa file shorter than its header, give a claim that the file cannot meet. Nothing for
/// the formats whose header the decoder reads itself.
std::optional<SPictureClaim> ReadPictureClaim(std::string_view head, std::string_view path);

/// Why a picture of this claim, in a file of `fileBytes`, is not decoded; empty when it may be.
std::string RefusePictureClaim(const SPictureClaim& claim, uint64_t fileBytes);

/// Reads the file's head and answers `RefusePictureClaim`, and walks the parts of the formats
/// whose decoders trust them. Empty also for a file whose format this does not know, which the
/// decoder's own probe then checks. A file without the signature of another format is taken for a
/// Targa file when it has the name of one; a decoder that tells the format by the content instead
/// says with `targa` whether it takes the file for a Targa file, and the name then counts for
/// nothing.
std::string CheckPictureFile(const CPictureFile& file, const std::string& path,
                             std::optional<bool> targa = std::nullopt);

/// The same for the file at `path`, which is refused when it is no regular file. Empty for a file
/// that cannot be opened, which its decoder finds missing in turn.
std::string CheckPictureFile(const std::string& path, std::optional<bool> targa = std::nullopt);

/// Whether the check takes the file for a Targa file by its name; its decoder must then read it as
/// nothing else, since the check of the format that its content might pass for was left out.
bool IsTakenForTarga(const CPictureFile& file, const std::string& path);

/// Why a file of `fileBytes` is refused as longer than any picture within the limit can be, at
/// four 32-bit floats a pixel; empty when it is not. Those that copy pictures stop there.
std::string RefusePictureFileLength(uint64_t fileBytes);

/// What a limit of ours says when it refuses: the limit, and the setting that raises it.
std::string DescribePixelLimit();
