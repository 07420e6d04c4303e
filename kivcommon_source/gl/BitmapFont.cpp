/*
 * Turns a .fnt byte string into glyph records plus a coverage picture, and writes such a font back
 * in the same field order: four header words, 256 glyphs, then one byte for each texel.
 */
#include "gl/BitmapFont.h"

#include "core/KivByteWriter.h"
#include "core/KivLittleEndian.h"

#include <cmath>
#include <utility>

namespace
{
constexpr uint32_t c_uiMagic = 6666;
// Four header words and 256 glyphs of six 4-byte fields take 16 + 256 * 24 = 6160 bytes.
constexpr size_t c_uiCoverageOffset = 6160;
} // namespace

std::optional<SBitmapFont> DecodeBitmapFont(std::string_view file)
{
    size_t offset = 0;
    const auto next = [&]
    { return ReadLittleEndian<uint32_t>(file, std::exchange(offset, offset + 4)); };
    if (file.size() < c_uiCoverageOffset || next() != c_uiMagic)
    {
        return std::nullopt;
    }

    // A braced list runs its initializers in order, so each next() reads the field that follows in
    // the file.
    SBitmapFont font = {.m_uiWidth = next(), .m_uiHeight = next(), .m_uiLineHeight = next()};
    const uint64_t texels = uint64_t{font.m_uiWidth} * font.m_uiHeight;
    // The 64-bit product cannot wrap, and the size check above keeps the subtraction from going
    // below zero.
    if (texels == 0 || font.m_uiLineHeight == 0 || texels > file.size() - c_uiCoverageOffset)
    {
        return std::nullopt;
    }
    for (SGlyph& glyph : font.m_asGlyphs)
    {
        glyph = {.m_uiTop = next(),
                 .m_uiLeft = next(),
                 .m_uiBottom = next(),
                 .m_uiRight = next(),
                 .m_bPresent = next() != 0,
                 .m_fAdvance = std::bit_cast<float>(next())};
        // An advance of NaN or infinity blanks this glyph only; the rest of the font stays usable.
        if (!std::isfinite(glyph.m_fAdvance))
        {
            glyph = {};
        }
    }
    font.m_strCoverage = file.substr(c_uiCoverageOffset, texels);
    return font;
}

std::string EncodeBitmapFont(const SBitmapFont& font)
{
    KivByteWriter writer;
    writer.WriteArray(std::array{c_uiMagic, font.m_uiWidth, font.m_uiHeight, font.m_uiLineHeight});
    for (const SGlyph& glyph : font.m_asGlyphs)
    {
        writer.WriteArray(
            std::array{glyph.m_uiTop, glyph.m_uiLeft, glyph.m_uiBottom, glyph.m_uiRight});
        writer.Write<uint32_t>(glyph.m_bPresent ? 1 : 0);
        writer.Write<float>(glyph.m_fAdvance);
    }
    writer.WriteBytes(font.m_strCoverage);
    return writer.Take();
}
