// Subdivision branches drawn by hand, and edited by the control points of their strokes.

#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/ControlPoint.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/ManipulatorHandle.h"
#include "nodes/ObjectManager.h"
#include "nodes/SplineProperty.h"
#include "scene/KivDisplaySystem.h"
#include "scene/ViewRecord.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <gtest/gtest.h>

namespace
{

struct SPlainView : KivDisplaySystem
{
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return {}; }
    void AddObject(KivDisplayObject*) override {}
    void RemoveObject(KivDisplayObject*) override {}
};

class CSubDivDrawnTest : public testing::Test, public CModelFixture
{
protected:
    CSubDivDrawnTest()
    {
        SetCount(m_rCage, 1);
        SetCount(m_rTrunk, 1);
        RemoveVariances(m_rTrunk);
        m_cModel.SetSubdivisionQuads(true);
        Compute();
    }

    /// A gentle S-curve, 20 units up from the trunk's base.
    std::vector<KivVec3> SCurve() const
    {
        std::vector<KivVec3> points;
        for (int step = 0; step < 80; ++step)
        {
            const float along = 0.25f * static_cast<float>(step);
            points.push_back(Trunk().GetOrigin() + KivVec3(std::sin(0.3f * along), 0.0f, along));
        }
        return points;
    }

    void Draw(size_t keep = SIZE_MAX)
    {
        CSubDivNode& node = Trunk();
        const std::vector<KivVec3> points = SCurve();
        node.CreateNodeProperties();
        node.BeginStroke({.m_vecPosition = node.GetOrigin(),
                          .m_matFrame = node.GetDrawingFrame() * node.GetFrame()});
        node.UpdateStroke(points, 1.0f, EControlPointStyle::Linear);
        if (keep != SIZE_MAX)
        {
            auto& stroke = const_cast<SHandDrawnStroke&>(*node.GetStroke());
            stroke.m_vTransformedControlPoints.resize(keep);
        }
        Compute();
    }

    CSubDivNode& Trunk() const { return Node<CSubDivNode>(m_rTrunk); }

    /// Drags the last control point and answers how far the branch's tip ends from where it went.
    float MissOfATipDrag()
    {
        CControlPoint& tip = *m_cModel.GetControlPoints().back();
        const KivVec3 goal = tip.GetTranslation() + KivVec3(1.0f, 2.0f, -3.0f);
        tip.SetSelected(true);
        tip.SetTranslation(goal);
        tip.UpdateIfPending();
        Compute();
        return Distance(Trunk().GetSpinePoints().back().m_vPosition, goal);
    }

    std::vector<KivVec3> SpinePositions() const
    {
        std::vector<KivVec3> positions;
        for (const SSpinePoint& point : Trunk().GetSpinePoints())
        {
            positions.push_back(point.m_vPosition);
        }
        return positions;
    }

    CGenerator& m_rCage = Add("Cage", Tree());
    CGenerator& m_rTrunk = Add("SubDiv", m_rCage);
};

} // namespace

TEST_F(CSubDivDrawnTest, TheSpineFollowsTheStrokeAndTheSurfaceIsRefined)
{
    Draw();
    const std::vector<SSpinePoint>& spine = Trunk().GetSpinePoints();
    ASSERT_GE(spine.size(), 2u);
    EXPECT_NEAR(spine.back().m_vPosition.z - spine.front().m_vPosition.z, 19.75f, 0.5f);
    for (const SSpinePoint& point : spine)
    {
        const float height = point.m_vPosition.z - Trunk().GetOrigin().z;
        EXPECT_NEAR(point.m_vPosition.x - Trunk().GetOrigin().x, std::sin(0.3f * height), 0.15f);
    }
    EXPECT_TRUE(Trunk().GetSubDivSkin(0)->HasQuads());
    EXPECT_TRUE(Trunk().GetSubDivSkin(1)->HasQuads());
}

TEST_F(CSubDivDrawnTest, AStrokeEndingPartWayThroughASegmentUsesItsWholeSegments)
{
    // Points 0 to 3 make one segment; a fifth and sixth start the next without ending it.
    for (const size_t keep : {size_t{6}, size_t{2}})
    {
        SCOPED_TRACE(keep);
        Draw(keep);
        EXPECT_EQ(Trunk().HasValidPosition(), keep >= 4);
    }

    // A single point leaves the branch as it was.
    Draw();
    const std::vector<KivVec3> drawn = SpinePositions();
    Draw(1);
    EXPECT_TRUE(Trunk().HasValidPosition());
    EXPECT_EQ(SpinePositions(), drawn);
}

TEST_F(CSubDivDrawnTest, DraggingAControlPointMovesTheBranch)
{
    Draw();
    SPlainView view;
    m_cApp.m_pActiveDisplaySystem = &view;
    Trunk().BuildControlPoints();
    const auto objects = m_cModel.GetControlPoints();
    Trunk().BuildControlPoints();
    ASSERT_EQ(m_cModel.GetControlPoints().size(),
              Trunk().GetStroke()->m_vTransformedControlPoints.size());
    // Built again for as many points, they are the same objects, only moved.
    EXPECT_EQ(m_cModel.GetControlPoints(), objects);

    EXPECT_LT(MissOfATipDrag(), 0.05f);

    m_cModel.DetachNodeManipulators(&Trunk(), true);
    EXPECT_TRUE(m_cModel.GetControlPoints().empty());
    m_cApp.m_pActiveDisplaySystem = nullptr;
}

TEST_F(CSubDivDrawnTest, HandlesComeWithEditsAtTheBranchBase)
{
    std::vector<SManipulatorHandle> handles;
    Trunk().CollectManipulatorHandles(handles);
    EXPECT_TRUE(handles.empty());

    Trunk().CreateNodeProperties();
    Trunk().CollectManipulatorHandles(handles);
    ASSERT_EQ(handles.size(), 5u);
    const KivVec3& base = Trunk().GetSegments().front().m_vPosition;
    for (const SManipulatorHandle& handle : handles)
    {
        EXPECT_EQ(handle.m_pNode, &Trunk());
        EXPECT_GT(handle.m_fSize, 0.0f);
        EXPECT_LE(Distance(handle.m_vecCenter, base), handle.m_fSize * 1.001f);
    }

    // The placement edits are the node's; the rest are the generator's, and so are the weights of
    // the forces.
    CreateForceObject(&m_cModel);
    m_cModel.RebuildForceGroups();
    handles.clear();
    Trunk().CollectManipulatorHandles(handles);
    using enum SSubDivSlot::E;
    const std::vector<KivProperty*> expected = {
        Trunk().GetEdits()->m_pRotation, m_rTrunk.GetProperty(StartAngle),
        Trunk().GetEdits()->m_pPosition, m_rTrunk.GetProperty(SpineLength),
        m_rTrunk.GetProperty(Roll),      m_rTrunk.GetForceGroups().back().GetProperty()};
    ASSERT_EQ(handles.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(handles[i].m_pProperty, expected[i]) << i;
    }

    // Handles are refilled only after a compute; a list cut short then stops the filling at the
    // first handle that lies outside it.
    handles.resize(3);
    m_cApp.TakeMessages();
    Trunk().BuildManipulatorHandles(handles);
    EXPECT_TRUE(m_cApp.TakeMessages().empty());
    Trunk().MarkDirty();
    Compute();
    Trunk().BuildManipulatorHandles(handles);
    EXPECT_THAT(m_cApp.TakeMessages(),
                testing::ElementsAre("<warning>[INTERNAL WARNING]Node manipulator out of bounds [" +
                                     Trunk().GetName() + ", 3 - 4].\n"));
}

TEST_F(CSubDivDrawnTest, ChanceAndForcesBendTheDrawnBranchAndKeepItsSteps)
{
    Draw();
    const std::vector<KivVec3> drawn = SpinePositions();
    const auto stepsOf = [](const std::vector<KivVec3>& points)
    {
        std::vector<float> steps;
        for (size_t i = 1; i < points.size(); ++i)
        {
            steps.push_back(Distance(points[i - 1], points[i]));
        }
        return steps;
    };
    const auto expectBentWithSameSteps = [&](const std::vector<KivVec3>& bent)
    {
        ASSERT_EQ(bent.size(), drawn.size());
        EXPECT_EQ(bent.front(), drawn.front());
        EXPECT_GT(Distance(bent.back(), drawn.back()), 0.5f);
        const std::vector<float> steps = stepsOf(bent);
        const std::vector<float> drawnSteps = stepsOf(drawn);
        for (size_t i = 0; i < steps.size(); ++i)
        {
            EXPECT_NEAR(steps[i], drawnSteps[i], 1e-4f) << i;
        }
    };

    // Drawing switched the node's chance off; switched on again it turns the stroke.
    constexpr int editTrue = 1;
    Trunk().SetNodePropertyInt(editTrue, SSubDivSlot::PerturbanceEnabled);
    SetConstant(m_rTrunk, "Spine:Perturbance:Disturbance", 0.3f);
    Compute();
    const std::vector<KivVec3> disturbed = SpinePositions();
    expectBentWithSameSteps(disturbed);
    Compute();
    Trunk().MarkDirty();
    Compute();
    EXPECT_EQ(SpinePositions(), disturbed) << "the same seed turns alike";

    // Drawing kept the forces off the branch; allowed again, a force pulling sideways bends the
    // tip towards it.
    Trunk().SetNodePropertyInt(2, SSubDivSlot::PerturbanceEnabled);
    CForceObject& force = *CreateForceObject(&m_cModel);
    force.SetForceType(FT_DIRECTION);
    Set(force, "Force:Strength", 0.2f);
    m_cModel.RebuildForceGroups();
    CSplineProperty& weight = *m_rTrunk.GetForceGroups().back().GetProperty();
    weight.SetSwitchedOn(true);
    SetConstant(m_rTrunk, weight.GetName(), 1.0f);
    Compute();
    EXPECT_EQ(SpinePositions(), drawn);
    Trunk().GetEdits()->m_pAllowForces->SetBool(true);
    Trunk().MarkDirty();
    Compute();
    expectBentWithSameSteps(SpinePositions());
}

TEST_F(CSubDivDrawnTest, AnAlignedStrokeRollsItsFirstFrameOntoTheBark)
{
    Draw();
    const KivMatrix3 unrolled = Trunk().GetSpinePoints().front().m_mFrame;
    struct SCase
    {
        KivVec3 m_vReference;
        float m_fRoll;
    };
    for (const SCase& test : {SCase{unrolled[1], 90.0f}, SCase{-unrolled[1], -90.0f},
                              SCase{-unrolled[0], 180.0f}, SCase{unrolled[0], 0.0f}})
    {
        SCOPED_TRACE(test.m_fRoll);
        auto& stroke = const_cast<SHandDrawnStroke&>(*Trunk().GetStroke());
        stroke.m_bCursorValid = true;
        stroke.m_vecCursorDirection = test.m_vReference;
        Trunk().MarkDirty();
        Compute();
        EXPECT_NEAR(std::abs(Trunk().GetStroke()->m_fRollCorrection), std::abs(test.m_fRoll),
                    0.05f);
        const KivMatrix3& first = Trunk().GetSpinePoints().front().m_mFrame;
        EXPECT_LT(Distance(first[0], test.m_vReference), 1e-3f);
        EXPECT_LT(Distance(first[2], unrolled[2]), 1e-4f);
    }
}

TEST_F(CSubDivDrawnTest, AStrokeStartsWherePointedOnTheBranchAndLeavesWhenDeleted)
{
    // Pointed at from across, beside the middle of the trunk: half way up, on the side that
    // faces the point.
    const std::vector<SSpinePoint>& segments = Trunk().GetSegments();
    ASSERT_GT(segments.size(), 2u);
    const SSpinePoint& middle = segments[segments.size() / 2];
    SViewRecord view;
    view.m_vecRight = middle.m_mFrame[0];
    view.m_vecUp = middle.m_mFrame[2];
    view.m_vecDirection = Cross(view.m_vecUp, view.m_vecRight).Normalized();
    const KivVec3 beside = middle.m_vPosition + middle.m_mFrame[0] * middle.m_fRingRadius;
    const std::optional<SSpineHit> hit = Trunk().HitTestSpine(beside, view);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->m_fPosition, middle.m_fCumulativePercent, 1e-3f);
    SChildFrame frame;
    ASSERT_TRUE(Trunk().ComputeChildFrame(
        {.m_fPosition = hit->m_fPosition, .m_fRoll = hit->m_fRoll}, frame));
    const KivVec3 side = beside - frame.m_vecPosition;
    const KivVec3 onScreen = side - view.m_vecDirection * Dot(side, view.m_vecDirection);
    const KivVec3 pointed =
        frame.m_matFrame[1] - view.m_vecDirection * Dot(frame.m_matFrame[1], view.m_vecDirection);
    EXPECT_GT(Dot(onScreen.Normalized(), pointed.Normalized()), 0.999f);

    // A view that runs along the picking plane finds no side. Axes of whole numbers keep the
    // plane's normal square to the view's direction exactly.
    SViewRecord edgeOn;
    edgeOn.m_vecRight = {1.0f, 0.0f, 0.0f};
    edgeOn.m_vecUp = {0.0f, 0.0f, 1.0f};
    edgeOn.m_vecDirection = edgeOn.m_vecRight;
    EXPECT_FALSE(Trunk().HitTestSpine(beside, edgeOn).has_value());

    // A drawn branch starts its bark at its first skin vertex; deleting the stroke gives the
    // node back its chance.
    Draw();
    ASSERT_TRUE(Trunk().GetSubDivSkin(0)->HasVertices());
    EXPECT_EQ(Trunk().GetSpineBase().m_vecPosition,
              Trunk().GetSubDivSkin(0)->GetVertex(0).m_vPosition);
    EXPECT_FALSE(Trunk().Value(SSubDivSlot::PerturbanceEnabled).GetBool());
    Trunk().DeleteStroke();
    EXPECT_FALSE(Trunk().HasStroke());
    EXPECT_TRUE(Trunk().Value(SSubDivSlot::PerturbanceEnabled).GetBool());
}

TEST_F(CSubDivDrawnTest, TheToggleButtonsTurnBranchesDrawnAndBack)
{
    const auto press = [](KivProperty* button) { button->SetBool(!button->GetBool()); };

    // The node's button turns its branch into a drawn one, and a drawn one back.
    for (const bool drawn : {true, false})
    {
        Trunk().CreateNodeProperties();
        press(Trunk().Value(SSubDivSlot::ToggleHandDrawn).GetEdit());
        Compute();
        EXPECT_EQ(Trunk().HasStroke(), drawn);
        EXPECT_TRUE(Trunk().HasValidPosition());
    }

    // The generator's turns all of its nodes.
    press(m_rTrunk.GetProperty(SSubDivSlot::ToggleHandDrawn));
    Compute();
    EXPECT_TRUE(m_rTrunk.IsHandDrawn());
    EXPECT_TRUE(Trunk().HasStroke());
    EXPECT_FALSE(Trunk().GetSpinePoints().empty());
}

TEST_F(CSubDivDrawnTest, ADrawnBranchStartsFromItsParentsFrameAndMeetsItsHoleUntwisted)
{
    CGenerator& branches = SetCount(Add("SubDiv", m_rTrunk), 1);
    RemoveVariances(branches);
    SetConstant(branches, "Spine:Start angle", 0.4f);
    Compute();
    CSubDivNode& branch = Node<CSubDivNode>(branches);
    ASSERT_FALSE(branch.GetHole().empty());
    const size_t ringSize = branch.GetHole().size();
    const std::vector<SCageVertex> grown(branch.GetCageVertices().begin(),
                                         branch.GetCageVertices().begin() + ringSize);
    const auto expectRingOnTheHole = [&]
    {
        // The first ring faces the rim of the hole vertex by vertex, as the grown one did: a
        // quarter turn off would twist the quads between them.
        ASSERT_EQ(branch.GetHole().size(), ringSize);
        const float radius = branch.GetSegments().front().m_fRingRadius;
        for (size_t j = 0; j < ringSize; ++j)
        {
            EXPECT_LT(Distance(branch.GetCageVertices()[j].m_vPosition, grown[j].m_vPosition),
                      0.5f * radius)
                << j;
        }
    };

    // Converted, the stroke rolls its first frame onto the bark where the grown branch began.
    branches.GetProperty(SSubDivSlot::ToggleHandDrawn)->SetBool(true);
    Compute();
    ASSERT_TRUE(branch.HasStroke());
    ASSERT_TRUE(branch.HasValidPosition());
    expectRingOnTheHole();

    // Unrolled, the first frame is the one that the trunk gives a child there, turned about the
    // axis that carries its Out onto the first step: that axis is its Right.
    auto& stroke = const_cast<SHandDrawnStroke&>(*branch.GetStroke());
    stroke.m_bCursorValid = false;
    stroke.m_fRollCorrection = 0.0f;
    Trunk().MarkDirty();
    Compute();
    SChildFrame onTrunk;
    ASSERT_TRUE(Trunk().ComputeChildFrame(
        {.m_fPosition = branch.GetPosition(), .m_fRoll = branch.GetRoll()}, onTrunk));
    const std::vector<SSpinePoint>& spine = branch.GetSpinePoints();
    ASSERT_GE(spine.size(), 2u);
    const KivVec3 along = (spine[1].m_vPosition - spine[0].m_vPosition).Normalized();
    const KivVec3 right = Cross(along, onTrunk.m_matFrame[2]).Normalized();
    const KivMatrix3& first = spine.front().m_mFrame;
    EXPECT_LT(Distance(first[2], along), 1e-3f);
    EXPECT_LT(Distance(first[1], right), 1e-3f);
    EXPECT_LT(Distance(first[0], Cross(right, along)), 1e-3f);
    expectRingOnTheHole();
}

TEST_F(CSubDivDrawnTest, ARollSetAfterDrawingLeavesTheBranchAndItsHandlesWhereDrawn)
{
    Draw();
    const std::vector<KivVec3> drawn = SpinePositions();

    // A quarter turn of roll after drawing leaves the branch where it was drawn.
    SetConstant(m_rTrunk, "Spine:Roll", 0.5f);
    Compute();
    ASSERT_TRUE(Trunk().HasStroke());
    const std::vector<KivVec3> rolled = SpinePositions();
    ASSERT_EQ(rolled.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_LT(Distance(rolled[i], drawn[i]), 1e-4f) << i;
    }

    // Its control points sit on the path and follow a drag without a jump.
    SPlainView view;
    m_cApp.m_pActiveDisplaySystem = &view;
    Trunk().BuildControlPoints();
    ASSERT_FALSE(m_cModel.GetControlPoints().empty());
    EXPECT_LT(Distance(m_cModel.GetControlPoints().back()->GetTranslation(), drawn.back()), 0.05f);
    EXPECT_LT(MissOfATipDrag(), 0.05f);
    m_cModel.DetachNodeManipulators(&Trunk(), true);
    m_cApp.m_pActiveDisplaySystem = nullptr;
}

TEST_F(CSubDivDrawnTest, AStrokeBeginsWithNoRollLeftAndTheBranchLiesWhereDrawn)
{
    using enum SSubDivSlot::E;
    SetConstant(m_rTrunk, "Spine:Roll", 0.25f);
    Compute();
    CSubDivNode& node = Trunk();
    node.CreateNodeProperties();
    CSplineProperty* edit = node.Value(Roll).GetCurveEdit();
    ASSERT_NE(edit, nullptr);
    edit->SetValue(0.125f);
    Compute();

    node.BeginStroke({.m_vecPosition = node.GetOrigin(), .m_matFrame = node.GetFrame()});
    node.UpdateStroke(SCurve(), 1.0f, EControlPointStyle::Linear);
    Compute();

    // A roll left on the node, its own or the one it was handed, would turn the branch away from
    // the stroke about the drawing plane.
    EXPECT_EQ(m_rTrunk.GetCurveProperty(Roll)->GetReal(), 0.0f);
    EXPECT_EQ(edit->GetReal(), 0.0f);
    const std::vector<SSpinePoint>& spine = node.GetSpinePoints();
    ASSERT_GE(spine.size(), 2u);
    for (const SSpinePoint& point : spine)
    {
        const float height = point.m_vPosition.z - node.GetOrigin().z;
        EXPECT_NEAR(point.m_vPosition.x - node.GetOrigin().x, std::sin(0.3f * height), 0.15f);
        EXPECT_NEAR(point.m_vPosition.y - node.GetOrigin().y, 0.0f, 0.15f);
    }
}

TEST_F(CSubDivDrawnTest, ADrawnSpineStartsAtTheAnchorWhateverTheSink)
{
    // The stroke was drawn from the anchor, so a sink would part the branch from it.
    Trunk().CreateNodeProperties();
    Trunk().GetEdits()->m_pSink->SetReal(0.5);
    Draw();
    ASSERT_GT(Trunk().GetScaledSink(), 0.0f);
    ASSERT_FALSE(Trunk().GetSpinePoints().empty());
    EXPECT_EQ(Trunk().GetSpinePoints().front().m_vPosition, Trunk().GetOrigin());
}

TEST_F(CSubDivDrawnTest, ASinkMovesTheChildrenAndBonesOfADrawnBranchBackAlongItsStart)
{
    Trunk().CreateNodeProperties();
    Trunk().GetEdits()->m_pSink->SetReal(0.5);
    SetConstant(m_rTrunk, "Physics:Bones", 3.0f);
    Draw();
    m_cModel.UpdateBones();
    const float sink = Trunk().GetScaledSink();
    ASSERT_GT(sink, 0.0f);
    const std::vector<SSpinePoint>& segments = Trunk().GetSegments();
    ASSERT_GT(segments.size(), 5u);
    const KivVec3 offset = segments[1].m_mFrame[2] * -sink;

    SChildFrame child;
    ASSERT_TRUE(
        Trunk().ComputeChildFrame({.m_fPosition = segments[5].m_fCumulativePercent}, child));
    EXPECT_TRUE(IsNear(child.m_vecPosition, segments[5].m_vPosition + offset));
    ASSERT_FALSE(Trunk().GetBones(0).empty());
    EXPECT_TRUE(IsNear(Trunk().GetBones(0).front().m_vecStart, segments[0].m_vPosition + offset));
}

TEST_F(CSubDivDrawnTest, AStrokeWhosePointsCoincideGrowsAZeroLengthSpine)
{
    Draw();
    CSubDivNode& node = Trunk();
    auto& stroke = const_cast<SHandDrawnStroke&>(*node.GetStroke());
    ASSERT_GE(stroke.m_vTransformedControlPoints.size(), 2u);
    std::ranges::fill(stroke.m_vTransformedControlPoints, stroke.m_vTransformedControlPoints[0]);
    node.MarkDirty();
    Compute();
    EXPECT_TRUE(node.HasValidPosition());
    ASSERT_FALSE(node.GetSpinePoints().empty());
    for (const SSpinePoint& point : node.GetSpinePoints())
    {
        EXPECT_TRUE(IsNear(point.m_vPosition, node.GetOrigin()));
    }
    for (const int part : {0, 1})
    {
        const CSkin& skin = *node.GetSubDivSkin(part);
        for (int vertex = 0; vertex < skin.GetVertexCount(); ++vertex)
        {
            ASSERT_TRUE(skin.GetModelPosition(vertex).IsFinite()) << part << " " << vertex;
        }
    }
}
