// A proxy's parameters, its placement and its skin.

#include "zone/ProxyNode.h"

#include "assets/Assets.h"
#include "branch/RecordMakers.h"
#include "generation/Generator.h"
#include "math/Frames.h"
#include "model/TreeModel.h"
#include "nodes/NodeLevel.h"
#include "zone/PlacedMesh.h"

using enum SProxySlot::E;

namespace
{

using namespace record_makers;

constexpr KivRange c_sFromZero{0.0f, FLT_MAX};

// The pair holds the value and its variance. The flags given here come on top of the two that each
// of these records has.
SPropertyRecord Varying(int slot, const char* name, float value, float variance, uint32_t flags)
{
    return Curve(slot, name, {value, variance}, c_sFromZero, {KivCurvePreset::Max},
                 SPINE_SEED | NODE | flags);
}

SPropertyRecord MeshList()
{
    SPropertyRecord record =
        MaterialList(Mesh, "Geometry:Mesh", c_iNoSlot, SPINE_SEED | GEOMETRY | WITH_MESH | BASIC);
    record.m_bOfferInherited = false;
    record.m_bOfferSpikes = true;
    return record;
}

// The class is built once, on the first call, and shared by the proxies. The slot in each record
// is the one that Value() is asked for, so the kind of record has to suit the way its value is
// read below.
const CNodeClass& GetProxyClass()
{
    static const CNodeClass kind(
        {.m_strTypeName = "Proxy",
         .m_sClassId = {{0xA63CC6A5, 0x48AEA286, 0x120BFD9E, 0x0FB3B8E2}},
         .m_sSecondaryClassId = {{0x03612FE7, 0x43AAAE31, 0x365687B8, 0xC3EB17B7}},
         .m_pfnCreate = MakeNode<CProxyNode>,
         .m_strIconFile = "generator_proxy.tga",
         .m_vSeedNames = {"Random Seeds:Skin"},
         .m_vRecords = {
             Varying(UpRotation, "Rotation:Up", 0.0f, 0.5f, BASIC),
             Varying(OutRotation, "Rotation:Out", 0.0f, 0.0f, BASIC),
             Varying(RightRotation, "Rotation:Right", 0.0f, 0.0f, BASIC),
             Number(SpikeHeight, "Geometry:Spike height", 20.0f, c_sFromZero, GEOMETRY | BASIC),
             Number(SpikeRadius, "Geometry:Spike radius", 1.0f, c_sFromZero, GEOMETRY), MeshList(),
             Switch(AllowCollision, "Collision:Allow", true, NODE),
             Varying(GlobalScale, "Collision:Global scale", 1.0f, 0.0f, NO_FLAGS),
             Varying(SelfScale, "Collision:Self scale", 1.0f, 0.0f, NO_FLAGS),
             Varying(WeightScale, "Collision:Weight scale", 1.0f, 0.0f, NO_FLAGS)}});
    return kind;
}

// The properties count in whole turns: 0.25 stands for 90 degrees.
float TurnsToDegrees(SNodePropertyValue value)
{
    return LimitTurn(360.0f * value.GetFloat());
}

// An invalid box skips the loop and gives 0. From the origin, a box that reaches from there to (1,
// 2, 2) gives 3.
float GetDistanceToFarthestCorner(const KivVec3& point, const KivBox& box)
{
    float farthest = 0.0f;
    for (int corner = 0; box.IsValid() && corner < KivBox::c_iCornerCount; ++corner)
    {
        farthest = std::max(farthest, Distance(point, box.GetCorner(corner)));
    }
    return farthest;
}

} // namespace

CProxyNode::CProxyNode() : CNode(GetProxyClass()) {}

bool CProxyNode::IsEditable(bool checkAncestors) const
{
    return IsDrawn() && (!checkAncestors || AreAncestorsPlaced());
}

bool CProxyNode::IsPropertyVisible(const KivProperty* property) const
{
    // Only the child count is hidden; without edits there is nothing to compare with, and each
    // property shows.
    return !GetEdits() || property != GetEdits()->m_pChildCount;
}

void CProxyNode::SetCulled(bool culled)
{
    // Culling takes effect only if the proxy allows collision, while a call with false always
    // brings it back.
    m_bCulled = culled && Value(AllowCollision).GetBool();
}

size_t CProxyNode::WeighChild(const CGenerator& generator, const CNode* /*parent*/) const
{
    // A proxy of a mesh copies its first level; a spike has four vertices.
    return WeighVertices(double(generator.CountListedMeshVertices(Mesh)));
}

void CProxyNode::ComputePlacement()
{
    if (ComputePlacementOnParent())
    {
        // Each turn is about an axis of the frame as the turns before it left it, so a different
        // order would give a different pose.
        m_matFrame.RotateZ(TurnsToDegrees(Value(UpRotation)));
        m_matFrame.RotateY(TurnsToDegrees(Value(OutRotation)));
        m_matFrame.RotateX(TurnsToDegrees(Value(RightRotation)));
        // After the turns, so that the proxy sinks along its final Z axis.
        m_vecPosition -= m_matFrame[2] * GetScaledSink();
    }
    else
    {
        // Without a place on the parent the old shape must go, or the bounds below would still
        // enclose it.
        m_cSkin.Clear();
    }
    UpdateBounds();
}

void CProxyNode::ComputeGeometry()
{
    // Cleared first, so that it stays false whether the method leaves early during interaction or
    // finds no valid position.
    m_bHasSkin = false;
    const SDegradationSettings& settings = GetModelSettings();
    if (settings.IsInteracting() && !settings.m_bInteractiveSkinCompute)
    {
        return;
    }

    m_fCollisionRadius = 0.0f;
    if (m_bValidPosition)
    {
        // The order matters: the bounds are measured from the new skin, and the collision radius
        // of a mesh is measured from those bounds.
        BuildSkin();
        UpdateBounds();
        UpdateCollisionValues();
        m_bHasSkin = true;
    }
}

void CProxyNode::BuildSkin()
{
    // Set even if a mesh is shown, as DrawOverlay scales its vertex frames by the height.
    m_fHeight = Value(SpikeHeight).GetFloat() * GetScale();
    m_fSpikeRadius = Value(SpikeRadius).GetFloat() * GetScale();
    m_cSkin.SetUnshaded(true);

    const SDegradationSettings& settings = GetModelSettings();
    const bool asSpike = settings.m_bEnabled && settings.m_bProxiesAsSpikes;
    const SMeshAsset* const mesh = GetModel()->GetAssets().GetMesh(GetMeshAsset());
    // A mesh without faces on its first level also falls back to the spike.
    m_bShowsMesh = mesh && !asSpike && !mesh->Lods[0].Indices.empty();
    if (m_bShowsMesh)
    {
        PlaceMesh(mesh->Lods[0],
                  {.m_matFrame = m_matFrame,
                   .m_fScale = GetScale() * mesh->Lods[0].OrigScale,
                   .m_vecOffset = m_vecPosition},
                  m_cSkin);
        return;
    }

    if (mesh && asSpike && mesh->Lods[0].Extents.IsValid())
    {
        // A spike in place of a mesh takes the mesh's height: scale 2, OrigScale 0.1 and a Z
        // extent of 50 give 10. The radius remains that of the spike settings.
        m_fHeight = GetScale() * mesh->Lods[0].OrigScale * mesh->Lods[0].Extents.GetSize().z;
    }
    BuildSpike();
}

// Builds a pyramid with three sides and an open base: vertices 0 to 2 stand round the base and 3
// is the tip, which makes 4 vertices and 9 indices.
void CProxyNode::BuildSpike()
{
    constexpr int sides = 3;
    constexpr int tip = sides;
    const auto setVertex = [this](int index, const KivVec3& direction, float reach, KivVector2 uv)
    {
        SSkinVertex& vertex = m_cSkin.GetVertex(index);
        vertex.m_vNormal = direction * m_matFrame;
        // The turned direction serves both as the normal and as the way from the base's centre to
        // the vertex.
        vertex.m_vPosition = m_vecPosition + vertex.m_vNormal * reach;
        vertex.m_vLodPosition = vertex.m_vPosition;
        vertex.m_vTexcoord = uv;
        vertex.m_vBranchBlendTexcoord.z = 1.0f;
    };

    m_cSkin.ReserveVertices(sides + 1);
    m_cSkin.BeginIndices(3 * sides);
    for (int side = 0; side < sides; ++side)
    {
        // The corners stand at 0, -120 and -240 degrees. The minus sign goes with the order side,
        // tip, next: in right-handed axes the faces run counter-clockwise seen from outside, and
        // changing just one of the two would turn them inward.
        const float angle = -2.0f * c_fPi * side / sides;
        const KivVector2 outward(std::cos(angle), std::sin(angle));
        setVertex(side, {outward.x, outward.y, 0.0f}, m_fSpikeRadius, outward);
        // The remainder closes the ring: the last triangle is 2, 3, 0.
        m_cSkin.AddTriangle(side, tip, (side + 1) % sides);
    }
    setVertex(tip, c_vecUnitZ, m_fHeight, {0.5f, 0.5f});
}

void CProxyNode::UpdateBounds()
{
    // Starts from a new box, so the bounds can shrink as well as grow.
    KivBox box;
    m_cSkin.ExpandBounds(box);
    SetBoundingBox(box);
}

void CProxyNode::UpdateCollisionValues()
{
    // Asks for the asset and not for m_bShowsMesh, so a mesh that is drawn as a spike takes the
    // other branch and is measured by the box of that spike.
    if (GetMeshAsset() == c_iNoAsset)
    {
        // A spike radius of 1 with a global scale of 2 gives 2; m_fSpikeRadius already contains
        // the proxy's own scale.
        m_fCollisionRadius = m_fSpikeRadius * Value(GlobalScale).GetFloat();
        m_fCollisionWeight = Value(WeightScale).GetFloat();
    }
    else
    {
        // A sphere of this radius about the position encloses the whole box, however far off
        // centre the mesh lies.
        m_fCollisionRadius = GetDistanceToFarthestCorner(m_vecPosition, GetBoundingBox());
    }
}
