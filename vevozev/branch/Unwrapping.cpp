// A branch in the atlas of an unwrapped export.

#include "branch/BarkRings.h"
#include "branch/ExportFilter.h"
#include "model/UnwrapMap.h"

namespace
{

// The skin is borrowed from the node's parts, so a list must not outlive the level it was made
// from.
struct SUnwrappedSkin
{
    CSkin* m_pSkin;
    EUnwrapMode m_eMode;
    int m_iPart;
    int m_iMaterial;
    bool m_bBark = false;
};

// Collecting and remapping both list skins here, so that each region added is asked for again with
// the same mode, part and material. That holds only if the settings, the selection and the level's
// dropped flags do not change between the two passes.
std::vector<SUnwrappedSkin> ListSkins(const CSpineNode& node, int level, bool selectedOnly)
{
    std::vector<SUnwrappedSkin> skins;
    if (!IsExported(node, level, selectedOnly))
    {
        return skins;
    }

    const SUnwrapSettings& settings = SUnwrapSettings::Get();
    const SSpineMaterials& materials = node.GetMaterials();
    const SSpineLod& lod = node.GetLods()[level];
    for (int index = 0; index < std::ssize(lod.m_vParts); ++index)
    {
        const SSpinePart& part = lod.m_vParts[index];
        if (HasBark(lod, part))
        {
            skins.push_back(
                {part.m_pBranchSkin.get(), settings.Branches, index, materials.m_iBranch, true});
        }
        if (!lod.m_bFrondsDropped && HasFaces(GetFrondFaces(part)))
        {
            skins.push_back({GetFrondFaces(part), settings.Fronds, index, materials.m_iFrond});
        }
        if (!lod.m_bBranchDropped && HasFaces(part.GetCapSkin()))
        {
            skins.push_back({part.GetCapSkin(), settings.Caps, index, materials.m_iCap});
        }
    }
    return skins;
}

/// Starts every ring at u = 0, so that twisted bark does not lie askew in its region.
void StraightenSeam(const SSpinePart& part)
{
    for (const SBarkRing& ring : ListBarkRings(part))
    {
        const auto vertices =
            part.m_pBranchSkin->GetVertices().subspan(ring.m_iStart, ring.m_iCount);
        // Copied before the loop, because the first vertex is itself shifted. A ring running from
        // 0.3 to 1.3 becomes 0 to 1; read afresh each time, the start would be 0 after the first
        // vertex and the others would stay put.
        const float start = vertices.front().m_vTexcoord.x;
        for (SSkinVertex& vertex : vertices)
        {
            vertex.m_vTexcoord.x -= start;
        }
    }
}

} // namespace

void CSpineNode::CollectUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    for (const SUnwrappedSkin& skin : ListSkins(*this, lod, selectedOnly))
    {
        // Must precede the straightening, which overwrites u, so that ReleaseLodGeometry can bring
        // back the original coordinates.
        skin.m_pSkin->SaveTexCoords();
        const bool straightens = skin.m_bBark && skin.m_eMode == EUnwrapMode::PerPart;
        if (straightens)
        {
            StraightenSeam(m_vLods[lod].m_vParts[skin.m_iPart]);
        }
        AddUnwrapRegion(skin.m_eMode, regions, this, *skin.m_pSkin, skin.m_iPart, skin.m_iMaterial,
                        GetAmbientOcclusionParams(), straightens);
    }
    CNode::CollectUnwrapRegions(lod, selectedOnly, regions);
}

void CSpineNode::RemapUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    for (const SUnwrappedSkin& skin : ListSkins(*this, lod, selectedOnly))
    {
        // Nothing is saved here, since by now the bark may be straightened and the coordinates
        // worth keeping were saved during collection.
        RemapTexCoordsToRegion(skin.m_eMode, regions, this, *skin.m_pSkin, skin.m_iPart,
                               skin.m_iMaterial);
    }
    CNode::RemapUnwrapRegions(lod, selectedOnly, regions);
}

void CSpineNode::ReleaseLodGeometry(int lod)
{
    // A level out of range has no skins to restore, but is still passed on to the base class.
    if (lod >= 0 && lod < std::ssize(m_vLods))
    {
        for (const SSpinePart& part : m_vLods[lod].m_vParts)
        {
            // Goes through all the skins instead of calling ListSkins, so a changed selection or
            // setting cannot leave one unrestored. Skins that were never collected are therefore
            // restored too.
            for (CSkin* const skin : {part.m_pBranchSkin.get(), part.m_pFrondMeshSkin.get(),
                                      part.m_pFrondSkin.get(), part.GetCapSkin()})
            {
                if (skin)
                {
                    skin->RestoreTexCoords();
                }
            }
        }
    }
    CNode::ReleaseLodGeometry(lod);
}
