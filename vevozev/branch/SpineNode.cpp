/*
 * Answers queries about a branch from its property values, stored materials and parent, and
 * releases its geometry at every level of detail. The material getters read ids already stored in
 * `m_sMaterials`, whereas `ResolveFrondMesh` starts from the property value. `NeedsForceUpdate`
 * uses that mesh to tell whether the fronds come from a collection.
 */
#include "branch/SpineNode.h"

#include "assets/Assets.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/HandDrawnPath.h"

CSpineNode::CSpineNode() : CNode(GetSpineClass()) {}

CSpineNode::~CSpineNode() = default;

const CSpineNode* CSpineNode::GetParentSpine() const
{
    const CNode* const parent = GetParentNode();
    // Classes are compared by address, which is what makes the unchecked downcast valid.
    return parent && &parent->GetClass() == &GetClass() ? static_cast<const CSpineNode*>(parent)
                                                        : nullptr;
}

bool CSpineNode::DecideByChance(int switchSlot, int chanceSlot, CRandomStream& random) const
{
    const SNodePropertyValue decision = Value(switchSlot);
    // A number is drawn only without an edit, so setting the switch shifts later draws from the
    // same stream. A chance of 0.3 passes on a draw of 0.2 but not on 0.3.
    return decision.IsUnassigned() ? Value(chanceSlot).GetFloat() > random.Next()
                                   : decision.GetBool();
}

int CSpineNode::GetSpinePointCount() const
{
    return Clamp(Value(SSpineSlot::SegmentsAccuracy).GetIntWithEdit(), 2, c_iMaxSegmentCount);
}

float CSpineNode::GetSegmentMultiplier() const
{
    const SDegradationSettings& settings = GetModelSettings();
    float multiplier = Value(SSpineSlot::SegmentsMultiplier).GetFloat();
    if (settings.m_bEnabled)
    {
        // Both scalars can apply together: a multiplier of 2 with two scalars of 0.5 gives 0.5.
        multiplier *= settings.m_fSegmentsScalar;
    }
    if (settings.IsInteracting())
    {
        multiplier *= settings.m_fInteractiveSegmentsScalar;
    }
    return multiplier;
}

int CSpineNode::ResolveFrondMesh() const
{
    const int mesh = Value(SSpineSlot::MaterialsFrond).GetEnum();
    if (mesh != c_iInheritedMesh)
    {
        return mesh;
    }
    const CSpineNode* const parent = GetParentSpine();
    // Takes the parent's stored result, not its property, so the parent's materials must be filled
    // in first.
    return parent ? parent->m_sMaterials.m_iFrondMesh : c_iNoAsset;
}

bool CSpineNode::UsesLeafStyleFronds() const
{
    return Value(SSpineSlot::GeometryFrond).GetBool() &&
           Value(SSpineSlot::GeometryLeafStyleFronds).GetBool();
}

int CSpineNode::GetPassMaterialName(int slot) const
{
    switch (slot)
    {
    case SSpineSlot::MaterialsBranch:
        return m_sMaterials.m_iBranch;
    case SSpineSlot::MaterialsCap:
        return m_sMaterials.m_iCap;
    case SSpineSlot::MaterialsFrond:
        return m_sMaterials.m_iFrond;
    default:
        return c_iNoAsset;
    }
}

int CSpineNode::GetSecondaryMaterialName(int slot) const
{
    return slot == SSpineSlot::MaterialsFrond ? m_sMaterials.m_iFrondMesh : c_iNoAsset;
}

bool CSpineNode::NeedsForceUpdate(int pass) const
{
    const CAssets& assets = GetModel()->GetAssets();
    if (pass != 0 || !assets.HasCollectionMeshes() || GetGenerator()->IsInAnyCollection())
    {
        return true;
    }
    const bool hasCollectionFronds =
        Value(SSpineSlot::GeometryFrond).GetBool() && assets.IsCollectionMesh(ResolveFrondMesh());
    // Only pass 0 can get here, and either tie to a collection makes the answer false.
    return !hasCollectionFronds && !IsAffectedByCollectionForce();
}

void CSpineNode::ReleaseBranchGeometry()
{
    for (SSpineLod& lod : m_vLods)
    {
        std::ranges::for_each(lod.m_vParts, &SSpinePart::ReleaseBranchGeometry);
    }
}

void CSpineNode::ReleaseFrondGeometry()
{
    for (SSpineLod& lod : m_vLods)
    {
        std::ranges::for_each(lod.m_vParts, &SSpinePart::ReleaseFrondGeometry);
    }
}
