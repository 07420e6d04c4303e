// The points at which a leaf's ambient occlusion is measured, and what it does with the results.

#include "assets/Assets.h"
#include "leaf/LeafNode.h"
#include "model/TreeModel.h"

using enum SLeafSlot::E;

namespace
{

/// A leaf that turns with the camera is measured all round the space that it sweeps.
constexpr KivVec3 c_aFacingSamples[] = {{0, 0, 0},  {1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                        {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// The number taken here has to equal the number that CollectGeometryFlags adds for a leaf facing
// the camera. Both loops run over the same array; if they differed, the results of everything
// after this leaf would shift.
SSkinOcclusion TakeFacingMean(SOcclusionResults& results)
{
    constexpr float count = std::size(c_aFacingSamples);
    SSkinOcclusion sum{{}, 0.0f};
    for (size_t i = 0; i < std::size(c_aFacingSamples); ++i)
    {
        const SSkinOcclusion sample = results.Take();
        sum.m_vDirection += sample.m_vDirection;
        sum.m_fVisibility += sample.m_fVisibility;
    }
    return {sum.m_vDirection / count, sum.m_fVisibility / count};
}

/// Dimming may have made the vertex darker already.
void Darken(SSkinOcclusion& stored, const SSkinOcclusion& measured)
{
    // The lower visibility wins, so dimming and measurement don't add up: 0.7 stored and 0.5
    // measured give 0.5. The direction comes from the measurement either way.
    stored = {measured.m_vDirection, std::min(stored.m_fVisibility, measured.m_fVisibility)};
}

/// A mesh with fewer levels than the leaf's counts as one whose levels differ.
bool AreLevelsAlike(const SMesh& mesh)
{
    // Equal vertex counts are not enough, as two different files may happen to have the same
    // number, so the file names have to match as well.
    return std::ranges::all_of(mesh.Lods,
                               [&](const SMeshGeometry& level)
                               {
                                   return level.Vertices.size() == mesh.Lods[0].Vertices.size() &&
                                          level.Filename == mesh.Lods[0].Filename;
                               });
}

/// The mean over the vertices of `source` on the same side, in which the nearest weigh most.
SSkinOcclusion InterpolateOcclusion(const CSkin& source, float sourceScale,
                                    const SSkinVertex& vertex, bool twoSided)
{
    SSkinOcclusion sum{{}, 0.0f};
    float weights = 0.0f;
    for (int i = 0; i < source.GetVertexCount(); ++i)
    {
        const SSkinVertex& other = source.GetVertex(i);
        // On a one-sided leaf, a vertex whose normal points the other way belongs to the far side,
        // and its light would bleed through.
        if (twoSided || Dot(other.m_vNormal, vertex.m_vNormal) > 0.0f)
        {
            // The weight falls with the fourth power of the distance: a vertex at 0.1 gets 10000
            // and one at 0.2 gets 625, a sixteenth. The lower bound takes effect below a distance
            // of 0.01 and prevents a division by zero where two vertices coincide.
            const float weight =
                1.0f / std::max(Square(DistanceSquared(other.m_vPosition * sourceScale,
                                                       vertex.m_vPosition)),
                                1.0e-8f);
            sum.m_vDirection += source.GetExtra(i).m_sOcclusion.m_vDirection * weight;
            sum.m_fVisibility += source.GetExtra(i).m_sOcclusion.m_fVisibility * weight;
            weights += weight;
        }
    }
    // No weight means that no vertex of the source lies on this side, so there is nothing to
    // average.
    return weights > 0.0f
               ? SSkinOcclusion{sum.m_vDirection.Normalized(), sum.m_fVisibility / weights}
               : c_sNoOcclusionData;
}

} // namespace

SOcclusionParams CLeafNode::GetAmbientOcclusionParams() const
{
    return {Value(OcclusionOffset).GetFloat(), Value(OcclusionContrast).GetFloat(),
            Value(OcclusionMin).GetFloat(), Value(OcclusionMax).GetFloat()};
}

bool CLeafNode::WantsOcclusion(int lod, uint32_t mask) const
{
    // Leaf meshes share their bit with the zones.
    const uint32_t kinds = m_bCameraFacing ? OCCLUDE_LEAVES | OCCLUDE_ZONES : OCCLUDE_ZONES;
    // Both collecting methods ask this, and their answers must agree, or results would be taken
    // that were never requested. Only the finest level is measured; the others derive theirs from
    // it. The test for vertices also protects the access to the first one in CollectGeometryInfo.
    return lod == 0 && (mask & kinds) != 0 && GetSkin(0) && GetSkin(0)->HasVertices() && IsActive();
}

void CLeafNode::CollectGeometryFlags(SOcclusionSamples& samples) const
{
    if (!WantsOcclusion(samples.m_iLod, samples.m_uiMask))
    {
        return;
    }

    const bool twoSided = GetModel()->GetAssets().AreBackFacesVisible(GetMaterial());
    const std::span<const SSkinVertex> vertices = GetSkin(0)->GetVertices();
    if (!m_bCameraFacing)
    {
        // One sample per vertex, in the order in which CollectGeometryInfo takes the results back.
        for (const SSkinVertex& vertex : vertices)
        {
            samples.Add(m_vLeafPosition + vertex.m_vPosition, vertex.m_vNormal, twoSided);
        }
        return;
    }

    // The skin of a leaf that faces the camera is in the camera's axes, so its vertices have no
    // fixed place in the tree. One mean normal and a fixed set of points stand in for them.
    KivVec3 normal;
    for (const SSkinVertex& vertex : vertices)
    {
        normal += vertex.m_vNormal;
    }
    for (const KivVec3& offset : c_aFacingSamples)
    {
        // The longer side sets the reach, so that the points span the leaf however it is turned.
        samples.Add(m_vLeafPosition + offset * std::max(m_fWidth, m_fHeight), normal.Normalized(),
                    twoSided);
    }
}

void CLeafNode::CollectGeometryInfo(SOcclusionResults& results)
{
    if (!WantsOcclusion(results.m_iLod, results.m_uiMask))
    {
        return;
    }

    const std::span<SSkinVertexExtra> extras = GetSkin(0)->GetExtras();
    SSkinOcclusion whole = extras.front().m_sOcclusion;
    if (m_bCameraFacing)
    {
        // The mean is taken once, ahead of the loop, because the whole leaf has a single set of
        // samples to share.
        Darken(whole, TakeFacingMean(results));
    }
    for (SSkinVertexExtra& extra : extras)
    {
        Darken(extra.m_sOcclusion, m_bCameraFacing ? whole : results.Take());
    }
    // This has to come last, as it reads the finished values of the finest level.
    PassOcclusionToCoarserLevels();
}

void CLeafNode::PassOcclusionToCoarserLevels()
{
    const CSkin& finest = *GetSkin(0);
    const SMesh* const mesh = FindMesh();
    for (int lod = 1; lod < std::ssize(m_vLods); ++lod)
    {
        CSkin* const skin = GetSkin(lod);
        if (!skin)
        {
            // A level that drops the leaf has no skin to fill.
            continue;
        }

        // Copying by index is right only if vertex i is the same vertex in both levels. Cards have
        // no mesh to compare, so for them an equal count is enough.
        const bool copies =
            skin->GetVertexCount() == finest.GetVertexCount() && (!mesh || AreLevelsAlike(*mesh));
        const bool twoSided = GetModel()->GetAssets().AreBackFacesVisible(GetMaterial());
        for (int i = 0; i < skin->GetVertexCount(); ++i)
        {
            // A coarser level may be drawn larger than it was built, so the finest positions are
            // scaled up by the same factor before distances are measured.
            skin->GetExtra(i).m_sOcclusion =
                copies ? finest.GetExtra(i).m_sOcclusion
                       : InterpolateOcclusion(finest, GetLodMagnification(lod), skin->GetVertex(i),
                                              twoSided);
        }
    }
}
