#pragma once

// The formats whose headers the picture check reads itself, each in a file of its own with its
// reading and its checks, behind the one entry point of `PictureClaim.h`.

#include "core/KivLittleEndian.h"
#include "pictures/checks/PictureClaim.h"
#include "pictures/checks/PictureFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// What the check knows of one format. Every member but the first may be null.
struct SPictureFormat
{
    /// Whether the file's first bytes are of this format; `namedTarga` when its name or its
    /// decoder says Targa, a format without a signature.
    bool (*m_pIsOfFormat)(std::string_view head, bool namedTarga) = nullptr;
    /// Its claim, from the head or, with `m_bReadsWhole`, from the whole file.
    std::optional<SPictureClaim> (*m_pClaim)(std::string_view bytes) = nullptr;
    /// The format keeps its parts anywhere in the file, which the check then reads whole.
    bool m_bReadsWhole = false;
    /// Why the whole file is refused beyond its claim; empty when it may be decoded.
    std::string (*m_pRefuseWhole)(std::string_view file) = nullptr;
    /// The same for a format whose parts are walked by reading the file piece by piece.
    std::string (*m_pRefuseStored)(const CPictureFile& file) = nullptr;
};

extern const SPictureFormat c_sDdsPictures;
extern const SPictureFormat c_sBmpPictures;
extern const SPictureFormat c_sNetworkPictures;
extern const SPictureFormat c_sGifPictures;
extern const SPictureFormat c_sSgiPictures;
extern const SPictureFormat c_sAnimationPictures;
extern const SPictureFormat c_sWaveletStreamPictures;
extern const SPictureFormat c_sWaveletFilePictures;
extern const SPictureFormat c_sInterchangePictures;
extern const SPictureFormat c_sSourceBitmapPictures;
extern const SPictureFormat c_sPaintFilePictures;
extern const SPictureFormat c_sLayeredPictures;
extern const SPictureFormat c_sPnmPictures;
extern const SPictureFormat c_sTargaPictures;
extern const SPictureFormat c_sIconPictures;

/// A signature followed by less than a header: no decoder is to guess the rest.
inline SPictureClaim CutShort(std::string_view head)
{
    return {0, 0, head.size() + 1};
}

inline uint32_t ReadBigEndian(std::string_view bytes, size_t offset, size_t size)
{
    uint32_t value = 0;
    for (size_t index = 0; index < size; ++index)
    {
        value = value << 8 | static_cast<uint8_t>(bytes[offset + index]);
    }
    return value;
}

template <typename T>
uint64_t Little(std::string_view bytes, size_t offset)
{
    return ReadLittleEndian<T>(bytes, offset);
}
