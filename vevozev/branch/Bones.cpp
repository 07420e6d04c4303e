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

/// The first of a part's bones to reach a position, given where each ends; else the last.
SBoneRecord& FindBone(SSpinePart& part, std::span<const float> ends, float position)
{
    const auto end =
        std::find_if(ends.begin(), ends.end() - 1, [position](float at) { return at >= position; });
    return part.m_vBones[end - ends.begin()];
}

/// Makes the bones of one level of one node, and passes the walk on to the node's children.
class CBoneBuilder
{
public:
    CBoneBuilder(const CSpineNode& node, SSpineLod& lod, SBoneWalk& walk, SBoneRecord& parent)
        : m_cNode(node), m_sLod(lod), m_sWalk(walk), m_sParent(parent),
          m_sRadiusScalar(node.Value(PhysicsRadiusScalar)), m_sDensity(node.Value(PhysicsDensity))
    {
    }

    void Build()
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

        SBoneRecord* start = &m_sParent;
        for (int index = 0; index < std::ssize(m_sLod.m_vParts); ++index)
        {
            const auto which = static_cast<ESpinePart>(index);
            SSpinePart& part = m_sLod.m_vParts[which];
            part.m_vBones.clear();
            m_vEnds.clear();

            // A single bone is the trunk's.
            const bool getsBones = count > (which == PART_TRUNK ? 0 : 1) && CanBearBones(part);
            if (getsBones)
            {
                BuildPart(which, *start);
            }
            else
            {
                StampSkins({part.m_pBranchSkin.get(), part.m_pFrondSkin.get(),
                            part.m_pFrondMeshSkin.get(), part.GetCapSkin()},
                           start->m_iId);
            }

            PassToChildren(which, getsBones ? m_sParent : *start);
            if (which == PART_TRUNK && !part.m_vBones.empty())
            {
                start = &part.m_vBones.back();
            }
        }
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
                GetLevelFraction(m_sWalk.m_iLod, m_cNode.GetLods().size()));
            count =
                SaturateToInt(bones.GetFloat() * length * c_fBonesPerUnitLength * detail + 0.5f);
        }
        return Clamp(count, 0, c_iMaxSegmentCount);
    }

    void BuildPart(ESpinePart which, SBoneRecord& start)
    {
        SSpinePart& part = m_sLod.m_vParts[which];
        const size_t lastPoint = part.m_vPath.size() - 1;

        // The bones point at each other, so the list must never move.
        part.m_vBones.reserve(std::min(m_vSamples.size(), lastPoint));

        // The first segment of a fork moves with the trunk, so that the joint stays closed.
        size_t from = which == PART_TRUNK ? 0 : 1;
        StampPoints(part, 0, from, start.m_iId);

        SBoneRecord* previous = &start;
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

            previous = &AddBone(part, from, to, *previous);
            StampPoints(part, from + 1, to, previous->m_iId);
            from = to;
        }
        StampPoints(part, from, lastPoint, previous->m_iId);
        StampCap(part, previous->m_iId);
        StampFrondMesh(part, previous->m_iId);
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

    SBoneRecord& AddBone(SSpinePart& part, size_t from, size_t to, SBoneRecord& parent)
    {
        const SSpinePoint& first = part.m_vPath[from];
        const SSpinePoint& last = part.m_vPath[to];
        const KivVec3 sink = part.m_vPath[1].m_mFrame[AXIS_OUT] * m_cNode.GetScaledSink();

        float radius = HasBark(part) ? std::max(first.m_fRingRadius, last.m_fRingRadius) : 0.0f;
        radius = HasWeightyFronds(part) ? std::max(radius, m_sLod.m_fFrondHalfWidth) : radius;
        radius = radius != 0.0f ? radius : part.m_fLength * c_fFallbackRadiusInLengths;

        SBoneRecord& bone = part.m_vBones.emplace_back();
        bone.m_iId = m_sWalk.TakeId();
        bone.m_iParentId = parent.m_iId;
        bone.m_vecStart = first.m_vPosition - sink;
        bone.m_vecEnd = last.m_vPosition - sink;
        bone.m_fRadius = std::min(radius * GetRadiusScalar(first), c_fMaxSpineSize);
        bone.m_fMass = Clamp(MeasureMass(part, from, to), c_fSmallestMass, FLT_MAX);

        parent.m_vChildren.push_back(&bone);
        m_vEnds.push_back(last.m_fCumulativePercent);
        return bone;
    }

    float GetRadiusScalar(const SSpinePoint& point) const
    {
        return m_sRadiusScalar.GetFloat() *
               m_sRadiusScalar.GetCurveValue(point.m_fCumulativePercent);
    }

    /// Wood goes by its volume, and fronds by their area.
    float MeasureMass(const SSpinePart& part, size_t from, size_t to) const
    {
        const float frondArea =
            HasWeightyFronds(part) ? m_sLod.m_fFrondHalfWidth * part.m_fFrondSpan : 0.0f;
        float mass = 0.0f;
        for (size_t i = from; i < to; ++i)
        {
            const SSpinePoint& lower = part.m_vPath[i];
            const SSpinePoint& upper = part.m_vPath[i + 1];
            const float radius =
                0.5f * (lower.m_fRingRadius + upper.m_fRingRadius) * GetRadiusScalar(lower);
            const float wood = HasBark(part) ? c_fPi * Square(radius) *
                                                   Distance(lower.m_vPosition, upper.m_vPosition)
                                             : 0.0f;
            const float fronds =
                frondArea * (upper.m_fCumulativePercent - lower.m_fCumulativePercent);
            mass += (wood + fronds) * m_sDensity.GetFloat() *
                    m_sDensity.GetCurveValue(lower.m_fCumulativePercent);
        }
        return mass;
    }

    /// With the lip that a bordered cap has behind the last ring.
    static void StampCap(SSpinePart& part, int bone)
    {
        if (CSkin* cap = part.GetCapSkin())
        {
            const SSpinePoint& tip = part.m_vPath.back();
            StampVertices(part.m_pBranchSkin.get(), tip.m_iRingStart + tip.m_iRingCount,
                          tip.m_iRingCount, bone);
            cap->SetBoneId(bone);
        }
    }

    void StampFrondMesh(SSpinePart& part, int fallback) const
    {
        if (m_vEnds.empty() || !part.m_pFrondMeshSkin)
        {
            StampSkins({part.m_pFrondMeshSkin.get()}, fallback);
            return;
        }

        const std::span<SSkinVertexExtra> extras = part.m_pFrondMeshSkin->GetExtras();
        for (size_t i = 0; i < std::min(extras.size(), part.m_vFrondMeshPercent.size()); ++i)
        {
            extras[i].m_iBoneId = FindBone(part, m_vEnds, part.m_vFrondMeshPercent[i]).m_iId;
        }
    }

    /// To those that stand on the part. They get `fallback` when it has no bones.
    void PassToChildren(ESpinePart which, SBoneRecord& fallback)
    {
        for (const std::unique_ptr<CNode>& child : m_cNode.GetChildNodes())
        {
            const float position = child->GetEditedPosition();
            const bool isOnFork = m_sLod.IsForked() && position > m_cNode.GetSkeleton().m_fForkT;
            if (which ==
                (isOnFork ? GetForkOfChild(static_cast<int>(child->GetNumber())) : PART_TRUNK))
            {
                child->CollectBones(
                    m_sWalk, m_vEnds.empty() ? fallback
                                             : FindBone(m_sLod.m_vParts[which], m_vEnds, position));
            }
        }
    }

    const CSpineNode& m_cNode;
    SSpineLod& m_sLod;
    SBoneWalk& m_sWalk;
    SBoneRecord& m_sParent;
    SNodePropertyValue m_sRadiusScalar;
    SNodePropertyValue m_sDensity;

    std::vector<float> m_vSamples; ///< Where along the node bones are to end.
    std::vector<float> m_vEnds;    ///< Where those of the current part do.
};

} // namespace

void CSpineNode::CollectBones(SBoneWalk& walk, SBoneRecord& parent)
{
    if (walk.m_iLod < std::ssize(m_vLods) && IsActive())
    {
        CBoneBuilder(*this, m_vLods[walk.m_iLod], walk, parent).Build();
    }
    else
    {
        Recurse(&CNode::CollectBones, walk, parent);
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
