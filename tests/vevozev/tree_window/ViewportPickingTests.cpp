/*
 * Sends mouse events to a widget with a small tree in it and checks which branch the viewport
 * picks, selects or draws on. The fixture fixes the tree's shape and the camera, so a test can
 * turn a point of the scene into a pixel, send events there and paint. Painting is part of the
 * sequence, since picks are answered during a frame; a dropped material needs an idle step after
 * that as well. The outcome is read from the selected nodes, the hover object, the generators'
 * properties or the stroke's points.
 */
#include "assets/Assets.h"
#include "gl/Gl.h"
#include "scene/Kiv3dCamera.h"
#include "scene/KivLight.h"
#include "tests/vevozev/tree_window/ViewportWindow.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/DisplaySystemWidget.h"
#include "wind/Fan.h"

#include <GL/glu.h>
#include <QTest>

namespace
{

/// A trunk with one limb that points at the camera from its middle, seen from above, so that the
/// limb hides part of the trunk, through a multisampled widget.
class ViewportPicking : public CViewportTest
{
protected:
    // Runs after the member initialisers below, so both generators already exist here. The shape
    // must be free of chance, because the tests aim at pixels worked out from the nodes' geometry.
    explicit ViewportPicking(int samples = 4) : CViewportTest(samples)
    {
        for (CGenerator* generator : {m_pTrunks, m_pLimbs})
        {
            SetCount(*generator, 1);
            RemoveVariances(*generator);
            Set(*generator, "Spine:Perturbance", false);
        }
        SetConstant(*m_pTrunks, "Generation:First", 0.0f);
        SetConstant(*m_pTrunks, "Generation:Last", 0.0f);
        SetConstant(*m_pLimbs, "Generation:First", 0.5f);
        SetConstant(*m_pLimbs, "Generation:Last", 0.5f);
        SetConstant(*m_pLimbs, "Spine:Start angle", 0.5f);
        Settle();
        Model().RequestBatchRebuild();

        const KivVec3 along = LimbDirection();
        const KivVec3 target = Limb().GetOrigin();
        // 30 units out and 15 up puts the camera about 33.5 units from the limb's base, looking
        // down at some 27 degrees. The slope keeps the forward direction away from vertical, where
        // its cross product with the z axis would vanish.
        const KivVec3 position = target + along * 30.0f + c_vecUnitZ * 15.0f;
        const KivVec3 forward = (target - position).Normalized();
        const KivVec3 right = Cross(forward, c_vecUnitZ).Normalized();
        Kiv3dCamera* camera = View().GetProjection(VIEWPORT_UPPER_RIGHT).GetCamera();
        // The axes are right, up and backward, as an OpenGL camera looks along its negative z
        // axis. Crossing right with forward gives up.
        camera->SetMatrix(KivMatrix4({right, Cross(right, forward), -forward}, position));
        // OnScreen() reads the matrices in the view record, so a frame with the new camera has to
        // come before the first projected point.
        Paint();
    }

    /// From its base towards the middle of its bounds, level.
    KivVec3 LimbDirection() const
    {
        const KivVec3 toMiddle = Limb().GetBoundingBox().GetCenter() - Limb().GetOrigin();
        return KivVec3(toMiddle.x, toMiddle.y, 0.0f).Normalized();
    }

    CNode& Trunk() const { return CModelFixture::Node(*m_pTrunks); }
    CNode& Limb() const { return CModelFixture::Node(*m_pLimbs); }

    /// Where a point of the scene is in the window, from the lower left corner.
    QPoint OnScreen(const KivVec3& point) const
    {
        const SViewRecord& view = m_pWindow->m_cView.GetViewRecord(VIEWPORT_UPPER_RIGHT);
        std::array<double, 3> window{};
        gluProject(point.x, point.y, point.z, view.m_adModelview.data(), view.m_adProjection.data(),
                   view.m_aiViewport.data(), &window[0], &window[1], &window[2]);
        return {static_cast<int>(window[0]), static_cast<int>(window[1])};
    }

    /// On the limb, near the trunk.
    QPoint OverBoth() const { return OnScreen(Limb().GetOrigin() + LimbDirection() * 3.0f); }

    /// A press, a move by so many pixels, a release, and the frame that answers them.
    void Click(const QPoint& at, const QPoint& motion = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(m_pWidget.get(), button, {}, ToWidget(at.x(), at.y()));
        Paint();
        const QPoint end = at + motion;
        if (!motion.isNull())
        {
            QTest::mouseMove(m_pWidget.get(), ToWidget(end.x(), end.y()));
            Paint();
        }
        QTest::mouseRelease(m_pWidget.get(), button, {}, ToWidget(end.x(), end.y()));
        Paint();
    }

    std::vector<CNode*> Selected() const
    {
        std::vector<CNode*> nodes;
        m_cModel.CollectSelectedNodes(nodes);
        return nodes;
    }

    // Declared before the limbs, whose initialiser dereferences this pointer.
    CGenerator* m_pTrunks = &Add("Spine", Tree());
    CGenerator* m_pLimbs = &Add("Spine", *m_pTrunks);
};

// The same pixel is clicked with the limb shown and with it hidden. The second result proves that
// the trunk really was behind the limb in the first.
TEST_F(ViewportPicking, AClickSelectsTheNearerOfTwoBranchesAndEmptySpaceDeselects)
{
    m_cModel.SetNodeEditing(true);
    GLint samples = 0;
    // The sample count belongs to the framebuffer bound at the time, so it is read while a frame
    // is drawn. It keeps the test from passing on a widget without multisampling.
    m_pWindow->m_fnAfterDraw = [&] { glGetIntegerv(GL_SAMPLES, &samples); };

    Click(OverBoth());
    EXPECT_GT(samples, 1);
    EXPECT_EQ(Selected(), std::vector<CNode*>{&Limb()});

    // Empty space clears the scene objects beside the tree as well.
    Model().GetLight()->SetSelected(true);
    Model().GetFan()->SetSelected(true);
    Click({20, 20});
    EXPECT_EQ(Selected(), std::vector<CNode*>());
    EXPECT_FALSE(Model().GetLight()->IsSelected());
    EXPECT_FALSE(Model().GetFan()->IsSelected());

    // With the limb out of the way the trunk lies under the same pixel.
    Limb().SetHidden(true);
    Model().RequestBatchRebuild();
    Paint();
    Click(OverBoth());
    EXPECT_EQ(Selected(), std::vector<CNode*>{&Trunk()});
}

// The limit holds for each axis by itself: (3, -3) still selects, although it is 4.2 pixels long,
// while 4 along either axis alone does not.
TEST_F(ViewportPicking, AClickMayMoveThreePixelsButNotFour)
{
    m_cModel.SetNodeEditing(true);
    Click(OverBoth(), {4, 0});
    EXPECT_EQ(Selected(), std::vector<CNode*>());
    Click(OverBoth(), {0, -4});
    EXPECT_EQ(Selected(), std::vector<CNode*>());

    Click(OverBoth(), {3, -3});
    EXPECT_EQ(Selected(), std::vector<CNode*>{&Limb()});
}

// One click drags 20 pixels and one stays still. The still one shows that the button rules the
// selection out, not the distance moved.
TEST_F(ViewportPicking, TheMiddleButtonPansWithoutSelecting)
{
    m_cModel.SetNodeEditing(true);
    View().SetHoverEnabled(true);
    m_cApp.m_setButtonsDown = {KivMouseButton::Middle};
    Click(OverBoth(), {20, 0}, Qt::MiddleButton);
    EXPECT_EQ(Selected(), std::vector<CNode*>());
    Click(OverBoth(), {}, Qt::MiddleButton);
    EXPECT_EQ(Selected(), std::vector<CNode*>());
}

TEST_F(ViewportPicking, AClickWhileTheViewOrFrameKeyIsHeldPicksNothing)
{
    m_cModel.SetNodeEditing(true);
    for (const char key : {'V', 'F'})
    {
        m_cApp.m_setKeysDown = {key};
        Click(OverBoth());
        EXPECT_EQ(Selected(), std::vector<CNode*>()) << key;
    }

    // A key outside the pair shows that the empty selections above come from V and F, not from a
    // missed pixel.
    m_cApp.m_setKeysDown = {'G'};
    Click(OverBoth());
    EXPECT_EQ(Selected(), std::vector<CNode*>{&Limb()}) << "any other key leaves the click alone";
}

TEST_F(ViewportPicking, AHoverPicksInTheFrameAfterTheMoveAndInNoOther)
{
    m_cModel.SetNodeEditing(true);
    View().SetHoverEnabled(true);
    int passes = 0;
    // Called once for a pass, so a frame that also picks counts two.
    m_pWindow->m_fnAfterDraw = [&] { ++passes; };

    // In steps, as a move of more than 300 pixels is taken as the pointer jumping.
    const QPoint at = OverBoth();
    // Going to half the distance first splits a way of 400 pixels into two steps of 200.
    Hover(at.x() / 2, at.y());
    Paint();
    Hover(at.x(), at.y());
    passes = 0;
    Paint();
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(View().GetHoverObject(), &Limb());
    EXPECT_EQ(Model().GetEditFocus(), &Limb());
    EXPECT_EQ(Selected(), std::vector<CNode*>());

    passes = 0;
    Paint();
    EXPECT_EQ(passes, 1);
}

TEST_F(ViewportPicking, WithoutShadersTheDepthAloneFindsTheNearerBranch)
{
    m_cModel.SetNodeEditing(true);
    Model().SetShadersEnabled(false);
    Paint();
    // Without this check the test could pass by way of the shaders and prove nothing about depth.
    ASSERT_FALSE(Model().AreShadersUsable());

    Click(OverBoth());
    EXPECT_EQ(Selected(), std::vector<CNode*>{&Limb()});
}

TEST_F(ViewportPicking, ASceneCamerasGridHidesNothingFromAClickAndIsNeverPicked)
{
    m_cModel.SetNodeEditing(true);
    C3dCamera camera;
    camera.SetMatrix(View().GetProjection(VIEWPORT_UPPER_RIGHT).GetCamera()->GetMatrix());
    camera.SetWorldMatrix(camera.GetMatrix());
    // Lines a tenth of a unit apart cover the ground under and behind the tree.
    camera.FindProperty("Grid size")->SetReal(200.0f);
    View().GetGrid(VIEWPORT_UPPER_RIGHT).SetDensity(0.1f);
    View().SetProjectionType(EProjectionType::SceneCamera, &camera);
    // The view holds a pointer to the local camera. This object is declared after the camera and
    // so destroyed before it, which takes the camera out of the view even when an ASSERT returns
    // early.
    struct SGiveBack
    {
        C3dDisplaySystem& m_cView;
        ~SGiveBack() { m_cView.SetProjectionType(EProjectionType::Perspective); }
    } giveBack{View()};

    // Picking with shaders and picking by depth alone are separate ways to an answer, so the grid
    // is tried against both. The click on empty space also clears the selection before the second
    // round.
    for (const bool shaders : {true, false})
    {
        SCOPED_TRACE(shaders);
        Model().SetShadersEnabled(shaders);
        Paint();
        ASSERT_EQ(Model().AreShadersUsable(), shaders);
        Click(OverBoth());
        EXPECT_EQ(Selected(), std::vector<CNode*>{&Limb()});
        Click({20, 20});
        EXPECT_EQ(Selected(), std::vector<CNode*>());
    }
}

TEST_F(ViewportPicking, AClickWhoseReleaseComesBeforeTheFrameStillSelects)
{
    m_cModel.SetNodeEditing(true);
    const QPoint at = OverBoth();
    // Press and release go out with no frame between them, unlike in Click(), so one Paint() has
    // to answer both.
    QTest::mouseClick(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(at.x(), at.y()));
    Paint();
    EXPECT_EQ(Selected(), std::vector<CNode*>{&Limb()});
}

TEST_F(ViewportPicking, AMaterialDroppedOnABranchChangesOnlyItsGenerator)
{
    CAssets& assets = Model().GetAssets();
    assets.AddMaterial("Bark");
    const int bark = assets.GetMaterials().back().ID;
    Model().OnMaterialsChanged();
    const auto material = [](const CGenerator& generator)
    {
        const KivProperty* first = generator.FindProperty("Materials:Branch:0:Material");
        return first ? first->GetInt() : -1;
    };
    const int before = material(*m_pLimbs);
    ASSERT_NE(before, bark);

    // Above the limb, which hides the trunk below it.
    const QPoint at = OnScreen(Trunk().GetOrigin() + c_vecUnitZ * 15.0f);
    KivMouseState mouse;
    mouse.SetPosition(KivVector2(static_cast<float>(at.x()), static_cast<float>(at.y())));
    View().RequestDropPick({.m_eKind = EAssetKind::Material,
                            .m_iIndex = static_cast<int>(assets.GetMaterials().size()) - 1,
                            .m_iId = bark},
                           mouse);
    // The frame only finds the branch; the property changes in IdleStep().
    Paint();
    EXPECT_EQ(material(*m_pTrunks), before) << "applied within the frame";
    View().IdleStep();

    EXPECT_EQ(material(*m_pTrunks), bark);
    EXPECT_EQ(material(*m_pLimbs), before);
}

TEST_F(ViewportPicking, AMaterialDroppedOnALeafStyleFrondBecomesItsFrondMaterial)
{
    // Branch geometry off and fronds on leave the limb with fronds alone to hit, so the drop must
    // go to the frond slot. The branch slot is compared as well, to show that it stays.
    Set(*m_pLimbs, "Geometry Types:Branch", false);
    Set(*m_pLimbs, "Geometry Types:Frond", true);
    Set(*m_pLimbs, "Geometry Types:Leaf style fronds", true);
    Settle();
    Model().RequestBatchRebuild();
    Paint();

    CAssets& assets = Model().GetAssets();
    assets.AddMaterial("Leaves");
    const int leaves = assets.GetMaterials().back().ID;
    Model().OnMaterialsChanged();
    const auto material = [this](const char* slot)
    {
        const KivProperty* first = m_pLimbs->FindProperty(slot);
        return first ? first->GetInt() : -1;
    };
    const int bark = material("Materials:Branch:0:Material");

    const QPoint at = OnScreen(Limb().GetOrigin() + LimbDirection() * 10.0f);
    KivMouseState mouse;
    mouse.SetPosition(KivVector2(static_cast<float>(at.x()), static_cast<float>(at.y())));
    View().RequestDropPick({.m_eKind = EAssetKind::Material,
                            .m_iIndex = static_cast<int>(assets.GetMaterials().size()) - 1,
                            .m_iId = leaves},
                           mouse);
    Paint();
    View().IdleStep();

    EXPECT_EQ(material("Materials:Frond:0:Material"), leaves);
    EXPECT_EQ(material("Materials:Branch:0:Material"), bark);
}

TEST_F(ViewportPicking, APressWithTheDrawingKeyStartsAStrokeOnTheBranchUnderIt)
{
    m_pWindow->m_bDrawingKey = true;
    const float height = 15.0f;
    const QPoint at = OnScreen(Trunk().GetOrigin() + c_vecUnitZ * height);
    QTest::mousePress(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(at.x(), at.y()));
    Paint();

    ASSERT_TRUE(View().m_bStroking);
    EXPECT_EQ(View().m_pStrokeNode, &Trunk());
    ASSERT_EQ(View().m_vStrokePoints.size(), 1u);
    // Copied rather than referenced, as the vector may reallocate when the stroke grows.
    const KivVec3 start = View().m_vStrokePoints.front();
    EXPECT_NEAR(start.z, height, 0.5f);
    EXPECT_NEAR(KivVector2(start.x, start.y).Length(), 0.0f, 0.5f) << "on the trunk's axis";

    // Points follow the mouse in the plane that faces the camera, no closer than the spacing.
    View().m_fStrokeMinSpacing = 2.0f;
    const auto moveTo = [&](float up)
    {
        const QPoint to = OnScreen(start + c_vecUnitZ * up);
        QTest::mouseMove(m_pWidget.get(), ToWidget(to.x(), to.y()));
        return to;
    };
    // One unit up is under the spacing and adds nothing. Four units up adds the second point, and
    // 4.5 lies only about half a unit beyond that, so the count stays at two.
    moveTo(1.0f);
    EXPECT_EQ(View().m_vStrokePoints.size(), 1u);
    const QPoint to = moveTo(4.0f);
    moveTo(4.5f);
    ASSERT_EQ(View().m_vStrokePoints.size(), 2u);
    const KivVec3 point = View().m_vStrokePoints.back();
    EXPECT_NEAR(View().m_sDrawingPlane.SignedDistance(point), 0.0f, 1e-3f);
    EXPECT_NEAR(View().m_sDrawingPlane.SignedDistance(start), 0.0f, 1e-3f);
    // Projected back, the point must lie under the mouse. Two pixels allow for the fraction that
    // OnScreen() cuts off on both axes.
    EXPECT_LE((OnScreen(point) - to).manhattanLength(), 2);
    EXPECT_GT((point - start).Length(), 2.0f);

    // The moves of a stroke ask for no hover pick, which would begin the stroke anew.
    View().SetHoverEnabled(true);
    // About one unit past the last point, so it adds none. A stroke begun anew would hold a single
    // point instead of two.
    moveTo(5.0f);
    Paint();
    EXPECT_TRUE(View().m_bStroking);
    EXPECT_EQ(View().m_pStrokeNode, &Trunk());
    EXPECT_EQ(View().m_vStrokePoints.size(), 2u);

    QTest::mouseRelease(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(at.x(), at.y()));
}

class SingleSamplePicking : public ViewportPicking
{
protected:
    // Zero samples, because glReadPixels fails on a multisampled framebuffer object.
    SingleSamplePicking() : ViewportPicking(0) {}
};

TEST_F(SingleSamplePicking, NoPassOfAPickingFrameLeavesItsColoursInTheWidget)
{
    View().SetHoverEnabled(true);
    std::vector<std::array<float, 3>> pixels;
    const QPoint empty(20, 20);
    m_pWindow->m_fnAfterDraw = [&]
    {
        std::array<float, 3>& pixel = pixels.emplace_back();
        glReadPixels(empty.x(), empty.y(), 1, 1, GL_RGB, GL_FLOAT, pixel.data());
    };

    Hover(empty.x(), empty.y());
    Paint();
    Click(empty);

    // The three frames of a hover and a still click would give three pixels at one pass each. A
    // fourth proves that a picking pass was among them.
    ASSERT_GE(pixels.size(), 4u);
    const KivVec4& background = View().GetBackgroundColour();
    for (const auto& [red, green, blue] : pixels)
    {
        EXPECT_NEAR(red, background.x, 0.01f);
        EXPECT_NEAR(green, background.y, 0.01f);
        EXPECT_NEAR(blue, background.z, 0.01f);
    }
}

} // namespace
