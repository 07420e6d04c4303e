// What a node answers where its kind has nothing of its own to say.

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "math/KivPlane.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

// Leaves the frame untouched, so a caller has to look at the result before reading it.
bool CNode::ComputeChildFrame(const SChildFrameQuery&, SChildFrame&) const
{
    return false;
}

SAttachmentRadius CNode::GetAttachmentRadius(float, int) const
{
    return {};
}

bool CNode::IntersectRay(const SSurfaceQuery&, SSurfaceHit&) const
{
    return false;
}

// Climbs the chain of parents with unchanged arguments until a kind that overrides this answers.
// If none does, the root ends the climb with an empty wind record.
SInheritedWind CNode::GetParentDirectionAt(float position, int number) const
{
    return m_pParentNode ? m_pParentNode->GetParentDirectionAt(position, number) : SInheritedWind();
}

// Hands the position back unchanged and writes nothing to the three reference arguments, so
// whatever the caller put there stays in force.
float CNode::GetGrowthValue(float position, float, float, KivVec3&, KivMatrix3&, KivVec3&) const
{
    return position;
}

// BuildPropertyGroups passes a null generator when it asks on behalf of a single node, so an
// override has to accept null.
std::vector<SToolbarGroup> CNode::GetPropertyGroups(const CGenerator*) const
{
    return {};
}

bool CNode::IsGeneratorPropertyVisible(const KivProperty*, const CGenerator&) const
{
    return true;
}

bool CNode::IsSeedVisible(int, const CGenerator&) const
{
    return true;
}

bool CNode::IsSpecialProperty(const KivProperty*, const CGenerator&) const
{
    return false;
}

const SLodBasis* CNode::GetLodBasisData(const CGenerator& generator) const
{
    if (const std::optional<SLodBasis>& basis = generator.GetLodBasis())
    {
        // The address of the basis inside the optional, not a copy: the caller does not own it and
        // must not keep it beyond the generator's basis. Without a basis the caller gets null
        // after the message.
        return &*basis;
    }
    KivPrintf("<error>[INTERNAL ERROR - %s]Failed to find LOD basis data for generator '%s'.\n",
              GetName().c_str(), generator.GetName().c_str());
    return nullptr;
}

void CNode::ApplyWindWizard(CGenerator&, int, bool) const {}

std::optional<SSpineHit> CNode::HitTestSpine(const KivVec3&, const SViewRecord&) const
{
    return std::nullopt;
}

KivPlane CNode::GetDrawingPlane() const
{
    return {};
}

std::optional<SCollisionCapsule> CNode::GetCollisionPrimitive(float) const
{
    return std::nullopt;
}

bool CNode::ExtractCollisionMesh(ERenderPass, int, SExtractedMesh&) const
{
    return false;
}

bool CNode::GetAnchorInfo(ERenderPass, int, SAnchorInfo&)
{
    return false;
}

bool CNode::GetInstanceInfo(ERenderPass, int, SInstanceInfo&) const
{
    return false;
}

// Like the other walks below, this does nothing for the node itself and only hands the call on to
// the children. An override that neither recurses nor calls this default cuts off everything
// beneath its node.
void CNode::RefreshPropertyValues()
{
    Recurse(&CNode::RefreshPropertyValues);
}

void CNode::AddOrigin(SOriginSum& sum) const
{
    Recurse(&CNode::AddOrigin, sum);
}

void CNode::ClearAssetCaches()
{
    Recurse(&CNode::ClearAssetCaches);
}

void CNode::CollectUsedAssets(SUsedAssets& assets) const
{
    Recurse(&CNode::CollectUsedAssets, assets);
}

void CNode::CollectGeometryFlags(SOcclusionSamples& samples) const
{
    Recurse(&CNode::CollectGeometryFlags, samples);
}

void CNode::CollectGeometryInfo(SOcclusionResults& results)
{
    Recurse(&CNode::CollectGeometryInfo, results);
}

void CNode::CollectSpinePoints(std::vector<KivVec3>& junctions) const
{
    Recurse(&CNode::CollectSpinePoints, junctions);
}

void CNode::CollectBranchSkins(std::span<const KivVec3> junctions)
{
    Recurse(&CNode::CollectBranchSkins, junctions);
}

// Loops by hand because the results are added up: children that return 2 and 3 give 5, and a node
// without children gives 0. The children receive this node's own parent record, so a node that
// writes nothing leaves no gap in the exported hierarchy.
int CNode::WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent)
{
    int written = 0;
    for (const auto& child : m_vChildNodes)
    {
        written += child->WriteRawExportNode(walk, parent);
    }
    return written;
}

void CNode::WriteRawExportMeshes(SRawFrameWalk& walk, const SRawParent& parent)
{
    Recurse(&CNode::WriteRawExportMeshes, walk, parent);
}

void CNode::CollectMeshInstances(SMeshInstances& instances) const
{
    Recurse(&CNode::CollectMeshInstances, instances);
}

// The selection filter is only passed along here, so an unselected node does not keep selected
// nodes below it from being reached.
void CNode::CollectUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    Recurse(&CNode::CollectUnwrapRegions, lod, selectedOnly, regions);
}

void CNode::RemapUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    Recurse(&CNode::RemapUnwrapRegions, lod, selectedOnly, regions);
}

void CNode::ReleaseLodGeometry(int lod)
{
    Recurse(&CNode::ReleaseLodGeometry, lod);
}
