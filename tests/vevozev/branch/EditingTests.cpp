/*
 * Exercises what an editor does with a grown spine node: picking a place on it, getting a
 * collision shape or mesh, collecting handles, and feeding a drawn length or stroke back into the
 * model. The tests set properties on the trunk generator or on a side branch of it, then call Grow
 * to get the node. A stroke or a moved control point changes the node's spine at the next Compute,
 * so the tests compute again before they look at the result.
 */
#include "nodes/ClosestPoints.h"
#include "nodes/ControlPoint.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/ManipulatorHandle.h"
#include "scene/KivDisplaySystem.h"
#include "scene/ViewRecord.h"
#include "tests/vevozev/branch/SpineFixture.h"

namespace
{
class BranchEditing : public CSpineTest
{
protected:
    CGenerator& m_cTrunk = AddPlain(Tree());
};

TEST_F(BranchEditing, AChildPlacedWhereTheUserPointsLeansToThatSide)
{
    SViewRecord view;
    view.m_vecDirection = c_vecUnitY;
    const CSpineNode& trunk = Grow(m_cTrunk);
    for (const float side : {-1.0f, 1.0f})
    {
        // Height 7 on a trunk 20 long gives 0.35. The view looks along Y, so the -0.8 is depth and
        // does not count: the child's right axis must come out as plain +x or -x, not as the
        // direction (0.6, -0.8).
        const std::optional<SSpineHit> hit = trunk.HitTestSpine({0.6f * side, -0.8f, 7.0f}, view);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->m_fPosition, 0.35f, 1e-4f);

        SChildFrame child;
        ASSERT_TRUE(trunk.ComputeChildFrame(
            {.m_fPosition = hit->m_fPosition, .m_fRoll = hit->m_fRoll, .m_pGenerator = &m_cTrunk},
            child));

        // A start angle tips a child towards this axis.
        EXPECT_NEAR(child.m_matFrame[AXIS_RIGHT].x, side, 1e-3f);
    }
}

TEST_F(BranchEditing, APointAsNearToBothForksPointsAtTheRightOne)
{
    SetConstant(m_cTrunk, "Bifurcation:Chance", 1.0f);
    const CSpineNode& trunk = Grow(m_cTrunk);
    SViewRecord view;
    view.m_vecDirection = c_vecUnitY;
    // At height 14, +2 is nearer to the left fork and -2 to the right one. At 0 both are equally
    // near and the right one must win. Height 3 is below the fork, where the trunk is the answer.
    for (const auto& [across, part] :
         {std::pair(2.0f, PART_LEFT), {0.0f, PART_RIGHT}, {-2.0f, PART_RIGHT}, {0.0f, PART_TRUNK}})
    {
        const float height = part == PART_TRUNK ? 3.0f : 14.0f;
        const std::optional<SSpineHit> hit = trunk.HitTestSpine({across, 0.0f, height}, view);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->m_iPart, part) << across << " at " << height;
    }
}

TEST_F(BranchEditing, TheCapsuleCoversTheLowerPartAtTwiceTheRadius)
{
    // 0.55 of the trunk's length of 20 would be 11, yet an axis of 10 is expected, so the capsule
    // does not end at the exact fraction.
    const std::optional<SCollisionCapsule> capsule = Grow(m_cTrunk).GetCollisionPrimitive(0.55f);
    ASSERT_TRUE(capsule);
    EXPECT_TRUE(IsNear(capsule->m_vecEnd - capsule->m_vecStart, KivVec3(0.0f, 0.0f, 10.0f)));
    EXPECT_NEAR(capsule->m_fRadius, 2.0f, 0.01f);
}

TEST_F(BranchEditing, TheCapsuleWidensToHoldABend)
{
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    // Twice this radius is 0.02, so the size of the capsule has to come from the bend. That is
    // also why a margin of 0.03 above the furthest point is enough.
    Set(side, "Branch:Radius", 0.01f);
    AddForce(FT_DIRECTION, side);
    const CSpineNode& node = Grow(side);
    const std::optional<SCollisionCapsule> capsule = node.GetCollisionPrimitive(1.01f);
    ASSERT_TRUE(capsule);

    float furthest = 0.0f;
    for (const SSpinePoint& point : node.GetLods().front().GetTrunk().m_vPath)
    {
        KivVec3 onAxis;
        furthest = std::max(furthest, DistanceToSegment(point.m_vPosition, capsule->m_vecStart,
                                                        capsule->m_vecEnd, onAxis));
    }
    // On a straight branch the two limits below would hold as well, so the bend has to be a real
    // one.
    ASSERT_GT(furthest, 0.3f);
    EXPECT_GT(capsule->m_fRadius, furthest);
    EXPECT_LT(capsule->m_fRadius, furthest + 0.03f);
}

TEST_F(BranchEditing, AForkedBranchIsExtractedAsOneMesh)
{
    SetConstant(m_cTrunk, "Bifurcation:Chance", 1.0f);
    const CSpineNode& node = Grow(m_cTrunk);
    ASSERT_TRUE(node.IsBifurcated());

    SExtractedMesh bark;
    ASSERT_TRUE(node.ExtractCollisionMesh(ERenderPass::Branches, 0, bark));
    // The highest index must reach the last vertex. If the parts of the fork kept their own
    // numbering from 0 in the joined list, it would fall short.
    EXPECT_EQ(std::ranges::max(bark.m_vIndices), std::ssize(bark.m_vVertices) - 1);
    SExtractedMesh fronds;
    EXPECT_FALSE(node.ExtractCollisionMesh(ERenderPass::Fronds, 0, fronds));
}

TEST_F(BranchEditing, HandlesComeWithEditsAndOneForEachForce)
{
    AddForce(FT_DIRECTION, m_cTrunk);
    CSpineNode& node = Grow(m_cTrunk);
    std::vector<SManipulatorHandle> handles;
    node.CollectManipulatorHandles(handles);
    // The list is still empty here, so the 6 counted below come from the second call alone.
    EXPECT_TRUE(handles.empty());

    // Handles point at the node's own properties through m_pProperty, so these have to be created
    // first.
    node.CreateNodeProperties();
    node.CollectManipulatorHandles(handles);
    ASSERT_EQ(handles.size(), 6u);
    for (const SManipulatorHandle& handle : handles)
    {
        EXPECT_EQ(handle.m_pNode, &node);
        EXPECT_NE(handle.m_pProperty, nullptr);
        EXPECT_GT(handle.m_fSize, 0.0f);
    }
}

// A display system that ignores the objects it is given, which is enough for building control
// points.
struct SPlainView : KivDisplaySystem
{
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return {}; }
    void AddObject(KivDisplayObject*) override {}
    void RemoveObject(KivDisplayObject*) override {}
};

TEST_F(BranchEditing, ADrawnLengthBecomesTheGeneratorsWhenItIsAloneOrLonger)
{
    CSplineProperty& length = Curve(m_cTrunk, "Spine:Length");
    // EXPECT_EQ takes this by reference, so it is read after fit has set it, whichever argument is
    // evaluated first.
    float fitted = 0.0f;
    // Grows count nodes at the length grown, then overwrites the curve with value, so that node
    // and generator disagree when FitLengthCurve runs. Set before Grow, value would become the
    // node's length too. Returns what the curve holds afterwards.
    const auto fit = [&](int count, float grown, float value)
    {
        SetCount(m_cTrunk, count);
        SetConstant(m_cTrunk, "Spine:Length", grown);
        CSpineNode& node = Grow(m_cTrunk);
        length.SetValue(value);
        length.SetVariance(1.0f);
        node.FitLengthCurve();
        fitted = node.GetLength();
        return length.GetValue();
    };

    // The node's length is taken as it is.
    EXPECT_EQ(fit(1, 10.1234567f, 20.0f), fitted) << "alone, even a shorter length is taken";
    EXPECT_NEAR(fitted, 10.1234567f, 1e-4f);
    EXPECT_EQ(length.GetVariance(), 0.0f);
    // With two nodes the curve gives way to a longer length but not to a shorter one: 10 leaves
    // the 20 alone, while 10.1234567 replaces the 5.
    EXPECT_EQ(fit(2, 10.0f, 20.0f), 20.0f);
    EXPECT_EQ(fit(2, 10.1234567f, 5.0f), fitted);
}

TEST_F(BranchEditing, ADrawnBranchFollowsItsDraggedControlPoint)
{
    // On a side branch the stroke's own frame differs from the model's.
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    CSpineNode& node = Grow(side);
    std::vector<KivVec3> points;
    // Makes 80 points, from 0 to 19.75 along x, that wave in y. Quarter steps are exact in binary,
    // so the count does not drift.
    for (float along = 0.0f; along < 20.0f; along += 0.25f)
    {
        points.push_back(node.GetOrigin() + KivVec3(along, std::sin(0.3f * along), 0.0f));
    }
    node.CreateNodeProperties();
    node.BeginStroke({.m_vecPosition = node.GetOrigin(),
                      .m_matFrame = node.GetDrawingFrame() * node.GetFrame()});
    node.UpdateStroke(points, 1.0f, EControlPointStyle::Linear);
    Compute();

    SPlainView view;
    m_cApp.m_pActiveDisplaySystem = &view;
    node.BuildControlPoints();
    // Built a second time to show that a rebuild replaces the points instead of adding another
    // set.
    node.BuildControlPoints();
    EXPECT_EQ(m_cModel.GetControlPoints().size(),
              node.GetStroke()->m_vTransformedControlPoints.size());

    CControlPoint& tip = *m_cModel.GetControlPoints().back();
    const KivVec3 goal = tip.GetTranslation() + KivVec3(1.0f, 2.0f, 3.0f);
    tip.SetSelected(true);
    tip.SetTranslation(goal);
    // Applies the move made above. The Compute after it regrows the spine, whose last point must
    // land within 0.05 of the goal.
    tip.UpdateIfPending();
    Compute();
    EXPECT_LT(Distance(node.GetSkeleton().m_aSpines[PART_TRUNK].m_vPoints.back().m_vPosition, goal),
              0.05f);

    m_cModel.DetachNodeManipulators(&node, true);
    EXPECT_TRUE(m_cModel.GetControlPoints().empty());
    // The view is a local of this test, so the app must let go of it before it is destroyed.
    m_cApp.m_pActiveDisplaySystem = nullptr;
}
} // namespace
