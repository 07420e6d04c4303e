/*
 * Follows pictures from files through KivTexture and UploadTexture into OpenGL, and checks them by
 * drawing a textured quad or by reading the texels back. Load works without a context; the upload
 * waits until Bind or GetGlName needs the texture. Handles loaded under the same name share one
 * cached texture, which stays until PurgeCache removes it, so tests that reuse a file name must
 * purge in between. The Texture fixture supplies an application that collects messages and a
 * folder for the files.
 */
#include "core/KivScopedValue.h"
#include "gl/DdsReader.h"
#include "gl/GlGuards.h"
#include "gl/KivGlObject.h"
#include "gl/KivImage.h"
#include "gl/KivTexture.h"
#include "gl/PixelRows.h"
#include "gl/TextureUpload.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/kivcommon_source/gl/ImageFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>

namespace
{
/// Three pixels wide, so that rows are not aligned: blue below red.
const STargaFile c_sFlag = {
    .m_uiWidth = 3,
    .m_uiHeight = 2,
    .m_vData = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255}};

/// Covers the picture with the bound texture, repeated so often along each side.
void DrawTexture(float repeats = 1.0f)
{
    // The order matters: quad is destroyed first and ends the primitive before texturing restores
    // its state, since OpenGL does not allow that change between glBegin and glEnd.
    const KivGlEnableGuard texturing(GL_TEXTURE_2D, true);
    const KivGlPrimitiveGuard quad(GL_QUADS);
    for (const KivVector2 corner : {KivVector2(0, 0), {1, 0}, {1, 1}, {0, 1}})
    {
        glTexCoord2fv((corner * repeats).Data());
        // Maps the corners from 0..1 to -1..1, which fills the picture while the matrices are the
        // identity.
        GlVertex(corner * 2.0f - KivVector2(1, 1));
    }
}

/// The bound texture as the driver decodes it, in RGBA.
Bytes ReadTexels(size_t count)
{
    // The count must be the number of pixels in the whole level, because glGetTexImage writes all
    // of it whatever the size of the buffer.
    Bytes texels(4 * count);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

class Texture : public testing::Test
{
protected:
    CTestApp m_cApp;
    CTempFolder m_cFolder;
};
} // namespace

TEST_F(Texture, LoadsWithoutAContextAndDrawsUprightWithMipmapsOnceThereIsOne)
{
    KivTexture texture;
    ASSERT_TRUE(texture.Load(m_cFolder.Write("flag.tga", c_sFlag.Encode())));
    EXPECT_EQ(texture.GetWidth(), 3);
    EXPECT_EQ(texture.GetHeight(), 2);
    EXPECT_FALSE(texture.HasAlpha());

    const COffscreenGl gl(6, 2);
    ASSERT_TRUE(texture.Bind());
    DrawTexture();
    EXPECT_EQ(gl.ReadPixel(5, 0), c_sBluePixel);
    EXPECT_EQ(gl.ReadPixel(5, 1), c_sRedPixel);

    // With 100 repeats over six pixels the smallest mipmap is sampled. It is the mean of equal
    // parts of blue and red, hence 128 in both channels on all 6 * 2 pixels.
    DrawTexture(100);
    EXPECT_EQ(gl.CountPixels({128, 0, 128}), 12);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(Texture, IsSharedByExactNameUntilAPurgeFindsItUnused)
{
    const COffscreenGl gl;
    const std::string path = m_cFolder.Write("bark.tga", c_sFlag.Encode());
    KivTexture first;
    KivTexture alias;
    first.Load(path);
    alias.Load(m_cFolder.Path("./bark.tga"));
    const GLuint name = first.GetGlName();
    // Another spelling of the same path is another name, so the file is loaded a second time.
    EXPECT_NE(alias.GetGlName(), name);

    KivTexture copy = first;
    first.Unload();
    // The copy still holds the texture, so this purge must spare it.
    KivTexture::PurgeCache(false);
    copy.Unload();
    m_cFolder.Write("bark.tga", STargaFile{.m_vData = {1, 2, 3}}.Encode());
    // Nobody held the texture since copy let go, but no purge came either, so the cached picture
    // of width 3 returns and not the new file of width 1.
    first.Load(path);
    EXPECT_EQ(first.GetGlName(), name);
    EXPECT_EQ(first.GetWidth(), 3);

    first.Unload();
    KivTexture::PurgeCache(false);
    EXPECT_FALSE(glIsTexture(name));
    first.Load(path);
    EXPECT_EQ(first.GetWidth(), 1);

    const GLuint aliasName = alias.GetGlName();
    // With true, textures still in use go as well, and the handle that remains must fail to bind
    // instead of using a deleted name.
    KivTexture::PurgeCache(true);
    EXPECT_FALSE(glIsTexture(aliasName));
    EXPECT_FALSE(alias.Bind());
}

TEST_F(Texture, AFailedLoadEmptiesTheHandleAndWarnsOnlyWhenAsked)
{
    // One block of DXT5 takes 16 bytes, and the file has none.
    const std::string damaged =
        m_cFolder.Write("damaged.dds", SDdsFile{.m_strCode = "DXT5"}.Encode());
    KivTexture texture;
    texture.Load(m_cFolder.Write("flag.tga", c_sFlag.Encode()));

    EXPECT_FALSE(texture.Load(""));
    EXPECT_FALSE(texture.Load(damaged, false));
    EXPECT_FALSE(texture.Load(damaged, true));
    // The flag loaded before is gone too: a failed load does not keep the old texture.
    EXPECT_EQ(texture.GetWidth(), 0);
    // Why the file is refused is said at each attempt; that the texture is missing, when asked.
    const auto refusal =
        testing::HasSubstr("[" + damaged + "] is not read: it claims 4 x 4 pixels");
    // The list is exact, so the empty name passes without any message, and the second refusal
    // shows that the first failure was not remembered.
    EXPECT_THAT(m_cApp.Messages(),
                testing::ElementsAre(refusal, refusal,
                                     "<warning> Texture [" + damaged + "] failed to load\n"));
}

TEST_F(Texture, UncompressedDdsTakesItsPixelLayoutFromTheHeader)
{
    const struct
    {
        SDdsFile m_sFile;
        Bytes m_vTexels;
    } cases[] = {
        {{.m_uiBits = 24, .m_vData = {1, 2, 3, 4, 5, 6}}, {6, 5, 4, 255, 3, 2, 1, 255}},
        {{.m_uiBits = 32, .m_vData = {1, 2, 3, 0, 4, 5, 6, 0}}, {6, 5, 4, 255, 3, 2, 1, 255}},
        {{.m_uiFlags = 1, .m_uiBits = 32, .m_vData = {1, 2, 3, 7, 4, 5, 6, 8}},
         {6, 5, 4, 8, 3, 2, 1, 7}},
        {{.m_uiFlags = 1, .m_uiBits = 32, .m_uiRedMask = 0xFF, .m_vData = {1, 2, 3, 7, 4, 5, 6, 8}},
         {4, 5, 6, 8, 1, 2, 3, 7}},
        {{.m_uiFlags = 0x20000, .m_uiBits = 8, .m_vData = {1, 2}}, {2, 0, 0, 255, 1, 0, 0, 255}},
        {{.m_uiFlags = 0x20001, .m_uiBits = 16, .m_vData = {1, 7, 2, 8}}, {2, 0, 0, 8, 1, 0, 0, 7}},
    };
    const COffscreenGl gl;
    // The case is taken by value because its size is changed below.
    for (auto [file, texels] : cases)
    {
        file.m_uiWidth = 1;
        file.m_uiHeight = 2;
        // Each case writes the same file name, so without the purge the texture of the previous
        // case would come from the cache.
        KivTexture::PurgeCache(false);
        KivTexture texture;
        ASSERT_TRUE(texture.Load(m_cFolder.Write("leaf.DDS", file.Encode())));
        EXPECT_TRUE(texture.HasAlpha());
        texture.Bind();
        EXPECT_EQ(ReadTexels(2), texels);
    }
}

TEST_F(Texture, FlippedCompressedDdsDecodesToTheMirroredPicture)
{
    const COffscreenGl gl;
    KivGlObject texture(KivGlObject::EKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.Create());
    std::mt19937 noise(1);
    for (const char* code : {"DXT1", "DXT3", "DXT5"})
    {
        // The picture has 2 by 3 blocks. DXT3 and DXT5 need 6 * 16 = 96 bytes, and DXT1 only the
        // first 48. With three rows of blocks the middle one stays in place, so it is right only
        // if the rows inside each block are mirrored too.
        SDdsFile file = {.m_strCode = code, .m_uiWidth = 8, .m_uiHeight = 12, .m_vData = Bytes(96)};
        // Passing a reference lets the generator move on, so each format gets different noise; the
        // fixed seed keeps the runs alike.
        std::ranges::generate(file.m_vData, std::ref(noise));

        ASSERT_TRUE(UploadTexture(*KivLoadDDSFromMemory(file.Encode(), false)));
        const Bytes stored = ReadTexels(8 * 12);
        ASSERT_TRUE(UploadTexture(*KivLoadDDSFromMemory(file.Encode(), true)));
        Bytes flipped = ReadTexels(8 * 12);

        // Guards against a flip that does nothing.
        EXPECT_NE(flipped, stored) << code;
        ReverseRows(flipped, 8 * 4);
        EXPECT_EQ(flipped, stored) << code;
    }
}

TEST_F(Texture, DdsWithTooFewLevelsStillDraws)
{
    const COffscreenGl gl(4, 4);
    // The first colour is 0xF800, pure red in 5, 6 and 5 bits, and the zero indices select it for
    // all 16 pixels. A full chain for 4 by 4 has three levels and this file one; under a mipmap
    // filter OpenGL treats such a texture as incomplete and draws without it, unless the upload
    // allows for the missing levels.
    const SDdsFile red = {
        .m_strCode = "DXT1", .m_uiLevels = 1, .m_vData = {0, 0xF8, 0, 0, 0, 0, 0, 0}};
    KivTexture texture;
    texture.Load(m_cFolder.Write("red.dds", red.Encode()));
    texture.Bind();
    DrawTexture(100);
    EXPECT_EQ(gl.CountPixels(c_sRedPixel), 16);
}

TEST_F(Texture, APictureTooLargeForTheDriverIsScaledDown)
{
    const COffscreenGl gl(4, 4);
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    KivImage red;
    // One pixel over the limit is enough for the driver to reject the picture with an error and
    // store nothing.
    red.Allocate(limit + 1, 1, 3);
    for (int x = 0; x < red.GetWidth(); ++x)
    {
        // Byte 2 is red, as pixels are kept in the order blue, green, red.
        red.GetPixel(x, 0)[2] = 255;
    }

    KivGlObject texture(KivGlObject::EKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.Create());
    UploadTexture(red);
    DrawTexture();
    EXPECT_EQ(gl.CountPixels(c_sRedPixel), 16);
}

TEST_F(Texture, ADdsFileThatTheDriverCannotTakeIsReadAsAPicture)
{
    const COffscreenGl gl(4, 4);
    const SDdsFile compressed = {
        .m_strCode = "DXT1", .m_uiLevels = 1, .m_vData = {0, 0xF8, 0, 0, 0, 0, 0, 0}};
    SDdsFile plain = {.m_uiBits = 24, .m_vData = Bytes(3 * 16)};
    for (size_t red = 2; red < plain.m_vData.size(); red += 3)
    {
        plain.m_vData[red] = 255;
    }
    const struct
    {
        GLboolean* m_pExtension;
        const SDdsFile& m_sFile;
    } cases[] = {{&__GLEW_EXT_texture_compression_s3tc, compressed},
                 {&__GLEW_ARB_texture_compression, compressed},
                 {&__GLEW_ARB_texture_compression, plain}};
    int index = 0;
    for (const auto& [extension, file] : cases)
    {
        // Makes the extension look absent for this round only; the old value returns at the end of
        // the loop body.
        const KivScopedValue<GLboolean> without(*extension, GL_FALSE);
        // A new name for each round keeps the cache from answering with the texture of the round
        // before.
        const std::string path = m_cFolder.Write(std::to_string(++index) + ".dds", file.Encode());
        KivTexture texture;
        ASSERT_TRUE(texture.Load(path));
        EXPECT_TRUE(texture.Bind()) << index;
        DrawTexture();
        EXPECT_EQ(gl.CountPixels(c_sRedPixel), 16) << index;
    }
    EXPECT_THAT(m_cApp.Messages(), testing::IsEmpty());

    // Only when the picture cannot be read either is the texture missing, which is said once.
    const KivScopedValue<GLboolean> withoutS3tc(__GLEW_EXT_texture_compression_s3tc, GL_FALSE);
    const std::string gone = m_cFolder.Write("gone.dds", compressed.Encode());
    KivTexture texture;
    ASSERT_TRUE(texture.Load(gone));
    // Load has already accepted the file, but without S3TC Bind must read it again as a picture,
    // which now fails.
    std::filesystem::remove(gone);
    EXPECT_FALSE(texture.Bind());
    EXPECT_FALSE(texture.Bind());
    EXPECT_FALSE(texture.IsValid());
    EXPECT_THAT(m_cApp.Messages(),
                testing::Contains("<warning> Texture [" + gone + "] failed to load\n").Times(1));

    // Loaded without asking to hear of a failure, it fails in silence.
    const std::string quiet = m_cFolder.Write("quiet.dds", compressed.Encode());
    KivTexture silent;
    // The wish for silence is given to Load but matters only in Bind, so it has to be kept with
    // the texture until then.
    ASSERT_TRUE(silent.Load(quiet, false));
    std::filesystem::remove(quiet);
    EXPECT_FALSE(silent.Bind());
    EXPECT_THAT(m_cApp.Messages(), testing::Not(testing::Contains(testing::HasSubstr(quiet))));
}
