#pragma once

#include <cstdint>
#include <memory>
#include <string>

class KivTextureDef;

/// A handle to a texture in the program-wide cache, which knows files by their exact name.
///
/// Loading only decodes the file, so a model can have textures without a context. The pixels go to
/// OpenGL at the first `Bind` or `GetGlName`, which must not be inside a display list or `glBegin`.
/// A texture that no handle refers to stays cached until the next purge.
class KivTexture
{
public:
    /// Lets go of the old texture first. An empty name fails without a message.
    bool Load(const std::string& fileName, bool reportFailure = true);
    void Unload() { m_pDef.reset(); }

    /// True from a load until an upload fails: a texture that is not yet drawn counts as valid.
    bool IsValid() const;

    /// In pixels; 0 for an empty handle.
    int GetWidth() const;
    int GetHeight() const;

    /// True for every DDS file that the driver takes as it is.
    bool HasAlpha() const;

    /// Binds to `GL_TEXTURE_2D`. An empty handle unbinds, and answers false.
    bool Bind() const;
    static void UnbindAll();

    /// 0 for an empty handle. Needs a context.
    uint32_t GetGlName() const;

    /// Whether both refer to the same cached texture.
    bool operator==(const KivTexture&) const = default;

    /// Forgets the textures that no handle refers to, so that their files are read anew. `force`,
    /// for the end of the program, deletes all; handles that are left then bind nothing. Needs a
    /// context if any texture was ever bound.
    static void PurgeCache(bool force);

private:
    std::shared_ptr<KivTextureDef> m_pDef;
};
