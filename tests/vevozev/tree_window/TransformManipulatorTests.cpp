/*
 * Drives the transform gizmo as a user would, by selecting objects, pressing at a pixel, moving
 * and releasing, then checks the objects' transforms, the readouts and the recorded undo steps.
 * The fixture's selection helper must run before a drag, because it refreshes the world matrices
 * and rebuilds the gizmo from them for the mode and space wanted. Expected values come from the
 * views' fixed scale, where 20 pixels are one unit. The last two tests draw the gizmo into an
 * offscreen picture and read pixels back.
 */
#include "gl/Gl.h"
#include "nodes/ControlPoint.h"
#include "scene/KivLight.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/kivcommon_source/scene/SceneObject.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/tree_window/ManipulatorViews.h"
#include "tree_window/3d_display_system/TransformManipulator.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"
#include "wind/Fan.h"

#include <gmock/gmock.h>

#include <numbers>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

// The views show 20 pixels a unit, with the origin at (200, 200). At a size scale of 1 the
// arrows are 100 pixels long and the rings 70 pixels wide.
constexpr float c_fCenter = 200.0f;
constexpr float c_fPixelsPerUnit = 20.0f;
constexpr float c_fRingPixels = 70.0f;

bool AreNear(const KivMatrix4& actual, const KivMatrix4& expected, float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
    {
        if (std::abs(actual[i] - expected[i]) > tolerance)
        {
            return false;
        }
    }
    return true;
}

/// Where the ring that faces the view is grabbed, 42 degrees round from the view's right, and
/// which way along the ring that is on the screen.
struct SRingGrip
{
    // The point is the middle of a chord from 36 to 48 degrees on a circle of 70 pixels, which
    // lies 70 * cos(6) = 69.6 pixels from the centre, at about (251.7, 246.6).
    KivVector2 m_vecPosition{
        c_fCenter + c_fRingPixels * std::cos(6.0f * std::numbers::pi_v<float> / 180.0f) *
                        std::cos(42.0f * std::numbers::pi_v<float> / 180.0f),
        c_fCenter + c_fRingPixels* std::cos(6.0f * std::numbers::pi_v<float> / 180.0f) *
                        std::sin(42.0f * std::numbers::pi_v<float> / 180.0f)};
    // This is the unit tangent, counter-clockwise on the screen, so a multiple of it is a mouse
    // motion of that many pixels along the ring.
    KivVector2 m_vecAlong{-std::sin(42.0f * std::numbers::pi_v<float> / 180.0f),
                          std::cos(42.0f * std::numbers::pi_v<float> / 180.0f)};
};

class TransformManipulator : public testing::Test
{
protected:
    // Smoothing blends the edges of lines into the background, while the drawing tests compare
    // exact colours.
    TransformManipulator() { m_cManipulator.m_bSmoothLines = false; }

    // Takes the objects in the order given. Only their own world matrices are refreshed, so a
    // parent that has changed and is not in the list needs a call of its own first. Mode and space
    // are set before the update, which reads them to decide what is taken and how the axes lie.
    void Select(const std::vector<KivDisplayObject*>& objects, unsigned mode,
                EManipulatorSpace space = EManipulatorSpace::Global)
    {
        for (KivDisplayObject* object : objects)
        {
            object->SetWorldMatrix(object->ComputeWorldMatrix());
        }
        m_cManipulator.m_uiModeFlags = mode;
        m_cManipulator.m_eCoordinateSystem = space;
        m_cManipulator.UpdateFromSelection(m_sView, objects);
    }

    /// Presses at `from`, moves to `to` in one step, and releases.
    bool DragFrom(const KivVector2& from, const KivVector2& to, const SSnapSettings& snap = {})
    {
        // A press that finds no handle starts no drag, and nothing may be moved or released after
        // it.
        if (!m_cManipulator.BeginDrag(m_sView, MouseAt(from.x, from.y)))
        {
            return false;
        }
        m_cManipulator.Drag(m_sView, MouseAt(to.x, to.y), to - from, snap);
        m_cManipulator.EndDrag();
        return true;
    }

    CModelFixture m_cModel;
    // This refers into the model fixture and so has to be declared after it.
    CTestApp& m_cApp = m_cModel.m_cApp;
    SViewRecord m_sView = MakeTopView();
    CTransformManipulator m_cManipulator;
    CSceneObject m_cObject{"object"};
};

TEST_F(TransformManipulator, ModeNoneTakesNothing)
{
    Select({&m_cObject}, MANIPULATE_NONE);
    EXPECT_FALSE(m_cManipulator.HasObjects());
    EXPECT_THAT(m_cManipulator.GetScreenHandles(), IsEmpty());
    EXPECT_EQ(m_cManipulator.UpdateHover(c_fCenter, c_fCenter, false), HANDLE_NONE);
    // The press is where the X arrow would be in translate mode, so it is the mode that refuses
    // it.
    EXPECT_FALSE(DragFrom({c_fCenter + 50.0f, c_fCenter}, {c_fCenter + 90.0f, c_fCenter}));
    EXPECT_THAT(m_cApp.m_vUndoSteps, IsEmpty());
}

// The gizmo stands at pixel 220, and the press is halfway along its arrow, at 270. The 40 pixels
// across are 2 units, taking X from 1 to 3, and the 15 pixels upward are dropped. The relative
// readout shows the motion, the absolute one the position reached, and the drag leaves a single
// undo step.
TEST_F(TransformManipulator, AnArrowMovesAlongItsAxisOnly)
{
    m_cObject.SetTranslation({1.0f, 0.0f, 0.0f});
    Select({&m_cObject}, MANIPULATE_TRANSLATE);
    const float arrowX = c_fCenter + c_fPixelsPerUnit + 50.0f;
    EXPECT_EQ(m_cManipulator.UpdateHover(arrowX, c_fCenter, false), HANDLE_TRANSLATE_X);

    ASSERT_TRUE(DragFrom({arrowX, c_fCenter}, {arrowX + 40.0f, c_fCenter + 15.0f}));
    EXPECT_TRUE(IsNear(m_cObject.GetTranslation(), {3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(m_cManipulator.GetRelativeReadout(), "r[2.00, 0.00, 0.00]");
    EXPECT_EQ(m_cManipulator.GetAbsoluteReadout(), "a[3.00, 0.00, 0.00]");
    EXPECT_THAT(m_cApp.m_vUndoSteps, ElementsAre(CTestApp::SUndoStep{&m_cObject, "manipulation"}));
}

TEST_F(TransformManipulator, SnappedTranslationLandsOnTheGrid)
{
    Select({&m_cObject}, MANIPULATE_TRANSLATE);
    const KivVector2 arrowY(c_fCenter, c_fCenter + 50.0f);
    const SSnapSettings snap{.m_bTranslation = true, .m_fTranslationStep = 0.5f};
    // The 33 pixels downward are -1.65 units or -3.3 steps, which snap to -3 steps, or -1.5.
    ASSERT_TRUE(DragFrom(arrowY, arrowY - KivVector2(0.0f, 33.0f), snap));
    EXPECT_TRUE(IsNear(m_cObject.GetTranslation(), {0.0f, -1.5f, 0.0f}));
}

// Both objects count towards the gizmo's centre, which is why it sits at a height of 1 and the
// arrow is grabbed 20 pixels higher. The child's own translation must stay as it was, since it
// already follows its parent; moving it as well would carry it twice as far.
TEST_F(TransformManipulator, OnlyTheParentOfASelectedChildMoves)
{
    CSceneObject child("child");
    m_cObject.AddChild(&child);
    child.SetTranslation({0.0f, 2.0f, 0.0f});
    m_cObject.SetSelected(true);
    child.SetSelected(true);
    Select({&m_cObject, &child}, MANIPULATE_TRANSLATE);
    EXPECT_TRUE(IsNear(m_cManipulator.GetCenter(), {0.0f, 1.0f, 0.0f}));

    const KivVector2 arrowX(c_fCenter + 50.0f, c_fCenter + c_fPixelsPerUnit);
    ASSERT_TRUE(DragFrom(arrowX, arrowX + KivVector2(20.0f, 0.0f)));
    EXPECT_TRUE(IsNear(m_cObject.GetTranslation(), {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(IsNear(child.GetTranslation(), {0.0f, 2.0f, 0.0f}));
}

TEST_F(TransformManipulator, AChildFollowsTheMouseInsideAScaledParent)
{
    // The parent doubles everything, so the child's own units are half as long on the screen.
    m_cObject.SetScale({2.0f, 2.0f, 2.0f});
    CSceneObject child("child");
    m_cObject.AddChild(&child);
    for (const EManipulatorSpace space : {EManipulatorSpace::Global, EManipulatorSpace::Parent})
    {
        child.SetTranslation({});
        // Mode none takes no object, but the call stores the parent's scaled world matrix, which
        // the child's depends on.
        Select({&m_cObject}, MANIPULATE_NONE);
        Select({&child}, MANIPULATE_TRANSLATE, space);
        const KivVector2 arrowX(c_fCenter + 50.0f, c_fCenter);
        ASSERT_TRUE(DragFrom(arrowX, arrowX + KivVector2(40.0f, 0.0f)));
        // The 40 pixels are 2 units in the world and 1 inside the parent.
        EXPECT_TRUE(IsNear(child.GetTranslation(), {1.0f, 0.0f, 0.0f}, 1e-5f))
            << "space " << static_cast<int>(space);
    }
}

// The mean of (2, 0) and (4, 2) is (3, 1). Parent space is asked for, yet neither it nor the first
// object's turn of 30 degrees shows in the gizmo's axes.
TEST_F(TransformManipulator, SeveralObjectsGetWorldAxesAtTheirMean)
{
    CSceneObject other("other");
    m_cObject.SetTranslation({2.0f, 0.0f, 0.0f});
    m_cObject.SetRotation({0.0f, 0.0f, 1.0f, 30.0f});
    other.SetTranslation({4.0f, 2.0f, 0.0f});
    Select({&m_cObject, &other}, MANIPULATE_TRANSLATE, EManipulatorSpace::Parent);
    EXPECT_TRUE(
        AreNear(m_cManipulator.GetGizmoMatrix(), KivMatrix4::Translation({3.0f, 1.0f, 0.0f})));

    // Alone, an object in its own axes.
    Select({&m_cObject}, MANIPULATE_TRANSLATE, EManipulatorSpace::Local);
    EXPECT_TRUE(AreNear(m_cManipulator.GetGizmoMatrix(), m_cObject.GetMatrix()));
}

TEST_F(TransformManipulator, RingsTurnInEveryPlaneView)
{
    // Only the arrows drag across a plane; a ring goes by the mouse's motion along it, so the
    // plane that the view looks along must not matter.
    for (const SViewRecord& view : {MakeTopView(), MakeFrontView(), MakeSideView()})
    {
        m_sView = view;
        m_cObject.SetRotation({});
        Select({&m_cObject}, MANIPULATE_ROTATE);
        const SRingGrip grip;
        ASSERT_TRUE(DragFrom(grip.m_vecPosition, grip.m_vecPosition + grip.m_vecAlong * 25.0f))
            << "looking along " << view.m_vecDirection.x << ", " << view.m_vecDirection.y << ", "
            << view.m_vecDirection.z;

        const KivVec4 rotation = m_cObject.GetRotation();
        // One pixel along the ring is one degree. The sign depends on the side from which the axis
        // is seen, so only the size of the angle and the line of the axis are compared.
        EXPECT_NEAR(std::abs(rotation.w), 25.0f, 0.01f);
        EXPECT_NEAR(std::abs(Dot(rotation.Xyz(), view.m_vecDirection)), 1.0f, 1e-4f);
    }
}

// Applies the rule of SnapToStep to a whole drag: -23 pixels are -23 degrees and stop at -15,
// while 23 go on to 30. The rotation is reset for each row, so that the angles do not add up.
TEST_F(TransformManipulator, RotationSnapsUpFromHalfAStepButNeverAwayFromZero)
{
    const SSnapSettings snap{.m_bRotation = true, .m_fRotationStep = 15.0f};
    for (const auto& [pixels, degrees] :
         {std::pair{22.0f, 15.0f}, {23.0f, 30.0f}, {-22.0f, -15.0f}, {-23.0f, -15.0f}})
    {
        m_cObject.SetRotation({});
        Select({&m_cObject}, MANIPULATE_ROTATE);
        const SRingGrip grip;
        ASSERT_TRUE(
            DragFrom(grip.m_vecPosition, grip.m_vecPosition + grip.m_vecAlong * pixels, snap));
        EXPECT_TRUE(AreNear(m_cObject.GetMatrix(), MakeRotationMatrix({c_vecUnitZ, degrees})))
            << pixels << " pixels";
    }
}

TEST_F(TransformManipulator, GlobalRotationTurnsObjectsAboutTheirCentre)
{
    CSceneObject other("other");
    m_cObject.SetTranslation({-2.0f, 0.0f, 0.0f});
    other.SetTranslation({2.0f, 0.0f, 0.0f});
    Select({&m_cObject, &other}, MANIPULATE_ROTATE);
    const SRingGrip grip;
    ASSERT_TRUE(DragFrom(grip.m_vecPosition, grip.m_vecPosition + grip.m_vecAlong * 90.0f));
    // A quarter turn about the common centre at the origin takes (-2, 0) to (0, -2). Turning about
    // their own origins would have left both objects in place.
    EXPECT_TRUE(IsNear(m_cObject.GetTranslation(), {0.0f, -2.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(IsNear(other.GetTranslation(), {0.0f, 2.0f, 0.0f}, 1e-4f));
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
}

TEST_F(TransformManipulator, TheTumbleDiscTurnsAboutTheScreensAxesEventByEvent)
{
    Select({&m_cObject}, MANIPULATE_ROTATE);
    const KivVector2 disc(c_fCenter + 30.0f, c_fCenter + 30.0f);
    ASSERT_TRUE(m_cManipulator.BeginDrag(m_sView, MouseAt(disc.x, disc.y)));
    ASSERT_EQ(m_cManipulator.GetActiveHandle(), HANDLE_TUMBLE);
    // Two events of 50 pixels to the right: 30 degrees about the view's up, which is +Y here.
    m_cManipulator.Drag(m_sView, MouseAt(disc.x + 50.0f, disc.y), {50.0f, 0.0f}, {});
    // Each event passes its own 50 pixels, not the distance since the press. The turns add up at
    // 0.3 degrees a pixel, so 100 pixels make 30 degrees.
    m_cManipulator.Drag(m_sView, MouseAt(disc.x + 100.0f, disc.y), {50.0f, 0.0f}, {});
    m_cManipulator.EndDrag();
    EXPECT_EQ(m_cManipulator.GetRelativeReadout(), "r[free rotate]");
    EXPECT_TRUE(AreNear(m_cObject.GetMatrix(), MakeRotationMatrix({c_vecUnitY, 30.0f})));
}

TEST_F(TransformManipulator, TheTumbleDiscYieldsToRingsBeforeIt)
{
    Select({&m_cObject}, MANIPULATE_ROTATE);
    struct SCase
    {
        KivVector2 m_vecOffset;
        int m_nHandle;
    };
    // Seen from above, the X and Y rings are edge-on and appear as a vertical and a horizontal
    // line through the centre. At 72 pixels the mouse is just past their ends, where the Z ring is
    // equally near, and the edge-on ring wins. (56, 56) is 79 pixels out, too far from the ring to
    // hit anything.
    for (const SCase& test :
         {SCase{{30.0f, 30.0f}, HANDLE_TUMBLE}, SCase{{0.0f, 72.0f}, HANDLE_ROTATE_X},
          SCase{{-72.0f, 0.0f}, HANDLE_ROTATE_Y}, SCase{{56.0f, 56.0f}, HANDLE_NONE}})
    {
        EXPECT_EQ(m_cManipulator.UpdateHover(c_fCenter + test.m_vecOffset.x,
                                             c_fCenter + test.m_vecOffset.y, false),
                  test.m_nHandle)
            << test.m_vecOffset.x << ", " << test.m_vecOffset.y;
    }
}

TEST_F(TransformManipulator, ScalingFollowsOnlyUpwardMotionInEveryPlaneView)
{
    // The handle to the right of the centre is the axis that points right on the screen.
    const std::pair<SViewRecord, KivVec3> views[] = {{MakeTopView(), {4.0f, 1.0f, 1.0f}},
                                                     {MakeFrontView(), {4.0f, 1.0f, 1.0f}},
                                                     {MakeSideView(), {1.0f, 4.0f, 1.0f}}};
    const KivVector2 rightArrow(c_fCenter + 50.0f, c_fCenter);
    for (const auto& [view, scaled] : views)
    {
        m_sView = view;
        m_cObject.SetScale({1.0f, 1.0f, 1.0f});
        Select({&m_cObject}, MANIPULATE_SCALE);
        ASSERT_TRUE(DragFrom(rightArrow, rightArrow + KivVector2(0.0f, 30.0f)));
        EXPECT_TRUE(IsNear(m_cObject.GetScale(), scaled));

        // The scale is not reset here: 30 pixels upward took it from 1 to 4, and 60 pixels along
        // the arrow itself must leave it at 4.
        Select({&m_cObject}, MANIPULATE_SCALE);
        ASSERT_TRUE(DragFrom(rightArrow, rightArrow + KivVector2(60.0f, 0.0f)));
        EXPECT_TRUE(IsNear(m_cObject.GetScale(), scaled));
    }
}

// These two are handled where the gizmo is always in sight, not at a place in the scene. The
// light's is 32 pixels in from the top right corner, at (368, 368), and the fan's 65 pixels below
// it, at (368, 303). Their rings have half the usual radius, 35 pixels.
TEST_F(TransformManipulator, TheLightAndTheFanSitInTheViewsCorner)
{
    const float cornerX = 400.0f - 32.0f;
    const float cornerY = 400.0f - 32.0f;
    for (const auto& [object, y] :
         {std::pair<KivDisplayObject*, float>{m_cModel.m_cModel.GetLight(), cornerY},
          {m_cModel.m_cModel.GetFan(), cornerY - 65.0f}})
    {
        Select({object}, MANIPULATE_ROTATE);
        const KivVec3 window = *CWindowMapping(m_sView).Project(m_cManipulator.GetCenter());
        EXPECT_NEAR(window.x, cornerX, 1e-3f) << object->GetName();
        EXPECT_NEAR(window.y, y, 1e-3f) << object->GetName();
        EXPECT_NEAR(m_cManipulator.GetWorldSize() * c_fPixelsPerUnit, 0.5f * c_fRingPixels, 1e-3f);
    }
}

// The list is read in order and cut off at the base point, index 0 of the chain: what came before
// is kept, and what follows is dropped along with it. Anchors are every third point, so index 1 is
// a tangent and index 3 an anchor, which can be turned.
TEST_F(TransformManipulator, ASpinesBasePointEndsTheSelection)
{
    const CControlPoint::Chain points = CControlPoint::MakeChain(m_cModel.Root(), 4);
    CSceneObject other("other");

    Select({points[0].get(), &m_cObject}, MANIPULATE_TRANSLATE);
    EXPECT_FALSE(m_cManipulator.HasObjects());
    EXPECT_THAT(m_cManipulator.GetScreenHandles(), IsEmpty());

    Select({&m_cObject, points[0].get(), &other}, MANIPULATE_TRANSLATE);
    ASSERT_EQ(m_cManipulator.GetObjects().size(), 1u);
    EXPECT_EQ(m_cManipulator.GetObjects()[0].m_pObject, &m_cObject);

    // A tangent point alone cannot be turned.
    Select({points[1].get()}, MANIPULATE_ROTATE);
    EXPECT_FALSE(m_cManipulator.HasObjects());
    Select({points[3].get()}, MANIPULATE_ROTATE);
    EXPECT_TRUE(m_cManipulator.HasObjects());
}

// All three are selected, and each must move by the 2 units of the drag exactly once. If the
// anchor also carried its tangents along, they would end at a height of 4.
TEST_F(TransformManipulator, AnAnchorMovedWithItsTangentsKeepsThemInLine)
{
    const CControlPoint::Chain points = CControlPoint::MakeChain(m_cModel.Root(), 7);
    CControlPoint& in = *points[2];
    CControlPoint& anchor = *points[3];
    CControlPoint& out = *points[4];
    anchor.SetStyle(EControlPointStyle::Linear);
    in.SetTranslation({-1.0f, 0.0f, 0.0f});
    out.SetTranslation({2.0f, 0.0f, 0.0f});

    // The tangents come first, as a walk over the scene may list them.
    Select({&in, &out, &anchor}, MANIPULATE_TRANSLATE);
    const KivVector2 arrowY(c_fCenter, c_fCenter + 50.0f);
    ASSERT_TRUE(DragFrom(arrowY, arrowY + KivVector2(0.0f, 40.0f)));
    EXPECT_TRUE(IsNear(anchor.GetTranslation(), {0.0f, 2.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(IsNear(in.GetTranslation(), {-1.0f, 2.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(IsNear(out.GetTranslation(), {2.0f, 2.0f, 0.0f}, 1e-5f));
}

TEST_F(TransformManipulator, DrawsAxesInTheirColoursAndTheHoveredOneYellow)
{
    COffscreenGl gl(400, 400);
    // Half a pixel off the origin, so that the shafts fill one row and one column of pixels.
    m_cObject.SetTranslation({0.5f / c_fPixelsPerUnit, 0.5f / c_fPixelsPerUnit, 0.0f});
    Select({&m_cObject}, MANIPULATE_TRANSLATE);

    const auto draw = [&]
    {
        gl.Clear();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(m_sView.m_matProjection.Data());
        m_cManipulator.Draw(m_sView, true);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    };
    draw();
    EXPECT_EQ(gl.ReadPixel(240, 200), c_sRedPixel);
    EXPECT_EQ(gl.ReadPixel(200, 240), c_sGreenPixel);
    // The arrows run only towards the positive side, so 40 pixels to the left of the centre stays
    // black.
    EXPECT_EQ(gl.ReadPixel(160, 200), c_sBlackPixel);

    m_cManipulator.UpdateHover(240.0f, 200.0f, false);
    draw();
    EXPECT_EQ(gl.ReadPixel(240, 200), (SPixel{255, 255, 0}));
    EXPECT_EQ(gl.ReadPixel(200, 240), c_sGreenPixel);

    m_cManipulator.m_uiModeFlags = MANIPULATE_NONE;
    Select({&m_cObject}, MANIPULATE_NONE);
    draw();
    EXPECT_EQ(gl.CountDrawnPixels(), 0);
}

// The label needs both the text switched on and the active viewport; either one missing leaves no
// pixel of its box. The hover comes first, because the label names the handle under the mouse.
TEST_F(TransformManipulator, TheReadoutsLabelTheHandleAboveTheGizmo)
{
    COffscreenGl gl(400, 400);
    ASSERT_TRUE(LoadShippedFont());
    Select({&m_cObject}, MANIPULATE_TRANSLATE);
    m_cManipulator.UpdateHover(c_fCenter + 50.0f, c_fCenter, false);
    const auto countLabelPixels = [&](bool showText, bool activeViewport)
    {
        m_cManipulator.m_bShowText = showText;
        gl.Clear();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(m_sView.m_matProjection.Data());
        m_cManipulator.Draw(m_sView, activeViewport);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The label's box is white at half opacity over the black background.
        return gl.CountPixels({128, 128, 128}, 2);
    };
    EXPECT_EQ(countLabelPixels(false, true), 0);
    EXPECT_EQ(countLabelPixels(true, false), 0);
    EXPECT_GT(countLabelPixels(true, true), 500);
    // 50 pixels above the gizmo's centre, where the text leaves the box's margin free.
    EXPECT_TRUE(gl.ReadPixel(200, 240).IsNear({128, 128, 128}));
    EXPECT_NE(gl.ReadPixel(200, 250), gl.ReadPixel(200, 240));
}

} // namespace
