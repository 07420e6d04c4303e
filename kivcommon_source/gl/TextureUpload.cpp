/*
 * Sends decoded pictures and DDS files to the texture that is bound to `GL_TEXTURE_2D`. Plain
 * pictures get their smaller levels from the driver or from GLU, and one that is too large is
 * shrunk and sent through the same function again. DDS levels go up as the file holds them, after
 * a check that the driver can take them. Both paths change the pixel store settings under a guard,
 * so that the caller's own come back.
 */
#include "gl/TextureUpload.h"

#include "gl/DdsReader.h"
#include "gl/GlGuards.h"
#include "gl/KivImage.h"

namespace
{
struct SGlFormat
{
    GLint m_iInternal;
    GLenum m_eSource = GL_NONE; ///< Unused for compressed data.
};

SGlFormat GlFormatOf(KivDdsFormat format)
{
    switch (format)
    {
    case KivDdsFormat::Dxt1:
        return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT};
    case KivDdsFormat::Dxt3:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
    case KivDdsFormat::Dxt5:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
    case KivDdsFormat::Luminance:
        return {GL_LUMINANCE, GL_LUMINANCE};
    case KivDdsFormat::LuminanceAlpha:
        return {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA};
    case KivDdsFormat::Bgr:
        return {GL_RGB, GL_BGR};
    case KivDdsFormat::Bgrx:
        return {GL_RGB, GL_BGRA};
    case KivDdsFormat::Bgra:
        break;
    }
    return {GL_RGBA, GL_BGRA};
}

int GetLongestSide()
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit;
}

bool FitsDriver(int width, int height)
{
    return std::max(width, height) <= GetLongestSide();
}

void UseTightRows()
{
    // By default OpenGL expects rows to start at multiples of 4 bytes: 5 pixels of 3 bytes take
    // 15, and each later row would be read from the wrong place.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
}

void SetSampling(bool mipmapped)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

/// GLU would shrink the picture too, but darkens its edge. False when the application cannot.
bool UploadShrunk(KivImage image)
{
    const int limit = GetLongestSide();
    // Each side is limited by itself: with a limit of 4096, 8192 by 1024 becomes 4096 by 1024. The
    // result fits, so the nested `UploadTexture` does not come back here.
    if (!image.Resize(std::min(image.GetWidth(), limit), std::min(image.GetHeight(), limit)))
    {
        return false;
    }
    UploadTexture(image);
    return true;
}
} // namespace

void UploadTexture(const KivImage& image)
{
    if (!FitsDriver(image.GetWidth(), image.GetHeight()) && UploadShrunk(image))
    {
        return;
    }

    const KivGlClientAttribGuard pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    UseTightRows();
    SetSampling(true);

    const SGlFormat format = GlFormatOf(image.HasAlpha() ? KivDdsFormat::Bgra : KivDdsFormat::Bgr);
    // The size is tested again because a picture that could not be shrunk arrives here still too
    // large, and goes to GLU.
    if (GLEW_VERSION_2_0 && FitsDriver(image.GetWidth(), image.GetHeight()))
    {
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, format.m_iInternal, image.GetWidth(), image.GetHeight(), 0,
                     format.m_eSource, GL_UNSIGNED_BYTE, image.GetPixels());
    }
    else
    {
        // Slow, but it rescales to a power of two that the driver takes.
        gluBuild2DMipmaps(GL_TEXTURE_2D, format.m_iInternal, image.GetWidth(), image.GetHeight(),
                          format.m_eSource, GL_UNSIGNED_BYTE, image.GetPixels());
    }
}

bool UploadTexture(const SDdsImage& image)
{
    const SDdsLevel& largest = image.m_vLevels.front();
    // Nothing has been changed yet, so after false the caller can send the picture another way.
    if (!GLEW_ARB_texture_compression ||
        (image.IsCompressed() && !GLEW_EXT_texture_compression_s3tc) ||
        !FitsDriver(largest.m_iWidth, largest.m_iHeight))
    {
        return false;
    }
    const KivGlClientAttribGuard pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    UseTightRows();
    SetSampling(image.m_bMipmapped);

    // The driver makes up the levels that the file leaves out.
    const SDdsLevel& smallest = image.m_vLevels.back();
    // A chain that ends at 4 by 4 is short; one that ends at 1 by 1 is complete.
    const bool isChainShort = smallest.m_iWidth > 1 || smallest.m_iHeight > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, image.m_bMipmapped && isChainShort);

    const SGlFormat format = GlFormatOf(image.m_eFormat);
    // Level 0 goes first. Writing it makes the driver fill in the smaller levels if that is turned
    // on, and the file's own levels then replace those.
    for (int index = 0; index < std::ssize(image.m_vLevels); ++index)
    {
        const auto& [width, height, bytes] = image.m_vLevels[index];
        if (image.IsCompressed())
        {
            glCompressedTexImage2D(GL_TEXTURE_2D, index, format.m_iInternal, width, height, 0,
                                   static_cast<GLsizei>(bytes.size()), bytes.data());
        }
        else
        {
            glTexImage2D(GL_TEXTURE_2D, index, format.m_iInternal, width, height, 0,
                         format.m_eSource, GL_UNSIGNED_BYTE, bytes.data());
        }
    }
    return true;
}
