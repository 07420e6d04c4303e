/*
 * Checks the places where skins meet: the crotch where a trunk splits into two forks, and the base
 * of a side branch that is welded onto its parent's bark. The fixture owns one plain trunk. A test
 * sets properties on its generator, grows it, and then reads path points, skin vertices or caps
 * from the finest level of the node. Fork tests compare ring vertices by index, as trunk and forks
 * share the points of the joint. Weld tests shoot rays from the branch's base ring at the trunk's
 * skin and read the blend coordinates stored in the vertices.
 */
#include "assets/Assets.h"
#include "tests/vevozev/branch/GeometryFixture.h"

#include <map>

namespace
{
/// The edges that only one triangle has, when vertices at one place count as one.
int CountOpenEdges(const CSpineNode& node)
{
    using Point = std::array<float, 3>;
    // The key holds the two ends in sorted order, so both triangles at an edge reach the same
    // entry whichever way they run along it.
    std::map<std::pair<Point, Point>, int> balance;
    for (const SSpinePart& part : node.GetLods().front().m_vParts)
    {
        const CSkin& skin = *part.m_pBranchSkin;
        // Positions are compared bit for bit, without a tolerance. Vertices that should close a
        // seam must therefore come out exactly equal, not just near each other.
        const auto corner = [&](int i)
        { return std::bit_cast<Point>(skin.GetVertex(skin.GetIndex(i)).m_vPosition); };
        for (int i = 0; i < skin.GetIndexCount(); ++i)
        {
            const Point from = corner(i);
            // Wraps within the triangle: for i = 3, 4, 5 the next corners are 4, 5, 3.
            const Point to = corner(i % 3 == 2 ? i - 2 : i + 1);
            // Adds 1 for one direction and takes 1 away for the other. Two neighbours with
            // matching winding cancel out, two with opposed winding leave 2 or -2, and an edge
            // without length adds 0, so rings that shrink to a point leave nothing open.
            balance[std::minmax(from, to)] += (from < to) - (to < from);
        }
    }
    return std::ranges::count_if(balance, [](const auto& edge) { return edge.second != 0; });
}

float DistanceToBark(const CSpineNode& node, const SSkinVertex& vertex)
{
    // Stays at FLT_MAX when no part is hit, so a vertex that misses the bark fails any sensible
    // limit.
    float nearest = FLT_MAX;
    // Takes the nearest hit over trunk and forks, as the vertex may stand on any of them.
    for (const SSpinePart& part : node.GetLods().front().m_vParts)
    {
        SSkinHit hit;
        // Starts slightly outside along the normal, since a ray that began exactly on the bark
        // could miss it.
        const KivRay inward{vertex.m_vPosition + vertex.m_vNormal * 0.01f, -vertex.m_vNormal};
        if (part.m_pBranchSkin->IntersectRay(inward, hit))
        {
            nearest = std::min(nearest, Distance(hit.m_sVertex.m_vPosition, vertex.m_vPosition));
        }
    }
    return nearest;
}

class Joints : public CSpineGeometryTest
{
protected:
    void Fork()
    {
        SetConstant(m_cTrunk, "Bifurcation:Chance", 1.0f);
        Set(m_cTrunk, "Segments:Length", 10.0f);
    }

    CGenerator& AddWeldedBranch()
    {
        CGenerator& branch = AddPlainSideBranch(m_cTrunk);
        Set(branch, "Branch:Radius", 0.1f);
        Set(branch, "Branch:Welding:Enabled", true);
        return branch;
    }

    // The weight is the expected share of the branch's own bark at its base: 0 where it takes over
    // the parent's bark completely, 1 where nothing is blended. A failed assertion leaves this
    // helper alone, and the calling test goes on.
    void ExpectBaseOnTrunk(const CSpineNode& branch, float weight)
    {
        ASSERT_TRUE(branch.GetLods().front().m_bWelded);
        for (const SSkinVertex& vertex : Ring(Part(branch), 0))
        {
            EXPECT_LT(DistanceToBark(Node<CSpineNode>(m_cTrunk), vertex), 0.001f);
            EXPECT_EQ(vertex.m_vBranchBlendTexcoord.z, weight);
        }
    }

    CGenerator& m_cTrunk = AddPlain(Tree());
};
} // namespace

// Three sides are the fewest that enclose a volume, 8 and 21 add an even and an odd count, and the
// decaying profile varies the count along the branch. Displacement is on because it could tear
// apart vertices that share a place but not a normal.
TEST_F(Joints, ForkIsOneClosedSurface)
{
    Fork();
    Set(m_cTrunk, "Displacement:Branch:Source", c_iNoiseDisplacement);
    Set(m_cTrunk, "Displacement:Branch:Amount", 0.2f);
    for (const KivCurvePreset sizes : {KivCurvePreset::Max, KivCurvePreset::LinearDecay})
    {
        for (const float radial : {3.0f, 8.0f, 21.0f})
        {
            SCOPED_TRACE(radial);
            Curve(m_cTrunk, "Segments:Radial").SetProfileSpline(sizes);
            Set(m_cTrunk, "Segments:Radial", radial);
            const CSpineNode& node = Grow(m_cTrunk);
            ASSERT_TRUE(node.IsBifurcated());
            // The trunk's base ring is the one opening that is allowed. Its last vertex repeats
            // the first at the texture seam, so a ring of 9 vertices has 8 open edges.
            EXPECT_EQ(CountOpenEdges(node), std::ssize(Ring(Part(node), 0)) - 1);
        }
    }
}

TEST_F(Joints, ForksCarryOnTheTrunksBarkAndArchOverTheCrotch)
{
    Fork();
    const CSpineNode& node = Grow(m_cTrunk);
    const std::span<const SSkinVertex> trunk = Ring(Part(node), -1);
    const std::span<const SSkinVertex> left = Ring(Part(node, PART_LEFT), 0);
    const std::span<const SSkinVertex> right = Ring(Part(node, PART_RIGHT), 0);
    for (size_t i = 0; i < trunk.size(); ++i)
    {
        // The trunk's last ring is shared out: vertices 0 to 3 carry on in the right fork and the
        // others in the left one. Texture coordinates and normals must match as well, or the joint
        // would show as a line in the bark.
        const SSkinVertex& onFork = i < 4 ? right[i] : left[i];
        EXPECT_TRUE(IsNear(onFork.m_vPosition, trunk[i].m_vPosition, 1e-5f)) << i;
        EXPECT_EQ(onFork.m_vTexcoord, trunk[i].m_vTexcoord);
        EXPECT_EQ(onFork.m_vNormal, trunk[i].m_vNormal);
    }
    // The first vertices of the left fork's ring run over the web instead of the trunk's bark.
    // They climb from vertex 0 to the top at vertex 2, where the normal points almost straight up.
    EXPECT_GT(left[2].m_vPosition.z, left[1].m_vPosition.z);
    EXPECT_GT(left[1].m_vPosition.z, left[0].m_vPosition.z);
    EXPECT_GT(left[2].m_vNormal.z, 0.9f);
    for (const SSpinePart& part : node.GetLods().front().m_vParts)
    {
        EXPECT_TRUE(FacesFollowNormals(*part.m_pBranchSkin));
    }

    const SSpinePoint& onLeft = Part(node, PART_LEFT).m_vPath[1];
    // The fork goes on with the taper of the whole branch, scaled by 0.85, and doesn't start a new
    // one: at 0.6 of the length the radius is 0.85 * 0.4 = 0.34.
    EXPECT_NEAR(onLeft.m_fRingRadius, 0.85f * (1.0f - onLeft.m_fCumulativePercent), 0.002f);
}

// The web arches over the crotch, but across the fork its vertices go from one side of the trunk
// to the other: evenly when it is thin, gathered at both sides when it is thick.
TEST_F(Joints, AThickWebGathersAtTheSidesOfTheCrotch)
{
    Fork();
    Set(m_cTrunk, "Segments:Radial", 12.0f);
    for (const float thickness : {0.0f, 1.0f})
    {
        SCOPED_TRACE(thickness);
        Set(m_cTrunk, "Bifurcation:Web:Thickness", thickness);
        const CSpineNode& node = Grow(m_cTrunk);
        const std::span<const SSkinVertex> trunk = Ring(Part(node), -1);
        const std::span<const SSkinVertex> left = Ring(Part(node, PART_LEFT), 0);
        const std::span<const SSkinVertex> right = Ring(Part(node, PART_RIGHT), 0);
        const int half = static_cast<int>(trunk.size()) / 2;
        ASSERT_EQ(half, 6);
        // Vertices 0 and half are the two ends of the crotch, where the web meets the bark on
        // either side.
        const KivVec3& from = trunk[0].m_vPosition;
        const KivVec3& to = trunk[half].m_vPosition;

        for (int j = 1; j < half; ++j)
        {
            const KivVec3& onWeb = left[j].m_vPosition;
            // Both forks use the same web points but go round them in opposite directions. With 13
            // vertices in a ring, left[1] is right[11].
            EXPECT_EQ(onWeb, right[trunk.size() - 1 - j].m_vPosition);
            // Projects the point onto the line between the ends, which gives 0 at the first side
            // and 1 at the other and ignores the height of the arch.
            const float across = Dot(onWeb - from, to - from) / DistanceSquared(from, to);
            const float even = static_cast<float>(j) / static_cast<float>(half);
            if (thickness == 0.0f)
            {
                EXPECT_NEAR(across, even, 1e-4f) << j;
            }
            else if (j != half / 2)
            {
                // For j = 1 the even place is 1/6, which is 0.333 from the middle, so the vertex
                // has to lie below 0.117 or above 0.883. The middle vertex is left out, as it has
                // no side to move to.
                EXPECT_GT(std::abs(across - 0.5f), std::abs(even - 0.5f) + 0.05f) << j;
            }
        }
    }
}

TEST_F(Joints, AThinnerForkRepeatsItsBarkMoreOften)
{
    Fork();
    Set(m_cTrunk, "Bifurcation:Left radius scale", 0.5f);
    const CSpineNode& node = Grow(m_cTrunk);
    const auto measure = [&](int part)
    {
        const std::vector<SSpinePoint>& path = Part(node, part).m_vPath;
        EXPECT_GE(path.size(), 3u);
        // Measures from point 1 on, past the ring that is shared with the trunk. The expectation
        // above doesn't end the lambda, so at() guards against a path that is too short.
        const float vPerLength = (path.at(2).m_fBaseV - path[1].m_fBaseV) /
                                 (path[2].m_fCumulativeLength - path[1].m_fCumulativeLength);
        return std::pair(path[1].m_fRingRadius, vPerLength);
    };
    const auto [leftRadius, leftV] = measure(PART_LEFT);
    const auto [rightRadius, rightV] = measure(PART_RIGHT);
    EXPECT_NEAR(leftRadius, 0.5f * rightRadius, 1e-5f);
    // Half the radius is half the way around, so the bark has to repeat twice as often along the
    // fork to keep its proportions.
    EXPECT_NEAR(leftV, 2.0f * rightV, 1e-3f * rightV);
}

TEST_F(Joints, SpreadDrawsTheTrunksLastRingTowardsTheForks)
{
    Fork();
    for (const float spread : {0.0f, 1.0f})
    {
        SCOPED_TRACE(spread);
        Set(m_cTrunk, "Bifurcation:Web:Spread", spread);
        const SSpinePart& trunk = Part(Grow(m_cTrunk));
        const SSpinePoint& end = trunk.m_vPath.back();
        const std::span<const SSkinVertex> ring = Ring(trunk, -1);
        const auto offRing = [&](size_t i)
        { return std::abs(Distance(ring[i].m_vPosition, end.m_vPosition) - end.m_fRingRadius); };

        const size_t half = ring.size() / 2;
        EXPECT_LT(offRing(0), 1e-4f);
        EXPECT_LT(offRing(half), 1e-4f);
        // These are the vertices halfway between the ends of the crotch, one towards each fork: 2
        // and 6 in a ring of 9. The comparison works both ways, so without spread they have to
        // stay on the circle.
        for (const size_t i : {half / 2, half + half / 2})
        {
            EXPECT_EQ(offRing(i) > 0.01f, spread > 0.0f) << i;
        }
    }
}

TEST_F(Joints, EachForkHasACapOfItsOwnShape)
{
    Fork();
    // A constant radius keeps the tips wide, so that there is an end to put a cap on.
    SetConstant(m_cTrunk, "Branch:Radius", 1.0f);
    Set(m_cTrunk, "Geometry Types:Cap", true);
    const CSpineNode& node = Grow(m_cTrunk);
    // The trunk part ends in the forks and has no open end to close.
    EXPECT_FALSE(Part(node).m_pCap);
    ASSERT_TRUE(Part(node, PART_LEFT).m_pCap && Part(node, PART_RIGHT).m_pCap);
    EXPECT_EQ(Part(node, PART_LEFT).m_pCap->m_fSlope, 0.5f);
    EXPECT_NE(Part(node, PART_RIGHT).m_pCap->m_fSlope, 0.5f);
}

TEST_F(Joints, WeldSitsOnTheParentAndFadesFromItsBark)
{
    CGenerator& generator = AddWeldedBranch();
    Set(generator, "Displacement:Branch:Amount", 0.2f);
    for (const EWeldStyle style : {EWeldStyle::Classic, EWeldStyle::GrowthFriendly})
    {
        Set(generator, "Branch:Welding:Style", static_cast<int>(style));
        Set(generator, "Branch:Welding:Ratio", 1.5f);
        const CSpineNode& branch = Grow(generator);
        ExpectBaseOnTrunk(branch, 0.0f);
        EXPECT_NEAR(Ring(Part(branch), 0)[0].m_vBranchBlendTexcoord.y, 0.75f, 0.03f);
        EXPECT_FALSE(Ring(Part(branch), -1)[0].IsBlended());
        // The path doesn't begin at the spine's origin inside the trunk, but about 0.48 further
        // along, where the weld leaves the bark.
        EXPECT_NEAR(Part(branch).m_vPath[0].m_fCumulativeLength, 0.48f, 0.04f);
    }
}

TEST_F(Joints, WeldsAllAroundNeverRunBackOverTheParentsSeam)
{
    CGenerator& generator = SetCount(AddWeldedBranch(), 1);
    CSpineNode& branch = Grow(generator);
    for (int step = 0; step < 16; ++step)
    {
        // Sixteen steps take the branch once around the trunk, so some of them put its base across
        // the seam of the parent's texture.
        branch.SetRoll(step / 16.0f);
        branch.MarkDirty();
        Compute();
        const auto blendU = [](const SSkinVertex& vertex)
        { return vertex.m_vBranchBlendTexcoord.x; };
        const auto [low, high] = std::ranges::minmax(Ring(Part(branch), 0), {}, blendU);
        EXPECT_GT(blendU(high) - blendU(low), 0.01f) << step;
        // A base across the seam has to run on past it, say from 0.98 to 1.03. If it wrapped to
        // 0.03 instead, the spread would be 0.95 and the whole bark would be squeezed into the
        // weld. The lower limit rules out a ring whose vertices all got the same coordinate.
        EXPECT_LT(blendU(high) - blendU(low), 0.2f) << step;
    }
}

TEST_F(Joints, WeldFindsTheForkThatItStandsOn)
{
    Fork();
    CGenerator& generator = AddWeldedBranch();
    // First and last at one place put both branches at 0.65 of the trunk, above the split, so the
    // bark they weld to belongs to a fork and not to the trunk part.
    SetConstant(generator, "Generation:Last", 0.65f);
    SetConstant(generator, "Generation:First", 0.65f);
    SetCount(generator, 2);
    Compute();
    ExpectBaseOnTrunk(Node<CSpineNode>(generator, 0), 0.0f);
    ExpectBaseOnTrunk(Node<CSpineNode>(generator, 1), 0.0f);
}

TEST_F(Joints, AnotherMaterialIsBlendedOnlyByForce)
{
    CGenerator& generator = AddWeldedBranch();
    constexpr int material = 7;
    m_cModel.GetAssets().AddMaterial("Other bark", material);
    m_cModel.OnMaterialsChanged();
    // The member is set on a node that has been grown already, so the branch has to grow again
    // before the new material shows in its skin.
    Grow(generator).SetNodePropertyMember(material, SSpineSlot::MaterialsBranch);
    ExpectBaseOnTrunk(Grow(generator), 1.0f);
    EXPECT_FALSE(Part(Grow(generator)).m_pBranchSkin->HasPartialTriangles());

    Set(generator, "Branch:Welding:Intersection Blending:Style",
        static_cast<int>(EWeldBlendStyle::Force));
    ExpectBaseOnTrunk(Grow(generator), 0.0f);
}

TEST_F(Joints, BranchWiderThanItsParentStaysUnwelded)
{
    CGenerator& generator = AddWeldedBranch();
    Set(generator, "Branch:Clamp radius", false);
    // With the clamp off, the branch really becomes wider than the trunk. Its base ring then can't
    // fit on the bark, and the weld is dropped although it is enabled.
    Set(generator, "Branch:Radius", 2.0f);
    const CSpineNode& branch = Grow(generator);
    EXPECT_FALSE(branch.GetLods().front().m_bWelded);
    EXPECT_FALSE(Part(branch).m_pBranchSkin->HasPartialTriangles());
}
