// A zone on the screen, and in the ambient-occlusion pass.

#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "nodes/ImmediateBufferSet.h"
#include "zone/ZoneNode.h"

using enum SZoneSlot::E;

// A zone outside the model answers with no asset, so the filter in FillBuffers and the batch in
// CollectPickGeometry see it as having no material, even if its list names one.
int CZoneNode::GetDrawnMaterial() const
{
    return IsPartOfModel() ? GetMaterial() : c_iNoAsset;
}

// Outlines and meshes that are not part of the model count as guides. They disappear while
// occlusion is computed or rendered and in screenshots, when a placed and shown zone has to be
// part of the model to remain.
bool CZoneNode::IsDrawn() const
{
    const SAoRun& occlusion = GetModel()->GetAoRun();
    const bool showsGuides =
        !occlusion.m_bCompute && !occlusion.m_bRender && !KivSysApp::Get().IsRenderingScreenshot();
    return IsPlaced() && IsShown() && (showsGuides || IsPartOfModel());
}

void CZoneNode::CollectPickGeometry(const SBatchRequest& request)
{
    // With meshes placed, a level without a skin gives null and nothing is added. The outline is
    // one skin that serves whatever level is asked for.
    CSkin* const skin = m_bMeshesPlaced ? FindSkin(request.m_iLod) : &m_cOutline;
    if (!skin || !IsDrawn() || (request.m_bSelectedOnly && !IsHighlighted()))
    {
        return;
    }

    // A request for the selection alone leaves the attributes on the skin as they are.
    if (!request.m_bSelectedOnly)
    {
        SetSkinAttributes(*skin);
    }
    GetModel()->AddToRenderBatch(
        {.m_ePass = m_bMeshesPlaced ? GetMeshPass() : ERenderPass::Outlines,
         .m_iLod = request.m_iLod,
         .m_iThread = request.m_iThread,
         .m_iMaterial = GetDrawnMaterial(),
         .m_pSkin = skin});
}

void CZoneNode::BindPassMaterial(ERenderPass pass, int /*lod*/)
{
    // A mesh with wind is batched for the Branches pass by GetMeshPass, so nothing is bound for it
    // here. An outline in this pass binds neither slot nor asset.
    if (pass == ERenderPass::Zones)
    {
        m_bMeshesPlaced ? GetModel()->BindMaterial(Meshes, GetMaterial())
                        : GetModel()->BindMaterial(c_iNoSlot, c_iNoAsset);
    }
}

// This and CollectHintGeometry share one zone between them: ApplyWind decides which of the two
// fills the buffers, so a zone is not added twice when both run. The base class is called in
// either case.
void CZoneNode::CollectBranchGeometry(const SGeometryRequest& request)
{
    if (IsOn(ApplyWind))
    {
        FillBuffers(request, true);
    }
    CNode::CollectBranchGeometry(request);
}

void CZoneNode::CollectHintGeometry(const SGeometryRequest& request)
{
    if (!IsOn(ApplyWind))
    {
        FillBuffers(request, false);
    }
    CNode::CollectHintGeometry(request);
}

// The screenshot test comes before the occlusion test, so a screenshot taken during an occlusion
// run follows the screenshot's rule. During occlusion alone, a mesh with wind needs to be placed,
// while a still zone has to be part of the model.
bool CZoneNode::AreLinesDrawn(bool withWind) const
{
    if (!IsPlaced() || !IsShown())
    {
        return false;
    }
    if (KivSysApp::Get().IsRenderingScreenshot())
    {
        return IsPartOfModel();
    }
    const SAoRun& occlusion = GetModel()->GetAoRun();
    if (occlusion.m_bCompute || occlusion.m_bRender)
    {
        return withWind ? m_bMeshesPlaced : IsPartOfModel();
    }
    return true;
}

void CZoneNode::FillBuffers(const SGeometryRequest& request, bool withWind) const
{
    SImmediateBufferSet* const buffers = ChooseBuffers(request);
    if (!buffers || !AreLinesDrawn(withWind) || !(GetModel()->GetDrawFlags() & DRAW_ZONES))
    {
        return;
    }

    const CSkin* const skin = FindSkin(request.m_iLod);
    // An outline is added whatever material the request filters by. A mesh has to have a skin at
    // this level and a material that the request accepts.
    if (!m_bMeshesPlaced)
    {
        AddOutline(*buffers);
    }
    else if (skin && request.AcceptsMaterial(GetDrawnMaterial()))
    {
        skin->FillBatch(&buffers->m_cSurfaces);
    }
}

void CZoneNode::AddOutline(SImmediateBufferSet& buffers) const
{
    const auto getEnd = [this](int index)
    { return m_cOutline.GetModelPosition(m_cOutline.GetIndex(index)); };

    const float alpha = GetMarkerAlpha();
    // The indices come in pairs, one pair for each line: 8 indices give 4 lines, from 0 to 1, 2 to
    // 3 and so on. Their number must stay even, as the loop reads first + 1 without a test.
    for (int first = 0; first < m_cOutline.GetIndexCount(); first += 2)
    {
        buffers.AddMarkerLine(getEnd(first), getEnd(first + 1), alpha);
    }
}

void CZoneNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    if (!request.m_bMainBranchesOnly && IsPlaced() && IsShown() &&
        (request.m_bUnselectedToo || IsHighlighted()))
    {
        m_bMeshesPlaced ? AddVertexMarkers(request) : AddOutline(*request.m_pBuffers);
    }
    CNode::CollectNodeMarkers(request);
}

void CZoneNode::AddVertexMarkers(const SMarkerRequest& request) const
{
    // Markers of a mesh with wind go to the main buffers with each vertex's wind data, so that
    // they can move with the mesh. The others go to the still buffers if the request has them,
    // with zero wind data.
    const bool sways = IsOn(ApplyWind);
    SImmediateBufferSet& buffers =
        sways || !request.m_pStillBuffers ? *request.m_pBuffers : *request.m_pStillBuffers;

    const float alpha = GetMarkerAlpha();
    const CSkin* const skin = FindSkin(request.m_iLod);
    // The skin is tested in the loop condition, so a level without one adds no points.
    for (int index = 0; skin && index < skin->GetVertexCount(); ++index)
    {
        buffers.AddMarkerPoint(skin->GetModelPosition(index), alpha,
                               sways ? skin->GetVertex(index).m_vWindBranch : KivVec4());
    }
}

void CZoneNode::DrawOverlay(bool recurse, int lod)
{
    const CSkin* const skin = FindSkin(lod);
    if (skin && IsPlaced() && IsShown() && IsHighlighted() &&
        (GetModel()->GetDrawFlags() & DRAW_NORMALS))
    {
        // The frames scale with the zone: a box whose longest side is 20 gets frames of 1.5.
        skin->DrawVertexFrames(0.075f * GetBoundingBox().GetLongestSide(), true);
    }
    if (recurse)
    {
        CNode::DrawOverlay(recurse, lod);
    }
}

SOcclusionParams CZoneNode::GetAmbientOcclusionParams() const
{
    return {Value(OcclusionOffset).GetFloat(), Value(OcclusionContrast).GetFloat(),
            Value(OcclusionMin).GetFloat(), Value(OcclusionMax).GetFloat()};
}

// Sampling and reading back both ask this, and must get the same answer in one run, because
// results are matched to vertices by order alone.
bool CZoneNode::TakesOcclusion(int lod, uint32_t mask) const
{
    return (mask & OCCLUDE_ZONES) && IsPartOfModel() && FindSkin(lod) && IsActive();
}

void CZoneNode::CollectGeometryFlags(SOcclusionSamples& samples) const
{
    // The base class goes first here and in CollectGeometryInfo. Changing the order in one of them
    // would give results to the wrong vertices.
    CNode::CollectGeometryFlags(samples);
    if (TakesOcclusion(samples.m_iLod, samples.m_uiMask))
    {
        // TakesOcclusion has found a skin at this level, so the index is in range.
        const CSkin& skin = m_vSkins[samples.m_iLod];
        const bool twoSided = GetModel()->GetAssets().AreBackFacesVisible(GetMaterial());
        for (int index = 0; index < skin.GetVertexCount(); ++index)
        {
            samples.Add(skin.GetModelPosition(index), skin.GetVertex(index).m_vNormal, twoSided);
        }
    }
}

void CZoneNode::CollectGeometryInfo(SOcclusionResults& results)
{
    CNode::CollectGeometryInfo(results);
    if (TakesOcclusion(results.m_iLod, results.m_uiMask))
    {
        for (SSkinVertexExtra& extra : m_vSkins[results.m_iLod].GetExtras())
        {
            // Take has no index, so there must be one extra for each vertex sampled, in the same
            // order.
            extra.m_sOcclusion = results.Take();
        }
    }
}
