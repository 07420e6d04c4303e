// A proxy on the screen, with its handles.

#include "model/TreeModel.h"
#include "nodes/ImmediateBufferSet.h"
#include "zone/HandleMaker.h"
#include "zone/ProxyNode.h"

void CProxyNode::CollectProxyGeometry(const SGeometryRequest& request)
{
    SImmediateBufferSet* const buffers = ChooseBuffers(request);
    // ChooseBuffers can give null, and then nothing is collected.
    if (buffers && IsDrawn() && request.AcceptsMaterial(GetMaterial()))
    {
        m_cSkin.FillBatch(&buffers->m_cSurfaces);
    }
}

void CProxyNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    // Unselected proxies get a marker only if the request wants them too.
    if (request.m_bMainBranchesOnly || !IsDrawn() || !(request.m_bUnselectedToo || IsHighlighted()))
    {
        return;
    }

    // The still buffers win when the request has them; otherwise m_pBuffers must be set, as it is
    // not checked.
    SImmediateBufferSet& buffers =
        request.m_pStillBuffers ? *request.m_pStillBuffers : *request.m_pBuffers;
    if (m_bShowsMesh)
    {
        buffers.AddMarkerPoint(m_vecPosition, GetMarkerAlpha());
    }
    else
    {
        // The line is the spike's axis: it ends at the point where BuildSpike puts the tip.
        buffers.AddMarkerLine(m_vecPosition, m_vecPosition + m_matFrame[2] * m_fHeight,
                              GetMarkerAlpha());
    }
}

void CProxyNode::CollectPickGeometry(const SBatchRequest& request)
{
    if (!IsDrawn() || (request.m_bSelectedOnly && !IsHighlighted()))
    {
        return;
    }

    if (!request.m_bSelectedOnly)
    {
        m_cSkin.SetAttributes(true, {}, GetBoundingBox(), false);
    }
    GetModel()->AddToRenderBatch({.m_ePass = ERenderPass::Proxies,
                                  .m_iLod = request.m_iLod,
                                  .m_iThread = request.m_iThread,
                                  .m_iMaterial = GetMaterial(),
                                  .m_pSkin = &m_cSkin,
                                  .m_nProxies = 1});
}

void CProxyNode::DrawOverlay(bool /*recurse*/, int /*lod*/)
{
    if (IsDrawn() && IsHighlighted() && (GetModel()->GetDrawFlags() & DRAW_NORMALS))
    {
        // A quarter of the height, so a height of 20 gives a length of 5. BuildSkin sets m_fHeight
        // for a shown mesh as well.
        m_cSkin.DrawVertexFrames(0.25f * m_fHeight);
    }
}

void CProxyNode::BindPassMaterial(ERenderPass pass, int /*lod*/)
{
    // The same pass under which CollectPickGeometry adds the skin.
    if (pass == ERenderPass::Proxies)
    {
        GetModel()->BindMaterial(SProxySlot::Mesh, GetMaterial());
    }
}

void CProxyNode::CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles)
{
    CNode::CollectManipulatorHandles(handles);
    std::ranges::move(MakeHandles(), std::back_inserter(handles));
    // These handles are fresh, so BuildManipulatorHandles has nothing to reshape until the flag is
    // set again.
    m_bComputed = false;
}

void CProxyNode::BuildManipulatorHandles(std::vector<SManipulatorHandle>& handles)
{
    if (!m_bComputed)
    {
        return;
    }
    // Old and new handles are matched by their place in the list alone, so MakeHandles has to keep
    // its order. If a handle is missing, the return leaves m_bComputed set and the next call tries
    // again.
    for (int offset = 0; const SManipulatorHandle& fresh : MakeHandles())
    {
        SManipulatorHandle* const handle = GetHandle(handles, offset++);
        if (!handle)
        {
            return;
        }
        ReshapeHandle(*handle, fresh);
    }
    m_bComputed = false;
}

std::vector<SManipulatorHandle> CProxyNode::MakeHandles()
{
    constexpr float dragForSize = 100.0f;

    const CTreeModel& model = *GetModel();
    // An even revision gives no handles, and neither does a proxy without edits.
    if (!GetEdits() || model.GetDrawState().m_nHandleRevision % 2 == 0)
    {
        return {};
    }

    const std::optional<SChildFrame> base = FindFrameOnParent();
    // Without a frame on the parent, the proxy's own frame has to serve.
    const KivMatrix3& frame = base ? base->m_matFrame : m_matFrame;
    // Follows the collision radius within limits set by the tree: for a tree of size 100 it stays
    // between 2 and 5, so a radius of 60 gives 3 and a radius of 0 still gives 2.
    const float size =
        Clamp(0.05f * m_fCollisionRadius, 0.02f * model.GetTreeSize(), 0.05f * model.GetTreeSize());

    SHandleMaker maker{{size * model.GetDrawState().m_fHandleScale}, this, m_vecPosition};
    maker.AddRing(EHandleKind::RingWithDisc, frame,
                  GetLinkedProperty(*this, SProxySlot::UpRotation));
    maker.AddOffsetArrows(frame);
    // Points away from the three axes, so that it does not lie on an offset arrow.
    maker.AddArrow(Turned(frame, 45.0f, 45.0f), GetEdits()->m_pSizeScalar, dragForSize);
    // A member of a local object is not moved implicitly on return; without the move the list
    // would be copied.
    return std::move(maker.m_vHandles);
}
