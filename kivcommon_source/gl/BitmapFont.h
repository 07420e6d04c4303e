#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A character's rectangle in the font's picture, in texels counted from its first row.
struct SGlyph
{
    uint32_t m_uiTop = 0;
    uint32_t m_uiLeft = 0;
    uint32_t m_uiBottom = 0;
    uint32_t m_uiRight = 0;
    bool m_bPresent = false;
    float m_fAdvance = 0.0f; ///< In line heights.
};

/// The content of a .fnt file: 256 glyphs and one picture that holds them all.
struct SBitmapFont
{
    /// Glyphs are read this far, in picture heights, below where their rectangles say.
    static constexpr float c_fRowShift = 1.0f / 512.0f;

    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    uint32_t m_uiLineHeight = 0;
    std::array<SGlyph, 256> m_asGlyphs;
    std::string m_strCoverage; ///< One byte for each texel.

    const SGlyph& GetGlyph(char character) const
    {
        return m_asGlyphs[static_cast<uint8_t>(character)];
    }
};

/// Nothing for a damaged file.
std::optional<SBitmapFont> DecodeBitmapFont(std::string_view file);
std::string EncodeBitmapFont(const SBitmapFont& font);
