/*
 * Sends Qt events to a real display widget and checks what it passes on to its display system, for
 * which a recording layer stands in. Mouse, key and drag events go through the application's event
 * delivery and paints through a framebuffer grab, so the widget's own handlers run. The widget
 * owns the layer, while the fixture keeps a plain pointer to read the recorded calls and to set
 * how the layer answers. The last test covers the group widget around such a view.
 */
#include "scene/KivMouseState.h"
#include "scene/QtGuiLayer.h"
#include "tests/gl_support/QtGlContext.h"
#include "tests/support/TestApp.h"
#include "tree_window/DisplaySystemGroupWidget.h"
#include "tree_window/DisplaySystemWidget.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QToolBar>

#include <gmock/gmock.h>

namespace
{

/// Writes down every call that the view makes.
class CRecordingLayer : public CQtGuiLayer
{
public:
    struct SButtonCall
    {
        bool operator==(const SButtonCall&) const = default;
        char m_cKind; ///< 'p' press, 'r' release, 'd' double click.
        KivMouseButton m_eButton;
    };

    // The flag lets a test learn of the destruction after the layer is gone, so the bool has to
    // outlive the layer.
    explicit CRecordingLayer(bool* destroyed = nullptr) : m_pbDestroyed(destroyed) {}
    ~CRecordingLayer() override
    {
        if (m_pbDestroyed != nullptr)
        {
            *m_pbDestroyed = true;
        }
    }

    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Recording layer"; }

    void MousePress(const KivMouseState& mouse) override
    {
        m_vButtons.push_back({'p', mouse.GetMode()});
        m_vecLastPosition = mouse.GetPosition();
    }
    void MouseRelease(const KivMouseState& mouse) override
    {
        m_vButtons.push_back({'r', mouse.GetMode()});
    }
    void MouseDoubleClick(const KivMouseState& mouse) override
    {
        m_vButtons.push_back({'d', mouse.GetMode()});
    }
    // Returning true asks the view for a redraw. Setting reseat tells it that the pointer was
    // moved, so that its last known position no longer serves as a base for the next step.
    bool MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat) override
    {
        m_vMoves.push_back({dx, dy});
        m_vecLastPosition = mouse.GetPosition();
        reseat = m_bReseat;
        return true;
    }
    void KeyPress(QKeyEvent* event) override { m_vKeys.push_back(event->key()); }
    void Drop(QDropEvent* /*event*/) override { ++m_iDrops; }
    void InitializeObjectsGL() override { ++m_iObjectSetups; }
    void ReleaseObjectsGL() override { ++m_iObjectReleases; }

    std::array<float, 4> GetBackgroundColor() const override { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    void Draw() override { ++m_iDraws; }
    // Asks for another pass until m_iDraws reaches m_iDrawsWanted. The count runs on over several
    // paints, so a test that wants an exact number sets it back to 0 first.
    bool GetDrawAgain() const override { return m_iDraws < m_iDrawsWanted; }

    std::vector<SButtonCall> m_vButtons;
    std::vector<KivVector2> m_vMoves;
    std::vector<int> m_vKeys;
    KivVector2 m_vecLastPosition;
    bool m_bReseat = false;
    int m_iDrops = 0;
    int m_iDraws = 0;
    int m_iDrawsWanted = 1;
    int m_iObjectSetups = 0;
    int m_iObjectReleases = 0;

private:
    bool* m_pbDestroyed;
};

using SCall = CRecordingLayer::SButtonCall;

class CViewApp : public CTestApp
{
public:
    bool IsPaintingSuspended() const override { return m_bSuspended; }
    bool m_bSuspended = false;
};

class DisplaySystemWidget : public testing::Test
{
protected:
    DisplaySystemWidget()
    {
        // Qt needs an application object before the first widget is created.
        EnsureQtApplication();
        auto layer = std::make_unique<CRecordingLayer>();
        // Taken before the layer is moved into the view; the pointer stays valid as long as
        // m_pView lives.
        m_pLayer = layer.get();
        m_pView = std::make_unique<CDisplaySystemWidget>(CDisplaySystemWidget::EViewKind::Document);
        m_pView->SetDisplaySystem(std::move(layer));
        m_pView->resize(200, 100);
    }

    void Mouse(QEvent::Type type, QPointF position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, position, m_pView->mapToGlobal(position), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(m_pView.get(), &event);
    }

    void Move(QPointF position, Qt::MouseButtons buttons = Qt::NoButton)
    {
        Mouse(QEvent::MouseMove, position, Qt::NoButton, buttons);
    }

    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // The result tells whether the view took the key, which the test for Alt+Return depends
        // on.
        return QApplication::sendEvent(m_pView.get(), &event);
    }

    bool DragEnter(QMimeData& data)
    {
        QDragEnterEvent event({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event as refused, so that an accepted one can only come from the view.
        event.ignore();
        QApplication::sendEvent(m_pView.get(), &event);
        return event.isAccepted();
    }

    // Declared before the view so that it is destroyed after it, and the view can still reach the
    // application while it goes.
    CViewApp m_cApp;
    std::unique_ptr<CDisplaySystemWidget> m_pView;
    CRecordingLayer* m_pLayer = nullptr;
};

} // namespace

TEST_F(DisplaySystemWidget, ButtonsAreReportedAsTheyChange)
{
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    // The right button is still held, but it was reported before, so only the left one is new.
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_THAT(m_pLayer->m_vButtons, testing::ElementsAre(SCall{'p', KivMouseButton::Right},
                                                           SCall{'p', KivMouseButton::Left}));
    m_pLayer->m_vButtons.clear();

    // The event names only the left button, yet its state shows none held. The view compares
    // states, so it reports the right button's release too, although no event for it came.
    Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_THAT(m_pLayer->m_vButtons, testing::ElementsAre(SCall{'r', KivMouseButton::Left},
                                                           SCall{'r', KivMouseButton::Right}));
}

TEST_F(DisplaySystemWidget, PositionsCountFromTheLowerLeft)
{
    Mouse(QEvent::MouseButtonPress, {10, 30}, Qt::LeftButton, Qt::LeftButton);
    const double ratio = m_pView->devicePixelRatioF();
    // Qt counts y from the top: 30 down in a view 100 high is 70 from the bottom. Both coordinates
    // are then scaled to device pixels.
    EXPECT_EQ(m_pLayer->m_vecLastPosition, KivVector2(10 * ratio, 70 * ratio));

    Move({13, 20}, Qt::LeftButton);
    ASSERT_EQ(m_pLayer->m_vMoves.size(), 1u);
    // From y = 30 to y = 20 the pointer goes up on the screen, so dy is +10 and not -10.
    EXPECT_EQ(m_pLayer->m_vMoves[0], KivVector2(3 * ratio, 10 * ratio));
    EXPECT_EQ(m_cApp.m_iRedrawRequests, 1);
}

TEST_F(DisplaySystemWidget, AMoveToTheSamePixelOnlyReportsButtons)
{
    Move({40, 40});
    m_pLayer->m_vMoves.clear();
    const int redraws = m_cApp.m_iRedrawRequests;

    // No press event was sent; the view learns of the middle button from the state that comes with
    // the move.
    Move({40, 40}, Qt::MiddleButton);
    EXPECT_TRUE(m_pLayer->m_vMoves.empty());
    EXPECT_EQ(m_cApp.m_iRedrawRequests, redraws);
    EXPECT_THAT(m_pLayer->m_vButtons, testing::ElementsAre(SCall{'p', KivMouseButton::Middle}));
}

TEST_F(DisplaySystemWidget, AfterTheDisplaySystemMovesThePointerTheNextMoveOnlyRebases)
{
    // Gives the view a known last position, so that the next move has something to be measured
    // from.
    Move({40, 40});
    m_pLayer->m_bReseat = true;
    Move({50, 40});
    m_pLayer->m_bReseat = false;
    m_pLayer->m_vMoves.clear();

    // The jump from 50 to 90 is not movement by the user. This event only sets the new base, and
    // the next one, from 90 to 91, gives a step of 1.
    Move({90, 90});
    EXPECT_TRUE(m_pLayer->m_vMoves.empty());
    Move({91, 90});
    const double ratio = m_pView->devicePixelRatioF();
    EXPECT_THAT(m_pLayer->m_vMoves, testing::ElementsAre(KivVector2(1 * ratio, 0)));
}

TEST_F(DisplaySystemWidget, DoubleClicksNameTheirButton)
{
    Mouse(QEvent::MouseButtonDblClick, {5, 5}, Qt::MiddleButton, Qt::MiddleButton);
    // A button without a counterpart in KivMouseButton is still reported, as None.
    Mouse(QEvent::MouseButtonDblClick, {5, 5}, Qt::BackButton, Qt::BackButton);
    EXPECT_THAT(m_pLayer->m_vButtons, testing::ElementsAre(SCall{'d', KivMouseButton::Middle},
                                                           SCall{'d', KivMouseButton::None}));
}

TEST_F(DisplaySystemWidget, AltReturnIsLeftToTheWindowsAroundTheView)
{
    // The key is left unhandled, so it can go on to the windows that hold the view. Either key
    // alone, or Alt with another key, belongs to the display system, as the lines below show.
    EXPECT_FALSE(Key(Qt::Key_Return, Qt::AltModifier));
    EXPECT_FALSE(Key(Qt::Key_Enter, Qt::AltModifier));
    EXPECT_TRUE(m_pLayer->m_vKeys.empty());

    EXPECT_TRUE(Key(Qt::Key_Return));
    EXPECT_TRUE(Key(Qt::Key_Tab));
    EXPECT_TRUE(Key(Qt::Key_A, Qt::AltModifier));
    EXPECT_THAT(m_pLayer->m_vKeys, testing::ElementsAre(Qt::Key_Return, Qt::Key_Tab, Qt::Key_A));
}

TEST_F(DisplaySystemWidget, OnlyAssetDragsAreAcceptedButEveryDropIs)
{
    QMimeData roughness;
    roughness.setData("AX_Roughness", "3");
    EXPECT_TRUE(DragEnter(roughness));
    QMimeData text;
    text.setText("branch");
    EXPECT_FALSE(DragEnter(text));

    // The same text that was refused on entering is accepted once dropped, and the layer gets to
    // see it.
    QDropEvent drop({10, 10}, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(m_pView.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(m_pLayer->m_iDrops, 1);
}

TEST_F(DisplaySystemWidget, APaintDrawsAtMostFiveTimes)
{
    struct SCase
    {
        int m_iWanted;
        int m_iDrawn;
        bool m_bComplains;
    };
    // A layer content after its fifth draw gets no complaint; one that wants 1000 is stopped at
    // five, and the message is printed.
    for (const auto& [wanted, drawn, complains] :
         {SCase{1, 1, false}, {5, 5, false}, {1000, 5, true}})
    {
        SCOPED_TRACE(wanted);
        m_pLayer->m_iDraws = 0;
        m_pLayer->m_iDrawsWanted = wanted;
        const QImage picture = m_pView->grabFramebuffer();
        EXPECT_EQ(m_pLayer->m_iDraws, drawn);
        EXPECT_EQ(m_cApp.Printed("Draw bailed out after 5 attemps"), complains);
        // Each draw starts from the display system's background.
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));
        // Empties the printed messages so that each case is judged by its own.
        m_cApp.TakeMessages();
    }
}

TEST_F(DisplaySystemWidget, PaintingWaitsWhileTheApplicationSuspendsIt)
{
    m_cApp.m_bSuspended = true;
    m_pView->grabFramebuffer();
    EXPECT_EQ(m_pLayer->m_iDraws, 0);
}

TEST_F(DisplaySystemWidget, AGoingContextTakesTheDisplaySystemsObjectsAlong)
{
    // The first paint creates the context and sets up the layer's objects, exactly once, which
    // gives the release something to undo.
    m_pView->grabFramebuffer();
    ASSERT_EQ(m_pLayer->m_iObjectSetups, 1);

    // Qt announces the end of a context when the view moves to another window or closes.
    emit m_pView->context()->aboutToBeDestroyed();
    EXPECT_EQ(m_pLayer->m_iObjectReleases, 1);
}

TEST(DisplaySystemGroupWidget, OwnsItsViewAndRefusesToClose)
{
    EnsureQtApplication();
    CTestApp app;
    bool destroyed = false;
    {
        CDisplaySystemGroupWidget group(std::make_unique<CRecordingLayer>(&destroyed),
                                        CDisplaySystemWidget::EViewKind::GenerationEditor);
        EXPECT_EQ(group.GetRibbon()->objectName(), "Ribbon");
        EXPECT_EQ(group.GetToolBar()->iconSize(), QSize(19, 19));
        EXPECT_EQ(group.sizeHint(), QSize(300, 400));
        auto* layer = dynamic_cast<CQtGuiLayer*>(group.GetDisplayWidget()->GetDisplaySystem());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetHostWidget(), group.GetDisplayWidget());

        group.show();
        // close() returns false when the widget refuses the close event, so the group stays on
        // screen and keeps its layer.
        EXPECT_FALSE(group.close());
        EXPECT_TRUE(group.isVisible());
        EXPECT_FALSE(destroyed);
    }
    // Only the end of the group's scope destroys the layer, through the view that the group owns.
    EXPECT_TRUE(destroyed);
}
