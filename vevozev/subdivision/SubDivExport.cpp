// A subdivision branch's bones, and its elements in the raw files that exporters read.

#include "assets/Assets.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/BoneRecord.h"
#include "nodes/RawSkeleton.h"
#include "subdivision/SubDivNode.h"
#include "xml/KivXMLInterface.h"

#include <cmath>
#include <numbers>

using enum SSubDivSlot::E;

namespace
{

/// Sets the bone of some corners of a run of quads.
void StampCorners(std::vector<SCageQuad>& quads, size_t first, size_t count,
                  std::initializer_list<int> corners, int bone)
{
    // The end is clipped to the list, so a caller may pass a count that is too large. With 40
    // quads, a first of 32 and a count of 40, quads 32 to 39 are stamped; a first past the end
    // stamps nothing.
    for (size_t i = first; i < std::min(quads.size(), first + count); ++i)
    {
        for (const int corner : corners)
        {
            quads[i].m_aCorners[corner].m_iBoneId = bone;
        }
    }
}

// Quad row r lies between segments r and r + 1: its lower corners stand on the first ring and its
// upper corners on the second.
constexpr std::initializer_list<int> c_lUpper = {0, 1};
constexpr std::initializer_list<int> c_lLower = {2, 3};
constexpr std::initializer_list<int> c_lAll = {0, 1, 2, 3};

} // namespace

int CSubDivNode::CountBones() const
{
    if (Value(BoneStyle).GetInt() == 0)
    {
        return std::max(0, Value(Bones).GetIntWithEdit());
    }
    // Dividing by the scale keeps the count the same when the whole branch is scaled. A scale of
    // zero gives a length of zero and so no bones.
    const float scale = GetScale();
    const float unscaled = scale == 0.0f ? 0.0f : m_fSpineLength / scale;
    // The factor 0.04 makes the value count bones per 25 units of unscaled length, and the added
    // 0.5 rounds to the nearest. A value of 2 on a length of 100 gives 8.5, cut to 8.
    return static_cast<int>(std::max(0.0f, Value(Bones).GetFloat() * unscaled * 0.04f + 0.5f));
}

void CSubDivNode::CollectBones(SBoneWalk& walk, SBoneRecord& parent)
{
    if (static_cast<int>(m_vBones.size()) <= walk.m_iLod)
    {
        m_vBones.resize(walk.m_iLod + 1);
    }
    std::vector<SBoneRecord>& bones = m_vBones[walk.m_iLod];
    // Cleared before the activity test, so an inactive branch keeps no bones from an earlier
    // collection of this level.
    bones.clear();
    if (!IsActive())
    {
        Recurse(&CNode::CollectBones, walk, parent);
        return;
    }

    // The corners take the bones of the level being collected; the cage hands them on to the
    // vertices of that level.
    const int count = CountBones();
    const int ring = m_iRingSize;
    // In a joined cage the junction's quads come first, one for each entry of m_vHole, and the
    // rows of the branch start after them.
    const size_t rowStart = m_vHole.empty() || m_bJunctionFailed ? 0 : m_vHole.size();
    std::vector<float> ends;
    if (count > 0 && !m_vCageQuads.empty() && m_vSegments.size() > 1)
    {
        Value(Bones).GetCurveSamples(count, ends);
    }
    // Without bones of its own, the branch hangs wholly on its parent's bone, and its children are
    // given that same parent.
    if (ends.empty() || m_vCageQuads.empty())
    {
        StampCorners(m_vCageQuads, 0, m_vCageQuads.size(), c_lAll, parent.m_iId);
        for (const auto& child : GetChildNodes())
        {
            child->CollectBones(walk, parent);
        }
        return;
    }

    const float radiusScale = Value(RadiusScalar).GetFloat();
    const float lengthScale = Value(LengthScalar).GetFloat();
    const float density = Value(Density).GetFloat();
    const float totalLength = m_vSegments.back().m_fCumulativeLength;
    const int last = static_cast<int>(m_vSegments.size()) - 1;
    const KivVec3 sinkOffset = GetDrawnSinkOffset();

    // Bones link to their parents by address, so none may move once made.
    bones.reserve(ends.size());
    std::vector<float> boneEnds;
    SBoneRecord* boneParent = &parent;
    int start = 0;
    for (const float end : ends)
    {
        int stop = start;
        // Moves up to the first segment at or beyond the scaled end. With segments at 0, 0.25,
        // 0.5, 0.75 and 1, ends of 0.5 and 1 give bones over segments 0 to 2 and 2 to 4; a length
        // scalar of 0.5 shortens them to 0 to 1 and 1 to 2.
        while (stop < last && m_vSegments[stop].m_fCumulativePercent < end * lengthScale)
        {
            ++stop;
        }
        // Two ends that fall on the same segment would make a bone of no length, so there can be
        // fewer bones than ends.
        if (stop == start)
        {
            continue;
        }
        float mass = 0.0f;
        for (int k = start + 1; k <= stop; ++k)
        {
            const SSpinePoint& lower = m_vSegments[k - 1];
            const SSpinePoint& upper = m_vSegments[k];
            // Each piece counts as a cylinder with the mean radius of its two rings. Radii of 2
            // and 1 over a distance of 4, with density and scalars at 1, give pi * 2.25 * 4, about
            // 28.3.
            const float radius = 0.5f * (lower.m_fRingRadius + upper.m_fRingRadius) *
                                 Value(RadiusScalar).GetCurveValue(lower.m_fCumulativePercent) *
                                 radiusScale;
            mass += std::numbers::pi_v<float> * radius * radius *
                    Distance(upper.m_vPosition, lower.m_vPosition) * density *
                    Value(Density).GetCurveValue(lower.m_fCumulativePercent);
        }
        float radius = std::max(m_vSegments[start].m_fRingRadius, m_vSegments[stop].m_fRingRadius);
        // When both end rings have shrunk to nothing, a twentieth of the spine's length stands in,
        // so a spine of 20 gives a radius of 1 before scaling.
        if (radius == 0.0f)
        {
            radius = 0.05f * totalLength;
        }

        SBoneRecord& bone = bones.emplace_back();
        bone.m_iId = walk.TakeId();
        bone.m_iParentId = boneParent->m_iId;
        // Where the children stand.
        bone.m_vecStart = m_vSegments[start].m_vPosition + sinkOffset;
        bone.m_vecEnd = m_vSegments[stop].m_vPosition + sinkOffset;
        // The floor keeps the mass above zero even where density is zero.
        bone.m_fMass = std::max(mass, 0.0001f);
        bone.m_fRadius =
            radius * Value(RadiusScalar).GetCurveValue(m_vSegments[start].m_fCumulativePercent) *
            radiusScale;
        // The parent keeps a pointer into this branch's list, which holds only until this level is
        // collected here again.
        boneParent->m_vChildren.push_back(&bone);
        boneEnds.push_back(m_vSegments[stop].m_fCumulativePercent);

        // The ring where two bones meet is split between them. For bones over segments 0 to 2 and
        // 2 to 4, the upper corners of row 1 keep the first bone, while the lower corners of row 2
        // are stamped again with the second.
        for (int row = start; row <= stop; ++row)
        {
            StampCorners(m_vCageQuads, rowStart + static_cast<size_t>(row) * ring, ring, c_lLower,
                         bone.m_iId);
            if (row > start)
            {
                StampCorners(m_vCageQuads, rowStart + static_cast<size_t>(row - 1) * ring, ring,
                             c_lUpper, bone.m_iId);
            }
        }
        boneParent = &bone;
        start = stop;
    }

    // Above the last bone, the cap included, the last bone holds; the base and the junction
    // hold on to the parent.
    const int tipBone = bones.empty() ? parent.m_iId : bones.back().m_iId;
    // After the loop, start is the segment where the last bone ended, or 0 if no bone was made.
    const size_t above = rowStart + static_cast<size_t>(start) * ring;
    StampCorners(m_vCageQuads, above, m_vCageQuads.size(), c_lAll, tipBone);
    // These stamps have to follow the loop, because they overwrite what the first bone put on the
    // base ring.
    StampCorners(m_vCageQuads, 0, rowStart, c_lAll, parent.m_iId);
    StampCorners(m_vCageQuads, rowStart, ring, c_lLower, parent.m_iId);
    // Under a parent with a nonzero id, the ring of segment 1 goes to the parent too: it is the
    // upper edge of row 0 and the lower edge of row 1.
    if (parent.m_iId != 0)
    {
        StampCorners(m_vCageQuads, rowStart, ring, c_lUpper, parent.m_iId);
        StampCorners(m_vCageQuads, rowStart + ring, ring, c_lLower, parent.m_iId);
    }

    for (const auto& child : GetChildNodes())
    {
        const float position = child->GetPosition() + child->GetPositionEdit();
        size_t index = 0;
        // Picks the first bone that ends at or above the child, or the last bone if none does.
        // With ends at 0.5 and 1, a child at 0.5 gets the first bone and one at 0.6 the second.
        while (index + 1 < boneEnds.size() && boneEnds[index] < position)
        {
            ++index;
        }
        child->CollectBones(walk, bones.empty() ? parent : bones[index]);
    }
}

int CSubDivNode::WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent)
{
    const bool chosen = !walk.m_bSelectedOnly || IsSelected() || GetGenerator()->IsSelected();
    // A branch that is passed over takes no number, and the parent it was given goes on unchanged.
    if (!chosen || !IsActive())
    {
        return CNode::WriteRawExportNode(walk, parent);
    }

    // Spine numbers leave room for the three parts that a branch may have, as branches do: an
    // ordinary branch numbers its parts from three times its node number, and a plain node number
    // here could meet one of those in the same file.
    const int number = walk.m_iNextNumber++;
    const SRawOwner owner = SRawOwner::Of(GetGenerator()->GetName(), number);
    // Number 7 gives spine 21, and the next branch starts at 24. The children refer to this branch
    // by this number and name.
    const SRawParent asParent{.m_iSpineId = 3 * number, .m_strName = owner.m_strNode};
    CAssets& assets = GetModel()->GetAssets();
    const int branchMaterial = assets.GetMaterialVariantIndex(m_iBranchMaterial, false, false);
    KivXMLInterface& xml = walk.m_cXml;

    int count = 0;
    switch (walk.m_eSection)
    {
    case ERawSection::Geometries:
        for (const auto& [type, part, skin, material] :
             {std::tuple{"Branch", 0, &m_cBranchSkin, branchMaterial},
              std::tuple{"Cap", 1, &m_cCapSkin,
                         assets.GetMaterialVariantIndex(m_iCapMaterial, false, false)}})
        {
            // A skin without indices writes no element and does not add to the count.
            if (!skin->HasIndices())
            {
                continue;
            }
            xml.BeginChild("Geometry");
            xml.SetStringAttribute("Type", type);
            xml.SetIntAttribute("MaterialID", material);
            WriteRawOwner(xml, owner);
            if (!parent.m_strName.empty())
            {
                xml.SetStringAttribute("ParentNode", parent.m_strName);
            }
            // Only the branch continues its parent's texture; the cap never blends.
            skin->WriteRawExport(xml, {.m_sOcclusion = GetAmbientOcclusionParams(),
                                       .m_bWithBlend = part == 0 && skin->HasPartialTriangles(),
                                       .m_vBoneIds = GetVertexBones(walk.m_iLod, part)});
            xml.Parent();
            ++count;
        }
        break;
    case ERawSection::Bones:
        // Bones exist only for levels that CollectBones has visited, so it has to run before this
        // section is written.
        if (walk.m_iLod < static_cast<int>(m_vBones.size()))
        {
            for (const SBoneRecord& bone : m_vBones[walk.m_iLod])
            {
                WriteRawBone(xml, owner, bone);
                ++count;
            }
        }
        break;
    case ERawSection::Spines:
        WriteRawSpine(xml, owner,
                      {.m_iId = asParent.m_iSpineId,
                       .m_iParentId = parent.m_iSpineId,
                       .m_iMaterialId = branchMaterial,
                       .m_vPoints = m_vSegments,
                       .m_bPlainNumbers = true});
        ++count;
        break;
    }

    // The children are walked in every section, so the result counts the elements of the whole
    // subtree.
    for (const auto& child : GetChildNodes())
    {
        count += child->WriteRawExportNode(walk, asParent);
    }
    return count;
}
