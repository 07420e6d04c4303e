// A branch in the files that exporters read: its geometry, its bones and its centre lines.

#include "assets/Assets.h"
#include "branch/ExportFilter.h"
#include "branch/PathLocation.h"
#include "branch/SpineNode.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/RawBinaryFile.h"
#include "nodes/RawSkeleton.h"
#include "xml/KivXMLInterface.h"

using enum SSpineSlot::E;

namespace
{

/// A node that is being written, under the number that the walk has given it.
struct SExportedNode
{
    // Each node reserves an id for every possible part, forked or not, so ids of different nodes
    // never overlap. With three parts to a branch, number 2 gets 6 for the trunk and 7 and 8 for
    // the forks.
    SExportedNode(const CSpineNode& node, int number)
        : m_cNode(node), m_iTrunkId(number * PART_COUNT),
          m_sOwner(SRawOwner::Of(node.GetGenerator()->GetName(), number))
    {
    }

    int GetMaterialNumber(int material, bool windGroup2 = false, bool blends = false) const
    {
        return m_cNode.GetModel()->GetAssets().GetMaterialVariantIndex(material, windGroup2,
                                                                       blends);
    }

    SRawParent AsParentOf(const CNode& child, const SSpineLod& lod) const
    {
        const float position = child.GetPosition() + child.GetPositionEdit();
        // A child exactly at the fork still belongs to the trunk. With the fork at 0.6, a child at
        // 0.5 with an edit of 0.2 sits at 0.7, and its number then decides between the forks.
        const bool isOnFork = lod.IsForked() && position > m_cNode.GetSkeleton().m_fForkT;
        const int part =
            isOnFork ? GetForkOfChild(static_cast<int>(child.GetNumber())) : PART_TRUNK;
        return {.m_iSpineId = m_iTrunkId + part, .m_strName = m_sOwner.m_strNode};
    }

    // A reference, so the node must outlive this record; it lives only while the node and its
    // children are written.
    const CSpineNode& m_cNode;
    int m_iTrunkId; ///< The forks' ids follow it.
    SRawOwner m_sOwner;
};

struct SPiece
{
    const char* m_szType;
    // Borrowed from the level's part; the list must be used up before the level is rebuilt.
    const CSkin* m_pSkin;
    int m_iMaterial;
    bool m_bRelative = false;
    bool m_bBlends = false;
};

// The XML geometry and the binary meshes are both written from this list, so a change to what
// counts as a piece reaches both. Pieces come part by part, in the order bark, fronds, cap.
std::vector<SPiece> ListPieces(const SExportedNode& exported, const SSpineLod& lod)
{
    const CSpineNode& node = exported.m_cNode;
    const SSpineMaterials& materials = node.GetMaterials();
    const bool asLeaves = node.Value(GeometryLeafStyleFronds).GetBool();
    // The wind group counts only for leaf fronds; for plain ones the setting is ignored.
    const bool windGroup2 = asLeaves && node.Value(WindGroup).GetInt() == 1;

    std::vector<SPiece> pieces;
    for (const SSpinePart& part : lod.m_vParts)
    {
        if (HasBark(lod, part))
        {
            const CSkin& bark = *part.m_pBranchSkin;
            // Vertices are searched only on a welded level, and a single blended one is enough.
            // The answer selects the material variant and also travels with the piece to the
            // writer.
            const bool blends =
                lod.m_bWelded && std::ranges::any_of(bark.GetVertices(), &SSkinVertex::IsBlended);
            pieces.push_back(
                {.m_szType = "Branch",
                 .m_pSkin = &bark,
                 .m_iMaterial = exported.GetMaterialNumber(materials.m_iBranch, false, blends),
                 .m_bBlends = blends});
        }
        if (!lod.m_bFrondsDropped && HasFaces(GetFrondFaces(part)))
        {
            pieces.push_back(
                {.m_szType = asLeaves ? "Leaf" : "Frond",
                 .m_pSkin = GetFrondFaces(part),
                 .m_iMaterial = exported.GetMaterialNumber(materials.m_iFrond, windGroup2),
                 .m_bRelative = asLeaves});
        }
        if (!lod.m_bBranchDropped && HasFaces(part.GetCapSkin()))
        {
            pieces.push_back({.m_szType = "Cap",
                              .m_pSkin = part.GetCapSkin(),
                              .m_iMaterial = exported.GetMaterialNumber(materials.m_iCap)});
        }
    }
    return pieces;
}

int WriteGeometries(const SExportedNode& exported, const SSpineLod& lod, const SRawParent& parent,
                    KivXMLInterface& xml)
{
    const std::vector<SPiece> pieces = ListPieces(exported, lod);
    for (const SPiece& piece : pieces)
    {
        xml.BeginChild("Geometry");
        xml.SetStringAttribute("Type", piece.m_szType);
        xml.SetIntAttribute("MaterialID", piece.m_iMaterial);
        WriteRawOwner(xml, exported.m_sOwner);
        // A node whose parent has no name gets no parent attribute, rather than an empty one.
        if (!parent.m_strName.empty())
        {
            xml.SetStringAttribute("ParentNode", parent.m_strName);
        }
        piece.m_pSkin->WriteRawExport(xml, {exported.m_cNode.GetAmbientOcclusionParams(),
                                            piece.m_bRelative, piece.m_bBlends});
        // Steps back out of the element, so that the next piece becomes its sibling and not its
        // child.
        xml.Parent();
    }
    return static_cast<int>(pieces.size());
}

int WriteBones(const SExportedNode& exported, const SSpineLod& lod, KivXMLInterface& xml)
{
    int count = 0;
    // Bones are written for each part whether or not it has bark, unlike the spines below.
    for (const SSpinePart& part : lod.m_vParts)
    {
        for (const SBoneRecord& bone : part.m_vBones)
        {
            WriteRawBone(xml, exported.m_sOwner, bone);
            ++count;
        }
    }
    return count;
}

int WriteSpines(const SExportedNode& exported, const SSpineLod& lod, const SRawParent& parent,
                KivXMLInterface& xml)
{
    int count = 0;
    for (int index = 0; index < std::ssize(lod.m_vParts); ++index)
    {
        const SSpinePart& part = lod.m_vParts[index];
        // Ids are taken from the part's index, not from the running count, so a skipped part
        // leaves a gap and the other parts keep their ids.
        if (!HasBark(lod, part))
        {
            continue;
        }

        const bool isFork = index != PART_TRUNK;
        // A copy, because the fork's line may get an extra point in front and the node's own path
        // must not change.
        std::vector<SSpinePoint> points = part.m_vPath;
        if (isFork && !lod.GetTrunk().m_vPath.empty())
        {
            // Starting from the trunk's last point closes the gap between the trunk's line and the
            // fork's.
            points.insert(points.begin(), lod.GetTrunk().m_vPath.back());
        }

        const int material = exported.GetMaterialNumber(exported.m_cNode.GetMaterials().m_iBranch);
        WriteRawSpine(xml, exported.m_sOwner,
                      {.m_iId = exported.m_iTrunkId + index,
                       .m_iParentId = isFork ? exported.m_iTrunkId : parent.m_iSpineId,
                       .m_iMaterialId = material,
                       .m_vPoints = points});
        ++count;
    }
    return count;
}

// One walk writes one section, and the count returned is the number of elements written for this
// node.
int WriteSection(const SExportedNode& exported, const SSpineLod& lod, const SRawParent& parent,
                 const SRawExportWalk& walk)
{
    switch (walk.m_eSection)
    {
    case ERawSection::Geometries:
        return WriteGeometries(exported, lod, parent, walk.m_cXml);
    case ERawSection::Bones:
        return WriteBones(exported, lod, walk.m_cXml);
    case ERawSection::Spines:
        return WriteSpines(exported, lod, parent, walk.m_cXml);
    }
    return 0;
}

} // namespace

SOcclusionParams CSpineNode::GetAmbientOcclusionParams() const
{
    return {Value(OcclusionOffset).GetFloat(), Value(OcclusionContrast).GetFloat(),
            Value(OcclusionMin).GetFloat(), Value(OcclusionMax).GetFloat()};
}

int CSpineNode::WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent)
{
    // A node that is left out takes no number and passes its own parent on, so its children attach
    // to the nearest exported ancestor.
    if (!IsExported(*this, walk.m_iLod, walk.m_bSelectedOnly))
    {
        return CNode::WriteRawExportNode(walk, parent);
    }

    // The number is taken before the children are visited and even if this section turns out
    // empty. Walks with the same filter and starting number therefore give a node the same number
    // in each section, which keeps owners and spine ids in agreement.
    const SExportedNode exported(*this, walk.m_iNextNumber++);
    const SSpineLod& lod = m_vLods[walk.m_iLod];
    int count = WriteSection(exported, lod, parent, walk);
    for (const auto& child : GetChildNodes())
    {
        count += child->WriteRawExportNode(walk, exported.AsParentOf(*child, lod));
    }
    return count;
}

// Follows the same numbering and parent rules as the XML walk, but always writes level 0.
void CSpineNode::WriteRawExportMeshes(SRawFrameWalk& walk, const SRawParent& parent)
{
    if (!IsExported(*this, 0, walk.m_bSelectedOnly))
    {
        CNode::WriteRawExportMeshes(walk, parent);
        return;
    }

    const SExportedNode exported(*this, walk.m_iNextNumber++);
    for (const SPiece& piece : ListPieces(exported, m_vLods.front()))
    {
        // The order of these writes is the order of the data in the file, so a reader has to take
        // the fields in the same sequence.
        walk.m_sFile.WriteString(piece.m_szType);
        walk.m_sFile.WriteString(exported.m_sOwner.m_strGenerator);
        walk.m_sFile.WriteString(exported.m_sOwner.m_strNode);
        walk.m_sFile.WriteInt(piece.m_iMaterial);
        piece.m_pSkin->WriteRawBinary(walk.m_sFile,
                                      {GetAmbientOcclusionParams(), false, piece.m_bBlends});
    }
    for (const auto& child : GetChildNodes())
    {
        child->WriteRawExportMeshes(walk, exported.AsParentOf(*child, m_vLods.front()));
    }
}

void CSpineNode::CollectUsedAssets(SUsedAssets& assets) const
{
    const auto add = [](std::set<int>& materials, int material)
    {
        // A material slot that is not set must not enter the sets as if it were an asset. Repeated
        // materials collapse, since these are sets.
        if (material != c_iNoAsset)
        {
            materials.insert(material);
        }
    };

    add(assets.m_setCopy, m_sMaterials.m_iBranch);
    add(assets.m_setAtlas, m_sMaterials.m_iFrond);
    // The cap material counts only if some part of the first level has a cap skin, whereas the
    // branch and frond materials are added whatever geometry exists.
    if (!m_vLods.empty() && std::ranges::any_of(m_vLods.front().m_vParts, &SSpinePart::GetCapSkin))
    {
        add(assets.m_setAtlas, m_sMaterials.m_iCap);
    }
    CNode::CollectUsedAssets(assets);
}
