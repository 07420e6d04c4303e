/*
 * Decides whether the end of a part gets a cap, sets the cap up from the node's properties and
 * later builds it onto the finished rings. `ConfigurePartCap` runs before the normals and faces,
 * since it may add a border ring to the branch skin, and `BuildPartCap` runs after them. Between
 * the two the part owns the cap, and a null pointer means that there is none.
 */
#include "branch/BranchBuilder.h"
#include "branch/RingSampling.h"
#include "nodes/Cap.h"

namespace
{
/// In the units of "Branch:Radius", as the generator's basis is.
float GetEndRadius(const CSpineNode& node, const SSpinePart& part)
{
    const SSpinePoint& end = part.m_vPath.back();
    float nearest = FLT_MAX;
    for (const SSkinVertex& vertex : GetRing(part, end))
    {
        nearest = std::min(nearest, Distance(vertex.m_vPosition, end.m_vPosition));
    }
    // Measured to the nearest vertex of the last ring, then converted by the ratio of the property
    // to the real radius. A property of 0.5, a real radius of 2 and a distance of 1 give 0.25.
    return SafeRatio(node.Value(SSpineSlot::BranchRadius).GetFloat() * nearest, node.GetRadius());
}

bool DeservesCap(const SLodBuild& build, int part)
{
    if (build.m_sLod.IsForked() && part == PART_TRUNK)
    {
        // A forked trunk ends where its forks begin, so it has no open end to close.
        return false;
    }
    const float threshold = build.Value(SSpineSlot::LodCapThreshold).GetFloat();
    const float share = std::max(build.GetLodCurve(SSpineSlot::LodCapThreshold), 0.0f);
    // With a threshold of 0.9, a basis radius of 1 and a share of 1, an end radius of 0.2 earns a
    // cap and 0.05 does not. The comparison is strict, so a share of zero gives no cap for
    // thresholds up to 1.
    return (1.0f - threshold) * build.m_sBasis.m_fRadius <
           share * GetEndRadius(build.m_cNode, build.GetPart(part));
}

/// The centre counts as one.
int CountCapRings(const SLodBuild& build, int ringSize)
{
    const CSpineNode& node = build.m_cNode;
    const SNodePropertyValue segments = node.Value(SSpineSlot::SegmentsCap);

    auto count = static_cast<float>(segments.GetIntWithEdit());
    if (!HasAbsoluteRadialSegments(node.GetChoice<ESegmentStyle>(SSpineSlot::SegmentsStyle)))
    {
        count =
            std::trunc(segments.GetFloat() * SafeRatio(node.GetRadius(), node.GetScale()) * 0.5f);
    }
    // Truncated before the multipliers apply, so the order matters: 5 segments at a curve of 0.5
    // become 2, and a multiplier of 1.5 makes that 3, or 4 with the centre.
    count = std::trunc(count * build.GetLodCurve(SSpineSlot::LodCapRings));
    count = node.Value(SSpineSlot::SegmentsMultiplier).GetFloat() * count *
            build.GetLodCurve(SSpineSlot::LodSegmentMultiplier);
    // The upper limit keeps the rings within the vertices a skin can hold, and needs a `ringSize`
    // above zero. The centre is added after the clamp, so the result is at least 2.
    return Clamp(SaturateToInt(count), 1, c_iMaxSkinVertices / ringSize) + 1;
}

/// The right fork's cap is varied by chance, or both forks would have broken off alike.
void OrientCap(const CSpineNode& node, int part, CCap& cap)
{
    const float variance =
        part == PART_RIGHT ? node.Value(SSpineSlot::ForkCapVariance).GetFloat() : 0.0f;
    // Seeded from the node, so a rebuild with the same seed repeats the same cap. The order of the
    // draws below is part of the result: moving one changes the values that later ones get.
    CRandomStream random(node.GetSeedValue(SSpineSlot::ForkSeed));
    const auto drawVaried = [&](int slot)
    { return node.Value(slot).GetFloat() + random.SignedUnit() * variance; };

    cap.m_fAngle = drawVaried(SSpineSlot::CapAngle) * c_fTwoPi;
    const float slope = node.Value(SSpineSlot::CapSlope).GetFloat();
    // Without variance the slope stays as set. At a variance of 1, a slope of 0.4 lands between
    // -0.4 and 0.4.
    cap.m_fSlope = Lerp(slope, slope * random.SignedUnit(), variance);

    const float reliefAngle = drawVaried(SSpineSlot::CapDisplacementAngle);
    const float vOffset = drawVaried(SSpineSlot::CapDisplacementVOffset);
    const float uOffset = drawVaried(SSpineSlot::CapDisplacementUOffset);
    cap.SetDisplacementMapping(
        uOffset, vOffset, node.Value(SSpineSlot::CapDisplacementUVTile).GetFloat(), reliefAngle);
}

void SetUpCap(const SLodBuild& build, int partIndex, CCap& cap)
{
    const CSpineNode& node = build.m_cNode;
    const SSpinePart& part = build.GetPart(partIndex);
    // A fork's length reference includes the trunk beneath it: a fork of 3 on a trunk of 5 uses 8.
    const float lengthBelow = partIndex == PART_TRUNK ? 0.0f : build.m_sLod.GetTrunk().m_fLength;

    // Points into the part's path, which must not be reallocated while the cap still uses it.
    cap.m_pSpineVertex = &part.m_vPath.back();
    cap.m_nNumRings = CountCapRings(build, part.m_vPath.back().m_iRingCount);
    cap.m_fScale = node.GetScale();
    cap.m_fTextureScale = node.Value(SSpineSlot::CapScale).GetFloat();
    cap.m_fBorder = node.Value(SSpineSlot::CapBorder).GetFloat();
    cap.m_fOffset = node.Value(SSpineSlot::CapOffset).GetFloat() * node.GetScale();
    cap.m_sDisplacementAmount = node.Value(SSpineSlot::CapDisplacementAmount);
    OrientCap(node, partIndex, cap);

    cap.m_sBaseTexCoordSettings = node.GetBaseTexCoordSettings();
    cap.m_sDetailTexCoordSettings = node.GetDetailTexCoordSettings();
    cap.m_fLengthReference = part.m_fLength + lengthBelow;
    cap.m_fVPerLength = c_fVPerLength;
}
} // namespace

bool HasCapBorder(const SSpinePart& part)
{
    return part.m_pCap && part.m_pCap->m_fBorder != 0.0f;
}

void ConfigurePartCap(const SLodBuild& build, int partIndex)
{
    SSpinePart& part = build.GetPart(partIndex);
    if (!build.Value(SSpineSlot::GeometryCap).GetBool())
    {
        part.m_pCap.reset();
        return;
    }

    if (DeservesCap(build, partIndex))
    {
        // A cap from an earlier run is kept and set up afresh, so a new setting belongs in
        // `SetUpCap` to avoid going stale.
        if (!part.m_pCap)
        {
            part.m_pCap = std::make_unique<CCap>();
        }
        SetUpCap(build, partIndex, *part.m_pCap);
    }
    else
    {
        part.m_pCap.reset();
    }

    // The border is a ring of its own behind the last one. Only now is it known whether there is
    // one, so the skin is given its room now rather than laid out with room that most do not use.
    if (HasCapBorder(part))
    {
        part.m_pBranchSkin->AddVertices(part.m_vPath.back().m_iRingCount);
    }
}

void BuildPartCap(const SLodBuild& build, int partIndex)
{
    const CSpineNode& node = build.m_cNode;
    SSpinePart& part = build.GetPart(partIndex);
    // `ConfigurePartCap` has left this null where caps are off or the end is too thin.
    if (!part.m_pCap)
    {
        return;
    }
    part.m_pCap->Build(*part.m_pBranchSkin, *node.GetModel(),
                       node.Value(SSpineSlot::CapDisplacementSource).GetIndex(),
                       node.GetMaterials().m_iCap, node.GetGrowth().m_fScalar);
    part.m_pCap->GetSkin().ExpandBounds(build.m_cBounds);
    part.m_pCap->GetSkin().SetAnchor(node.GetOrigin(), false);
}
