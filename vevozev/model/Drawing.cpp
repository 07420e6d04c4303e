// The model's render batches, and the drawing operations that it hands to its renderer.

#include "assets/Assets.h"
#include "generation/ForceObject.h"
#include "gl/Gl.h"
#include "model/ModelRenderer.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"
#include "wind/Fan.h"

#include <omp.h>

// Fills one of two batch sets, everything or the selection alone, from the nodes that the tree
// lists. Only the dirty flag of the set that was filled is cleared, so the other one still gets
// its own rebuild.
void CTreeModel::RebuildRenderBatches(int lod, bool selectionPass)
{
    // Without a root the list stays empty, and the fill still begins and ends, so the dirty flag
    // and the statistics are brought up to date all the same.
    std::vector<CNode*> nodes;
    if (m_pRootNode)
    {
        m_pRootNode->ListBatchNodes(nodes, m_sSelection.m_bHasCage);
    }

    // The work is cut into slices rather than left to the threads, and the slice number is what
    // goes out as `m_iThread`. Each number is thus used by one loop iteration, even if OpenMP
    // grants fewer threads than the maximum.
    const int slices = omp_get_max_threads();
    m_pBatches->BeginFill(selectionPass ? EBatchSet::Selected : EBatchSet::All, slices,
                          selectionPass && m_sDraw.m_eSelectionStyle == ESelectionStyle::Box);
#pragma omp parallel for schedule(static)
    for (int slice = 0; slice < slices; ++slice)
    {
        // Neighbouring slices share a bound, so no node is missed or taken twice: 10 nodes in 4
        // slices give 0-2, 2-5, 5-7 and 7-10, each without its end. With fewer nodes than slices,
        // some slices are empty.
        const size_t end = nodes.size() * (slice + 1) / slices;
        for (size_t i = nodes.size() * slice / slices; i < end; ++i)
        {
            nodes[i]->CollectPickGeometry(
                {.m_iLod = lod, .m_iThread = slice, .m_bSelectedOnly = selectionPass});
        }
    }
    // The parallel loop ends with a barrier, so every slice has finished adding by now.
    m_pBatches->EndFill();

    (selectionPass ? m_sDraw.m_bSelectionBatchesDirty : m_sDraw.m_bLodBatchesDirty) = false;
    UpdateStatistics();
}

void CTreeModel::AddToRenderBatch(const SRenderBatchRequest& request)
{
    m_pBatches->Add(request);
}

// Measures both sets again, whichever was rebuilt. The forces add their share before the bounding
// box is taken from the total.
void CTreeModel::UpdateStatistics()
{
    m_sStatistics = m_pBatches->Measure(EBatchSet::All, GetDrawFlags());
    m_sStatisticsSelected = m_pBatches->Measure(EBatchSet::Selected, GetDrawFlags());
    for (CForceObject* force : GetForces())
    {
        force->AddStatistics(m_sStatistics, m_sStatisticsSelected);
    }

    SetBoundingBox(m_sStatistics.m_cBounds);
    m_pFan->ComputeWindParams(*m_pWindState);
}

void CTreeModel::InitializeGL()
{
    // The OpenGL functions can be called only once their entry points are loaded, so this precedes
    // the assets and the shaders.
    InitializeGlEntryPoints();
    m_pAssets->InitializeGL();
    LoadShaders();
}

void CTreeModel::PrepareLightForDraw()
{
    // A requested reload is served ahead of the light, which is then prepared with the new
    // shaders.
    if (m_sDraw.m_bReloadShaders)
    {
        LoadShaders();
    }
    m_pRenderer->PrepareLight();
}

bool CTreeModel::WantsShadowMap() const
{
    return m_pRenderer->WantsShadowMap();
}

void CTreeModel::RenderShadowMap(
    const std::function<void(const SViewRecord& lightView)>& drawCasters)
{
    m_pRenderer->RenderShadowMap(drawCasters);
}

const KivBox& CTreeModel::GetShadowExtents() const
{
    return m_pRenderer->GetShadowExtents();
}

void CTreeModel::Draw(int /*screenSize*/, bool /*culled*/, const SViewRecord& view)
{
    m_pRenderer->Draw(view);
    // While this flag is set, `ServeRequestsBeforeCompute` keeps asking for another redraw. A
    // finished draw ends that.
    m_bComputedThisFrame = false;
}

void CTreeModel::BindFrameUniforms(const SViewRecord& view)
{
    m_pRenderer->BindFrameUniforms(view);
}

void CTreeModel::UpdateWindUniforms(bool noWind)
{
    m_pRenderer->UpdateWindUniforms(noWind);
}

void CTreeModel::BindStageProgram(ERenderPass pass, bool pick, bool solid)
{
    m_pRenderer->BindStageProgram(pass, pick, solid);
}

void CTreeModel::UnbindStageProgram()
{
    CShader::Unbind();
}

bool CTreeModel::BindMaterial(int slot, int material)
{
    return m_pAssets->BindMaterialTexture(slot, material, GetDrawFlags(), GetShaderManager());
}

void CTreeModel::SetDrawColor(const KivVec4& color)
{
    m_pRenderer->SetDrawColor(color);
}

void CTreeModel::BeginMeshShader(int material, const KivMatrix4& objectMatrix, const KivVec4* color)
{
    m_pRenderer->BeginMeshShader(material, objectMatrix, color);
}

void CTreeModel::EndMeshShader()
{
    m_pRenderer->EndMeshShader();
}

void CTreeModel::BeginMaterialShader(SColorSet& colors, const KivVec3& cameraPosition)
{
    m_pRenderer->BeginMaterialShader(colors, cameraPosition);
}

void CTreeModel::EndMaterialShader()
{
    // Leaves alone whatever the caller bound while the preview had no program of ours.
    if (AreShadersUsable())
    {
        CShader::Unbind();
    }
}
