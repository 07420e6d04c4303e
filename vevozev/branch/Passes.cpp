// A branch's skins on their way to the screen: in the model's batches, or on their own.

#include "branch/SpineNode.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ImmediateBufferSet.h"

using enum SSpineSlot::E;

namespace
{

/// None when the node is not to be seen.
std::span<const SSpinePart> GetShownParts(const CSpineNode& node, int lod)
{
    // The level is checked before it is used as an index, so a caller may pass one that the node
    // lacks, -1 included. It then gets an empty span, and loops over the parts do nothing.
    if (!node.IsActive() || lod < 0 || lod >= std::ssize(node.GetLods()))
    {
        return {};
    }
    // The span only views the level's vector of parts, so it must not be kept across anything that
    // resizes them.
    return node.GetLods()[lod].m_vParts;
}

CSkin* GetBranchSkin(const SSpinePart& part)
{
    return part.m_pBranchSkin.get();
}

// `getSkin` may be a plain function or a pointer to a member function, since `std::invoke` calls
// either with the part.
template <typename TGetSkin>
void FillBuffers(std::span<const SSpinePart> parts, TGetSkin getSkin, SImmediateBufferSet* buffers)
{
    for (const SSpinePart& part : parts)
    {
        const CSkin* const skin = std::invoke(getSkin, part);
        // A part may lack the kind of skin asked for, and there may be no buffers to fill. Either
        // case passes quietly.
        if (skin && buffers)
        {
            skin->FillBatch(&buffers->m_cSurfaces);
        }
    }
}

/// Leaf style alone decides: without fronds there are no frond skins to place.
bool IsLeafStyle(const CSpineNode& node)
{
    return node.Value(GeometryLeafStyleFronds).GetBool();
}

ERenderPass GetFrondPass(const CSpineNode& node)
{
    // The collecting, picking and binding methods all take the fronds' pass from here, so that
    // they agree on it. Wind group 0 gives the first pass of leaf meshes, and every other number
    // the second.
    if (!IsLeafStyle(node))
    {
        return ERenderPass::Fronds;
    }
    return node.Value(WindGroup).GetInt() == 0 ? ERenderPass::LeafMeshes1
                                               : ERenderPass::LeafMeshes2;
}

} // namespace

// The material filter holds back only this node's own skins. `CNode`'s version runs whatever the
// filter says, here and in the other collecting methods below.
void CSpineNode::CollectBranchGeometry(const SGeometryRequest& request)
{
    if (request.AcceptsMaterial(m_sMaterials.m_iBranch))
    {
        FillBuffers(GetShownParts(*this, request.m_iLod), GetBranchSkin, ChooseBuffers(request));
    }
    CNode::CollectBranchGeometry(request);
}

void CSpineNode::CollectCapGeometry(const SGeometryRequest& request)
{
    if (request.AcceptsMaterial(m_sMaterials.m_iCap))
    {
        FillBuffers(GetShownParts(*this, request.m_iLod), &SSpinePart::GetCapSkin,
                    ChooseBuffers(request));
    }
    CNode::CollectCapGeometry(request);
}

void CSpineNode::CollectFrondGeometry(const SGeometryRequest& request)
{
    // This test and the one in `CollectMeshGeometry` exclude each other by leaf style, so the same
    // frond geometry is not delivered by both.
    if (request.AcceptsMaterial(m_sMaterials.m_iFrond) && !IsLeafStyle(*this))
    {
        FillBuffers(GetShownParts(*this, request.m_iLod), &SSpinePart::GetFrondGeometry,
                    ChooseBuffers(request));
    }
    CNode::CollectFrondGeometry(request);
}

void CSpineNode::CollectMeshGeometry(const SGeometryRequest& request)
{
    // Leaf-style fronds also have to match the wind group of the request, otherwise they would
    // turn up in the requests for both groups.
    if (request.AcceptsMaterial(m_sMaterials.m_iFrond) && IsLeafStyle(*this) &&
        request.m_iWindGroup == GetWindGroup(GetFrondPass(*this)))
    {
        FillBuffers(GetShownParts(*this, request.m_iLod), &SSpinePart::GetFrondGeometry,
                    ChooseBuffers(request));
    }
    CNode::CollectMeshGeometry(request);
}

// Hands the parts to the model's render batches instead of filling buffers. A request for the
// selection alone skips a node that is not highlighted.
void CSpineNode::CollectPickGeometry(const SBatchRequest& request)
{
    if (request.m_bSelectedOnly && !IsHighlighted())
    {
        return;
    }

    const auto add = [&](ERenderPass pass, int material, CSkin* skin, int bones)
    {
        // The attributes are reset only when everything is drawn. A request for the selection
        // leaves them as they are.
        if (skin && !request.m_bSelectedOnly)
        {
            SetSkinAttributes(*skin, false);
        }
        // A missing skin is passed on as null rather than skipped, so the bones of a part without
        // any skin are still reported.
        GetModel()->AddToRenderBatch({.m_ePass = pass,
                                      .m_iLod = request.m_iLod,
                                      .m_iThread = request.m_iThread,
                                      .m_iMaterial = material,
                                      .m_pSkin = skin,
                                      .m_nBones = bones});
    };

    for (const SSpinePart& part : GetShownParts(*this, request.m_iLod))
    {
        // The bones are counted once, with the bark if there is any.
        const int bones = static_cast<int>(part.m_vBones.size());
        const bool hasBark = part.m_pBranchSkin != nullptr;
        // With 12 bones, a part with bark reports 12, 0 and 0 for its three entries, and one
        // without bark reports 0, 0 and 12.
        add(ERenderPass::Branches, m_sMaterials.m_iBranch, GetBranchSkin(part), bones);
        add(ERenderPass::Caps, m_sMaterials.m_iCap, part.GetCapSkin(), 0);
        add(GetFrondPass(*this), m_sMaterials.m_iFrond, part.GetFrondGeometry(),
            hasBark ? 0 : bones);
    }
}

// Binds at most one material a call, and only if the level has something to draw in that pass. The
// check for an empty level also guards the calls of `front` below.
void CSpineNode::BindPassMaterial(ERenderPass pass, int lod)
{
    if (lod < 0 || lod >= std::ssize(m_vLods) || m_vLods[lod].m_vParts.empty())
    {
        return;
    }
    const std::vector<SSpinePart>& parts = m_vLods[lod].m_vParts;
    const auto anyHas = [&](const auto member) {
        return std::ranges::any_of(parts, [&](const SSpinePart& part) { return !!(part.*member); });
    };
    // For bark the first part speaks for the whole level, while for caps one part that has any is
    // enough.
    if (pass == ERenderPass::Branches && parts.front().m_pBranchSkin)
    {
        GetModel()->BindMaterial(MaterialsBranch, m_sMaterials.m_iBranch);
    }
    else if (pass == ERenderPass::Caps && anyHas(&SSpinePart::m_pCap))
    {
        GetModel()->BindMaterial(MaterialsCap, m_sMaterials.m_iCap);
    }
    else if (pass == GetFrondPass(*this) &&
             (parts.front().m_pFrondMeshSkin || anyHas(&SSpinePart::m_pFrondSkin)))
    {
        // Leaf-style fronds draw in a pass of leaf meshes; a material dropped on them finds the
        // slot to change by what is bound there.
        GetModel()->BindMaterial(MaterialsFrond, m_sMaterials.m_iFrond);
    }
}

void CSpineNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    constexpr int lastMainLevel = 2;
    // With a limit of 2, a node whose generator is at level 3 gets no lines when only main
    // branches are wanted.
    const bool isWanted =
        (request.m_bUnselectedToo || IsHighlighted()) &&
        (!request.m_bMainBranchesOnly || GetGenerator()->GetLevel() <= lastMainLevel);
    for (const SSpinePart& part : GetShownParts(*this, request.m_iLod))
    {
        // Counting starts at 1 because each line needs the point before it. A path of n points
        // gives n - 1 lines, and an empty or single-point path gives none.
        for (size_t end = 1; isWanted && end < part.m_vPath.size(); ++end)
        {
            const SSpinePoint& from = part.m_vPath[end - 1];
            const SSpinePoint& to = part.m_vPath[end];
            request.m_pBuffers->AddMarkerLine(from.m_vPosition, to.m_vPosition, GetMarkerAlpha(),
                                              from.m_vWind, to.m_vWind);
        }
    }
    CNode::CollectNodeMarkers(request);
}
