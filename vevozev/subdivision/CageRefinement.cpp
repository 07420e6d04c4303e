// Welding, relaxing and refining the registered cages, and filling the branches' skins.

#include "core/KivPrint.h"
#include "model/TreeModel.h"
#include "nodes/DegradationSettings.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"

#include <bit>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

using enum SCageSlot::E;

namespace
{

constexpr int c_iRelaxIterations = 10;

/// A corner of the refined surface: its vertex, and the values that it carries there.
using SCornerKey = std::pair<int, SCornerValues>;

/// Values that compare equal hash alike: -0 is taken as +0.
struct SCornerKeyHash
{
    size_t operator()(const SCornerKey& key) const
    {
        size_t hash = static_cast<size_t>(key.first);
        for (const float value : key.second)
        {
            hash = hash * 0x9E3779B97F4A7C15ull ^ std::bit_cast<uint32_t>(value + 0.0f);
        }
        return hash;
    }
};

/// What the corners of one welded vertex ask of it.
struct SVertexOffsets
{
    // Sum over all corners of the vertex; m_iDisplacements counts them, so it is at least 1 for
    // any vertex that exists.
    KivVec3 m_vDisplacement;
    int m_iDisplacements = 0;
    KivVec3 m_vJunction;
    // Counts only corners with an offset other than zero. One corner asking for 0.2 beside three
    // that ask for nothing moves the vertex by 0.2, not by 0.05.
    int m_iJunctions = 0;
    // The smallest weight among the corners, so that one corner with weight 0 lowers the weight of
    // the whole vertex.
    float m_fRelaxWeight = 0.0f;
};

// The order must match the indices in SCornerValue, through which FillSkins reads the values back.
// Entry and quad are the same on all four corners, so interpolating within a quad keeps them.
// Across is 1 on corners 0 and 1 and 0 on corners 2 and 3. The indices travel as floats, which
// hold whole numbers exactly up to 16777216.
SCornerValues ValuesOf(const SCageQuadCorner& corner, int entry, int quad, int k)
{
    return {static_cast<float>(entry), static_cast<float>(quad), k < 2 ? 1.0f : 0.0f,
            corner.m_vBaseUV.x,        corner.m_vBaseUV.y,       corner.m_vDetailUV.x,
            corner.m_vDetailUV.y,      corner.m_vBlendUV.x,      corner.m_vBlendUV.y,
            corner.m_fBlendWeight,     corner.m_fWindWeight1,    corner.m_fWindWeight2};
}

// Depth first, each node before its own children. The walk goes down only through subdivision
// nodes, so a wanted branch is found only if each node between it and the start is one.
void CollectInTreeOrder(const CNode& node, const std::unordered_set<const CNode*>& wanted,
                        std::vector<CSubDivNode*>& ordered)
{
    for (const auto& child : node.GetChildNodes())
    {
        if (wanted.contains(child.get()))
        {
            ordered.push_back(static_cast<CSubDivNode*>(child.get()));
        }
        if (child->IsSubDivNode())
        {
            CollectInTreeOrder(*child, wanted, ordered);
        }
    }
}

/// Pulls each vertex towards the mean of its neighbours along the quads' edges.
void RelaxPositions(std::vector<KivVec3>& positions, std::span<const int> corners,
                    std::span<const float> weights, float strength)
{
    // A set counts a neighbour once although two quads share the edge, and its fixed order keeps
    // the rounding of the sums the same from run to run.
    std::vector<std::set<int>> neighbours(positions.size());
    for (size_t quad = 0; quad + 3 < corners.size(); quad += 4)
    {
        for (int k = 0; k < 4; ++k)
        {
            const int vertex = corners[quad + k];
            // The next and the previous corner of the quad: for corner 0 these are 1 and 3. The
            // diagonal corner 2 is no neighbour.
            neighbours[vertex].insert(corners[quad + (k + 1) % 4]);
            neighbours[vertex].insert(corners[quad + (k + 3) % 4]);
        }
    }

    const int count = static_cast<int>(positions.size());
    std::vector<KivVec3> means(positions.size());
    for (int iteration = 0; iteration < c_iRelaxIterations; ++iteration)
    {
#pragma omp parallel for schedule(static)
        // All means are taken from the old positions before any vertex moves. Moving in the same
        // loop would make the result depend on the order and on the threads.
        for (int i = 0; i < count; ++i)
        {
            KivVec3 sum;
            for (const int other : neighbours[i])
            {
                sum += positions[other];
            }
            means[i] = neighbours[i].empty() ? positions[i]
                                             : sum / static_cast<float>(neighbours[i].size());
        }
#pragma omp parallel for schedule(static)
        for (int i = 0; i < count; ++i)
        {
            // With strength 0.5 and weight 0.5 a vertex goes a quarter of the way in each pass. If
            // its mean stood still, about 6% of the distance would be left after ten passes (0.75
            // to the tenth power).
            positions[i] += (means[i] - positions[i]) * (strength * weights[i]);
        }
    }
}

} // namespace

// The lock is held only while the registrations are copied. The copied pointers serve for lookup
// alone; the result is built from the children that the walk meets, so a registration outside the
// walk is left out.
std::vector<CSubDivNode*> CCageNode::SortRegistrations()
{
    // Threads register in any order; tree order keeps vertex numbers and sums the same each run.
    std::unordered_set<const CNode*> wanted;
    {
        const std::scoped_lock lock(m_cRegistrationLock);
        wanted.insert(m_vRegistrations.begin(), m_vRegistrations.end());
    }
    std::vector<CSubDivNode*> ordered;
    ordered.reserve(wanted.size());
    CollectInTreeOrder(*this, wanted, ordered);
    return ordered;
}

// Builds the welded cage in a fixed order: weld by position, add the mean junction offset, relax,
// then add the mean displacement. m_vQuadOwners and m_vQuads get one entry for each quad that is
// in the mesh, while corners and values get four, so quad q has its corners at 4 * q to 4 * q + 3.
void CCageNode::WeldQuads(std::span<CSubDivNode* const> nodes)
{
    m_sWelded = {};
    m_vQuadOwners.clear();
    m_vQuads.clear();

    CPositionWelder welder;
    std::vector<SVertexOffsets> offsets;
    float maxRelaxWeight = 0.0f;
    for (int entry = 0; entry < static_cast<int>(nodes.size()); ++entry)
    {
        for (const SCageQuad& quad : nodes[entry]->GetCageQuads())
        {
            // Quads that a junction cut out take no index, so quadIndex counts welded quads and
            // not a branch's own list.
            if (!quad.m_bInMesh)
            {
                continue;
            }
            const int quadIndex = static_cast<int>(m_vQuads.size());
            for (int k = 0; k < 4; ++k)
            {
                const SCageQuadCorner& corner = quad.m_aCorners[k];
                const int vertex = welder.Weld(corner.m_vPosition, m_sWelded);
                // The welder numbers new vertices in sequence, so an index equal to the size means
                // a new one. It starts with this corner's weight, because the minimum below would
                // never rise from the default of 0.
                if (vertex == static_cast<int>(offsets.size()))
                {
                    offsets.push_back({.m_fRelaxWeight = corner.m_fRelaxWeight});
                }
                SVertexOffsets& offset = offsets[vertex];
                offset.m_vDisplacement += corner.m_vDisplacement;
                ++offset.m_iDisplacements;
                if (corner.m_vJunctionOffset != KivVec3{})
                {
                    offset.m_vJunction += corner.m_vJunctionOffset;
                    ++offset.m_iJunctions;
                }
                offset.m_fRelaxWeight = std::min(offset.m_fRelaxWeight, corner.m_fRelaxWeight);
                maxRelaxWeight = std::max(maxRelaxWeight, corner.m_fRelaxWeight);
                m_sWelded.m_vCorners.push_back(vertex);
                m_sWelded.m_vValues.push_back(ValuesOf(corner, entry, quadIndex, k));
            }
            m_vQuadOwners.push_back(entry);
            // Keeps the address of the branch's own quad, so the branch must not change its list
            // of quads while this cage still refers to it.
            m_vQuads.push_back(&quad);
        }
    }

    std::vector<KivVec3>& positions = m_sWelded.m_vPositions;
    const int count = static_cast<int>(positions.size());
    for (int i = 0; i < count; ++i)
    {
        if (offsets[i].m_iJunctions > 0)
        {
            positions[i] += offsets[i].m_vJunction / static_cast<float>(offsets[i].m_iJunctions);
        }
    }

    std::vector<float> weights(positions.size());
    const SNodePropertyValue relax = Value(Relax);
    for (int i = 0; i < count; ++i)
    {
        // Weights are scaled by the largest one before the curve is read: a weight of 0.5 with a
        // maximum of 2 reads the curve at 0.25. Without a positive weight there is nothing to
        // divide by, and the raw weight stands.
        weights[i] = maxRelaxWeight > 0.0f
                         ? relax.GetCurveValue(offsets[i].m_fRelaxWeight / maxRelaxWeight)
                         : offsets[i].m_fRelaxWeight;
    }
    // The property's number is the overall strength and its curve the share of each vertex; at
    // strength 0 the passes are skipped.
    if (const float strength = relax.GetFloat(); strength > 0.0f)
    {
        RelaxPositions(positions, m_sWelded.m_vCorners, weights, strength);
    }

    // Comes after relaxing, which would otherwise smooth the displacement away. Here corners with
    // no displacement count in the mean, unlike with the junction offsets.
    for (int i = 0; i < count; ++i)
    {
        positions[i] +=
            offsets[i].m_vDisplacement / static_cast<float>(offsets[i].m_iDisplacements);
    }
}

// Takes the registrations through welding and refining into the skins. The welded cage itself goes
// into the skins at level 0, when it cannot be refined and when something throws.
void CCageNode::Refine()
{
    // Lowered before the work, so that a cage that fails is not tried again at each bones stage,
    // but only after a new registration or ClearCage.
    m_bPending = false;
    m_iFailedQuad = -1;
    m_strMessage.clear();
    const std::vector<CSubDivNode*> nodes = SortRegistrations();
    if (nodes.empty())
    {
        m_sWelded = {};
        return;
    }

    int level = std::max(0, Value(Level).GetIntWithEdit());
    const SDegradationSettings& settings = GetModelSettings();
    // While the user interacts and degradation is on, the costly refinement is skipped and the
    // cage is shown as welded.
    if (settings.m_bEnabled && settings.IsInteracting())
    {
        level = 0;
    }

    // Whatever throws, the welding included, leaves the cage shown as it was welded so far.
    try
    {
        WeldQuads(nodes);
        if (level == 0)
        {
            FillSkins(nodes, m_sWelded);
            return;
        }

        // From the first quad that would make the mesh no surface on, every owner is marked.
        const int invalid = FindFirstInvalidQuad(m_sWelded);
        if (invalid >= 0)
        {
            for (size_t quad = invalid; quad < m_vQuads.size(); ++quad)
            {
                nodes[m_vQuadOwners[quad]]->SetCageFailed();
                m_iFailedQuad = static_cast<int>(4 * quad);
            }
            m_strMessage = "This cage cannot be subdivided, displaying cage instead.\n";
            KivPrintf("<error>%s", m_strMessage.c_str());
            FillSkins(nodes, m_sWelded);
            return;
        }

        FillSkins(nodes, RefineCage(m_sWelded, level));
    }
    catch (...)
    {
        m_strMessage = c_szRefinementFailed;
        KivPrintf("<error>%s", m_strMessage.c_str());
        FillSkins(nodes, m_sWelded);
    }
}

// Takes the welded cage and a refined surface alike, because each corner carries the entry of its
// branch and the index of its welded quad. A first pass sums normals and tangents, a second builds
// the vertices for each branch and part, and the last steps hand them to the skins and keep the
// bone sources for StampBones.
void CCageNode::FillSkins(std::span<CSubDivNode* const> nodes, const SWeldedCage& surface)
{
    const size_t vertexCount = surface.m_vPositions.size();
    const size_t quadCount = surface.m_vCorners.size() / 4;
    // The first corner speaks for the whole quad, as its corners share the quad index. The index
    // is rounded, since it may have been through float interpolation.
    const auto partOf = [&](size_t quad)
    {
        const auto welded =
            static_cast<size_t>(std::lround(surface.m_vValues[4 * quad][SCornerValue::Quad]));
        return static_cast<int>(m_vQuads[welded]->m_ePart);
    };

    // Normals and tangents are summed per skin, so that the cap's edge stays sharp.
    std::array<std::vector<KivVec3>, 2> normals{std::vector<KivVec3>(vertexCount),
                                                std::vector<KivVec3>(vertexCount)};
    std::array<std::vector<KivVec3>, 2> tangents = normals;
    for (size_t quad = 0; quad < quadCount; ++quad)
    {
        const int* corners = &surface.m_vCorners[4 * quad];
        const SCornerValues* values = &surface.m_vValues[4 * quad];
        const auto p = [&](int k) { return surface.m_vPositions[corners[k]]; };
        const auto across = [&](int k) { return values[k][SCornerValue::Across]; };
        // The cross product of the diagonals also gives a normal where the four corners are not in
        // one plane. It is normalised first, so a large quad counts no more than a small one.
        const KivVec3 normal = Cross(p(0) - p(2), p(1) - p(3)).Normalized();
        // The direction in which the across value does not change, which runs around the branch.
        // With across 1, 1, 0, 0 it is (p1 - p0) + (p2 - p3), twice the mean edge from corner 0 to
        // corner 1. It comes out the same whichever corner the refined quad starts with.
        const KivVec3 tangent =
            (p(1) - p(3)) * (across(0) - across(2)) - (p(0) - p(2)) * (across(1) - across(3));
        const int part = partOf(quad);
        for (int k = 0; k < 4; ++k)
        {
            normals[part][corners[k]] += normal;
            tangents[part][corners[k]] += tangent;
        }
    }
    for (int part = 0; part < 2; ++part)
    {
        const int count = static_cast<int>(vertexCount);
#pragma omp parallel for schedule(static)
        for (int i = 0; i < count; ++i)
        {
            normals[part][i] = normals[part][i].Normalized();
            tangents[part][i] = tangents[part][i].Normalized();
        }
    }

    // Each skin gets its own vertices; corners that agree in every value share one.
    struct SPartOutput
    {
        std::unordered_map<SCornerKey, int, SCornerKeyHash> m_mWelded;
        std::vector<SSkinVertex> m_vVertices;
        std::vector<SBoneSource> m_vBones;
        std::vector<int> m_vIndices;
    };
    std::vector<std::array<SPartOutput, 2>> outputs(nodes.size());
    for (size_t quad = 0; quad < quadCount; ++quad)
    {
        const int part = partOf(quad);
        for (int k = 0; k < 4; ++k)
        {
            const int vertex = surface.m_vCorners[4 * quad + k];
            SCornerValues values = surface.m_vValues[4 * quad + k];
            const auto entry = static_cast<size_t>(std::lround(values[SCornerValue::Entry]));
            // The quad index and the across value are read here because both are zeroed below,
            // before the values become the key.
            const auto welded = static_cast<size_t>(std::lround(values[SCornerValue::Quad]));
            const float across = values[SCornerValue::Across];
            SPartOutput& output = outputs[entry][part];

            // The quad and across values only steer the build; they need not split vertices.
            values[SCornerValue::Quad] = values[SCornerValue::Across] = 0.0f;
            // A texture seam splits a vertex: corners on surface vertex 12 with base u 0 and 1
            // give two skin vertices. Both take the normal of vertex 12 in their part, so the seam
            // does not show in the shading.
            const auto [found, isNew] = output.m_mWelded.try_emplace(
                std::pair{vertex, values}, static_cast<int>(output.m_vVertices.size()));
            if (isNew)
            {
                const KivVec4& phases = nodes[entry]->GetWindPhases();
                SSkinVertex& made = output.m_vVertices.emplace_back();
                made.ResetAll();
                made.m_vPosition = made.m_vLodPosition = surface.m_vPositions[vertex];
                made.m_vNormal = normals[part][vertex];
                made.m_vTangent = tangents[part][vertex];
                made.m_vBinormal = Cross(made.m_vTangent, made.m_vNormal);
                made.m_vTexcoord = {values[SCornerValue::BaseU], values[SCornerValue::BaseV]};
                made.m_vDetailTexcoord = {values[SCornerValue::DetailU],
                                          values[SCornerValue::DetailV]};
                made.m_vBranchBlendTexcoord = {values[SCornerValue::BlendU],
                                               values[SCornerValue::BlendV],
                                               values[SCornerValue::BlendWeight]};
                // The whole part holds the weight in thousandths and the phase is added to it:
                // weight 0.25 with phase 0.5 gives 250.5. Truncating keeps digits of the weight
                // out of the fraction.
                made.m_vWindBranch = {
                    std::trunc(1000.0f * values[SCornerValue::Wind1]) + phases.x, phases.y,
                    std::trunc(1000.0f * values[SCornerValue::Wind2]) + phases.z, phases.w};
                // Corner 1 lies on the upper side of the quad and corner 2 below it, so the nearer
                // side gives the bone: across 0.75 takes corner 1, 0.25 takes corner 2. One source
                // is added per vertex, so both lists share an index; a shared vertex keeps the
                // source of the corner that made it.
                output.m_vBones.push_back({m_vQuads[welded], across >= 0.5f ? 1 : 2});
            }
            output.m_vIndices.push_back(found->second);
        }
    }

    const bool keepQuads = GetModel() && GetModel()->GetSubdivisionQuads();

    // Occlusion read from a document holds until the tree is computed anew.
    const bool discardStored = GetModel() && GetModel()->HasComputedOnce();
    const int entries = static_cast<int>(nodes.size());
#pragma omp parallel for schedule(static)
    // Each thread writes only to the skins of its own entry, which needs every branch to appear
    // once in nodes; the tree walk provides that.
    for (int entry = 0; entry < entries; ++entry)
    {
        for (int part = 0; part < 2; ++part)
        {
            SPartOutput& output = outputs[entry][part];
            CSkin& skin = *nodes[entry]->GetSubDivSkin(part);
            skin.Clear();
            // The skin was cleared before this test, so a part that no longer has quads, such as a
            // dropped cap, does not keep its old surface.
            if (output.m_vIndices.empty())
            {
                continue;
            }
            skin.SetVertices(output.m_vVertices);
            skin.SetQuads(output.m_vIndices, keepQuads);
            skin.ApplyVertexRecords(false, discardStored);
        }
    }

    // m_vFilled and m_vBoneSources share the entry index, and StampBones relies on it, so they are
    // replaced together.
    m_vFilled.assign(nodes.begin(), nodes.end());
    m_vBoneSources.assign(nodes.size(), {});
    for (size_t entry = 0; entry < nodes.size(); ++entry)
    {
        for (int part = 0; part < 2; ++part)
        {
            m_vBoneSources[entry][part] = std::move(outputs[entry][part].m_vBones);
        }
        // The bones are numbered anew for the new surface, level by level.
        nodes[entry]->ForgetVertexBones();
    }
}

void CCageNode::StampBones(int lod)
{
    for (size_t entry = 0; entry < m_vFilled.size(); ++entry)
    {
        CSubDivNode& node = *m_vFilled[entry];
        for (int part = 0; part < 2; ++part)
        {
            CSkin& skin = *node.GetSubDivSkin(part);
            const std::vector<SBoneSource>& sources = m_vBoneSources[entry][part];
            // The skin may hold a different number of vertices than when it was filled, so only
            // those that both sides have are stamped.
            const int count = std::min(skin.GetVertexCount(), static_cast<int>(sources.size()));
            std::vector<int> bones(count);
            for (int i = 0; i < count; ++i)
            {
                // Reads through the pointer at the time of the call and so gets the id that the
                // corner holds now. The ids must therefore be those of this level of detail when
                // StampBones runs.
                bones[i] = sources[i].m_pQuad->m_aCorners[sources[i].m_iCorner].m_iBoneId;
                if (lod == 0)
                {
                    skin.GetExtra(i).m_iBoneId = bones[i];
                }
            }
            // Each level's list is kept with the node, while the skin's own ids are written for
            // level 0 alone.
            node.SetVertexBones(lod, part, std::move(bones));
        }
    }
}
