// The cages of subdivision branches as lines over the view, and as solid faces for picking.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "gl/GlGuards.h"
#include "model/TreeModel.h"
#include "nodes/BoneDrawing.h"
#include "nodes/RenderPass.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"

#include <GL/glew.h>

namespace
{

// Draws cages, bones and spine lines with immediate-mode OpenGL. The cage node outlines the welded
// cage, coloured by the branch that owns each quad, and a branch draws its own cage only when
// m_bJunctionFailed is set. DrawCageQuads sends that same branch cage as filled faces. Both
// DrawOverlay methods draw their own part first and then pass to CNode::DrawOverlay if asked to
// recurse. DrawQuad only sends vertices, so it has to run between glBegin(GL_QUADS) and glEnd.
void DrawQuad(const KivVec3& a, const KivVec3& b, const KivVec3& c, const KivVec3& d)
{
    for (const KivVec3* corner : {&a, &b, &c, &d})
    {
        glVertex3f(corner->x, corner->y, corner->z);
    }
}

constexpr KivVec4 c_vecChosenBone{0.0f, 1.0f, 1.0f, 1.0f};
constexpr KivVec4 c_vecOtherBone{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

void CSubDivNode::DrawCageQuads()
{
    // Only a branch that its cage left out shows a cage of its own.
    if (IsPruned() || IsDeleted() || !m_bJunctionFailed)
    {
        return;
    }
    // There is no state guard here: the polygon mode stays at fill afterwards, and no colour is
    // set, so the caller's current one applies.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    for (const SCageQuad& quad : m_vCageQuads)
    {
        const auto& c = quad.m_aCorners;
        DrawQuad(c[0].m_vPosition, c[1].m_vPosition, c[2].m_vPosition, c[3].m_vPosition);
    }
    glEnd();
}

void CSubDivNode::DrawOverlay(bool recurse, int lod)
{
    const CTreeModel* const model = GetModel();
    // A pruned or deleted branch skips only its own drawing, because the recursion at the end
    // stands outside this block.
    if (!IsPruned() && !IsDeleted() && model)
    {
        const uint32_t flags = model->GetDrawFlags();
        const bool chosen = IsSelected() || GetGenerator()->IsSelected();
        // The bits cover what changes below: lighting and depth test, polygon mode, line width and
        // current colour. The guard's scope closes before the children are drawn.
        const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        // A branch that its cage left out shows its own cage while it is being worked on.
        const bool editing = chosen || model->IsNodeEditing() || KivSysApp::Get().IsKeyDown(' ');
        if (m_bJunctionFailed && (flags & DRAW_CAGES) && editing)
        {
            glLineWidth(1.0f);
            // Red marks a branch whose own cage failed, orange one that was only left out of the
            // joined cage.
            m_bCageFailed ? glColor4f(1.0f, 0.0f, 0.0f, 1.0f) : glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glBegin(GL_QUADS);
            for (const SCageQuad& quad : m_vCageQuads)
            {
                const auto& c = quad.m_aCorners;
                DrawQuad(c[0].m_vPosition, c[1].m_vPosition, c[2].m_vPosition, c[3].m_vPosition);
            }
            glEnd();
            // The guard is still open, so fill has to be set again by hand, or the bones below
            // would come out as outlines.
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        }
        // A hidden branch keeps its overlays to itself.
        const bool shown = IsShown();
        // The segment test is needed by front() below, which must have a point to return.
        if (shown && (flags & DRAW_BONES) && !m_vSegments.empty())
        {
            const std::span<const SBoneRecord> bones = GetBones(lod);
            const KivVec3 across = m_vSegments.front().m_mFrame[0];
            // The loop is passed on as a callable, so DrawLitBones can supply the drawer, while
            // the plain path supplies DrawBone.
            const auto drawShapes = [&](FBoneDrawer draw)
            {
                for (const SBoneRecord& bone : bones)
                {
                    draw(bone, across);
                }
            };
            recurse ? DrawLitBones(drawShapes, chosen ? c_vecChosenBone : c_vecOtherBone)
                    : drawShapes(DrawBone);
        }
        if (shown && chosen && (flags & DRAW_NORMALS))
        {
            // A twentieth of the box's longest side, so a side of 40 gives a size of 2.
            const float size = 0.05f * GetBoundingBox().GetLongestSide();
            m_cBranchSkin.DrawVertexFrames(size);
            m_cCapSkin.DrawVertexFrames(size);
        }
        if (shown && chosen && (flags & DRAW_HINTS))
        {
            // The spine line shows through the geometry in front of it. It is drawn last in this
            // block, so nothing else here loses the depth test.
            glDisable(GL_DEPTH_TEST);
            glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
            glBegin(GL_LINE_STRIP);
            for (const SSpinePoint& point : m_vSpinePoints)
            {
                glVertex3f(point.m_vPosition.x, point.m_vPosition.y, point.m_vPosition.z);
            }
            glEnd();
        }
    }
    if (recurse)
    {
        CNode::DrawOverlay(recurse, lod);
    }
}

void CSubDivNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    // A branch that is not drawn marks nothing, nor do the branches it carries.
    if (IsCulled() || IsPruned() || IsDeleted())
    {
        return;
    }
    CNode::CollectNodeMarkers(request);
}

void CCageNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    if (IsCulled() || IsPruned() || IsDeleted())
    {
        return;
    }
    CNode::CollectNodeMarkers(request);
}

void CCageNode::DrawOverlay(bool recurse, int lod)
{
    const CTreeModel* const model = GetModel();
    const bool shown =
        !IsPruned() && !IsDeleted() && model && !IsHidden() && !GetGenerator()->IsHidden();
    // Only a shown node has a model to ask.
    const bool wanted =
        shown &&
        (IsSelected() || GetGenerator()->IsSelected() ||
         ((model->GetDrawFlags() & DRAW_CAGES) && model->GetSelectionCounts().m_bHasSubdivision));
    if (wanted && !m_sWelded.m_vCorners.empty())
    {
        const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT |
                                     GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glLineWidth(2.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // The negative offset pulls the lines towards the viewer, so they are not lost in surfaces
        // at the same depth. It takes effect only because the polygon mode is set to lines.
        glPolygonOffset(0.0f, -5.0f);
        glBegin(GL_QUADS);
        for (size_t quad = 0; quad < m_vQuadOwners.size(); ++quad)
        {
            // Each quad stores an index into m_vFilled, so that list must keep its order for as
            // long as the welded cage is in use.
            const CSubDivNode& owner = *m_vFilled[m_vQuadOwners[quad]];
            const bool selected = owner.IsSelected() || owner.GetGenerator()->IsSelected();
            // A failed branch is yellow when selected and red otherwise; a sound one is cyan when
            // selected and nearly white otherwise.
            if (owner.HasCageFailed())
            {
                selected ? glColor4f(1.0f, 1.0f, 0.0f, 1.0f) : glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
            }
            else
            {
                selected ? glColor4f(0.0f, 1.0f, 1.0f, 1.0f) : glColor4f(0.9f, 1.0f, 1.0f, 1.0f);
            }
            // Corners lie four to a quad and index the shared positions: quad 3 reads entries 12
            // to 15. The corner list must therefore hold four entries for every owner.
            const int* corners = &m_sWelded.m_vCorners[4 * quad];
            const auto& p = m_sWelded.m_vPositions;
            DrawQuad(p[corners[0]], p[corners[1]], p[corners[2]], p[corners[3]]);
        }
        glEnd();
    }
    if (recurse)
    {
        CNode::DrawOverlay(recurse, lod);
    }
}
