// A subdivision branch's segment spine and the rings of its control cage.

#include "math/Directions.h"
#include "math/KivPlane.h"
#include "math/RandomStream.h"
#include "model/TreeModel.h"
#include "nodes/TexCoordSettings.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"

#include <cmath>

using enum SSubDivSlot::E;

namespace
{

/// Rings of radius zero would weld into single vertices and leave the cage without a surface.
constexpr float c_fMinRingShare = 0.01f;
// The floor on ring radii is the larger of this value and a hundredth of the base radius. A base
// radius of 0.5 gives a floor of 0.005; below a base radius of 0.01 this constant takes over.
constexpr float c_fMinRingRadius = 1e-4f;

// In each pass a frame sees only its direct neighbours, so five passes carry a bend at most five
// segments along the spine.
constexpr int c_iFrameSmoothingPasses = 5;

/// Means of the neighbours' frames, for the inner segments only.
void SmoothFrames(std::vector<SSpinePoint>& segments)
{
    // With fewer than three segments there is no inner one to smooth.
    if (segments.size() < 3)
    {
        return;
    }
    std::vector<KivMatrix3> smoothed(segments.size());
    for (int pass = 0; pass < c_iFrameSmoothingPasses; ++pass)
    {
        // The end frames stay as they are but still pull on their neighbours.
        for (size_t i = 1; i + 1 < segments.size(); ++i)
        {
            // Results go to a separate buffer, so that every segment in a pass reads frames from
            // the pass before and not a mixture of old and new.
            smoothed[i] = LerpFrame(segments[i - 1].m_mFrame, segments[i + 1].m_mFrame, 0.5f);
            // Ring vertices are placed at a frame axis times the radius, so an axis that is not of
            // unit length would change the ring's size.
            smoothed[i].Orthonormalize();
        }
        for (size_t i = 1; i + 1 < segments.size(); ++i)
        {
            segments[i].m_mFrame = smoothed[i];
        }
    }
}

} // namespace

// Returns the node to the state without a cage, so that a compute that stops early leaves no skin
// of the last one behind. The displacements of the hole's rim are not reset here but at the start
// of BuildCageRings.
void CSubDivNode::ClearGeometry()
{
    m_bHasSkin = false;
    m_vSegments.clear();
    m_cBranchSkin.Clear();
    m_cCapSkin.Clear();
    m_vCageQuads.clear();
    m_vCageVertices.clear();
    m_vSeamVertices.clear();
    m_cBounds = {};
}

// Rebuilds everything from the spine points. The steps depend on their order: the rings are set
// around the segments, and the bounding box can be published only after the rings have extended
// it.
void CSubDivNode::ComputeGeometry()
{
    ClearGeometry();
    if (!m_vSpinePoints.empty() && m_bValidPosition)
    {
        const CNode* const parent = GetParentNode();
        m_iBranchMaterial = Value(BranchMaterial).GetAssetChoice();
        // A branch without a material of its own takes the one its parent passes down for the same
        // slot. The choice must be settled before the rings are built, because their displacement
        // noise is sampled by the branch material. Caps follow the same rule.
        if (m_iBranchMaterial == c_iNoAsset && parent)
        {
            m_iBranchMaterial = parent->GetPassMaterialName(BranchMaterial);
        }
        m_iCapMaterial = Value(CapMaterial).GetAssetChoice();
        if (m_iCapMaterial == c_iNoAsset && parent)
        {
            m_iCapMaterial = parent->GetPassMaterialName(CapMaterial);
        }

        BuildSegmentSpine();
        BuildCageRings();
        BuildCageQuads();
        m_bHasSkin = true;
    }
    // Only the rings of a cage have extent; without a cage above, the box stays empty.
    SetBoundingBox(m_cBounds);
}

// Chooses shares of the spine's length at which segments should stand, then interpolates the spine
// points there. Needs at least one spine point, which ComputeGeometry checks before the call.
void CSubDivNode::BuildSegmentSpine()
{
    std::vector<float> samples;
    if (Value(LengthStyle).GetInt() == 1)
    {
        const int count = std::max(2, Value(AbsoluteLength).GetIntWithEdit());
        Value(AbsoluteLength).GetCurveSamples(count, samples);
    }
    else
    {
        const float scale = GetScale();
        // The tree's scale is divided out, so that scaling a tree does not change its segment
        // count. A spine of 100 at scale 2 counts as 50, and a relative length of 5 then asks for
        // 5 * 50 * 0.04 = 10 segments.
        const float unscaled = scale == 0.0f ? 0.0f : m_fSpineLength / scale;
        const float wanted = Value(RelativeLength).GetFloat() * unscaled * 0.04f;
        // The limits are applied while the number is still a float, because converting a float
        // beyond the range of int is undefined.
        const int count = static_cast<int>(std::max(2.0f, std::min(wanted, 100000.0f)));
        Value(RelativeLength).GetCurveSamples(count, samples);
    }

    // On a subdivision parent the first two segments shape the junction's smooth shoulder.
    if (GetParentNode() && GetParentNode()->IsSubDivNode() && m_fSpineLength > 0.0f)
    {
        const float parentRadius = std::max(0.0f, m_fAttachmentRadius);
        const float smooth = std::max(0.0f, Value(Smooth).GetFloat());
        const float high = parentRadius * smooth;
        // The second segment lies at least a twentieth of the parent's radius past the first, so
        // the two stay apart even with a smooth of zero. With a radius of 1, a smooth of 0.5 and a
        // spine of 10, they sit at 0.5 and 1.0, which are shares 0.05 and 0.1.
        const float low = std::max(parentRadius * 2.0f * smooth, high + 0.05f * parentRadius);
        const float highShare = high / m_fSpineLength;
        const float lowShare = low / m_fSpineLength;
        // Regular samples start half a gap beyond the second shoulder segment, in the example at
        // 0.1 + 0.025 = 0.125. Dropping the earlier ones keeps the shares ascending after the
        // insertion and avoids a crowded ring behind the shoulder.
        const float cut = lowShare + (lowShare - highShare) * 0.5f;
        std::erase_if(samples, [cut](float sample) { return sample < cut; });
        samples.insert(samples.begin(), {highShare, lowShare});
    }

    const int last = static_cast<int>(m_vSpinePoints.size()) - 1;
    m_vSegments.assign(samples.size(), {});
    float length = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // The share becomes a fractional index into the spine points. With five points, a sample
        // of 0.6 gives 2.4, a blend of points 2 and 3 by 0.4.
        const float along = std::clamp(samples[i], 0.0f, 1.0f) * static_cast<float>(last);
        const int below = std::min(static_cast<int>(along), last);
        // At the far end both indices are the last point, so the interpolation does not read past
        // the array.
        const int above = std::min(below + 1, last);
        SSpinePoint& segment = m_vSegments[i];
        segment.Interpolate(m_vSpinePoints[below], m_vSpinePoints[above],
                            along - static_cast<float>(below));
        if (i > 0)
        {
            length += Distance(segment.m_vPosition, m_vSegments[i - 1].m_vPosition);
        }
        // This length is summed over straight pieces from the first segment on and starts at 0,
        // while the percent below is the share of the whole spine. On a subdivision parent the
        // first segment therefore has length 0 but usually a percent above 0.
        segment.m_fCumulativeLength = length;
        segment.m_fCumulativePercent = samples[i];
    }
    SmoothFrames(m_vSegments);
    ComputeBranchWind();
}

// Fills the wind vector of the node and of each segment, either from the parent's or with this
// branch's own weight and direction. It runs after the segments are placed, since the sway
// direction is found from them.
void CSubDivNode::ComputeBranchWind()
{
    // Two levels of branches bend in the wind; a branch beyond them moves with its parent.
    constexpr int windLevels = 2;
    const CNode* const parent = GetParentNode();
    const SInheritedWind inherited =
        parent ? parent->GetParentDirectionAt(GetEditedPosition(), static_cast<int>(GetNumber()))
               : SInheritedWind{};
    m_iWindLevel = inherited.m_iLevel;
    // Here the level is passed on without being raised, and every segment gets the same vector, so
    // the branch sways as one with the place it grows from.
    if (!Value(WindApply).GetBool() || m_iWindLevel >= windLevels)
    {
        m_vNodeWind = inherited.m_vecWind;
        for (SSpinePoint& segment : m_vSegments)
        {
            segment.m_vWind = inherited.m_vecWind;
        }
        return;
    }

    ++m_iWindLevel;
    const SNodePropertyValue weight = Value(WindWeight);
    const float amount = weight.GetFloat();
    // Whole turns are dropped, which leaves a magnitude below 1 that fits into the fraction of the
    // packed weight further down.
    const float turns = std::fmod(Value(WindRotation).GetFloat(), 1.0f);
    const float direction = FindSwayDirection(m_vSegments, turns);
    const auto makeWind = [&](float ownWeight)
    {
        // The first level uses x and y. The second keeps the parent's pair there and puts its own
        // into z and w, so that a vertex carries both motions.
        return m_iWindLevel == 1
                   ? KivVec4(ownWeight, direction, 0.0f, 0.0f)
                   : KivVec4(inherited.m_vecWind.x, inherited.m_vecWind.y, ownWeight, direction);
    };
    m_vNodeWind = makeWind(amount);
    for (SSpinePoint& segment : m_vSegments)
    {
        // Thousandths of the weight, and the rotation as the fraction.
        const float share = std::max(weight.GetCurveValue(segment.m_fCumulativePercent), 0.0f);
        // The product is cut to a whole number so that the rotation can sit behind the point. An
        // amount of 0.5 and a share of 0.75 give 375, and a rotation of 0.25 makes 375.25.
        // BuildCageRings truncates and divides by 1000 to get 0.375 back.
        const int thousandths = SaturateToInt(amount * share * 1000.0f);
        segment.m_vWind = makeWind(static_cast<float>(thousandths) + std::abs(turns));
    }
}

// Places one ring of vertices around each segment and gives them texture coordinates, wind
// weights, relax weights and displacement. If the branch grows out of a hole in its parent's cage,
// the ring takes its size and turn from the hole's rim, and the rim gets displacements too.
void CSubDivNode::BuildCageRings()
{
    // Cleared before the early return, so that a branch without a cage keeps no relief from an
    // earlier compute.
    m_vHoleDisplacements.clear();
    if (!FindCage() || m_vSegments.empty())
    {
        return;
    }

    // The count includes the seam vertex, so an odd count means an even ring. A radial value of 6
    // gives 7 and a ring of 6; a value of 5 gives 6, is raised to 7 and ends with the same ring. A
    // failed junction falls back to a ring of 4.
    int around = Value(Radial).GetIntWithEdit() + 1;
    if (m_bJunctionFailed)
    {
        around = 5;
    }
    if (around % 2 == 0)
    {
        ++around;
    }
    if (!m_vHole.empty())
    {
        // The hole has the last word, since each rim vertex needs exactly one vertex of the first
        // ring to face it.
        around = static_cast<int>(m_vHole.size()) + 1;
    }
    m_iRingSize = around - 1;
    const int ring = m_iRingSize;
    const size_t segmentCount = m_vSegments.size();
    // Vertex j of ring i is at i * ring + j. The seam vertices are kept in their own array, so
    // that the cage has no doubled vertices.
    m_vCageVertices.assign(segmentCount * ring, {});
    m_vSeamVertices.assign(segmentCount, {});

    const float scale = GetScale();
    const float unscale = scale == 0.0f ? 0.0f : 1.0f / scale;
    const STexCoordSettings base = GetTexMapping(false);
    const STexCoordSettings detail = GetTexMapping(true);
    // Tiles grow with the square root of the unscaled radius: a radius of 4 at scale 1 gives 2,
    // and a U tile of 1.5 then makes 3 repeats round the branch.
    const float tileSize = std::sqrt(std::max(0.0f, m_fBaseRadius * unscale));
    // Only a whole number of repeats lets the texture meet itself at the seam. A result of zero
    // would stretch one texel round the branch, so it becomes 1.
    m_fBaseUTiles = std::floor((base.m_bUAbsolute ? 1.0f : tileSize) * base.m_fUTile + 0.5f);
    m_fBaseUTiles = m_fBaseUTiles == 0.0f ? 1.0f : m_fBaseUTiles;
    m_fDetailUTiles = (detail.m_bUAbsolute ? 1.0f : tileSize) * detail.m_fUTile;
    // A clamped layer does not repeat round the branch and may keep a fractional count.
    if (!detail.m_bClampU)
    {
        m_fDetailUTiles = std::floor(m_fDetailUTiles + 0.5f);
    }
    // The clamped mapping divides by this number, so it must not be zero.
    m_fDetailUTiles = m_fDetailUTiles == 0.0f ? 1.0f : m_fDetailUTiles;
    // An absolute layer spreads its tiles over the share of the spine, whatever the length;
    // otherwise V follows the length walked so far. The curve acts only in the absolute case.
    const auto alongV = [](const STexCoordSettings& layer, const SSpinePoint& segment, float curve)
    {
        const float v = layer.m_bVAbsolute
                            ? layer.m_fVTile * curve * segment.m_fCumulativePercent
                            : layer.m_fVTile * segment.m_fCumulativeLength * c_fVPerLength;
        return v + layer.m_fVStart;
    };
    const auto detailU = [&](float share, float detailV)
    {
        if (!detail.m_bClampU)
        {
            return detail.m_fUOffset + share * m_fDetailUTiles + detail.m_fTwist * detailV;
        }
        // A clamped layer covers one window of the turn, and stretches its last texel elsewhere.
        const float width = 360.0f / m_fDetailUTiles;
        // One unit of offset is a quarter turn. Four tiles make a window of 90 degrees, and an
        // offset of 1 puts it at 90 to 180.
        float from = detail.m_fUOffset * 90.0f;
        from = from < 0.0f ? 0.0f : std::fmod(from, 360.0f);
        float to = from + width;
        // A window that would run over the seam is pushed back to end at it. With a width of 90, a
        // start of 315 becomes 270.
        if (to > 360.0f)
        {
            from = 360.0f - width;
            to = 360.0f;
        }
        // In the window from 90 to 180, a share of 0.375 is 135 degrees and lands halfway between
        // the left and right clamp values.
        return detail.m_fClampLeft + (detail.m_fClampRight - detail.m_fClampLeft) *
                                         (std::clamp(share * 360.0f, from, to) - from) / width;
    };
    const float relax = Value(RelaxScale).GetFloat();
    const int radiusSlot = Value(RadiusStyle).GetInt() == 0 ? AbsoluteRadius : RelativeRadius;
    const float minRadius = std::max(c_fMinRingRadius, m_fBaseRadius * c_fMinRingShare);

    m_vFlares = BuildFlares(*this, {.m_iSeed = FlareSeed,
                                    .m_iNumber = FlareNumber,
                                    .m_iBalance = FlareBalance,
                                    .m_iWidth = FlareWidth,
                                    .m_iHeight = FlareHeight,
                                    .m_iLength = FlareLength});
    const CTreeModel& model = *GetModel();
    const int noiseSource = Value(BranchDisplacementSource).GetIndex();
    const bool mappedByBase = Value(BranchDisplacementMapping).GetInt() == 0;
    const float noiseAmount = Value(BranchDisplacementAmount).GetFloat();
    const float noiseOffset = Value(BranchDisplacementOffset).GetFloat();
    const float noiseUTile = static_cast<float>(Value(BranchDisplacementUTile).GetIntWithEdit());
    const float noiseVTile = Value(BranchDisplacementVTile).GetFloat();
    const float noiseUOffset = Value(BranchDisplacementUOffset).GetFloat();
    const float noiseVOffset = Value(BranchDisplacementVOffset).GetFloat();
    CRandomStream jitter(0);
    const float pinch = Value(FlarePinch).GetFloat();
    const float flareTwist = Value(FlareTwist).GetFloat();

    const auto ringRadius = [&](float t)
    { return std::max(minRadius, m_fBaseRadius * Value(radiusSlot).GetCurveValue(t)); };
    // The twist is measured against the first ring as it stands, so it already holds whatever
    // roll the first frame has, grown or drawn.
    const float twist = m_vHole.empty()
                            ? 0.0f
                            : ComputeJunctionTwist(ringRadius(m_vSegments[0].m_fCumulativePercent));
    for (size_t i = 0; i < segmentCount; ++i)
    {
        SSpinePoint& segment = m_vSegments[i];
        const float t = segment.m_fCumulativePercent;
        const float radius = ringRadius(t);
        segment.m_fRingRadius = segment.m_fFullRadius = radius;
        segment.m_fBaseV = alongV(base, segment, Value(BaseVTile).GetCurveValue(t));
        segment.m_fDetailV = alongV(detail, segment, 1.0f);
        // Only the vertices get the clamped value; the segment keeps the unclamped one.
        const float clampedDetailV = ClampDetailV(detail, segment.m_fDetailV);
        segment.m_iRingStart = static_cast<int>(i) * ring;
        segment.m_iRingCount = ring;

        // One step more than the ring has vertices: the last, with a share of 1, fills the seam
        // vertex.
        for (int j = 0; j <= ring; ++j)
        {
            const float share = static_cast<float>(j) / static_cast<float>(ring);
            KivMatrix3 turned = segment.m_mFrame;
            turned.RotateZ(share * 360.0f + twist);
            SCageVertex& vertex = j < ring ? m_vCageVertices[i * ring + j] : m_vSeamVertices[i];
            vertex = {};

            // The seam vertex repeats vertex 0 exactly, a full turn on in the texture.
            KivMatrix3 untwisted = segment.m_mFrame;
            untwisted.RotateZ(twist);
            // A turn of 360 degrees can differ from none by rounding, which would open a crack at
            // the seam, so the last step uses the frame without it.
            const KivVec3 up = j < ring ? turned[0] : untwisted[0];
            vertex.m_vPosition = segment.m_vPosition + up * radius;
            // The normal points straight out from the spine and ignores any taper. The floor on
            // the radius keeps the difference from being zero.
            vertex.m_vNormal = (vertex.m_vPosition - segment.m_vPosition).Normalized();
            vertex.m_vBaseUV = {base.m_fUOffset + share * m_fBaseUTiles +
                                    base.m_fTwist * segment.m_fBaseV,
                                segment.m_fBaseV};
            vertex.m_vDetailUV = {detailU(share, clampedDetailV), clampedDetailV};
            // Truncation drops the packed rotation and keeps the thousandths of the weight.
            vertex.m_fWindWeight1 = std::trunc(segment.m_vWind.x) / 1000.0f;
            vertex.m_fWindWeight2 = std::trunc(segment.m_vWind.z) / 1000.0f;

            float flare = 0.0f;
            for (const SFlare& each : m_vFlares)
            {
                flare += EvaluateAngularInfluence(each, share * 2.0f * c_fPi,
                                                  segment.m_fCumulativeLength, Value(FlareLength),
                                                  Value(FlareHeight), pinch, flareTwist * t);
            }
            // The relief is stored beside the position and not added to it, so positions and the
            // bounding box describe the plain cage.
            vertex.m_vDisplacement = vertex.m_vNormal * (radius * flare);

            // Noise along the normal, its direction jittered by a stream that the first sample
            // seeds, so that branches with equal samples jitter alike.
            const KivVector2 lookup =
                mappedByBase
                    ? KivVector2{noiseUTile * vertex.m_vBaseUV.x + noiseUOffset,
                                 vertex.m_vBaseUV.y * noiseVTile - noiseVOffset}
                    : KivVector2{share * noiseUTile + noiseUOffset, noiseVTile * t - noiseVOffset};
            const float sample =
                model.SampleDisplacement(noiseSource, m_iBranchMaterial, lookup.x, lookup.y);
            if (i == 0 && j == 0)
            {
                jitter.Seed(static_cast<uint32_t>(sample * 100000.0f) % 9999u);
            }
            // Without an offset a sample of 0.5 means no relief. A sample of 0.75 with an amount
            // of 0.2, a curve value of 1 and a radius of 2 lifts the vertex by 0.25 * 0.2 * 2 =
            // 0.1.
            const float depth = (sample - 0.5f + noiseOffset) * noiseAmount *
                                Value(BranchDisplacementAmount).GetCurveValue(t) * radius;
            KivVec3 direction = vertex.m_vNormal;
            const float spread = Value(BranchDisplacementDirection).GetFloat() * 2.0f *
                                 Value(BranchDisplacementDirection).GetCurveValue(t);
            // Three draws are taken for each vertex in ring order, the seam included. An added or
            // skipped draw changes the jitter of all later vertices on the branch.
            direction.x += jitter.Range(-spread, spread);
            direction.y += jitter.Range(-spread, spread);
            direction.z += jitter.Range(-spread, spread);
            vertex.m_vDisplacement += direction.Normalized() * depth;

            // Without a hole the weight starts at zero at the foot of the spine and rises quickly:
            // a quarter of the way up the factor is already 0.5. With a hole the first ring has
            // its full weight.
            const float shoulder = m_vHole.empty() ? std::sqrt(t) : 1.0f;
            vertex.m_fRelaxWeight = radius * shoulder * relax * Value(RelaxScale).GetCurveValue(t);
            m_cBounds.Extend(vertex.m_vPosition);
        }
    }

    // The rim of the parent's hole takes this branch's relief as well as the parent's, seen from
    // the first ring, so that the junction is as rough as the bark on both sides of it.
    if (m_vHole.empty())
    {
        return;
    }
    ComputeJunctionTexV(detail);
    const SSpinePoint& first = m_vSegments.front();
    // The rim lies before the first ring, so it samples the noise at the second segment's share
    // mirrored below zero: 0.1 becomes -0.1.
    const float belowFirst = segmentCount > 1 ? -m_vSegments[1].m_fCumulativePercent : 0.0f;
    const float firstAmount = Value(BranchDisplacementAmount).GetCurveValue(0.0f);
    m_vHoleDisplacements.resize(m_vHole.size());
    for (int j = 0; j < ring && j < static_cast<int>(m_vHole.size()); ++j)
    {
        const SCageVertex& vertex = m_vCageVertices[j];
        const float share = static_cast<float>(j) / static_cast<float>(ring);
        const KivVector2 lookup = mappedByBase
                                      ? KivVector2{noiseUTile * vertex.m_vBaseUV.x + noiseUOffset,
                                                   m_fJunctionBaseV * noiseVTile - noiseVOffset}
                                      : KivVector2{share * noiseUTile + noiseUOffset,
                                                   belowFirst * noiseVTile - noiseVOffset};
        const float sample =
            model.SampleDisplacement(noiseSource, m_iBranchMaterial, lookup.x, lookup.y);
        // The rim uses the normals of the first ring, without jitter.
        m_vHoleDisplacements[j] = vertex.m_vNormal * ((sample - 0.5f + noiseOffset) * noiseAmount *
                                                      firstAmount * first.m_fRingRadius);
    }
}

// Builds the first ring as it would stand without a twist, then averages the signed angles between
// its edges and the rim's edges of the same index. The result goes straight into RotateZ with the
// ring's degrees. Needs at least one segment.
float CSubDivNode::ComputeJunctionTwist(float firstRadius) const
{
    // How far the first ring must turn about the branch to face the hole's rim vertex by vertex.
    const SSpinePoint& first = m_vSegments.front();
    const int count = static_cast<int>(m_vHole.size());
    std::vector<KivVec3> ring(count);
    for (int j = 0; j < count; ++j)
    {
        KivMatrix3 turned = first.m_mFrame;
        turned.RotateZ(360.0f * static_cast<float>(j) / static_cast<float>(count));
        ring[j] = first.m_vPosition + turned[0] * firstRadius;
    }
    // Two points or fewer span no plane to compare in.
    if (count < 3)
    {
        return 0.0f;
    }
    // All ring vertices lie on one circle, so the first three give the plane of the whole ring.
    const KivPlane plane =
        MakePlaneFromNormalAndPoint(Cross(ring[1] - ring[0], ring[2] - ring[0]), ring[0]);
    float sum = 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const int next = (j + 1) % count;
        // The rim follows the parent's curved surface. Flattening it into the ring's plane leaves
        // only the turn about the branch to measure.
        const KivVec3 holeEdge = (ProjectPointOnPlane(plane, m_vHole[next].m_vPosition) -
                                  ProjectPointOnPlane(plane, m_vHole[j].m_vPosition))
                                     .Normalized();
        const KivVec3 ringEdge = (ring[next] - ring[j]).Normalized();
        float angle = AngleBetween(holeEdge, ringEdge);
        // The angle itself has no sign; the cross product measured against the branch's own axis
        // supplies it.
        if (Dot(Cross(ringEdge, holeEdge).Normalized(), m_matFrame[1]) < 0.0f)
        {
            angle = -angle;
        }
        sum += angle;
    }
    // The rim's edges seldom turn evenly, so the mean spreads the misfit: angles of 10, 14, 12 and
    // 12 give 12.
    return sum / static_cast<float>(count);
}

// Reads one layer's slots by their distance from its style slot, so reordering those slots would
// silently mix up the values.
STexCoordSettings CSubDivNode::GetTexMapping(bool detail) const
{
    // The slots of the two layers run in the same order from their style on.
    const int first = detail ? DetailStyle : BaseStyle;
    const int style = Value(first).GetInt();
    const float scale = GetScale();
    STexCoordSettings layer{.m_fUTile = Value(first + 1).GetFloat(),
                            .m_bUAbsolute = style == 2 || style == 3,
                            .m_fUOffset = Value(first + 3).GetFloat(),
                            .m_fVTile = Value(first + 2).GetFloat(),
                            .m_bVAbsolute = style == 1 || style == 3,
                            .m_fVStart = -Value(first + 4).GetFloat(),
                            .m_fTwist = Value(first + 5).GetFloat()};
    // Even-numbered nodes twist the other way, so neighbours with successive numbers alternate.
    if (Value(detail ? DetailFlipTwist : BaseFlipTwist).GetBool() && GetNumber() % 2 == 0)
    {
        layer.m_fTwist = -layer.m_fTwist;
    }
    if (!layer.m_bVAbsolute)
    {
        // V follows a length that grows with the tree, so the tile shrinks by the same factor: at
        // scale 2 a tile of 3 becomes 1.5 over twice the length.
        layer.m_fVTile = scale == 0.0f ? 0.0f : layer.m_fVTile / scale;
    }
    if (detail)
    {
        // Style 0 clamps both directions, 1 only U, 2 only V, and other values neither.
        const int clamp = Value(DetailClampStyle).GetInt();
        layer.m_bClampU = clamp == 0 || clamp == 1;
        layer.m_bClampV = clamp == 0 || clamp == 2;
        layer.m_fClampLeft = Value(DetailClampLeft).GetFloat();
        layer.m_fClampRight = Value(DetailClampRight).GetFloat();
        layer.m_fClampBottom = Value(DetailClampBottom).GetFloat();
        layer.m_fClampTop = Value(DetailClampTop).GetFloat();
    }
    return layer;
}

// Maps V from 0 to 1 onto the range from bottom to top and holds the ends beyond it. With 0.2 and
// 0.6, a V of 0.5 gives 0.4 and a V of 3 gives 0.6.
float CSubDivNode::ClampDetailV(const STexCoordSettings& detail, float v)
{
    return detail.m_bClampV ? detail.m_fClampBottom + (detail.m_fClampTop - detail.m_fClampBottom) *
                                                          std::clamp(v, 0.0f, 1.0f)
                            : v;
}
