// Bones drawn over the tree, shared by every kind of branch that has them.

#include "nodes/BoneDrawing.h"

#include "generation/ObjectDrawing.h"
#include "gl/GlGuards.h"

#include <array>

namespace
{

constexpr KivVec4 c_vecBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecGrey{0.5f, 0.5f, 0.5f, 1.0f};

/// The corners of the square that the two pyramids share, with the first repeated at the end.
std::array<KivVec3, 5> FindWaist(const SBoneRecord& bone, const KivVec3& up)
{
    // Each corner goes 0.707 of the radius along both x and y, which puts it one radius from the
    // bone's axis. The square sits a fifth of the way from start to end. A bone parallel to `up`
    // has a zero cross product, and so gives the square no direction.
    const KivVec3 span = bone.m_vecEnd - bone.m_vecStart;
    const KivVec3 across = Cross(span, up).Normalized();
    const KivVec3 x = across * (0.707f * bone.m_fRadius);
    const KivVec3 y = Cross(across, span).Normalized() * (0.707f * bone.m_fRadius);
    const KivVec3 waist = bone.m_vecStart + span * 0.2f;
    return {waist - x - y, waist + x - y, waist + x + y, waist - x + y, waist - x - y};
}

void DrawFace(const KivVec3& a, const KivVec3& b, const KivVec3& c)
{
    // The normal follows from the order of the corners, so swapping two of them turns the face's
    // lighting inside out.
    GlNormal(Cross(b - a, c - a).Normalized());
    GlVertex(a);
    GlVertex(b);
    GlVertex(c);
}

} // namespace

void DrawBone(const SBoneRecord& bone, const KivVec3& up)
{
    const std::array<KivVec3, 5> corners = FindWaist(bone, up);
    const KivGlPrimitiveGuard triangles(GL_TRIANGLES);
    for (int side = 0; side < 4; ++side)
    {
        DrawFace(bone.m_vecStart, corners[side], corners[side + 1]);
        // The corners go the other way round than for the start, because the tip is on the other
        // side of the square. Thus both normals point outward.
        DrawFace(bone.m_vecEnd, corners[side + 1], corners[side]);
    }
}

void DrawBoneOutline(const SBoneRecord& bone, const KivVec3& up)
{
    const std::array<KivVec3, 5> corners = FindWaist(bone, up);
    const KivGlPrimitiveGuard lines(GL_LINES);
    for (int side = 0; side < 4; ++side)
    {
        // Three lines from each of four corners make the twelve edges: four of the square and
        // eight to the tips.
        for (const KivVec3& end : {corners[side + 1], bone.m_vecStart, bone.m_vecEnd})
        {
            GlVertex(corners[side]);
            GlVertex(end);
        }
    }
}

void DrawLitBones(const std::function<void(FBoneDrawer)>& drawBones, const KivVec4& color)
{
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the faces back in depth, so that the outlines drawn on the same edges are not lost in
    // them.
    glPolygonOffset(1.0f, 2.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, KivVec4(0.2f, 0.2f, 0.2f, 1.0f).Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c_vecGrey.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c_vecBlack.Data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 35.0f);
    GlColor(color);
    drawBones(DrawBone);

    // Each edge once, so that blended lines do not darken where two faces meet.
    glDisable(GL_POLYGON_OFFSET_FILL);
    // With lighting on, the material would decide the colour and the black set next would not
    // show.
    glDisable(GL_LIGHTING);
    GlColor(c_vecBlack);
    drawBones(DrawBoneOutline);
}
