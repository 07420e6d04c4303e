// A mesh is bent along a frond: its y runs along the strip, its x across, and its z lifts it off.

#include "assets/Assets.h"
#include "assets/SkinConversion.h"
#include "branch/FrondSurface.h"
#include "model/TreeModel.h"
#include "nodes/DegradationSettings.h"

namespace
{
/// Puts the two halves of a frond out of step in the ripple.
constexpr float c_fRippleSidePhase = 0.75f;

/// Null when the level of detail asks for less than the coarsest mesh.
const SMeshGeometry* ChooseMeshLevel(const SFrondBuild& build, const SMesh& mesh)
{
    const SDegradationSettings& settings = build.m_cNode.GetModelSettings();
    const float detail = build.Value(SSpineSlot::LodFrondMeshIndex).GetFloat() *
                         build.GetLodCurve(SSpineSlot::LodFrondMeshIndex);
    // The forced lowest level gives exactly 1, so it picks the coarsest mesh and can't return
    // null. Otherwise only a detail below zero gets past 1.
    const float coarseness =
        settings.m_bEnabled && settings.m_bLowestLodMesh ? 1.0f : 1.0f - detail;
    if (coarseness > 1.0f)
    {
        return nullptr;
    }
    // Adding 0.5 rounds to the nearest level: a coarseness of 0.5 gives 1.5 and so level 1. A
    // detail above 1 makes the sum smaller and is held at level 0.
    int level = Clamp(SaturateToInt(2.0f * coarseness + 0.5f), 0, SMesh::c_iLodCount - 1);
    // A level without vertices falls back to the next finer one. Level 0 is taken even if it is
    // empty.
    while (level > 0 && mesh.Lods[level].Vertices.empty())
    {
        --level;
    }
    return &mesh.Lods[level];
}

/// Where a value lies between two others, from 0 to 1.
float GetShare(float value, float low, float high)
{
    // Values outside the range stick to its ends. A mesh with no extent along an axis goes to the
    // middle of the frond there.
    return high != low ? Clamp01((value - low) / (high - low)) : 0.5f;
}

/// The axes of the mesh where its z stands on the frond's surface. `backward` points to the start.
/// Its x runs against the slice and its y toward the tip, so z has to leave the strip's front: the
/// other side would mirror the mesh and turn its faces against its normals.
KivMatrix3 MakeSurfaceFrame(const KivVec3& across, const KivVec3& backward)
{
    const KivVec3 normal = Cross(across, backward).Normalized();
    // The y axis is worked out from the other two, so the frame stays square where the strip's
    // slices slant.
    return {-across, -Cross(normal, across).Normalized(), normal};
}

/// The axes of the mesh where its z points away from the path, whatever the contour.
KivMatrix3 MakePathFrame(const SFrondSegment& segment, float rollDegrees)
{
    KivVec3 up = segment.m_sLower.m_mFrame[AXIS_UP];
    const KivVec3& upperUp = segment.m_sUpper.m_mFrame[AXIS_UP];
    // Almost parallel axes have no usable cross product to turn about, so the lower one is kept.
    // Otherwise, with 40 degrees between them and an amount of 0.25, the axis turns by 10.
    if (const float degrees = AngleBetween(up, upperUp); degrees >= 0.1f)
    {
        up =
            up * KivMatrix3::Rotation(Cross(up, upperUp).Normalized(), segment.m_fAmount * degrees);
    }
    const KivVec3& out = segment.m_sUpper.m_mFrame[AXIS_OUT];
    const KivVec3 normal = -(up * KivMatrix3::Rotation(out, rollDegrees)).Normalized();
    const KivVec3 side = Cross(out, normal).Normalized();
    // Where `normal` is square to `out`, the y axis comes out along `out` itself.
    return {side, -Cross(side, normal).Normalized(), normal};
}

/// Maps the vertices of one level of a mesh, in their order.
class CMeshBender
{
public:
    // The strips must still be filled while a bender is at work: it samples their surface and, for
    // leaf style, reads their first vertex. Where the flip concerns the shape, nodes with an even
    // number are mirrored.
    CMeshBender(const SFrondBuild& build, const SMesh& mesh, const SMeshGeometry& geometry)
        : m_sBuild(build), m_cNode(build.m_cNode), m_sMesh(mesh), m_sGeometry(geometry),
          m_cSurface(build), m_cPhases(build.m_cNode), m_cRange(geometry.OrigExtents),
          m_bLeafStyle(build.Value(SSpineSlot::GeometryLeafStyleFronds).GetBool()),
          m_bMirrored(FlipsShape(m_cNode.GetChoice<EFrondFlip>(SSpineSlot::FrondFlip)) &&
                      m_cNode.GetNumber() % 2 == 0),
          m_bOffPath(m_cNode.GetChoice<EFrondMeshOffset>(SSpineSlot::FrondMeshOffsetDirection) ==
                     EFrondMeshOffset::Spine),
          m_bInverted(build.Value(SSpineSlot::FrondNormalsInvert).GetBool()),
          m_fNormalBias(build.Value(SSpineSlot::FrondMeshNormalBias).GetFloat()),
          m_sZScale(build.Value(SSpineSlot::FrondMeshZScale)),
          m_sRipple(build.Value(SSpineSlot::WindRippleScale)),
          m_sWindWeight(build.Value(SSpineSlot::WindWeight))
    {
        if (m_cNode.GetChoice<EFrondMapping>(SSpineSlot::FrondMapping) ==
            EFrondMapping::CenteredSurface)
        {
            // Makes the range symmetrical, so that x = 0 in the mesh lands on the middle of the
            // frond: -1 to 3 becomes -3 to 3.
            m_cRange.m_vecMax.x = std::max(m_cRange.m_vecMax.x, std::abs(m_cRange.m_vecMin.x));
            m_cRange.m_vecMin.x = -m_cRange.m_vecMax.x;
        }
        const float meshLength = geometry.Extents.GetSize().y;
        // A mesh without length gets a factor of 1 and no division by zero.
        m_fInverseMeshLength = meshLength != 0.0f ? 1.0f / meshLength : 1.0f;
    }

    bool IsMirrored() const { return m_bMirrored; }

    // For leaf style each call draws the next random phase, so the vertices have to be bent in a
    // fixed order to get the same flutter again.
    void Bend(int index)
    {
        const SSkinVertex source = ToSkinVertex(m_sGeometry.Vertices[index]);
        // The range is in units as loaded, so the stored position has to be scaled back before it
        // is compared.
        const KivVec3 loaded = source.m_vPosition * m_sGeometry.OrigScale;
        const float along = GetShare(loaded.y, m_cRange.m_vecMin.y, m_cRange.m_vecMax.y);
        const float side = GetShare(loaded.x, m_cRange.m_vecMin.x, m_cRange.m_vecMax.x);
        // The mesh's x runs against the slice: a vertex 0.2 of the way along x goes to 0.8 across,
        // or to 0.2 if mirrored.
        const float across = m_bMirrored ? side : 1.0f - side;

        const SFrondSegment segment = m_cSurface.FindFrondSegment(along);
        // Both slices are sampled at the same place across and then blended along the frond.
        const SFrondSample lower = m_cSurface.SampleFrondSlice(segment.m_sLower, across);
        const SFrondSample upper = m_cSurface.SampleFrondSlice(segment.m_sUpper, across);
        SFrondSample sample = BlendFrondSamples(lower, upper, segment.m_fAmount);
        const KivMatrix3 frame =
            m_bOffPath ? MakePathFrame(segment, m_sBuild.GetRollDegrees(along))
                       : MakeSurfaceFrame(sample.m_vAcross, lower.m_vPosition - upper.m_vPosition);
        // The lift goes into the sample ahead of Place, so the position and the widening velocity
        // both include it.
        sample.m_vPosition += frame[2] * GetLift(source.m_vPosition.z, along);

        SSkinVertex& vertex = m_sBuild.GetBearer().m_pFrondMeshSkin->GetVertex(index);
        vertex.m_vTexcoord = source.m_vTexcoord;
        vertex.m_vDetailTexcoord = source.m_vDetailTexcoord;
        Place(index, segment, sample);
        Shade(vertex, source, sample, frame);
        if (m_bLeafStyle)
        {
            WriteLeafWind(vertex, index, sample);
        }
        else
        {
            WriteRipple(vertex, across, sample);
        }
    }

private:
    /// How far the mesh's `height` lifts it off the frond or the path.
    float GetLift(float height, float along) const
    {
        const float scale = m_sZScale.GetFloat();
        const float profile = m_sZScale.GetCurveValue(along);
        if (m_bOffPath)
        {
            // Keeps the mesh's proportions: a height of 0.1 on a mesh 2 long lifts by 0.5 on a
            // frond 10 long, at scale and profile 1. The measured length already reflects growth,
            // so the grown share is not applied here as it is below.
            return height * m_sBuild.MeasureFrond() * m_fInverseMeshLength * scale * profile;
        }
        return 2.0f * height * m_sBuild.GetGrownShare() * scale * profile * m_cNode.GetScale();
    }

    /// A growing frond widens as it lengthens, the faster the further out.
    KivVec3 GetWideningVelocity(const KivVec3& offset, float u) const
    {
        // Multiplies the same factors as SFrondBuild::GetWideningVelocity, so a change to one
        // belongs in the other as well.
        const float grown = m_sBuild.GetGrownShare();
        if (grown >= 1.0f)
        {
            return {};
        }
        return offset * std::abs(u - 0.5f) * 2.0f * m_cNode.GetGrowth().m_fSlope * grown *
               m_cNode.GetModel()->GetTimelineData().m_fBranchRate;
    }

    void Place(int index, const SFrondSegment& segment, const SFrondSample& sample) const
    {
        const auto& [lower, upper, amount] = segment;
        SSpinePart& part = m_sBuild.GetBearer();
        const KivVec3 onPath = LerpVec3(lower.m_vPosition, upper.m_vPosition, amount);
        // Leaf-style positions are relative to the node's origin, all others to the model's.
        const KivVec3 origin = m_bLeafStyle ? m_cNode.GetOrigin() : KivVec3();

        SSkinVertex& vertex = part.m_pFrondMeshSkin->GetVertex(index);
        vertex.m_vPosition = sample.m_vPosition - origin;
        if (m_bLeafStyle && vertex.m_vPosition.IsZero())
        {
            // The wind needs a direction from the anchor.
            vertex.m_vPosition.z = 1e-7f * m_sBuild.MeasureFrond();
        }
        // If the next level has no fronds, the vertex heads for its point on the path.
        vertex.m_vLodPosition =
            m_sBuild.DoesNextLevelDropFronds() ? onPath - origin : vertex.m_vPosition;
        vertex.m_vWindBranch = LerpPackedWind(lower.m_vWind, upper.m_vWind, amount);

        SSkinVertexExtra& extra = part.m_pFrondMeshSkin->GetExtra(index);
        // Stays in model space for leaf style too, so it can't serve as a centre for those
        // positions; SizeFronds allows for that.
        extra.m_vFrondAnchor = onPath;
        // The path's own growth, plus what the widening adds at this distance from it.
        extra.m_vGrowthVector = LerpVec3(lower.m_vGrowthVector, upper.m_vGrowthVector, amount) +
                                GetWideningVelocity(sample.m_vPosition - onPath, sample.m_fU);
        part.m_vFrondMeshPercent[index] =
            Lerp(lower.m_fCumulativePercent, upper.m_fCumulativePercent, amount);
    }

    void Shade(SSkinVertex& vertex, const SSkinVertex& source, const SFrondSample& sample,
               const KivMatrix3& frame) const
    {
        // Mirrored positions need mirrored directions, or the shading would belong to the other
        // half.
        const KivVec3 mirror(m_bMirrored ? -1.0f : 1.0f, 1.0f, 1.0f);
        // A bias of 0 keeps the frond's smooth shading, and 1 takes the mesh's own, turned into
        // the frame.
        const auto blend = [&](const KivVec3& ofFrond, const KivVec3& ofMesh)
        { return LerpVec3(ofFrond, (ofMesh * mirror) * frame, m_fNormalBias); };

        // Inverting touches only the frond's share, so it has no effect at a bias of 1.
        vertex.m_vNormal =
            blend(m_bInverted ? -sample.m_vNormal : sample.m_vNormal, source.m_vNormal);
        vertex.m_vBinormal = blend(sample.m_vBinormal, source.m_vBinormal);
        vertex.m_vTangent = blend(sample.m_vTangent, source.m_vTangent);
    }

    void WriteLeafWind(SSkinVertex& vertex, int index, const SFrondSample& sample)
    {
        // Vertices beyond the end of the radius list count as radius 0 on the weight curve.
        const float radius =
            index < std::ssize(m_sGeometry.Radii) ? m_sGeometry.Radii[index] : 0.0f;
        // The whole mesh shares the direction stored in the first strip vertex.
        const float direction = m_sBuild.GetStrips().GetVertex(0).m_vWindNonBranch.y;
        vertex.m_vWindNonBranch = {GetLeafWindWeight(m_sWindWeight, radius), direction};
        vertex.m_fWindNonBranchZ = PackDirection(sample.m_vWindNormal);
        vertex.m_vBranchBlendTexcoord = m_cPhases.Draw();
    }

    void WriteRipple(SSkinVertex& vertex, float across, const SFrondSample& sample) const
    {
        // The mesh's fixed ripple direction is in its own axes and has to be turned by the node's
        // frame.
        const KivVec3 direction =
            m_sMesh.RippleDirectionIsNormal
                ? sample.m_vWindNormal
                : KivVec3(m_sMesh.RippleDirX, m_sMesh.RippleDirY, m_sMesh.RippleDirZ) *
                      m_cNode.GetFrame();
        // Still at the middle and strongest at both edges: a quarter of the way across gives half
        // the ripple.
        const float ripple = std::abs(across - 0.5f) * 2.0f * m_sRipple.GetFloat() *
                             m_sRipple.GetCurveValue(sample.m_fV);
        vertex.m_vWindNonBranch = {PackDirection(direction), ripple};
        vertex.m_fWindNonBranchZ = sample.m_fV + (across < 0.5f ? c_fRippleSidePhase : 0.0f);
        vertex.m_vBranchBlendTexcoord.z = 1.0f;
    }

    // These are borrowed, so the build, the mesh and its geometry must outlive the bender.
    const SFrondBuild& m_sBuild;
    const CSpineNode& m_cNode;
    const SMesh& m_sMesh;
    const SMeshGeometry& m_sGeometry;
    CFrondSurface m_cSurface;
    CFlutterPhases m_cPhases;
    KivBox m_cRange; ///< What is stretched over the whole frond, in the mesh's units as loaded.

    bool m_bLeafStyle;
    // Position, shading and winding all depend on this, and must follow it together.
    bool m_bMirrored;
    bool m_bOffPath;
    bool m_bInverted;
    float m_fNormalBias;
    float m_fInverseMeshLength = 1.0f;
    SNodePropertyValue m_sZScale;
    SNodePropertyValue m_sRipple;
    SNodePropertyValue m_sWindWeight;
};

void CopyFaces(const SMeshGeometry& geometry, CSkin& skin)
{
    // The copy writes into existing room and does not append, so the reserving has to come first.
    // The indices hold unchanged because the vertices keep their order.
    skin.ReserveIndices(static_cast<int>(geometry.Indices.size()));
    std::ranges::copy(geometry.Indices, skin.GetIndices().begin());
    skin.ReserveQuadIndices(static_cast<int>(geometry.Quads.size()));
    std::ranges::copy(geometry.Quads, skin.GetQuadIndices().begin());
}

/// False when a vertex has no place on the frond.
bool BendMesh(const SFrondBuild& build, const SMesh& mesh, const SMeshGeometry& geometry)
{
    SSpinePart& part = build.GetBearer();
    CSkin& skin = *part.m_pFrondMeshSkin;
    const int count = static_cast<int>(geometry.Vertices.size());
    skin.ReserveVertices(count);
    part.m_vFrondMeshPercent.resize(count);
    CopyFaces(geometry, skin);

    CMeshBender bender(build, mesh, geometry);
    if (bender.IsMirrored())
    {
        // Mirroring reverses the turn of each face, and this turns it back.
        skin.FlipWinding();
    }
    for (int i = 0; i < count; ++i)
    {
        // Stops at the first such vertex. The ones before it are already bent, and the rest are
        // not written.
        if (!geometry.Vertices[i].Position.IsFinite())
        {
            return false;
        }
        bender.Bend(i);
    }
    return true;
}
} // namespace

SFrondOutcome DeformFrondMeshes(const SFrondBuild& build)
{
    const CSpineNode& node = build.m_cNode;
    SSpinePart& part = build.GetBearer();
    const int id = node.ResolveFrondMesh();
    const SMeshAsset* mesh = id != c_iNoAsset ? node.GetModel()->GetAssets().GetMesh(id) : nullptr;
    // No mesh chosen and a mesh the library lacks end alike: the strips stay, and the caller
    // finishes them as ordinary fronds.
    if (!mesh)
    {
        part.m_pFrondMeshSkin.reset();
        return {};
    }

    if (!part.m_pFrondMeshSkin)
    {
        part.m_pFrondMeshSkin = std::make_unique<CSkin>();
    }
    // Takes the strips' setting, so both skins agree on whether they are relative to the anchor.
    part.m_pFrondMeshSkin->SetAnchor(node.GetOrigin(), build.GetStrips().IsRelative());

    const SMeshGeometry* geometry = ChooseMeshLevel(build, *mesh);
    if (!geometry)
    {
        // Below the coarsest mesh nothing is drawn, not even the strips. Returning the id keeps
        // BuildFrondGeometry from finishing strips that no longer exist.
        part.m_pFrondSkin.reset();
        part.m_pFrondMeshSkin->Clear();
        return {.m_iMesh = id};
    }
    const bool mapped = BendMesh(build, *mesh, *geometry);
    // Only now, since the bending reads the strips. They are emptied even if it failed.
    build.GetStrips().Clear();
    return {.m_iMesh = id, .m_bMeshFailed = !mapped};
}
