/*
 * Turns the placed ring vertices of a branch part into smooth shading frames of normal, tangent
 * and binormal. ComputeRingNormals makes one short-lived CRingShader for a path point; its
 * constructor gathers the ring, its neighbours and the blend weights, and Shade then writes the
 * vertices. Neighbouring rings are read for positions only, so the order of points does not
 * matter. BuildBranchRings must have run before, since the radial normals it leaves serve as a
 * fallback, and a welded trunk's first ring must already have its final normals.
 */
#include "branch/BranchBuilder.h"
#include "branch/RingSampling.h"

namespace
{
// Just short of 1, so a vertex keeps a trace of its own direction even where the weld sample has
// no length.
constexpr float c_fMaxWeldBlend = 0.99999f;

/// Neighbours whose squared distance is less than this give no direction.
constexpr float c_fMinAcrossSquared = 1e-20f;

// Compares exactly, because a ring radius of 0 puts each vertex on the very same point. An empty
// ring also counts as collapsed.
bool IsCollapsed(std::span<const SSkinVertex> ring)
{
    return std::ranges::all_of(ring, [&](const SSkinVertex& vertex)
                               { return vertex.m_vPosition == ring.front().m_vPosition; });
}

/// Gives the vertices of one ring their normals, tangents and binormals.
class CRingShader
{
public:
    CRingShader(const SLodBuild& build, int partIndex, int pointIndex)
        : m_sTrunk(build.m_sLod.GetTrunk()), m_bWelded(build.m_bWeldZone),
          m_bStartsFork(partIndex != PART_TRUNK && pointIndex == 0)
    {
        const SSpinePart& part = build.GetPart(partIndex);
        const int last = static_cast<int>(part.m_vPath.size()) - 1;
        const SSpinePoint& point = part.m_vPath[pointIndex];
        const SSpinePoint& previous = part.m_vPath[std::max(pointIndex - 1, 0)];
        const SSpinePoint& next = part.m_vPath[std::min(pointIndex + 1, last)];

        m_vRing = GetRing(part, point);
        m_vBelow = GetRing(part, previous);
        m_vAbove = GetRing(part, next);
        // A collapsed tip has no directions of its own and borrows the frame of the point before
        // it.
        m_mFallback = previous.m_mFrame;
        m_vAxis = (next.m_vPosition - previous.m_vPosition).Normalized();
        m_bCollapsed = pointIndex == last && IsCollapsed(m_vRing);

        const float percent = point.m_fCumulativePercent;
        const SNodePropertyValue seam = build.Value(SSpineSlot::BranchLightSeamReduction);
        // 1 leaves the normal on the surface, less leans it along the branch. With a reduction of
        // 0.4 the first factor is 0.6 at the base, 0.8 halfway and 1 at the tip.
        m_fSurfaceShare = Lerp(1.0f - seam.GetFloat(), 1.0f, percent) * seam.GetCurveValue(percent);
        if (m_bWelded)
        {
            const float blend = build.Value(SSpineSlot::WeldNormalBlending)
                                    .GetCurveValue(pointIndex == 0 ? 0.0f : percent);
            m_fWeldBlend = Clamp(blend, 0.0f, c_fMaxWeldBlend);
        }
    }

    /// Walks around as the triangles up to the next ring do. Where that ring is the larger one,
    /// several steps stand on a vertex, and the last of them counts.
    void Shade() const
    {
        const int count = static_cast<int>(m_vRing.size());
        const int steps = std::max(count, static_cast<int>(m_vAbove.size()));
        const auto vertexAt = [&](int step) {
            return steps == count ? step
                                  : GetNearestRingVertex(count, GetEvenFraction(step, steps));
        };

        for (int step = 0; step < steps; ++step)
        {
            const int index = vertexAt(step);
            // With 5 vertices below 9, steps 3 and 4 both round to vertex 2; step 3 is skipped and
            // step 4 shades it at 0.5, its true place.
            if (step + 1 < steps && vertexAt(step + 1) == index)
            {
                continue;
            }
            const float around = GetEvenFraction(step, steps);
            ShadeVertex(index, around);
            if (m_bWelded)
            {
                BlendTowardsWeld(m_vRing[index], around);
            }
        }
    }

private:
    static const KivVec3& GetNearest(std::span<const SSkinVertex> ring, float around)
    {
        return ring[GetNearestRingVertex(static_cast<int>(ring.size()), around)].m_vPosition;
    }

    void ShadeVertex(int index, float around) const
    {
        const int last = static_cast<int>(m_vRing.size()) - 1;
        // Both copies of the seam vertex use the same two neighbours, 1 and 3 in a ring of 5, so
        // no crease shows there.
        const bool onSeam = index == 0 || index == last;
        const KivVec3 across = m_vRing[onSeam ? 1 : index + 1].m_vPosition -
                               m_vRing[onSeam ? last - 1 : index - 1].m_vPosition;

        SSkinVertex& vertex = m_vRing[index];
        if (m_bCollapsed || across.LengthSquared() < c_fMinAcrossSquared)
        {
            vertex.m_vNormal = m_mFallback[AXIS_RIGHT];
            vertex.m_vTangent = m_mFallback[AXIS_UP];
            vertex.m_vBinormal = m_mFallback[AXIS_OUT];
            return;
        }
        vertex.m_vTangent = across.Normalized();
        const KivVec3 along = GetNearest(m_vAbove, around) - GetNearest(m_vBelow, around);
        const KivVec3 surface = Cross(vertex.m_vTangent, along).Normalized();
        // Where the rings above and below give no usable direction, the radial normal from
        // PlaceRing stays.
        const KivVec3 outward = surface.IsZero() ? vertex.m_vNormal : surface;
        vertex.m_vNormal = LerpVec3(m_vAxis, outward, m_fSurfaceShare).Normalized();
        vertex.m_vBinormal = Cross(vertex.m_vNormal, vertex.m_vTangent).Normalized();
    }

    void BlendTowardsWeld(SSkinVertex& vertex, float around) const
    {
        const SRingSample weld = SampleRing(m_sTrunk, m_sTrunk.m_vPath.front(), around);
        // The first ring of a fork keeps its own normal and takes only the binormal from the weld.
        if (!m_bStartsFork)
        {
            vertex.m_vNormal =
                LerpVec3(vertex.m_vNormal, weld.Get(&SSkinVertex::m_vNormal), m_fWeldBlend)
                    .Normalized();
        }
        const KivVec3 binormal =
            LerpVec3(vertex.m_vBinormal, weld.Get(&SSkinVertex::m_vBinormal), m_fWeldBlend)
                .Normalized();
        // The blended binormal need not be square to the normal, so both other axes are rebuilt
        // around the normal, which stays as it is.
        vertex.m_vTangent = Cross(binormal, vertex.m_vNormal).Normalized();
        vertex.m_vBinormal = Cross(vertex.m_vNormal, vertex.m_vTangent).Normalized();
    }

    const SSpinePart& m_sTrunk;
    bool m_bWelded;
    bool m_bStartsFork;
    bool m_bCollapsed = false;

    // At either end of the path the ring stands in for its missing neighbour.
    std::span<SSkinVertex> m_vRing;
    std::span<const SSkinVertex> m_vBelow;
    std::span<const SSkinVertex> m_vAbove;

    KivMatrix3 m_mFallback;
    KivVec3 m_vAxis;
    float m_fSurfaceShare = 1.0f; ///< The rest of a normal points along the branch.
    float m_fWeldBlend = 0.0f;
};
} // namespace

void ComputeRingNormals(const SLodBuild& build, int partIndex)
{
    // A welded base keeps the normals of its parent.
    const int first = build.m_bWeldZone && partIndex == PART_TRUNK ? 1 : 0;
    for (int i = first; i < std::ssize(build.GetPart(partIndex).m_vPath); ++i)
    {
        CRingShader(build, partIndex, i).Shade();
    }
}
