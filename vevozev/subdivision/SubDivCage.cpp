// The quads of a subdivision branch's control cage: the ring rows and the cap at the tip.

#include "model/TreeModel.h"
#include "nodes/TexCoordSettings.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"

#include <cmath>

using enum SSubDivSlot::E;

namespace
{

SCageQuadCorner CornerOf(const SCageVertex& vertex)
{
    return {.m_vPosition = vertex.m_vPosition,
            .m_vDisplacement = vertex.m_vDisplacement,
            .m_fRelaxWeight = vertex.m_fRelaxWeight,
            .m_vBaseUV = vertex.m_vBaseUV,
            .m_vDetailUV = vertex.m_vDetailUV,
            .m_fWindWeight1 = vertex.m_fWindWeight1,
            .m_fWindWeight2 = vertex.m_fWindWeight2};
}

/// One point of the cap, before it becomes the corner of a quad.
struct SCapPoint
{
    KivVec3 m_vPosition;
    float m_fAngle = 0.0f;  ///< About the branch, in radians.
    float m_fLength = 0.0f; ///< Up the lip from the rim.
};

KivVector2 Rotated(KivVector2 point, float radians)
{
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

/// The cap's relief: a displacement texture laid across the cap as a disc.
struct SCapDisplacement
{
    const CTreeModel& m_rModel;
    int m_iSource;
    int m_iMaterial;
    float m_fCoverage;
    float m_fTile;
    KivVector2 m_vOffset;
    float m_fTurn; ///< Radians.

    /// The texture's value at `angle` (radians) about the branch, on the disc's rim.
    float Sample(float angle) const
    {
        const KivVector2 lookup = Rotated(
            KivVector2{std::cos(angle), std::sin(angle)} * (m_fCoverage * m_fTile) + m_vOffset,
            m_fTurn);
        return m_rModel.SampleDisplacement(m_iSource, m_iMaterial, lookup.x, lookup.y);
    }
};

} // namespace

void CSubDivNode::BuildCageQuads()
{
    if (!FindCage() || m_vSegments.empty())
    {
        return;
    }

    const int ring = m_iRingSize;
    const int segmentCount = static_cast<int>(m_vSegments.size());
    m_vCageQuads.clear();
    m_vCageQuads.reserve(static_cast<size_t>(ring) * (segmentCount + 8));
    const KivVec4& wind = m_vSegments.front().m_vWind;
    m_vWindPhases = {wind.x - std::trunc(wind.x), wind.y, wind.z - std::trunc(wind.z), wind.w};

    for (int row = 0; row + 1 < segmentCount; ++row)
    {
        const int lower = row * ring;
        const int upper = lower + ring;
        for (int k = 0; k < ring; ++k)
        {
            SCageQuad& quad = m_vCageQuads.emplace_back();
            quad.m_pOwner = this;
            quad.m_bRingQuad = true;
            const int next = (k + 1) % ring;
            quad.m_aVertices = {upper + next, upper + k, lower + k, lower + next};
            for (int corner = 0; corner < 4; ++corner)
            {
                quad.m_aCorners[corner] = CornerOf(m_vCageVertices[quad.m_aVertices[corner]]);
            }

            // The seam quad takes the texture a full turn on, so that it wraps without a jump back.
            if (next == 0)
            {
                quad.m_aCorners[0].m_vBaseUV.x = m_vSeamVertices[row + 1].m_vBaseUV.x;
                quad.m_aCorners[0].m_vDetailUV.x = m_vSeamVertices[row + 1].m_vDetailUV.x;
                quad.m_aCorners[3].m_vBaseUV.x = m_vSeamVertices[row].m_vBaseUV.x;
                quad.m_aCorners[3].m_vDetailUV.x = m_vSeamVertices[row].m_vDetailUV.x;
            }
        }
    }

    AddJunctionQuads();
    BuildCap();
    if (Value(DetailStart).GetInt() == 1)
    {
        ApplyDetailFromTop();
    }

    if (!m_vCageQuads.empty() && !m_bJunctionFailed)
    {
        FindCage()->AddSubDivNode(*this);
    }
}

void CSubDivNode::BuildCap()
{
    const int ring = m_iRingSize;
    const int segmentCount = static_cast<int>(m_vSegments.size());
    if (segmentCount < 2 || ring < 2)
    {
        return;
    }
    const SSpinePoint& tip = m_vSegments.back();
    const SSpinePoint& belowTip = m_vSegments[segmentCount - 2];
    const KivVec3 tipDirection = (tip.m_vPosition - belowTip.m_vPosition).Normalized();
    const float tipStep = Distance(tip.m_vPosition, belowTip.m_vPosition);
    const float baseVGradient =
        tipStep == 0.0f ? 1.0f : (tip.m_fBaseV - belowTip.m_fBaseV) / tipStep;
    const float detailVGradient =
        tipStep == 0.0f ? 1.0f : (tip.m_fDetailV - belowTip.m_fDetailV) / tipStep;
    const STexCoordSettings detail = GetTexMapping(true);
    const float radius = tip.m_fRingRadius;

    const float border = std::clamp(Value(CapBorder).GetFloat(), 0.0f, 1.0f);
    const float offset = Value(CapOffset).GetFloat();
    const float lip = Value(CapLip).GetFloat() * radius * border;
    const float sharpness = Value(CapLipSharpness).GetFloat();
    const int lipSteps = lip == 0.0f ? 1 : 3;
    const float coverage = std::clamp(Value(CapCoverage).GetFloat(), 0.0f, 1.0f);
    const float textureTurn = Value(CapTextureAngle).GetFloat() * 2.0f * c_fPi;
    const float relax = Value(RelaxScale).GetFloat() * radius * Value(RelaxScale).GetCurveValue(1);
    const float slope = Value(CapSlope).GetFloat();
    const float slopeFacing = Value(CapAngle).GetFloat() * 2.0f * c_fPi;
    const SCapDisplacement relief{.m_rModel = *GetModel(),
                                  .m_iSource = Value(CapDisplacementSource).GetIndex(),
                                  .m_iMaterial = m_iCapMaterial,
                                  .m_fCoverage = coverage,
                                  .m_fTile = Value(CapDisplacementUVTile).GetFloat(),
                                  .m_vOffset = {Value(CapDisplacementUOffset).GetFloat(),
                                                Value(CapDisplacementVOffset).GetFloat()},
                                  .m_fTurn = Value(CapDisplacementAngle).GetFloat() * 2.0f * c_fPi};
    const SNodePropertyValue reliefAmount = Value(CapDisplacementAmount);
    const float reliefDepth = reliefAmount.GetFloat() * radius;
    // Along the tip direction, at `share` of the way from the lip to the apex.
    const auto reliefAt = [&](float angle, float share)
    {
        return tipDirection *
               ((relief.Sample(angle) - 0.5f) * reliefDepth * reliefAmount.GetCurveValue(share));
    };

    // The rim is the top ring; its corners in the last ring row are where the cap begins. Relief
    // and slope move it along the tip, the side facing the cap's angle by the whole slope.
    const int topRing = (segmentCount - 1) * ring;
    const int lastRow = static_cast<int>(m_vCageQuads.size()) - ring;
    std::vector<SCageQuadCorner> rim(ring + 1);
    for (int k = 0; k <= ring; ++k)
    {
        rim[k] = CornerOf(k < ring ? m_vCageVertices[topRing + k] : m_vSeamVertices.back());
        if (k < ring && lastRow >= 0)
        {
            const float angle = 2.0f * c_fPi * static_cast<float>(k) / static_cast<float>(ring);
            const float rise =
                (relief.Sample(angle) - 0.5f) * reliefDepth * reliefAmount.GetCurveValue(0) +
                slope * radius * (1.0f + std::cos(angle - slopeFacing)) * 0.5f;
            // Corner 1 of quad k and corner 0 of the quad before it lie on top-ring vertex k.
            for (const auto& [quad, corner] :
                 {std::pair{lastRow + k, 1}, {lastRow + (k + ring - 1) % ring, 0}})
            {
                SCageQuadCorner& moved = m_vCageQuads[quad].m_aCorners[corner];
                moved.m_vPosition += tipDirection * rise;
                moved.m_vBaseUV.y += rise * baseVGradient;
                moved.m_vDetailUV.y =
                    ClampDetailV(detail, moved.m_vDetailUV.y + rise * detailVGradient);
            }
            const SCageQuadCorner& moved = m_vCageQuads[lastRow + k].m_aCorners[1];
            m_vCageVertices[topRing + k].m_vPosition = moved.m_vPosition;
            m_vCageVertices[topRing + k].m_vBaseUV = moved.m_vBaseUV;
            rim[k].m_vPosition = moved.m_vPosition;
            rim[k].m_vBaseUV.y = moved.m_vBaseUV.y;
            rim[k].m_vDetailUV.y = moved.m_vDetailUV.y;
        }
    }
    // The seam column of the cap is vertex 0 again, as in the seam quad below it: its relief too,
    // so that the two columns weld. Only its u is a full turn on.
    rim[ring].m_vPosition = rim[0].m_vPosition;
    rim[ring].m_vDisplacement = rim[0].m_vDisplacement;
    rim[ring].m_vBaseUV.y = rim[0].m_vBaseUV.y;
    rim[ring].m_vDetailUV.y = rim[0].m_vDetailUV.y;
    m_vCapCentre = {};
    for (int k = 0; k < ring; ++k)
    {
        m_vCapCentre += rim[k].m_vPosition;
    }
    m_vCapCentre = m_vCapCentre / static_cast<float>(ring);
    const KivVec3 apex = m_vCapCentre + tipDirection * (radius * offset);

    // The lip rises, turns inward by the border and settles at the cap's height. Column `ring`
    // repeats column 0 from the same numbers, so the two weld exactly.
    std::vector<std::vector<SCapPoint>> lipRings(lipSteps + 1, std::vector<SCapPoint>(ring + 1));
    for (int r = 0; r <= lipSteps; ++r)
    {
        float share = static_cast<float>(r) / static_cast<float>(lipSteps);
        if (lip > 0.0f && r == 1)
        {
            share *= 1.0f - sharpness;
        }
        if (lip > 0.0f && r == 2)
        {
            share += sharpness * (1.0f - share);
        }
        for (int k = 0; k <= ring; ++k)
        {
            const KivVec3& from = rim[k % ring].m_vPosition;
            SCapPoint& point = lipRings[r][k];
            point.m_vPosition = from + (m_vCapCentre - from) * (share * border) +
                                tipDirection * (share * radius * offset);
            if (r == 1 || r == 2)
            {
                point.m_vPosition += tipDirection * lip;
            }
            if (r == 0)
            {
                point.m_vPosition = from;
            }
            point.m_fAngle = 2.0f * c_fPi * static_cast<float>(k) / static_cast<float>(ring);
            point.m_fLength = r == 0
                                  ? 0.0f
                                  : lipRings[r - 1][k].m_fLength +
                                        Distance(point.m_vPosition, lipRings[r - 1][k].m_vPosition);
        }
    }

    const auto lipCorner = [&](const SCapPoint& point, int column)
    {
        SCageQuadCorner corner = rim[column];
        corner.m_vPosition = point.m_vPosition;
        corner.m_vBaseUV.y += point.m_fLength * baseVGradient;
        corner.m_vDetailUV.y =
            ClampDetailV(detail, tip.m_fDetailV + point.m_fLength * detailVGradient);
        corner.m_fRelaxWeight = relax;
        return corner;
    };
    const auto addQuad = [this](ECagePart part) -> SCageQuad&
    {
        SCageQuad& quad = m_vCageQuads.emplace_back();
        quad.m_pOwner = this;
        quad.m_ePart = part;
        return quad;
    };
    for (int r = 0; r < lipSteps; ++r)
    {
        for (int k = 0; k < ring; ++k)
        {
            SCageQuad& quad = addQuad(ECagePart::Branch);
            quad.m_aCorners = {lipCorner(lipRings[r + 1][k + 1], k + 1),
                               lipCorner(lipRings[r + 1][k], k), lipCorner(lipRings[r][k], k),
                               lipCorner(lipRings[r][k + 1], k + 1)};
        }
    }
    m_iFirstLipQuad = static_cast<int>(m_vCageQuads.size()) - ring;

    // The dome runs on straight lines from the lip's inner edge to the apex.
    const std::vector<SCapPoint>& inner = lipRings.back();
    const int capRings = std::max(1, Value(CapRings).GetIntWithEdit());
    const auto domeCorner = [&](int column, float share)
    {
        const SCapPoint& from = inner[column];
        const KivVector2 around{std::cos(from.m_fAngle), std::sin(from.m_fAngle)};
        const KivVector2 uv = KivVector2{0.5f, 0.5f} +
                              Rotated(around * (coverage * (1.0f - share)), textureTurn) * 0.5f;
        SCageQuadCorner corner;
        corner.m_vPosition = from.m_vPosition + (apex - from.m_vPosition) * share;
        corner.m_vBaseUV = uv;
        corner.m_fRelaxWeight = relax;
        corner.m_fWindWeight1 = rim[0].m_fWindWeight1;
        corner.m_fWindWeight2 = rim[0].m_fWindWeight2;
        // The seam column samples at column 0's angle, so that the two weld with one relief.
        corner.m_vDisplacement = reliefAt(inner[column % ring].m_fAngle, share);
        return corner;
    };
    for (int m = 0; m + 1 < capRings; ++m)
    {
        const float lowerShare = static_cast<float>(m) / static_cast<float>(capRings);
        const float upperShare = static_cast<float>(m + 1) / static_cast<float>(capRings);
        for (int k = 0; k < ring; ++k)
        {
            addQuad(ECagePart::Cap).m_aCorners = {
                domeCorner(k + 1, upperShare), domeCorner(k, upperShare), domeCorner(k, lowerShare),
                domeCorner(k + 1, lowerShare)};
        }
    }

    // Each closing quad spans two columns and meets the others at the apex.
    const float lastShare = static_cast<float>(capRings - 1) / static_cast<float>(capRings);
    // Without dome rings they close the lip, whose corners keep the bark's relief.
    const auto closingCorner = [&](int column)
    {
        SCageQuadCorner corner = domeCorner(column, lastShare);
        if (capRings == 1)
        {
            corner.m_vDisplacement = rim[column].m_vDisplacement;
        }
        return corner;
    };
    for (int column = 0; column + 1 < ring; column += 2)
    {
        SCageQuadCorner top = domeCorner(column, 1.0f);
        top.m_vPosition = apex;
        top.m_vBaseUV = {0.5f, 0.5f};
        top.m_vDisplacement = reliefAt(0.5f, 1.0f);
        addQuad(ECagePart::Cap).m_aCorners = {closingCorner(column + 2), top, closingCorner(column),
                                              closingCorner(column + 1)};
    }
}

void CSubDivNode::ApplyDetailFromTop()
{
    // Measured down each column from the top of the lip, so the layer begins at the tip.
    const STexCoordSettings detail = GetTexMapping(true);
    const float totalLength = m_vSegments.empty() ? 0.0f : m_vSegments.back().m_fCumulativeLength;
    const float perLength = detail.m_bVAbsolute
                                ? (totalLength > 0.0f ? detail.m_fVTile / totalLength : 0.0f)
                                : detail.m_fVTile * c_fVPerLength;
    const float top = 1.0f + detail.m_fVStart;
    const int ring = m_iRingSize;
    std::vector<float> left(ring, 0.0f);
    std::vector<float> right(ring, 0.0f);
    for (int row = m_iFirstLipQuad; row >= 0 && ring > 0; row -= ring)
    {
        for (int k = 0; k < ring && row + k < static_cast<int>(m_vCageQuads.size()); ++k)
        {
            auto& corners = m_vCageQuads[row + k].m_aCorners;
            corners[1].m_vDetailUV.y = top - perLength * left[k];
            corners[0].m_vDetailUV.y = top - perLength * right[k];
            left[k] += Distance(corners[1].m_vPosition, corners[2].m_vPosition);
            right[k] += Distance(corners[0].m_vPosition, corners[3].m_vPosition);
            corners[2].m_vDetailUV.y = top - perLength * left[k];
            corners[3].m_vDetailUV.y = top - perLength * right[k];
            for (SCageQuadCorner& corner : corners)
            {
                corner.m_vDetailUV.y = ClampDetailV(detail, corner.m_vDetailUV.y);
            }
        }
    }
}
