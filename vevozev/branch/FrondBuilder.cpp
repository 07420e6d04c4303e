/*
 * Takes one part of a level from its path to finished fronds. BuildFrondGeometry thins the path if
 * the bark has not done so, writes the strip of the first frond with its normals and faces, and
 * then offers it to the mesh step. If no mesh is in use, the strip is copied for the other fronds
 * and given its sides. Scaling comes last. The steps communicate through the part's frond range,
 * the slice starts kept in its path points, and the strip skin.
 */
#include "branch/FrondBuilder.h"

#include "model/TreeModel.h"

namespace
{
/// Any rotation makes a seed; beyond 32 bits it wraps around.
uint32_t GetFlutterSeed(const CSpineNode& node)
{
    const float rotation = node.Value(SSpineSlot::WindRotation).GetFloat();
    // A float outside the range of uint32_t may not be cast to it directly, so the value goes
    // through 64 bits, and the outer cast wraps. Node number 0 with a rotation of 2 gives 2^32 and
    // so seed 0.
    return static_cast<uint32_t>(
        SaturateToInt<int64_t>(static_cast<float>(node.GetNumber()) + rotation * 0x1p31f));
}

bool HasFrondRange(const SSpinePart& part)
{
    // Both ends belong to the range, so it has at least two points and one band.
    return part.m_iFrondStart >= 0 && part.m_iFrondStart < part.m_iFrondEnd &&
           part.m_iFrondEnd < std::ssize(part.m_vPath);
}

/// Calls `visit` with the first vertices of each two slices that have faces between them.
template <typename TVisit>
void ForEachBand(const SFrondBuild& build, TVisit visit)
{
    const std::span<const SSpinePoint> path = build.GetFrondPath();
    const SSpinePoint* lower = &path.front();
    for (const SSpinePoint& upper : path.subspan(1))
    {
        if (!upper.m_bFrondCulled)
        {
            visit(lower->m_iFrondRingStart, upper.m_iFrondRingStart);
            // `lower` stays at the last point kept, so a band reaches across culled ones. If the
            // third of five points is culled, the bands join 0 to 1, 1 to 3 and 3 to 4. The first
            // point must not be culled.
            lower = &upper;
        }
    }
}

void FinishStrips(const SFrondBuild& build)
{
    // Copying comes first so that the second side or the flip reaches every frond. Two-sided wins
    // over inverted.
    CopyFrondInstances(build);
    if (build.Value(SSpineSlot::FrondNormalsTwoSided).GetBool())
    {
        build.GetStrips().MakeTwoSided();
    }
    else if (build.Value(SSpineSlot::FrondNormalsInvert).GetBool())
    {
        build.GetStrips().FlipFaces();
    }
}

/// The strips of leaf-style fronds are built in model space like any others.
void MoveOriginToAnchor(CSkin& skin)
{
    skin.Translate(skin.GetAnchor());
    for (SSkinVertexExtra& extra : skin.GetExtras())
    {
        extra.m_vFrondAnchor -= skin.GetAnchor();
    }
}

/// Each vertex moves about its point of the path, or else about the origin of the skin.
void ScaleFronds(CSkin& skin, const SFrondSizes& sizes, bool aboutPath)
{
    if (sizes.m_fThisLevel == 1.0f && sizes.m_fNextLevel == 1.0f)
    {
        return;
    }
    for (int i = 0; i < skin.GetVertexCount(); ++i)
    {
        SSkinVertex& vertex = skin.GetVertex(i);
        const KivVec3 center = aboutPath ? skin.GetExtra(i).m_vFrondAnchor : KivVec3();
        vertex.m_vPosition = LerpVec3(center, vertex.m_vPosition, sizes.m_fThisLevel);
        // The LOD position takes the next level's size. With sizes 1 and 0.5, a vertex 4 from its
        // centre stays there while an equal LOD position moves to 2.
        vertex.m_vLodPosition = LerpVec3(center, vertex.m_vLodPosition, sizes.m_fNextLevel);
    }
}

void SizeFronds(SSpinePart& part, const SFrondSizes& sizes, bool leafStyle)
{
    if (part.m_pFrondSkin)
    {
        if (leafStyle)
        {
            MoveOriginToAnchor(*part.m_pFrondSkin);
        }
        ScaleFronds(*part.m_pFrondSkin, sizes, true);
    }
    if (part.m_pFrondMeshSkin)
    {
        // Mesh vertices of leaf style are already relative to the node's origin, but their path
        // anchors are still in model space, so they scale about the origin instead.
        ScaleFronds(*part.m_pFrondMeshSkin, sizes, !leafStyle);
    }
}
} // namespace

// The end point is included: a range from 2 to 5 gives four points. Needs a valid range, and the
// span holds only while the path is not resized.
std::span<SSpinePoint> SFrondBuild::GetFrondPath() const
{
    SSpinePart& part = GetBearer();
    return std::span(part.m_vPath)
        .subspan(part.m_iFrondStart, part.m_iFrondEnd - part.m_iFrondStart + 1);
}

std::span<SSkinVertex> SFrondBuild::GetSlice(const SSpinePoint& point) const
{
    return GetStrips().GetVertices().subspan(std::max(point.m_iFrondRingStart, 0),
                                             point.m_iFrondRingCount);
}

float SFrondBuild::MeasureFrond() const
{
    return GetFrondPath().back().m_fCumulativeLength - GetFrondPath().front().m_fCumulativeLength;
}

float SFrondBuild::GetRollDegrees(float along) const
{
    const SNodePropertyValue roll = Value(SSpineSlot::FrondRoll);
    // A roll of 0.5 turns by -90 degrees where the curve is 1.
    return LimitTurn(roll.GetCurveValue(along) * (roll.GetFloat() * -180.0f));
}

float SFrondBuild::GetGrownShare() const
{
    const SSpinePart& part = GetBearer();
    return m_cNode.IsGrowing() && part.m_fLength > 0.0f ? part.m_fGrownLength / part.m_fLength
                                                        : 1.0f;
}

KivVec3 SFrondBuild::GetWideningVelocity(const KivVec3& offset, float u) const
{
    const float grown = GetGrownShare();
    if (grown >= 1.0f)
    {
        return {};
    }
    const float rate = m_cNode.GetModel()->GetTimelineData().m_fBranchRate;
    // Zero on the centre line and full at both edges; at u = 0.75 the factor is a half.
    return offset * grown * (std::abs(u - 0.5f) * 2.0f * m_cNode.GetGrowth().m_fSlope) * rate;
}

// The stream is declared before the phase, so it is seeded first and its first number becomes the
// node's phase.
CFlutterPhases::CFlutterPhases(const CSpineNode& node)
    : m_cRandom(GetFlutterSeed(node)), m_fNodePhase(m_cRandom.Next() * c_fRange)
{
}

void BuildFrondIndices(const SFrondBuild& build)
{
    SSpinePart& part = build.GetBearer();
    CSkin& skin = build.GetStrips();
    const int sliceSize = part.m_iFrondShapeSegments;
    // Must agree with ForEachBand. Five points with one culled make 3 bands; with four vertices a
    // slice, that is 3 * 3 * 6 = 54 indices a frond.
    const int bands = part.m_iFrondEnd - part.m_iFrondStart - part.m_iFrondCulledSlices;
    const bool quads = build.m_cNode.GetModel()->GetLeafQuads();

    part.m_iFrondIndexCount = bands * (sliceSize - 1) * 6;
    // Asks for the indices of all fronds at once; CopyFrondInstances adds the others later.
    skin.BeginIndices(part.m_iFrondCount * part.m_iFrondIndexCount);
    skin.ClearQuadIndices(!quads);
    ForEachBand(build,
                [&](int lower, int upper)
                {
                    for (int i = 0; i + 1 < sliceSize; ++i)
                    {
                        skin.AddTriangle(lower + i, upper + i, lower + i + 1);
                        skin.AddTriangle(upper + i + 1, lower + i + 1, upper + i);
                        if (quads)
                        {
                            skin.AddQuad(upper + i, upper + i + 1, lower + i + 1, lower + i);
                        }
                    }
                });
}

SFrondOutcome BuildFrondGeometry(const SFrondBuild& build, const SFrondSizes& sizes)
{
    // Where there is bark, its builder has thinned the paths already.
    const CSkin* const bark = build.m_sLod.GetTrunk().m_pBranchSkin.get();
    if (!build.Value(SSpineSlot::GeometryBranch).GetBool() || !bark || !bark->HasIndices())
    {
        OptimizeSegments(build);
    }

    SSpinePart& part = build.GetBearer();
    const bool leafStyle = build.Value(SSpineSlot::GeometryLeafStyleFronds).GetBool();
    // The mesh step may have dropped this skin in an earlier build, and the steps below
    // dereference it.
    if (!part.m_pFrondSkin)
    {
        part.m_pFrondSkin = std::make_unique<CSkin>();
    }
    part.m_pFrondSkin->SetAnchor(build.m_cNode.GetOrigin(), leafStyle);
    if (!HasFrondRange(part))
    {
        part.m_pFrondSkin->Clear();
        part.m_pFrondMeshSkin.reset();
        return {};
    }

    BuildFrondStrips(build);
    ComputeFrondNormals(build);
    BuildFrondIndices(build);
    const SFrondOutcome outcome = DeformFrondMeshes(build);
    // A mesh that is in use, even one that failed, has already emptied or dropped the strips.
    if (outcome.m_iMesh == c_iNoAsset)
    {
        FinishStrips(build);
    }
    // Has to follow the copying, which turns vertices about path points in model space and at full
    // size.
    SizeFronds(part, sizes, leafStyle);
    return outcome;
}
