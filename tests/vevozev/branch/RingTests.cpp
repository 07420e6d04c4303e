/*
 * Grows a plain trunk under chosen settings and checks the skin built around it, ring by ring:
 * positions, normals, texture coordinates, face counts and caps. A test changes properties on the
 * shared generator, calls GrowTrunk to rebuild the model, and reads the result through Ring, which
 * returns the vertices of one ring, counted from the base or, with -1, from the tip. References
 * and spans belong to the latest build, so they are fetched again after a change and copied where
 * two builds are compared. The numbers rest on the plain trunk: 20 high, radius 1 at the base,
 * five rings of eight sides with the seam vertex doubled. The last tests call the flare functions
 * directly.
 */
#include "nodes/Flare.h"
#include "tests/vevozev/branch/GeometryFixture.h"

namespace
{
constexpr float c_fTolerance = 1e-4f;

// Distance from the vertical axis through the origin. It equals the branch's radius only for an
// upright trunk that stands on the origin.
float RadiusOf(const SSkinVertex& vertex)
{
    return DropZ(vertex.m_vPosition).Length();
}

// Compares corners by position, not by index, because the vertices of a closed tip or a seam have
// indices of their own but share one place. A skin without indices passes, so callers also check
// the counts. The index count has to be a multiple of three.
bool EveryFaceHasThreeCorners(const CSkin& skin)
{
    for (int i = 0; i < skin.GetIndexCount(); i += 3)
    {
        const KivVec3& a = skin.GetVertex(skin.GetIndex(i)).m_vPosition;
        const KivVec3& b = skin.GetVertex(skin.GetIndex(i + 1)).m_vPosition;
        const KivVec3& c = skin.GetVertex(skin.GetIndex(i + 2)).m_vPosition;
        if (a == b || b == c || c == a)
        {
            return false;
        }
    }
    return true;
}

class Rings : public CSpineGeometryTest
{
protected:
    // Rebuilds the model with the current settings and returns the trunk's part. Call it again
    // after a property change, since the part shows the settings of the build that made it.
    const SSpinePart& GrowTrunk() { return Part(Grow(m_cTrunk)); }
    // Holds the radius at 1 along the whole trunk in place of the taper to a point. That leaves
    // the tip open, and a vertex that strays from radius 1 then shows the effect of the setting
    // under test.
    void MakeCylinder() { SetConstant(m_cTrunk, "Branch:Radius", 1.0f); }

    CGenerator& m_cTrunk = AddPlain(Tree());
};
} // namespace

TEST_F(Rings, PlainTrunkIsAConeWithEvenBark)
{
    const SSpinePart& trunk = GrowTrunk();
    // Five rings of nine vertices: eight sides, plus a second vertex at the seam so that U can run
    // from 0 to a full wrap.
    EXPECT_EQ(trunk.m_pBranchSkin->GetVertexCount(), 45);
    // The band to the pointed tip keeps one triangle of each step around.
    EXPECT_EQ(trunk.m_pBranchSkin->GetTriangleCount(), 3 * 16 + 8);
    EXPECT_TRUE(EveryFaceHasThreeCorners(*trunk.m_pBranchSkin));
    EXPECT_TRUE(FacesFollowNormals(*trunk.m_pBranchSkin));
    for (int k = 0; k < 5; ++k)
    {
        for (const SSkinVertex& vertex : Ring(trunk, k))
        {
            // The radius falls by a quarter per ring, 1, 0.75, 0.5, 0.25, 0, while V climbs evenly
            // by 0.375 to 1.5 at the tip, or 0.075 per unit of height.
            EXPECT_NEAR(RadiusOf(vertex), 1.0f - 0.25f * k, 0.002f);
            EXPECT_NEAR(vertex.m_vTexcoord.y, 0.375f * k, 0.002f);
            EXPECT_FALSE(vertex.IsBlended());
        }
        // Both seam vertices need exactly the same position and normal. The smallest difference
        // would open a crack or show a line in the lighting.
        EXPECT_EQ(Ring(trunk, k).front().m_vPosition, Ring(trunk, k).back().m_vPosition);
        EXPECT_EQ(Ring(trunk, k).front().m_vNormal, Ring(trunk, k).back().m_vNormal);
    }
    // Two of eight steps around the ring make a quarter of the U range.
    EXPECT_NEAR(Ring(trunk, 1)[2].m_vTexcoord.x, 0.25f, c_fTolerance);
    EXPECT_TRUE(IsNear(Node(m_cTrunk).GetBoundingBox().m_vecMax, KivVec3(1, 1, 20), 0.002f));
}

TEST_F(Rings, OptimizationKeepsOnlyTheEndsAndTheFrondRange)
{
    Set(m_cTrunk, "Segments:Optimization", 1.0f);
    // With the rings in between gone, a single band runs from the base to the pointed tip, one
    // triangle per side.
    EXPECT_EQ(GrowTrunk().m_pBranchSkin->GetTriangleCount(), 8);

    Set(m_cTrunk, "Geometry Types:Frond", true);
    Set(m_cTrunk, "Frond:Start", 0.5f);
    const SSpinePart& trunk = GrowTrunk();
    // The frond starts at half the length, so the path needs a point there: base, 10 and tip.
    // Without the frond range, optimization would remove the middle one and the frond would have
    // no ring to start from.
    ASSERT_EQ(trunk.m_vPath.size(), 3u);
    EXPECT_EQ(trunk.m_iFrondStart, 1);
    EXPECT_EQ(trunk.m_iFrondEnd, 2);
    EXPECT_NEAR(trunk.m_vPath[1].m_vPosition.z, 10.0f, 0.05f);
}

// Stitching joins rings of different vertex counts with triangles. Quads can't do that, so the
// quad mode gives the rings the same number of sides.
TEST_F(Rings, UnequalRingsAreStitchedAndQuadsMakeThemEqual)
{
    MakeCylinder();
    Set(m_cTrunk, "Segments:Radial", 11.0f);
    Curve(m_cTrunk, "Segments:Radial").SetProfileSpline(KivCurvePreset::LinearDecay);
    m_cTrunk.UpdateIfPending();
    const SSpinePart* trunk = &GrowTrunk();
    int triangles = 0;
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_GT(Ring(*trunk, k).size(), Ring(*trunk, k + 1).size());
        // A band between rings of m and n vertices has m - 1 and n - 1 edges, and each edge
        // carries one triangle, which makes m + n - 2. Rings of 12 and 10 vertices, for example,
        // are joined by 20 triangles.
        triangles += Ring(*trunk, k).size() + Ring(*trunk, k + 1).size() - 2;
    }
    // Even where the curve has decayed to zero, three sides and the seam vertex remain, the fewest
    // that still enclose a volume.
    EXPECT_EQ(Ring(*trunk, 4).size(), 4u);
    EXPECT_EQ(trunk->m_pBranchSkin->GetTriangleCount(), triangles);
    EXPECT_TRUE(FacesFollowNormals(*trunk->m_pBranchSkin));

    m_cModel.SetBranchQuads(true);
    trunk = &GrowTrunk();
    // The radial count of 11 becomes 12 sides here, even at the tip where the curve asks for none,
    // so the four bands have 12 faces each.
    EXPECT_EQ(Ring(*trunk, 4).size(), 13u);
    EXPECT_EQ(trunk->m_pBranchSkin->GetFaceCount(), 4 * 12);
}

TEST_F(Rings, FlaresWidenTheBaseAndUFollowsTheSurface)
{
    MakeCylinder();
    // One vertex per degree puts the three flares exactly 120 vertices apart and samples their
    // peaks finely enough for the tight tolerances below.
    Set(m_cTrunk, "Segments:Radial", 360.0f);
    Set(m_cTrunk, "Branch:Flares:Number", 3.0f);
    Set(m_cTrunk, "Branch:Flares:Width", 0.25f);
    Set(m_cTrunk, "Branch:Flares:Length", 0.5f);
    Set(m_cTrunk, "Branch:Flares:Height", 4.0f);
    const SSpinePart& trunk = GrowTrunk();
    const auto widest = [&](int ring)
    { return RadiusOf(std::ranges::max(Ring(trunk, ring), {}, RadiusOf)); };

    // The value counts twice: a bulge of 1 that reaches 8 along the branch, and fades linearly
    // both by itself and by its curve.
    EXPECT_NEAR(widest(0), 2.0f, 0.02f);
    // Ring 1 is at height 5 of a reach of 8, so 3/8 is left of each fade: 1 + 0.375 x 0.375, about
    // 1.14. Ring 2, at height 10, is past the reach and has its plain radius back.
    EXPECT_NEAR(widest(1), 1.0f + Square(3.0f / 8.0f), 0.01f);
    EXPECT_NEAR(widest(2), 1.0f, c_fTolerance);

    const std::span<const SSkinVertex> base = Ring(trunk, 0);
    // U gained per unit of real surface between two neighbours. If U followed the angle instead,
    // the bark would stretch over the flares and this ratio would vary around the ring.
    const auto uPerLength = [&](int i)
    {
        return (base[i + 1].m_vTexcoord.x - base[i].m_vTexcoord.x) /
               Distance(base[i + 1].m_vPosition, base[i].m_vPosition);
    };
    // Stops at 240 because the vertex 120 further on is compared as well, which still takes in the
    // whole ring.
    for (int i = 0; i < 240; ++i)
    {
        ASSERT_NEAR(RadiusOf(base[i]), RadiusOf(base[i + 120]), 0.001f);
        ASSERT_NEAR(uPerLength(i), uPerLength(0), 0.001f);
    }
}

// A flare's reach is a distance and its bulge a share of the radius, so a tree drawn larger has
// the same flares, larger.
TEST_F(Rings, FlaresGrowWithTheTree)
{
    MakeCylinder();
    Set(m_cTrunk, "Segments:Radial", 24.0f);
    Set(m_cTrunk, "Branch:Flares:Number", 3.0f);
    Set(m_cTrunk, "Branch:Flares:Width", 0.25f);
    Set(m_cTrunk, "Branch:Flares:Length", 0.5f);
    Set(m_cTrunk, "Branch:Flares:Height", 4.0f);
    // Copies the vertices out of the skin, since the trunk is grown again before the two sizes are
    // compared.
    const std::vector<SSkinVertex> small = [&]
    {
        const std::span<const SSkinVertex> vertices = GrowTrunk().m_pBranchSkin->GetVertices();
        return std::vector<SSkinVertex>(vertices.begin(), vertices.end());
    }();

    Set(m_cTrunk, "Generation:Size scalar", 2.0f);
    const std::span<const SSkinVertex> large = GrowTrunk().m_pBranchSkin->GetVertices();
    // The loop pairs vertices by index, so it needs the same count and order in both builds.
    ASSERT_EQ(large.size(), small.size());
    for (size_t i = 0; i < small.size(); ++i)
    {
        ASSERT_TRUE(IsNear(large[i].m_vPosition, small[i].m_vPosition * 2.0f, 1e-3f)) << i;
    }
}

TEST_F(Rings, RollTurnsTheRingsOfABranchThatDoesNotFork)
{
    // Direction from the axis to the seam vertex of ring 1, ignoring height. The seam is a fixed
    // mark on the ring, so its direction shows how far the ring has turned.
    const auto seamDirection = [&](float roll)
    {
        Set(m_cTrunk, "Branch:Roll", roll);
        return DropZ(Ring(GrowTrunk(), 1).front().m_vPosition).Normalized();
    };
    const KivVector2 unrolled = seamDirection(0.0f);
    const KivVector2 rolled = seamDirection(0.25f);
    // A roll of 1 is half a turn, so 0.25 gives 45 degrees. The clamp keeps acos from returning
    // NaN when rounding takes the dot product just past 1.
    EXPECT_NEAR(std::acos(Clamp(Dot(unrolled, rolled), -1.0f, 1.0f)), 0.25f * c_fPi, 1e-3f);

    SetConstant(m_cTrunk, "Bifurcation:Chance", 1.0f);
    ASSERT_TRUE(Grow(m_cTrunk).IsBifurcated());
    // On a forked trunk the roll has no effect. Both directions are taken with the fork in place,
    // so the fork itself can't account for a difference.
    const KivVector2 forkedAndRolled = seamDirection(0.25f);
    EXPECT_LT((forkedAndRolled - seamDirection(0.0f)).Length(), 1e-5f);
}

TEST_F(Rings, BaseLayerLocksTwistsAndOffsets)
{
    MakeCylinder();
    Set(m_cTrunk, "Texture Coordinates:Base:Style", static_cast<int>(ETexCoordStyle::Absolute));
    Set(m_cTrunk, "Texture Coordinates:Base:U tile", 2.6f);
    Set(m_cTrunk, "Texture Coordinates:Base:V tile", 4.0f);
    Set(m_cTrunk, "Texture Coordinates:Base:U offset", 0.1f);
    Set(m_cTrunk, "Texture Coordinates:Base:V offset", 1.0f);
    Set(m_cTrunk, "Texture Coordinates:Base:Twist", 0.5f);

    // The first of the siblings twists the other way.
    std::span<const SSkinVertex> tip = Ring(GrowTrunk(), -1);
    EXPECT_NEAR(tip.front().m_vTexcoord.y, 3.0f, c_fTolerance);
    // The lock rounds the U tile of 2.6 to 3 whole repeats, so the pattern meets itself at the
    // seam: front and back differ by exactly 3. The offset of 0.1 is added without rounding, and
    // the twist shifts both ends by 1.5.
    EXPECT_NEAR(tip.front().m_vTexcoord.x, 0.1f - 1.5f, c_fTolerance);
    EXPECT_NEAR(tip.back().m_vTexcoord.x, 3.1f - 1.5f, c_fTolerance);

    Set(m_cTrunk, "Texture Coordinates:Base:U lock", false);
    Set(m_cTrunk, "Texture Coordinates:Base:Flip twist", false);
    tip = Ring(GrowTrunk(), -1);
    // Unlocked, the wrap is the plain 2.6, which ends at 2.7 with the offset. The twist changes
    // sign but is still 1.5, so it does not depend on the rounded tile count.
    EXPECT_NEAR(tip.back().m_vTexcoord.x, 2.7f + 1.5f, c_fTolerance);
}

TEST_F(Rings, ClampedDetailCoversOneArc)
{
    Set(m_cTrunk, "Texture Coordinates:Detail:U tile", 4.0f);
    // Pairs a U offset with the vertex where the detail starts. At 4 tiles over 8 sides, one tile
    // spans two steps, so offset 1 starts at vertex 2. Offset -1 is held at 0, while 3.5 and 4 are
    // held at 6, the last start that leaves room for a whole tile. The large 4001 wraps by the
    // tile count to 1 and starts at 2 again.
    const std::pair<float, int> firstVertexByOffset[] = {
        {1.0f, 2}, {-1.0f, 0}, {3.5f, 6}, {4.0f, 6}, {4001.0f, 2}};
    for (const auto& [offset, first] : firstVertexByOffset)
    {
        Set(m_cTrunk, "Texture Coordinates:Detail:U offset", offset);
        const SSpinePart& trunk = GrowTrunk();
        for (int i = 0; i < 9; ++i)
        {
            // The unclamped coordinate gains 0.5 per vertex and runs below 0 and above 1 outside
            // the arc. The skin keeps it as an extra beside the clamped one, which stays at 0
            // before the arc and at 1 after it.
            const float free = 0.5f * (i - first);
            EXPECT_NEAR(Ring(trunk, 0)[i].m_vDetailTexcoord.x, Clamp01(free), c_fTolerance)
                << offset;
            EXPECT_NEAR(trunk.m_pBranchSkin->GetExtra(i).m_vDetailTexcoordFree.x, free,
                        c_fTolerance);
        }
        EXPECT_EQ(Ring(trunk, -1)[0].m_vDetailTexcoord.y, 1.0f);
    }
}

TEST_F(Rings, DisplacementMovesVerticesOutAndAlong)
{
    MakeCylinder();
    Set(m_cTrunk, "Displacement:Branch:Source", c_iNoiseDisplacement);
    Set(m_cTrunk, "Displacement:Branch:Amount", 0.5f);
    Set(m_cTrunk, "Displacement:Branch:Offset", 0.2f);
    const SSkinVertex vertex = Ring(GrowTrunk(), 2)[3];
    const float sample = m_cModel.SampleDisplacement(c_iNoiseDisplacement, 0, vertex.m_vTexcoord.x,
                                                     vertex.m_vTexcoord.y);
    // At a sample of exactly 0.5 the expected radius would be 1.1 from offset and amount alone,
    // and the next check wouldn't show that the noise is used.
    ASSERT_NE(sample, 0.5f);
    // A sample displaces by its distance from the midpoint 0.5, and the offset of 0.2 lowers that
    // midpoint to 0.3. A sample of 0.7, for instance, gives 1 + 0.4 x 0.5 = 1.2.
    EXPECT_NEAR(RadiusOf(vertex), 1.0f + (sample - 0.3f) * 0.5f, c_fTolerance);

    Set(m_cTrunk, "Displacement:Branch:Jaggedness", 1e6f);
    const SSpinePart& trunk = GrowTrunk();
    for (int k = 0; k < 5; ++k)
    {
        for (const SSkinVertex& jagged : Ring(trunk, k))
        {
            // However large the jaggedness, a vertex moves along the branch by at most 2.5, half
            // the distance between rings, so neighbouring rings can meet but not cross. The two
            // lowest rings stay where they are.
            EXPECT_NEAR(std::abs(jagged.m_vPosition.z - 5.0f * k), k < 2 ? 0.0f : 2.5f, 0.05f);
            // V is 1.5 over a height of 20, or 0.075 per unit, measured at the moved vertex. The
            // bark therefore keeps its scale where the rings are jagged.
            EXPECT_NEAR(jagged.m_vTexcoord.y, jagged.m_vPosition.z * 0.075f, c_fTolerance);
        }
        EXPECT_EQ(Ring(trunk, k).front().m_vPosition, Ring(trunk, k).back().m_vPosition);
    }
}

TEST_F(Rings, OnlyALateCorrectionEvensOutUOverTheRelief)
{
    MakeCylinder();
    Set(m_cTrunk, "Displacement:Branch:Source", c_iNoiseDisplacement);
    Set(m_cTrunk, "Displacement:Branch:Amount", 0.8f);
    // Returns how far the largest U step per unit of surface exceeds the smallest around ring 2,
    // so 0 means perfectly even. A ratio of 1.01 gives 0.01.
    const auto measureUnevenness = [&](EUCorrection correction)
    {
        Set(m_cTrunk, "Texture Coordinates:Base:U correction", static_cast<int>(correction));
        const std::span<const SSkinVertex> ring = Ring(GrowTrunk(), 2);
        std::vector<float> uPerLength;
        for (size_t i = 1; i < ring.size(); ++i)
        {
            uPerLength.push_back((ring[i].m_vTexcoord.x - ring[i - 1].m_vTexcoord.x) /
                                 Distance(ring[i].m_vPosition, ring[i - 1].m_vPosition));
        }
        return std::ranges::max(uPerLength) / std::ranges::min(uPerLength) - 1.0f;
    };
    EXPECT_GT(measureUnevenness(EUCorrection::Early), 0.01f);
    EXPECT_LT(measureUnevenness(EUCorrection::Late), 0.001f);
}

TEST_F(Rings, SeamReductionTurnsTheBaseNormalsAlongTheBranch)
{
    MakeCylinder();
    Set(m_cTrunk, "Branch:Light seam reduction", 1.0f);
    const SSpinePart& trunk = GrowTrunk();
    EXPECT_TRUE(IsNear(Ring(trunk, 0)[3].m_vNormal, c_vecUnitZ, 0.002f));
    // The turn fades with height: straight along the branch at the base, half way between along
    // and outwards at ring 2, which is 45 degrees, and plain outwards at the tip.
    EXPECT_NEAR(Ring(trunk, 2)[3].m_vNormal.z, std::sqrt(0.5f), 0.005f);
    EXPECT_NEAR(Ring(trunk, 4)[3].m_vNormal.z, 0.0f, 0.002f);
}

TEST_F(Rings, OnlyAnOpenEndIsCappedAndOnlyABorderKeepsItsRing)
{
    Set(m_cTrunk, "Geometry Types:Cap", true);
    const SSpinePart* trunk = &GrowTrunk();
    // The plain trunk closes to a point, which leaves no hole to cap even though caps are on.
    EXPECT_FALSE(trunk->m_pCap);
    EXPECT_EQ(trunk->m_pBranchSkin->GetVertexCount(), 45);

    MakeCylinder();
    Set(m_cTrunk, "Segments:Cap", 3.0f);
    trunk = &GrowTrunk();
    ASSERT_TRUE(trunk->m_pCap);
    // Three cap segments of eight vertices and one shared vertex. The cap is a skin of its own, so
    // the bark's 45 vertices don't change.
    EXPECT_EQ(trunk->m_pCap->GetSkin().GetVertexCount(), 3 * 8 + 1);
    EXPECT_EQ(trunk->m_pBranchSkin->GetVertexCount(), 45);

    // The border's ring comes and goes with the border, rebuild after rebuild.
    for (const float border : {0.25f, 0.0f, 0.25f})
    {
        Set(m_cTrunk, "Branch:Cap:Border", border);
        trunk = &GrowTrunk();
        // The border adds a ring of nine vertices and a band of 16 triangles, taking 45 to 54 and
        // 64 to 80. Going back to 0 in between shows that no ring is left over from the build
        // before.
        ASSERT_EQ(trunk->m_pBranchSkin->GetVertexCount(), border > 0.0f ? 54 : 45);
        EXPECT_EQ(trunk->m_pBranchSkin->GetTriangleCount(), border > 0.0f ? 80 : 64);
    }
    // Vertex 50 is in the added sixth ring, vertices 45 to 53, which is drawn in by the border: 1
    // - 0.25.
    EXPECT_NEAR(RadiusOf(trunk->m_pBranchSkin->GetVertex(50)), 0.75f, c_fTolerance);
}

TEST_F(Rings, GrowingTrunkIsSmallerButKeepsTheBarkOfItsTip)
{
    SetGrowthFrame(100);
    const SSpinePart& trunk = GrowTrunk();
    EXPECT_NEAR(RadiusOf(Ring(trunk, 0)[0]), 0.5f, 0.02f);
    EXPECT_NEAR(RadiusOf(Ring(trunk, -1)[0]), 0.0f, 0.002f);
    // The path's last point has a full radius of 0.5 although the ring built there is closed to a
    // point. Its V is 1.5, the same as at the tip of the full-grown trunk.
    EXPECT_NEAR(trunk.m_vPath.back().m_fFullRadius, 0.5f, 0.02f);
    EXPECT_NEAR(Ring(trunk, -1)[0].m_vTexcoord.y, 1.5f, c_fTolerance);
    EXPECT_NEAR(Ring(trunk, 0)[0].m_vTexcoord.y, 0.0f, 0.02f);
}

TEST_F(Rings, CoarseLevelsThinOutAndDropSmallBranches)
{
    SetLevelCount(3);
    Set(m_cTrunk, "Geometry Types:Cap", true);
    MakeCylinder();
    Set(m_cTrunk, "Level of Detail:Branch volume threshold", 0.4f);
    const CSpineNode& node = Grow(m_cTrunk);
    ASSERT_EQ(node.GetLods().size(), 3u);
    // 64 is the triangle count of the cylinder at full detail, four bands of 16. Level 1 must be
    // thinner, and level 2 falls to the volume threshold.
    EXPECT_LT(Part(node, PART_TRUNK, 1).m_pBranchSkin->GetTriangleCount(), 64);
    EXPECT_FALSE(Part(node, PART_TRUNK, 2).m_pBranchSkin);

    // The last level that has the branch shrinks it onto its path.
    EXPECT_EQ(Ring(Part(node), 0)[0].m_vLodPosition, Ring(Part(node), 0)[0].m_vPosition);
    for (const int ring : {0, -1})
    {
        const KivVec3 target = Ring(Part(node, PART_TRUNK, 1), ring)[0].m_vLodPosition;
        // Dropping the height leaves the distance from the axis. Zero at both ends means that the
        // branch has shrunk to a line by the time it disappears.
        EXPECT_NEAR(DropZ(target).Length(), 0.0f, c_fTolerance);
    }

    Set(m_cTrunk, "Level of Detail:Keep override", true);
    EXPECT_TRUE(Part(Grow(m_cTrunk), PART_TRUNK, 2).m_pBranchSkin);
}

TEST_F(Rings, SinkMovesEverySkinAndTheBounds)
{
    MakeCylinder();
    Set(m_cTrunk, "Geometry Types:Cap", true);
    Set(m_cTrunk, "Geometry Types:Frond", true);
    // Collects one height from each thing the sink has to move: bark, cap, frond and bounds. The
    // frond is read through its level of detail target, so a target left behind would show as
    // well.
    const auto getHeights = [&]
    {
        const CSpineNode& node = Grow(m_cTrunk);
        const SSpinePart& trunk = Part(node);
        return KivVec4(trunk.m_pBranchSkin->GetVertex(0).m_vPosition.z,
                       trunk.m_pCap->GetSkin().GetVertex(0).m_vPosition.z,
                       trunk.m_pFrondSkin->GetVertex(0).m_vLodPosition.z,
                       node.GetBoundingBox().m_vecMin.z);
    };
    const KivVec4 before = getHeights();
    Node(m_cTrunk).SetSink(2.0f);
    // The sink is set on the node itself, so its geometry is marked for a rebuild before the
    // heights are read again.
    Node(m_cTrunk).MarkGeometryDirty();
    EXPECT_LT((before - getHeights() - KivVec4(2, 2, 2, 2)).Length(), c_fTolerance);
}

TEST_F(Rings, BalanceSpacesTheFlaresEvenlyWithoutChangingThem)
{
    constexpr SFlareSlots c_sSlots{.m_iSeed = SSpineSlot::FlareSeed,
                                   .m_iNumber = SSpineSlot::FlareNumber,
                                   .m_iBalance = SSpineSlot::FlareBalance,
                                   .m_iWidth = SSpineSlot::FlareWidth,
                                   .m_iHeight = SSpineSlot::FlareHeight,
                                   .m_iLength = SSpineSlot::FlareLength};
    Set(m_cTrunk, "Branch:Flares:Number", 4.0f);
    Curve(m_cTrunk, "Branch:Flares:Width").SetVariance(0.1f);
    Curve(m_cTrunk, "Branch:Flares:Height").SetVariance(1.0f);
    const auto flaresAt = [&](float balance)
    {
        Set(m_cTrunk, "Branch:Flares:Balance", balance);
        return BuildFlares(Grow(m_cTrunk), c_sSlots);
    };
    const std::vector<SFlare> even = flaresAt(1.0f);
    const std::vector<SFlare> random = flaresAt(0.0f);
    ASSERT_EQ(even.size(), 4u);
    ASSERT_EQ(random.size(), 4u);

    // Unequal widths prove that the variance is at work. Without it, the equalities in the loop
    // would hold for any build.
    EXPECT_NE(even[0].m_fHalfWidth, even[1].m_fHalfWidth);
    bool moved = false;
    for (size_t k = 0; k < even.size(); ++k)
    {
        const float step = std::remainder(even[k].m_fAngle - even[0].m_fAngle, c_fTwoPi);
        // Four balanced flares are a quarter turn apart. The remainder folds whole turns away: the
        // fourth may be reported as -90 degrees instead of 270, and the difference of a full turn
        // becomes 0.
        EXPECT_NEAR(std::remainder(step - 0.5f * c_fPi * k, c_fTwoPi), 0.0f, 1e-4f) << k;
        // Exact equality, because balance may change the angle alone. If it used up or skipped a
        // random draw, the sizes would change with it.
        EXPECT_EQ(even[k].m_fHalfWidth, random[k].m_fHalfWidth);
        EXPECT_EQ(even[k].m_fStrength, random[k].m_fStrength);
        EXPECT_EQ(even[k].m_fReach, random[k].m_fReach);
        moved = moved || std::abs(even[k].m_fAngle - random[k].m_fAngle) > 0.01f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(Rings, FlareInfluenceWrapsAroundAndEndsAtItsLimits)
{
    // One property value serves as both curve arguments. It adds no shaping to the numbers below,
    // which come from the flare's own falloff.
    const SNodePropertyValue flat = Grow(m_cTrunk).Value(SSpineSlot::FlareLength);
    const SFlare flare{
        .m_fAngle = 0.0f, .m_fHalfWidth = 0.4f, .m_fStrength = 2.0f, .m_fReach = 4.0f};
    const auto at = [&](float angle, float distance, float pinch = 0.0f, float turns = 0.0f)
    { return EvaluateAngularInfluence(flare, angle, distance, flat, flat, pinch, turns); };

    // An angle of 0.1 out of 0.4 leaves 0.75, a distance of 2 out of 4 leaves 0.5, and 0.75 x 0.5
    // x 2 = 0.75. The same angle on the other side of zero has to give the same result.
    EXPECT_NEAR(at(0.1f, 2.0f), 0.75f, c_fTolerance);
    EXPECT_NEAR(at(c_fTwoPi - 0.1f, 2.0f), 0.75f, c_fTolerance);
    // Half a turn moves the flare's centre to pi, so the angular part is full there. The pinch of
    // 0.25 then takes a quarter off the strength of 2.
    EXPECT_NEAR(at(c_fPi, 0.0f, 0.25f, 0.5f), 1.5f, c_fTolerance);
    // The influence is exactly 0 at the half width and at the reach, so the flare joins the plain
    // surface without a step.
    EXPECT_EQ(at(0.4f, 0.0f), 0.0f);
    EXPECT_EQ(at(0.0f, 4.0f), 0.0f);
}
