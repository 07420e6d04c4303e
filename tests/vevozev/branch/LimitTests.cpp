/*
 * Drives the numeric properties of a branch to the ends of their ranges and checks that the
 * geometry stays usable. The fixture builds a trunk, a branch and a twig on that branch, and
 * switches on many features of the branch at once so that they act together. Its parameter picks
 * one of three setups. The test walks through the property records of the spine class, sets one
 * value at a time on the branch, recomputes, and examines the skins of branch and twig before it
 * restores the usual value.
 */
#include "tests/vevozev/branch/GeometryFixture.h"

namespace
{
/// Counts go up to 100000, which is sound but slow to build.
constexpr float c_fLargeCount = 2000.0f;

// Sound means that every float of every vertex is finite and every triangle and quad index names
// an existing vertex. No skin at all counts as sound, since a part may lack fronds or end without
// a skin after an extreme value.
bool IsSound(const CSkin* skin)
{
    if (!skin)
    {
        return true;
    }
    const auto isFinite = [](const SSkinVertex& vertex)
    {
        using Floats = std::array<float, sizeof(SSkinVertex) / sizeof(float)>;
        // Views the whole vertex as floats, so new float members are checked without a change
        // here. A member of another type would be read as a float too and make the result
        // meaningless.
        return std::ranges::all_of(std::bit_cast<Floats>(vertex),
                                   [](float value) { return std::isfinite(value); });
    };
    const auto isVertex = [&](int index) { return index >= 0 && index < skin->GetVertexCount(); };
    return std::ranges::all_of(skin->GetVertices(), isFinite) &&
           std::ranges::all_of(skin->GetIndices(), isVertex) &&
           std::ranges::all_of(skin->GetQuadIndices(), isVertex);
}

// Goes through all levels and parts, as a fault may show up in a coarse level or in one fork
// alone.
bool IsSound(const CSpineNode& node)
{
    for (const SSpineLod& lod : node.GetLods())
    {
        for (const SSpinePart& part : lod.m_vParts)
        {
            if (!IsSound(part.m_pBranchSkin.get()) || !IsSound(part.GetFrondGeometry()) ||
                (part.m_pCap && !IsSound(&part.m_pCap->GetSkin())))
            {
                return false;
            }
        }
    }
    return true;
}

// Setups that each lead through other code: a fork with two levels, relative segments with quads
// and a frond mesh, and a branch caught in the middle of its growth.
enum class EVariant
{
    Forked,
    RelativeWithMesh,
    Growing
};

/// A welded branch with all kinds of geometry, between a trunk and a welded twig.
class Limits : public CSpineGeometryTest, public testing::WithParamInterface<EVariant>
{
protected:
    Limits()
    {
        // Each radius is smaller than that of the parent, as a branch wider than its parent isn't
        // welded and the welds would go untested.
        SetConstant(m_cTrunk, "Branch:Radius", 1.0f);
        SetConstant(m_cBranch, "Branch:Radius", 0.25f);
        Set(m_cTwig, "Branch:Radius", 0.05f);
        for (const char* name : {"Geometry Types:Cap", "Geometry Types:Frond", "Spine:Perturbance",
                                 "Branch:Welding:Enabled", "Wind:Apply"})
        {
            Set(m_cBranch, name, true);
        }
        Set(m_cTwig, "Branch:Welding:Enabled", true);
        Set(m_cBranch, "Displacement:Branch:Source", c_iNoiseDisplacement);
        Set(m_cBranch, "Displacement:Frond:Source", c_iNoiseDisplacement);
        for (const char* name : {"Displacement:Branch:Amount", "Displacement:Branch:Jaggedness",
                                 "Displacement:Frond:Amount", "Branch:Cap:Border"})
        {
            Set(m_cBranch, name, 0.2f);
        }
        Set(m_cBranch, "Branch:Flares:Number", 2.0f);
        Set(m_cBranch, "Branch:Flares:Height", 0.2f);
        Set(m_cBranch, "Frond:Count", 2.0f);
        ApplyVariant();
    }

    void ApplyVariant()
    {
        // The parameter can be read during construction, because the test framework sets it before
        // it creates the fixture.
        switch (GetParam())
        {
        case EVariant::Forked:
            Set(m_cBranch, "Bifurcation:Chance", 1.0f);
            SetLevelCount(2);
            break;
        case EVariant::RelativeWithMesh:
            Set(m_cBranch, "Segments:Style", static_cast<int>(ESegmentStyle::Relative));
            m_cModel.SetBranchQuads(true);
            GrowWithFrondMesh(m_cBranch, AddTentMesh());
            break;
        case EVariant::Growing:
            Set(m_cBranch, "Branch:Welding:Style", static_cast<int>(EWeldStyle::GrowthFriendly));
            Set(m_cBranch, "Geometry Types:Leaf style fronds", true);
            SetGrowthFrame(250);
            break;
        }
    }

    bool ComputesSoundly()
    {
        Compute();
        const auto isSound = [](const CNode* node)
        { return IsSound(static_cast<const CSpineNode&>(*node)); };
        // The twig is checked too because its weld is built on the branch's skin, so bad numbers
        // there can spread to it. The trunk keeps its settings and is left out.
        return std::ranges::all_of(m_cBranch.GetNodes(), isSound) &&
               std::ranges::all_of(m_cTwig.GetNodes(), isSound);
    }

    // Members are initialized in this order, so each parent exists before its child is added.
    CGenerator& m_cTrunk = AddPlain(Tree());
    CGenerator& m_cBranch = AddPlainSideBranch(m_cTrunk);
    CGenerator& m_cTwig = AddPlainSideBranch(m_cBranch);
};
} // namespace

TEST_P(Limits, NoNumberAtEitherEndOfItsRangeBreaksTheGeometry)
{
    // Relative segments turn any size into a count.
    const float huge = GetParam() == EVariant::RelativeWithMesh ? c_fLargeCount : FLT_MAX;

    // A branch without nodes or skins would pass every check below, so the test first makes sure
    // that there is something to examine.
    ASSERT_TRUE(Grow(m_cBranch).HasSkin());
    for (const SPropertyRecord& record : CSpineNode::GetSpineClass().GetRecords())
    {
        const bool isCurve = m_cBranch.GetCurveProperty(record.m_iSlot) != nullptr;
        const auto choices = static_cast<float>(record.m_vChoices.size());
        // Leaves out switches, texts and other records without a numeric range to try. The
        // accuracy slot is named because it is neither a curve, a real number nor a choice, yet
        // its ends matter.
        if (!isCurve && record.m_eKind != KPT_REAL && choices == 0.0f &&
            record.m_iSlot != SSpineSlot::SegmentsAccuracy)
        {
            continue;
        }
        const KivProperty& property = Property(m_cBranch, record.m_strName);
        const bool isInteger = !isCurve && record.m_eKind == KPT_INTEGER;
        // Kept so that the value can be put back after the loop. Each property is then tried
        // against the normal setup and not on top of earlier extremes.
        const float usual = isInteger ? property.GetInt() : property.GetReal();
        const auto set = [&](float value) {
            Set(m_cBranch, record.m_strName,
                isInteger ? KivVariant(static_cast<int>(value)) : value);
        };

        // A maximum of 100000 becomes 2000, and a maximum of 1 stays 1. An unlimited one is tried
        // at FLT_MAX, except with relative segments, where it is held to 2000 too.
        const float most =
            std::min(record.m_fMax, record.m_fMax == 100000.0f ? c_fLargeCount : huge);
        // A document may hold any number for a choice.
        const std::vector<float> values =
            choices > 0.0f ? std::vector{-1.0f, 0.0f, choices - 1.0f, choices}
                           : std::vector{std::max(record.m_fMin, -huge), 0.0f, most};
        // For three choices the values are -1, 0, 2 and 3, which is one step outside at both ends.
        for (const float value : values)
        {
            set(value);
            EXPECT_TRUE(ComputesSoundly()) << record.m_strName << " at " << value;
        }
        set(usual);
    }
}

INSTANTIATE_TEST_SUITE_P(Branch, Limits,
                         testing::Values(EVariant::Forked, EVariant::RelativeWithMesh,
                                         EVariant::Growing));
