// A node's part in drawing, picking and batching.

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "gl/GlGuards.h"
#include "gl/KivTexture.h"
#include "model/TreeModel.h"
#include "nodes/ImmediateBufferSet.h"
#include "nodes/ManipulatorHandle.h"
#include "nodes/Node.h"
#include "nodes/NodePasses.h"
#include "nodes/Skin.h"
#include "scene/DepthPick.h"
#include "scene/ViewRecord.h"

namespace
{

using enum ERenderPass;

constexpr KivVec4 c_vecNodeColor{1.0f, 0.5f, 0.0f, 1.0f};

// The hint shader tells the two states by these opacities.
constexpr float c_fSelectedAlpha = 0.11f;
constexpr float c_fEditedAlpha = 0.21f;

// Creates the texture on first use and keeps it for the rest of the run, so a GL context has to be
// current. The texture stays bound for the caller.
void BindWhiteIcon()
{
    static GLuint texture = 0;
    const bool isNew = texture == 0;
    if (isNew)
    {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);

    if (isNew)
    {
        constexpr int size = 4;
        const std::vector<uint32_t> texels(size * size, 0xffffffff);
        // The default minifying filter expects mipmaps. As only level 0 is uploaded, the texture
        // would be incomplete without this line.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
}

/// A box that still has a side at the unset markers was never given its geometry.
bool HoldsGeometry(const KivBox& box)
{
    const auto isMarker = [](float coordinate)
    { return coordinate == FLT_MAX || coordinate == -FLT_MAX; };
    for (int axis = 0; axis < 3; ++axis)
    {
        if (isMarker(box.m_vecMin[axis]) || isMarker(box.m_vecMax[axis]))
        {
            return false;
        }
    }
    return box.IsValid();
}
} // namespace

// Caps follow the setting of the branches they close. Fronds, leaf cards, leaf meshes and zones
// all fall to the default and share the leaf setting.
bool IsBuiltOfQuads(const CTreeModel& model, ERenderPass pass)
{
    switch (pass)
    {
    case Branches:
    case Caps:
        return model.GetBranchQuads();
    case SubDivBranches:
    case SubDivCaps:
        return model.GetSubdivisionQuads();
    case Proxies:
        return false;
    default:
        return model.GetLeafQuads();
    }
}

void CNode::Draw(int, bool, const SViewRecord& view)
{
    const CTreeModel* model = GetModel();
    if (m_bDeleted || IsHidden() || !model)
    {
        return;
    }

    // Covers the whole function, so the lighting and texturing that DrawPass switches off for bark
    // are restored with it.
    const KivGlAttribGuard enables(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);

    const uint32_t flags = model->GetDrawFlags();
    if (IsSubDivNode() && (flags & DRAW_CAGES))
    {
        DrawCageQuads();
        if (view.m_bPicking)
        {
            TestDepthPick(this);
        }
    }

    GlColor(c_vecNodeColor);
    for (const ERenderPass pass : c_aePassesOfANode)
    {
        if (flags & GetDrawFlag(pass))
        {
            DrawPass(pass, view);
        }
    }
}

// Gathers the geometry anew on each call into buffers that live only until the return. A pass for
// which nothing was collected ends before any material or program is bound.
void CNode::DrawPass(ERenderPass pass, const SViewRecord& view)
{
    CTreeModel& model = *GetModel();
    const int lod = model.GetCurrentLod();

    SImmediateBufferSet buffers;
    CollectPassGeometry(pass, {.m_iLod = lod, .m_pBuffers = &buffers});
    if (buffers.IsEmpty())
    {
        return;
    }
    buffers.Finish();

    BindPassMaterial(pass, lod);
    // Caps have no program of their own and use that of the branches.
    const bool isCap = pass == Caps || pass == SubDivCaps;
    model.BindStageProgram(isCap ? Branches : pass, pass != Zones || view.m_bPicking, false);
    if (pass == Branches || isCap)
    {
        // Bark is solid, whatever alpha its texture has.
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
    buffers.Draw(IsBuiltOfQuads(model, pass));
    model.UnbindStageProgram();

    // A drop under the pointer needs to know which material it falls on.
    if (view.m_bPicking && !buffers.m_cSurfaces.IsEmpty() && TestDepthPick(this))
    {
        model.GetAssets().CommitBoundMaterial();
    }
}

// The request is taken by value, so setting the wind group does not alter the caller's copy.
// PassDown forwards the request as it is, and nodes below therefore see the wind group of the node
// where the pass began unless an override changes it.
void CNode::CollectPassGeometry(ERenderPass pass, SGeometryRequest request)
{
    request.m_iWindGroup = GetWindGroup(pass);
    switch (pass)
    {
    case Branches:
        return CollectBranchGeometry(request);
    case SubDivBranches:
        return CollectSubDivBranchGeometry(request);
    case Caps:
        return CollectCapGeometry(request);
    case SubDivCaps:
        return CollectSubDivCapGeometry(request);
    case Fronds:
        return CollectFrondGeometry(request);
    case LeafCards1:
    case LeafCards2:
        return CollectLeafCardGeometry(request);
    case LeafMeshes1:
    case LeafMeshes2:
        return CollectMeshGeometry(request);
    case Zones:
        return CollectHintGeometry(request);
    case Proxies:
        return CollectProxyGeometry(request);
    default:
        return;
    }
}

// With a level limit of 3, an unhighlighted node at level 2 lets the walk continue and one at
// level 3 ends it. A highlighted node ends it at any level. Full detail or ignoreDegradation lifts
// both conditions, but not the tests for pruned, deleted or hidden nodes above.
bool CNode::MayDrawBelow(bool ignoreDegradation) const
{
    if (m_vChildNodes.empty() || m_bPruned || m_bDeleted || IsHidden())
    {
        return false;
    }

    // What an edit under way has not reached yet is out of date.
    const SDegradationSettings& settings = GetModelSettings();
    return ignoreDegradation || settings.m_bFullDetail ||
           (!IsHighlighted() && m_pGenerator->GetLevel() < settings.m_nLevelLimit);
}

// The common step of the collectors below, called with the collector itself as a member pointer so
// that the children run the same one. Where only leaves lie below, the walk ends early unless the
// collector is one that leaves contribute to. MayDrawBelow is asked before the generator is read.
void CNode::PassDown(void (CNode::*collect)(const SGeometryRequest&),
                     const SGeometryRequest& request, bool reachesLeaves)
{
    if (request.m_bRecurse && MayDrawBelow() &&
        (reachesLeaves || !m_pGenerator->m_bOnlyLeavesBelow))
    {
        Recurse(collect, request);
    }
}

// An override that adds a node's own branches also has to pass the request down, or its
// descendants drop out of the pass. The same holds for the collectors that follow.
void CNode::CollectBranchGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectBranchGeometry, request, false);
}

void CNode::CollectSubDivBranchGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectSubDivBranchGeometry, request, false);
}

void CNode::CollectCapGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectCapGeometry, request, false);
}

void CNode::CollectSubDivCapGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectSubDivCapGeometry, request, false);
}

void CNode::CollectFrondGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectFrondGeometry, request, false);
}

void CNode::CollectHintGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectHintGeometry, request, false);
}

void CNode::CollectProxyGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectProxyGeometry, request, false);
}

// Meshes and cards sit on leaves, hence the true that keeps PassDown from stopping above them.
void CNode::CollectMeshGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectMeshGeometry, request, true);
}

void CNode::CollectLeafCardGeometry(const SGeometryRequest& request)
{
    PassDown(&CNode::CollectLeafCardGeometry, request, true);
}

void CNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    if (request.m_bRecurse && !m_bChildrenFailed && MayDrawBelow())
    {
        Recurse(&CNode::CollectNodeMarkers, request);
    }
}

void CNode::DrawOverlay(bool recurse, int lod)
{
    if (!m_bChildrenFailed && MayDrawBelow())
    {
        Recurse(&CNode::DrawOverlay, recurse, lod);
    }
}

// A node is listed before its descendants. A hidden node still lists itself, but MayDrawBelow
// keeps the walk from going further, even when degradation is ignored.
void CNode::ListBatchNodes(std::vector<CNode*>& nodes, bool ignoreDegradation)
{
    if (!m_bPruned && !m_bDeleted)
    {
        nodes.push_back(this);
    }
    if (!m_bChildrenFailed && MayDrawBelow(ignoreDegradation))
    {
        Recurse(&CNode::ListBatchNodes, nodes, ignoreDegradation);
    }
}

void CNode::ExpandBounds(KivBox& box) const
{
    // Extending by an unset box, whose sides are at plus or minus FLT_MAX, would blow the total up
    // to the full range of float. The children are visited either way.
    if (HoldsGeometry(GetBoundingBox()))
    {
        box.Extend(GetBoundingBox());
    }
    Recurse(&CNode::ExpandBounds, box);
}

// Without edited buffers everything goes into the one set. With them, the request concerns
// highlighted nodes only: edited ones go to the edited set, the others to the plain set, and a
// node that is not highlighted gets null and must add nothing.
SImmediateBufferSet* CNode::ChooseBuffers(const SGeometryRequest& request) const
{
    if (!request.m_pEditedBuffers)
    {
        return request.m_pBuffers;
    }
    if (!IsHighlighted())
    {
        return nullptr;
    }
    return m_bEdited ? request.m_pEditedBuffers : request.m_pBuffers;
}

// Highlighting is tested first, so an edited node that is not highlighted still gets 0.
float CNode::GetMarkerAlpha() const
{
    if (!IsHighlighted())
    {
        return 0.0f;
    }
    return m_bEdited ? c_fEditedAlpha : c_fSelectedAlpha;
}

// Either of the two flags is enough to show occlusion. The node has to belong to a model.
bool CNode::IsOcclusionHidden() const
{
    return (GetModel()->GetDrawFlags() & (DRAW_OCCLUSION | DRAW_LIGHTING)) == 0;
}

void CNode::SetSkinAttributes(CSkin& skin, bool batchRelative) const
{
    skin.SetAttributes(IsOcclusionHidden(), GetAmbientOcclusionParams(), GetBoundingBox(),
                       batchRelative);
}

// Stores how many handles the list already holds, which is the index of this node's first one. An
// override has to call this before it appends its own, since GetHandle counts from here.
void CNode::CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles)
{
    m_iHandleCount = static_cast<int>(handles.size());
}

// If five handles were in the list before this node's, offset 2 means index 7 and needs a list of
// at least eight. A negative start means that none were collected. The result points into the
// vector and becomes invalid when the vector grows. A positive tag only adds itself to the
// warning.
SManipulatorHandle* CNode::GetHandle(std::vector<SManipulatorHandle>& handles, int offset, int tag)
{
    const int index = m_iHandleCount + offset;
    if (m_iHandleCount < 0 || index >= std::ssize(handles))
    {
        if (tag > 0)
        {
            KivPrintf("<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d - %d].\n",
                      GetName().c_str(), index, tag);
        }
        else
        {
            KivPrintf("<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d].\n",
                      GetName().c_str(), index);
        }
        return nullptr;
    }
    handles[index].m_pNode = this;
    return &handles[index];
}

std::string CNode::GetGeneratorIconFile(const CGenerator&) const
{
    return m_cClass.GetInfo().m_strIconFile;
}

void CNode::DrawGeneratorIcon(const CGenerator& generator) const
{
    static std::map<std::string, KivTexture> icons;

    const std::string file = GetGeneratorIconFile(generator);
    KivTexture& icon = icons[file];
    // Each file is loaded once and then shared by all generators that name it. An empty name loads
    // nothing and leaves the choice of the white icon to the Bind below.
    if (!icon.IsValid() && !file.empty())
    {
        icon.Load(KivSysApp::Get().GetApplicationFolder() + "/../app_data/" + file);
    }
    if (!icon.Bind())
    {
        BindWhiteIcon();
    }
}
