// A leaf's skins on their way to the screen, and what can be drawn over it to inspect it.

#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "leaf/LeafNode.h"
#include "model/TreeModel.h"
#include "nodes/ImmediateBufferSet.h"

using enum SLeafSlot::E;

namespace
{

// Magenta for the sky anchor and orange for the lighting reference, so the two crosses can be told
// apart when both are drawn.
constexpr KivVec4 c_vecSkyAnchorColor{1.0f, 0.25f, 1.0f, 0.5f};
constexpr KivVec4 c_vecLightingReferenceColor{1.0f, 0.5f, 0.0f, 0.5f};

// Draws three lines through the center, each twice the reach long, and a point on top. For a leaf
// 4 wide DrawAnchors passes a reach of 0.2, which gives lines of 0.4.
void DrawCross(const KivVec3& center, float reach, const KivVec4& color)
{
    GlColor(color);
    {
        // Lives in a block of its own so that the lines are ended before the points begin; OpenGL
        // does not allow one primitive inside another.
        const KivGlPrimitiveGuard lines(GL_LINES);
        for (const KivVec3& axis : {c_vecUnitX, c_vecUnitY, c_vecUnitZ})
        {
            GlVertex(center - axis * reach);
            GlVertex(center + axis * reach);
        }
    }
    const KivGlPrimitiveGuard points(GL_POINTS);
    GlVertex(center);
}

void DrawAnchors(const CLeafNode& leaf)
{
    // The viewport bit covers the depth range, and the other two cover the line width and point
    // size, so all three changes below are undone on return.
    const KivGlAttribGuard state(GL_VIEWPORT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    // Puts everything at the nearest depth, so that the crosses show through the leaves and
    // branches in front of them.
    glDepthRange(0.0, 0.0);
    glLineWidth(2.0f);
    glPointSize(8.0f);

    const float reach = 0.05f * leaf.GetWidth();
    // The sky anchor is shown only for meshes with the sky sensitive orientation; cards have none
    // to show.
    if (leaf.GetMeshAsset() != c_iNoAsset &&
        leaf.GetChoice<ELeafOrientation>(MeshOrientation) == ELeafOrientation::SkySensitive)
    {
        DrawCross(leaf.GetAnatomicalAnchor(1.0f - leaf.Value(SensitivityParent).GetFloat()), reach,
                  c_vecSkyAnchorColor);
    }
    // Empty when the ancestor can't supply a frame, and then there is no cross to draw.
    if (const std::optional<KivVec3> reference = leaf.GetGlobalLightingReference())
    {
        DrawCross(*reference, reach, c_vecLightingReferenceColor);
    }
}

} // namespace

// Picks one of four passes from the wind group and from whether the leaf faces the camera.
// FillBuffers and BindPassMaterial get their wind group from this result, so they stay in
// agreement with it.
ERenderPass CLeafNode::GetPass() const
{
    using enum ERenderPass;
    if (Value(WindGroup).GetInt() == 0)
    {
        return m_bCameraFacing ? LeafCards1 : LeafMeshes1;
    }
    return m_bCameraFacing ? LeafCards2 : LeafMeshes2;
}

void CLeafNode::CollectPickGeometry(const SBatchRequest& request)
{
    CSkin* const skin = GetSkin(request.m_iLod);
    if (!skin || !IsDrawable() || (request.m_bSelectedOnly && !IsHighlighted()))
    {
        return;
    }
    // A request for the selection alone leaves the skin's attributes as they are.
    if (!request.m_bSelectedOnly)
    {
        SetSkinAttributes(*skin);
    }
    GetModel()->AddToRenderBatch({.m_ePass = GetPass(),
                                  .m_iLod = request.m_iLod,
                                  .m_iThread = request.m_iThread,
                                  .m_iMaterial = GetMaterial(),
                                  .m_pSkin = skin});
}

// Together with CollectLeafCardGeometry this splits the leaves by m_bCameraFacing, so a leaf fills
// buffers in exactly one of the two.
void CLeafNode::CollectMeshGeometry(const SGeometryRequest& request)
{
    if (!m_bCameraFacing)
    {
        FillBuffers(request);
    }
}

void CLeafNode::CollectLeafCardGeometry(const SGeometryRequest& request)
{
    if (m_bCameraFacing)
    {
        FillBuffers(request);
    }
}

void CLeafNode::FillBuffers(const SGeometryRequest& request) const
{
    const CSkin* const skin = GetSkin(request.m_iLod);
    if (skin && IsDrawable() && request.m_iWindGroup == GetWindGroup(GetPass()) &&
        request.AcceptsMaterial(GetMaterial()))
    {
        // With no buffers to choose, the leaf adds nothing to this request.
        if (SImmediateBufferSet* const buffers = ChooseBuffers(request))
        {
            skin->FillBatch(&buffers->m_cSurfaces);
        }
    }
}

void CLeafNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    const CSkin* const skin = GetSkin(request.m_iLod);
    // The check for vertices has to come before the wind is read from vertex 0.
    if (skin && skin->HasVertices() && IsDrawable() && !request.m_bMainBranchesOnly &&
        (request.m_bUnselectedToo || IsHighlighted()))
    {
        const KivVec4& wind = skin->GetVertex(0).m_vWindBranch;
        request.m_pBuffers->AddMarkerLine(m_vLeafPosition, m_vLeafPosition, GetMarkerAlpha(), wind,
                                          wind);
        request.m_pBuffers->AddMarkerPoint(m_vLeafPosition, GetMarkerAlpha(), wind);
    }
}

void CLeafNode::BindPassMaterial(ERenderPass pass, int lod)
{
    // Compares wind groups and not passes, so a leaf binds its material in both the card and the
    // mesh pass of its group.
    if (GetWindGroup(pass) == GetWindGroup(GetPass()) && GetSkin(lod))
    {
        GetModel()->BindMaterial(LeafType, GetMaterial());
    }
}

void CLeafNode::DrawOverlay(bool /*recurse*/, int lod)
{
    const SDrawState& state = GetModel()->GetDrawState();
    const CSkin* const skin = GetSkin(lod);
    if (!(state.m_uiDrawFlags & (DRAW_NORMALS | DRAW_HINTS)) || !skin || !IsDrawable() ||
        !IsHighlighted())
    {
        return;
    }

    if (state.m_uiDrawFlags & DRAW_NORMALS)
    {
        // The axes are a rotation, so the transpose is their inverse. It is handed over only for
        // leaves that face the camera.
        const KivMatrix4 toCamera(state.m_mFacing.GetAxes().Transposed(), KivVec3());
        skin->DrawVertexFrames(0.3f * m_fWidth, true, m_bCameraFacing ? &toCamera : nullptr);
    }
    if (state.m_uiDrawFlags & DRAW_HINTS)
    {
        DrawAnchors(*this);
    }
}
