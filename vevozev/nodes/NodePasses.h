#pragma once

#include "nodes/RenderPass.h"

class CTreeModel;

/// The passes in which a single node may have geometry, in the order in which it draws them.
inline constexpr ERenderPass c_aePassesOfANode[] = {
    ERenderPass::Zones,       ERenderPass::Branches,   ERenderPass::SubDivBranches,
    ERenderPass::Caps,        ERenderPass::SubDivCaps, ERenderPass::Fronds,
    ERenderPass::LeafCards1,  ERenderPass::LeafCards2, ERenderPass::LeafMeshes1,
    ERenderPass::LeafMeshes2, ERenderPass::Proxies};

bool IsBuiltOfQuads(const CTreeModel& model, ERenderPass pass);
