/*
 * Shares textures between handles through a cache keyed by file name. Loading only decodes the
 * file; the OpenGL texture is created when its name is first asked for, so that call needs a
 * current context. From then on the decoded data is gone and only the GL object is left. A failure
 * can therefore show up twice: at loading, or later, when the driver refuses the data.
 */
#include "gl/KivTexture.h"

#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivText.h"
#include "gl/DdsReader.h"
#include "gl/Gl.h"
#include "gl/KivGlObject.h"
#include "gl/KivImage.h"
#include "gl/TextureUpload.h"

#include <map>
#include <mutex>
#include <utility>
#include <variant>

namespace
{
void ReportFailure(const std::string& fileName)
{
    KivPrintf("<warning> Texture [%s] failed to load\n", fileName.c_str());
}
} // namespace

/// One cached texture. It holds the decoded file until it is first drawn, and the OpenGL object
/// from then on.
class KivTextureDef
{
public:
    // Members are initialised in the order of their declaration and `m_cWaiting` comes last, so
    // the sizes are read before the image is moved away.
    KivTextureDef(std::string fileName, KivImage image)
        : m_iWidth(image.GetWidth()), m_iHeight(image.GetHeight()), m_bHasAlpha(image.HasAlpha()),
          m_strFileName(std::move(fileName)), m_cWaiting(std::move(image))
    {
    }

    // Needs at least one level. Alpha is assumed until the file has to be read again as a picture.
    KivTextureDef(std::string fileName, SDdsImage image)
        : m_iWidth(image.m_vLevels.front().m_iWidth), m_iHeight(image.m_vLevels.front().m_iHeight),
          m_bHasAlpha(true), m_strFileName(std::move(fileName)), m_cWaiting(std::move(image))
    {
    }

    GLuint GetGlName()
    {
        // `Upload` empties `m_cWaiting` even when it fails, so a refused texture is not tried at
        // every draw but keeps returning 0.
        if (!std::holds_alternative<std::monostate>(m_cWaiting))
        {
            Upload();
        }
        return m_cGlTexture.GetName();
    }

    void Discard()
    {
        // Handles that still share this texture get the name 0 from now on, while its size stays
        // known.
        m_cWaiting = std::monostate();
        m_cGlTexture.Reset();
    }

    // A DDS file that the driver refuses is read again as a picture when it is first drawn.
    int m_iWidth;
    int m_iHeight;
    bool m_bHasAlpha;
    bool m_bReportFailure = false; ///< Some handle loaded it asking to hear of a failure.
    bool m_bFailed = false;        ///< Neither the driver nor the picture decoder took it.

private:
    void Upload()
    {
        // Asking for a name can happen in the middle of drawing, so the caller's binding is put
        // back at the end.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, m_cGlTexture.Create());
        if (const auto* image = std::get_if<KivImage>(&m_cWaiting))
        {
            UploadTexture(*image);
        }
        else if (!UploadTexture(std::get<SDdsImage>(m_cWaiting)) && !UploadAsPicture())
        {
            if (m_bReportFailure)
            {
                ReportFailure(m_strFileName);
            }
            m_bFailed = true;
            m_cGlTexture.Reset();
        }
        m_cWaiting = std::monostate();

        // Creating a texture deletes the retired ones, and one of them may have been bound.
        const bool stillExists =
            static_cast<GLuint>(previous) != m_cGlTexture.GetName() && glIsTexture(previous);
        // A freed name can be given out again. If the previous name equals the new one, the old
        // texture is gone, and 0 is bound instead.
        glBindTexture(GL_TEXTURE_2D, stillExists ? previous : 0);
    }

    /// The application's decoder reads the compressed blocks that the driver cannot take.
    bool UploadAsPicture()
    {
        KivImage image;
        if (!image.Load(m_strFileName, true))
        {
            return false;
        }
        // The size can differ from what the handle reported before the first draw, because the
        // picture may have been widened.
        m_iWidth = image.GetWidth();
        m_iHeight = image.GetHeight();
        m_bHasAlpha = image.HasAlpha();
        UploadTexture(image);
        return true;
    }

    std::string m_strFileName;
    std::variant<std::monostate, KivImage, SDdsImage> m_cWaiting;
    KivGlObject m_cGlTexture{KivGlObject::EKind::Texture};
};

namespace
{
struct STextureCache
{
    std::mutex m_cMutex;
    std::map<std::string, std::shared_ptr<KivTextureDef>> m_mTextures;
};

STextureCache& Cache()
{
    static STextureCache cache;
    return cache;
}

std::shared_ptr<KivTextureDef> DecodeFile(const std::string& fileName)
{
    // A DDS file that cannot be read as such falls through to the picture decoder.
    if (EqualsNoCase(ExtensionOfPath(fileName), "dds"))
    {
        if (std::optional<SDdsImage> image = KivLoadDDS(fileName, true))
        {
            return std::make_shared<KivTextureDef>(fileName, std::move(*image));
        }
    }
    KivImage image;
    return image.Load(fileName, true) ? std::make_shared<KivTextureDef>(fileName, std::move(image))
                                      : nullptr;
}

std::shared_ptr<KivTextureDef> FindOrDecode(const std::string& fileName)
{
    STextureCache& cache = Cache();
    std::unique_lock lock(cache.m_cMutex);
    if (const auto found = cache.m_mTextures.find(fileName); found != cache.m_mTextures.end())
    {
        return found->second;
    }

    // Several files may be decoded at once.
    lock.unlock();
    const std::shared_ptr<KivTextureDef> decoded = DecodeFile(fileName);
    lock.lock();
    // Two threads may have decoded the same file meanwhile. `try_emplace` keeps the first result,
    // so both get the same texture and the second copy is dropped. Failures are not cached, so a
    // later load tries again.
    return decoded ? cache.m_mTextures.try_emplace(fileName, decoded).first->second : nullptr;
}
} // namespace

bool KivTexture::Load(const std::string& fileName, bool reportFailure)
{
    m_pDef = fileName.empty() ? nullptr : FindOrDecode(fileName);
    if (m_pDef)
    {
        // The flag is shared and never cleared: one handle that wants reports is enough, even if
        // others load the file silently.
        m_pDef->m_bReportFailure = m_pDef->m_bReportFailure || reportFailure;
    }
    else if (!fileName.empty() && reportFailure)
    {
        ReportFailure(fileName);
    }
    return IsValid();
}

bool KivTexture::IsValid() const
{
    // True before the first upload, even if the driver will later refuse the data.
    return m_pDef && !m_pDef->m_bFailed;
}

int KivTexture::GetWidth() const
{
    return m_pDef ? m_pDef->m_iWidth : 0;
}

int KivTexture::GetHeight() const
{
    return m_pDef ? m_pDef->m_iHeight : 0;
}

bool KivTexture::HasAlpha() const
{
    return m_pDef && m_pDef->m_bHasAlpha;
}

uint32_t KivTexture::GetGlName() const
{
    return m_pDef ? m_pDef->GetGlName() : 0;
}

bool KivTexture::Bind() const
{
    const GLuint name = GetGlName();
    // On failure this binds 0, so no earlier texture stays in use by mistake.
    glBindTexture(GL_TEXTURE_2D, name);
    return name != 0;
}

void KivTexture::UnbindAll()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

void KivTexture::PurgeCache(bool force)
{
    STextureCache& cache = Cache();
    const std::lock_guard lock(cache.m_cMutex);
    if (force)
    {
        // Erasing only drops the cache's own reference; textures that handles still hold must be
        // emptied explicitly.
        for (const auto& [fileName, texture] : cache.m_mTextures)
        {
            texture->Discard();
        }
    }
    // A use count of 1 means that only the map holds the texture, and the lock keeps
    // `FindOrDecode` from handing it out meanwhile.
    std::erase_if(cache.m_mTextures,
                  [force](const auto& entry) { return force || entry.second.use_count() == 1; });
    // Comes last so that it follows the release of the textures above.
    KivGlObject::DeleteRetired();
}
