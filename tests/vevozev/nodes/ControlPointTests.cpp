/*
 * Exercises the editable control points of a hand-drawn stroke: dragging, styles, selection
 * commands, splitting, deleting, refitting and storing in a document. Points come as anchors at
 * every third index with handles between them. The node owns the point objects, while the stroke
 * keeps offsets and styles by index, so an edit passes from a point to the stroke and a rebuild
 * passes it back. Compute has to run after an insertion before the tests look at the new points.
 */
#include "nodes/HandDrawnStroke.h"
#include "scene/KivDisplaySystem.h"
#include "tests/vevozev/nodes/StickTree.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

class CView : public KivDisplaySystem
{
public:
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "View"; }
};

/// A selected limb with a straight stroke along x, whose anchors are at 0, 16, 32 and 50.
class ControlPoints : public StickTree
{
protected:
    void SetUp() override
    {
        m_cApp.m_pActiveDisplaySystem = &m_cView;
        m_pLimb = &Stick(m_pLimbs, 0);

        // Points at x = 0 to 50, one unit apart, which the stroke fits with four anchors and six
        // handles.
        std::vector<KivVec3> points(51);
        for (float x = 0.0f; KivVec3 & point : points)
        {
            point.x = x++;
        }
        m_pLimb->BeginStroke({});
        m_pLimb->UpdateStroke(points, 1.0f, EControlPointStyle::Linear);
        m_pLimb->SetSelected(true);
        Compute();
    }

    // The view is a member of this class and is destroyed before the base fixture's members, so
    // the application must not keep its address.
    void TearDown() override { m_cApp.m_pActiveDisplaySystem = nullptr; }

    // Looked up anew on each call, since rebuilding the chain replaces the objects; a missing
    // index throws.
    CControlPoint& Point(int index) { return *m_pLimb->m_vControlPoints.at(index); }

    /// As the node sees it.
    KivVec3 StrokePoint(int index) { return m_pLimb->GetStroke()->GetEditedPoint(index); }

    std::string Selection()
    {
        std::string marks;
        for (const auto& point : m_pLimb->m_vControlPoints)
        {
            marks += point->IsSelected() ? 'x' : '.';
        }
        return marks;
    }

    CView m_cView;
    CStickNode* m_pLimb = nullptr;
};

TEST_F(ControlPoints, ADraggedHandleLeadsTheOtherByTheAnchorsStyle)
{
    // Both positions are copied before any drag, because the expectations compare with where the
    // points started.
    const KivVec3 anchor = StrokePoint(3);
    const KivVec3 outHandle = StrokePoint(4);
    const auto dragWith = [&](EControlPointStyle style, const KivVec3& arm)
    {
        // The style is set on the anchor, but the drag is made on its in handle; the out handle's
        // answer is returned.
        Point(3).FindProperty("Settings:Style")->SetInt(static_cast<int>(style));
        Point(2).SetTranslation(anchor - arm);
        EXPECT_LT(Distance(StrokePoint(2), anchor - arm), 1e-4f);
        EXPECT_EQ(m_pLimb->GetStroke()->m_vControlPointStyles[3], style);
        return StrokePoint(4);
    };

    // The order of the three drags matters. Corner leaves the out handle alone, so the linear case
    // can still expect its first length; Smooth comes last because it changes that length.
    EXPECT_EQ(dragWith(EControlPointStyle::Corner, {0, 1, 0}), outHandle);
    // Linear turns the out handle to point away from the dragged one and keeps its length, while
    // Smooth mirrors the arm in length as well.
    EXPECT_LT(Distance(dragWith(EControlPointStyle::Linear, {0, 0, 2}),
                       anchor + c_vecUnitZ * Distance(anchor, outHandle)),
              1e-4f);
    EXPECT_LT(Distance(dragWith(EControlPointStyle::Smooth, {0, 2, 0}), anchor + KivVec3(0, 2, 0)),
              1e-4f);
    EXPECT_TRUE(m_pLimb->IsPlacementDirty());
}

TEST_F(ControlPoints, AnAnchorsStyleIsStoredForItAloneAndShownOnItsInHandle)
{
    Point(3).FindProperty("Settings:Style")->SetInt(static_cast<int>(EControlPointStyle::Smooth));
    Point(3).UpdateIfPending();
    EXPECT_EQ(Point(2).GetStyle(), EControlPointStyle::Smooth);
    EXPECT_EQ(Point(4).GetStyle(), EControlPointStyle::Linear);

    // Rebuilt from the stroke, the handles show the styles that the stroke keeps for them.
    m_pLimb->RefreshNodeProperties();
    EXPECT_EQ(Point(3).GetStyle(), EControlPointStyle::Smooth);
    // Only index 3 was stored in the stroke, so handle 2, which showed Smooth a moment ago, falls
    // back to Linear.
    for (const int index : {1, 2, 4})
    {
        EXPECT_EQ(Point(index).GetStyle(), EControlPointStyle::Linear) << index;
    }
}

TEST_F(ControlPoints, AChainOfTwoSegmentsLinksItsHandlesToTheirAnchors)
{
    // Anchors at 0, 3 and 6; each handle belongs to the anchor beside it.
    const CControlPoint::Chain chain = CControlPoint::MakeChain(*m_pLimb, 7);
    ASSERT_EQ(chain.size(), 7u);
    const auto at = [&](int index) { return chain[index].get(); };
    // A handle goes with the nearest multiple of three: 1 with 0, 2 and 4 with 3, 5 with 6.
    const int anchors[] = {0, 0, 3, 3, 3, 6, 6};
    for (int index = 0; index < 7; ++index)
    {
        EXPECT_EQ(chain[index]->GetName(), "cp." + std::to_string(index));
        EXPECT_EQ(chain[index]->GetIndex(), index);
        EXPECT_EQ(chain[index]->GetAnchor(), at(anchors[index])) << index;
    }
    EXPECT_EQ(at(3)->GetPreviousAnchor(), at(0));
    EXPECT_EQ(at(3)->GetNextAnchor(), at(6));
    EXPECT_EQ(at(3)->GetInHandle(), at(2));
    EXPECT_EQ(at(3)->GetOutHandle(), at(4));
    EXPECT_EQ(at(6)->GetNextAnchor(), nullptr);
    EXPECT_EQ(at(6)->GetOutHandle(), nullptr);
    EXPECT_EQ(at(0)->GetPreviousAnchor(), nullptr);
    EXPECT_EQ(at(0)->GetInHandle(), nullptr);
}

TEST_F(ControlPoints, PlacingJitterAndTheBaseAreNoDrags)
{
    m_pLimb->BuildControlPoints();
    Point(3).GetMatrix();
    // A shift of 0.00001 is below what counts as a drag. Point 0 is the base of the stroke, so
    // even a large move leaves no offset.
    Point(3).SetTranslation(Point(3).GetTranslation() + KivVec3(0.0f, 1e-5f, 0.0f));
    Point(0).SetTranslation({5, 5, 5});

    EXPECT_FALSE(m_pLimb->IsPlacementDirty());
    EXPECT_TRUE(m_pLimb->GetStroke()->m_vControlPointOffsets.empty());
}

TEST_F(ControlPoints, OffsetsAreKeptAtTheScaleOfTheStrokesStart)
{
    m_pLimb->SetScale(2.0f);
    Point(9).SetTranslation(Point(9).GetTranslation() + KivVec3(0, 4, 0));
    // The move of 4 is divided by the scale of 2 before it is stored, so the offset stays right
    // when the scale changes.
    EXPECT_EQ(m_pLimb->GetStroke()->m_vControlPointOffsets[9], KivVec3(0, 2, 0));

    Press(Point(9), "Transform:Translation:Reset translation");
    // Resetting puts a zero in the entry and does not shorten the list.
    EXPECT_EQ(m_pLimb->GetStroke()->m_vControlPointOffsets[9], KivVec3());
}

TEST_F(ControlPoints, CommandsWalkTheSelectionAndInsert)
{
    Point(3).SetSelected(true);
    // Selecting an anchor also selects both of its handles.
    EXPECT_EQ(Selection(), "..xxx.....");
    Press(Point(3), "Select:Next");
    EXPECT_EQ(Selection(), ".....xxx..");

    Press(Point(6), "Add Control Point:Before");
    Compute();
    // A split adds three points, so ten become thirteen, and the new chain starts with nothing
    // selected. The new anchor takes index 6, half way between the anchors at 16 and 32.
    ASSERT_EQ(Selection(), ".............");
    EXPECT_NEAR(StrokePoint(6).x, 24.0f, 1e-3f);

    m_cApp.m_bAltDown = true;
    Point(6).SetSelected(true);
    // With Alt held, the selection runs from the anchor's in handle to the end of the chain.
    EXPECT_EQ(Selection(), ".....xxxxxxxx");
}

TEST_F(ControlPoints, OnlyAddingAfterWaitsForASoleSelection)
{
    Point(3).SetSelected(true);
    Point(6).SetSelected(true);
    // Neither command does anything: After needs a single selected anchor, and nothing lies before
    // point 0. The later Before works although two anchors are selected.
    Press(Point(6), "Add Control Point:After");
    Press(Point(0), "Add Control Point:Before");
    Compute();
    EXPECT_EQ(m_pLimb->m_vControlPoints.size(), 10u);

    Press(Point(6), "Add Control Point:Before");
    Compute();
    ASSERT_EQ(m_pLimb->m_vControlPoints.size(), 13u);
    EXPECT_NEAR(StrokePoint(6).x, 24.0f, 1e-3f);
}

// Deleting neighbouring anchors leaves chains that end part way through a segment.
TEST_F(ControlPoints, ASegmentIsSplitWhereverTwoHandlesFollowTheAnchor)
{
    // Each case gives the anchors to delete, the index to split after and the number of points
    // then expected. Deleting 0 and 3 leaves five points: splitting after 0 adds three, but only
    // one point follows 3, so the count stays 5.
    const struct
    {
        std::vector<int> m_vDeleted;
        int m_iAnchor;
        size_t m_uiAfter;
    } cases[] = {{{0, 3}, 0, 8}, {{0, 3}, 3, 5}, {{6, 9}, 0, 8}, {{6, 9}, 3, 5}, {{3, 6}, 3, 7}};
    for (const auto& [deleted, anchor, after] : cases)
    {
        // Each case needs the full chain of ten points again.
        SetUp();
        for (const int index : deleted)
        {
            m_pLimb->MarkControlPointForDeletion(index);
        }
        m_pLimb->DeleteMarkedControlPoints();
        // A copy, because inserting rewrites the vector in the stroke.
        const std::vector<KivVec3> before = m_pLimb->GetStroke()->m_vTransformedControlPoints;

        m_pLimb->InsertControlPoints(anchor);
        const std::vector<KivVec3>& points = m_pLimb->GetStroke()->m_vTransformedControlPoints;
        SCOPED_TRACE(testing::Message() << deleted[0] << " " << anchor);
        ASSERT_EQ(points.size(), after);
        if (after != before.size() && anchor + 2 < static_cast<int>(before.size()))
        {
            // The new anchor comes three places after the old one, midway between the two handles
            // that followed it.
            const KivVec3 middle = LerpVec3(before[anchor + 1], before[anchor + 2], 0.5f);
            EXPECT_LT(Distance(points[anchor + 3], middle), 1e-5f);
        }
    }
}

TEST_F(ControlPoints, RefittingFollowsTheEditedCurve)
{
    Point(9).SetTranslation({50, 10, 0});
    Point(9).SetSelected(false);
    m_pLimb->FinishStroke();

    const SHandDrawnStroke& stroke = *m_pLimb->GetStroke();
    // The refit takes the edits into the stroke's own points, so keeping the offsets would apply
    // them twice.
    EXPECT_TRUE(stroke.m_vControlPointOffsets.empty());
    EXPECT_LT(Distance(stroke.m_vTransformedControlPoints.back(), {50, 10, 0}), 1e-3f);
    EXPECT_TRUE(m_cModel.GetControlPoints().empty());
}

// A chain cut down to one point or two has no curve to redraw the stroke from, so the stroke waits.
TEST_F(ControlPoints, AMovedChainWithoutAWholeSegmentLeavesTheStrokeDirtyAndAsItWas)
{
    using Deletions = std::vector<std::vector<int>>;
    // The second group of indices counts in the chain that is already shortened. Ten points lose
    // six and then three, which leaves one, or lose five and then three, which leaves two.
    for (const auto& [deletions, left] :
         {std::pair{Deletions{{3, 6}, {0}}, 1U}, std::pair{Deletions{{0, 3}, {3}}, 2U}})
    {
        SetUp();
        for (const std::vector<int>& anchors : deletions)
        {
            for (const int anchor : anchors)
            {
                m_pLimb->MarkControlPointForDeletion(anchor);
            }
            m_pLimb->DeleteMarkedControlPoints();
        }
        const SHandDrawnStroke& stroke = *m_pLimb->GetStroke();
        ASSERT_EQ(stroke.m_vTransformedControlPoints.size(), left);
        // A copy to compare with, while the reference above follows the live stroke.
        const SHandDrawnStroke before = stroke;

        m_pLimb->MarkStrokeDirty();
        m_pLimb->FinishStroke();
        // The flag stays set, so the pending redraw is not forgotten.
        EXPECT_TRUE(stroke.m_bDirty) << left;
        EXPECT_EQ(stroke.m_vDrawnPoints, before.m_vDrawnPoints) << left;
        EXPECT_EQ(stroke.m_vControlPoints, before.m_vControlPoints) << left;
        EXPECT_EQ(stroke.m_vTransformedControlPoints, before.m_vTransformedControlPoints) << left;
    }
}

TEST_F(ControlPoints, ADocumentKeepsTheStrokeAndItsPlace)
{
    Point(6).SetTranslation({30, 3, 0});
    KivMasterXMLInterface drawn;
    drawn.New("Extra");
    m_pLimb->WriteXml(drawn);

    CStickNode& other = Stick(m_pLimbs, 1);
    KivMasterXMLInterface generated;
    generated.New("Extra");
    // Written while this node has no stroke, for the last step, where reading it must remove one.
    other.WriteXml(generated);

    // Clears what is pending, so that a dirty flag found below could only come from reading.
    Compute();
    other.ReadXml(drawn);
    ASSERT_TRUE(other.HasStroke());
    // Reading marks nothing: the document recomputes what it has read.
    EXPECT_FALSE(other.IsGeometryDirty());
    EXPECT_EQ(other.GetStroke()->GetEditedPoint(6), StrokePoint(6));
    EXPECT_EQ(other.GetStroke()->m_vDrawnPoints, m_pLimb->GetStroke()->m_vDrawnPoints);
    EXPECT_NE(other.GetEdits(), nullptr);

    // Child generation leaves a drawn node where it is.
    m_cModel.InvalidateTree();
    Compute();
    EXPECT_NEAR(other.GetPosition(), m_pLimb->GetPosition(), 1e-5f);

    m_pLimb->ReadXml(generated);
    EXPECT_FALSE(m_pLimb->HasStroke());
    EXPECT_TRUE(m_cModel.GetControlPoints().empty());
}

} // namespace
