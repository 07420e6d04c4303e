// A leaf as a copy of a mesh.

#include "assets/SkinConversion.h"
#include "branch/SpineSlots.h"
#include "leaf/LeafOrientation.h"
#include "leaf/LeafSeason.h"
#include "leaf/LeafWind.h"
#include "model/TreeModel.h"

#include <array>
#include <bit>
#include <cstdint>

using enum SLeafSlot::E;

namespace
{

/// As the detail v, this tells the shaders that the detail u is a season.
constexpr float c_fSeasonMarker = -1000.0f;

/// Nearer to its parent than this share of its width, a leaf has no side that it stands out to.
constexpr float c_fMinSmoothingDistance = 0.1f;

/// Forward where there is room above the first step, backward below the last; 1 without a curve.
float GetCurveSlope(const SNodePropertyValue& curve, float x)
{
    constexpr float step = 0.001f;
    // This test comes first so that a property without a curve never has its curve sampled, and
    // counts as one that rises evenly.
    if (!curve.HasCurve())
    {
        return 1.0f;
    }
    if (x > step)
    {
        return (curve.GetCurveValue(x + step) - curve.GetCurveValue(x)) / step;
    }
    if (x < 1.0f - step)
    {
        return (curve.GetCurveValue(x) - curve.GetCurveValue(x - step)) / step;
    }
    return 0.0f;
}

/// Fills the skins of one leaf's levels.
class CLeafMeshBuilder
{
public:
    // The frame is worked out once here and serves every level that Build is called for. Negating
    // the X row for a flipped leaf mirrors whatever goes through m_mPlacing, which reverses
    // handedness; CopyFaces makes up for that by turning the faces round. Leaf and mesh are held
    // by reference, so both must outlive the builder.
    CLeafMeshBuilder(const CLeafNode& leaf, const SMesh& mesh,
                     const std::optional<SLeafSeason>& season)
        : m_cLeaf(leaf), m_sMesh(mesh), m_sSeason(season), m_mFrame(ComputeMeshFrame(leaf)),
          m_mPlacing(leaf.IsFlipped() ? KivMatrix3(-m_mFrame[0], m_mFrame[1], m_mFrame[2])
                                      : m_mFrame)
    {
    }

    // The normals are smoothed last because they need all vertices in place. Wind data is written
    // before that, so a ripple that follows the normal follows the mesh's own normal, not the
    // smoothed one.
    void Build(CSkin& skin, float level) const
    {
        const SMeshGeometry& geometry = ChooseGeometry(level);
        CopyFaces(geometry, skin);
        BuildVertices(geometry, skin);
        SmoothNormals(skin);
    }

private:
    const SMeshGeometry& ChooseGeometry(float level) const
    {
        const SDegradationSettings& settings = m_cLeaf.GetModelSettings();
        const SNodePropertyValue detail = m_cLeaf.Value(LodMeshIndex);
        // Detail of 1 with a curve value of 1 gives coarseness 0, the finest mesh; detail of 0
        // gives 1, the coarsest. The setting for the lowest mesh overrides both, whatever the
        // level.
        const float coarseness = settings.m_bEnabled && settings.m_bLowestLodMesh
                                     ? 1.0f
                                     : 1.0f - detail.GetFloat() * detail.GetCurveValue(level);

        constexpr int last = SMesh::c_iLodCount - 1;
        // The added half makes this pick the nearest level, and the clamp keeps it within the
        // array when detail or curve leave the range from 0 to 1.
        int index = Clamp(SaturateToInt(last * coarseness + 0.5f), 0, last);
        // A mesh may lack its coarser levels, so an empty one falls back to the next finer one
        // that has vertices. The search ends at level 0 even if that is empty too.
        while (index > 0 && m_sMesh.Lods[index].Vertices.empty())
        {
            --index;
        }
        return m_sMesh.Lods[index];
    }

    void CopyFaces(const SMeshGeometry& geometry, CSkin& skin) const
    {
        // The copies write straight through begin(), so each buffer has to be given its full size
        // first.
        skin.ReserveIndices(static_cast<int>(geometry.Indices.size()));
        std::ranges::copy(geometry.Indices, skin.GetIndices().begin());
        skin.ReserveQuadIndices(static_cast<int>(geometry.Quads.size()));
        std::ranges::copy(geometry.Quads, skin.GetQuadIndices().begin());
        // Mirrored positions would leave the faces pointing backwards; the reversed winding turns
        // them out again.
        if (m_cLeaf.IsFlipped())
        {
            skin.FlipWinding();
        }
    }

    void BuildVertices(const SMeshGeometry& geometry, CSkin& skin) const
    {
        const SNodePropertyValue windWeight = m_cLeaf.Value(WindScalar);
        // The mesh's ripple and wind directions are turned by the plain frame, not by the mirrored
        // one that places the vertices.
        const KivVec3 ripple =
            KivVec3(m_sMesh.RippleDirX, m_sMesh.RippleDirY, m_sMesh.RippleDirZ) * m_mFrame;
        const float packedRipple = PackDirection(ripple);
        const SNodePropertyValue dimming = m_cLeaf.Value(OcclusionDimming);
        const float undimmed = m_cLeaf.GetUndimmedShare();
        CLeafWindWriter wind(m_cLeaf,
                             KivVec3(m_sMesh.WindX, m_sMesh.WindY, m_sMesh.WindZ) * m_mFrame);

        skin.ReserveVertices(static_cast<int>(geometry.Vertices.size()));
        for (int i = 0; i < skin.GetVertexCount(); ++i)
        {
            // There may be fewer radii than vertices; a vertex without one counts as lying at
            // radius 0.
            const float radius = i < std::ssize(geometry.Radii) ? geometry.Radii[i] : 0.0f;
            SSkinVertex& vertex = skin.GetVertex(i) = PlaceVertex(geometry.Vertices[i], radius);
            // The weight is read along its curve by radius, so the base of a leaf can be held
            // still while its tip moves.
            wind.Write(vertex, windWeight.GetFloat() * windWeight.GetCurveValue(radius),
                       m_sMesh.RippleDirectionIsNormal ? PackDirection(vertex.m_vNormal)
                                                       : packedRipple);
            if (m_sSeason)
            {
                // Progress is asked for at each vertex's radius, so one leaf can be at several
                // stages of the season at once. This replaces the detail coordinates that came
                // with the mesh.
                const float progress = m_sSeason->GetProgress(radius);
                vertex.m_vDetailTexcoord = {
                    m_cLeaf.Value(SeasonChangeDuration).GetCurveValue(progress), c_fSeasonMarker};
            }

            SSkinVertexExtra& extra = skin.GetExtra(i);
            // The curve decides how much of the dimming reaches a vertex: with an undimmed share
            // of 0.4, a curve value of 0.5 gives a visibility of 0.7 and a value of 0 leaves it at
            // 1. Measured occlusion can later only lower this.
            extra.m_sOcclusion.m_fVisibility = Lerp(1.0f, undimmed, dimming.GetCurveValue(radius));
            extra.m_vGrowthVector = GetGrowthVector(vertex.m_vPosition);
        }
    }

    SSkinVertex PlaceVertex(const SMeshVertex& source, float radius) const
    {
        SSkinVertex vertex = ToSkinVertex(source);
        // The normal has to be turned before the position is worked out, since jitter pushes the
        // vertex along the placed normal.
        vertex.m_vNormal = vertex.m_vNormal * m_mPlacing;
        vertex.m_vTangent = vertex.m_vTangent * m_mPlacing;
        vertex.m_vBinormal = vertex.m_vBinormal * m_mPlacing;
        vertex.m_vPosition = (source.Position * m_cLeaf.GetWidth()) * m_mPlacing +
                             vertex.m_vNormal * GetJitter(source.Position, radius);
        return vertex;
    }

    /// Drawn by position, so that vertices on one spot stay together.
    float GetJitter(const KivVec3& position, float radius) const
    {
        const SNodePropertyValue jitter = m_cLeaf.Value(MeshJitter);
        if (jitter.GetFloat() == 0.0f)
        {
            return 0.0f;
        }
        const float sum =
            (m_cLeaf.IsFlipped() ? -position.x : position.x) + position.y + position.z;
        // The seed depends on position and card offset alone, so a rebuild gives the same shape,
        // and vertices that coincide but have separate normals draw the same number. At (0.2, 0.3,
        // 0.1) the sum is 0.6 and the seed 600 times the offset. Taking the absolute value keeps
        // the seed from going negative.
        const float seed = std::abs(sum) * 1000.0f * m_cLeaf.Value(CardOffsetA).GetFloat();
        CRandomStream random(static_cast<uint32_t>(SaturateToInt<int64_t>(seed)));
        return random.SignedUnit() * jitter.GetFloat() * m_cLeaf.GetWidth() *
               jitter.GetCurveValue(radius);
    }

    KivVec3 GetGrowthVector(const KivVec3& position) const
    {
        const SLeafGrowth& growth = m_cLeaf.GetGrowth();
        // While a mesh is still gaining size, its vertices move straight out from the anchor,
        // which is the zero point of their positions. Otherwise they all share the motion of the
        // point on the parent.
        return growth.m_bActive && growth.m_fSizeFraction < 1.0f
                   ? position.Normalized() * growth.m_fSwelling
                   : growth.m_vMotion;
    }

    void SmoothNormals(CSkin& skin) const
    {
        // The global turn starts from the normals that the local one leaves behind, so the two add
        // up and their order matters.
        const KivVec3 fromParent = m_cLeaf.GetLeafPosition() - m_cLeaf.GetOrigin();
        const float local = m_cLeaf.Value(LocalSmoothing).GetFloat();
        // Close to its parent the direction between the two points means little. A leaf of width 2
        // has to stand more than 0.2 away to be smoothed.
        if (local > 0.0f && fromParent.Length() > c_fMinSmoothingDistance * m_cLeaf.GetWidth())
        {
            TurnNormals(skin, fromParent, local);
        }

        const float global = m_cLeaf.Value(GlobalSmoothing).GetFloat();
        if (const auto reference =
                global > 0.0f ? m_cLeaf.GetGlobalLightingReference() : std::nullopt)
        {
            TurnNormals(skin, m_cLeaf.GetLeafPosition() - *reference, global);
        }
    }

    /// The vertices of a leaf mostly share their normals, so a turn is worked out again only for a
    /// normal that differs, bit for bit, from the one before.
    void TurnNormals(CSkin& skin, const KivVec3& target, float share) const
    {
        // This keeps the normal as it was read, since the vertex's own is overwritten below and
        // could not be compared with the next.
        std::optional<KivVec3> previous;
        KivMatrix3 turn;
        KivVec3 turned;
        for (SSkinVertex& vertex : skin.GetVertices())
        {
            if (!previous || !HasSameBits(*previous, vertex.m_vNormal))
            {
                previous = vertex.m_vNormal;
                turn = PartialTurn(vertex.m_vNormal, target, share);
                // Only the normal is remapped; tangent and binormal get the turn alone.
                turned = m_cLeaf.RemapNormal(vertex.m_vNormal * turn);
            }
            vertex.m_vNormal = turned;
            vertex.m_vTangent = vertex.m_vTangent * turn;
            vertex.m_vBinormal = vertex.m_vBinormal * turn;
        }
    }

    // Comparing bits is stricter than comparing floats: 0 and -0 count as different, which merely
    // costs one more calculation, and a NaN matches itself. The cast compiles only while KivVec3
    // is exactly three floats in size.
    static bool HasSameBits(const KivVec3& a, const KivVec3& b)
    {
        return std::bit_cast<std::array<uint32_t, 3>>(a) ==
               std::bit_cast<std::array<uint32_t, 3>>(b);
    }

    const CLeafNode& m_cLeaf;
    const SMesh& m_sMesh;
    std::optional<SLeafSeason> m_sSeason;
    // This must stay declared ahead of m_mPlacing, because members are initialized in order of
    // declaration and that one is made from this.
    KivMatrix3 m_mFrame;
    KivMatrix3 m_mPlacing; ///< The frame, mirrored for a flipped leaf.
};

} // namespace

// The order matters: facing, width and growth have to be settled before the builder is made,
// because its constructor works out the frame from them and its vertices are scaled by the width.
void CLeafNode::BuildMeshes()
{
    const SMesh* const mesh = FindMesh();
    // Only a mesh asset has a real size to go by; the built-in leaf takes its width from the size
    // property even when actual size is asked for.
    const bool isActualSize =
        mesh && GetMeshAsset() != c_iSimpleLeafMesh && Value(UseActualSize).GetBool();
    m_bCameraFacing =
        GetChoice<ELeafOrientation>(MeshOrientation) == ELeafOrientation::CameraFacing;
    m_fWidth = (isActualSize ? mesh->Lods[0].OrigScale : Value(Size).GetFloat()) * GetScale();
    ApplyGrowthScaling();
    m_fHeight = m_fWidth;

    std::optional<SLeafSeason> season;
    if (const STimelineData& timeline = GetModel()->GetTimelineData(); timeline.m_bSeason)
    {
        season = ComputeSeasonTiming(*this, timeline.m_fSeasonValue);
        m_fWidth *= season->m_fSizeScale;
    }

    if (season && !season->m_bOnTree)
    {
        // A leaf that is off the tree in this season loses its skins at all levels, so that none
        // from an earlier build stays visible.
        std::ranges::fill(m_vLods, std::nullopt);
    }
    else if (mesh)
    {
        const CLeafMeshBuilder builder(*this, *mesh, season);
        BuildLevels([&](CSkin& skin, float level) { builder.Build(skin, level); });
    }
}

void CLeafNode::ApplyGrowthScaling()
{
    // These values outlive a build, so they are reset before the early returns below. What remains
    // after such a return is a fully taken orientation and no swelling.
    m_sGrowth.m_fOrientationFraction = 1.0f;
    m_sGrowth.m_fSizeFraction = 0.0f;
    m_sGrowth.m_fSwelling = 0.0f;
    const float leafRate = GetModel()->GetTimelineData().m_fLeafRate;
    if (!m_sGrowth.m_bActive || leafRate < 0.0f)
    {
        return;
    }

    const float startSize = Value(GrowthStartSize).GetFloat();
    // In its first frame a leaf has the start size, whichever growth it is synchronized with.
    // Later a synchronized one follows its parent's fraction. Neither may exceed the full width.
    if (m_sGrowth.m_uiFrames == 0 ||
        GetChoice<EGrowthSync>(GrowthSyncWith) == EGrowthSync::ParentStartAndEnd)
    {
        m_fWidth *= std::min(
            m_sGrowth.m_uiFrames == 0 ? startSize : GetParentNode()->GetGrowthFraction(), 1.0f);
        return;
    }

    const SNodePropertyValue pace = Value(GrowthSpeedScale);
    const float speed = pace.GetFloat() * leafRate;
    const float grown = speed * static_cast<float>(m_sGrowth.m_uiFrames);
    // A length of 0 counts as fully grown, since nothing grown is less than it.
    const auto shareOf = [grown](float length)
    { return grown < length ? Clamp01(SafeRatio(grown, length)) : 1.0f; };

    // The time is a multiple of the width: at 0.5, a leaf of width 4 has its final orientation
    // once it has grown by 2.
    m_sGrowth.m_fOrientationFraction = shareOf(Value(GrowthOrientationTime).GetFloat() * m_fWidth);
    m_sGrowth.m_fSizeFraction = 1.0f;
    if (startSize < 1.0f)
    {
        // With a start size of 0.2, a width of 5 and 3 grown, the share is 0.6 and progress 0.5.
        // If the curve also gives 0.5 there, the size fraction becomes 0.6. A start size of 1 or
        // more is kept out above, where it would divide by zero or less.
        const float progress = (shareOf(m_fWidth) - startSize) / (1.0f - startSize);
        m_sGrowth.m_fSizeFraction = Clamp01(Lerp(startSize, 1.0f, pace.GetCurveValue(progress)));
        m_sGrowth.m_fSwelling = GetCurveSlope(pace, progress) * m_sGrowth.m_fSizeFraction * speed;
    }
    // The width shrinks only now because both shares above are measured against the full-grown
    // width.
    m_fWidth *= m_sGrowth.m_fSizeFraction;
}
