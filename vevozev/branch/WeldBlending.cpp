#include "branch/WeldBlending.h"

#include "assets/Assets.h"
#include "branch/RingSampling.h"
#include "model/TreeModel.h"

namespace
{
/// A ring lies across the parent's seam when it has vertices this near to both ends of u.
constexpr float c_fSeamMargin = 0.15f;

/// How quickly the weight rises with the distance from the base, in radii of the base.
constexpr float c_fFadeRate = 2.5f;

/// One texture layer of the parent at a vertex of the base.
struct SParentU
{
    float& m_fU;
    float m_fFirst; ///< The u on either side of the parent's seam.
    float m_fLast;
};

/// Where a ring of `count` vertices lies across the seam, lifts its low side by a full turn so that
/// the texture does not run backwards, and answers true.
template <typename TGetU>
bool RepairSeam(int count, TGetU getU)
{
    bool hasLow = false;
    bool hasHigh = false;
    for (int i = 0; i < count; ++i)
    {
        const SParentU at = getU(i);
        hasLow |= at.m_fU < Lerp(at.m_fFirst, at.m_fLast, c_fSeamMargin);
        hasHigh |= at.m_fU > Lerp(at.m_fFirst, at.m_fLast, 1.0f - c_fSeamMargin);
    }
    if (!hasLow || !hasHigh)
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const SParentU at = getU(i);
        if (at.m_fU < Lerp(at.m_fFirst, at.m_fLast, 0.5f))
        {
            at.m_fU += at.m_fLast - at.m_fFirst;
        }
    }
    return true;
}

/// Answers whether the detail layer needed it.
bool RepairSeams(std::span<SSkinVertex> ring, std::span<SSkinVertexExtra> extras)
{
    const int count = static_cast<int>(ring.size());
    RepairSeam(count,
               [&](int i)
               {
                   const KivVec4& range = extras[i].m_vRingTexcoordRange;
                   return SParentU{ring[i].m_vBranchBlendTexcoord.x, range.x, range.y};
               });
    return RepairSeam(count,
                      [&](int i)
                      {
                          const KivVec4& range = extras[i].m_vRingTexcoordRange;
                          return SParentU{extras[i].m_vDetailTexcoordFree.x, range.z, range.w};
                      });
}

/// The middle of the base, in space and in the parent's two layers.
struct SBaseCenter
{
    KivVec3 m_vPosition;
    KivVector2 m_vBase;
    KivVector2 m_vDetail;
};

SBaseCenter FindBaseCenter(const SSpinePart& trunk)
{
    KivBox positions;
    KivBox base;
    KivBox detail;
    for (const SSkinVertex& vertex : GetRing(trunk, trunk.m_vPath.front()))
    {
        positions.Extend(vertex.m_vPosition);
        base.Extend(vertex.m_vBranchBlendTexcoord);
    }
    for (const SSkinVertexExtra& extra : GetRingExtras(trunk, trunk.m_vPath.front()))
    {
        detail.Extend(KivVec3(extra.m_vDetailTexcoordFree.x, extra.m_vDetailTexcoordFree.y, 0.0f));
    }
    return {positions.GetCenter(), DropZ(base.GetCenter()), DropZ(detail.GetCenter())};
}

/// Stretches the patch of the parent's bark that the base covers up the branch.
void RampUpBranch(const SLodBuild& build)
{
    const SSpinePart& trunk = build.m_sLod.GetTrunk();
    const SBaseCenter center = FindBaseCenter(trunk);
    const float pull = build.Value(SSpineSlot::WeldBlendTexturePull).GetFloat();
    const float offset = build.Value(SSpineSlot::WeldBlendOffset).GetFloat();

    for (const SSpinePoint& point : std::span(trunk.m_vPath).subspan(1))
    {
        const std::span<SSkinVertex> ring = GetRing(trunk, point);
        const std::span<SSkinVertexExtra> extras = GetRingExtras(trunk, point);
        for (int i = 0; i < point.m_iRingCount; ++i)
        {
            const SRingSample base =
                SampleRing(trunk, trunk.m_vPath.front(), GetEvenFraction(i, point.m_iRingCount));
            const KivVec3 foot = base.GetPosition();
            const float radius = Distance(foot, center.m_vPosition);
            const float rise =
                radius > 0.0f ? Distance(ring[i].m_vPosition, foot) * (1.0f - pull) / radius : 0.0f;

            const KivVector2 texcoord = LerpVector2(
                DropZ(base.Get(&SSkinVertex::m_vBranchBlendTexcoord)), center.m_vBase, rise);
            ring[i].m_vBranchBlendTexcoord = {texcoord.x, texcoord.y,
                                              c_fFadeRate * rise * (1.0f - offset)};
            extras[i].m_vDetailTexcoordFree = LerpVector2(
                base.Get(&SSkinVertexExtra::m_vDetailTexcoordFree), center.m_vDetail, rise);
        }
    }
}

/// A v that is absolute and clamped is taken from the parent as it shows, not clamped anew.
bool KeepsDetailV(const STexCoordSettings& parentDetail)
{
    return parentDetail.m_bClampV && parentDetail.m_bVAbsolute;
}

void ClampBlendDetail(CSkin& skin, const STexCoordSettings& parentDetail)
{
    const bool clampsV = parentDetail.m_bClampV && !KeepsDetailV(parentDetail);
    for (int i = 0; i < skin.GetVertexCount(); ++i)
    {
        KivVector2 texcoord = skin.GetExtra(i).m_vDetailTexcoordFree;
        if (parentDetail.m_bClampU)
        {
            texcoord.x = Clamp(texcoord.x, parentDetail.m_fClampLeft, parentDetail.m_fClampRight);
        }
        if (clampsV)
        {
            texcoord.y = Clamp(texcoord.y, parentDetail.m_fClampBottom, parentDetail.m_fClampTop);
        }
        skin.GetVertex(i).m_vBranchBlendDetailTexcoord = texcoord;
    }
}
} // namespace

void BlendWeldTextures(const SLodBuild& build, bool straddlesForks)
{
    const CSpineNode& node = build.m_cNode;
    const SSpinePart& trunk = build.m_sLod.GetTrunk();
    const std::span<SSkinVertex> ring = GetRing(trunk, trunk.m_vPath.front());
    const std::span<SSkinVertexExtra> extras = GetRingExtras(trunk, trunk.m_vPath.front());
    const CSpineNode* parent = node.GetParentSpine();
    const STexCoordSettings parentDetail =
        parent ? parent->GetDetailTexCoordSettings() : STexCoordSettings();

    if (KeepsDetailV(parentDetail))
    {
        for (size_t i = 0; i < ring.size(); ++i)
        {
            extras[i].m_vDetailTexcoordFree.y = ring[i].m_vBranchBlendDetailTexcoord.y;
        }
    }

    // A clamped detail texture does not repeat, so its seam cannot be hidden.
    const int material = node.GetMaterials().m_iBranch;
    const bool crossesDetailSeam = RepairSeams(ring, extras);
    const bool tearsDetail = crossesDetailSeam && parentDetail.m_bClampU &&
                             node.GetModel()->GetAssets().HasDetailTexture(material);
    const bool sharesMaterial =
        node.GetParentNode()->GetPassMaterialName(SSpineSlot::MaterialsBranch) == material;
    const bool canBlend = sharesMaterial && !straddlesForks && !tearsDetail;
    if (canBlend)
    {
        RampUpBranch(build);
    }

    const auto style = node.GetChoice<EWeldBlendStyle>(SSpineSlot::WeldBlendStyle);
    if (style == EWeldBlendStyle::Force ||
        (style != EWeldBlendStyle::Disabled && canBlend && parent))
    {
        ClampBlendDetail(*trunk.m_pBranchSkin, parentDetail);
        return;
    }
    for (SSkinVertex& vertex : trunk.m_pBranchSkin->GetVertices())
    {
        vertex.m_vBranchBlendTexcoord.z = 1.0f;
    }
}
