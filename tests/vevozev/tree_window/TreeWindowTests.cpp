/*
 * Checks how a tree window fills its scene, draws and frames a new tree, takes a dropped mesh and
 * shares the mouse with the wind bars. The fixture makes the window the application's active
 * document, so that undo reaches it. Drawing tests work inside an offscreen context and release
 * the GL objects before that context goes away. The wind test draws nothing: it feeds mouse states
 * to the window and advances the wind by hand.
 */
#include "gl/Gl.h"

#include "assets/Assets.h"
#include "document/HeadlessApp.h"
#include "generation/ForceObject.h"
#include "model/Axis.h"
#include "scene/KivLight.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/tree_window/DrawnTreeWindow.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <gmock/gmock.h>

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

/// The test's document is the window itself, so that undo steps reach it.
class CWindowApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;
    CTreeDocument* GetActiveDocument() const override { return m_pWindow; }
    bool IsAltDown() const override { return m_bAltDown; }
    CTreeWindow* m_pWindow = nullptr;
    bool m_bAltDown = false;
};

class TreeWindow : public testing::Test
{
protected:
    TreeWindow() { m_cApp.m_pWindow = &m_cWindow; }

    std::vector<KivDisplayObject*> Scene() const
    {
        std::vector<KivDisplayObject*> objects;
        m_cWindow.GetObjects(objects);
        return objects;
    }

    CWindowApp m_cApp{StagedPath("bin")};
    CTreeWindow m_cWindow;
};

TEST_F(TreeWindow, ItsSceneFollowsTheModel)
{
    CTreeModel& model = m_cWindow.GetModel();
    // The axis, the wind source and the light are drawn ahead of the tree.
    EXPECT_THAT(Scene(), ElementsAre(model.GetAxis(), model.GetFan(), model.GetLight(), &model));

    CForceObject* force = m_cWindow.AddForce(0);
    ASSERT_NE(force, nullptr);
    EXPECT_THAT(Scene(), Contains(force));

    // Undoing the force destroys it, and the renderer must let go of it.
    m_cWindow.EndUndoAction();
    m_cWindow.Undo();
    EXPECT_TRUE(model.GetForces().empty());
    // The axis, the wind source, the light and the model remain, as before the force was added.
    EXPECT_EQ(Scene().size(), 4u);
}

TEST_F(TreeWindow, DrawsANewTreeFramed)
{
    COffscreenGl gl(160, 200);
    m_cWindow.BuildNewTree();
    EXPECT_FALSE(m_cWindow.IsModified());
    m_cWindow.OnShown();
    DrawInto(m_cWindow, gl);

    // A pass that nothing asks to repeat ends the paint, whatever the one before asked.
    m_cWindow.SetDrawAgain(true);
    // The flag was set just above, so finding it false after three frames means that a frame
    // cleared it.
    for (int frame = 0; frame < 3; ++frame)
    {
        const std::array<float, 4> background = m_cWindow.GetBackgroundColor();
        glClearColor(background[0], background[1], background[2], 1.0f);
        glClear(m_cWindow.GetClearMask());
        m_cWindow.Draw();
    }
    EXPECT_FALSE(m_cWindow.GetDrawAgain());
    EXPECT_TRUE(m_cWindow.GetModel().HasComputedOnce());

    // Framed, the tree and its guides take a good share of the view, and leave most of it.
    const std::array<float, 4> background = m_cWindow.GetBackgroundColor();
    // Adding 0.5 before the cut to int rounds to the nearest step: a component of 0.5 gives 127.5
    // + 0.5, so 128.
    const SPixel grey = {int(background[0] * 255.0f + 0.5f), int(background[1] * 255.0f + 0.5f),
                         int(background[2] * 255.0f + 0.5f)};
    const int area = gl.GetWidth() * gl.GetHeight();
    // Whatever is not close to the background counts as drawn. The view has 160 x 200 = 32000
    // pixels, so the drawn part must lie between 640 and 16000.
    const int drawn = area - gl.CountPixels(grey, 3);
    EXPECT_GT(drawn, area / 50);
    EXPECT_LT(drawn, area / 2);

    // With the shaders and the bark loaded the trunk is lit, not a black shape.
    EXPECT_LT(gl.CountPixels(c_sBlackPixel, 12), drawn / 10);
    m_cWindow.ReleaseObjectsGL();
}

TEST_F(TreeWindow, AMeshDroppedOnEmptySpaceBecomesAForce)
{
    COffscreenGl gl(160, 200);
    m_cWindow.BuildNewTree();
    m_cWindow.OnShown();
    m_cWindow.InitializeObjectsGL();
    m_cWindow.Resize(gl.GetWidth(), gl.GetHeight());
    KivDisplaySystem::SetWindowRegion({.m_iWidth = gl.GetWidth(),
                                       .m_iHeight = gl.GetHeight(),
                                       .m_iFullWidth = gl.GetWidth(),
                                       .m_iFullHeight = gl.GetHeight()});
    QWidget view;
    view.resize(gl.GetWidth(), gl.GetHeight());
    m_cWindow.SetHostWidget(&view);

    CTreeModel& model = m_cWindow.GetModel();
    // AddMesh returns a position in the mesh list, while the drag payload carries the mesh's ID,
    // which is read from the entry at that position.
    const int rock = model.GetAssets().GetMeshes()[model.GetAssets().AddMesh("Rock")].ID;
    const std::string payload = EncodeAssetDragBytes({EAssetKind::Mesh, 0, rock});
    QMimeData mime;
    mime.setData("AX_Mesh", QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));

    // The top left corner of the view shows no object; alt adds the force without asking.
    m_cApp.m_bAltDown = true;
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, {});
    m_cWindow.Drop(&drop);
    // Draws at least once and goes on while the window asks for another pass. The force is looked
    // for after these passes and an idle update, not straight after the drop.
    do
    {
        m_cWindow.Draw();
    } while (m_cWindow.GetDrawAgain());
    m_cWindow.IdleUpdate();

    ASSERT_EQ(model.GetForces().size(), 1u);
    EXPECT_EQ(model.GetForces().front()->GetName(), "Rock");
    // The widget is a local and is destroyed before the window, so the window has to let go of it
    // here.
    m_cWindow.SetHostWidget(nullptr);
    m_cWindow.ReleaseObjectsGL();
}

/// Counts the moves of the objects above it.
class CPassenger final : public KivDisplayObject
{
public:
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Passenger"; }
    // Counts a change handed down from a parent; a change of the passenger's own transform adds
    // nothing.
    void OnTransformChanged(bool fromParent) override { m_iMoves += fromParent ? 1 : 0; }

    int m_iMoves = 0;
};

TEST_F(TreeWindow, NeitherTheWindSourceNorAForcePassesAMoveOn)
{
    CForceObject* force = m_cWindow.AddForce(0);
    ASSERT_NE(force, nullptr);
    for (KivDisplayObject* object :
         std::initializer_list<KivDisplayObject*>{m_cWindow.GetModel().GetFan(), force})
    {
        CPassenger passenger;
        object->AddChild(&passenger);
        object->SetTranslation({1, 2, 3});
        // Asking for the matrix gives a transform that is worked out on demand the chance to pass
        // the move on before the count is read.
        object->GetMatrix();
        EXPECT_EQ(passenger.m_iMoves, 0) << object->GetTypeName();
        // The parent was given the address of a local, so the child is taken out before it goes
        // out of scope.
        object->RemoveChild(&passenger);
    }
}

TEST_F(TreeWindow, RefusesAnUnknownZoom)
{
    m_cApp.TakeMessages();
    m_cWindow.Zoom(static_cast<KivDisplaySystem::EZoom>(7));
    EXPECT_THAT(m_cApp.TakeMessages(), Contains(HasSubstr("Invalid zoom type")));
}

TEST_F(TreeWindow, WhileTheWindBlowsItsBarsTakeTheMouseAndADoubleClickGusts)
{
    CFan& fan = *m_cWindow.GetModel().GetFan();
    const auto mouse = [](std::array<int, 2> at, KivMouseButton button = KivMouseButton::Left)
    {
        KivMouseState state;
        state.SetPosition({static_cast<float>(at[0]), static_cast<float>(at[1])});
        state.SetMode(button);
        state.SetButton(button, true);
        return state;
    };
    // A share of 0 is the bar's left end and 1 its right end. On a bar from 10 to 110, a share of
    // 0.25 gives x = 10 + 25 = 35; y is halfway up the bar.
    const auto onBar = [](CWindOverlay::ERow row, float share)
    {
        const auto [left, bottom, right, top] = CWindOverlay::GetBarRect(row);
        return std::array{left + static_cast<int>(share * static_cast<float>(right - left)),
                          (bottom + top) / 2};
    };

    // Still air: the corner is the view's, and a double click is the view's too.
    m_cWindow.MousePress(mouse(onBar(CWindOverlay::ERow::GustFrequency, 0.9f)));
    m_cWindow.MouseRelease(mouse(onBar(CWindOverlay::ERow::GustFrequency, 0.9f)));
    // Had the bar taken the press at 0.9, the frequency would have moved away from 0.5.
    EXPECT_EQ(fan.GetGustingFrequency(), 0.5f);

    fan.FindProperty("Settings:Enabled")->SetBool(true);
    // Applies the changed property to the fan; the wind is expected to be on after this call.
    fan.UpdateIfPending();
    ASSERT_TRUE(m_cWindow.GetModel().IsWindOn());
    m_cWindow.MousePress(mouse(onBar(CWindOverlay::ERow::GustFrequency, 0.9f)));
    bool reseat = false;
    EXPECT_TRUE(m_cWindow.MouseMove(mouse(onBar(CWindOverlay::ERow::GustFrequency, 0.25f)), 0.0f,
                                    0.0f, reseat));
    EXPECT_FALSE(m_cWindow.IsEditInProgress()) << "the camera stays where it is";
    m_cWindow.MouseRelease(mouse(onBar(CWindOverlay::ERow::GustFrequency, 0.25f)));
    // The value follows the drag's last position, 0.25, and not the press at 0.9. The tolerance
    // covers the cut to whole pixels.
    EXPECT_NEAR(fan.GetGustingFrequency(), 0.25f, 0.01f);
    EXPECT_FALSE(m_cWindow.GetWindOverlay().IsDragging());

    // No gust can start by chance, so only the double click brings one.
    fan.SetGustingFrequency(0.0f);
    fan.SetGustingStrength(0.5f);
    // With no variance, the strength stays at the 0.5 set above and cannot come out as zero by
    // chance.
    fan.SetGustingStrengthVariance(0.0f);
    fan.UpdateIfPending();
    CWindState& wind = m_cWindow.GetModel().GetWindState();
    SWindShaderValues values;
    // The times passed in go up from 1 to 3. Two advances without a gust come first, so a target
    // above zero after the third can be put down to the double click between them.
    wind.Advance(true, 1.0f, values);
    wind.Advance(true, 2.0f, values);
    EXPECT_EQ(wind.GetGustLevels().m_fTarget, 0.0f);
    m_cWindow.MouseDoubleClick(mouse({200, 200}));
    wind.Advance(true, 3.0f, values);
    EXPECT_GT(wind.GetGustLevels().m_fTarget, 0.0f);
}

} // namespace
