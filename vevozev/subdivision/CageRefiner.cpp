/*
 * Turns quad corners into a mesh with shared vertices, checks that its quads form a consistent
 * surface, and subdivides it with OpenSubdiv's Catmull-Clark scheme. Corner positions go through
 * the welder, which appends to the cage and hands back vertex indices; the validity check and the
 * refinement then read that cage. Refinement does not run the validity check itself, so the caller
 * has to do that first. Positions are smoothed per vertex, while the corner records travel in a
 * separate face-varying channel and are blended linearly.
 */
#include "subdivision/CageRefiner.h"

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <bit>
#include <memory>
#include <numeric>
#include <unordered_set>

using namespace OpenSubdiv;

namespace
{

/// What the library interpolates: a point, or the values of a corner.
template <int TSize>
struct SInterpolated
{
    // The library clears each target element before it adds the weighted sources, so leftover
    // contents never reach a result.
    void Clear() { m_aValues.fill(0.0f); }
    void AddWithWeight(const SInterpolated& source, float weight)
    {
        for (int i = 0; i < TSize; ++i)
        {
            m_aValues[i] += weight * source.m_aValues[i];
        }
    }
    std::array<float, TSize> m_aValues{};
};
using SPoint = SInterpolated<3>;
using SCorner = SInterpolated<c_iCornerValueCount>;

using CFactory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;

// The descriptor holds bare pointers to `sides`, `channel` and the caller's indices, so all of
// them must stay alive until `Create` returns.
std::unique_ptr<Far::TopologyRefiner> MakeRefiner(const SWeldedCage& cage,
                                                  std::span<const int> cornerValueIndices)
{
    const int quadCount = static_cast<int>(cage.m_vCorners.size() / 4);
    const std::vector<int> sides(quadCount, 4);

    // Every corner has values of its own, so every edge is a seam of the face-varying data.
    Far::TopologyDescriptor::FVarChannel channel;
    channel.numValues = static_cast<int>(cornerValueIndices.size());
    channel.valueIndices = cornerValueIndices.data();

    Far::TopologyDescriptor descriptor;
    descriptor.numVertices = static_cast<int>(cage.m_vPositions.size());
    descriptor.numFaces = quadCount;
    descriptor.numVertsPerFace = sides.data();
    descriptor.vertIndicesPerFace = cage.m_vCorners.data();
    descriptor.numFVarChannels = 1;
    descriptor.fvarChannels = &channel;

    Sdc::Options options;
    // Open borders are smoothed as curves along their edges, and corners on them are not pinned.
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    options.SetFVarLinearInterpolation(Sdc::Options::FVAR_LINEAR_ALL);
    std::unique_ptr<Far::TopologyRefiner> refiner(
        CFactory::Create(descriptor, CFactory::Options(Sdc::SCHEME_CATMARK, options)));
    if (!refiner)
    {
        throw std::runtime_error(c_szRefinementFailed);
    }
    return refiner;
}

} // namespace

size_t CPositionWelder::SKeyHash::operator()(const KivVec3& p) const
{
    // Adding 0 turns -0 into +0, which the comparison takes as equal.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value + 0.0f); };
    size_t hash = bits(p.x);
    // Multiplying between the coordinates makes their order count, so swapping x and y normally
    // gives another hash.
    hash = hash * 0x9E3779B97F4A7C15ull ^ bits(p.y);
    hash = hash * 0x9E3779B97F4A7C15ull ^ bits(p.z);
    return hash;
}

int CPositionWelder::Weld(const KivVec3& position, SWeldedCage& cage)
{
    // The size before the append is the index that a new vertex will get. This holds only if one
    // welder serves one cage from its start and nothing else adds positions in between. A position
    // with a NaN equals nothing, so it gets a new vertex each time.
    const auto [entry, isNew] =
        m_mIndices.try_emplace(position, static_cast<int>(cage.m_vPositions.size()));
    if (isNew)
    {
        cage.m_vPositions.push_back(position);
    }
    return entry->second;
}

int FindFirstInvalidQuad(const SWeldedCage& cage)
{
    // A third quad on an edge runs it the way one of the first two did, so a set of directed
    // edges finds duplicates, flipped neighbours and overfull edges alike.
    const auto halfEdge = [](int from, int to) {
        // The start vertex fills the high 32 bits and the end vertex the low ones, so 1→2 and 2→1
        // give different keys.
        return static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32 | static_cast<uint32_t>(to);
    };

    const int vertexCount = static_cast<int>(cage.m_vPositions.size());
    const int quadCount = static_cast<int>(cage.m_vCorners.size() / 4);
    std::unordered_set<uint64_t> halfEdges;
    halfEdges.reserve(cage.m_vCorners.size());
    for (int quad = 0; quad < quadCount; ++quad)
    {
        const int* corners = &cage.m_vCorners[4 * static_cast<size_t>(quad)];
        for (int k = 0; k < 4; ++k)
        {
            const int from = corners[k];
            const int to = corners[(k + 1) % 4];
            const bool missing = from < 0 || to < 0 || from >= vertexCount || to >= vertexCount;
            // The indices are tested first, so an edge enters the set only when both ends exist.
            // After a quad 0, 1, 2, 3, a neighbour may run 1→0, but one that runs 0→1 again fails
            // the insertion and is reported.
            if (missing || from == to || !halfEdges.insert(halfEdge(from, to)).second)
            {
                return quad;
            }
        }
    }
    return -1;
}

bool FitsRefinement(size_t quadCount, int level)
{
    // A negative level refines nothing and so fits; 32 or more is refused whatever the count.
    if (level < 0 || level >= 32)
    {
        return level < 0;
    }
    uint64_t quads = quadCount;
    for (int i = 0; i < level; ++i)
    {
        // With 512 quads, level 6 gives 512 × 4096 = 2097152, exactly the limit, and level 7 is
        // refused. Leaving at the first excess keeps the product from growing on.
        quads *= 4;
        if (quads > c_uiMaxRefinedQuads)
        {
            return false;
        }
    }
    return quads <= c_uiMaxRefinedQuads;
}

SWeldedCage RefineCage(const SWeldedCage& cage, int level)
{
    const size_t quadCount = cage.m_vCorners.size() / 4;
    if (level <= 0 || quadCount == 0)
    {
        return cage;
    }
    if (!FitsRefinement(quadCount, level))
    {
        // Refused before any memory is taken, as the library itself would fail no sooner.
        throw std::runtime_error(c_szRefinementFailed);
    }

    // Record i belongs to corner i, so the indices simply count up. The library reads one per
    // corner, hence `m_vValues` must be as long as `m_vCorners`.
    std::vector<int> valueIndices(cage.m_vValues.size());
    std::iota(valueIndices.begin(), valueIndices.end(), 0);
    const std::unique_ptr<Far::TopologyRefiner> refiner = MakeRefiner(cage, valueIndices);
    refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(level));

    // Each level is interpolated from the one before, so all of them are kept side by side.
    std::vector<SPoint> points(refiner->GetNumVerticesTotal());
    std::vector<SCorner> corners(refiner->GetNumFVarValuesTotal(0));
    // Level 0 lies at the front of both buffers, in the cage's own order.
    for (size_t i = 0; i < cage.m_vPositions.size(); ++i)
    {
        points[i].m_aValues = {cage.m_vPositions[i].x, cage.m_vPositions[i].y,
                               cage.m_vPositions[i].z};
    }
    for (size_t i = 0; i < cage.m_vValues.size(); ++i)
    {
        corners[i].m_aValues = cage.m_vValues[i];
    }

    const Far::PrimvarRefiner primvars(*refiner);
    SPoint* pointSource = points.data();
    SCorner* cornerSource = corners.data();
    for (int step = 1; step <= level; ++step)
    {
        // The target begins where the source level ends. A single quad has 4, 9 and 25 vertices at
        // levels 0 to 2, so the targets start at 4 and then 13, in a buffer of 38.
        SPoint* const pointTarget = pointSource + refiner->GetLevel(step - 1).GetNumVertices();
        SCorner* const cornerTarget =
            cornerSource + refiner->GetLevel(step - 1).GetNumFVarValues(0);
        primvars.Interpolate(step, pointSource, pointTarget);
        primvars.InterpolateFaceVarying(step, cornerSource, cornerTarget, 0);
        pointSource = pointTarget;
        cornerSource = cornerTarget;
    }

    // Both source pointers now stand at the start of the finest level, so its own indices apply to
    // them directly.
    const Far::TopologyLevel& finest = refiner->GetLevel(level);
    SWeldedCage refined;
    refined.m_vPositions.reserve(finest.GetNumVertices());
    for (int i = 0; i < finest.GetNumVertices(); ++i)
    {
        const auto& values = pointSource[i].m_aValues;
        refined.m_vPositions.push_back({values[0], values[1], values[2]});
    }
    refined.m_vCorners.reserve(4 * static_cast<size_t>(finest.GetNumFaces()));
    refined.m_vValues.reserve(4 * static_cast<size_t>(finest.GetNumFaces()));
    for (int face = 0; face < finest.GetNumFaces(); ++face)
    {
        const Far::ConstIndexArray vertices = finest.GetFaceVertices(face);
        const Far::ConstIndexArray values = finest.GetFaceFVarValues(face, 0);
        for (int k = 0; k < vertices.size(); ++k)
        {
            refined.m_vCorners.push_back(vertices[k]);
            // Faces may share a value index, so the record is copied out for each corner. That
            // restores the input's layout, in which corner i owns record i.
            refined.m_vValues.push_back(cornerSource[values[k]].m_aValues);
        }
    }
    return refined;
}
