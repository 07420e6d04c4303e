/*
 * Tests the decoding of the font file, then measuring, shortening and drawing with KivTextureText.
 * The font belongs to the class and not to an object: once loaded it serves the whole process, so
 * the TextureText fixture can ask for it before each test, and the case without a font runs in a
 * child process. Drawing needs a current context and a call to Begin before Draw. Expected widths
 * are computed from the decoded glyphs, not written down as numbers.
 */
#include "core/KivFiles.h"
#include "gl/BitmapFont.h"
#include "gl/GlGuards.h"
#include "gl/KivTextureText.h"
#include "math/KivMatrix4.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace
{
std::string ShippedFontFile()
{
    return ReadWholeFile(StagedPath("app_data/verdana_large.fnt")).value_or("");
}

KivMatrix4 ModelViewMatrix()
{
    KivMatrix4 matrix;
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.Data());
    return matrix;
}

// Runs in the child process and hands the result back as its exit code. The expected 3 matches one
// message each for Begin, Draw and GetWidth. _Exit leaves without running destructors of static
// objects, which could change the outcome.
[[noreturn]] void ExitWithMessageCountOfUninitializedText()
{
    const CTestApp app;
    KivTextureText::Initialize("damaged");
    KivTextureText::Begin();
    KivTextureText().Draw("text");
    KivTextureText().GetWidth("text");
    std::_Exit(static_cast<int>(
        std::ranges::count(app.Messages(), "<error> KivTextureText is not initialized.\n")));
}

class TextureText : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a font.
        ASSERT_TRUE(LoadShippedFont());
        m_cText.SetSize(28);
    }

    KivTextureText m_cText;
};
} // namespace

TEST(BitmapFont, ReadsTheFileLayoutAndRefusesDamage)
{
    const std::string file = ShippedFontFile();
    const std::optional<SBitmapFont> font = DecodeBitmapFont(file);
    ASSERT_TRUE(font);
    // The part before the pixels has a fixed length of 6160 bytes, and each pixel takes one byte.
    EXPECT_EQ(file.size(), 6160 + font->m_uiWidth * font->m_uiHeight);
    for (char character = ' '; character <= '~'; ++character)
    {
        EXPECT_TRUE(font->GetGlyph(character).m_bPresent) << character;
    }

    // Returns a copy with the four bytes at the offset overwritten, so each damaged file differs
    // from the good one in a single field.
    const auto withField = [&](size_t offset, char fill)
    { return std::string(file).replace(offset, 4, 4, fill); };
    for (const std::string& damaged :
         {file.substr(0, 100), file.substr(0, file.size() - 1), withField(0, 1),
          withField(4, '\xFF'), withField(8, 0), withField(12, 0)})
    {
        EXPECT_FALSE(DecodeBitmapFont(damaged));
    }
}

TEST(TextureTextDeathTest, ComplainsWithoutAFont)
{
    // A font cannot be unloaded, so this needs a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithMessageCountOfUninitializedText(), testing::ExitedWithCode(3), "");
}

TEST_F(TextureText, MeasuresPrintableCharactersInTheFirstFont)
{
    // A second font name is accepted but changes nothing, as the widths below still follow the
    // shipped font.
    EXPECT_TRUE(KivTextureText::Initialize("another font"));
    const SBitmapFont font = *DecodeBitmapFont(ShippedFontFile());
    const float width = 28 * (font.GetGlyph('W').m_fAdvance + font.GetGlyph('i').m_fAdvance);
    // The tab and the two bytes above 127 add no width, so only W and i count.
    EXPECT_FLOAT_EQ(m_cText.GetWidth("W\t\xC3\xA9i"), width);

    using enum KivTextAlignment;
    // The corner is the lower left one of the text relative to its origin: TopRight puts the text
    // wholly left of and below it, and the baseline lies 0.19 of the size above the bottom. An
    // alignment of 13, which has no name here, places the text like bottom left.
    for (const auto& [alignment, corner] : {std::pair(TopRight, KivVector2(-width, -28)),
                                            {MiddleCenter, {-width / 2, -14}},
                                            {BaselineLeft, {0, -0.19f * 28}},
                                            {BottomCenter, {-width / 2, 0}},
                                            {static_cast<KivTextAlignment>(13), {0, 0}}})
    {
        m_cText.SetAlignment(alignment);
        EXPECT_EQ(m_cText.GetBounds("Wi"),
                  (KivBox{{corner.x, corner.y, -0.01f}, {corner.x + width, corner.y + 28, 0.01f}}));
    }
}

TEST_F(TextureText, EndsInDotsWhereItReachesTheLimit)
{
    // A limit of 0 means no limit.
    EXPECT_EQ(m_cText.Shorten("Branches", 0), "Branches");
    EXPECT_EQ(m_cText.Shorten("Branches", 1000), "Branches");
    EXPECT_EQ(m_cText.Shorten("Branches", m_cText.GetWidth("Branc") - 1), "Br...");
    // Where even three dots do not fit, one is still returned, although it may be wider than the
    // limit.
    EXPECT_EQ(m_cText.Shorten("Branches", 1), ".");
}

TEST_F(TextureText, DrawsUprightInTheCurrentColour)
{
    const COffscreenGl gl(64, 32);
    gl.UsePixelProjection();
    KivTextureText::Begin();
    glColor3f(0, 1, 0);
    // With the transform not kept, Draw must put the matrix back to the identity it found.
    m_cText.SetKeepTransform(false);
    m_cText.Draw(" L");
    EXPECT_EQ(ModelViewMatrix(), KivMatrix4());

    // The foot of the L lies on the baseline, and there is nothing above it.
    const int footX = static_cast<int>(m_cText.GetWidth(" L")) - 3;
    EXPECT_GT(gl.ReadPixel(footX, 6).m_iGreen, 200);
    EXPECT_EQ(gl.ReadPixel(footX, 6).m_iRed, 0);
    EXPECT_EQ(gl.ReadPixel(footX, 21), c_sBlackPixel);
    EXPECT_EQ(gl.ReadPixel(4, 6), c_sBlackPixel);

    m_cText.SetKeepTransform(true);
    m_cText.Draw(" L");
    // With the transform kept, the origin stays at the end of the text, where a following Draw
    // would go on.
    EXPECT_FLOAT_EQ(ModelViewMatrix().GetTranslation().x, m_cText.GetWidth(" L"));
}

TEST_F(TextureText, EveryCharacterCodeHasAListAndAbsentGlyphsDrawNothing)
{
    const COffscreenGl gl(64, 32);
    gl.UsePixelProjection();
    KivTextureText::Begin();
    // Begin has set the list base, so the list for a character is the base plus its code.
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    for (const int code : {0, 1, int{'L'}, 255})
    {
        EXPECT_TRUE(glIsList(static_cast<GLuint>(base + code))) << code;
    }

    const SBitmapFont font = *DecodeBitmapFont(ShippedFontFile());
    ASSERT_FALSE(font.GetGlyph('\x01').m_bPresent);
    // Absent glyphs must not move the origin either, or later text would be shifted.
    m_cText.Draw("\x01\x01");
    EXPECT_EQ(ModelViewMatrix().GetTranslation().x, 0.0f);
    EXPECT_EQ(gl.CountDrawnPixels(), 0);
}
