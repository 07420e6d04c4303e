// A zone's mesh, and where children stand on it.

#include "assets/Assets.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/NodePasses.h"
#include "zone/FrameTurns.h"
#include "zone/PlacedMesh.h"
#include "zone/ZoneNode.h"

using enum SZoneSlot::E;

namespace
{

// Real levels start at 0, so this cannot be mistaken for one.
constexpr int c_iNoMeshLevel = -1;

/// How many times its reach a ray may travel to the surface.
constexpr float c_fRayRange = 20.0f;

// Without a generator there are no masks, and ids for which no mask is found are left out.
std::vector<const SMask*> FindMasks(const CGenerator* generator)
{
    std::vector<const SMask*> masks;
    if (generator == nullptr)
    {
        return masks;
    }
    std::vector<int> ids;
    generator->GetMaskIndices(ids);

    for (const int id : ids)
    {
        if (const SMask* const mask = generator->GetModel()->GetAssets().GetMask(id))
        {
            masks.push_back(mask);
        }
    }
    return masks;
}

} // namespace

// Gives null until meshes are placed, even if skins have been read from a document, so callers
// need no second test. A skin it returns may still be empty.
const CSkin* CZoneNode::FindSkin(int lod) const
{
    return m_bMeshesPlaced && lod >= 0 && lod < std::ssize(m_vSkins) ? &m_vSkins[lod] : nullptr;
}

CSkin* CZoneNode::FindSkin(int lod)
{
    // Casting the const away is allowed, since the object was reached through a non-const this.
    return const_cast<CSkin*>(std::as_const(*this).FindSkin(lod));
}

const SMeshAsset* CZoneNode::FindMesh() const
{
    return GetModel()->GetAssets().GetMesh(GetMeshAsset());
}

float CZoneNode::GetMeshScale(const SMeshAsset& mesh, int level) const
{
    // Each level of the asset has its own original scale, so the level matters when the actual
    // size is used. The node's scale applies in both cases.
    const float size =
        IsOn(UseActualSize) ? mesh.Lods[level].OrigScale : Value(MeshSize).GetFloat();
    return size * GetScale();
}

ERenderPass CZoneNode::GetMeshPass() const
{
    return IsOn(ApplyWind) ? ERenderPass::Branches : ERenderPass::Zones;
}

void CZoneNode::BuildMeshes()
{
    const SLodState& lods = GetModel()->GetLodState();
    // At least one skin is kept, which lets other methods call front() once meshes are built.
    const size_t count = lods.m_bEnabled ? std::max(lods.m_nCount, 1) : 1;
    const SMeshAsset* const mesh = FindMesh();
    // Existing skins are rebuilt in place while their number fits. A missing mesh replaces them
    // with empty ones, so that nothing of the old mesh stays visible.
    if (!mesh || m_vSkins.size() != count)
    {
        m_vSkins.assign(count, {});
    }
    m_bMeshesPlaced = true;

    if (mesh)
    {
        for (int lod = 0; CSkin & skin : m_vSkins)
        {
            BuildLevel(*mesh, ChooseMeshLevel(*mesh, lod++), skin);
        }
        // The surface is made from the skin of level 0, so the levels have to be built before it.
        BuildSurface(*mesh);
    }
}

int CZoneNode::ChooseMeshLevel(const SMeshAsset& mesh, int lod) const
{
    // Three skins give positions 0, 0.5 and 1. Level 0 is set apart because a single skin would
    // lead to 0 / 0.
    const float position = lod == 0 ? 0.0f : lod / (m_vSkins.size() - 1.0f);
    const float coarseness = 1.0f - Value(LevelOfDetail).GetCurveValue(position);
    // A curve value of 1 asks for the finest level and 0 for the coarsest. Below 0 the zone shows
    // nothing at that level, and above 1 the clamp leads back to the finest.
    if (coarseness > 1.0f)
    {
        return c_iNoMeshLevel;
    }

    constexpr int last = SMesh::c_iLodCount - 1;
    int level = std::clamp(SaturateToInt(last * coarseness + 0.5f), 0, last);
    // An empty level gives way to the next finer one. Level 0 is taken even if it is empty.
    while (level > 0 && mesh.Lods[level].Vertices.empty())
    {
        --level;
    }
    return level;
}

void CZoneNode::BuildLevel(const SMeshAsset& mesh, int level, CSkin& skin) const
{
    if (level == c_iNoMeshLevel)
    {
        skin.Clear();
        return;
    }

    SMeshPlacement placement{.m_matFrame = m_matFrame,
                             .m_fScale = GetMeshScale(mesh, level),
                             .m_vecWind = GetParentDirectionAt(0.0f, 0).m_vecWind,
                             .m_bWithQuads = IsBuiltOfQuads(*GetModel(), GetMeshPass())};
    if (mesh.Collection)
    {
        // It was gathered from the tree, and goes back to where it came from.
        placement.m_matFrame = {};
        // A collection keeps its original scale, whatever the size property and the node's scale
        // say.
        placement.m_fScale = mesh.Lods[level].OrigScale;
        skin.SetAnchor({}, true);
    }
    else if (IsOn(ApplyWind))
    {
        // With wind, the centre is part of the vertex positions and the anchor is zero. Without
        // it, the vertices stay relative to an anchor at the centre. Code that needs model space
        // has to allow for the anchor, as GetModelPosition does.
        placement.m_vecOffset = m_vecCenter;
        skin.SetAnchor({}, false);
    }
    else
    {
        skin.SetAnchor(m_vecCenter, true);
    }

    PlaceMesh(mesh.Lods[level], placement, skin);
    // Has to follow PlaceMesh, which fills the skin.
    skin.ApplyVertexRecords(false, GetModel()->HasComputedOnce());
}

void CZoneNode::BuildSurface(const SMeshAsset& mesh)
{
    const CSkin& skin = m_vSkins.front();
    if (!skin.HasIndices())
    {
        return;
    }

    // Must be the level that level 0 was built from, with the same scale, or the masks would
    // measure elevation against another mesh.
    const int level = ChooseMeshLevel(mesh, 0);
    const float scale = mesh.Collection ? mesh.Lods[level].OrigScale : GetMeshScale(mesh, level);
    KivBox extents;
    for (const SMeshVertex& vertex : mesh.Lods[level].Vertices)
    {
        // The vertices are scaled but not turned, because the ground's heights run along the
        // mesh's own Z axis.
        extents.Extend(vertex.Position * scale);
    }

    SZoneGrowth growth{.m_fForceInfluence = Value(ForceInfluence).GetFloat(),
                       .m_bByArea = IsOn(AreaInfluence),
                       .m_bAdaptToMasks = IsOn(AdaptToMasks),
                       .m_fIterationScale = Value(IterationScale).GetFloat()};
    // Without an enabled force the callback stays empty. It holds this, so the surface must not be
    // passed on to another node.
    if (std::ranges::any_of(GetForceProperties(), &SForceProperty::IsEnabled))
    {
        growth.m_fnForce = [this](const KivVec3& position) { return GetForceDirection(position); };
    }

    m_cSurface.Build(skin, {m_vecCenter, m_matFrame[2], extents.m_vecMin.z, extents.m_vecMax.z},
                     std::move(growth));
    m_fAreaMeasure = m_cSurface.GetArea();
}

KivVec3 CZoneNode::GetForceDirection(const KivVec3& position) const
{
    const SForceQuery query{.m_vecAnchor = m_vecPosition,
                            .m_matForceFrame = m_matFrame,
                            .m_vecPosition = position,
                            .m_matGrowthFrame = m_matFrame,
                            .m_vecReturnDirection = m_matFrame[2]};
    KivVec3 sum;
    for (const SForceProperty& entry : GetForceProperties())
    {
        // Mesh forces are left out. The others are added at their strengths and the sum is
        // normalized, so strengths decide the direction but not the length of the result.
        if (entry.IsEnabled() && !entry.m_pForce->IsMeshForce())
        {
            sum += entry.m_pForce->ComputeForce(entry.Evaluate(1.0f), query);
        }
    }
    return sum.Normalized();
}

bool CZoneNode::PlaceOnSurface(const SChildFrameQuery& query, SChildFrame& frame) const
{
    const std::optional<SSurfacePoint> point =
        m_cSurface.FindPoint(query, FindMasks(query.m_pGenerator));
    // The caller's frame is untouched when no point is found.
    if (!point)
    {
        return false;
    }

    // The tilt follows the flat normal of the face, while the slope below uses the vertex's
    // normal. Tilting may leave the axes skewed, so they are made orthonormal before the path
    // frame copies them.
    frame.m_matFrame =
        TiltToward(m_matFrame, point->m_vecFaceNormal, Value(SurfaceAdhesion).GetFloat());
    frame.m_matFrame.Orthonormalize();
    frame.m_matPathFrame = frame.m_matFrame;

    const KivVec3& up = m_matFrame[2];
    const float slope = 0.5f * (1.0f - Dot(point->m_sVertex.m_vNormal, up));
    // On a vertical wall the slope is 0.5, so a constant sink of 0.1 and a slope sink of 2 lower
    // the child by 0.1 + 2 * 0.5 = 1.1. A negative slope sink counts as 0.
    const float sink =
        Value(ConstantSink).GetFloat() + std::max(Value(SlopeSink).GetFloat(), 0.0f) * slope;
    frame.m_vecPosition = point->m_sVertex.m_vPosition - up * sink;
    return true;
}

bool CZoneNode::IntersectRay(const SSurfaceQuery& query, SSurfaceHit& hit) const
{
    // Rays meet level 0, whatever level is on the screen. With a reach of 3, hits up to a distance
    // of 60 count. The hit may already be filled in when the distance test fails, so callers have
    // to go by the return value.
    const CSkin* const skin = FindSkin(0);
    return skin && skin->IntersectRay(query.m_cRay, hit, {.m_bAddAnchor = true}) &&
           hit.m_fDistance <= c_fRayRange * query.m_fReach;
}
