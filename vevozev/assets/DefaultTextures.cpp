/*
 * Makes one tiny texture of a single colour per enumerator and hands out its OpenGL name. The
 * enumerator's value indexes both the colour table and the member array, so the two orders must
 * agree.
 */
#include "assets/DefaultTextures.h"

#include "gl/Gl.h"

namespace
{

using Texel = std::array<uint8_t, 4>;

constexpr int c_iSize = 4;

/// Red, green, blue and alpha, in the order of `EDefaultTexture`.
constexpr Texel c_aColors[] = {
    {255, 255, 255, 255}, {128, 128, 255, 255}, {255, 255, 255, 0}, {0, 0, 0, 0}, {0, 0, 0, 255}};

void CreateDefaultTexture(KivGlObject& texture, const Texel& color)
{
    std::array<Texel, c_iSize * c_iSize> texels;
    texels.fill(color);
    glBindTexture(GL_TEXTURE_2D, texture.Create());
    // Only level 0 is uploaded, and OpenGL's default minifying filter needs mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c_iSize, c_iSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

void CDefaultTextures::Create()
{
    for (size_t i = 0; i < m_aTextures.size(); ++i)
    {
        // A filled slot is skipped, so names already handed out stay valid.
        if (!m_aTextures[i])
        {
            CreateDefaultTexture(m_aTextures[i].emplace(KivGlObject::EKind::Texture), c_aColors[i]);
        }
    }
}

uint32_t CDefaultTextures::operator[](EDefaultTexture texture) const
{
    const std::optional<KivGlObject>& object = m_aTextures[static_cast<size_t>(texture)];
    return object ? object->GetName() : 0;
}
