/*
 * Answers what a finished frond strip has at a given place, by shares of its length and of its
 * contour. The constructor measures the slices once; then FindFrondSegment picks two path points,
 * SampleFrondSlice reads each slice, and BlendFrondSamples joins the two samples by the segment's
 * amount. The strip must already have its positions and normals.
 */
#include "branch/FrondSurface.h"

#include "branch/RingSampling.h"

namespace
{
// The packed wind normal sits where StoreNormalsForWind put it, which depends on the leaf style.
// m_vAcross stays empty, as one vertex has no direction across.
SFrondSample ReadSample(const SSkinVertex& vertex, bool leafStyle)
{
    const float packedNormal = leafStyle ? vertex.m_fWindNonBranchZ : vertex.m_vWindNonBranch.x;
    return {.m_vPosition = vertex.m_vPosition,
            .m_vNormal = vertex.m_vNormal,
            .m_vBinormal = vertex.m_vBinormal,
            .m_vTangent = vertex.m_vTangent,
            .m_vWindNormal = UnpackDirection(packedNormal),
            .m_vAcross = {},
            .m_fU = vertex.m_vTexcoord.x,
            .m_fV = vertex.m_vTexcoord.y};
}

// Only the wind normal is brought back to unit length here; the other directions can come out
// shorter.
SFrondSample LerpSamples(const SFrondSample& from, const SFrondSample& to, float amount)
{
    return {.m_vPosition = LerpVec3(from.m_vPosition, to.m_vPosition, amount),
            .m_vNormal = LerpVec3(from.m_vNormal, to.m_vNormal, amount),
            .m_vBinormal = LerpVec3(from.m_vBinormal, to.m_vBinormal, amount),
            .m_vTangent = LerpVec3(from.m_vTangent, to.m_vTangent, amount),
            .m_vWindNormal = LerpVec3(from.m_vWindNormal, to.m_vWindNormal, amount).Normalized(),
            .m_vAcross = LerpVec3(from.m_vAcross, to.m_vAcross, amount),
            .m_fU = Lerp(from.m_fU, to.m_fU, amount),
            .m_fV = Lerp(from.m_fV, to.m_fV, amount)};
}
} // namespace

CFrondSurface::CFrondSurface(const SFrondBuild& build)
    : m_sBuild(build), m_vPath(build.GetFrondPath()),
      m_bLeafStyle(build.Value(SSpineSlot::GeometryLeafStyleFronds).GetBool())
{
    std::vector<float> sliceArcs;
    float reach = 0.0f;
    for (const SSpinePoint& point : m_vPath)
    {
        // The running maximum keeps the list sorted for the binary search: lengths of 0, 2, 1.5
        // and 3 become 0, 2, 2 and 3.
        reach = std::max(reach, point.m_fCumulativeLength - m_vPath.front().m_fCumulativeLength);
        m_vReach.push_back(reach);
        MeasureArcs(build.GetSlice(point), sliceArcs);
        // The arcs are joined without gaps, so a point's m_iFrondRingStart also finds its arcs.
        m_vArcs.insert(m_vArcs.end(), sliceArcs.begin(), sliceArcs.end());
    }
}

SFrondSegment CFrondSurface::FindFrondSegment(float along) const
{
    const float target = along * m_sBuild.MeasureFrond();
    // Leaving out the last entry makes the search end there at the latest. For reaches of 0, 2 and
    // 5 and a target of 3, the index is 2 and the amount (3 - 2) / 3.
    const size_t index =
        std::lower_bound(m_vReach.begin(), m_vReach.end() - 1, target) - m_vReach.begin();

    // The very start takes its direction from the whole frond.
    const SSpinePoint& lower = m_vPath[index > 0 ? index - 1 : 0];
    const SSpinePoint& upper = index > 0 ? m_vPath[index] : m_vPath.back();
    const float length = upper.m_fCumulativeLength - lower.m_fCumulativeLength;
    const float beyond = target - (lower.m_fCumulativeLength - m_vPath.front().m_fCumulativeLength);
    return {lower, upper, length != 0.0f ? beyond / length : 1.0f};
}

SFrondSample CFrondSurface::SampleFrondSlice(const SSpinePoint& point, float across) const
{
    const std::span<const SSkinVertex> slice = m_sBuild.GetSlice(point);
    const auto arcs = std::span(m_vArcs).subspan(point.m_iFrondRingStart, slice.size());
    const float target = across * arcs.back();
    // The narrowed range keeps `to` between 1 and the last index, so `from` is valid too. Arcs of
    // 0, 1 and 4 with `across` at 0.5 give a target of 2, which lies a third of the way from
    // vertex 1 to vertex 2.
    const size_t to = std::lower_bound(arcs.begin() + 1, arcs.end() - 1, target) - arcs.begin();
    const size_t from = to - 1;

    SFrondSample sample =
        LerpSamples(ReadSample(slice[from], m_bLeafStyle), ReadSample(slice[to], m_bLeafStyle),
                    SafeRatio(target - arcs[from], arcs[to] - arcs[from]));
    sample.m_vAcross = slice[to].m_vPosition - slice[from].m_vPosition;

    // A slice hands its wind normal on packed, as its vertices keep it.
    sample.m_vWindNormal = UnpackDirection(PackDirection(sample.m_vWindNormal));
    return sample;
}

SFrondSample BlendFrondSamples(const SFrondSample& from, const SFrondSample& to, float amount)
{
    SFrondSample sample = LerpSamples(from, to, amount);
    sample.m_vNormal.Normalize();
    sample.m_vBinormal.Normalize();
    sample.m_vTangent.Normalize();
    sample.m_vAcross.Normalize();
    return sample;
}
