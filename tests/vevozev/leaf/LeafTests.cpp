/*
 * Checks how leaves are placed, shaped, oriented, thinned out for coarser levels, shaded and
 * edited. Nearly every test follows one path: add a leaf generator to the trunk, set properties by
 * name, compute the model, and compare the nodes and their skins with numbers worked out by hand.
 * Properties take effect on the nodes only through the next compute, so each change is followed by
 * one before geometry is read. Several tests keep a reference to a leaf across computes, which
 * relies on the node being reused while the leaf count stays the same.
 */
#include "assets/Assets.h"
#include "branch/SpineNode.h"
#include "generation/ForceObject.h"
#include "leaf/LeafSeason.h"
#include "nodes/ManipulatorHandle.h"
#include "nodes/ObjectManager.h"
#include "tests/vevozev/leaf/LeafFixture.h"
#include "tests/vevozev/support/TriangleMesh.h"

TEST_F(CLeafTest, CardsHangOnTheirPivotAndEveryOtherOneIsMirrored)
{
    CGenerator& leaves = AddLeaves(2);
    Set(leaves, "Cards:Aspect ratio", 0.5f);
    Set(leaves, "Cards:Jitter", 0.0f);
    ASSERT_TRUE(Compute());

    // A leaf of size 4 with an aspect ratio of 0.5 is 2 wide and 4 high. The pivot is the origin
    // and lies 2.6 above the lower edge, so y runs from -2.6 to 1.4. Mirrored and plain cards have
    // the same corners.
    const KivVec3 corners[] = {{1, 1.4f, 0}, {-1, 1.4f, 0}, {-1, -2.6f, 0}, {1, -2.6f, 0}};
    for (const size_t index : {0, 1})
    {
        const CLeafNode& leaf = Leaf(leaves, index);
        const CSkin& skin = *leaf.GetSkin(0);
        ASSERT_EQ(skin.GetVertexCount(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(IsNear(skin.GetVertex(i).m_vPosition, corners[i]));
            // This test does not turn on levels of detail, so a vertex has nowhere to move to and
            // its second position equals its first.
            EXPECT_EQ(skin.GetVertex(i).m_vLodPosition, skin.GetVertex(i).m_vPosition);
        }

        // Smoothing leans the normals apart along the right axis, which a tilted corner keeps
        // as its tangent on a mirrored card too.
        const bool isEven = leaf.GetNumber() % 2 == 0;
        const SSkinVertex& right = skin.GetVertex(0);
        // Mirroring shows only in the texture: the right-hand corner reads u = 0 on an even leaf
        // and u = 1 on an odd one.
        EXPECT_EQ(right.m_vTexcoord.x, isEven ? 0.0f : 1.0f);
        EXPECT_GT(Dot(right.m_vTangent, right.m_vNormal - skin.GetVertex(1).m_vNormal), 0.0f);
    }

    // Right, up and normal make a left-handed frame, but an unsmoothed mirrored card negates
    // its tangent.
    for (const float smoothing : {0.5f, 0.0f})
    {
        Set(leaves, "Lighting:Card smoothing", smoothing);
        ASSERT_TRUE(Compute());
        for (const size_t index : {0, 1})
        {
            const CLeafNode& leaf = Leaf(leaves, index);
            const SSkinVertex& corner = leaf.GetSkin(0)->GetVertex(0);
            // The triple product is -1 for a left-handed frame and 1 for a right-handed one. Only
            // an even leaf without smoothing should give 1; at a smoothing of 0.5 both leaves give
            // -1.
            const float handedness =
                Dot(Cross(corner.m_vTangent, corner.m_vBinormal), corner.m_vNormal);
            const bool negated = smoothing == 0.0f && leaf.GetNumber() % 2 == 0;
            EXPECT_NEAR(handedness, negated ? 1.0f : -1.0f, 1e-3f) << smoothing << " " << index;
        }
    }
}

TEST_F(CLeafTest, StandsOffTheBarkOrIsWeldedToIt)
{
    CGenerator& leaves = AddLeaves(3);
    SetConstant(leaves, "Placement:Max distance", 4.5f);
    ASSERT_TRUE(Compute());
    const CLeafNode& leaf = Leaf(leaves, 1);
    // The leaf stands halfway between the distances 0.5 and 4.5, so at 0.5 + 0.5 * 4 = 2.5 from
    // bark of radius 1.
    EXPECT_NEAR(DistanceFromTrunk(leaf), 1.0f + 2.5f, 0.05f);

    SetConstant(leaves, "Placement:Max distance", 0.0f);
    ASSERT_TRUE(Compute());
    // The maximum of 0 is now below the minimum, and the minimum of 0.5 wins.
    EXPECT_NEAR(DistanceFromTrunk(leaf), 1.0f + 0.5f, 0.05f);

    Set(leaves, "Placement:Weld", true);
    ASSERT_TRUE(Compute());
    EXPECT_TRUE(leaf.IsWelded());
    // The tolerance is wider here than for the free leaves, because a welded leaf need only lie
    // close to the nominal radius.
    EXPECT_NEAR(DistanceFromTrunk(leaf), 1.0f, 0.25f);
}

TEST_F(CLeafTest, TheDistanceRunsFromTheMinimumToTheMaximum)
{
    CGenerator& leaves = AddLeaves(3);
    SetConstant(leaves, "Placement:Max distance", 0.0f);
    SetConstant(leaves, "Placement:Min distance", 0.0f);
    ASSERT_TRUE(Compute());
    const CLeafNode& leaf = Leaf(leaves, 1);
    // With both distances at 0 the leaf sits on the bark. Subtracting this measured value below
    // takes the exact shape of the trunk out of the result and allows a much tighter tolerance.
    const float bark = DistanceFromTrunk(leaf);

    struct SCase
    {
        float m_fMax, m_fMin, m_fShare, m_fExponent, m_fExpected;
    };
    // The distance is min + (max - min) * share ^ exponent. The first row gives 0.5 + 4 * 0.5 =
    // 2.5. A share of -1 is held at the minimum instead of reaching 0.5 - 4 = -3.5, and an
    // exponent of 0 turns a share of 0.3 into 1, which gives the maximum of 4.5.
    for (const SCase& row :
         {SCase{4.5f, 0.5f, 0.5f, 1.0f, 2.5f},
          SCase{0.2f, 0.5f, 0.5f, 1.0f, 0.5f}, // a maximum below the minimum
          SCase{4.5f, 0.5f, -1.0f, 1.0f, 0.5f}, SCase{4.5f, 0.5f, 0.3f, 0.0f, 4.5f}})
    {
        SetConstant(leaves, "Placement:Max distance", row.m_fMax);
        SetConstant(leaves, "Placement:Min distance", row.m_fMin);
        Set(leaves, "Placement:Distance", row.m_fShare);
        Set(leaves, "Placement:Exponent", row.m_fExponent);
        ASSERT_TRUE(Compute());
        EXPECT_NEAR(DistanceFromTrunk(leaf) - bark, row.m_fExpected, 1e-3f)
            << row.m_fMax << " " << row.m_fMin << " " << row.m_fShare << " " << row.m_fExponent;
    }
}

TEST_F(CLeafTest, ALeafSpreadToTheOriginStaysJustAboveIt)
{
    CGenerator& leaves = AddLeaves(1);
    ASSERT_TRUE(Compute());
    Leaf(leaves).UpdateCullState({});
    // The comparison is exact. The small z keeps the position from being the zero vector, so it
    // still has a length and a direction.
    EXPECT_EQ(Leaf(leaves).GetLeafPosition(), KivVec3(0.0f, 0.0f, 0.0001f));
}

TEST_F(CLeafTest, MeshesTurnToTheSkyAndFlippedOnesStillFaceTheWayOfTheirNormals)
{
    CGenerator& leaves = AddLeaves(2, c_iSimpleLeafMesh);
    Set(leaves, "Meshes:Hang", 1.0f);
    // Without smoothing the vertex normals are those of the turned mesh itself, which is what the
    // checks below compare with the sky.
    Set(leaves, "Lighting:Local smoothing", 0.0f);
    Set(leaves, "Lighting:Global smoothing", 0.0f);
    ASSERT_TRUE(Compute());

    for (const size_t index : {0, 1})
    {
        ASSERT_EQ(Leaf(leaves, index).GetPass(), ERenderPass::LeafMeshes1);
        const CSkin& skin = *Leaf(leaves, index).GetSkin(0);
        // Corners are fetched through the index list, so their order is the winding that is drawn.
        const auto corner = [&](int i) { return skin.GetVertex(skin.GetIndex(i)).m_vPosition; };
        EXPECT_TRUE(IsNear(skin.GetVertex(0).m_vNormal, c_vecUnitZ, 1e-3f));
        // Mirroring a mesh reverses its winding. The two leaves cover a mirrored and a plain one,
        // and on both the cross product of the edges has to point up like the normal.
        EXPECT_GT(Cross(corner(1) - corner(0), corner(2) - corner(0)).z, 0.0f);
    }

    // The hang of 1 stays set but its property is hidden in this mode, and full sensitivity to the
    // sky has to turn the normal upwards by itself.
    Set(leaves, "Meshes:Orientation", static_cast<int>(ELeafOrientation::SkySensitive));
    Set(leaves, "Meshes:Sensitivity:Sky", 1.0f);
    ASSERT_TRUE(Compute());
    EXPECT_TRUE(IsNear(Leaf(leaves).GetSkin(0)->GetVertex(0).m_vNormal, c_vecUnitZ, 1e-3f));
    EXPECT_FALSE(leaves.IsPropertyVisibleByIndex(SLeafSlot::MeshHang));
    EXPECT_TRUE(leaves.IsPropertyVisibleByIndex(SLeafSlot::SensitivitySky));
}

TEST_F(CLeafTest, CoarserLevelsKeepFewerAndLargerLeaves)
{
    CGenerator& leaves = AddLeaves(100);
    m_cModel.GetLodState().m_bEnabled = true;
    m_cModel.GetLodState().m_nCount = 3;
    ASSERT_TRUE(Compute());

    int survivors = 0;
    for (size_t i = 0; i < 100; ++i)
    {
        const CLeafNode& leaf = Leaf(leaves, i);
        const KivVec3 built = leaf.GetSkin(0)->GetVertex(0).m_vPosition;
        if (leaf.GetSkin(2))
        {
            ++survivors;
            // Leaves that remain grow to make up for the lost ones: their size goes from 1 over
            // 1.5 to 2 across the three levels. The second position in a level is the place in the
            // next one, so level 0 already holds the 1.5.
            EXPECT_TRUE(IsNear(leaf.GetSkin(0)->GetVertex(0).m_vLodPosition, built * 1.5f));
            EXPECT_TRUE(IsNear(leaf.GetSkin(2)->GetVertex(0).m_vPosition, built * 2.0f));
        }
        else
        {
            // A dropped leaf shrinks to its anchor in the last level that still has it, which is
            // level 1 if that skin exists and level 0 otherwise.
            EXPECT_EQ(leaf.GetSkin(leaf.GetSkin(1) ? 1 : 0)->GetVertex(0).m_vLodPosition,
                      KivVec3());
        }
    }
    // Which leaves are dropped is a matter of chance, so about a quarter of the 100 is enough,
    // anything from 15 to 35.
    EXPECT_NEAR(survivors, 25, 10);
}

TEST_F(CLeafTest, AMeshWhoseFirstLevelIsEmptyIsNotEnlargedOnTheOthers)
{
    // Only the coarsest level of the mesh has triangles, which the first level of detail does not
    // reach: that level is empty, and the others shrink to the anchor without growing first.
    const int mesh = AddTriangleMesh(m_cModel, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    SMeshAsset& asset = m_cModel.GetAssets().GetMeshes().back();
    // The swap moves the triangles from the first level of the mesh to the last and leaves the
    // first one empty.
    std::swap(asset.Lods.front(), asset.Lods.back());
    CGenerator& leaves = AddLeaves(20, mesh);
    m_cModel.GetLodState().m_bEnabled = true;
    m_cModel.GetLodState().m_nCount = 3;
    // Recomputes with the given scale and gathers the coarsest vertices of the leaves present in
    // all three levels, in leaf order, so that two runs can be compared one to one.
    const auto coarsest = [&](float sizeScale)
    {
        SetConstant(leaves, "Level of Detail:Size scale", sizeScale);
        EXPECT_TRUE(Compute());
        std::vector<KivVec3> positions;
        for (size_t i = 0; i < 20; ++i)
        {
            const CLeafNode& leaf = Leaf(leaves, i);
            if (leaf.GetSkin(0) && leaf.GetSkin(1) && leaf.GetSkin(2))
            {
                EXPECT_FALSE(leaf.GetSkin(0)->HasVertices());
                for (int vertex = 0; vertex < leaf.GetSkin(2)->GetVertexCount(); ++vertex)
                {
                    positions.push_back(leaf.GetSkin(2)->GetVertex(vertex).m_vPosition);
                    EXPECT_EQ(leaf.GetSkin(2)->GetVertex(vertex).m_vLodPosition, KivVec3());
                }
            }
        }
        return positions;
    };
    const std::vector<KivVec3> plain = coarsest(1.0f);
    // Two empty lists would compare equal, so at least one leaf must have reached the coarsest
    // level.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(coarsest(2.0f), plain);
}

TEST_F(CLeafTest, MeshesAppearWhenTheirTimeComesAndGrowToFullSize)
{
    CGenerator& leaves = AddLeaves(1, c_iSimpleLeafMesh);

    // The trunk takes 200 frames, and a leaf of size 4 another 400.
    GrowTo(100);
    // At frame 100 the trunk is only half grown, so the leaf has no place to stand yet.
    EXPECT_FALSE(Leaf(leaves).HasValidPosition());
    GrowTo(400);
    // The leaf starts at frame 200 and is (400 - 200) / 400 = 0.5 grown, so it is 2 wide. By frame
    // 900 it is past 600, where it reaches its full 4.
    EXPECT_NEAR(Leaf(leaves).GetWidth(), 2.0f, 0.1f);
    GrowTo(900);
    EXPECT_NEAR(Leaf(leaves).GetWidth(), 4.0f, 0.01f);
}

TEST_F(CLeafTest, TurnsFromTheRimInwardAndThenFalls)
{
    CGenerator& leaves = AddLeaves(3, c_iSimpleLeafMesh);
    Set(leaves, "Season:Start distance", 2.0f);
    ASSERT_TRUE(Compute());

    const CLeafNode& leaf = Leaf(leaves, 1);
    // Leaves farther from the base turn earlier. At a base distance of 10 the turn starts at 2 /
    // 10 = 0.2, and at 20 it would start at 0.1.
    const float start = 2.0f / leaf.GetBaseDistance();
    const SLeafSeason turning = ComputeSeasonTiming(leaf, start + 0.1f);
    EXPECT_TRUE(turning.m_bOnTree);
    // The argument runs from the inside of the leaf at 0 to the rim at 1. A moment after the
    // start, the rim is halfway through while the inside has not begun.
    EXPECT_NEAR(turning.GetProgress(1.0f), 0.5f, 1e-4f);
    EXPECT_EQ(turning.GetProgress(0.0f), 0.0f);
    EXPECT_FALSE(ComputeSeasonTiming(leaf, start + 0.41f).m_bOnTree);
}

TEST_F(CLeafTest, ACardTakesTheMeanOfSevenOcclusionSamples)
{
    CGenerator& leaves = AddLeaves(1);
    ASSERT_TRUE(Compute());
    SOcclusionSamples samples;
    // The leaf first hands out the points to sample and later takes one value for each of them, in
    // the same order.
    Leaf(leaves).CollectGeometryFlags(samples);
    ASSERT_EQ(samples.m_vPositions.size(), 7u);

    std::vector<SSkinOcclusion> values(7, {{}, 0.0f});
    values[3].m_fVisibility = 0.7f;
    SOcclusionResults results{.m_vValues = values};
    Leaf(leaves).CollectGeometryInfo(results);
    // One sample of 0.7 and six of 0 have a mean of 0.7 / 7 = 0.1. It is read from a corner to
    // show that the vertices share the mean instead of taking single samples.
    EXPECT_NEAR(Leaf(leaves).GetSkin(0)->GetExtra(2).m_sOcclusion.m_fVisibility, 0.1f, 1e-6f);
}

TEST_F(CLeafTest, CoarserLevelsCopyTheOcclusionOnlyOfAlikeLevels)
{
    m_cModel.GetLodState().m_bEnabled = true;
    m_cModel.GetLodState().m_nCount = 2;

    // The built-in mesh has a single level, so the coarser one takes a weighted mean.
    struct SCase
    {
        int m_iMesh;
        KivVec3 m_vCoarseDirection;
    };
    // The direction has a length of 2 to tell the two ways apart: a plain copy keeps the 2, while
    // the weighted mean comes out with a length of 1.
    for (const SCase& row : {SCase{c_iNoAsset, {0, 0, 2}}, SCase{c_iSimpleLeafMesh, {0, 0, 1}}})
    {
        CGenerator& leaves = AddLeaves(1, row.m_iMesh);
        // Keeping all leaves makes sure that this one has a skin in the coarser level.
        SetConstant(leaves, "Level of Detail:Keep", 1.0f);
        ASSERT_TRUE(Compute());
        CLeafNode& leaf = Leaf(leaves);
        ASSERT_NE(leaf.GetSkin(1), nullptr);

        SOcclusionSamples samples;
        leaf.CollectGeometryFlags(samples);
        const std::vector<SSkinOcclusion> values(samples.m_vPositions.size(), {{0, 0, 2}, 0.5f});
        SOcclusionResults results{.m_vValues = values};
        leaf.CollectGeometryInfo(results);
        EXPECT_TRUE(
            IsNear(leaf.GetSkin(1)->GetExtra(0).m_sOcclusion.m_vDirection, row.m_vCoarseDirection))
            << row.m_iMesh;
    }
}

TEST_F(CLeafTest, HandlesComeInThreeSetsAndShareTheGeneratorsValuesAmongSiblings)
{
    CGenerator& leaves = AddLeaves(2);
    ASSERT_TRUE(Compute());
    for (const size_t index : {0, 1})
    {
        // The handles refer to the edits of each node, so these properties have to exist before
        // `GetEdits` is dereferenced and the handles are collected.
        Leaf(leaves, index).CreateNodeProperties();
    }
    const SNodeEdits& edits = *Leaf(leaves).GetEdits();
    const auto shared = [&](int slot) { return leaves.GetProperty(slot); };
    using enum SLeafSlot::E;
    // Both lists follow the order in which a leaf adds its handles. The null entry stands for a
    // handle that edits no property.
    const std::vector<KivProperty*> placement = {edits.m_pRotation, shared(PlacementAngle),
                                                 edits.m_pPosition, shared(DistanceShare),
                                                 shared(Size),      nullptr};
    const std::vector<KivProperty*> orientation = {shared(MeshUpRotation),
                                                   shared(MeshRightRotation),
                                                   shared(MeshOutRotation),
                                                   edits.m_pX,
                                                   edits.m_pY,
                                                   edits.m_pZ,
                                                   shared(Size)};

    // The empty third set means that no handles are shown at all.
    for (const std::vector<KivProperty*>& expected : {placement, orientation, {}})
    {
        std::vector<SManipulatorHandle> handles;
        for (const size_t index : {0, 1})
        {
            Leaf(leaves, index).CollectManipulatorHandles(handles);
        }
        ASSERT_EQ(handles.size(), 2 * expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(handles[i].m_pProperty, expected[i]) << i;
            // The sibling's handle edits its own node values but the same generator values.
            const bool isNodeEdit = expected[i] && expected[i]->GetContainer() != &leaves;
            // Handles of the second leaf follow all those of the first, so in the placement set of
            // 6 the partner of handle 0 is handle 6. Exactly one must hold: the two properties are
            // the same, or the value belongs to the node.
            EXPECT_NE(handles[expected.size() + i].m_pProperty == expected[i], isNodeEdit) << i;
        }
        // Moves on to the next set of handles for the following round.
        m_cModel.BumpHandleRevision();
    }
}

TEST_F(CLeafTest, AMeshAssetIsMirroredWithItsNormalsAndGivesWayToForces)
{
    // The triangle rises along x, so mirroring changes its normal as well as its winding, which a
    // flat triangle could not show.
    const int slope = AddTriangleMesh(m_cModel, {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}});
    CGenerator& leaves = AddLeaves(2, slope);
    Set(leaves, "Lighting:Local smoothing", 0.0f);
    Set(leaves, "Lighting:Global smoothing", 0.0f);
    ASSERT_TRUE(Compute());

    // One leaf must be mirrored and the other not, or the loop would check the same case twice.
    ASSERT_NE(Leaf(leaves, 0).IsFlipped(), Leaf(leaves, 1).IsFlipped());
    for (const size_t index : {0, 1})
    {
        const CSkin& skin = *Leaf(leaves, index).GetSkin(0);
        const auto corner = [&](int i) { return skin.GetVertex(skin.GetIndex(i)).m_vPosition; };
        const KivVec3 face = Cross(corner(1) - corner(0), corner(2) - corner(0)).Normalized();
        EXPECT_TRUE(IsNear(skin.GetVertex(0).m_vNormal, face, 1e-3f));
    }

    CForceObject& gravity = *CreateForceObject(&m_cModel);
    Set(gravity, "Force:Strength", 1.0f);
    Set(leaves, "Forces:Allow forces", true);
    // Read before the next compute, which bends the leaves and overwrites their vertices.
    const float unforced = Leaf(leaves).GetSkin(0)->GetVertex(0).m_vNormal.z;
    // The leaf generator has a weight curve for the force, found by the name of the force object.
    // It must be switched on besides being given a value.
    CSplineProperty& weight = Curve(leaves, "Forces:" + gravity.GetName());
    weight.SetSwitchedOn(true);
    SetConstant(leaves, weight.GetName(), 5.0f);
    ASSERT_TRUE(Compute());
    EXPECT_LT(Leaf(leaves).GetSkin(0)->GetVertex(0).m_vNormal.z, unforced - 0.5f);
}

TEST_F(CLeafTest, EditingLeavesRebuildsNoBranch)
{
    CGenerator& leaves = AddLeaves(3);
    // Finishes the pending work first, so that the compute below has only the change of size to
    // deal with.
    Settle();
    const float width = Leaf(leaves).GetWidth();

    // A rebuilt trunk would be back in its place.
    const auto bark = [&]() -> CSkin&
    { return *Node<CSpineNode>(m_cTrunk).GetLods()[0].GetTrunk().m_pBranchSkin; };
    bark().Translate({5.0f, 0.0f, 0.0f});
    const KivVec3 moved = bark().GetModelPosition(0);

    Set(leaves, "Leaves:Size", 9.0f);
    ASSERT_TRUE(Compute());
    EXPECT_GT(Leaf(leaves).GetWidth(), width);
    EXPECT_EQ(bark().GetModelPosition(0), moved);
}

TEST_F(CLeafTest, EachOrientationShowsOnlyItsOwnSettings)
{
    CGenerator& leaves = AddLeaves(1, c_iSimpleLeafMesh);
    struct SCase
    {
        ELeafOrientation m_eOrientation;
        bool m_bHangs;
        bool m_bSeesTheSky;
    };
    // Hanging and sky sensitivity exclude each other, and a leaf that faces the camera offers
    // neither group.
    for (const SCase& row : {SCase{ELeafOrientation::Default, true, false},
                             SCase{ELeafOrientation::SkySensitive, false, true},
                             SCase{ELeafOrientation::CameraFacing, false, false}})
    {
        Set(leaves, "Meshes:Orientation", static_cast<int>(row.m_eOrientation));
        for (const int slot : {SLeafSlot::MeshHang, SLeafSlot::MeshAlignment})
        {
            EXPECT_EQ(leaves.IsPropertyVisibleByIndex(slot), row.m_bHangs) << slot;
        }
        for (const int slot : {SLeafSlot::SensitivityParent, SLeafSlot::SensitivityParentAmount,
                               SLeafSlot::SensitivityAngle, SLeafSlot::SensitivitySky})
        {
            EXPECT_EQ(leaves.IsPropertyVisibleByIndex(slot), row.m_bSeesTheSky) << slot;
        }
    }
}

TEST_F(CLeafTest, TheWindWizardClampsTheGroupAndKeepsTheWeightUnlessAsked)
{
    CGenerator& leaves = AddLeaves(1);
    // The wizard is called on the generator's template node but writes to the generator passed to
    // it.
    const CNode& leaf = *leaves.GetTemplate();
    const CSplineProperty& scalar = Curve(leaves, "Wind:Scalar");
    leaf.ResetWindProperties(leaves);
    ASSERT_NEAR(scalar.Evaluate(0.0f, nullptr, true), 0.0f, 1e-4f);

    constexpr int flowers = 2;
    leaf.ApplyWindWizard(leaves, flowers, false);
    // The requested 2 is beyond the highest group a leaf accepts here and is stored as 1.
    EXPECT_EQ(Property(leaves, "Wind:Group").GetInt(), 1);
    EXPECT_NEAR(scalar.Evaluate(0.0f, nullptr, true), 0.0f, 1e-4f);

    leaf.ApplyWindWizard(leaves, flowers, true);
    EXPECT_FLOAT_EQ(scalar.Evaluate(0.0f, nullptr, true), 1.0f);

    // This call starts from the weight of 1 that the one before it left, so the order of the calls
    // matters.
    leaf.ApplyWindWizard(leaves, 3, false);
    EXPECT_EQ(scalar.GetValue(), 0.0f);
}
