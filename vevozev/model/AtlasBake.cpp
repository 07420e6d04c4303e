// Renders the colour, normal and specular pictures of an unwrapped export.

#include "assets/Assets.h"
#include "core/KivAtomicFile.h"
#include "core/KivPrint.h"
#include "gl/GlGuards.h"
#include "gl/KivImage.h"
#include "model/UnwrapMap.h"
#include "nodes/Skin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace
{

// Pairs a layer with the colour its picture is cleared to. That colour stays where no region
// draws, and in regions whose material has no texture for the layer.
struct SAtlasLayer
{
    int m_iLayer;
    KivVec4 m_vBackground;
};

// The normal background is the neutral normal: 0.5, 0.5, 1.0 unpacks with 2c - 1 to 0, 0, 1,
// straight out of the surface.
constexpr SAtlasLayer c_asLayers[] = {
    {LAYER_DIFFUSE, {0.23f, 0.3f, 0.275f, 1.0f}},
    {LAYER_NORMAL, {0.5f, 0.5f, 1.0f, 0.0f}},
    {LAYER_SPECULAR, {0.0f, 0.0f, 0.0f, 0.0f}},
};

/// The units hold the layer, its detail and the detail's mask. Coordinate sets 0 and 1 are the
/// part's own, 2 and 3 those in its parent, and the z of set 2 is the parent's share.
constexpr std::string_view c_strBlendProgram = R"(!!ARBfp1.0
TEMP tex0;
TEMP tex1;
TEMP tex2;
TEMP tex3;
TEMP tex4;
TEX tex0, fragment.texcoord[0], texture[0], 2D;
TEX tex1, fragment.texcoord[1], texture[1], 2D;
TEX tex2, fragment.texcoord[2], texture[0], 2D;
TEX tex3, fragment.texcoord[3], texture[1], 2D;
TEX tex4, fragment.texcoord[1], texture[2], 2D;
LRP tex0.rgb, tex4.a, tex1, tex0;
LRP tex2.rgb, tex4.a, tex3, tex2;
LRP tex0.rgb, fragment.texcoord[2].z, tex2, tex0;
MUL result.color, tex0, fragment.color;
END
)";

/// Lays the detail and the parent's texture over a part's own. It is bound while it lives.
class CBlendProgram : KivGlGuard
{
public:
    // Both a missing extension and a rejected program end with the name at 0. The bake then
    // carries on without the program, so neither is treated as fatal.
    CBlendProgram()
    {
        if (GLEW_ARB_fragment_program)
        {
            glGenProgramsARB(1, &m_uiName);
        }
        if (m_uiName == 0)
        {
            KivPrintf("<error>Could not create fragment program.\n");
            return;
        }

        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, m_uiName);
        glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                           static_cast<GLsizei>(c_strBlendProgram.size()),
                           c_strBlendProgram.data());

        // GL answers an accepted program with an empty string, so the first character has to be
        // looked at as well as the pointer.
        const auto* const error =
            reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        if (error != nullptr && *error != '\0')
        {
            KivPrintf("<error>Failed to compile fragment program: %s\n", error);
            Delete();
        }
    }

    ~CBlendProgram() { Delete(); }

    bool IsUsable() const { return m_uiName != 0; }

    // Does nothing without a program, so DrawLayer may call it either way and fixed texturing
    // stays in force.
    void SetEnabled(bool enabled) const
    {
        if (IsUsable())
        {
            GlSetEnabled(GL_FRAGMENT_PROGRAM_ARB, enabled);
        }
    }

private:
    void Delete()
    {
        if (IsUsable())
        {
            glDeleteProgramsARB(1, &m_uiName);
            // After a rejected program the destructor comes here a second time; the zero keeps it
            // from deleting the name again.
            m_uiName = 0;
        }
    }

    GLuint m_uiName = 0;
};

/// While it lives, drawing goes into a picture of its own, and through no shader.
class CAtlasTarget : KivGlGuard
{
public:
    // Notes the current bindings before replacing them. A GLSL program in use would take
    // precedence over CBlendProgram and fixed texturing, so it is switched off here and put back
    // by the destructor.
    CAtlasTarget(int width, int height) : m_iWidth(width), m_iHeight(height)
    {
        // Binding GL_FRAMEBUFFER replaces the draw and the read binding together. They may have
        // differed before, so each is kept on its own.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_iPreviousDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_iPreviousRead);
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_iPreviousProgram);
        glUseProgram(0);

        glGenRenderbuffers(1, &m_uiPixels);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uiPixels);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &m_uiFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
        // Colour is the one attachment. There is no depth to sort by, so what is drawn later
        // covers what was drawn earlier.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_uiPixels);
    }

    ~CAtlasTarget()
    {
        glUseProgram(m_iPreviousProgram);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_iPreviousDraw);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iPreviousRead);
        glDeleteFramebuffers(1, &m_uiFramebuffer);
        glDeleteRenderbuffers(1, &m_uiPixels);
    }

    // Asks about whichever framebuffer is bound, so the answer concerns this target just as long
    // as nothing else has been bound since the constructor.
    bool IsComplete() const
    {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    KivImage Read() const
    {
        // Leftover pack settings would shift or pad the rows. With these values they lie exactly
        // four bytes times the width apart, which is how WriteTarga writes them.
        const KivGlClientAttribGuard pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);

        KivImage image;
        image.Allocate(m_iWidth, m_iHeight, 4);
        // Blue comes first and the bottom row leads, just as in the Targa file, so the pixels need
        // no reordering.
        glReadPixels(0, 0, m_iWidth, m_iHeight, GL_BGRA, GL_UNSIGNED_BYTE, image.GetPixels());
        return image;
    }

private:
    int m_iWidth;
    int m_iHeight;
    GLuint m_uiFramebuffer = 0;
    GLuint m_uiPixels = 0;
    GLint m_iPreviousDraw = 0;
    GLint m_iPreviousRead = 0;
    GLint m_iPreviousProgram = 0;
};

// A colour mask holds back glClear as well as drawing. DrawLayer therefore ends each region it has
// drawn with this call, or a closed channel could keep values of the previous layer.
void AllowAllChannels()
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

/// Texels go into the picture as they are, times the vertex colour.
void UsePlainTexturing()
{
    for (const GLenum capability : {GL_ALPHA_TEST, GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_FOG,
                                    GL_LIGHTING, GL_SCISSOR_TEST, GL_STENCIL_TEST})
    {
        // Blending and the alpha test have to be off because alpha is stored as data here. Culling
        // is off since a flattened triangle may wind either way, and the scissor test would also
        // clip the clear.
        glDisable(capability);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    AllowAllChannels();

    // The enable and the environment mode below apply to the active unit, so unit 0 is selected
    // first.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void SetTexcoord(int set, const KivVector2& texcoord)
{
    glMultiTexCoord2f(GL_TEXTURE0 + set, texcoord.x, texcoord.y);
}

/// Fills the whole rectangle, so that filtering finds texture beyond the edges of the triangles.
void DrawRectangle(const SUnwrapRegion& region)
{
    static constexpr std::pair<float, float> corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    // Texels are multiplied by the current colour; white leaves them unchanged, whatever shade the
    // previous region's triangles ended with.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const KivGlPrimitiveGuard quad(GL_QUADS);
    for (const auto& [u, v] : corners)
    {
        glTexCoord2f(std::lerp(region.m_vMinUv.x, region.m_vMaxUv.x, u),
                     std::lerp(region.m_vMinUv.y, region.m_vMaxUv.y, v));
        // In a rotated region u runs up and v runs across. With position (0.2, 0.4) and size (0.1,
        // 0.3), the corner u = 1, v = 0 lands at (0.3, 0.4), or at (0.2, 0.7) when rotated.
        glVertex2f(region.m_vPosition.x + region.m_vSize.x * (region.m_bRotated ? v : u),
                   region.m_vPosition.y + region.m_vSize.y * (region.m_bRotated ? u : v));
    }
}

/// Draws the region's skin flat, with each vertex at its place in the atlas.
void DrawTriangles(const SUnwrapRegion& region, bool withOcclusion)
{
    const CSkin& skin = *region.m_pSkin;
    const std::span<const KivVector2> ownTexcoords = skin.GetSavedTexCoords();
    // The loop looks up saved coordinates by vertex index, so there must be one for each vertex.
    // Otherwise the region keeps the plain rectangle drawn before.
    if (std::ssize(ownTexcoords) != skin.GetVertexCount())
    {
        return;
    }

    const KivGlPrimitiveGuard triangles(GL_TRIANGLES);
    for (const int index : skin.GetIndices())
    {
        const SSkinVertex& vertex = skin.GetVertex(index);
        const float visibility = skin.GetExtra(index).m_sOcclusion.m_fVisibility;
        const float shade = withOcclusion ? region.m_sOcclusion.Shade(visibility) : 1.0f;
        const KivVec3& blend = vertex.m_vBranchBlendTexcoord;

        glColor4f(shade, shade, shade, 1.0f);
        SetTexcoord(0, ownTexcoords[index]);
        SetTexcoord(1, vertex.m_vDetailTexcoord);
        // The third value is turned from the part's own share into its parent's: 0.25 becomes
        // 0.75, and 1 or more becomes 0, which shows the part's own texture alone.
        glMultiTexCoord3f(GL_TEXTURE2, blend.x, blend.y, 1.0f - std::min(blend.z, 1.0f));
        SetTexcoord(3, vertex.m_vBranchBlendDetailTexcoord);
        // The atlas coordinate serves as the position. It must come last, because glVertex takes
        // up the colour and coordinates set before it.
        GlVertex(vertex.m_vTexcoord);
    }
}

/// False when no material has a texture for the layer.
bool DrawLayer(const SAtlasLayer& layer, const CUnwrapMap& regions, const CAssets& assets,
               const CBlendProgram& program)
{
    const KivVec4& background = layer.m_vBackground;
    glClearColor(background.x, background.y, background.z, background.w);
    glClear(GL_COLOR_BUFFER_BIT);

    // Shade belongs to colour alone; multiplied into the other layers it would bend normals and
    // dim speculars.
    const bool isShaded = layer.m_iLayer == LAYER_DIFFUSE && SUnwrapSettings::Get().UseAO;
    bool hasDrawn = false;
    for (const SUnwrapRegion& region : regions.GetRegions())
    {
        const int material = region.m_sKey.m_iMaterial;
        if (!assets.BindBakeLayer(material, layer.m_iLayer, false))
        {
            continue;
        }
        DrawRectangle(region);
        hasDrawn = true;

        // Without the program the triangles still get their own texture and their shade.
        if (region.m_pSkin != nullptr && region.m_bBakeGeometry &&
            assets.BindBakeLayer(material, layer.m_iLayer, program.IsUsable()))
        {
            // On for the triangles only: DrawRectangle sets just coordinate set 0, and the program
            // would read sets 1 to 3 as the last vertex left them.
            program.SetEnabled(true);
            DrawTriangles(region, isShaded && region.m_sKey.m_pObject != nullptr);
            program.SetEnabled(false);
        }
        AllowAllChannels();
    }
    return hasDrawn;
}

/// Uncompressed, with 32 bits to the pixel and the bottom row first. A failure is reported.
bool WriteTarga(const KivImage& image, const std::string& path)
{
    constexpr uint8_t trueColorType = 2;
    constexpr uint8_t pixelBits = 32;
    constexpr uint8_t alphaBits = 8;

    std::array<uint8_t, 18> header{};
    header[2] = trueColorType;
    // Sizes are stored low byte first: a width of 2048, 0x0800, becomes 0 and then 8.
    header[12] = static_cast<uint8_t>(image.GetWidth());
    header[13] = static_cast<uint8_t>(image.GetWidth() >> 8);
    header[14] = static_cast<uint8_t>(image.GetHeight());
    header[15] = static_cast<uint8_t>(image.GetHeight() >> 8);
    header[16] = pixelBits;
    // This byte also holds the origin flags. Left at zero, they put the first row at the bottom.
    header[17] = alphaBits;

    KivAtomicFile file(path);
    file.Write(header.data(), header.size());
    file.Write(image.GetPixels(), image.GetByteCount());
    if (!file.Commit())
    {
        KivPrintf("<error>The file [%s] could not be written: %s\n", path.c_str(),
                  file.GetError().c_str());
        return false;
    }
    return true;
}

bool CanDrawOffscreen()
{
    // Without a current context there is no version string, and the checks after it are not tried.
    const bool hasContext = glGetString(GL_VERSION) != nullptr;
    return hasContext && InitializeGlEntryPoints() && GLEW_VERSION_2_0 &&
           GLEW_ARB_framebuffer_object;
}

} // namespace

// Draws and writes the layers one after another in the same target. A layer without any texture
// produces no file and does not count as a failure; a failed write makes the result false.
bool BakeUnwrapTextures(const CUnwrapMap& regions, CAssets& assets)
{
    if (!CanDrawOffscreen())
    {
        KivPrintf("<error>Baking a texture atlas needs an OpenGL context with framebuffer objects, "
                  "and there is none.\n");
        return false;
    }

    const int width = static_cast<int>(regions.GetAtlasWidth());
    const int height = static_cast<int>(SUnwrapSettings::Get().TextureSize);
    const CAtlasTarget target(width, height);
    if (!target.IsComplete())
    {
        KivPrintf("<error>The graphics driver cannot draw a texture atlas of %d x %d pixels.\n",
                  width, height);
        return false;
    }

    // Taken after the target is bound. Locals end in reverse order, so this state is put back
    // while the target is still bound, and the former framebuffer returns last.
    const KivGlAttribGuard state(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT |
                                 GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT |
                                 GL_VIEWPORT_BIT);
    UsePlainTexturing();
    glViewport(0, 0, width, height);

    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    // Makes the unit square fill the picture, so atlas coordinates can be drawn as positions: 0.25
    // in a picture 2048 pixels wide is pixel 512.
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    const KivGlMatrixGuard modelview;
    glLoadIdentity();

    // A picture that cannot be written is reported, and the other passes still go out.
    const CBlendProgram program;
    bool written = true;
    for (const SAtlasLayer& layer : c_asLayers)
    {
        // The target is read at once, since the next layer clears it.
        if (DrawLayer(layer, regions, assets, program) &&
            !WriteTarga(target.Read(), assets.GetExportAtlas().GetImagePath(layer.m_iLayer)))
        {
            written = false;
        }
    }
    return written;
}
