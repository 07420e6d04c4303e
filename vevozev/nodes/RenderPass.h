#pragma once

#include <cstdint>

/// The kinds of geometry that are batched and drawn together, in drawing order.
enum class ERenderPass
{
    Branches,
    SubDivBranches,
    Caps,
    SubDivCaps,
    Fronds,
    LeafCards1, ///< The digit is the wind group.
    LeafMeshes1,
    LeafCards2,
    LeafMeshes2,
    Meshes,
    Hints,
    Normals,
    Bones,
    Zones,
    Outlines, ///< Lines: the rim of a zone and the ring of the root.
    Proxies,
    Unused
};

inline constexpr int c_iRenderPassCount = static_cast<int>(ERenderPass::Unused) + 1;

/// The bits of the model's draw flags, which documents store as one word.
enum EDrawFlag : uint32_t
{
    // What the user chose to see
    DRAW_LEAF_CARDS = 0x1,
    DRAW_LEAF_MESHES = 0x2,
    DRAW_BRANCHES = 0x4, ///< With their caps.
    DRAW_FRONDS = 0x8,
    DRAW_MESHES = 0x10,
    DRAW_BONES = 0x20,
    DRAW_FRAME = 0x40, ///< Spine lines and leaf markers.
    DRAW_HINTS = 0x80,
    DRAW_NORMALS = 0x100,
    DRAW_ZONES = 0x200, ///< With the ring of the root.
    DRAW_PROXIES = 0x400,
    DRAW_CAGES = 0x100000,

    // Derived from the render mode at every frame
    DRAW_SHADERS = 0x800,
    DRAW_WIREFRAME = 0x1000,
    DRAW_TEXTURES = 0x2000,
    DRAW_OCCLUSION = 0x4000,
    DRAW_LIGHTING = 0x8000,
    DRAW_OVERDRAW = 0x20000,
    DRAW_NORMAL_COLORS = 0x40000
};

/// The flag that shows a pass.
constexpr EDrawFlag GetDrawFlag(ERenderPass pass)
{
    constexpr EDrawFlag flags[c_iRenderPassCount] = {
        DRAW_BRANCHES,   DRAW_BRANCHES,    DRAW_BRANCHES,   DRAW_BRANCHES,    DRAW_FRONDS,
        DRAW_LEAF_CARDS, DRAW_LEAF_MESHES, DRAW_LEAF_CARDS, DRAW_LEAF_MESHES, DRAW_MESHES,
        DRAW_HINTS,      DRAW_NORMALS,     DRAW_BONES,      DRAW_ZONES,       DRAW_ZONES,
        DRAW_PROXIES,    DRAW_LEAF_MESHES};
    return flags[static_cast<int>(pass)];
}

/// 1 or 2 for the leaf passes, 0 for all others.
constexpr int GetWindGroup(ERenderPass pass)
{
    if (pass == ERenderPass::LeafCards1 || pass == ERenderPass::LeafMeshes1)
    {
        return 1;
    }
    return pass == ERenderPass::LeafCards2 || pass == ERenderPass::LeafMeshes2 ? 2 : 0;
}
