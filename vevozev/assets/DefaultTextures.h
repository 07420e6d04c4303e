#pragma once

#include "gl/KivGlObject.h"

#include <array>
#include <optional>

enum class EDefaultTexture
{
    White,
    FlatNormal,
    ClearWhite,
    ClearBlack,
    Black
};

/// The plain textures that stand in for the layers a material lacks.
class CDefaultTextures
{
public:
    /// Needs a context. Later calls do nothing.
    void Create();

    /// The OpenGL name; 0 before `Create`.
    uint32_t operator[](EDefaultTexture texture) const;

private:
    std::array<std::optional<KivGlObject>, 5> m_aTextures;
};
