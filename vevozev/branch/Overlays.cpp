// What can be drawn over a branch to inspect it: its normals, its bones and how it grew.

#include "branch/PathLocation.h"
#include "branch/RingSampling.h"
#include "branch/SpineNode.h"
#include "generation/ObjectDrawing.h"
#include "gl/GlGuards.h"
#include "math/Directions.h"
#include "math/Frames.h"
#include "model/TreeModel.h"
#include "nodes/BoneDrawing.h"

namespace
{

constexpr KivVec4 c_vecBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecGrey{0.5f, 0.5f, 0.5f, 1.0f};

void DrawNormals(const SSpineLod& lod, float barkSize, float frondSize)
{
    // A part may lack any of its skins, so null is skipped here for all three.
    const auto draw = [](const CSkin* skin, float size)
    {
        if (skin)
        {
            skin->DrawVertexFrames(size);
        }
    };
    for (const SSpinePart& part : lod.m_vParts)
    {
        draw(part.m_pBranchSkin.get(), barkSize);
        draw(part.GetCapSkin(), barkSize);
        draw(part.GetFrondGeometry(), frondSize);
    }
}

void DrawBoneShapes(const SSpineLod& lod, FBoneDrawer draw)
{
    for (const SSpinePart& part : lod.m_vParts)
    {
        for (const SBoneRecord& bone : part.m_vBones)
        {
            // Bones of the forks take their up axis from the trunk's first point too, so all parts
            // share one reference.
            draw(bone, lod.GetTrunk().m_vPath.front().m_mFrame[AXIS_UP]);
        }
    }
}

// A template, because grown points and skin vertices are different types. All it needs of them is
// m_vPosition.
template <typename TPoints>
void DrawStrip(const TPoints& points, const KivVec4& color)
{
    GlColor(color);
    const KivGlPrimitiveGuard strip(GL_LINE_STRIP);
    for (const auto& point : points)
    {
        GlVertex(point.m_vPosition);
    }
}

void DrawWeldPoint(const CSpineNode& node)
{
    const SSpineSkeleton& skeleton = node.GetSkeleton();
    const SSpineLod& lod = node.GetLods().front();
    // A branch of no length has no weld point to show: the ratio then finds no place on the path.
    const float position = skeleton.m_fWeldLength / skeleton.m_fFullLength *
                           (node.IsGrowing() ? node.GetGrowthFraction() : 1.0f);
    const ESpinePart part =
        FindPart(lod, skeleton.m_fForkT, position, static_cast<int>(node.GetNumber()));
    if (const auto spot = LocateOnPath(lod.m_vParts[part].m_vPath, position))
    {
        // The size must be set before the guard opens the primitive, since OpenGL refuses
        // glPointSize between glBegin and glEnd.
        glPointSize(18.0f);
        glColor4f(0.5f, 1.0f, 0.5f, 1.0f);
        const KivGlPrimitiveGuard points(GL_POINTS);
        GlVertex(spot->GetPosition());
    }
}

void DrawWeldRing(const SSpineLod& lod)
{
    const SSpinePart& trunk = lod.GetTrunk();
    // The index is checked against the path before the point is read, and a point with a negative
    // ring start is passed over.
    if (trunk.m_pBranchSkin && trunk.m_pBranchSkin->HasVertices() &&
        lod.m_iWeldSamples < std::ssize(trunk.m_vPath) &&
        trunk.m_vPath[lod.m_iWeldSamples].m_iRingStart >= 0)
    {
        DrawStrip(GetRing(trunk, trunk.m_vPath[lod.m_iWeldSamples]), c_vecBlack);
    }
}

void DrawGrowthGuides(const CSpineNode& node)
{
    if (node.Value(SSpineSlot::WeldEnabled).GetBool())
    {
        DrawWeldPoint(node);
    }
    if (node.IsGrowing())
    {
        DrawWeldRing(node.GetLods().front());
    }

    const SSpineSkeleton& skeleton = node.GetSkeleton();
    // These are the points as grown, not the path of a level, which OptimizeSegments may have
    // thinned. Without a fork only the first spine is drawn.
    for (int part = 0; part < (skeleton.m_bBifurcated ? PART_COUNT : 1); ++part)
    {
        DrawStrip(skeleton.m_aSpines[part].m_vPoints, {1.0f, 0.5f, 0.0f, 1.0f});
    }
}

void DrawWindDirection(const SSpinePart& trunk, const KivVec3& reach)
{
    if (trunk.m_pBranchSkin && trunk.m_pBranchSkin->HasVertices())
    {
        // Halfway by number of points, not by length: of 7 points it is the one at index 3.
        const KivVec3& middle = trunk.m_vPath[trunk.m_vPath.size() / 2].m_vPosition;
        glColor4f(0.0f, 0.5f, 0.25f, 1.0f);
        const KivGlPrimitiveGuard line(GL_LINES);
        GlVertex(middle);
        GlVertex(middle + reach);
    }
}

} // namespace

void CSpineNode::DrawOverlay(bool recurse, int lod)
{
    const uint32_t flags = GetModel()->GetDrawFlags();
    if ((flags & (DRAW_NORMALS | DRAW_BONES | DRAW_HINTS)) && IsShown() && !m_vLods.empty())
    {
        // A level out of range rules out normals, bones and wind, but the growth guides still
        // appear, because they read the first level.
        const bool isLevel = lod >= 0 && lod < std::ssize(m_vLods);
        const float size = GetBoundingBox().GetLongestSide();
        if (isLevel && (flags & DRAW_NORMALS) && IsHighlighted())
        {
            DrawNormals(m_vLods[lod], GetRadius(), 0.2f * size);
        }
        // Unlike normals and hints, bones don't need the branch to be highlighted.
        if (isLevel && (flags & DRAW_BONES))
        {
            const SSpineLod& level = m_vLods[lod];
            const auto drawBones = [&](FBoneDrawer draw) { DrawBoneShapes(level, draw); };
            // A recursive draw uses lit bones, coloured by highlight, and a single one calls
            // DrawBone directly.
            recurse ? DrawLitBones(drawBones, IsHighlighted() ? c_vecSelectedColor : c_vecGrey)
                    : drawBones(DrawBone);
        }
        if ((flags & DRAW_HINTS) && IsHighlighted())
        {
            // Restores the depth test and line width at the end of this block, so that what is
            // drawn next doesn't inherit them.
            const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT);
            // Guides run inside the bark and would be hidden by it with the depth test on.
            glDisable(GL_DEPTH_TEST);
            glLineWidth(2.0f);
            DrawGrowthGuides(*this);
            if (isLevel && m_iWindLevel > 0)
            {
                // Level 1 has its packed direction in y, and deeper levels have theirs in w.
                const float packed = m_iWindLevel == 1 ? m_vWindData.y : m_vWindData.w;
                DrawWindDirection(m_vLods[lod].GetTrunk(), UnpackDirection(packed) * (0.1f * size));
            }
        }
    }
    // Stands outside the test above, so the base class is still called when this branch is hidden
    // or has no levels.
    if (recurse)
    {
        CNode::DrawOverlay(recurse, lod);
    }
}
