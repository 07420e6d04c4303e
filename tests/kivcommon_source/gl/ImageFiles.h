/*
 * Builds Targa and DDS files in memory from a few header fields and a block of pixel data. Encode
 * writes the fields in file order and appends m_vData as it is, without comparing its length with
 * the claimed size, so a test can describe a file that is cut short or claims too much.
 */
#pragma once

// The bytes of small picture files.

#include "core/KivByteWriter.h"

#include <vector>

using Bytes = std::vector<uint8_t>;

struct STargaFile
{
    uint8_t m_uiType = 2;
    uint8_t m_uiDepth = 24;
    uint16_t m_uiWidth = 1;
    uint16_t m_uiHeight = 1;
    uint8_t m_uiDescriptor = 0;
    uint8_t m_uiIdLength = 0;
    uint8_t m_uiColorMap = 0;
    Bytes m_vData;

    std::string Encode() const
    {
        KivByteWriter file;
        file.WriteArray(Bytes{m_uiIdLength, m_uiColorMap, m_uiType});
        // These cover the colour map description and the picture origin; with them the header has
        // its 18 bytes.
        file.WriteZeros(9);
        file.WriteArray(std::array{m_uiWidth, m_uiHeight});
        file.WriteArray(Bytes{m_uiDepth, m_uiDescriptor});
        file.WriteZeros(m_uiIdLength);
        file.WriteArray(m_vData);
        return file.Take();
    }
};

struct SDdsFile
{
    std::string m_strCode; ///< Empty for uncompressed data.
    uint32_t m_uiWidth = 4;
    uint32_t m_uiHeight = 4;
    uint32_t m_uiLevels = 0;
    uint32_t m_uiFlags = 0;
    uint32_t m_uiBits = 0;
    uint32_t m_uiRedMask = 0xFF0000;
    uint32_t m_uiSecondCaps = 0;
    Bytes m_vData;

    std::string Encode() const
    {
        KivByteWriter file;
        file.WriteBytes("DDS ");
        file.WriteArray(std::array{124u, 0u, m_uiHeight, m_uiWidth, 0u, 0u, m_uiLevels});
        // Eleven reserved words and the size field of the pixel format, which stays zero.
        file.WriteZeros(48);
        // The value 4 marks a four-character code, so m_uiFlags counts only for uncompressed data.
        file.Write<uint32_t>(m_strCode.empty() ? m_uiFlags : 4);
        file.WriteBytes(m_strCode.empty() ? std::string(4, '\0') : m_strCode);
        file.WriteArray(std::array{m_uiBits, m_uiRedMask, 0u, 0u, 0u, 0u, m_uiSecondCaps});
        file.WriteZeros(12);
        file.WriteArray(m_vData);
        return file.Take();
    }
};
