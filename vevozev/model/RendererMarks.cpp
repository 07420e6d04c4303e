// CModelRenderer: what is drawn over the tree to show the selection, the focus and the nodes.

#include "assets/SurfaceUniforms.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "gl/GlGuards.h"
#include "math/Scalar.h"
#include "model/ModelHost.h"
#include "model/ModelRenderer.h"
#include "model/TreeModel.h"
#include "nodes/NodePasses.h"
#include "nodes/StartNode.h"
#include "scene/ViewRecord.h"

#include <algorithm>
#include <utility>

namespace
{

constexpr KivVec4 c_vecSelectionColor{0.0f, 1.0f, 1.0f, 1.0f};
constexpr KivVec4 c_vecSelectionLight{0.5f, 1.0f, 0.75f, 1.0f}; ///< The diffuse light of its edges.
constexpr KivVec4 c_vecComputeFocusColor{1.0f, 0.5f, 0.0f, 1.0f};
constexpr KivVec3 c_vecBillboardColor{0.8f, 0.8f, 0.6f};
// For the surfaces of both hint sets. The alpha handed to DrawHintSet reaches only lines and
// points.
constexpr float c_fHintSurfaceAlpha = 0.25f;
constexpr float c_fStillHintAlpha = 0.6f;

/// Marks drawn in their own colour over the picture: unlit, untextured, blended, never cut out.
void SetUpBlendedMarks()
{
    for (const GLenum off : {GL_LIGHTING, GL_TEXTURE_2D, GL_ALPHA_TEST})
    {
        glDisable(off);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

/// Edges in the current colour alone, over whatever the picture holds.
void SetUpPlainEdges()
{
    for (const GLenum off :
         {GL_BLEND, GL_ALPHA_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_SAMPLE_ALPHA_TO_COVERAGE})
    {
        glDisable(off);
    }
    // The edges leave the picture's depth as it is, and those lying exactly on a drawn surface
    // still pass the test.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
}

/// While it lives, things are drawn in the current colour alone, unblended; culling stays as the
/// frame has it.
class CPlainDrawing
{
public:
    CPlainDrawing()
    {
        CShader::Unbind();
        for (const GLenum off :
             {GL_BLEND, GL_ALPHA_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_SAMPLE_ALPHA_TO_COVERAGE})
        {
            glDisable(off);
        }
        glLineWidth(1.0f);
    }

    ~CPlainDrawing() { CShader::Unbind(); }

private:
    // As a member it saves the state before the constructor's body changes it, and restores it
    // after the destructor's body has unbound the program.
    KivGlAttribGuard m_cState{GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                              GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT |
                              GL_STENCIL_BUFFER_BIT};
};

// Draws the same geometry as for filling, with polygons reduced to their edges. The state is left
// changed, so the caller must hold a guard over the depth, polygon and line state. The depth test
// is switched on here because DrawOutline has switched it off.
void DrawEdges(float width, const std::function<void()>& drawShape)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(width);
    drawShape();
}

/// Of thick edges, only what sticks out beyond the shape is left. `beforeEdges` may change the
/// state between marking the shape and drawing the edges.
void DrawOutline(float width, const std::function<void()>& drawShape,
                 const std::function<void()>& beforeEdges = {})
{
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // Without a depth test each fragment counts as passing, so the shape is marked with 1 even
    // where something stands in front of it. The colour mask keeps this pass out of the picture.
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawShape();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (beforeEdges)
    {
        beforeEdges();
    }
    DrawEdges(width, drawShape);
}

/// Nothing for a box that is empty on any axis, or was never given a point there.
void DrawBoxCorners(const KivBox& box)
{
    constexpr int corners = 8;
    constexpr float reach = 0.1f;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (box.m_vecMin[axis] == FLT_MAX || box.m_vecMax[axis] == -FLT_MAX)
        {
            return;
        }
    }
    if (!box.IsValid())
    {
        return;
    }

    const KivGlPrimitiveGuard lines(GL_LINES);
    for (int corner = 0; corner < corners; ++corner)
    {
        // Flipping one bit of a corner's number leads to the corner at the other end of one edge:
        // from 5 to 4, 7 and 1. This relies on GetCorner giving each bit to one axis. Each line
        // covers a tenth of its edge, so the middle stays open.
        for (const int axisBit : {1, 2, 4})
        {
            GlVertex(box.GetCorner(corner));
            GlVertex(LerpVec3(box.GetCorner(corner), box.GetCorner(corner ^ axisBit), reach));
        }
    }
}

// The depth state is not touched, so whether the model hides parts of the box is up to what the
// caller has set.
void DrawSelectionBox(const KivBox& box)
{
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_LINE_BIT);
    glEnable(GL_BLEND);
    for (const GLenum off :
         {GL_ALPHA_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_SAMPLE_ALPHA_TO_COVERAGE})
    {
        glDisable(off);
    }
    glLineWidth(2.0f);
    GlColor(c_vecSelectionColor);
    DrawBoxCorners(box);
}

/// The stages that the edit focus is drawn from, in their order. The caps of a branch go with it.
constexpr ERenderPass c_aeFocusStages[] = {
    ERenderPass::Branches,    ERenderPass::SubDivBranches, ERenderPass::Fronds,
    ERenderPass::LeafCards1,  ERenderPass::LeafCards2,     ERenderPass::LeafMeshes1,
    ERenderPass::LeafMeshes2, ERenderPass::Zones,          ERenderPass::Proxies};

// Folds caps into the stage of their branches. c_aeFocusStages has no entry for caps, so geometry
// collected under their own pass would not be drawn.
ERenderPass GetFocusStage(ERenderPass pass)
{
    switch (pass)
    {
    case ERenderPass::Caps:
        return ERenderPass::Branches;
    case ERenderPass::SubDivCaps:
        return ERenderPass::SubDivBranches;
    default:
        return pass;
    }
}

bool IsDrawingKeyDown()
{
    return KivSysApp::Get().IsKeyDown(' ');
}

/// The nodes that a click on `focus` would choose.
std::vector<CNode*> ListFocusNodes(const CTreeModel& model, CNode& focus)
{
    const EPickMode mode = model.GetHost().GetPickMode();
    // A plain selecting click takes all nodes of the generator. While nodes are edited or the
    // space key is held, the focus stands alone.
    if (mode == EPickMode::Selection && !model.IsNodeEditing() && !IsDrawingKeyDown())
    {
        return focus.GetGenerator()->GetNodes();
    }

    std::vector<CNode*> nodes = {&focus};
    if (mode == EPickMode::ComputeFocus)
    {
        for (KivDisplayObject* ancestor : focus.GetAncestors())
        {
            // Ancestors that are not nodes are passed over, but the walk goes on beyond them.
            if (auto* const node = dynamic_cast<CNode*>(ancestor))
            {
                nodes.push_back(node);
            }
        }
    }
    return nodes;
}

} // namespace

void CModelRenderer::DrawNodeOverlays() const
{
    CShader::Unbind();
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT);
    SetUpBlendedMarks();
    // Smooth lines get their soft edges through alpha, so they need the blending set up just
    // before.
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    m_cModel.GetRootNode()->DrawOverlay(true, m_cModel.GetCurrentLod());
}

// Shows the billboard's place as an upright rectangle that turns with the camera and fades in as
// the distance grows through the billboard range.
void CModelRenderer::DrawBillboardPreview(const SViewRecord& view) const
{
    const SLodState& lod = m_cModel.GetLodState();
    const KivBox& box = m_cModel.GetStatistics().m_cBounds;
    // Requiring the start to lie below the end also keeps the division for the alpha away from
    // zero. There is no upper limit: beyond the end the alpha stays at 1.
    const bool isInRange =
        lod.m_fBillboardStart < lod.m_fBillboardEnd && lod.m_fBillboardStart <= lod.m_fDistance;
    // Within about 8 degrees of the vertical an upright card would be seen almost from its edge.
    const bool isEdgeOn = std::abs(view.m_vecDirection.z) > 0.99f;
    if (lod.m_ePreviewStyle != ELodPreviewStyle::NearAndFar || !isInRange || isEdgeOn ||
        !box.IsValid())
    {
        return;
    }

    // Half the diagonal of the footprint, so the width is the same from every side: a box of 6 by
    // 8 gives 5.
    const float halfWidth = std::hypot(box.GetSize().x, box.GetSize().y) / 2.0f;
    // The camera's right vector is flattened and brought to unit length before it is scaled, so a
    // rolled camera neither tilts nor narrows the card.
    const KivVec3 side =
        KivVec3(view.m_vecRight.x, view.m_vecRight.y, 0.0f).Normalized() * halfWidth;
    // The card stands on the vertical axis through the origin; the box gives only its heights and
    // its width.
    const KivVec3 top = c_vecUnitZ * box.m_vecMax.z;
    const KivVec3 bottom = c_vecUnitZ * box.m_vecMin.z;
    // With a range from 100 to 200, a distance of 150 gives 0.5 and one of 250 gives 1.
    const float alpha = Clamp01((lod.m_fDistance - lod.m_fBillboardStart) /
                                (lod.m_fBillboardEnd - lod.m_fBillboardStart));

    const KivGlAttribGuard state(GL_ENABLE_BIT);
    SetUpBlendedMarks();
    GlColor(KivVec4(c_vecBillboardColor, alpha));
    const KivGlPrimitiveGuard outline(GL_LINE_LOOP);
    // The corners go round the rectangle, since the loop joins each to the next; in another order
    // the sides would cross.
    for (const KivVec3& corner : {top + side, top - side, bottom - side, bottom + side})
    {
        GlVertex(corner);
    }
}

void CModelRenderer::DrawSelectionHighlight() const
{
    // A stale selection is rebuilt before its bounds and its draw list are read below.
    if (m_sDraw.m_bSelectionBatchesDirty)
    {
        m_cModel.RebuildRenderBatches(m_cModel.GetCurrentLod(), true);
    }
    if (!m_sDraw.m_bSelectionHighlight || !m_cModel.GetSelectedStatistics().m_cBounds.IsValid())
    {
        return;
    }

    // An outline runs this twice, for the stencil and for the edges, so it binds what it needs
    // itself and must not count on state from an earlier run.
    const auto drawSelection = [this]
    {
        for (const auto& [key, batches] :
             m_cModel.GetRenderBatches().GetDrawList(EBatchSet::Selected))
        {
            if (Shows(key.m_ePass))
            {
                // Asks for the flat program, which shows the draw colour. A stage without a
                // program of its own is drawn with none.
                BindStageProgram(key.m_ePass, false, true);
                DrawGeometry(key.m_ePass, batches);
            }
        }
    };

    // The box needs only the bounds, so it leaves before any state for edges is set;
    // DrawSelectionBox guards its own.
    if (m_sDraw.m_eSelectionStyle == ESelectionStyle::Box)
    {
        DrawSelectionBox(m_cModel.GetSelectedStatistics().m_cBounds);
        return;
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                                 GL_POLYGON_BIT | GL_LINE_BIT);
    SetUpPlainEdges();
    // Sets both OpenGL's current colour and the programs' uniform, so edges are coloured with or
    // without shaders. In overdraw mode that mode's colour takes its place.
    SetDrawColor(c_vecSelectionColor);
    const bool usesShaders = m_cModel.AreShadersUsable();
    if (usesShaders)
    {
        m_cShaders.SetVector4(UNIFORM_LIGHT_DIFFUSE, c_vecSelectionLight);
    }
    if (m_sDraw.m_eSelectionStyle == ESelectionStyle::Outline)
    {
        DrawOutline(3.0f, drawSelection);
    }
    else
    {
        glDisable(GL_STENCIL_TEST);
        DrawEdges(1.0f, drawSelection);
    }
    if (usesShaders)
    {
        // A uniform is not covered by the attribute guard, so the light that PrepareLight stored
        // is put back by hand.
        m_cShaders.SetVector4(UNIFORM_LIGHT_DIFFUSE, m_cShaders.m_sLighting.m_vecDiffuse);
    }
    glDepthMask(GL_TRUE);
    // What draws after the model would take the last stage's program.
    CShader::Unbind();
}

// Keeps the geometry of the focus between frames and draws it as an outline. It must run with the
// batches up to date, since their revision tells whether the kept geometry is still good.
void CModelRenderer::DrawEditFocusOutline()
{
    auto* const focus = dynamic_cast<CNode*>(m_cModel.GetEditFocus());
    // The cast also gives null when the focus is something other than a node. With the space key
    // held, only a node whose curves can be edited keeps its outline.
    if (!focus || (IsDrawingKeyDown() && !focus->SupportsCurveEditing()))
    {
        return;
    }

    const unsigned revision = m_cModel.GetRenderBatches().GetRevision();
    // Collecting visits each node for each pass, so it is done only after a new focus or a new
    // batch revision.
    if (m_sDraw.m_bEditFocusChanged || m_uiEditFocusRevision != revision)
    {
        CollectEditFocus(*focus);
        m_sDraw.m_bEditFocusChanged = false;
        m_uiEditFocusRevision = revision;
    }

    // Lives to the end of the method and so covers both passes of DrawOutline.
    const CPlainDrawing plain;
    const bool choosesComputeFocus = m_cModel.GetHost().GetPickMode() == EPickMode::ComputeFocus;
    SetDrawColor(choosesComputeFocus ? c_vecComputeFocusColor : c_vecOpaqueWhite);
    // The programs keep the outline colour; the fixed-function edges are white.
    DrawOutline(
        4.0f, [this] { DrawImmediateStages(); }, [] { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); });
}

void CModelRenderer::CollectEditFocus(CNode& focus)
{
    const std::vector<CNode*> nodes = ListFocusNodes(m_cModel, focus);
    // All sets are emptied before the loop, not inside it, because several passes may share one:
    // caps are added to what the branches have put there. For the same reason Finish waits until
    // every pass is in.
    std::ranges::for_each(m_aEditFocusStages, &SImmediateBufferSet::Reset);
    for (const ERenderPass pass : c_aePassesOfANode)
    {
        SImmediateBufferSet& buffers = m_aEditFocusStages[static_cast<size_t>(GetFocusStage(pass))];
        for (CNode* node : nodes)
        {
            node->CollectPassGeometry(pass,
                                      {.m_iLod = m_cModel.GetCurrentLod(), .m_pBuffers = &buffers});
        }
    }
    std::ranges::for_each(m_aEditFocusStages, &SImmediateBufferSet::Finish);
}

// DrawOutline calls this once to mark the stencil and once for the edges, so both passes must draw
// the same stages.
void CModelRenderer::DrawImmediateStages()
{
    const auto draw = [this](ERenderPass stage, KivImmediateModeBuffer& buffer, KivPrimitive shape)
    {
        BindStageProgram(stage, false, true);
        if (!buffer.IsEmpty())
        {
            buffer.DrawIndexed(shape);
        }
        CShader::Unbind();
    };

    // Only the zones' stage holds lines and points: their outlines and the root's marker.
    for (const ERenderPass stage : c_aeFocusStages)
    {
        if (!Shows(stage))
        {
            continue;
        }
        SImmediateBufferSet& buffers = m_aEditFocusStages[static_cast<size_t>(stage)];
        const bool isBuiltOfQuads = IsBuiltOfQuads(m_cModel, stage);
        draw(stage, buffers.m_cSurfaces,
             isBuiltOfQuads ? KivPrimitive::Quads : KivPrimitive::Triangles);
        if (stage == ERenderPass::Zones)
        {
            // DrawEdges has switched depth writes off. From here they are on, also for the proxies
            // that follow, until CPlainDrawing restores the state. While the stencil is marked
            // this changes nothing, as no depth is written with the depth test off.
            glDepthMask(GL_TRUE);
            draw(stage, buffers.m_cLines, KivPrimitive::Lines);
            draw(stage, buffers.m_cPoints, KivPrimitive::Points);
        }
    }
}

// Draws the node markers over the model in two sets, one that sways with the wind and one that
// stands still. The markers are collected only when flagged as changed and are otherwise drawn
// from the kept buffers.
void CModelRenderer::DrawHints()
{
    if (!(m_sDraw.m_uiDrawFlags & DRAW_FRAME))
    {
        return;
    }
    // Reads the flag and clears it in one step, so the buffers are filled once for each change.
    if (std::exchange(m_sDraw.m_bHintsDirty, false))
    {
        m_sSwayingHints.Reset();
        m_sStillHints.Reset();
        m_cModel.GetRootNode()->CollectNodeMarkers({.m_iLod = m_cModel.GetCurrentLod(),
                                                    .m_pBuffers = &m_sSwayingHints,
                                                    .m_pStillBuffers = &m_sStillHints});
        m_sSwayingHints.Finish();
        m_sStillHints.Finish();
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT);
    SetUpBlendedMarks();
    // Hints show through the model and leave no depth behind.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glLineWidth(2.0f);
    glPointSize(8.0f);
    SetDrawColor(c_vecSelectionColor);
    DrawHintSet(m_sSwayingHints, 1.0f);

    // The second set stands still: the wind is advanced once more, with the wind off. Further
    // viewports of this frame draw the model with the frame's wind again.
    const SWindShaderValues frameWind = m_sWind;
    // Overwrites both m_sWind and the uniforms with the values of no wind, which is why the
    // frame's values were copied first.
    UpdateWindUniforms(true);
    DrawHintSet(m_sStillHints, c_fStillHintAlpha);
    m_sWind = frameWind;
    // Restoring the member alone would leave the programs with the still wind.
    WriteWind(m_sWind);
    // DrawHintSet leaves the first value at 1, and BindFrameUniforms resets only the second, so
    // without this the blending would carry over to what is drawn later.
    m_cShaders.SetFloat2(UNIFORM_BLENDING, 0.0f, 0.0f);
    // The depth mask is not among the state that the guard here saves, so it is switched on again
    // by hand.
    glDepthMask(GL_TRUE);
}

// Lines and points take the given alpha, surfaces the fixed fainter one, so the blending uniform
// is written twice. Both parts use the flat program of the branches, whatever node a marker
// belongs to.
void CModelRenderer::DrawHintSet(SImmediateBufferSet& hints, float alpha) const
{
    const auto draw = [](KivImmediateModeBuffer& buffer, KivPrimitive shape)
    {
        if (!buffer.IsEmpty())
        {
            buffer.DrawIndexed(shape);
        }
    };

    m_cShaders.SetFloat2(UNIFORM_BLENDING, 1.0f, alpha);
    BindStageProgram(ERenderPass::Branches, false, true);
    draw(hints.m_cLines, KivPrimitive::Lines);
    draw(hints.m_cPoints, KivPrimitive::Points);
    CShader::Unbind();

    m_cShaders.SetFloat2(UNIFORM_BLENDING, 1.0f, c_fHintSurfaceAlpha);
    BindStageProgram(ERenderPass::Branches, false, true);
    // The indices of the surfaces are read in pairs, as lines, not as triangles.
    draw(hints.m_cSurfaces, KivPrimitive::Lines);
    CShader::Unbind();
}
