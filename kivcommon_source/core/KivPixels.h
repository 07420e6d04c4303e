#pragma once

#include <cstdint>
#include <vector>

/// A decoded picture: rows from the bottom up without padding, each pixel blue, green, red and,
/// with four channels, alpha.
struct KivPixels
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iChannels = 0;
    std::vector<uint8_t> m_vBytes;
};
