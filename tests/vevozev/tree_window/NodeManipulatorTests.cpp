/*
 * Checks how CNodeManipulator draws, hovers and drags the handles that edit node properties. The
 * fixture makes three handles by hand, one for each node, every one on a "Length" of 10 in a
 * container of its own, and gives the first stick the focus. A drag is sent as hover, begin, one
 * move and end, after which the tests read the properties, the nodes' edited state and the undo
 * steps that the application recorded. Drawing goes to an offscreen picture that is read back by
 * pixel.
 */
#include "generation/Generator.h"
#include "gl/Gl.h"
#include "nodes/SplineProperty.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/kivcommon_source/scene/SceneObject.h"
#include "tests/support/TestContainer.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"
#include "tests/vevozev/tree_window/ManipulatorViews.h"
#include "tree_window/3d_display_system/NodeManipulator.h"

#include <gmock/gmock.h>

#include <deque>

using testing::ElementsAre;

namespace
{

/// Smooth lines blend at their edges; their middle has the colour, or nearly.
bool IsBright(const SPixel& pixel, const SPixel& color)
{
    return pixel.IsNear(color, 60);
}

/// Two sticks and a spine, each with a "Length" that an arrow along +X edits. The top view shows
/// 20 pixels a unit around (200, 200), so the first stick's arrow runs from there to (300, 200).
class NodeManipulator : public testing::Test, protected CModelFixture
{
protected:
    NodeManipulator()
    {
        Compute();
        for (CNode* node : {&Node(m_cSticks, 0), &Node(m_cSticks, 1), &Node(m_cSpines)})
        {
            CTestContainer& values = m_aValues.emplace_back();
            KivProperty* length = values.AddProperty("Length", KPT_REAL, KPF_NONE);
            length->SetReal(10.0);
            SManipulatorHandle& handle = m_cManipulator.GetHandles().emplace_back();
            handle.m_eKind = EHandleKind::Arrow;
            handle.m_pNode = node;
            handle.m_pProperty = length;
            // The third row is the way the arrow points, here +X. The order Y, Z, X keeps the
            // frame right-handed.
            handle.m_matFrame = KivMatrix3(c_vecUnitY, c_vecUnitZ, c_vecUnitX);
            handle.m_fSize = 5.0f;
        }
        m_cManipulator.SetFocusObject(&Node(m_cSticks, 0));
        m_cApp.m_setButtonsDown.insert(KivMouseButton::Left);
    }

    double Length(size_t index) const { return m_aValues[index].FindProperty("Length")->GetReal(); }

    void Draw()
    {
        m_cGl.Clear();
        glMatrixMode(GL_PROJECTION);
        // The projection is loaded by the test, from the same view that hovering and dragging are
        // given, so that pixels and mouse positions agree.
        glLoadMatrixf(m_sView.m_matProjection.Data());
        m_cManipulator.Draw(m_sView, true);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    /// Grabs the first stick's arrow at `x` and moves by `dx`, `dy` in one event.
    void DragArrow(float x, float dx, float dy)
    {
        Draw();
        // Row 202 is two pixels off the arrow's line at 200, so a grab need not be exact.
        ASSERT_TRUE(m_cManipulator.UpdateHover(static_cast<int>(x), 202, m_sView));
        ASSERT_TRUE(m_cManipulator.BeginDrag(m_sView, static_cast<int>(x), 202));
        EXPECT_TRUE(m_cManipulator.Drag(m_sView, static_cast<int>(x + dx),
                                        static_cast<int>(202 + dy), dx, dy));
        EXPECT_TRUE(m_cManipulator.EndDrag());
    }

    CGenerator& m_cSticks = SetCount(Add<CStickNode>(Tree()), 2);
    CGenerator& m_cSpines = SetCount(Add("Spine", Tree()), 1);
    // The handles keep pointers to properties in these containers. A deque leaves its elements in
    // place when more are added at the end, where a vector could move them.
    std::deque<CTestContainer> m_aValues;
    COffscreenGl m_cGl{400, 400};
    SViewRecord m_sView = MakeTopView();
    CNodeManipulator m_cManipulator;
};

TEST_F(NodeManipulator, ADragEditsTheSamePropertyOfEveryNodeOfTheKind)
{
    DragArrow(250.0f, 20.0f, 30.0f);
    // 20 pixels at 20 a unit make 1. The 30 pixels across the arrow count for nothing.
    EXPECT_DOUBLE_EQ(Length(0), 11.0);
    EXPECT_DOUBLE_EQ(Length(1), 11.0);
    EXPECT_DOUBLE_EQ(Length(2), 10.0);
    EXPECT_TRUE(Node(m_cSticks, 1).IsEdited());
    EXPECT_FALSE(Node(m_cSpines).IsEdited());

    // One step for each handle, and all before the first change.
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 3u);
    // The spine gets its step although its value stays at 10.
    EXPECT_EQ(m_cApp.m_vUndoSteps[2], (CTestApp::SUndoStep{&Node(m_cSpines), "node manipulation"}));
}

TEST_F(NodeManipulator, ADragMovesAGeneratorValueThatSiblingsShareOnceAndCanBeUndone)
{
    auto& shared = dynamic_cast<CSplineProperty&>(*m_cSticks.GetProperty(SStickSlot::Length));
    const float before = shared.GetValue();
    for (const size_t index : {0, 1})
    {
        m_cManipulator.GetHandles()[index].m_pProperty = &shared;
    }
    DragArrow(250.0f, 20.0f, 0.0f);
    // Two handles point at this property, yet it moves by 1 and not by 2.
    EXPECT_FLOAT_EQ(shared.GetValue(), before + 1.0f);
    EXPECT_TRUE(Node(m_cSticks, 1).IsEdited());

    // The generator is recorded once, with the node of every handle.
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 4u);
    EXPECT_EQ(std::ranges::count(m_cApp.m_vUndoSteps,
                                 CTestApp::SUndoStep{&m_cSticks, "node manipulation"}),
              1);
}

TEST_F(NodeManipulator, ModifiersSetTheSpeed)
{
    struct SCase
    {
        bool m_bShift;
        bool m_bAlt;
        double m_fChange;
    };
    // The drag of -20 pixels is -1 unit. Shift makes that a quarter and Alt four times as much;
    // with both held, Shift wins.
    for (const SCase& test : {SCase{false, false, -1.0}, SCase{true, false, -0.25},
                              SCase{false, true, -4.0}, SCase{true, true, -0.25}})
    {
        m_cApp.m_bShiftDown = test.m_bShift;
        m_cApp.m_bAltDown = test.m_bAlt;
        // The case before has changed the value, so each starts again from 10.
        m_aValues[0].FindProperty("Length")->SetReal(10.0);
        DragArrow(270.0f, -20.0f, 0.0f);
        EXPECT_DOUBLE_EQ(Length(0), 10.0 + test.m_fChange)
            << "shift " << test.m_bShift << ", alt " << test.m_bAlt;
    }
}

TEST_F(NodeManipulator, AScreenDistanceHandleFollowsThePixelsSignedByTheHandle)
{
    m_cManipulator.GetHandles()[0].m_bUseScreenDistance = true;
    m_cManipulator.GetHandles()[0].m_fValueScale = 10.0f;
    DragArrow(280.0f, -30.0f, 40.0f);
    // The move (-30, 40) is 50 pixels long and counts 0.1 a pixel, which makes 5. It is taken off
    // because it runs against the arrow.
    EXPECT_DOUBLE_EQ(Length(0), 5.0);

    // The second stick's handle measures along itself, at the grabbed handle's scale.
    EXPECT_NEAR(Length(1), 10.0 - 0.15, 1e-5);
}

TEST_F(NodeManipulator, OnlyTheFocusNodesHandlesAreDrawnAndHovered)
{
    Draw();
    m_cManipulator.SetFocusObject(&Node(m_cSpines));
    // Five units down are 100 pixels, so this arrow lies in row 100, clear of the first stick's
    // place in row 200.
    m_cManipulator.GetHandles()[2].m_vecCenter = {0.0f, -5.0f, 0.0f};
    Draw();
    EXPECT_EQ(m_cGl.ReadPixel(250, 200), c_sBlackPixel);
    EXPECT_TRUE(IsBright(m_cGl.ReadPixel(250, 100), c_sWhitePixel));
    EXPECT_FALSE(m_cManipulator.UpdateHover(250, 202, m_sView));
    EXPECT_TRUE(m_cManipulator.UpdateHover(250, 102, m_sView));
    EXPECT_EQ(m_cManipulator.GetHoverText(), "Length");
}

TEST_F(NodeManipulator, SwitchedOffItDropsTheHoverAndDrawsNothing)
{
    Draw();
    ASSERT_TRUE(m_cManipulator.UpdateHover(250, 202, m_sView));
    Draw();
    // The hovered handle is drawn in yellow, where one that is not hovered is white.
    EXPECT_TRUE(IsBright(m_cGl.ReadPixel(250, 200), {255, 255, 0}));

    m_cManipulator.SetEnabled(false);
    EXPECT_FALSE(m_cManipulator.HasHoverHandle());
    // The same spot could be hovered a moment ago, so it is the switch that refuses the drag.
    EXPECT_FALSE(m_cManipulator.BeginDrag(m_sView, 250, 202));
    Draw();
    EXPECT_EQ(m_cGl.CountDrawnPixels(), 0);
}

TEST_F(NodeManipulator, AHandleOfNoKnownKindIsReportedInBothPasses)
{
    // It has to be a handle of the focus node, since those of other nodes are not drawn.
    m_cManipulator.GetHandles()[0].m_eKind = static_cast<EHandleKind>(7);
    Draw();
    const std::string error =
        "<error>[INTERNAL ERROR]Default reached in CNodeManipulator::Draw( )\n";
    EXPECT_THAT(m_cApp.TakeMessages(), ElementsAre(error, error));
}

TEST_F(NodeManipulator, TheSelectionDecidesTheFocus)
{
    CSceneObject other;
    // Of two selected nodes the later one gets the focus.
    m_cManipulator.UpdateFromSelection({&Node(m_cSpines), &Node(m_cSticks, 1)});
    EXPECT_EQ(m_cManipulator.GetFocusObject(), &Node(m_cSticks, 1));
    // The last object is no node, so nothing has the focus, although a node stands before it.
    m_cManipulator.UpdateFromSelection({&Node(m_cSticks, 1), &other});
    EXPECT_EQ(m_cManipulator.GetFocusObject(), nullptr);
}

} // namespace
