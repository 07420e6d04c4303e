/*
 * Turns a material id and the drawing options into OpenGL state, either through shader uniforms or
 * through the fixed pipeline. ApplyMaterial gathers the material, its colour set and a possible
 * highlight into one SMaterialDraw, sets culling, and hands the rest to the pipeline in use; an
 * unknown material is still drawn, with plain textures and colours. Separate paths bind just the
 * diffuse texture or prepare the units for baking a layer. What is set here stays in the GL
 * context, so each path also writes the neutral values that a previous draw may have changed.
 */
#include "assets/Assets.h"

#include "assets/SurfaceUniforms.h"
#include "core/KivPrint.h"
#include "gl/Gl.h"
#include "math/PackedColor.h"
#include "math/Scalar.h"
#include "model/ShaderManager.h"
#include "model/TreeModel.h"

#include <optional>

namespace
{

using enum EDefaultTexture;

/// The unlit grey of a surface without a material is written one place shorter than a material's.
constexpr KivVec4 c_vecUnknownUnlitTransmission{0.333f, 0.333f, 0.333f, 1.0f};

/// For the five units that a material uses.
using UnitTextures = std::array<uint32_t, NUM_TEXTURE_LAYERS>;

// The tint goes to the highlight uniform. The flat colour serves the fixed pipeline, which uses it
// as current colour and returns it to the caller.
struct SHighlight
{
    KivVec4 m_vecShaderTint;
    KivVec4 m_vecFlatColor;
};

/// What both pipelines go by.
struct SMaterialDraw
{
    // Lives for one ApplyMaterial call only, since it refers to the assets, material and colours
    // without owning them.
    bool Has(EDrawFlag flag) const { return (m_uiFlags & flag) != 0; }

    const CAssets& m_cAssets;
    const SMaterial* m_pMaterial; ///< Null for an unknown one.
    const SColorSet& m_sColors;
    std::optional<SHighlight> m_oHighlight;
    bool m_bUntextured;
    uint32_t m_uiFlags;
};

// A selected node comes first, but only during node editing: magenta when the item itself is
// selected as well, yellow otherwise. Outside node editing the node's selection is ignored and a
// selected item gets one of two cyan tints. No value means that nothing is highlighted, either
// because nothing applies or because the draw state hides highlights.
std::optional<SHighlight> ChooseHighlight(const CTreeModel& model,
                                          const SMaterialDrawOptions& options)
{
    const bool isShown = model.GetDrawState().m_bSelectionHighlight;
    if (isShown && options.m_bNodeSelected && model.IsNodeEditing())
    {
        return options.m_bSelected ? SHighlight{{0.6f, 0.45f, 0.6f, 0.5f}, {1, 0, 1, 1}}
                                   : SHighlight{{0.3375f, 0.50625f, 0.675f, 0.5f}, {1, 1, 0, 1}};
    }
    if (isShown && options.m_bSelected)
    {
        return options.m_bSecondary
                   ? SHighlight{{0.28125f, 0.421875f, 0.46875f, 0.5f}, {0, 1, 1, 1}}
                   : SHighlight{{0.0f, 0.45f, 0.45f, 0.5f}, {0, 1, 1, 1}};
    }
    return std::nullopt;
}

void ApplyCulling(int culling)
{
    GlSetEnabled(GL_CULL_FACE, culling != CULL_NONE);
    if (culling != CULL_NONE)
    {
        glCullFace(culling == CULL_FRONT ? GL_FRONT : GL_BACK);
    }
}

void BindUnits(const UnitTextures& textures)
{
    // Counting down leaves unit 0 active.
    const bool hasUnits = glActiveTexture != nullptr;
    // Without multitexturing the loop runs once, for unit 0, and the other entries are ignored.
    for (int unit = hasUnits ? NUM_TEXTURE_LAYERS - 1 : 0; unit >= 0; --unit)
    {
        if (hasUnits)
        {
            glActiveTexture(GL_TEXTURE0 + unit);
        }
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
}

// A layer that is not drawn still needs a texture on its unit, or the one from the previous draw
// would show through.
uint32_t TextureOr(const STextureLayer& layer, uint32_t fallback)
{
    return layer.IsDrawn() ? layer.Texture.GetGlName() : fallback;
}

/// Without the full set of layers, the diffuse one is drawn even when it is switched off.
bool ShowsDiffuseTexture(const SMaterial* material, uint32_t drawFlags)
{
    return material != nullptr && material->Layers[LAYER_DIFFUSE].Texture.IsValid() &&
           (drawFlags & DRAW_TEXTURES) != 0;
}

// With shaders

void BindShaderTextures(const SMaterialDraw& draw, CShaderManager& shaders)
{
    const CDefaultTextures& plain = draw.m_cAssets.GetDefaultTextures();
    if (draw.m_pMaterial == nullptr || draw.m_bUntextured || !draw.Has(DRAW_TEXTURES))
    {
        BindUnits({plain[White], plain[FlatNormal], plain[ClearWhite], plain[FlatNormal],
                   plain[ClearWhite]});
        return;
    }

    const auto& layers = draw.m_pMaterial->Layers;
    // During a transmission capture, a material that lets no light through gets black instead of
    // white where it has no specular layer.
    const bool blocksLight =
        draw.m_cAssets.m_bTransmissionCapture && !draw.m_sColors.UseTransmission;
    // The array starts without values, so each of the five units has to be assigned before
    // BindUnits reads it.
    UnitTextures textures;
    textures[UNIT_DIFFUSE] = TextureOr(layers[LAYER_DIFFUSE], plain[White]);
    textures[UNIT_NORMAL] = TextureOr(layers[LAYER_NORMAL], plain[FlatNormal]);
    textures[UNIT_DETAIL] = TextureOr(layers[LAYER_DETAIL], plain[ClearWhite]);
    textures[UNIT_DETAIL_NORMAL] = TextureOr(layers[LAYER_DETAIL_NORMAL], plain[FlatNormal]);
    textures[UNIT_SPECULAR] =
        TextureOr(layers[LAYER_SPECULAR], plain[blocksLight ? ClearBlack : White]);
    BindUnits(textures);
    // A negative sign flips the green channel of the normal map in the shader, so the texture
    // itself need not be changed.
    shaders.SetFloat(UNIFORM_NORMAL_GREEN_SIGN,
                     draw.m_pMaterial->InvertGreenChannel ? -1.0f : 1.0f);
}

/// A capture shows one term of the lighting and nothing else.
void ApplyCapture(const SMaterialDraw& draw, SSurfaceUniforms& surface)
{
    // When both capture flags are set, the specular one wins.
    if (draw.m_cAssets.m_bSpecularCapture)
    {
        surface.m_vecAmbient = surface.m_vecDiffuse = c_vecOpaqueBlack;
        if (draw.m_sColors.UseSpecular)
        {
            surface.m_vecSpecular = c_vecOpaqueWhite;
            surface.m_fShininess = 1.126f;
        }
    }
    else if (draw.m_cAssets.m_bTransmissionCapture)
    {
        // The depth range is written in both cases, because a material that blocks light leaves
        // the narrow one behind for the next draw.
        const bool transmits = draw.m_sColors.UseTransmission;
        surface.m_fLightScalar = 5.0f;
        surface.m_vecAmbient = surface.m_vecDiffuse = c_vecOpaqueBlack;
        surface.m_vecTransmission = transmits ? c_vecOpaqueWhite : c_vecOpaqueBlack;

        // What lets no light through hides everything, wherever it stands.
        glDepthRange(0.0, transmits ? 1.0 : 0.001);
    }
}

// The order matters: the untextured and unlit changes come first and the capture last, so that a
// capture overrides them. An untextured material with UseSpecular, for example, loses its specular
// colour here and gets white back in a specular capture.
SSurfaceUniforms DescribeSurface(const SMaterialDraw& draw)
{
    const bool isKnown = draw.m_pMaterial != nullptr;
    SSurfaceUniforms surface =
        isKnown ? SSurfaceUniforms::FromColorSet(draw.m_sColors) : SSurfaceUniforms();
    surface.m_bShowNormals = draw.Has(DRAW_NORMAL_COLORS);
    if (isKnown && draw.m_bUntextured)
    {
        surface.m_vecSpecular = c_vecOpaqueBlack;
    }
    if (draw.Has(DRAW_WIREFRAME) || !draw.Has(DRAW_LIGHTING))
    {
        surface.MakeUnlit();
        // Comes after MakeUnlit so that this grey is the one that remains.
        if (!isKnown)
        {
            surface.m_vecTransmission = c_vecUnknownUnlitTransmission;
        }
    }
    if (isKnown)
    {
        ApplyCapture(draw, surface);
    }
    return surface;
}

void ApplyWithShaders(const SMaterialDraw& draw, CShaderManager& shaders)
{
    BindShaderTextures(draw, shaders);
    DescribeSurface(draw).WriteTo(shaders);
    shaders.SetVector4(UNIFORM_HIGHLIGHT,
                       draw.m_oHighlight ? draw.m_oHighlight->m_vecShaderTint : c_vecOpaqueBlack);
    // Both adjustments are cleared up front, since the end of this function sets them only for
    // materials that ask for them.
    shaders.SetVector4(UNIFORM_DIFFUSE_ADJUSTMENT, {});
    shaders.SetVector4(UNIFORM_DETAIL_ADJUSTMENT, {});

    const SMaterial* material = draw.m_pMaterial;
    if (material == nullptr)
    {
        // BindShaderTextures returns early for an unknown material without setting the sign, so it
        // is put back to neutral here.
        shaders.SetFloat(UNIFORM_NORMAL_GREEN_SIGN, 1.0f);
        shaders.SetComponent(UNIFORM_BLENDING, 1, 0.0f);
        shaders.SetComponent(UNIFORM_BLENDING, 2, 0.0f);
        return;
    }
    shaders.SetComponent(UNIFORM_BLENDING, 2,
                         material->BlendBranchIntersections ? material->BlendWeight : 0.0f);
    // The colour's own alpha is dropped, and the amount travels in the fourth component instead.
    if (material->UseColorAdjustment && draw.Has(DRAW_TEXTURES) && !draw.Has(DRAW_WIREFRAME))
    {
        shaders.SetVector4(
            UNIFORM_DIFFUSE_ADJUSTMENT,
            {UnpackColorRGBA(material->ColorAdjustment).Xyz(), material->ColorAdjustmentAmount});
        shaders.SetVector4(UNIFORM_DETAIL_ADJUSTMENT,
                           {UnpackColorRGBA(material->ColorAdjustmentDetail).Xyz(),
                            material->ColorAdjustmentAmountDetail});
    }
}

// With the fixed pipeline

void SetGlMaterial(const SSurfaceUniforms& surface, const KivVec4& emission)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, surface.m_vecAmbient.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, surface.m_vecDiffuse.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, surface.m_vecSpecular.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission.Data());
    // OpenGL rejects a shininess outside 0 to 128 with an error and would keep the previous value.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, Clamp(surface.m_fShininess, 0.0f, 128.0f));
}

// Answers the highlight's flat colour, or opaque black when there is none.
KivVec4 ApplyKnownFixed(const SMaterialDraw& draw)
{
    SSurfaceUniforms surface = SSurfaceUniforms::FromColorSet(draw.m_sColors);
    const KivVec4 emission =
        draw.m_oHighlight ? draw.m_oHighlight->m_vecFlatColor : c_vecOpaqueBlack;
    // With ambient, diffuse and specular black, only the emission is left, so the highlight looks
    // flat however the surface is lit.
    if (draw.m_oHighlight)
    {
        GlColor(emission);
        surface.m_vecAmbient = surface.m_vecDiffuse = surface.m_vecSpecular = c_vecOpaqueBlack;
    }
    else
    {
        GlColor(surface.m_vecDiffuse);
    }
    SetGlMaterial(surface, emission);
    // An unhighlighted wireframe replaces the diffuse colour set above with white; a highlighted
    // one keeps the highlight's colour.
    if (!draw.m_oHighlight && draw.Has(DRAW_WIREFRAME))
    {
        GlColor(c_vecOpaqueWhite);
    }

    UnitTextures textures;
    textures.fill(draw.m_cAssets.GetDefaultTextures()[White]);
    if (ShowsDiffuseTexture(draw.m_pMaterial, draw.m_uiFlags))
    {
        textures[UNIT_DIFFUSE] = draw.m_pMaterial->Layers[LAYER_DIFFUSE].Texture.GetGlName();
    }
    BindUnits(textures);
    return emission;
}

// Unlike the known case this answers the colour it draws with, grey or the highlight's. Emission
// stays black, so lighting still shapes the surface.
KivVec4 ApplyUnknownFixed(const SMaterialDraw& draw)
{
    const KivVec4 color =
        draw.m_oHighlight ? draw.m_oHighlight->m_vecFlatColor : KivVec4(0.5f, 0.5f, 0.5f, 1.0f);
    GlColor(color);
    SetGlMaterial({.m_vecAmbient = {0.25f, 0.25f, 0.25f, 1.0f}, .m_vecDiffuse = color},
                  c_vecOpaqueBlack);

    const CDefaultTextures& plain = draw.m_cAssets.GetDefaultTextures();
    BindUnits(
        {plain[White], plain[FlatNormal], plain[White], plain[ClearWhite], plain[FlatNormal]});
    return color;
}

/// With no texture, the unit is switched off.
void SetBakeUnit(int unit, std::optional<uint32_t> texture)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    GlSetEnabled(GL_TEXTURE_2D, texture.has_value());
    if (texture)
    {
        glBindTexture(GL_TEXTURE_2D, *texture);
    }
    // Unit 0 is made active again because callers go on to bind the baked layer there.
    glActiveTexture(GL_TEXTURE0);
}

// The diffuse layer is paired with the detail layer and the normal layer with the detail normal.
// Any other layer gets the plain clear white.
uint32_t GetBakeDetail(const SMaterial& material, int layer, const CDefaultTextures& plain)
{
    if (layer == LAYER_DIFFUSE)
    {
        return TextureOr(material.Layers[LAYER_DETAIL], plain[White]);
    }
    return layer == LAYER_NORMAL
               ? TextureOr(material.Layers[LAYER_DETAIL_NORMAL], plain[ClearWhite])
               : plain[ClearWhite];
}

} // namespace

// Answers opaque white when shaders do the colouring, otherwise the colour that the fixed pipeline
// function reports.
KivVec4 CAssets::ApplyMaterial(int context, int materialId, const SMaterialDrawOptions& options,
                               uint32_t drawFlags, CShaderManager& shaders)
{
    m_sBoundMaterial = {materialId, context};
    const SMaterial* material = GetMaterial(materialId);
    // Having no material is a normal case and stays silent; only an id that should exist but does
    // not is reported.
    if (material == nullptr && materialId != c_iNoAsset)
    {
        KivPrintf("<error>Unknown material/color id.\n");
    }

    // An unknown material still gets a colour set, as culling is read from it below.
    const SColorSet& colors = GetColorSet(material != nullptr ? material->ColorID : c_iNoAsset);
    const SMaterialDraw draw = {
        *this,    material, colors, ChooseHighlight(*m_pTreeModel, options), options.m_bUntextured,
        drawFlags};
    ApplyCulling(colors.Culling);
    if (m_pTreeModel->AreShadersUsable())
    {
        ApplyWithShaders(draw, shaders);
        return c_vecOpaqueWhite;
    }
    return material != nullptr ? ApplyKnownFixed(draw) : ApplyUnknownFixed(draw);
}

// Answers whether the material's own diffuse texture was bound; if not, plain white takes its
// place.
bool CAssets::BindMaterialTexture(int context, int materialId, uint32_t drawFlags,
                                  CShaderManager& shaders)
{
    m_sBoundMaterial = {materialId, context};
    const SMaterial* material = GetMaterial(materialId);
    if (ShowsDiffuseTexture(material, drawFlags))
    {
        material->Layers[LAYER_DIFFUSE].Texture.Bind();
        if (m_pTreeModel->AreShadersUsable())
        {
            // Clears a highlight that an earlier ApplyMaterial may have left in the uniform.
            shaders.SetVector4(UNIFORM_HIGHLIGHT, c_vecOpaqueBlack);
        }
        return true;
    }

    glBindTexture(GL_TEXTURE_2D, m_cDefaultTextures[White]);
    if (material == nullptr)
    {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, SSurfaceUniforms().m_fShininess);
        if (materialId != c_iNoAsset)
        {
            KivPrintf("<error>Unknown material id [%d].\n", materialId);
        }
    }
    return false;
}

bool CAssets::BindBakeLayer(int materialId, int layer, bool withDetail) const
{
    const SMaterial* material = GetMaterial(materialId);
    // Returns before any state is touched, so a false answer means that nothing was bound.
    if (material == nullptr || !material->Layers[layer].IsDrawn())
    {
        return false;
    }

    if (withDetail)
    {
        // Unit 1 takes the detail that belongs to the baked layer, and unit 2 the detail layer
        // itself, or clear black without one. When a normal layer is baked, the two therefore
        // differ.
        SetBakeUnit(1, GetBakeDetail(*material, layer, m_cDefaultTextures));
        SetBakeUnit(2, TextureOr(material->Layers[LAYER_DETAIL], m_cDefaultTextures[ClearBlack]));
    }
    else
    {
        SetBakeUnit(1, std::nullopt);
        SetBakeUnit(2, std::nullopt);
    }

    const KivTexture& texture = material->Layers[layer].Texture;
    texture.Bind();
    // Alpha writes are blocked only for a normal map without an alpha channel, so the target keeps
    // the alpha it has. The mask remains in force after the return.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, layer != LAYER_NORMAL || texture.HasAlpha());
    return true;
}

void CAssets::ApplyPendingAnisotropy()
{
    // The default textures exist only once the model's context has been current; without one
    // there is nothing to bind.
    if (!m_bAnisotropyPending || m_cDefaultTextures[White] == 0)
    {
        return;
    }
    // Cleared before the extension is checked, so a driver without it is asked once and not on
    // every call.
    m_bAnisotropyPending = false;
    if (!GLEW_EXT_texture_filter_anisotropic)
    {
        return;
    }
    GLfloat largest = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
    const GLfloat anisotropy = std::min(1.0f, largest);
    for (const SMaterial& material : m_cMaterials.Records())
    {
        for (const STextureLayer& layer : material.Layers)
        {
            // The parameter applies to whichever texture is bound, so a layer whose binding fails
            // must be skipped or the previous texture would be changed.
            if (layer.Texture.Bind())
            {
                glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}
