// Cutting a branch into bones, and telling each of its vertices which bone carries it.

#include "branch/PathLocation.h"
#include "branch/SpineNode.h"

using enum SSpineSlot::E;

namespace
{

constexpr float c_fBonesPerUnitLength = 0.04f;
constexpr float c_fSmallestMass = 0.0001f;
constexpr float c_fFallbackRadiusInLengths = 0.05f;

/// Vertices that the skin does not hold are passed over.
void StampVertices(CSkin* skin, int first, int count, int bone)
{
    if (skin && first >= 0 && first + count <= skin->GetVertexCount())
    {
        for (SSkinVertexExtra& extra : skin->GetExtras().subspan(first, count))
        {
            extra.m_iBoneId = bone;
        }
    }
}

void StampSkins(std::initializer_list<CSkin*> skins, int bone)
{
    for (CSkin* skin : skins)
    {
        if (skin)
        {
            skin->SetBoneId(bone);
        }
    }
}

/// The rings and frond slices of a stretch of the path, both ends included.
void StampPoints(SSpinePart& part, size_t first, size_t last, int bone)
{
    // Each frond, and each back side of one, repeats the vertices of the first.
    const int slices = part.m_iFrondEnd - part.m_iFrondStart + 1 - part.m_iFrondCulledSlices;
    const int frondSize = slices * part.m_iFrondShapeSegments;
    const int fronds =
        part.m_pFrondSkin && frondSize > 0 ? part.m_pFrondSkin->GetVertexCount() / frondSize : 0;

    for (size_t i = first; i <= last; ++i)
    {
        const SSpinePoint& point = part.m_vPath[i];
        StampVertices(part.m_pBranchSkin.get(), point.m_iRingStart, point.m_iRingCount, bone);
        for (int frond = 0; frond < fronds; ++frond)
        {
            StampVertices(part.m_pFrondSkin.get(), point.m_iFrondRingStart + frond * frondSize,
                          point.m_iFrondRingCount, bone);
        }
    }
}

/// The first segment of a fork moves with the trunk, so that the joint stays closed.
size_t FirstBonePoint(ESpinePart which)
{
    return which == PART_TRUNK ? 0 : 1;
}

/// The index of the first of a part's bones to reach a position, given where each ends; else the
/// last.
int FindBone(std::span<const float> ends, float position)
{
    const auto end =
        std::find_if(ends.begin(), ends.end() - 1, [position](float at) { return at >= position; });
    return static_cast<int>(end - ends.begin());
}

/// Makes the bones of one level of one node, and chooses the bone that each child hangs on. It
/// reads the node and its children only, so that the nodes can be planned in parallel; the walk
/// that numbers the bones follows.
class CBonePlanner
{
public:
    CBonePlanner(const CSpineNode& node, SSpineLod& lod, int level)
        : m_cNode(node), m_sLod(lod), m_iLevel(level),
          m_sRadiusScalar(node.Value(PhysicsRadiusScalar)), m_sDensity(node.Value(PhysicsDensity))
    {
    }

    void Plan()
    {
        const int count = CanBearBones(m_sLod.GetTrunk()) ? CountBones() : 0;
        if (count > 0)
        {
            m_cNode.Value(PhysicsBones).GetCurveSamples(count, m_vSamples);
            for (float& sample : m_vSamples)
            {
                sample *= m_cNode.Value(PhysicsLengthScalar).GetFloat();
            }
        }

        for (SSpinePart& part : m_sLod.m_vParts)
        {
            SPartBones& bones = part.m_sBonePlan;
            bones.m_vBones.clear();
            bones.m_vBoneEnds.clear();
            bones.m_vEnds.clear();
            bones.m_vChildren.clear();
        }
        for (int index = 0; index < std::ssize(m_sLod.m_vParts); ++index)
        {
            const auto which = static_cast<ESpinePart>(index);
            SSpinePart& part = m_sLod.m_vParts[which];

            // A single bone is the trunk's.
            part.m_sBonePlan.m_bGetsBones =
                count > (which == PART_TRUNK ? 0 : 1) && CanBearBones(part);
            if (part.m_sBonePlan.m_bGetsBones)
            {
                PlanPart(which);
            }
        }
        PlaceChildren();
        m_sLod.m_bBonesPlanned = true;
    }

private:
    static bool HasBark(const SSpinePart& part)
    {
        return part.m_pBranchSkin && part.m_pBranchSkin->HasVertices();
    }

    bool HasWeightyFronds(const SSpinePart& part) const
    {
        const CSkin* const fronds = part.GetFrondGeometry();
        return fronds && fronds->HasVertices() && m_cNode.Value(PhysicsUseFrondGeometry).GetBool();
    }

    bool CanBearBones(const SSpinePart& part) const
    {
        return part.m_vPath.size() > 1 && (HasBark(part) || HasWeightyFronds(part));
    }

    int CountBones() const
    {
        const SNodePropertyValue bones = m_cNode.Value(PhysicsBones);
        int count = bones.GetIntWithEdit();
        if (m_cNode.GetChoice<ESizeStyle>(PhysicsBoneStyle) == ESizeStyle::Relative)
        {
            const float length = SafeRatio(m_cNode.GetSkeleton().m_fFullLength, m_cNode.GetScale());
            const float detail = m_cNode.Value(LodBones).GetCurveValue(
                GetLevelFraction(m_iLevel, m_cNode.GetLods().size()));
            count =
                SaturateToInt(bones.GetFloat() * length * c_fBonesPerUnitLength * detail + 0.5f);
        }
        return Clamp(count, 0, c_iMaxSegmentCount);
    }

    void PlanPart(ESpinePart which)
    {
        SSpinePart& part = m_sLod.m_vParts[which];

        size_t from = FirstBonePoint(which);
        for (size_t i = from; i < m_vSamples.size(); ++i)
        {
            const size_t to = FindBoneEnd(part.m_vPath, from, m_vSamples[i]);
            if (to == from)
            {
                continue;
            }
            if (which == PART_TRUNK)
            {
                // Used up, as far as the forks are concerned.
                m_vSamples[i] = 0.0f;
            }

            AddBone(part, from, to);
            from = to;
        }
    }

    /// A bone ends at a point that has a frond slice, unless the path ends first.
    static size_t FindBoneEnd(std::span<const SSpinePoint> path, size_t from, float sample)
    {
        size_t end = from;
        for (size_t i = from; i < path.size() && path[i].m_fCumulativePercent <= sample; ++i)
        {
            end = i;
        }
        while (end != from && end + 1 < path.size() && path[end].m_bFrondCulled)
        {
            ++end;
        }
        return end;
    }

    void AddBone(SSpinePart& part, size_t from, size_t to)
    {
        const SSpinePoint& first = part.m_vPath[from];
        const SSpinePoint& last = part.m_vPath[to];
        const KivVec3 sink = part.m_vPath[1].m_mFrame[AXIS_OUT] * m_cNode.GetScaledSink();

        float radius = HasBark(part) ? std::max(first.m_fRingRadius, last.m_fRingRadius) : 0.0f;
        radius = HasWeightyFronds(part) ? std::max(radius, m_sLod.m_fFrondHalfWidth) : radius;
        radius = radius != 0.0f ? radius : part.m_fLength * c_fFallbackRadiusInLengths;

        SPartBones& bones = part.m_sBonePlan;
        SBoneRecord& bone = bones.m_vBones.emplace_back();
        bone.m_vecStart = first.m_vPosition - sink;
        bone.m_vecEnd = last.m_vPosition - sink;
        bone.m_fRadius =
            std::min(radius * m_sRadiusScalar.GetCurveValue(first.m_fCumulativePercent) *
                         m_sRadiusScalar.GetFloat(),
                     c_fMaxSpineSize);
        bone.m_fMass = Clamp(MeasureMass(part, from, to), c_fSmallestMass, FLT_MAX);

        bones.m_vBoneEnds.push_back(to);
        bones.m_vEnds.push_back(last.m_fCumulativePercent);
    }

    /// Wood goes by its volume, and fronds by their area.
    float MeasureMass(const SSpinePart& part, size_t from, size_t to) const
    {
        const float woodDensity = HasBark(part) ? m_sDensity.GetFloat() : 0.0f;
        const float frondDensity = HasWeightyFronds(part) ? m_sDensity.GetFloat() : 0.0f;
        const float radiusScalar = m_sRadiusScalar.GetFloat();
        float mass = 0.0f;
        for (size_t i = from; i < to; ++i)
        {
            const SSpinePoint& lower = part.m_vPath[i];
            const SSpinePoint& upper = part.m_vPath[i + 1];
            const float along = lower.m_fCumulativePercent;
            const float radius = (upper.m_fRingRadius + lower.m_fRingRadius) / 2.0f * radiusScalar *
                                 m_sRadiusScalar.GetCurveValue(along);
            const float density = m_sDensity.GetCurveValue(along);
            const float length = Distance(lower.m_vPosition, upper.m_vPosition);
            mass = mass + c_fPi * Square(radius) * length * woodDensity * density +
                   density * frondDensity * m_sLod.m_fFrondHalfWidth * part.m_fFrondSpan *
                       (upper.m_fCumulativePercent - lower.m_fCumulativePercent);
        }
        return mass;
    }

    /// Each child goes to the part that it stands on, in order; one on a part without bones gets
    /// the part's fallback.
    void PlaceChildren()
    {
        for (const std::unique_ptr<CNode>& child : m_cNode.GetChildNodes())
        {
            const float position = child->GetEditedPosition();
            const bool isOnFork = m_sLod.IsForked() && position > m_cNode.GetSkeleton().m_fForkT;
            const ESpinePart which =
                isOnFork ? GetForkOfChild(static_cast<int>(child->GetNumber())) : PART_TRUNK;
            if (which < 0 || which >= std::ssize(m_sLod.m_vParts))
            {
                continue;
            }
            SPartBones& bones = m_sLod.m_vParts[which].m_sBonePlan;
            bones.m_vChildren.push_back(
                {.m_pNode = child.get(),
                 .m_iBone = bones.m_vEnds.empty() ? -1 : FindBone(bones.m_vEnds, position),
                 .m_bLeaf = child->IsLeafNode(),
                 .m_pLeafSkin = child->GetSkinOnParentBone(m_iLevel)});
        }
    }

    const CSpineNode& m_cNode;
    SSpineLod& m_sLod;
    int m_iLevel;
    SNodePropertyValue m_sRadiusScalar;
    SNodePropertyValue m_sDensity;

    std::vector<float> m_vSamples; ///< Where along the node bones are to end.
};

/// Gives the planned bones their ids in the order of the walk from `nextId` on, and links each to
/// the one before it through `link`. `hand` passes the walk on to a child that is no leaf, and
/// moves `nextId` past the ids that it takes.
template <typename TLink, typename THand>
void NumberBones(SSpineLod& lod, SBoneRecord& parent, int& nextId, TLink link, THand hand)
{
    SBoneRecord* start = &parent;
    for (int index = 0; index < std::ssize(lod.m_vParts); ++index)
    {
        SSpinePart& part = lod.m_vParts[index];
        SPartBones& plan = part.m_sBonePlan;
        part.m_vBones.swap(plan.m_vBones);
        plan.m_vBones.clear();
        plan.m_iStartBone = start->m_iId;

        // The bones point at each other, so the list must not move from here on.
        SBoneRecord* previous = start;
        for (SBoneRecord& bone : part.m_vBones)
        {
            bone.m_iId = nextId++;
            bone.m_iParentId = previous->m_iId;
            link(*previous, bone);
            previous = &bone;
        }

        SBoneRecord& fallback = plan.m_bGetsBones ? parent : *start;
        plan.m_iFallbackBone = fallback.m_iId;
        for (const SPartBones::SChild& child : plan.m_vChildren)
        {
            SBoneRecord& bone = child.m_iBone < 0 ? fallback : part.m_vBones[child.m_iBone];
            // A leaf is left to the stamping, so that the walk does not wait for it.
            if (!child.m_bLeaf)
            {
                hand(*child.m_pNode, bone);
            }
        }
        if (index == PART_TRUNK && !part.m_vBones.empty())
        {
            start = &part.m_vBones.back();
        }
    }
}

/// With the lip that a bordered cap has behind the last ring.
void StampCap(SSpinePart& part, int bone)
{
    if (CSkin* cap = part.GetCapSkin())
    {
        const SSpinePoint& tip = part.m_vPath.back();
        StampVertices(part.m_pBranchSkin.get(), tip.m_iRingStart + tip.m_iRingCount,
                      tip.m_iRingCount, bone);
        cap->SetBoneId(bone);
    }
}

void StampFrondMesh(SSpinePart& part, int fallback)
{
    const std::vector<float>& ends = part.m_sBonePlan.m_vEnds;
    if (ends.empty() || !part.m_pFrondMeshSkin)
    {
        StampSkins({part.m_pFrondMeshSkin.get()}, fallback);
        return;
    }

    const std::span<SSkinVertexExtra> extras = part.m_pFrondMeshSkin->GetExtras();
    for (size_t i = 0; i < std::min(extras.size(), part.m_vFrondMeshPercent.size()); ++i)
    {
        extras[i].m_iBoneId = part.m_vBones[FindBone(ends, part.m_vFrondMeshPercent[i])].m_iId;
    }
}

/// Tells each vertex of a numbered part which bone carries it.
void StampPart(SSpinePart& part, ESpinePart which)
{
    const SPartBones& plan = part.m_sBonePlan;
    if (!plan.m_bGetsBones)
    {
        StampSkins({part.m_pBranchSkin.get(), part.m_pFrondSkin.get(), part.m_pFrondMeshSkin.get(),
                    part.GetCapSkin()},
                   plan.m_iStartBone);
        return;
    }

    size_t from = FirstBonePoint(which);
    StampPoints(part, 0, from, plan.m_iStartBone);
    int previous = plan.m_iStartBone;
    for (size_t i = 0; i < part.m_vBones.size(); ++i)
    {
        const size_t to = plan.m_vBoneEnds[i];
        previous = part.m_vBones[i].m_iId;
        StampPoints(part, from + 1, to, previous);
        from = to;
    }
    StampPoints(part, from, part.m_vPath.size() - 1, previous);
    StampCap(part, previous);
    StampFrondMesh(part, previous);
}

void StampLeaves(const SSpinePart& part)
{
    const SPartBones& plan = part.m_sBonePlan;
    for (const SPartBones::SChild& child : plan.m_vChildren)
    {
        if (child.m_pLeafSkin)
        {
            child.m_pLeafSkin->SetBoneId(child.m_iBone < 0 ? plan.m_iFallbackBone
                                                           : part.m_vBones[child.m_iBone].m_iId);
        }
    }
}

} // namespace

void CSpineNode::PlanBones(int lod)
{
    if (lod < std::ssize(m_vLods) && IsActive())
    {
        CBonePlanner(*this, m_vLods[lod], lod).Plan();
    }
}

void CSpineNode::CollectBones(SBoneWalk& walk, SBoneRecord& parent)
{
    if (walk.m_iLod < std::ssize(m_vLods) && IsActive())
    {
        SSpineLod& lod = m_vLods[walk.m_iLod];
        if (!lod.m_bBonesPlanned)
        {
            CBonePlanner(*this, lod, walk.m_iLod).Plan();
        }
        lod.m_bBonesPlanned = false;
        NumberBones(
            lod, parent, walk.m_iNextId,
            [](SBoneRecord& previous, SBoneRecord& bone) { previous.m_vChildren.push_back(&bone); },
            [&walk](CNode& child, SBoneRecord& bone) { child.CollectBones(walk, bone); });
        walk.List(*this);
    }
    else
    {
        Recurse(&CNode::CollectBones, walk, parent);
    }
}

bool CSpineNode::CountBoneIds(const SBoneWalk& walk)
{
    if (walk.m_iLod >= std::ssize(m_vLods) || !IsActive())
    {
        return CountChildBoneIds(walk);
    }

    SSpineLod& lod = m_vLods[walk.m_iLod];
    if (!lod.m_bBonesPlanned)
    {
        CBonePlanner(*this, lod, walk.m_iLod).Plan();
    }
    int count = 0;
    for (const SSpinePart& part : lod.m_vParts)
    {
        count += static_cast<int>(part.m_sBonePlan.m_vBones.size());
        for (const SPartBones::SChild& child : part.m_sBonePlan.m_vChildren)
        {
            if (!child.m_bLeaf)
            {
                if (!walk.IsCounted(*this, *child.m_pNode))
                {
                    return false;
                }
                count += child.m_pNode->GetBoneIdRange().m_iCount;
            }
        }
    }
    m_sBoneIds.m_iCount = count;
    m_sBoneIds.m_iCountedIn = walk.m_iRound;
    return true;
}

void CSpineNode::NumberBoneIds(SBoneWalk& walk)
{
    if (walk.m_iLod >= std::ssize(m_vLods) || !IsActive())
    {
        NumberChildBoneIds(walk);
        return;
    }

    SSpineLod& lod = m_vLods[walk.m_iLod];
    lod.m_bBonesPlanned = false;
    int next = m_sBoneIds.m_iFirst;
    NumberBones(
        lod, *m_sBoneIds.m_pParent, next,
        [&walk](SBoneRecord& /*previous*/, SBoneRecord& bone) { walk.Record(bone); },
        [&walk, &next](CNode& child, SBoneRecord& bone)
        {
            walk.Reach(child, next, bone);
            next += child.GetBoneIdRange().m_iCount;
        });
    StampVertexBones(walk.m_iLod);
}

void CSpineNode::StampVertexBones(int lod)
{
    SSpineLod& level = m_vLods[lod];
    for (int index = 0; index < std::ssize(level.m_vParts); ++index)
    {
        StampPart(level.m_vParts[index], static_cast<ESpinePart>(index));
        StampLeaves(level.m_vParts[index]);
    }
}

void CSpineNode::AppendLodBones(int lod, std::vector<SBoneRecord>& bones) const
{
    if (lod < std::ssize(m_vLods) && !IsHidden())
    {
        for (const SSpinePart& part : m_vLods[lod].m_vParts)
        {
            bones.insert(bones.end(), part.m_vBones.begin(), part.m_vBones.end());
        }
    }
}
