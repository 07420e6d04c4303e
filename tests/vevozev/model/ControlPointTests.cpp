/*
 * Checks how the control points of a hand-drawn trunk are shown, selected, inserted, deleted and
 * hidden. The fixture draws one stroke along a sine wave, turns node editing on and selects the
 * trunk, which brings the points into the listing view. Along the stroke the points 0, 3, 6 and so
 * on are anchors and their neighbours are handles, so edits change the count in steps of 3.
 * Requests to grow, shrink or insert are only noted, and wait for the next frame update or
 * compute.
 */
#include "nodes/HandDrawnStroke.h"
#include "scene/KivDisplaySystem.h"
#include "scene/ViewRecord.h"
#include "tests/vevozev/support/ListingView.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

/// One selected trunk, drawn as a zigzag, with its control points on show.
class ModelControlPoints : public testing::Test, protected CModelFixture
{
protected:
    ModelControlPoints()
    {
        m_cApp.m_pActiveDisplaySystem = &m_sView;
        // The trunk has to be grown before it can be drawn on, hence this compute ahead of the
        // stroke and another after it.
        Compute();
        m_pTrunk = &Node<CStickNode>(m_cTrunks);
        m_pTrunk->BeginStroke({});
        m_cModel.SetHandDrawing({.m_pHandDrawnNode = m_pTrunk});

        std::vector<KivVec3> points;
        for (float z = 0.0f; z < 40.0f; z += 0.25f)
        {
            // Steps of 0.25 up to 40 give 160 points that swing 4 to each side. The bends leave
            // the stroke with the 13 or more control points that the tests index.
            points.push_back({4.0f * std::sin(z * 0.5f), 0.0f, z});
        }
        m_cModel.AddHandDrawnPoints(points);
        m_cModel.EndHandDrawing();
        Compute();
        m_cModel.ToggleNodeEditing();
        m_pTrunk->SetSelected(true);
    }

    // The view is a member of this class and ends before the app in the base class does, so the
    // app must let go of it here.
    ~ModelControlPoints() override { m_cApp.m_pActiveDisplaySystem = nullptr; }

    size_t CountStrokePoints() const
    {
        return m_pTrunk->GetStroke()->m_vTransformedControlPoints.size();
    }

    std::vector<int> SelectedPoints() const
    {
        std::vector<int> indices;
        for (const CControlPoint* point : m_cModel.GetControlPoints())
        {
            if (point->IsSelected())
            {
                indices.push_back(point->GetIndex());
            }
        }
        // Sorted so that the checks do not depend on the order in which the model lists its
        // points.
        std::ranges::sort(indices);
        return indices;
    }

    SListingView m_sView;
    CGenerator& m_cTrunks = SetCount(Add<CStickNode>(Tree()), 1);
    CStickNode* m_pTrunk = nullptr;
};

} // namespace

TEST_F(ModelControlPoints, StayWhileTheNodeOrOneOfThemIsSelected)
{
    ASSERT_GE(CountStrokePoints(), 13);
    EXPECT_EQ(m_sView.m_setObjects.size(), CountStrokePoints());

    // An anchor brings its handles; a grow reaches the neighbouring anchors, with theirs.
    m_pTrunk->SetSelected(false);
    m_pTrunk->m_vControlPoints[6]->SetSelected(true);
    m_cModel.RequestGrowControlPointSelection();
    m_cModel.UpdateFrame({});
    // Anchor 6 has the handles 5 and 7, anchor 3 has 2 and 4, and anchor 9 has 8 and 10.
    EXPECT_THAT(SelectedPoints(), ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10));

    // A handle has no neighbours along the chain, so a shrink always drops it.
    m_cModel.RequestShrinkControlPointSelection();
    m_cModel.UpdateFrame({});
    // Anchors 3 and 9 go as well, since their outer neighbours 0 and 12 are not selected. Only 6
    // had a selected anchor on both sides.
    EXPECT_THAT(SelectedPoints(), ElementsAre(6));
    m_cModel.RequestShrinkControlPointSelection();
    m_cModel.UpdateFrame({});
    EXPECT_THAT(SelectedPoints(), IsEmpty());

    // Nor does a grow start from one.
    m_pTrunk->m_vControlPoints[7]->SetSelected(true);
    m_cModel.RequestGrowControlPointSelection();
    m_cModel.UpdateFrame({});
    EXPECT_THAT(SelectedPoints(), ElementsAre(7));
    m_pTrunk->m_vControlPoints[6]->SetSelected(true);

    m_cModel.SetAllSelected(false, true);
    m_cModel.UpdateFrame({});
    EXPECT_THAT(m_cModel.GetControlPoints(), IsEmpty());
    EXPECT_THAT(m_sView.m_setObjects, IsEmpty());
}

TEST_F(ModelControlPoints, AreInsertedByTheNextComputeAndDeletedWithTheSelection)
{
    const size_t count = CountStrokePoints();
    m_pTrunk->SetSelected(false);
    m_cModel.SetControlPointEdit(m_pTrunk, 0);
    m_cModel.SetControlPointEdit(m_pTrunk, 3);
    Compute();
    // Two requests before one compute leave 3 more points, an anchor with its two handles, and not
    // 6.
    EXPECT_EQ(CountStrokePoints(), count + 3);
    ASSERT_TRUE(m_pTrunk->IsSelected());

    m_pTrunk->SetSelected(false);
    m_pTrunk->m_vControlPoints[3]->SetSelected(true);
    m_pTrunk->m_vControlPoints[9]->SetSelected(true);
    m_cModel.DeleteSelected();
    // Each of the two anchors takes its handles along, so 6 points leave the count + 3 that were
    // there.
    EXPECT_EQ(CountStrokePoints(), count - 3);

    m_pTrunk->SetSelected(true);
    m_cModel.DeleteSelected();
    EXPECT_EQ(CountNodes(), 0);
    EXPECT_THAT(m_sView.m_setObjects, IsEmpty());
}

TEST_F(ModelControlPoints, AreInsertedOnceWhenTheComputeFindsTheProgressDialogTaken)
{
    const size_t count = CountStrokePoints();
    m_pTrunk->SetSelected(false);
    m_cModel.SetControlPointEdit(m_pTrunk, 3);
    const int refreshes = m_cApp.m_iPropertyBarRefreshes;

    // The edit comes before the dialog, so it stands; the compute stays owed.
    m_cApp.m_bRefuseProgress = true;
    EXPECT_FALSE(Compute());
    EXPECT_EQ(m_cApp.m_iPropertyBarRefreshes, refreshes + 1);
    EXPECT_EQ(CountStrokePoints(), count + 3);
    EXPECT_TRUE(m_cModel.NeedsCompute());

    m_cApp.m_bRefuseProgress = false;
    EXPECT_TRUE(Compute());
    EXPECT_EQ(CountStrokePoints(), count + 3);
}

TEST_F(ModelControlPoints, HideWithTheHighlightAndShowAgainWithTheNextSelection)
{
    const auto shown = [this]
    {
        return std::ranges::count_if(m_cModel.GetControlPoints(),
                                     [](const CControlPoint* point) { return !point->IsHidden(); });
    };
    ASSERT_GT(shown(), 0);
    m_cModel.GetDrawState().m_bSelectionHighlight = false;
    m_cModel.UpdateControlPointVisibility();
    ASSERT_EQ(shown(), 0);

    // A change of selection turns the highlight on again by itself, and the points come back with
    // it.
    m_cModel.OnSelectionChanged();
    EXPECT_TRUE(m_cModel.GetDrawState().m_bSelectionHighlight);
    EXPECT_EQ(shown(), std::ssize(m_cModel.GetControlPoints()));
}
