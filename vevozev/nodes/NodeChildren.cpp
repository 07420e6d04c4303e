// Child generation: matching a node's children to the placements of the generators below it.

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "nodes/NodeLevel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <omp.h>

namespace
{

/// A drawn node keeps the number that it was given, but its draws also hang on the numbers of the
/// nodes above it, which a document does not keep for generated ones.
void RedrawDrawnNodesBelow(const CNode& node)
{
    for (const auto& child : node.GetChildNodes())
    {
        if (child->GetStroke())
        {
            child->GetGenerator()->ApplyToNode(child.get(), false, true);
        }
        RedrawDrawnNodesBelow(*child);
    }
}

/// A lawn can put all its blades on one node. Threads that have no node of their own then help.
template <typename TBody>
void ForEachChildIndex(size_t begin, size_t end, const TBody& body)
{
    constexpr size_t share = 128;
    if (end < begin + 4 * share)
    {
        for (size_t i = begin; i < end; ++i)
        {
            body(i);
        }
    }
    else if (omp_in_parallel())
    {
#pragma omp taskloop grainsize(share) shared(body)
        for (size_t i = begin; i < end; ++i)
        {
            body(i);
        }
    }
    else
    {
#pragma omp parallel for schedule(dynamic, share)
        for (size_t i = begin; i < end; ++i)
        {
            body(i);
        }
    }
}

uint64_t Scramble(uint64_t bits)
{
    for (int round = 0; round < 2; ++round)
    {
        bits = (bits ^ (bits >> 31)) * 0xD6E8FEB86659FD93;
    }
    return bits ^ (bits >> 32);
}

/// A generated node's id follows from its place, so that an undo step still finds the node after
/// it has been destroyed and generated again.
KivGuid MakeChildId(const KivGuid& parent, const KivGuid& generator, uint32_t number)
{
    using Halves = std::array<uint64_t, 2>;
    const auto above = std::bit_cast<Halves>(parent);
    const auto maker = std::bit_cast<Halves>(generator);
    return std::bit_cast<KivGuid>(Halves{Scramble(Scramble(above[0] ^ maker[0]) + number),
                                         Scramble(Scramble(above[1] + number) ^ maker[1])});
}

} // namespace

size_t WeighNode(const CNode& node)
{
    const CGenerator* const generator = node.GetGenerator();
    const CNode* const nodeTemplate = generator ? generator->GetTemplate() : nullptr;
    if (nodeTemplate == nullptr)
    {
        return node.IsBranchType() ? c_uiBranchWeight : 1;
    }
    return nodeTemplate->WeighChild(*generator, node.GetParentNode());
}

size_t CNodeWeigher::Weigh(const CNode& node)
{
    const CGenerator* const generator = node.GetGenerator();
    if (generator == nullptr || generator->GetTemplate() == nullptr)
    {
        return WeighNode(node);
    }
    if (generator != m_pGenerator || node.GetParentNode() != m_pParent)
    {
        m_pGenerator = generator;
        m_pParent = node.GetParentNode();
        m_uiWeight = generator->GetTemplate()->WeighChild(*generator, m_pParent);
    }
    return m_uiWeight;
}

size_t WeighVertices(double vertices)
{
    // A skin vertex and its companion record, the render batch's copy of it, and the indices of
    // its two triangles in both.
    constexpr double c_dBytesPerVertex = 800.0;
    // Far beyond any memory, and far from overflowing a sum over a million children each.
    constexpr double c_dMostWeight = 0x1p32;
    const double weight = std::ceil(std::max(vertices, 0.0) * c_dBytesPerVertex / 1024.0);
    return std::max(size_t(1), static_cast<size_t>(std::min(weight, c_dMostWeight)));
}

size_t WeighSkinVertices(double vertices)
{
    return std::max(c_uiBranchWeight, WeighVertices(vertices));
}

size_t CNode::WeighChild(const CGenerator& /*generator*/, const CNode* /*parent*/) const
{
    return IsBranchType() ? c_uiBranchWeight : 1;
}

size_t SChildPlan::WeighGrowth(const CNode& parent) const
{
    if (m_bFailed)
    {
        return 0;
    }
    size_t wanted = 0;
    for (const SRun& run : m_vRuns)
    {
        const CNode* const nodeTemplate = run.m_pGenerator->GetTemplate();
        wanted += run.m_vPlacements.size() * nodeTemplate->WeighChild(*run.m_pGenerator, &parent);
    }
    // No node weighs less than 1, so a plan that wants no more than there are children adds
    // nothing, and the children need not be read: a level of twigs plans a hundred thousand
    // leaves, which the next level reads again.
    if (wanted <= parent.GetChildNodes().size())
    {
        return 0;
    }
    const size_t held = parent.WeighChildren();
    return wanted <= held ? 0 : wanted - held;
}

size_t CNode::WeighChildren() const
{
    // The children of one generator stand together, and weigh the same.
    size_t held = 0;
    CNodeWeigher weigher;
    for (const std::unique_ptr<CNode>& child : m_vChildNodes)
    {
        held += weigher.Weigh(*child);
    }
    return held;
}

SChildPlan CNode::PlanChildren() const
{
    SChildPlan plan;
    const CTreeModel* model = GetModel();
    if (!model)
    {
        KivPrintf("<error>Failed to find generation information.  Compute halted.\n");
        plan.m_bFailed = true;
        return plan;
    }

    std::vector<CLink*> links;
    model->GetLinksFromSource(m_pGenerator, links);
    plan.m_bLinked = !links.empty();
    const float scale = GetScale();
    const float lengthRatio = GetLength() * (scale != 0.0f ? 1.0f / scale : 0.0f);
    for (const CLink* link : links)
    {
        if (CGenerator* target = link->GetTarget())
        {
            SChildRun& run = plan.m_vRuns.emplace_back(SChildRun{.m_pGenerator = target});
            plan.m_bFailed |=
                target->GeneratePlacements(m_uiSeedId, run.m_vPlacements, lengthRatio, *this);
        }
    }
    return plan;
}

void CNode::ApplyChildPlan(const SChildPlan& plan, SChildChanges& changes)
{
    m_bChildrenDirty = false;
    if (!GetModel())
    {
        return;
    }

    // After a failure all children stay as they are, so that their edits survive it.
    m_bChildrenFailed = plan.m_bFailed;
    if (!plan.m_bLinked)
    {
        GiveUpChildren(0, m_vChildNodes.size(), changes);
        return;
    }
    const std::span<const SChildRun> runs = plan.m_vRuns;
    for (size_t i = 0; i < runs.size() && !m_bChildrenFailed; ++i)
    {
        MatchChildren(runs[i], runs.subspan(i + 1), changes);
    }
}

void CNode::RefuseChildren()
{
    m_bChildrenFailed = true;
    m_bChildrenDirty = false;
}

/// The runs stand in the reverse order of their links. One that is empty has its place too, or the
/// order of the children would depend on what the user did before.
size_t CNode::FindRunStart(const SChildRun& run, std::span<const SChildRun> laterRuns) const
{
    const auto start = std::ranges::find(m_vChildNodes, run.m_pGenerator, &CNode::m_pGenerator);
    if (start != m_vChildNodes.end())
    {
        return start - m_vChildNodes.begin();
    }
    return FindEmptyRunPlace(
        [&](const CGenerator* generator)
        { return std::ranges::count(laterRuns, generator, &SChildRun::m_pGenerator) > 0; });
}

/// In front of the first child whose generator is not linked after the one whose run this is.
size_t CNode::FindEmptyRunPlace(const std::function<bool(const CGenerator*)>& isLinkedLater) const
{
    const auto place =
        std::ranges::find_if_not(m_vChildNodes, [&](const std::unique_ptr<CNode>& child)
                                 { return isLinkedLater(child->m_pGenerator); });
    return place - m_vChildNodes.begin();
}

/// Where a child made outside child generation goes: where child generation would have put it, so
/// that the order of the children does not hang on what the user did first.
size_t CNode::FindAttachPlace(const CGenerator* generator) const
{
    const auto lastSibling = std::ranges::find(m_vChildNodes.rbegin(), m_vChildNodes.rend(),
                                               generator, &CNode::m_pGenerator);
    if (lastSibling != m_vChildNodes.rend())
    {
        return lastSibling.base() - m_vChildNodes.begin();
    }

    std::vector<CLink*> links;
    if (const CTreeModel* model = GetModel())
    {
        model->GetLinksFromSource(m_pGenerator, links);
    }
    const auto own = std::ranges::find(links, generator, &CLink::GetTarget);
    if (own == links.end())
    {
        return m_vChildNodes.size();
    }
    const std::span<CLink* const> laterLinks(own + 1, links.end());
    return FindEmptyRunPlace(
        [&](const CGenerator* other)
        { return std::ranges::count(laterLinks, other, &CLink::GetTarget) > 0; });
}

void CNode::MatchChildren(const SChildRun& run, std::span<const SChildRun> laterRuns,
                          SChildChanges& changes)
{
    const size_t start = FindRunStart(run, laterRuns);
    size_t end = start;
    while (end < m_vChildNodes.size() && m_vChildNodes[end]->m_pGenerator == run.m_pGenerator)
    {
        ++end;
    }

    const size_t wantedEnd = start + run.m_vPlacements.size();
    const float scale = GetScale();
    if (end < wantedEnd)
    {
        CreateChildren(*run.m_pGenerator, end, wantedEnd, changes);
    }
    else if (!run.m_pGenerator->IsHandDrawn())
    {
        GiveUpChildren(wantedEnd, end, changes);
    }
    else
    {
        for (size_t i = wantedEnd; i < end; ++i)
        {
            m_vChildNodes[i]->MarkDirty();
        }
    }

    ForEachChildIndex(start, wantedEnd,
                      [&](size_t i)
                      {
                          const auto number = static_cast<uint32_t>(i - start);
                          m_vChildNodes[i]->TakePlacement(run.m_vPlacements[number], number, scale,
                                                          i >= end);
                      });
}

void CNode::CreateChildren(CGenerator& generator, size_t begin, size_t end, SChildChanges& changes)
{
    ChildList created(end - begin);
    ForEachChildIndex(0, created.size(),
                      [&](size_t i)
                      {
                          created[i] = generator.CreateNode();
                          created[i]->m_pParentNode = this;
                      });

    std::ranges::transform(created, std::back_inserter(changes.m_vAdded),
                           &std::unique_ptr<CNode>::get);
    m_vChildNodes.insert(m_vChildNodes.begin() + static_cast<ptrdiff_t>(begin),
                         std::move_iterator(created.begin()), std::move_iterator(created.end()));
    MirrorChildrenInSceneGraph();
}

void CNode::GiveUpChildren(size_t begin, size_t end, SChildChanges& changes)
{
    if (begin == end)
    {
        return;
    }

    size_t index = 0;
    const auto isInRange = [&](const CNode&)
    {
        const size_t current = index++;
        return current >= begin && current < end;
    };
    std::ranges::move(DetachChildren(isInRange), std::back_inserter(changes.m_vRemoved));
}

void CNode::TakePlacement(const SChildPlacement& placement, uint32_t number, float parentScale,
                          bool isNew)
{
    // The values were drawn for a number and a place, and hold for as long as those do.
    const bool isMoved = isNew || placement.m_fDistribution != m_fRelativeStartPercent;
    const bool needsValues = isMoved || number != m_uiSeedId;

    SetInstanceId(
        MakeChildId(m_pParentNode->GetInstanceId(), m_pGenerator->GetInstanceId(), number));
    m_uiSeedId = number;
    m_iPlacementTag = placement.m_iTag;
    m_bPruned = placement.m_bPruned;
    m_fSink = placement.m_fSink;

    if (!m_pStroke && !m_pGenerator->IsHandDrawn())
    {
        m_fRelativeStartPercent = placement.m_fDistribution;
        m_fAbsoluteStartPercent = placement.m_fPosition;
        m_fAngleStartPercent = placement.m_fRoll;
    }

    if (isMoved || m_fLocalSizeScalar != placement.m_fScale)
    {
        SetScale(placement.m_fScale);
        SetParentScale(parentScale);
    }

    if (needsValues)
    {
        m_pGenerator->ApplyToNode(this, false, true);
        RedrawDrawnNodesBelow(*this);
    }
    MarkDirty();
}
