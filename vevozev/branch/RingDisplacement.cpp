/*
 * Moves the vertices of a branch's rings by values sampled from a displacement source. The
 * constructor reads the node's settings once, and `Displace` then handles one ring per call: first
 * in and out from the ring's centre, then along the branch. Both steps find their source
 * coordinate with `GetLookup` and read it with `Sample`. Positions and v are changed in place, so
 * a second call for the same ring would add to the first.
 */
#include "branch/RingDisplacement.h"

#include "branch/RingSampling.h"
#include "model/TreeModel.h"

#include <cmath>

// The build, its part and the base settings are kept by reference and have to outlive the
// displacer. The node must have a model, since its pointer is dereferenced here.
CRingDisplacer::CRingDisplacer(const SLodBuild& build, int part, const STexCoordSettings& base)
    : m_sBuild(build), m_sPart(build.GetPart(part)), m_sBase(base),
      m_cModel(*build.m_cNode.GetModel()),
      m_sAmount(build.Value(SSpineSlot::BranchDisplacementAmount)),
      m_sJaggedness(build.Value(SSpineSlot::BranchDisplacementJaggedness)),
      m_iSource(build.Value(SSpineSlot::BranchDisplacementSource).GetIndex()),
      m_fOffset(build.Value(SSpineSlot::BranchDisplacementOffset).GetFloat()),
      m_vTile(static_cast<float>(build.Value(SSpineSlot::BranchDisplacementUTile).GetIntWithEdit()),
              build.Value(SSpineSlot::BranchDisplacementVTile).GetFloat()),
      m_vShift(build.Value(SSpineSlot::BranchDisplacementUOffset).GetFloat(),
               -build.Value(SSpineSlot::BranchDisplacementVOffset).GetFloat()),
      m_bOwnMapping(
          build.m_cNode.GetChoice<EDisplacementMapping>(SSpineSlot::BranchDisplacementMapping) ==
          EDisplacementMapping::OverrideBase),
      m_bIgnorePull(build.m_cNode.IsGrowing() &&
                    !build.Value(SSpineSlot::GrowthAnimateDisplacement).GetBool())
{
}

void CRingDisplacer::Displace(int pointIndex) const
{
    // A welded base has to stay on its parent.
    if (m_sBuild.m_bWeldZone && pointIndex == 0)
    {
        return;
    }
    // The radial step goes first because it measures spokes from the ring's centre, and a shift
    // along the branch would tilt them.
    if (m_sAmount.GetFloat() != 0.0f)
    {
        DisplaceRadially(pointIndex);
    }
    if (m_sJaggedness.GetFloat() != 0.0f && !m_sBuild.m_cNode.IsGrowing())
    {
        DisplaceAlongPath(pointIndex);
    }
}

void CRingDisplacer::DisplaceRadially(int pointIndex) const
{
    const SSpinePoint& point = m_sPart.m_vPath[pointIndex];
    const std::span<SSkinVertex> ring = GetRing(m_sPart, point);
    const float profile = m_sAmount.GetCurveValue(point.m_fCumulativePercent);
    const bool isGrowingTip = m_sBuild.m_cNode.IsGrowing() && &point == &m_sPart.m_vPath.back();

    for (int i = 0; i < point.m_iRingCount; ++i)
    {
        SSkinVertex& vertex = ring[i];
        const KivVector2 texcoord(vertex.m_vTexcoord.x,
                                  m_bIgnorePull ? point.m_fBaseVUnpulled : vertex.m_vTexcoord.y);
        // A sample of 0.25 with offset 0, amount 0.4 and profile 1 gives a relief of 0.1. At an
        // `m_fRadius` of 2, a spoke of length 2 is then scaled by 1.2 to 2.4.
        const float relief =
            (Sample(GetLookup(point, i, texcoord)) + m_fOffset) * m_sAmount.GetFloat() * profile;
        const KivVec3 spoke = vertex.m_vPosition - point.m_vPosition;
        const float length = spoke.Length();

        // A spoke too long to measure is scaled as it stands.
        const bool isMeasured = std::isfinite(length);
        // The unit spoke as `Normalized` gives it, from the length already at hand.
        const KivVec3 direction = isMeasured && length > 0.0f ? spoke / length : spoke;
        // A spoke of length 0 stays at the centre: it serves as its own direction, which avoids a
        // division by 0.
        float distance = (isMeasured ? length : 1.0f) * (1.0f + relief * point.m_fRadius);

        // A new ring starts out with the shape of the one that it grows from.
        if (isGrowingTip && isMeasured)
        {
            // The previous ring is read with the positions it has now, so rings have to be
            // displaced from the base upwards.
            const SSpinePoint& previous = m_sPart.m_vPath[pointIndex - 1];
            const KivVec3 behind =
                SampleRing(m_sPart, previous, GetEvenFraction(i, point.m_iRingCount)).GetPosition();
            distance = Lerp(Distance(behind, previous.m_vPosition), distance, point.m_fRadius);
        }
        vertex.m_vPosition = point.m_vPosition + direction * distance;
    }
}

void CRingDisplacer::DisplaceAlongPath(int pointIndex) const
{
    const SSpinePoint& point = m_sPart.m_vPath[pointIndex];
    const std::span<SSkinVertex> ring = GetRing(m_sPart, point);
    const float percent = point.m_fCumulativePercent;
    const float length = point.m_fCumulativeLength;
    const float amount =
        m_sJaggedness.GetFloat() * m_sBuild.Value(SSpineSlot::BranchRadius).GetCurveValue(percent);
    const float profile = m_sJaggedness.GetCurveValue(percent);
    const float tile = m_sBuild.Value(SSpineSlot::BranchDisplacementJaggednessTile).GetFloat();
    const float room = GetRoomAlongPath(pointIndex);
    if (amount == 0.0f)
    {
        return;
    }

    for (int i = 0; i < point.m_iRingCount; ++i)
    {
        SSkinVertex& vertex = ring[i];
        const float sample = Sample(GetLookup(point, i, vertex.m_vTexcoord) * tile);
        // The profile comes after the clamp. A sample of 0.5 times an amount of 3 is 1.5, a room
        // of 1 cuts that to 1, and a profile of 0.5 leaves a shift of 0.5.
        const float shift = Clamp(sample * amount, -room, room) * profile;
        vertex.m_vPosition += point.m_mFrame[AXIS_OUT] * shift;

        // The bark stays where it is.
        if (!m_sBase.m_bVAbsolute)
        {
            vertex.m_vTexcoord.y += shift * m_sBase.m_fVTile * c_fVPerLength;
        }
        else if (length != 0.0f)
        {
            // Absolute v is scaled with the length instead: v 2 at length 10, shifted by 0.5,
            // becomes 2.1. At length 0 there is no ratio to take, so v stays.
            vertex.m_vTexcoord.y = vertex.m_vTexcoord.y * (length + shift) / length;
        }
    }
}

float CRingDisplacer::GetRoomAlongPath(int pointIndex) const
{
    if (pointIndex < 2)
    {
        // With no room the clamp yields 0, so the first two rings are not shifted.
        return 0.0f;
    }
    const std::vector<SSpinePoint>& path = m_sPart.m_vPath;
    const KivVec3& position = path[pointIndex].m_vPosition;
    float nearest = Distance(path[pointIndex - 1].m_vPosition, position);
    if (pointIndex + 1 < std::ssize(path))
    {
        nearest = std::min(nearest, Distance(path[pointIndex + 1].m_vPosition, position));
    }
    // Neighbours that each use half of the gap between them can at worst meet. Gaps of 4 and 3
    // leave a room of 1.5; the last ring has only the gap behind it to respect.
    return 0.5f * nearest;
}

KivVector2 CRingDisplacer::GetLookup(const SSpinePoint& point, int vertex,
                                     const KivVector2& texcoord) const
{
    const KivVector2 place = m_bOwnMapping ? KivVector2(GetEvenFraction(vertex, point.m_iRingCount),
                                                        point.m_fCumulativePercent)
                                           : texcoord;
    // The shift is added after tiling and is not multiplied by it: place 0.5 with tile 2 and shift
    // 0.1 reads at 1.1.
    return KivVector2(m_vTile.x * place.x, m_vTile.y * place.y) + m_vShift;
}

float CRingDisplacer::Sample(const KivVector2& lookup) const
{
    const int material = m_sBuild.m_cNode.GetMaterials().m_iBranch;
    return m_cModel.SampleDisplacement(m_iSource, material, lookup.x, lookup.y) - 0.5f;
}
