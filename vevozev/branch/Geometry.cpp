/*
 * Turns a node's skeleton into skins for the levels of detail. ComputeGeometry settles the
 * materials and the number of levels, builds the spine paths and measures them, then hands over to
 * BuildLevels unless skins are put off during interaction. BuildLevels first decides for every
 * level what it keeps, then builds branches and fronds, and finishes with work that needs all
 * skins in place: cap positions, vertex records and the sink offset. The steps share m_vLods,
 * m_cBounds and m_bHasSkin, so their order matters. Paths must exist before lengths are read, and
 * choices before anything looks at a neighbouring level.
 */
#include "branch/BranchBuilder.h"
#include "branch/FrondBuilder.h"
#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Cap.h"
#include "nodes/DegradationSettings.h"
#include "nodes/HandDrawnStroke.h"

namespace
{
int ResolveMaterial(const CSpineNode& node, int slot)
{
    // The node's own choice wins. Without one the parent is asked, and a node that has no parent
    // either returns c_iNoAsset.
    const int material = node.Value(slot).GetAssetChoice();
    const CNode* parent = node.GetParentNode();
    return material == c_iNoAsset && parent ? parent->GetPassMaterialName(slot) : material;
}

float GetTotalLength(const SSpineLod& lod)
{
    // Forks run side by side from the trunk, so only the longer one adds to the length: a trunk of
    // 4 with forks of 3 and 5 measures 9.
    const std::vector<SSpinePart>& parts = lod.m_vParts;
    const float longerFork =
        lod.IsForked() ? std::max(parts[PART_LEFT].m_fLength, parts[PART_RIGHT].m_fLength) : 0.0f;
    return lod.GetTrunk().m_fLength + longerFork;
}

/// Without a basis, whatever has any size is kept.
SLodBasis FindLodBasis(const CSpineNode& node)
{
    const CGenerator& generator = *node.GetGenerator();
    if (!generator.GetLodBasis())
    {
        // A missing basis is reported but does not stop the build, which goes on with a default
        // one.
        KivPrintf("<error>[INTERNAL ERROR - %s]Failed to find LOD basis data for generator '%s'.\n",
                  node.GetName().c_str(), generator.GetName().c_str());
    }
    return generator.GetLodBasis().value_or(SLodBasis());
}

/// A level drops what is small beside the largest of the generator's nodes. `length` is that of
/// the node in the units of the basis.
void ChooseContents(const SLodBuild& build, float length)
{
    const auto valueOf = [&](int slot) { return build.Value(slot).GetFloat(); };
    const bool keepAll = build.Value(SSpineSlot::LodKeepOverride).GetBool();

    const float volume = Square(valueOf(SSpineSlot::BranchRadius)) * length;
    const float volumeShare = 1.0f - build.GetLodCurve(SSpineSlot::LodBranchVolumeThreshold);
    // The comparison is strict, so a node without volume fails it even when the left side is 0.
    // With a basis volume of 100, a curve value of 0.9 and a threshold value of 1, the share is
    // 0.1 and the node needs a volume above 10.
    const bool isThickEnough = volumeShare * build.m_sBasis.m_fVolume <
                               valueOf(SSpineSlot::LodBranchVolumeThreshold) * volume;

    const float area = valueOf(SSpineSlot::FrondWidth) * 0.25f * length;
    const float areaShare =
        1.0f - std::max(build.GetLodCurve(SSpineSlot::LodFrondAreaThreshold), 0.0f);
    const bool isWideEnough =
        areaShare * build.m_sBasis.m_fFrondArea < valueOf(SSpineSlot::LodFrondAreaThreshold) * area;

    SSpineLod& lod = build.m_sLod;
    // The override beats the threshold but not a base radius of zero, which leaves no branch to
    // build.
    lod.m_bBranchDropped =
        !(isThickEnough || keepAll) || build.m_cNode.GetSkeleton().m_fBaseRadius == 0.0f;
    lod.m_bFrondsDropped = !(isWideEnough || keepAll);
    // Cleared by hand because the levels are reused from one build to the next while their number
    // stays the same.
    lod.m_bWelded = false;

    const float fronds =
        valueOf(SSpineSlot::FrondCount) * build.GetLodCurve(SSpineSlot::LodFrondCount);
    for (SSpinePart& part : lod.m_vParts)
    {
        // A level that keeps its fronds has at least one in each part: 4 fronds at a curve value
        // of 0.5 become 2, and at 0.1 they still give 1.
        part.m_iFrondCount = std::max(SaturateToInt(fronds), 1);
    }
}

/// Fronds change size from level to level only while no level goes without them.
SFrondSizes GetFrondSizes(const CSpineNode& node, size_t level)
{
    const std::vector<SSpineLod>& lods = node.GetLods();
    // Looks at the flags of every level, so ChooseContents must have run for all of them before
    // the first frond is built.
    if (std::ranges::any_of(lods, &SSpineLod::m_bFrondsDropped))
    {
        return {};
    }
    const float coarsest = node.Value(SSpineSlot::LodFrondSizeScalar).GetFloat();
    // The last level is its own successor, which makes both sizes equal there instead of reading
    // past the end.
    const size_t next = std::min(level + 1, lods.size() - 1);
    return {Lerp(1.0f, coarsest, GetLevelFraction(level, lods.size())),
            Lerp(1.0f, coarsest, GetLevelFraction(next, lods.size()))};
}

// Visits the skins that exist and passes over empty slots, so it can run on levels that were
// dropped in part or whole. The visitor gets a reference; the skins stay with their parts and
// caps.
template <typename TVisit>
void ForEachSkin(std::vector<SSpineLod>& lods, bool withCaps, TVisit visit)
{
    for (SSpineLod& lod : lods)
    {
        for (SSpinePart& part : lod.m_vParts)
        {
            CSkin* const cap = withCaps && part.m_pCap ? &part.m_pCap->GetSkin() : nullptr;
            for (CSkin* skin : {part.m_pBranchSkin.get(), part.m_pFrondSkin.get(),
                                part.m_pFrondMeshSkin.get(), cap})
            {
                if (skin)
                {
                    visit(*skin);
                }
            }
        }
    }
}
} // namespace

size_t CountLodLevels(const CTreeModel& model)
{
    const SLodState& lods = model.GetLodState();
    // At least one level results even when the feature is off or its count is 0. Other methods
    // call m_vLods.front() without a check and depend on that.
    return lods.m_bEnabled ? std::max(lods.m_nCount, 1) : 1;
}

void CSpineNode::ComputeGeometry()
{
    // Cleared before the early return, so a pruned node or one with an empty skeleton does not go
    // on claiming a skin from an earlier build.
    m_bHasSkin = false;
    if (m_sSkeleton.IsEmpty() || IsPruned())
    {
        return;
    }
    m_sMaterials.m_iBranch = ResolveMaterial(*this, SSpineSlot::MaterialsBranch);
    m_sMaterials.m_iCap = ResolveMaterial(*this, SSpineSlot::MaterialsCap);
    m_sMaterials.m_iFrond = ResolveMaterial(*this, SSpineSlot::MaterialsFrond);

    if (const size_t count = CountLodLevels(*GetModel()); count != m_vLods.size())
    {
        // Clearing before resizing starts every level afresh when the count changes. With the same
        // count the levels are kept, and the builders have to replace or release what is in them.
        m_vLods.clear();
        m_vLods.resize(count);
    }

    // A weld that failed last time gets another chance, with the paths that go with it.
    ComputeWeldLength();
    BuildSpinePaths();
    // Needs the paths from the call above, as it sums the part lengths of the first level.
    m_fTotalLength = GetTotalLength(m_vLods.front());

    const SDegradationSettings& settings = GetModelSettings();
    // Paths and lengths are up to date by now even if skins are put off, but m_bHasSkin then stays
    // false.
    if (!settings.IsInteracting() || settings.m_bInteractiveSkinCompute)
    {
        BuildLevels();
    }
}

void CSpineNode::BuildLevels()
{
    const SLodBasis basis = FindLodBasis(*this);
    // The build refers to its level inside m_vLods and points at the next one, so the vector must
    // not be resized while builds are in use. The last level has a null successor.
    const auto getBuild = [&](size_t level)
    {
        return SLodBuild{.m_cNode = *this,
                         .m_sLod = m_vLods[level],
                         .m_pNextLod = level + 1 < m_vLods.size() ? &m_vLods[level + 1] : nullptr,
                         .m_fLevel = GetLevelFraction(level, m_vLods.size()),
                         .m_sBasis = basis,
                         .m_cBounds = m_cBounds,
                         .m_bWeldZone = m_sSkeleton.m_bWeldZone};
    };

    if (!Value(SSpineSlot::GeometryFrond).GetBool())
    {
        ReleaseFrondGeometry();
    }
    const float length = GetLodLength();
    // A pass of its own: the loop below needs the choices of all levels, not just of the one it is
    // building.
    for (size_t level = 0; level < m_vLods.size(); ++level)
    {
        ChooseContents(getBuild(level), length);
    }
    for (size_t level = 0; level < m_vLods.size(); ++level)
    {
        BuildBranchAtLevel(getBuild(level));
        BuildFrondsAtLevel(getBuild(level), GetFrondSizes(*this, level));
    }
    // Comes after the loop because a cap is compared with the same part of the next level, which
    // has to be built first.
    SetCapLodPositions();

    // A cap takes up its stored occlusion as it is built.
    const bool discardStored = GetModel()->HasComputedOnce();
    ForEachSkin(m_vLods, false, [&](CSkin& skin) { skin.ApplyVertexRecords(true, discardStored); });
    ApplySink();
    SetBoundingBox(m_cBounds);
}

float CSpineNode::GetLodLength() const
{
    if (HasStroke())
    {
        return m_fTotalLength;
    }
    const bool isBroken = m_vLods.front().GetTrunk().m_bBroken;
    // A broken trunk counts only up to its break: a length of 8 broken at 0.25 gives 2. A drawn
    // stroke takes its measured length instead.
    return ComputeSpineLength() * (isBroken ? m_sSkeleton.m_aSpines[PART_TRUNK].m_fBreakT : 1.0f);
}

void CSpineNode::BuildBranchAtLevel(const SLodBuild& build)
{
    if (!Value(SSpineSlot::GeometryBranch).GetBool() || build.m_sLod.m_bBranchDropped)
    {
        // Releases what an earlier build left in the parts, so a level that is now dropped does
        // not keep showing its old branch.
        std::ranges::for_each(build.m_sLod.m_vParts, &SSpinePart::ReleaseBranchGeometry);
        return;
    }
    BuildBranchGeometry(build);

    // Comparing addresses singles out the first level, the one that turns the flag on for the
    // branch.
    if (&build.m_sLod == &m_vLods.front())
    {
        m_bHasSkin = true;
        if (m_pStroke)
        {
            m_pStroke->m_bCursorValid = false;
        }
    }
    else if (GetRadius() == 0.0f)
    {
        // Reached by the coarser levels alone. The fronds of the same level are built right
        // afterwards and can set the flag again.
        m_bHasSkin = false;
    }
}

void CSpineNode::BuildFrondsAtLevel(const SLodBuild& build, const SFrondSizes& sizes)
{
    const bool wanted =
        Value(SSpineSlot::GeometryFrond).GetBool() && !build.m_sLod.m_bFrondsDropped;
    for (int index = 0; index < build.GetPartCount(); ++index)
    {
        SSpinePart& part = build.GetPart(index);
        // On a growing node the cut can leave a part's frond range with no length. Its skins are
        // then dropped until the tip reaches the fronds.
        if (!wanted || (IsGrowing() && part.m_fFrondLength == 0.0f))
        {
            part.m_pFrondSkin.reset();
            part.m_pFrondMeshSkin.reset();
            continue;
        }

        m_bHasSkin = true;
        const SFrondOutcome outcome = BuildFrondGeometry({build, index}, sizes);
        m_sMaterials.m_iFrondMesh = outcome.m_iMesh;
        if (outcome.m_bMeshFailed)
        {
            KivPrintf("<warning> Failed to map mesh to frond for node '%s'.\n", GetName().c_str());
            ReleaseFrondGeometry();
        }
    }
}

void CSpineNode::SetCapLodPositions()
{
    for (size_t level = 0; level < m_vLods.size(); ++level)
    {
        const SSpineLod* next = level + 1 < m_vLods.size() ? &m_vLods[level + 1] : nullptr;
        for (size_t index = 0; index < m_vLods[level].m_vParts.size(); ++index)
        {
            SSpinePart& part = m_vLods[level].m_vParts[index];
            if (part.m_pCap)
            {
                // The two flags tell the cap whether its counterpart on the next level is missing
                // and whether the whole branch is dropped there. Both are false on the last level.
                // The branch skin is dereferenced unchecked, so a part with a cap must also have
                // one.
                part.m_pCap->SetLodPositions(*part.m_pBranchSkin,
                                             next && !next->m_vParts[index].m_pCap,
                                             next && next->m_bBranchDropped);
            }
        }
    }
}

void CSpineNode::ApplySink()
{
    const KivVec3 offset = GetSinkOffset();
    // Caps are included here, unlike in the pass for the vertex records, so that they move along
    // with the branches they close.
    ForEachSkin(m_vLods, true, [&](CSkin& skin) { skin.Translate(offset); });
    m_cBounds = {m_cBounds.m_vecMin - offset, m_cBounds.m_vecMax - offset};
}
