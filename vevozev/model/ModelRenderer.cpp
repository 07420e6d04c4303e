// CModelRenderer: a draw from start to end, and the surfaces.

#include "model/ModelRenderer.h"

#include "assets/Assets.h"
#include "assets/SurfaceUniforms.h"
#include "core/KivPrint.h"
#include "gl/GlGuards.h"
#include "model/TreeModel.h"
#include "scene/ViewRecord.h"

#include <utility>

namespace
{

using enum ERenderPass;

/// The passes whose faces stand back a little behind the lines drawn over them.
bool HasPolygonOffset(ERenderPass pass)
{
    switch (pass)
    {
    case Branches:
    case Caps:
    case Fronds:
    case LeafCards1:
    case LeafMeshes1:
    case LeafCards2:
    case LeafMeshes2:
    case Proxies:
        return true;
    default:
        return false;
    }
}

/// While it lives, the textures bound to a material's units stop at their edges. A card's or a
/// frond's picture fills it once, and where it repeats, the opaque row at its foot (a leaf's stem,
/// a frond's base) shows along its top edge. A frond's detail layer keeps tiling.
class CEdgeClamp
{
public:
    explicit CEdgeClamp(ERenderPass pass)
    {
        const bool isCard = pass == LeafCards1 || pass == LeafCards2;
        if (!isCard && pass != Fronds)
        {
            return;
        }
        for (int unit = 0; unit < UNIT_SHADOW; ++unit)
        {
            if (!isCard && (unit == UNIT_DETAIL || unit == UNIT_DETAIL_NORMAL))
            {
                continue;
            }
            glActiveTexture(GL_TEXTURE0 + unit);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_aiTextures[unit]);
            if (m_aiTextures[unit] != 0)
            {
                SetWrap(GL_CLAMP_TO_EDGE);
            }
        }
        glActiveTexture(GL_TEXTURE0);
    }

    /// Other users of the textures may tile them.
    ~CEdgeClamp()
    {
        for (int unit = 0; unit < UNIT_SHADOW; ++unit)
        {
            if (m_aiTextures[unit] == 0)
            {
                continue;
            }
            glActiveTexture(GL_TEXTURE0 + unit);
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            glBindTexture(GL_TEXTURE_2D, m_aiTextures[unit]);
            SetWrap(GL_REPEAT);
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    CEdgeClamp(const CEdgeClamp&) = delete;
    CEdgeClamp& operator=(const CEdgeClamp&) = delete;

private:
    static void SetWrap(GLint wrap)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    std::array<GLint, UNIT_SHADOW> m_aiTextures{};
};

/// Alpha-to-coverage needs the multisample extension, and multisampling with it.
void SetCoverage(bool on)
{
    if (GLEW_ARB_multisample)
    {
        GlSetEnabled(GL_MULTISAMPLE, on);
        GlSetEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, on);
    }
}

void SetAlphaUse(bool coverage, bool blend, bool test)
{
    SetCoverage(coverage);
    GlSetEnabled(GL_BLEND, blend);
    GlSetEnabled(GL_ALPHA_TEST, test);
}

void SetUpTransparency(ETransparencyStyle style)
{
    switch (style)
    {
    case ETransparencyStyle::AlphaToCoverage:
        return SetAlphaUse(true, false, true);
    case ETransparencyStyle::AlphaTest:
        return SetAlphaUse(false, false, true);
    case ETransparencyStyle::Blend:
        return SetAlphaUse(false, true, false);
    case ETransparencyStyle::BlendAndTest:
        return SetAlphaUse(false, true, true);
    case ETransparencyStyle::None:
        return SetAlphaUse(false, false, false);
    }
    KivPrintf("<error>[INTERNAL ERROR] Invalid transparency style [%d].\n",
              static_cast<int>(style));
}

/// A shadow map holds depth alone: nothing is blended or cut out, and every sample is the same.
void SetUpShadowTransparency()
{
    glAlphaFunc(GL_GREATER, 0.1f);
    SetAlphaUse(false, false, false);
}

} // namespace

CModelRenderer::CModelRenderer(CTreeModel& model)
    : m_cModel(model), m_sDraw(model.GetDrawState()), m_cShaders(model.GetShaderManager())
{
    m_cFrameTimer.Start();
    WriteWind(m_sWind);
}

void CModelRenderer::Draw(const SViewRecord& view)
{
    if (m_sDraw.m_bShadowPassOnly && !m_sDraw.m_bShadowPass)
    {
        return;
    }
    if (std::exchange(m_sDraw.m_bRestoreHighlight, false))
    {
        m_sDraw.m_bSelectionHighlight = true;
    }

    BindFrameUniforms(view);
    if (view.m_bPicking && !m_sDraw.m_bShadowPass)
    {
        // The nodes draw themselves then, and a pixel must belong to one of them.
        glDisable(GL_MULTISAMPLE);
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        return;
    }

    if (m_sDraw.m_bShadowPass)
    {
        DrawRenderBatches();
        return;
    }
    // The time between two frames, whatever the marks after the batches cost.
    m_cFrameTimer.Stop();
    m_sDraw.m_fFrameMs = m_cFrameTimer.GetElapsedMs();
    m_cFrameTimer.Start();
    DrawRenderBatches();

    DrawBillboardPreview(view);
    // The other marks are read from the nodes, which a compute may be changing.
    if (!m_cModel.IsComputing() && m_cModel.GetRootNode())
    {
        DrawSelectionHighlight();
        DrawEditFocusOutline();
        DrawHints();
    }
}

void CModelRenderer::DrawRenderBatches() const
{
    // What draws after the model counts on filled faces, with the back ones named for culling, and
    // on the whole depth range: the wireframe mode, a material's culling and a capture's depth
    // range end here. Culling itself is left off.
    {
        const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT |
                                     GL_VIEWPORT_BIT);
        SetUpSurfaces();
        for (const auto& [key, batches] : m_cModel.GetRenderBatches().GetDrawList(EBatchSet::All))
        {
            if (Shows(key.m_ePass) && !(m_sDraw.m_bShadowPass && key.m_ePass == Outlines))
            {
                DrawRenderBatchGroup(key, batches);
            }
        }
        // The overlays take the render mode's state, as the batches did.
        if (!m_sDraw.m_bShadowPass && !m_cModel.IsComputing() && m_cModel.GetRootNode())
        {
            DrawNodeOverlays();
        }
    }
    glDisable(GL_CULL_FACE);
    CShader::Unbind();
}

bool CModelRenderer::Shows(ERenderPass pass) const
{
    return (m_sDraw.m_uiDrawFlags & GetDrawFlag(pass)) != 0;
}

void CModelRenderer::SetUpSurfaces() const
{
    const ERenderMode mode = m_sDraw.m_eRenderMode;
    GlSetEnabled(GL_LIGHTING, (m_sDraw.m_uiDrawFlags & DRAW_LIGHTING) != 0);
    GlSetEnabled(GL_TEXTURE_2D, (m_sDraw.m_uiDrawFlags & DRAW_TEXTURES) != 0);
    if (mode == ERenderMode::Overdraw)
    {
        // Every layer adds the same faint colour, which shading would vary.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    else if (mode == ERenderMode::Wireframe)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_TEXTURE_2D);
    }
    // Both sides of every face show, unless a material culls one.
    CShader::Unbind();
    glDisable(GL_CULL_FACE);

    if (m_sDraw.m_bShadowPass)
    {
        SetUpShadowTransparency();
    }
    else if (mode != ERenderMode::Overdraw && !m_cModel.GetAoRun().m_bRender)
    {
        SetUpTransparency(m_sDraw.m_eTransparencyStyle);
    }
}

void CModelRenderer::DrawRenderBatchGroup(const SRenderBatchKey& key,
                                          std::span<CRenderBatch* const> batches) const
{
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT);
    const KivVec4 alphaUse = m_cShaders.GetUniform(UNIFORM_ALPHA);
    SetUpPass(key);
    const CEdgeClamp clamp(key.m_ePass);
    BindBatchProgram(key.m_ePass);
    DrawGeometry(key.m_ePass, batches);
    m_cShaders.SetVector4(UNIFORM_ALPHA, alphaUse);

    if (m_sDraw.m_bShadowPass)
    {
        return;
    }
    // A bare zone is hard to read without its cells, whatever the mode.
    if (key.m_ePass == Zones && key.m_iMaterial == c_iNoAsset)
    {
        DrawZoneWires(batches);
    }
    const ERenderMode mode = m_sDraw.m_eRenderMode;
    if (m_sDraw.m_bWireOverlay && mode != ERenderMode::Wireframe && mode != ERenderMode::Overdraw)
    {
        DrawWires(key.m_ePass, batches);
    }
}

void CModelRenderer::SetUpPass(const SRenderBatchKey& key) const
{
    // Faces stand back a little, so that lines on them show; a zone further, as it lies under
    // everything that grows from it.
    const bool isZone = key.m_ePass == Zones;
    if (isZone || HasPolygonOffset(key.m_ePass))
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(isZone ? 2.0f : 1.0f, isZone ? 4.0f : 2.0f);
    }
    if (isZone)
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
    else if (key.m_ePass == Outlines)
    {
        GlSetEnabled(GL_BLEND, true);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
    }

    m_cModel.GetAssets().ApplyMaterial(0, key.m_iMaterial, {}, m_sDraw.m_uiDrawFlags, m_cShaders);

    // Without shaders the material's colour would hide how often a pixel is drawn, and would
    // grey the lines into the ground.
    if (key.m_ePass == Outlines || m_sDraw.m_eRenderMode == ERenderMode::Overdraw)
    {
        SetDrawColor(c_vecOpaqueWhite);
    }
}

void CModelRenderer::BindBatchProgram(ERenderPass pass) const
{
    const SStagePrograms programs = m_cModel.AreShadersUsable()
                                        ? m_cModel.GetShaderPrograms().GetStagePrograms(pass)
                                        : SStagePrograms();
    const bool isPick = m_sDraw.m_bShadowPass && programs.m_pPick != nullptr;
    const bool isSolid =
        !isPick && m_sDraw.m_eRenderMode == ERenderMode::Overdraw && programs.m_pSolid != nullptr;
    const CShader* program = isPick    ? programs.m_pPick
                             : isSolid ? programs.m_pSolid
                                       : programs.m_pMain;
    programs.m_pMain != nullptr ? program->Bind() : CShader::Unbind();
}

void CModelRenderer::DrawGeometry(ERenderPass pass, std::span<CRenderBatch* const> batches) const
{
    const auto shape = pass == Outlines ? CRenderBatch::EShape::Lines : CRenderBatch::EShape::Faces;
    if (IsGlProgramBound())
    {
        for (CRenderBatch* batch : batches)
        {
            batch->Draw(shape);
        }
        return;
    }

    const bool isCard = pass == LeafCards1 || pass == LeafCards2;
    const bool isAnchored = GetWindGroup(pass) != 0 || pass >= Zones;
    const KivMatrix3 turn = isCard ? m_sDraw.m_mFacing.GetAxes().Transposed() : KivMatrix3();
    for (const CRenderBatch* batch : batches)
    {
        batch->DrawFixed(shape, isAnchored ? &turn : nullptr);
    }
}

void CModelRenderer::DrawZoneWires(std::span<CRenderBatch* const> batches) const
{
    const CShader* const solid = GetSolidProgram(Zones);
    if (!solid)
    {
        return;
    }

    // The cells are drawn in the current draw colour.
    solid->Bind();
    glPolygonOffset(1.0f, 2.0f);
    const KivGlAttribGuard state(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    DrawGeometry(Zones, batches);
}

void CModelRenderer::DrawWires(ERenderPass pass, std::span<CRenderBatch* const> batches) const
{
    // Without shaders the lines would take the lighting and texture of the faces under them.
    const CShader* const solid = GetSolidProgram(pass);
    if (!solid)
    {
        return;
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glLineWidth(1.0f);
    const KivVec4& color = m_sDraw.m_vWireColor;
    SetDrawColor(color);
    // The zone cells and the marks drawn later take their alpha from their colour.
    const KivVec4 blending = m_cShaders.GetUniform(UNIFORM_BLENDING);
    m_cShaders.SetComponent(UNIFORM_BLENDING, 1, color.w);
    solid->Bind();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    DrawGeometry(pass, batches);
    m_cShaders.SetVector4(UNIFORM_BLENDING, blending);
}

const CShader* CModelRenderer::GetSolidProgram(ERenderPass pass) const
{
    return m_cModel.AreShadersUsable()
               ? m_cModel.GetShaderPrograms().GetStagePrograms(pass).m_pSolid
               : nullptr;
}
