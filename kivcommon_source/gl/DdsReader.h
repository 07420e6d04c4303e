#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPictureFile;

enum class KivDdsFormat
{
    Dxt1,
    Dxt3,
    Dxt5,
    Luminance,
    LuminanceAlpha,
    Bgr,
    Bgrx, ///< Four bytes, of which the last means nothing.
    Bgra,
};

struct SDdsLevel
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint8_t> m_vBytes;
};

/// The content of a DDS file, still compressed if it was.
struct SDdsImage
{
    KivDdsFormat m_eFormat = KivDdsFormat::Bgr;
    bool m_bMipmapped = false;        ///< The file names a level count, even if it is 1.
    std::vector<SDdsLevel> m_vLevels; ///< Never empty; the largest comes first.

    bool IsCompressed() const { return m_eFormat <= KivDdsFormat::Dxt5; }
};

/// Nothing for damaged files, cube maps and other formats. Files store their top row first; `flip`
/// turns them over for OpenGL, except for compressed levels smaller than a block.
std::optional<SDdsImage> KivLoadDDSFromMemory(std::string_view file, bool flip);
std::optional<SDdsImage> KivLoadDDS(const std::string& path, bool flip);

/// The same for an opened file, of which only as much is read as its levels take.
std::optional<SDdsImage> KivLoadDDS(const CPictureFile& file, bool flip);
