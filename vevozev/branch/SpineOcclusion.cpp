// The points at which a branch's ambient occlusion is measured, and where the results go. Both
// walks keep one order: part by part the bark, the cap and the fronds.

#include "assets/Assets.h"
#include "branch/BarkRings.h"
#include "branch/SpineNode.h"
#include "model/TreeModel.h"
#include "nodes/Cap.h"

namespace
{

/// What of a node takes part in one pass.
struct SOccludedGeometry
{
    // The geometry stays empty for an inactive node or a level outside the list, so the loops over
    // `m_vParts` then do nothing.
    SOccludedGeometry(const CSpineNode& node, int level, uint32_t mask)
    {
        if (level >= 0 && level < std::ssize(node.GetLods()) && node.IsActive())
        {
            const SSpineLod& lod = node.GetLods()[level];
            // The span only views the level's parts, so the list of parts must not be resized
            // while this object is in use.
            m_vParts = lod.m_vParts;
            // Both passes work this out anew, so level, mask and drop flags must be the same in
            // each. Otherwise results would land on the wrong vertices.
            m_bBranch = (mask & OCCLUDE_BRANCHES) != 0 && !lod.m_bBranchDropped;
            m_bFronds = (mask & OCCLUDE_FRONDS) != 0 && !lod.m_bFrondsDropped;
        }
    }

    std::span<const SSpinePart> m_vParts;
    bool m_bBranch = false;
    bool m_bFronds = false;
};

void AddSamples(const CSkin& skin, int first, int end, bool twoSided, SOcclusionSamples& samples)
{
    for (int i = first; i < end; ++i)
    {
        samples.Add(skin.GetModelPosition(i), skin.GetVertex(i).m_vNormal, twoSided);
    }
}

void TakeResults(CSkin& skin, int first, int end, SOcclusionResults& results)
{
    for (int i = first; i < end; ++i)
    {
        // A result is matched to its vertex by turn alone, so this loop must visit the vertices
        // `AddSamples` did, in the same order.
        skin.GetExtra(i).m_sOcclusion = results.Take();
    }
}

} // namespace

void CSpineNode::CollectGeometryFlags(SOcclusionSamples& samples) const
{
    CNode::CollectGeometryFlags(samples);

    const CAssets& assets = GetModel()->GetAssets();
    const SOccludedGeometry geometry(*this, samples.m_iLod, samples.m_uiMask);
    for (const SSpinePart& part : geometry.m_vParts)
    {
        if (geometry.m_bBranch)
        {
            // The seam vertex is left out of the samples. A ring that starts at 10 with its seam
            // at 18 gives samples for 10 to 17.
            for (const SBarkRing& ring : ListBarkRings(part))
            {
                // The ring on the cap's border is tested for visible back faces by the cap's
                // material, although its vertices lie in the bark's skin.
                const int material =
                    ring.m_bCapBorder ? m_sMaterials.m_iCap : m_sMaterials.m_iBranch;
                AddSamples(*part.m_pBranchSkin, ring.m_iStart, ring.GetSeam(),
                           assets.AreBackFacesVisible(material), samples);
            }
            if (part.m_pCap)
            {
                part.m_pCap->CollectSamplePoints(samples);
            }
        }
        if (const CSkin* const fronds = part.GetFrondGeometry(); fronds && geometry.m_bFronds)
        {
            AddSamples(*fronds, 0, fronds->GetVertexCount(),
                       assets.AreBackFacesVisible(m_sMaterials.m_iFrond), samples);
        }
    }
}

void CSpineNode::CollectGeometryInfo(SOcclusionResults& results)
{
    CNode::CollectGeometryInfo(results);

    const SOccludedGeometry geometry(*this, results.m_iLod, results.m_uiMask);
    for (const SSpinePart& part : geometry.m_vParts)
    {
        if (geometry.m_bBranch)
        {
            for (const SBarkRing& ring : ListBarkRings(part))
            {
                CSkin& bark = *part.m_pBranchSkin;
                TakeResults(bark, ring.m_iStart, ring.GetSeam(), results);
                // The seam had no sample and must not take a result. It copies the ring's first
                // vertex, so that both sides of the seam are shaded alike.
                bark.GetExtra(ring.GetSeam()).m_sOcclusion =
                    bark.GetExtra(ring.m_iStart).m_sOcclusion;
            }
            if (part.m_pCap)
            {
                part.m_pCap->StoreVertexRecords(results);
            }
        }
        if (CSkin* const fronds = part.GetFrondGeometry(); fronds && geometry.m_bFronds)
        {
            // The fronds follow the part's cap here because they did so in `CollectGeometryFlags`.
            TakeResults(*fronds, 0, fronds->GetVertexCount(), results);
        }
    }
}
