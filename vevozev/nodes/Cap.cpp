/*
 * Builds the surface that closes the end of a branch: rings of vertices running from the branch's
 * end ring to one centre vertex, raised by a slope and a displacement map. The branch skin changes
 * too, as its end ring moves to meet the cap and, with a border, a second ring becomes the lip
 * between them. `Build` places vertices, applies the border, finds normals, makes the lip and then
 * adds faces, each step using the positions or normals left by those before. The spine vertex has
 * to be set first.
 */
#include "nodes/Cap.h"

#include "model/TreeModel.h"

#include <cassert>

namespace
{

constexpr const char* c_strXmlPrefix = "Cap";
constexpr KivVector2 c_vTextureCenter{0.5f, 0.5f};

/// A point of the circle that fills the texture at a scale of 1, moved `inward` to its centre.
KivVector2 PolarTexcoord(float angle, float scale, float inward)
{
    // At a scale of 1, angle 0 lies at (1, 0.5) on the texture's edge. Moved inward by 0.5 it
    // comes to (0.75, 0.5).
    const KivVector2 rim =
        c_vTextureCenter + KivVector2(std::cos(angle), std::sin(angle)) * (scale / 2.0f);
    return LerpVector2(rim, c_vTextureCenter, inward);
}

void ClearBlending(SSkinVertex& vertex)
{
    vertex.m_vBranchBlendTexcoord = {0.0f, 0.0f, 1.0f};
    vertex.m_vBranchBlendDetailTexcoord = {};
    vertex.m_vWindNonBranch = {};
}

void SetSurfaceFrame(SSkinVertex& vertex, const KivVec3& normal, const KivVec3& uAxis)
{
    vertex.m_vNormal = normal.Normalized();
    // Both cross products build on the normal, so the three stay at right angles and the tangent
    // is the part of `uAxis` that lies in the surface.
    vertex.m_vBinormal = Cross(vertex.m_vNormal, uAxis).Normalized();
    vertex.m_vTangent = Cross(vertex.m_vBinormal, vertex.m_vNormal).Normalized();
}

/// Turns a vertex's frame by a share of the angle between its normal and `target`.
void TurnSurfaceFrame(SSkinVertex& vertex, const KivVec3& target, float share)
{
    const KivVec3 axis = Cross(vertex.m_vNormal, target).Normalized();
    // Parallel normals leave no axis to turn about, so the frame stays as it is.
    if (axis.IsZero())
    {
        return;
    }
    // A share of 0.5 turns a normal at a right angle to the target by 45 degrees. The other two
    // vectors take the same turn to stay perpendicular.
    const auto turn = KivMatrix3::Rotation(axis, share * AngleBetween(target, vertex.m_vNormal));
    vertex.m_vNormal = vertex.m_vNormal * turn;
    vertex.m_vTangent = vertex.m_vTangent * turn;
    vertex.m_vBinormal = vertex.m_vBinormal * turn;
}

} // namespace

void CCap::SetDisplacementMapping(float uOffset, float vOffset, float tile, float angle)
{
    // The turn goes through degrees, as every rotation of a matrix does.
    const KivMatrix3 turn = KivMatrix3::Rotation(c_vecUnitZ, ToDegrees(angle));
    m_vDisplacementOffset = {uOffset, vOffset};
    // Only one axis is kept, with the tiling as its length. `SampleDisplacement` makes the other
    // by a quarter turn.
    m_vDisplacementAxis = KivVector2(turn[0].x, turn[0].y) * tile;
}

void CCap::Build(CSkin& branchSkin, const CTreeModel& model, int source, int material, float growth)
{
    // The sampler holds references to this call's arguments, so the surroundings must not outlive
    // it. The growth passed in counts only while growth is on in the timeline; otherwise the cap
    // has its full height.
    SCapSurroundings surroundings = {.m_fnSample = [&](float u, float v)
                                     { return model.SampleDisplacement(source, material, u, v); },
                                     .m_fGrowth = model.GetTimelineData().m_bGrowth ? growth : 1.0f,
                                     .m_bQuads = model.GetBranchQuads()};
    if (m_sDisplacementAmount)
    {
        surroundings.m_fAmount = m_sDisplacementAmount->GetFloat();
        surroundings.m_fnAmountCurve = [this](float distance)
        { return m_sDisplacementAmount->GetCurveValue(distance); };
    }
    Build(branchSkin, surroundings);
}

void CCap::Build(CSkin& branchSkin, const SCapSurroundings& surroundings)
{
    assert(m_pSpineVertex);
    // Cleared before the test, so a cap with too few rings ends up empty and does not keep an
    // earlier surface. Two rings are the least, the rim and the centre, and `GetInwardFraction`
    // would divide by zero with one.
    m_cSkin.Clear();
    if (m_nNumRings < 2 || GetRingSize() < 1)
    {
        return;
    }

    m_cSkin.ReserveVertices(GetCenterIndex() + 1);
    PlaceVertices(branchSkin, surroundings);
    // The branch's end ring took its positions during placing, so the border now draws only the
    // cap away from it. The lip fills that gap, and has to wait for the normals that it copies.
    ApplyBorder();
    ComputeNormals();
    BuildLip(branchSkin);

    BuildTriangles();
    if (surroundings.m_bQuads)
    {
        BuildQuads();
    }
    m_cSkin.ApplyVertexRecords(true, true);
}

int CCap::GetVertexIndex(int ring, int column) const
{
    const int size = GetRingSize();
    // The last ring is the centre, whatever the column. Elsewhere columns wrap: with a ring size
    // of 8, column -1 of ring 1 is vertex 15 and column 8 is vertex 8.
    return ring == m_nNumRings - 1 ? GetCenterIndex() : ring * size + (column + size) % size;
}

float CCap::GetInwardFraction(int ring) const
{
    // From 0 at the rim to 1 at the centre: with 5 rings, ring 1 gives 0.25.
    return static_cast<float>(ring) / static_cast<float>(m_nNumRings - 1);
}

void CCap::BuildTriangles()
{
    // Two triangles per column between rings and one per column at the centre: a ring size of 8
    // with 3 rings gives 72 indices. The strip around the centre repeats that vertex, and its
    // empty triangles are not in the count.
    m_cSkin.BeginIndices(GetRingSize() * (6 * m_nNumRings - 9));
    for (int ring = 0; ring < m_nNumRings - 1; ++ring)
    {
        m_cSkin.BeginStrip();
        // One column more than the ring has, which wraps to column 0 and closes the band.
        for (int column = 0; column <= GetRingSize(); ++column)
        {
            m_cSkin.AddStripIndex(GetVertexIndex(ring + 1, column));
            m_cSkin.AddStripIndex(GetVertexIndex(ring, column));
        }
    }
}

void CCap::BuildQuads()
{
    const int size = GetRingSize();
    // The ring beside the centre. With two rings it is the rim itself, and the loop below has
    // nothing to do.
    const int lastRing = m_nNumRings - 2;
    for (int ring = 0; ring < lastRing; ++ring)
    {
        for (int column = 0; column < size; ++column)
        {
            m_cSkin.AddQuad(GetVertexIndex(ring + 1, column + 1), GetVertexIndex(ring + 1, column),
                            GetVertexIndex(ring, column), GetVertexIndex(ring, column + 1));
        }
    }

    // Beside the centre a quad spans two segments. An odd one out is a triangle, which a quad list
    // holds with its last corner repeated, as every reader of one expects.
    for (int column = 0; column < size; column += 2)
    {
        const int first = GetVertexIndex(lastRing, column);
        const int second = GetVertexIndex(lastRing, column + 1);
        // With a ring size of 5, columns 0 and 2 start quads and column 4 is left with a triangle
        // back to column 0.
        if (column + 1 == size)
        {
            m_cSkin.AddQuad(first, second, GetCenterIndex(), GetCenterIndex());
        }
        else
        {
            m_cSkin.AddQuad(first, second, GetVertexIndex(lastRing, column + 2), GetCenterIndex());
        }
    }
}

float CCap::SampleDisplacement(const SCapSurroundings& surroundings, const KivVector2& uv) const
{
    // Turning and tiling work about the texture's centre, and the offset comes after. With an axis
    // of (2, 0) and no offset, (0.75, 0.5) is sampled at (1, 0.5).
    const KivVector2 centered = uv - c_vTextureCenter;
    const KivVector2 vAxis(-m_vDisplacementAxis.y, m_vDisplacementAxis.x);
    const KivVector2 mapped = m_vDisplacementAxis * centered.x + vAxis * centered.y +
                              m_vDisplacementOffset + c_vTextureCenter;
    return surroundings.m_fnSample(mapped.x, mapped.y);
}

/// For each vertex, how high the displacement map is there, from 0 to 1.
std::vector<float> CCap::SampleRelief(const SCapSurroundings& surroundings) const
{
    const int size = GetRingSize();

    // The last column samples where the first does, so the relief closes without a step.
    const auto columnSpan = static_cast<float>(std::max(size - 1, 1));

    std::vector<float> relief(m_cSkin.GetVertexCount());
    // These starting values also limit the range: samples of 0.7 and 0.9 are measured from 0.5 and
    // become 0.5 and 1.
    float lowest = 0.5f;
    float highest = -0.5f;
    for (int i = 0; i < m_cSkin.GetVertexCount(); ++i)
    {
        const float angle = c_fTwoPi * static_cast<float>(i % size) / columnSpan;
        relief[i] = SampleDisplacement(surroundings,
                                       PolarTexcoord(angle, 1.0f, GetInwardFraction(i / size)));
        lowest = std::min(lowest, relief[i]);
        highest = std::max(highest, relief[i]);
    }

    for (float& height : relief)
    {
        // A range of no height would divide by zero, so it gives no relief.
        height = highest != lowest ? (height - lowest) / (highest - lowest) : 0.0f;
    }
    return relief;
}

void CCap::PlaceVertices(CSkin& branchSkin, const SCapSurroundings& surroundings)
{
    const SSpinePoint& end = *m_pSpineVertex;
    const int size = GetRingSize();
    const std::vector<float> relief = SampleRelief(surroundings);
    const float rise = std::abs(end.m_fRingRadius * m_fSlope);
    const float amount = surroundings.m_fAmount * m_fScale;

    // From the centre outward: the rim comes last, as it moves the ring that all others go by.
    for (int i = GetCenterIndex(); i >= 0; --i)
    {
        const int ring = i / size;
        const int column = i % size;
        const bool isCenter = i == GetCenterIndex();
        const float inward = GetInwardFraction(ring);
        const float angle =
            c_fTwoPi * static_cast<float>(column) / static_cast<float>(size) + m_fAngle;

        // Goes from 1 on the side at angle 0 to 0 on the opposite side, with the centre halfway.
        const float across = isCenter ? 0.5f : (std::cos(angle) + 1.0f) / 2.0f;
        // A radius of 2 and a slope of 0.5 raise the side at angle 0 by 1 and the opposite side by
        // 0; a slope of -0.5 swaps them. The curve is read at 1 on the rim and 0 at the centre,
        // and growth scales relief and slope together.
        const float height = (relief[i] * amount * surroundings.m_fnAmountCurve(1.0f - inward) +
                              rise * (m_fSlope < 0.0f ? 1.0f - across : across)) *
                             surroundings.m_fGrowth;

        const KivVec3& rim = branchSkin.GetVertex(end.m_iRingStart + column).m_vPosition;
        const KivVec3 flat = isCenter ? end.m_vPosition : LerpVec3(rim, end.m_vPosition, inward);

        SSkinVertex& vertex = m_cSkin.GetVertex(i);
        ClearBlending(vertex);
        vertex.m_vPosition = flat + end.m_mFrame[AXIS_OUT] * height;
        vertex.m_vTexcoord = PolarTexcoord(angle, m_fTextureScale, inward);
        vertex.m_vDetailTexcoord = vertex.m_vTexcoord;
        // Taken from the first vertex of the end ring for the whole cap, so that all of it shares
        // one wind and growth value.
        vertex.m_vWindBranch = branchSkin.GetVertex(end.m_iRingStart).m_vWindBranch;
        m_cSkin.GetExtra(i).m_vGrowthVector = branchSkin.GetExtra(end.m_iRingStart).m_vGrowthVector;

        if (ring == 0)
        {
            JoinEndRing(branchSkin, column, height);
        }
    }
}

void CCap::JoinEndRing(CSkin& branchSkin, int column, float height) const
{
    SSkinVertex& vertex = branchSkin.GetVertex(m_pSpineVertex->m_iRingStart + column);
    vertex.m_vPosition = m_cSkin.GetVertex(column).m_vPosition;
    ExtendBark(vertex, height);

    if (column == 0)
    {
        // The ring's last vertex doubles its first to close the bark's texture. It follows in
        // position and in v but keeps its own u, without which the texture would run backward over
        // the last column.
        SSkinVertex& seam = branchSkin.GetVertex(m_pSpineVertex->m_iRingStart + GetRingSize());
        seam.m_vPosition = vertex.m_vPosition;
        seam.m_vTexcoord.y = vertex.m_vTexcoord.y;
        seam.m_vDetailTexcoord.y = vertex.m_vDetailTexcoord.y;
    }
}

void CCap::ExtendBark(SSkinVertex& vertex, float length) const
{
    const auto extend = [&](float v, const STexCoordSettings& settings)
    {
        if (!settings.m_bVAbsolute)
        {
            // Adds the new length at the bark's tiling: a v of 3 with a length of 0.5, a tile of 2
            // and 1 per length becomes 4.
            return v + length * settings.m_fVTile * m_fVPerLength;
        }
        // Here v is stretched in proportion: with a reference of 10, a length of 2 takes 1 to 1.2.
        // A reference of 0 has no proportion, so v stays.
        return m_fLengthReference != 0.0f ? v * (length + m_fLengthReference) / m_fLengthReference
                                          : v;
    };

    const STexCoordSettings& detail = m_sDetailTexCoordSettings;
    const float detailV = extend(vertex.m_vDetailTexcoord.y, detail);
    vertex.m_vTexcoord.y = extend(vertex.m_vTexcoord.y, m_sBaseTexCoordSettings);
    vertex.m_vDetailTexcoord.y =
        detail.m_bClampV ? Lerp(detail.m_fClampBottom, detail.m_fClampTop, Clamp01(detailV))
                         : detailV;
}

void CCap::ComputeNormals()
{
    KivMatrix3 turnedFrame = m_pSpineVertex->m_mFrame;
    // Turned against `m_fAngle`, which the texture coordinates had added to their angle, so that
    // the tangents go with the texture.
    turnedFrame.Rotate(c_vecUnitZ, -ToDegrees(m_fAngle));
    const KivVec3 uAxis = turnedFrame[AXIS_UP].Normalized();
    const auto position = [this](int ring, int column)
    { return m_cSkin.GetVertex(GetVertexIndex(ring, column)).m_vPosition; };

    for (int ring = 0; ring < m_nNumRings - 1; ++ring)
    {
        for (int column = 0; column < GetRingSize(); ++column)
        {
            // The neighbours on both sides give the direction, with the columns wrapping at the
            // ends.
            const KivVec3 around = position(ring, column + 1) - position(ring, column - 1);
            // The rim has no ring outside it, so there the difference starts from the rim itself.
            const KivVec3 inward =
                position(ring + 1, column) - position(std::max(ring - 1, 0), column);
            SetSurfaceFrame(m_cSkin.GetVertex(GetVertexIndex(ring, column)),
                            Cross(around.Normalized(), inward.Normalized()), uAxis);
        }
    }

    KivVec3 sum;
    for (int column = 1; column < GetRingSize(); ++column)
    {
        sum += m_cSkin.GetVertex(GetVertexIndex(m_nNumRings - 2, column)).m_vNormal;
    }
    // The centre takes its normal from the ring beside it, whose normals the loop above must have
    // set. A ring of one column adds nothing to the sum, and is kept from dividing by zero.
    const KivVec3 mean = GetRingSize() > 1 ? sum / static_cast<float>(GetRingSize() - 1) : sum;
    SetSurfaceFrame(m_cSkin.GetVertex(GetCenterIndex()), mean, uAxis);
}

void CCap::ApplyBorder()
{
    if (m_fBorder == 0.0f)
    {
        return;
    }

    // A copy, as the loop moves the centre as well and later vertices would otherwise aim at a
    // shifted point. With a border of 0.25, a vertex 4 away from the centre ends up 3 away, before
    // the push.
    const KivVec3 center = m_cSkin.GetVertex(GetCenterIndex()).m_vPosition;
    const KivVec3 push = m_pSpineVertex->m_mFrame[AXIS_OUT] * m_fOffset;
    for (SSkinVertex& vertex : m_cSkin.GetVertices())
    {
        vertex.m_vPosition = LerpVec3(vertex.m_vPosition, center, m_fBorder) + push;
    }
}

void CCap::BuildLip(CSkin& branchSkin) const
{
    if (m_fBorder == 0.0f)
    {
        return;
    }

    const int ringCount = m_pSpineVertex->m_iRingCount;
    // The branch must already hold a second ring of the same size right after its end ring, as
    // this method fills the lip but adds no vertices.
    assert(m_pSpineVertex->m_iRingStart + 2 * ringCount <= branchSkin.GetVertexCount());
    for (int column = 0; column < ringCount; ++column)
    {
        const int barkIndex = m_pSpineVertex->m_iRingStart + column;
        const SSkinVertex& bark = branchSkin.GetVertex(barkIndex);

        // The lip keeps what the branch gave it beyond the rim's shape and the bark's coordinates.
        const SSkinVertex& rim = m_cSkin.GetVertex(GetVertexIndex(0, column));
        SSkinVertex& lip = branchSkin.GetVertex(barkIndex + ringCount);
        lip.m_vPosition = rim.m_vPosition;
        lip.m_vNormal = rim.m_vNormal;
        lip.m_vTangent = rim.m_vTangent;
        lip.m_vBinormal = rim.m_vBinormal;
        lip.m_vWindBranch = rim.m_vWindBranch;
        ClearBlending(lip);
        lip.m_vTexcoord = bark.m_vTexcoord;
        lip.m_vDetailTexcoord = bark.m_vDetailTexcoord;
        // Carries the bark's texture on over the width of the lip, starting from the coordinates
        // just copied.
        ExtendBark(lip, Distance(bark.m_vPosition, lip.m_vPosition));
        // An offset of 0 leaves the cap's normal, and from 1 upward the lip takes on the bark's,
        // which shades the edge as rounded.
        TurnSurfaceFrame(lip, bark.m_vNormal, std::min(m_fOffset, 1.0f));

        branchSkin.GetExtra(barkIndex + ringCount).m_vGrowthVector =
            branchSkin.GetExtra(barkIndex).m_vGrowthVector;
    }
}

void CCap::SetLodPositions(CSkin& branchSkin, bool collapseCap, bool collapseEnd)
{
    const auto set = [this](std::span<SSkinVertex> vertices, bool collapse)
    {
        for (SSkinVertex& vertex : vertices)
        {
            // A collapsed vertex heads for the spine point, and any other for where it already is,
            // so it does not move.
            vertex.m_vLodPosition = collapse ? m_pSpineVertex->m_vPosition : vertex.m_vPosition;
        }
    };

    // Everything from the end ring to the end of the branch skin goes with the end, the lip
    // included. The clamp keeps the start within the vertices, as `subspan` requires. A collapsing
    // end takes the cap along, which would otherwise be left open at its rim.
    const int endRing = Clamp(m_pSpineVertex->m_iRingStart, 0, branchSkin.GetVertexCount());
    set(m_cSkin.GetVertices(), collapseCap || collapseEnd);
    set(branchSkin.GetVertices().subspan(endRing), collapseEnd);
}

void CCap::CollectSamplePoints(SOcclusionSamples& samples) const
{
    // One sample per vertex in skin order. `StoreVertexRecords` takes the results back in the same
    // order, so neither may skip a vertex alone.
    for (const SSkinVertex& vertex : m_cSkin.GetVertices())
    {
        samples.Add(vertex.m_vPosition, vertex.m_vNormal, false);
    }
}

void CCap::StoreVertexRecords(SOcclusionResults& results)
{
    for (SSkinVertexExtra& extra : m_cSkin.GetExtras())
    {
        extra.m_sOcclusion = results.Take();
    }
}

void CCap::SaveXml(KivXMLInterface& xml, const SSkinXmlOptions& options) const
{
    m_cSkin.SaveXml(xml, c_strXmlPrefix, options);
}

void CCap::LoadXml(KivXMLInterface& xml)
{
    // Reads under the prefix that `SaveXml` writes with, so the two must change together.
    m_cSkin.LoadXml(xml, c_strXmlPrefix);
}
