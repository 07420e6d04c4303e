// A cage's parameters, its placement and the registration of its branches.

#include "subdivision/CageNode.h"

#include "branch/RecordMakers.h"
#include "generation/Generator.h"
#include "subdivision/SubDivNode.h"

using enum SCageSlot::E;

namespace
{

using namespace record_makers;

/// A whole number, whose default is kept as the real 1.
SPropertyRecord LevelRecord()
{
    SPropertyRecord record =
        Number(Level, "Subdivision:Level", 1, {0.0f, 12.0f}, SPINE_SEED | NODE | BASIC);
    record.m_vDefault = 1.0;
    return record;
}

SPropertyRecord RelaxRecord()
{
    SPropertyRecord record =
        Curve(Relax, "Subdivision:Relax", {0.25f}, {0.0f, 1.0f},
              {KivCurvePreset::None, KivCurvePreset::LinearGrowth}, SPINE_SEED | NODE | BASIC);
    return record;
}

// Looks for "Forces:" anywhere in the name; a null property counts as no force property.
bool IsForceProperty(const KivProperty* property)
{
    return property && property->GetName().find("Forces:") != std::string::npos;
}

} // namespace

const CNodeClass& CCageNode::GetCageClass()
{
    static const CNodeClass kind(
        {.m_strTypeName = "Cage",
         .m_sClassId = {{0xA63CC6A5, 0x48AEA286, 0x120BFD9E, 0x0FB3B8E2}},
         .m_sSecondaryClassId = {{0x03612FE7, 0x43AAAE31, 0x365687B8, 0xC3EB17B7}},
         .m_pfnCreate = MakeNode<CCageNode>,
         .m_strIconFile = "generator_cage.tga",
         .m_vSeedNames = {"Random Seeds:Cage"},
         .m_vRecords = {LevelRecord(), RelaxRecord()}});
    return kind;
}

CCageNode::CCageNode() : CNode(GetCageClass()) {}

bool CCageNode::IsPropertyVisible(const KivProperty* property) const
{
    return !IsForceProperty(property) && (!GetEdits() || property != GetEdits()->m_pChildCount);
}

bool CCageNode::IsGeneratorPropertyVisible(const KivProperty* property,
                                           const CGenerator& /*generator*/) const
{
    return !IsForceProperty(property);
}

// Drops all that was derived from the branches. m_vQuads and m_vBoneSources point into quads that
// the branches own, so they must be emptied before the branches rebuild theirs. Pending is raised
// even with nothing registered, so that the next bones stage runs Refine.
void CCageNode::ClearCage()
{
    m_bValidPosition = false;
    m_bHasSkin = false;
    {
        const std::scoped_lock lock(m_cRegistrationLock);
        m_vRegistrations.clear();
    }
    m_sWelded = {};
    m_vQuadOwners.clear();
    m_vQuads.clear();
    m_vFilled.clear();
    m_vBoneSources.clear();
    m_bPending = true;
}

// Without a parent the position stays invalid, and ComputeChildFrame then returns false.
void CCageNode::ComputePlacement()
{
    ClearCage();
    if (GetParentNode())
    {
        ComputePlacementOnParent();
    }
}

void CCageNode::ComputeGeometry()
{
    // ClearCage also resets the placement flag, which ComputeChildFrame still needs after this
    // stage, so it is saved and put back.
    const bool placed = m_bValidPosition;
    ClearCage();
    m_bValidPosition = placed;
}

bool CCageNode::ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const
{
    if (!m_bValidPosition)
    {
        return false;
    }
    // The query goes on unchanged, so with a cage below another cage it climbs until a node
    // answers with a frame of its own.
    if (const CNode* parent = GetParentNode())
    {
        return parent->ComputeChildFrame(query, frame);
    }
    frame.m_vecPosition = m_vecPosition;
    frame.m_matFrame = frame.m_matPathFrame = m_matFrame;
    return true;
}

SAttachmentRadius CCageNode::GetAttachmentRadius(float position, int number) const
{
    const CNode* parent = GetParentNode();
    return parent ? parent->GetAttachmentRadius(position, number) : SAttachmentRadius{};
}

void CCageNode::AddSubDivNode(CSubDivNode& node)
{
    const std::scoped_lock lock(m_cRegistrationLock);
    // A branch that registers twice is kept once. The flag below is raised under the same lock,
    // because several threads may come here together.
    if (std::ranges::find(m_vRegistrations, &node) == m_vRegistrations.end())
    {
        m_vRegistrations.push_back(&node);
    }
    m_bPending = true;
}

void CCageNode::CollectBones(SBoneWalk& walk, SBoneRecord& parent)
{
    // The children go first, since StampBones reads the bone ids that their quad corners hold.
    // Refine clears the flag, so a walk for a further level of detail only stamps.
    Recurse(&CNode::CollectBones, walk, parent);
    if (m_bPending)
    {
        Refine();
    }
    StampBones(walk.m_iLod);
}

void CCageNode::ReadXml(KivXMLInterface& xml)
{
    CNode::ReadXml(xml);
    MarkDirty();
}

void RefinePendingCages(std::span<CGenerator* const> generators)
{
    for (CGenerator* generator : generators)
    {
        if (!generator->GetTemplate()->IsCageNode())
        {
            continue;
        }
        for (CNode* node : generator->GetNodes())
        {
            auto* const cage = static_cast<CCageNode*>(node);
            // ClearCage raises the flag as well, so a cage that has lost all its branches is
            // refined too, down to an empty weld.
            if (cage->IsPending())
            {
                cage->Refine();
            }
        }
    }
}
