/*
 * Checks what a grown branch does for the rest of the model: it gives out points for occlusion and
 * takes the results back, lays out its texture regions, fills a mesh collection, reports junctions
 * and answers the wind wizard. Several of these work in two calls that must come in order, where
 * the first collects and the second hands results back to the same vertices. The tests compare
 * what arrives with the geometry of the node, down to single vertices and index counts.
 */
#include "assets/Assets.h"
#include "model/UnwrapMap.h"
#include "tests/vevozev/branch/GeometryFixture.h"

namespace
{

class SpineServices : public CSpineGeometryTest
{
protected:
    CSpineNode& GrowWithCapsAndFronds()
    {
        SetConstant(m_cTrunk, "Branch:Radius", 1.0f); // A pointed tip gets no cap.
        Set(m_cTrunk, "Geometry Types:Cap", true);
        SetConstant(m_cTrunk, "Branch:Cap:Border", 0.2f);
        Set(m_cTrunk, "Geometry Types:Frond", true);
        return Grow(m_cTrunk);
    }

    CGenerator& m_cTrunk = AddPlain(Tree());
};

} // namespace

TEST_F(SpineServices, EachOcclusionResultReturnsToTheVertexThatWasSampled)
{
    SetConstant(m_cTrunk, "Bifurcation:Chance", 1.0f);
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    Set(side, "Geometry Types:Frond", true);
    Set(side, "Geometry Types:Leaf style fronds", true);
    CSpineNode& trunk = GrowWithCapsAndFronds();

    SOcclusionSamples samples;
    trunk.CollectGeometryFlags(samples);
    std::vector<SSkinOcclusion> echoes;
    for (const KivVec3& position : samples.m_vPositions)
    {
        // Each sample is answered with its own position in place of a direction, so a result that
        // lands on the wrong vertex gives itself away.
        echoes.push_back({position, 0.5f});
    }
    echoes.emplace_back(); // One too many, which must be left over.
    SOcclusionResults results{.m_vValues = echoes};
    trunk.CollectGeometryInfo(results);
    EXPECT_EQ(results.m_uiNext, samples.m_vPositions.size());

    const SSpinePart& fork = Part(trunk, PART_RIGHT);
    const SSpinePart& twig = Part(Node<CSpineNode>(side));
    // The trunk alone was asked, yet the skins of the side branch must be filled too, so both
    // calls have to visit the children, and in the same order.
    for (const CSkin* skin : {twig.m_pBranchSkin.get(), twig.GetFrondGeometry(), fork.GetCapSkin(),
                              fork.GetFrondGeometry()})
    {
        ASSERT_TRUE(skin && skin->HasIndices());
        // Going through the indices limits the check to vertices that a triangle uses.
        for (const int i : skin->GetIndices())
        {
            ASSERT_LT(
                Distance(skin->GetExtra(i).m_sOcclusion.m_vDirection, skin->GetModelPosition(i)),
                1e-4f);
        }
    }

    SOcclusionSamples leavesOnly;
    leavesOnly.m_uiMask = OCCLUDE_LEAVES;
    trunk.CollectGeometryFlags(leavesOnly);
    // Fronds in the style of leaves do not count as leaves here: the side branch has them, and
    // still nothing is sampled.
    EXPECT_TRUE(leavesOnly.m_vPositions.empty());
}

TEST_F(SpineServices, UnwrappingStraightensTwistedBarkAndIsUndone)
{
    SetConstant(m_cTrunk, "Texture Coordinates:Base:Twist", 0.3f);
    CSpineNode& trunk = GrowWithCapsAndFronds();
    const CSkin& bark = *Part(trunk).m_pBranchSkin;
    // This is a copy, whereas bark refers to the live skin, so the two can be compared after the
    // unwrapping has been undone.
    const CSkin before = bark;
    const auto seamAt = [&](int ring) { return Ring(Part(trunk), ring).front().m_vTexcoord.x; };
    // The twist shifts the texture from ring to ring. Were the first vertices equal already, the
    // check after the unwrapping would prove nothing.
    ASSERT_NE(seamAt(0), seamAt(2));

    CUnwrapMap regions;
    trunk.CollectUnwrapRegions(0, true, regions);
    EXPECT_TRUE(regions.GetRegions().empty());
    trunk.CollectUnwrapRegions(0, false, regions);
    ASSERT_EQ(regions.GetRegions().size(), 2u); // Bark and cap have one material, so they share.
    EXPECT_EQ(seamAt(0), seamAt(2));

    regions.LayOut(SUnwrapSettings::Get(), [](int) { return SUnwrapMaterial{{256.0f, 256.0f}}; });
    trunk.RemapUnwrapRegions(0, false, regions);
    for (const SSkinVertex& vertex : bark.GetVertices())
    {
        // Half of 1 with a tolerance of 0.5001 accepts 0 to 1 and a little rounding.
        EXPECT_NEAR(vertex.m_vTexcoord.x, 0.5f, 0.5001f);
        EXPECT_NEAR(vertex.m_vTexcoord.y, 0.5f, 0.5001f);
    }

    trunk.ReleaseLodGeometry(0);
    EXPECT_TRUE(std::ranges::equal(bark.GetVertices(), before.GetVertices()));
}

TEST_F(SpineServices, ACollectionHoldsBarkFrondsAndCaps)
{
    CAssets& assets = m_cModel.GetAssets();
    // AddMesh gives an index into the list, while the generator and GetMesh go by the ID of the
    // mesh, so the two must not be mixed up.
    const int index = assets.AddMesh("Trunk");
    assets.SetMeshCollection(assets.GetMeshes()[index], true);
    assets.GetMeshes()[index].SpineStyle = SPINE_STYLE_BOTH;
    const int mesh = assets.GetMeshes()[index].ID;
    m_cModel.OnMeshesChanged();
    m_cTrunk.EnableCollection(mesh);

    const CSpineNode& trunk = GrowWithCapsAndFronds();
    const SSpinePart& part = Part(trunk);
    // The sum is exact, so a skin that is left out or added twice shows at once.
    EXPECT_EQ(std::ssize(assets.GetMesh(mesh)->Lods.front().Indices),
              part.m_pBranchSkin->GetIndexCount() + part.GetFrondGeometry()->GetIndexCount() +
                  part.GetCapSkin()->GetIndexCount());
    EXPECT_FALSE(trunk.FeedsOwnMeshForce());

    // A branch that lost its length hands the collection none of what it had.
    Set(m_cTrunk, "Spine:Length", 0.0f);
    Compute();
    EXPECT_TRUE(assets.GetMesh(mesh)->Lods.front().Indices.empty());
}

TEST_F(SpineServices, BarkLearnsItsDistanceToTheNearestJunction)
{
    AddPlainSideBranch(m_cTrunk);
    CSpineNode& trunk = Grow(m_cTrunk);
    std::vector<KivVec3> junctions;
    // The junctions are collected before they are handed to the skins, which measure against the
    // finished list.
    trunk.CollectSpinePoints(junctions);
    ASSERT_EQ(junctions.size(), 1u);
    EXPECT_NEAR(junctions[0].z, 10.0f, 0.1f);

    trunk.CollectBranchSkins(junctions);
    const SSkinVertex& foot = Ring(Part(trunk), 0).front();
    // The distance goes into the second detail coordinate. With a radius of 1 at the foot and the
    // junction on the axis at height 10, it is about 10.05.
    EXPECT_FLOAT_EQ(foot.m_vDetailTexcoord.y, Distance(foot.m_vPosition, junctions[0]));
}

TEST_F(SpineServices, TheWizardSetsTheWindWeightAndAResetRestoresIt)
{
    const CNode& spine = *m_cTrunk.GetTemplate();
    const CSplineProperty& weight = Curve(m_cTrunk, "Wind:Weight");
    spine.ApplyWindWizard(m_cTrunk, 1, false);
    // The start of the curve is what the wizard changes here: it reads 1 now and 0 again after the
    // reset at the end.
    EXPECT_FLOAT_EQ(weight.Evaluate(0.0f, nullptr, true), 1.0f);

    // Each answer of the wizard below the stationary one is stored as it is, flowers' too.
    for (const int group : {0, 2})
    {
        spine.ApplyWindWizard(m_cTrunk, group, false);
        EXPECT_EQ(Property(m_cTrunk, "Wind:Group").GetInt(), group);
    }

    spine.ApplyWindWizard(m_cTrunk, 3, false);
    EXPECT_EQ(weight.GetValue(), 0.0f);
    // The stationary answer, 3, is not stored as a group. It sets the weight to 0 and leaves the 2
    // from the last pass of the loop.
    EXPECT_EQ(Property(m_cTrunk, "Wind:Group").GetInt(), 2);

    spine.ResetWindProperties(m_cTrunk);
    EXPECT_EQ(weight.GetValue(), 1.0f);
    EXPECT_NEAR(weight.Evaluate(0.0f, nullptr, true), 0.0f, 1e-4f);
}
