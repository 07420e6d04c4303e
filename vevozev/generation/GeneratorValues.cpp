// Handing each node its seeds, values and force weights. This runs on worker threads, and writes
// to nothing but the node.

#include "core/KivPrint.h"
#include "generation/CascadedCurves.h"
#include "generation/Generator.h"
#include "generation/MaterialList.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

namespace
{

/// A static schedule gives the first node, and so the root, to the calling thread.
template <typename TOperation>
void ApplyInParallel(const std::vector<CNode*>& nodes, TOperation operation)
{
    // Signed, as the loop index is. Each node may be in the list just once, because the operation
    // writes to it without a lock.
    const std::ptrdiff_t count = std::ssize(nodes);
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t index = 0; index < count; ++index)
    {
        operation(*nodes[index]);
    }
}

// Mixes the node's place in the tree with the seed, so nodes differ and yet get the same numbers
// each time. The product wraps at 32 bits: hash 3000000000 with seed 2 gives 1705032704. A seed of
// 0 gives 0 for each node.
uint32_t MakeNodeSeed(uint32_t pathHash, const KivProperty& seed)
{
    return pathHash * static_cast<uint32_t>(seed.GetInt());
}

// Placement takes precedence: with both set, MarkDirty alone is called.
void MarkStale(CNode& node, bool placement, bool geometry)
{
    if (placement)
    {
        node.MarkDirty();
    }
    else if (geometry)
    {
        node.MarkGeometryDirty();
    }
}

void HandOutCurve(CNode& node, const SPropertyRecord& record, const CSplineProperty& property,
                  CRandomStream* stream)
{
    if (record.m_bValueTimesRandom)
    {
        // The curve gets the stream before the factor is drawn from it. Swapping the two would
        // change the results of existing seeds. A value of 10 and a draw of 0.25 give 2.5, while
        // without a stream the 10 is kept.
        const float value = property.Evaluate(node.GetDistributionParameter(), stream, false);
        node.SetPropertyFloat(record.m_iSlot, stream ? stream->Next() * value : value);
    }
    else
    {
        node.SetPropertyFloat(record.m_iSlot, EvaluateForParent(node, property, stream));
    }
    // Such a record's curve was created with m_bNoRandomOffset, so the variance travels beside the
    // value for the node to use.
    if (record.m_bVarianceApart)
    {
        node.SetPropertyVariant(record.m_iSlot, property.GetVariance());
    }
}

/// Numbers go through their getters, which hold them to their range whatever a document stored.
void HandOutPlain(CNode& node, int slot, const KivProperty& property)
{
    switch (property.GetType())
    {
    case KPT_INTEGER:
        node.SetPropertyValue(slot, property.GetInt());
        break;
    case KPT_REAL:
        node.SetPropertyValue(slot, property.GetReal());
        break;
    default:
        node.SetPropertyValue(slot, property.GetValue());
    }
}

/// The row on which a draw from 0 to 1 falls. The list has rows.
size_t FindWeightedRow(const CNode& node, const SMaterialList& list, float draw)
{
    const size_t lastRow = list.GetRowCount() - 1;
    if (lastRow == 0)
    {
        return 0;
    }

    const auto weightOf = [&](size_t row)
    {
        const auto& weight = static_cast<const CSplineProperty&>(list.Weight(row));
        // No stream is passed, so weighing rows uses up no random numbers. Negative weights count
        // as 0, which keeps the running sum from falling.
        return std::max(EvaluateForParent(node, weight, nullptr), 0.0f);
    };
    float total = 0.0f;
    for (size_t row = 0; row <= lastRow; ++row)
    {
        total += weightOf(row);
    }

    float sum = 0.0f;
    for (size_t row = 0; row < lastRow; ++row)
    {
        sum += weightOf(row);
        // With weights 1 and 3 the total is 4. A draw of 0.25 gives 1, which is not above the
        // first sum, so row 0 is taken; 0.5 gives 2 and falls through to row 1. If all weights are
        // 0, row 0 is taken.
        if (total * draw <= sum)
        {
            return row;
        }
    }
    // Catches whatever the sums did not, including a draw that rounding has pushed past them.
    return lastRow;
}

float EvaluateForDrawnNode(const CNode& node, const CSplineProperty& property)
{
    // A fresh stream from the path hash gives the same random part at each refresh, and leaves the
    // node's own streams where they were.
    CRandomStream stream(node.GetPathHash());
    return EvaluateAtPositionRandom(node, property, stream, node.GetDistributionParameter());
}

} // namespace

// Restarts the node's streams and draws its values from them. With all set, each seed and record
// is handled, otherwise those whose seed is marked as changed. A hidden node keeps the values it
// had.
void CGenerator::ApplyToNode(CNode* node, bool forces, bool all) const
{
    m_sShared.m_pMode->UpdateContainer();
    if (node->IsHidden() || !m_pTemplate)
    {
        return;
    }

    const uint32_t pathHash = node->GetPathHash();
    for (int index = 0; index < std::ssize(m_vSeeds); ++index)
    {
        if (all || m_vSeeds[index].m_bChanged)
        {
            // Has to come before DrawNodeValues. A stream that is not restarted would continue
            // where the last draw ended and give other values for the same seed.
            node->GetSeed(index).Seed(MakeNodeSeed(pathHash, *m_vSeeds[index].m_pProperty));
        }
    }
    if (m_bTemplateIsRoot)
    {
        ApplyRootScale(*node);
    }
    DrawNodeValues(*node, all);

    if (forces || all)
    {
        ApplyForcesToNode(*node, pathHash);
        node->MarkDirty();
    }
}

void CGenerator::DrawNodeValues(CNode& node, bool all) const
{
    const auto isReseeded = [this](int seed)
    { return seed >= 0 && seed < std::ssize(m_vSeeds) && m_vSeeds[seed].m_bChanged; };

    bool placement = false;
    bool geometry = false;
    // Records that share a seed take their numbers in this order, so moving a record changes the
    // values of those after it.
    for (const SPropertyRecord& record : GetRecords())
    {
        // A record without a seed is not reseeded and is handled here just when all is set. Edits
        // of it go through ApplyPropertyToAllNodes.
        if ((all || isReseeded(record.m_iSeed)) && ApplyPropertyToNode(node, record.m_iSlot))
        {
            placement |= record.m_bRecomputeNode;
            geometry |= record.m_bRecomputeGeometry;
        }
    }
    MarkStale(node, placement, geometry);
}

/// Leaves it to the caller to mark the node. False when the record is faulty.
bool CGenerator::ApplyPropertyToNode(CNode& node, int slot) const
{
    const SPropertyRecord& record = m_pTemplate->GetPropertyRecords()[slot];
    const KivProperty& property = *m_vProperties[slot];
    if (record.m_iSeed >= std::ssize(m_vSeeds))
    {
        KivPrintf("<error>[INTERNAL ERROR] '%s' seed reference greater than the number of reported "
                  "seeds",
                  property.GetName().c_str());
        return false;
    }

    // The stream belongs to the node, so parallel calls for different nodes do not share one.
    CRandomStream* const stream =
        record.m_iSeed == c_iNoSeed ? nullptr : &node.GetSeed(record.m_iSeed);
    if (record.m_bMultiProperty)
    {
        ChooseListRow(node, slot, stream);
    }
    else if (record.IsCurve())
    {
        HandOutCurve(node, record, static_cast<const CSplineProperty&>(property), stream);
    }
    else
    {
        HandOutPlain(node, slot, property);
    }
    return true;
}

void CGenerator::ChooseListRow(CNode& node, int slot, CRandomStream* stream) const
{
    const SPropertyRecord& record = GetRecords()[slot];
    const SMaterialList list(*m_vProperties[slot], record);
    // Drawn even when the list is empty, so the records after it on the same seed do not shift
    // when rows come or go. Without a seed the path hash supplies a draw that stays the same for
    // the node.
    const float draw = stream ? stream->Next() : CRandomStream(node.GetPathHash()).Next();
    const int rowCount = static_cast<int>(list.GetRowCount());

    int row = rowCount > 0 ? static_cast<int>(FindWeightedRow(node, list, draw)) : -1;
    const int leadRow = node.GetLeadMaterialRow();
    if (slot == m_iLeadMaterialGroup)
    {
        // Stored on the node for the other lists to read. An empty lead list stores -1, and the
        // others then keep their own draw.
        node.SetLeadMaterialRow(row);
    }
    else if (leadRow >= 0 && leadRow < rowCount && m_pTemplate->HasCustomProfile(*this))
    {
        // Takes the lead's row if this list has one of that number. With lead row 3 and just 2
        // rows here, the list's own draw stands.
        row = leadRow;
    }

    node.SetPropertyValue(slot, row < 0 ? c_iNoAsset : list.Material(row).GetInt());
    if (record.m_bGeometryColumn)
    {
        node.SetPropertyVariant(slot, row < 0 ? c_iNoAsset : list.Geometry(row).GetInt());
    }
}

void CGenerator::ApplyForcesToNode(CNode& node, uint32_t pathHash) const
{
    CRandomStream& stream =
        node.GetForceRandom().Seed(MakeNodeSeed(pathHash, *m_sShared.m_pForceSeed));
    const bool allowed = m_sShared.m_pAllowForces->GetBool();
    // The index ties a force group to the entry the node got from CreateNode, which goes through
    // m_vForceGroups in the same order.
    for (int index = 0; index < std::ssize(m_vForceGroups); ++index)
    {
        const CSplineProperty& weight = *m_vForceGroups[index].GetProperty();
        // The weight is evaluated with the stream even for a force that is off, so switching one
        // force does not shift the random numbers of those after it.
        node.SetForceEntry(index, allowed && weight.IsSwitchedOn(),
                           EvaluateForParent(node, weight, &stream), weight.GetProfileSpline());
    }
}

void CGenerator::ApplyRootScale(CNode& root) const
{
    root.SetScale(m_sShared.m_pSizeScalar->Evaluate(0.0f, nullptr, false));
}

// ---- All nodes at once

void CGenerator::ApplyToAllNodes(bool forces) const
{
    ApplyInParallel(m_vVisibleNodes, [&](CNode& node) { ApplyToNode(&node, forces, false); });
}

// Runs on the calling thread. NoteDerivedChanges uses it for records without a seed, so no stream
// of the node is advanced between redraws.
void CGenerator::ApplyPropertyToAllNodes(int slot) const
{
    const SPropertyRecord& record = GetRecords()[slot];
    for (CNode* node : m_vVisibleNodes)
    {
        ApplyPropertyToNode(*node, slot);
        MarkStale(*node, record.m_bRecomputeNode, record.m_bRecomputeGeometry);
    }
}

// Goes through all nodes, hidden ones included, so that a stroke shown again later has the right
// scale.
void CGenerator::RefreshHandDrawnScales() const
{
    for (CNode* node : m_vNodes)
    {
        node->SetScale(EvaluateForDrawnNode(*node, *m_sShared.m_pSizeScalar));
    }
}

void CGenerator::RefreshHandDrawnSinks() const
{
    for (CNode* node : m_vNodes)
    {
        node->SetSink(EvaluateForDrawnNode(*node, *m_sShared.m_pSink));
    }
}

/// Not for worker threads.
void CGenerator::RefitStrokes() const
{
    for (CNode* node : m_vVisibleNodes)
    {
        if (node->HasStroke())
        {
            // The manipulators are detached before the stroke is finished anew, while they still
            // match the node.
            m_pModel->DetachNodeManipulators(node, true);
            node->FinishStroke();
        }
    }
}
