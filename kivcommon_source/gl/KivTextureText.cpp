/*
 * Measures and draws text from one bitmap font that all text objects share through the globals
 * below. The font is decoded first and needs no context; the first `Begin` turns it into a texture
 * and one display list for each character code. `Draw` shortens the text, places it by its
 * alignment and hands its bytes to `glCallLists`, so `Begin` has to come before it. Each object
 * holds just its size, its alignment and whether the matrix is kept.
 */
#include "gl/KivTextureText.h"

#include "core/KivPrint.h"
#include "gl/BitmapFont.h"
#include "gl/GlGuards.h"
#include "gl/KivImage.h"
#include "gl/TextureUpload.h"

namespace
{
std::optional<SBitmapFont> g_sFont;
// Made at the first `Begin`, and kept to the end of the program.
GLuint g_uiFontTexture = 0;
GLuint g_uiGlyphLists = 0; ///< The first of 256 lists, one for each character code.

bool RequireFont()
{
    if (!g_sFont)
    {
        KivPrintf("<error> KivTextureText is not initialized.\n");
    }
    return g_sFont.has_value();
}

/// White, with the coverage as alpha.
KivImage PictureOf(const SBitmapFont& font)
{
    KivImage picture;
    picture.Allocate(static_cast<int>(font.m_uiWidth), static_cast<int>(font.m_uiHeight), 4);
    uint8_t* pixel = picture.GetPixels();
    for (const char coverage : font.m_strCoverage)
    {
        // `fill_n` answers the place after the three colour bytes, where the alpha goes: a
        // coverage of 128 becomes 255, 255, 255, 128.
        pixel = std::fill_n(pixel, 3, 255);
        *pixel++ = static_cast<uint8_t>(coverage);
    }
    return picture;
}

void MakeFontTexture()
{
    glGenTextures(1, &g_uiFontTexture);
    glBindTexture(GL_TEXTURE_2D, g_uiFontTexture);
    UploadTexture(PictureOf(*g_sFont));
    // `UploadTexture` sets the texture to repeat, so this has to follow it. Repeating would blend
    // glyphs at one edge with texels from the opposite edge.
    const GLint wrap = GLEW_VERSION_1_2 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

/// One quad in texels from the pen, which then moves on by the glyph's advance. An absent glyph
/// draws nothing and does not move the pen.
void CompileGlyph(const SBitmapFont& font, const SGlyph& glyph)
{
    if (!glyph.m_bPresent)
    {
        return;
    }
    // Advances are stored in line heights. With a line height of 32 texels, an advance of 0.5
    // gives a quad 16 wide and 32 high, and moves the pen by 16.
    const auto lineHeight = static_cast<float>(font.m_uiLineHeight);
    const float advance = glyph.m_fAdvance * lineHeight;
    const auto corner = [&font](uint32_t column, uint32_t row, float x, float y)
    {
        glTexCoord2f(static_cast<float>(column) / static_cast<float>(font.m_uiWidth),
                     static_cast<float>(row) / static_cast<float>(font.m_uiHeight) +
                         SBitmapFont::c_fRowShift);
        glVertex3f(x, y, 0.0f);
    };
    {
        const KivGlPrimitiveGuard quad(GL_QUADS);
        GlNormal(c_vecUnitZ);
        corner(glyph.m_uiLeft, glyph.m_uiBottom, 0.0f, 0.0f);
        corner(glyph.m_uiRight, glyph.m_uiBottom, advance, 0.0f);
        corner(glyph.m_uiRight, glyph.m_uiTop, advance, lineHeight);
        corner(glyph.m_uiLeft, glyph.m_uiTop, 0.0f, lineHeight);
    }
    // Stands outside the scope of the quad, because OpenGL allows no matrix change between
    // `glBegin` and `glEnd`.
    glTranslatef(advance, 0.0f, 0.0f);
}

/// A string is then drawn by one call over its bytes.
void MakeGlyphLists()
{
    const auto count = static_cast<GLsizei>(g_sFont->m_asGlyphs.size());
    g_uiGlyphLists = glGenLists(count);
    for (GLsizei code = 0; code < count; ++code)
    {
        glNewList(g_uiGlyphLists + static_cast<GLuint>(code), GL_COMPILE);
        CompileGlyph(*g_sFont, g_sFont->m_asGlyphs[static_cast<size_t>(code)]);
        glEndList();
    }
}

void BindFont()
{
    // The texture name also tells whether the lists exist. Lists cannot be made while another one
    // is being compiled, which rules that out for the first `Begin`.
    if (g_uiFontTexture == 0)
    {
        MakeFontTexture();
        MakeGlyphLists();
    }
    glBindTexture(GL_TEXTURE_2D, g_uiFontTexture);
    glListBase(g_uiGlyphLists);
}

/// In line heights. Only printable ASCII counts towards a width.
float MeasuredAdvance(char character)
{
    const auto code = static_cast<uint8_t>(character);
    return code >= 32 && code <= 127 ? g_sFont->GetGlyph(character).m_fAdvance : 0.0f;
}

/// Where the anchor lies in the text, as fractions of its width and height.
KivVector2 AnchorOf(KivTextAlignment alignment)
{
    // The alignment's code counts along the columns first: code 5 is row 1, column 2, so the
    // anchor is at the right edge, at half the height.
    constexpr float c_afColumns[] = {0.0f, 0.5f, 1.0f};
    constexpr float c_afRows[] = {1.0f, 0.5f, 0.19f, 0.0f};
    const auto code = static_cast<size_t>(alignment);
    const size_t row = code / std::size(c_afColumns);
    return row < std::size(c_afRows)
               ? KivVector2(c_afColumns[code % std::size(c_afColumns)], c_afRows[row])
               : KivVector2();
}

} // namespace

bool KivTextureText::Initialize(std::string_view fontFile)
{
    // A failed decoding leaves the font empty, so a later call may try again.
    if (!g_sFont)
    {
        g_sFont = DecodeBitmapFont(fontFile);
    }
    return IsInitialized();
}

bool KivTextureText::IsInitialized()
{
    return g_sFont.has_value();
}

void KivTextureText::Begin(bool enableTexturing)
{
    if (!RequireFont())
    {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (enableTexturing)
    {
        glEnable(GL_TEXTURE_2D);
    }
    BindFont();
}

float KivTextureText::GetWidth(std::string_view text) const
{
    if (!RequireFont())
    {
        return 0.0f;
    }
    float width = 0.0f;
    for (const char character : text)
    {
        width += MeasuredAdvance(character);
    }
    return width * m_fSize;
}

STextLayout KivTextureText::GetLayout(std::string_view text) const
{
    const float width = GetWidth(text);
    const KivVector2 anchor = AnchorOf(m_eAlignment);
    return {.m_vecCorner = {-anchor.x * width, -anchor.y * m_fSize},
            .m_fWidth = width,
            .m_fHeight = m_fSize};
}

KivBox KivTextureText::GetBounds(std::string_view text) const
{
    constexpr float c_fHalfDepth = 0.01f;
    const auto [corner, width, height] = GetLayout(text);
    KivBox bounds;
    bounds.Extend(KivVec3(corner.x, corner.y, -c_fHalfDepth));
    bounds.Extend(KivVec3(corner.x + width, corner.y + height, c_fHalfDepth));
    return bounds;
}

std::string KivTextureText::Shorten(std::string_view text, float maxWidth) const
{
    if (maxWidth > 0.0f && RequireFont())
    {
        float width = 0.0f;
        for (size_t count = 1; count <= text.size(); ++count)
        {
            width += m_fSize * MeasuredAdvance(text[count - 1]);
            // With advances of 0.5, size 1 and a limit of 2, the fourth character reaches the
            // limit, and the last three of those four give way to dots. A text that just reaches
            // the limit is cut too.
            if (width >= maxWidth)
            {
                const size_t dots = std::min<size_t>(count, 3);
                return std::string(text.substr(0, count - dots)).append(dots, '.');
            }
        }
    }
    return std::string(text);
}

void KivTextureText::Draw(std::string_view text, float maxWidth) const
{
    if (!RequireFont() || text.empty())
    {
        return;
    }
    const std::string shown = Shorten(text, maxWidth);
    const KivVector2 corner = GetLayout(shown).m_vecCorner;
    const float scale = m_fSize / static_cast<float>(g_sFont->m_uiLineHeight);

    // Declared outside the branch so that it lives until the lists are drawn; inside, it would end
    // before the first move.
    std::optional<KivGlMatrixGuard> matrix;
    if (!m_bKeepTransform)
    {
        matrix.emplace();
    }
    // The lists draw in texels, so a size of 2 and a line height of 32 scale by 0.0625. The move
    // comes first because the corner is in the caller's units.
    glTranslatef(corner.x, corner.y, 0.0f);
    glScalef(scale, scale, 1.0f);
    glCallLists(static_cast<GLsizei>(shown.size()), GL_UNSIGNED_BYTE, shown.data());
}
