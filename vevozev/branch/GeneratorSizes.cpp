// How large the branches of a generator can get, judged by its properties.

#include "branch/LodBuild.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"

using enum SSpineSlot::E;

float CSpineNode::GetReferenceLength(const CGenerator& generator) const
{
    // Absolute sizing returns the property as it stands. Under Relative the same value serves only
    // as an upper limit, and only when SpineLimitLength is on.
    const float absolute = generator.GetProperty(SpineLength)->GetReal();
    if (generator.GetProperty(SpineLengthStyle)->GetInt() != static_cast<int>(ESizeStyle::Relative))
    {
        return absolute;
    }

    CTreeModel::Generators parents;
    generator.GetModel()->GetLinkSources(&generator, parents);
    // A share needs exactly one length to be a share of, so a generator with no parent, or with
    // several, yields 0.
    if (parents.size() != 1)
    {
        return 0.0f;
    }

    // Recursion climbs the chain of parents through their own templates and ends at a generator
    // that is not Relative or has no single parent. With a parent length of 10 and a percent of
    // 0.5 the result is 5; a SpineLength of -3 with the limit on brings it down to 3, as the sign
    // of the limit is ignored.
    const float parentLength = parents.front()->GetTemplate()->GetReferenceLength(*parents.front());
    const float length =
        std::max(parentLength * generator.GetProperty(SpineLengthPercent)->GetReal(), 0.0f);
    return generator.GetProperty(SpineLimitLength)->GetBool() ? std::min(length, std::abs(absolute))
                                                              : length;
}

void CSpineNode::ResetLodBasisData(CGenerator& generator) const
{
    const auto largest = [&](int slot)
    {
        CSplineProperty& size = *generator.GetCurveProperty(slot);
        // The variance is added in full, whatever its sign, on top of the highest point of the
        // parent curve. A value of 2, a curve maximum of 1.5 and a variance of 0.5 give 3.5.
        return std::min(std::abs(size.GetVariance()) +
                            size.EnsureParentSpline().GetSampleMax() * size.GetValue(),
                        c_fMaxSpineSize);
    };
    const float length = largest(SpineLength);
    const float radius = largest(BranchRadius);
    // The volume leaves out pi because ChooseContents measures a node by the same radius * radius
    // * length, so the factor would cancel in the comparison. Change one formula and the other has
    // to follow.
    generator.SetLodBasis({.m_fVolume = radius * length * radius,
                           .m_fRadius = radius,
                           .m_fFrondArea = length * largest(FrondWidth) * 0.5f,
                           .m_fLength = length});
}

namespace
{

/// What a curve property hands a node at most, within what a spine can be.
float GetLargest(const CGenerator& generator, int slot)
{
    return Clamp(generator.GetCurveProperty(slot)->GetLargestValue(), 0.0f, c_fMaxSpineSize);
}

/// A curve over the levels of detail, at one of them.
float GetLodCurve(const CGenerator& generator, int slot, float level)
{
    return Clamp01(generator.GetCurveProperty(slot)->Evaluate(level, nullptr, true));
}

} // namespace

size_t CSpineNode::WeighChild(const CGenerator& generator, const CNode* parent) const
{
    // What the builders of the paths, rings, caps and fronds count, from the largest values that
    // the generator hands out; a relative ring is taken at a radius of a quarter.
    const float multiplier =
        Clamp(generator.GetProperty(SegmentsMultiplier)->GetReal(), 0.0f, 2.0f);
    const auto style = static_cast<ESegmentStyle>(generator.GetProperty(SegmentsStyle)->GetInt());
    float length = GetLargest(generator, SpineLength);
    if (parent &&
        generator.GetProperty(SpineLengthStyle)->GetInt() == static_cast<int>(ESizeStyle::Relative))
    {
        const float share = GetLargest(generator, SpineLengthPercent);
        // The parent's scale is divided out before the share is taken. A parent 20 long at scale 2
        // with a share of 0.5 gives 5. Without a parent this step is skipped and SpineLength is
        // used even for a Relative style.
        const float relative = share * SafeRatio(parent->GetLength(), parent->GetScale());
        length = generator.GetProperty(SpineLimitLength)->GetBool()
                     ? std::min(relative, length)
                     : std::min(relative, c_fMaxSpineSize);
    }
    // A style without absolute segments grows its count with the length: a setting of 10 on a
    // spine 50 long gives 10 * 50 * 0.04 = 20 segments.
    const float lengthSegments = HasAbsoluteLengthSegments(style)
                                     ? GetLargest(generator, SegmentsLength)
                                     : GetLargest(generator, SegmentsLength) * length * 0.04f;
    const float weldSegments =
        generator.GetProperty(WeldEnabled)->GetBool() ? GetLargest(generator, SegmentsWeld) : 0.0f;
    const float ringSize = GetLargest(generator, SegmentsRadial) + 1.0f;
    const bool hasBranch = generator.GetProperty(GeometryBranch)->GetBool();
    // Caps count only along with the branch, so turning the branch off also takes their vertices
    // out of the sum.
    const bool hasCap = hasBranch && generator.GetProperty(GeometryCap)->GetBool();
    const bool hasFronds = generator.GetProperty(GeometryFrond)->GetBool();
    // Serves as the expected number of forks, hence the limit of 1. A chance of 0.5 makes the
    // factor below 1 + 2 * 0.5 = 2.
    const float forks = std::min(GetLargest(generator, ForkChance), 1.0f);

    // The lower bound of 1 keeps a segment even where a level's curve falls to zero. The vertices
    // around a ring do not pass through it and can shrink to nothing.
    const auto count = [](float value) { return Clamp(value, 1.0f, float(c_iMaxSegmentCount)); };
    const auto skin = [](float vertices) { return std::min(vertices, float(c_iMaxSkinVertices)); };
    const size_t levels = CountLodLevels(*generator.GetModel());
    double vertices = 0.0;
    for (size_t level = 0; level < levels; ++level)
    {
        const float at = GetLevelFraction(level, levels);
        const float scalar = multiplier * GetLodCurve(generator, LodSegmentMultiplier, at);
        // Weld segments are not scaled by the level and count as at least one, even with the weld
        // off. The last 1 is for the ring that closes the row: 20 length segments at a scalar of
        // 0.5 and a curve of 1, without a weld, make 10 + 1 + 1 = 12 rings.
        const float rings =
            count(lengthSegments * scalar * GetLodCurve(generator, LodLengthSegments, at)) +
            count(weldSegments) + 1.0f;
        const float ring = ringSize * scalar * GetLodCurve(generator, LodRadialSegments, at);
        float part = hasBranch ? skin(rings * ring) : 0.0f;
        part += hasCap ? skin(count(GetLargest(generator, SegmentsCap) * scalar) * ring) : 0.0f;
        // One frond is a grid of rings by shape points, one point more than its shape segments,
        // repeated for the number of fronds. The skin limit applies to all of them together, not
        // to one frond.
        part +=
            hasFronds
                ? skin(rings * (count(GetLargest(generator, SegmentsFrondShape) * scalar) + 1.0f) *
                       count(GetLargest(generator, FrondCount)))
                : 0.0f;
        // A fork has a part on either side of the trunk, each as finely cut.
        vertices += double(part) * (1.0 + 2.0 * forks);
    }
    // The spine's points, each about a quarter of a vertex.
    const float accuracy =
        Clamp(generator.GetProperty(SegmentsAccuracy)->GetReal(), 2.0f, float(c_iMaxSegmentCount));
    // Added once after the loop, since the number of spine points does not depend on the level of
    // detail.
    vertices += double(accuracy) * (1.0 + 2.0 * forks) / 4.0;
    return WeighSkinVertices(vertices);
}
