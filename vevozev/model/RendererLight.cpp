// CModelRenderer: the light of a frame, and its shadow map.

#include "assets/Assets.h"
#include "core/KivScopedValue.h"
#include "generation/ForceObject.h"
#include "model/ModelRenderer.h"
#include "model/TreeModel.h"
#include "scene/KivLight.h"
#include "scene/ViewRecord.h"

namespace
{

// A single such force object makes DescribeShadowSource give up, so the shadow map is not kept
// from one frame to the next.
bool CastsShadow(const CForceObject* force)
{
    return force->IsIncludedMesh() && !force->IsHidden();
}

// The pending update comes before the matrix is read, so the direction is of this frame. It is the
// light's third matrix row, reversed and brought to unit length.
SShaderLighting DescribeLight(KivLight& light)
{
    light.UpdateIfPending();
    return {
        .m_vecDirection = -light.ComputeWorldMatrix().GetRow(2).Normalized(),
        .m_vecAmbient = light.GetAmbient(),
        .m_vecDiffuse = light.GetDiffuse(),
        .m_vecSpecular = light.GetSpecular(),
        .m_fScalar = light.GetScalar(),
    };
}

} // namespace

// Decides whether the map drawn earlier still fits this frame. If not, what has to be drawn is
// left in the pending members for RenderShadowMap. The lighting is stored first because
// DescribeShadowSource reads its direction.
void CModelRenderer::PrepareLight()
{
    m_cShaders.m_sLighting = DescribeLight(*m_cModel.GetLight());
    m_cPendingCasters = {};
    m_oPendingSource.reset();
    if (!m_cModel.AreShadersUsable())
    {
        m_cShadowExtents = {};
        return;
    }

    const KivBox casters = ShowsShadows() ? MeasureShadowCasters() : KivBox();
    std::optional<SShadowSource> source = DescribeShadowSource();
    // The leading test matters: two empty sources would compare equal, yet an empty one means that
    // the casters may move, so the map has to be drawn again.
    const bool isCurrent = source && source == m_oShadowSource && casters == m_cShadowExtents;
    if (!isCurrent)
    {
        // Until it is drawn again, the map shows nothing that belongs to this frame.
        m_cShadowExtents = {};
        m_oShadowSource.reset();
        m_cPendingCasters = casters;
        m_oPendingSource = std::move(source);
    }
    BindShadowMap();
}

void CModelRenderer::RenderShadowMap(const CShadowMap::DrawCasters& drawCasters)
{
    if (!WantsShadowMap())
    {
        return;
    }

    {
        // Set before BindShadowMap, which then puts the white texture in the map's unit while the
        // map is drawn into. The scope ends before the last BindShadowMap, which may then bind the
        // finished map.
        const KivScopedValue shadowPass(m_sDraw.m_bShadowPass, true);
        BindShadowMap();
        const auto draw = [&](const SViewRecord& lightView)
        {
            m_sDraw.m_mShadow = m_cShadowMap.GetMatrix();
            drawCasters(lightView);
        };
        // Extents and source are taken over only on success. After a failure both stay cleared, so
        // surfaces get the white texture and the next PrepareLight asks for the map again.
        if (m_cShadowMap.Render(m_cPendingCasters, m_cShaders.m_sLighting.m_vecDirection, draw))
        {
            m_cShadowExtents = m_cPendingCasters;
            m_oShadowSource = std::move(m_oPendingSource);
        }
    }
    m_cPendingCasters = {};
    m_oPendingSource.reset();
    BindShadowMap();
}

bool CModelRenderer::ShowsShadows() const
{
    // A capture records what a surface is like, whatever stands in front of it.
    const CAssets& assets = m_cModel.GetAssets();
    const ERenderMode mode = m_sDraw.m_eRenderMode;
    return (mode == ERenderMode::Realistic || mode == ERenderMode::Untextured) &&
           !assets.m_bSpecularCapture && !assets.m_bTransmissionCapture;
}

// Joins the bounds of the batches shown under the current draw flags with those the force objects
// report. The statistics of the selection are demanded by the call and then dropped.
KivBox CModelRenderer::MeasureShadowCasters() const
{
    KivBox box =
        m_cModel.GetRenderBatches().Measure(EBatchSet::All, m_sDraw.m_uiDrawFlags).m_cBounds;
    SRenderStatistics meshes;
    SRenderStatistics selected;
    for (CForceObject* force : m_cModel.GetForces())
    {
        force->AddStatistics(meshes, selected);
    }
    box.Extend(meshes.m_cBounds);
    return box;
}

// Gathers what the map depends on besides the extents, for PrepareLight to compare with the source
// of the last map drawn.
std::optional<CModelRenderer::SShadowSource> CModelRenderer::DescribeShadowSource() const
{
    // These move without the batches changing.
    if (m_cModel.IsWindOn() || std::ranges::any_of(m_cModel.GetForces(), CastsShadow))
    {
        return std::nullopt;
    }

    const CBatchTable& batches = m_cModel.GetRenderBatches();
    SShadowSource source{.m_uiBatchRevision = batches.GetRevision(),
                         .m_uiDrawFlags = m_sDraw.m_uiDrawFlags,
                         .m_vecLightDirection = m_cShaders.m_sLighting.m_vecDirection};
    const CAssets& assets = m_cModel.GetAssets();
    for (const auto& [key, list] : batches.GetDrawList(EBatchSet::All))
    {
        if (const SMaterial* material = assets.GetMaterial(key.m_iMaterial))
        {
            const STextureLayer& diffuse = material->Layers[LAYER_DIFFUSE];
            const SColorSet& colors = assets.GetColorSet(material->ColorID);
            // Whatever can change a caster's outline without a new batch revision: texture, alpha
            // scale and culling. A diffuse layer that is not drawn counts as texture 0.
            source.m_vCutouts.push_back({diffuse.IsDrawn() ? diffuse.Texture.GetGlName() : 0,
                                         colors.DiffuseAlphaScalar, colors.Culling});
        }
    }
    return source;
}

void CModelRenderer::BindShadowMap() const
{
    // The map must not be read while it is being drawn.
    const bool inUse = m_cShadowExtents.IsValid() && !m_sDraw.m_bShadowPass;
    const uint32_t white = m_cModel.GetAssets().GetDefaultTextures()[EDefaultTexture::White];
    CShaderManager::SetTexture(inUse ? m_cShadowMap.GetTexture() : white, UNIT_SHADOW);
    // A capture has no shadow map, and its frame puts its own light there.
    if (!IsCapture())
    {
        m_cShaders.SetMatrix(UNIFORM_LIGHT_MATRIX, m_sDraw.m_mShadow);
    }
    m_cShaders.SetFloat3(UNIFORM_SHADOW, inUse ? 1.0f : 0.0f, 1.0f / CShadowMap::c_iSize,
                         m_cShadowMap.GetTexelSize());
}
