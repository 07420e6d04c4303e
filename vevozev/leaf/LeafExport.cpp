// A leaf in the files that exporters read, in the unwrapped atlas and in the skeleton.

#include "assets/Assets.h"
#include "generation/Generator.h"
#include "leaf/LeafNode.h"
#include "model/TreeModel.h"
#include "model/UnwrapMap.h"
#include "nodes/BoneRecord.h"
#include "nodes/RawBinaryFile.h"
#include "xml/KivXMLInterface.h"

namespace
{

/// How a leaf is introduced in a file, under the number that the walk has given it.
struct SLeafHeading
{
    SLeafHeading(const CLeafNode& leaf, int number)
        : m_szType(leaf.IsCameraFacing() ? "FacingLeaf" : "Leaf"),
          m_strGenerator(leaf.GetGenerator()->GetName())
    {
        // Has to come before the node name is put together, as that starts with the generator's
        // name. "Big Leaf" with number 7 becomes "Big_Leaf_Node7".
        std::ranges::replace(m_strGenerator, ' ', '_');
        m_strNode = m_strGenerator + "_Node" + std::to_string(number);
        // Asks for a different variant of the material when the leaf belongs to the second wind
        // group.
        m_iMaterial = leaf.GetModel()->GetAssets().GetMaterialVariantIndex(
            leaf.GetMaterial(), GetWindGroup(leaf.GetPass()) == 2, false);
    }

    const char* m_szType;
    std::string m_strGenerator;
    std::string m_strNode;
    int m_iMaterial;
};

// A leaf counts as selected when it or its generator is. The check for a skin also rejects levels
// out of range, and the callers rely on it when they dereference GetSkin without a check.
bool IsExported(const CLeafNode& leaf, int lod, bool selectedOnly)
{
    return (!selectedOnly || leaf.IsSelected() || leaf.GetGenerator()->IsSelected()) &&
           leaf.GetSkin(lod) && leaf.IsActive();
}

/// Calls `use` with the level's skin, or with a rewound copy if the tree asks for that.
template <typename TUse>
void WithFixedWinding(const CLeafNode& leaf, int lod, TUse use)
{
    if (leaf.GetMeshAsset() == c_iNoAsset || !leaf.GetModel()->GetFixLeafWinding())
    {
        use(*leaf.GetSkin(lod));
        return;
    }
    // The copy keeps the leaf's own skin, which is also drawn, as it was. It is gone once `use`
    // returns, so `use` must not keep a reference to it.
    CSkin rewound;
    rewound.Assign(*leaf.GetSkin(lod)).OrientToNormals();
    use(rewound);
}

SSkinExportOptions GetExportOptions(const CLeafNode& leaf)
{
    return {.m_sOcclusion = leaf.GetAmbientOcclusionParams(), .m_bRelative = true};
}

// CollectUnwrapRegions and RemapUnwrapRegions both ask here, so that a leaf is looked up under the
// mode it was added with.
EUnwrapMode GetUnwrapMode(const CLeafNode& leaf)
{
    const SUnwrapSettings& settings = SUnwrapSettings::Get();
    return leaf.IsCameraFacing() ? settings.FacingLeaves : settings.NonFacingLeaves;
}

} // namespace

// Returns how many geometries were written, 0 or 1.
int CLeafNode::WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent)
{
    if (walk.m_eSection != ERawSection::Geometries ||
        !IsExported(*this, walk.m_iLod, walk.m_bSelectedOnly))
    {
        return 0;
    }
    // The number is used up before the check for indices, here and in WriteRawExportMeshes. If
    // leaf 5 has no indices it is skipped, and the next leaf is still 6 in both.
    const int number = walk.m_iNextNumber++;
    if (!GetSkin(walk.m_iLod)->HasIndices())
    {
        return 0;
    }

    const SLeafHeading heading(*this, number);
    KivXMLInterface& xml = walk.m_cXml;
    xml.BeginChild("Geometry");
    xml.SetStringAttribute("Type", heading.m_szType);
    xml.SetIntAttribute("MaterialID", heading.m_iMaterial);
    xml.SetStringAttribute("Generator", heading.m_strGenerator);
    xml.SetStringAttribute("Node", heading.m_strNode);
    if (!parent.m_strName.empty())
    {
        xml.SetStringAttribute("ParentNode", parent.m_strName);
    }
    WithFixedWinding(*this, walk.m_iLod,
                     [&](const CSkin& skin) { skin.WriteRawExport(xml, GetExportOptions(*this)); });
    // Steps back out of the "Geometry" element, so that the next leaf becomes its sibling and not
    // its child.
    xml.Parent();
    return 1;
}

// Always works on the most detailed level, whatever levels the tree has.
void CLeafNode::WriteRawExportMeshes(SRawFrameWalk& walk, const SRawParent&)
{
    if (!IsExported(*this, 0, walk.m_bSelectedOnly))
    {
        return;
    }
    const int number = walk.m_iNextNumber++;
    if (GetSkin(0)->HasIndices())
    {
        const SLeafHeading heading(*this, number);
        // The strings and the material carry no names in the binary file, so a reader depends on
        // this order.
        SRawBinaryFile& file = walk.m_sFile;
        file.WriteString(heading.m_szType);
        file.WriteString(heading.m_strGenerator);
        file.WriteString(heading.m_strNode);
        file.WriteInt(heading.m_iMaterial);
        WithFixedWinding(*this, 0,
                         [&](const CSkin& skin)
                         { skin.WriteRawBinary(file, GetExportOptions(*this)); });
    }
}

// Ignores the selection. When the pass and the export check let the leaf through, the mesh is
// written to even if the result is false for lack of indices.
bool CLeafNode::ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const
{
    if (pass != GetPass() || !IsExported(*this, lod, false))
    {
        return false;
    }
    mesh.m_iMaterial = GetMaterial();
    WithFixedWinding(*this, lod,
                     [&](const CSkin& skin)
                     { skin.ExtractMesh(mesh.m_vVertices, mesh.m_vIndices); });
    return GetSkin(lod)->HasIndices();
}

// A leaf adds no bone; its skin takes the id of the parent's bone and so moves with it.
void CLeafNode::CollectBones(SBoneWalk& walk, SBoneRecord& parent)
{
    if (CSkin* const skin = GetSkinOnParentBone(walk.m_iLod))
    {
        skin->SetBoneId(parent.m_iId);
    }
}

// Returns null unless the leaf is placed and shown and has a skin at this level.
CSkin* CLeafNode::GetSkinOnParentBone(int lod)
{
    CSkin* const skin = GetSkin(lod);
    return skin && IsPlaced() && IsShown() ? skin : nullptr;
}

void CLeafNode::CollectUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    if (IsExported(*this, lod, selectedOnly) && GetSkin(lod)->HasIndices())
    {
        // The original coordinates are saved first, since RemapUnwrapRegions changes them later
        // and ReleaseLodGeometry has to bring them back.
        GetSkin(lod)->SaveTexCoords();
        AddUnwrapRegion(GetUnwrapMode(*this), regions, this, *GetSkin(lod), 0, GetMaterial(),
                        GetAmbientOcclusionParams(), false);
    }
}

// Must follow CollectUnwrapRegions with the same level and selection, so that both pass over the
// same leaves and a region is there to be found.
void CLeafNode::RemapUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    if (IsExported(*this, lod, selectedOnly) && GetSkin(lod)->HasIndices())
    {
        RemapTexCoordsToRegion(GetUnwrapMode(*this), regions, this, *GetSkin(lod), 0,
                               GetMaterial());
    }
}

// Ends the sequence that CollectUnwrapRegions starts. It looks at neither selection nor activity,
// so a leaf deselected in between is still restored.
void CLeafNode::ReleaseLodGeometry(int lod)
{
    if (CSkin* const skin = GetSkin(lod))
    {
        skin->RestoreTexCoords();
    }
}
