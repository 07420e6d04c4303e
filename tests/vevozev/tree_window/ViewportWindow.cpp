/*
 * Puts a tree model on screen through a real widget and passes its frames and mouse input on to a
 * 3D view, so that tests can drive the viewport as a window would. The widget owns the window
 * object, the window holds the view, and the fixture keeps a plain pointer to the window beside
 * them. Mouse handlers first copy the event's buttons into the application object and then forward
 * the event. The window registers itself with the model and the application, so both must outlive
 * it.
 */
#include "tests/vevozev/tree_window/ViewportWindow.h"

#include "gl/Gl.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/gl_support/QtGlContext.h"
#include "tree_window/DisplaySystemWidget.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QTest>

CViewportWindow::CViewportWindow(CTreeModel& model, CModelApp& app) : m_rModel(model), m_rApp(app)
{
    m_rModel.SetHost(this);
    m_cView.SetOwner(this);
    m_cView.SetTreeModel(&m_rModel);
    m_cView.AddObject(&m_rModel);
    m_rApp.m_pActiveDisplaySystem = this;
}

CViewportWindow::~CViewportWindow()
{
    // The destructor takes back both registrations, so neither the model nor the application keeps
    // a pointer to a dead window.
    m_rApp.m_pActiveDisplaySystem = nullptr;
    m_rModel.SetHost(nullptr);
}

void CViewportWindow::InitializeObjectsGL()
{
    m_rModel.InitializeGL();
    m_cView.InitializeGL();
}

void CViewportWindow::Resize(int width, int height)
{
    KivDisplaySystem::Resize(width, height);
    m_cView.Resize(width, height);
}

std::array<float, 4> CViewportWindow::GetBackgroundColor() const
{
    const KivVec4& colour = m_cView.GetBackgroundColour();
    return {colour.x, colour.y, colour.z, 1.0f};
}

void CViewportWindow::Draw()
{
    // The model's frame, wind and light are settled before anything is drawn, and the shadow map
    // comes before the viewports, so they find this frame's map and not the last one.
    m_rModel.UpdateFrame(m_cView.GetViewRecord(VIEWPORT_UPPER_RIGHT));
    m_rModel.PrepareWindForDraw();
    m_rModel.PrepareLightForDraw();
    m_cView.DrawShadowMap();
    m_cView.DrawAllViewports();
    if (m_fnAfterDraw)
    {
        m_fnAfterDraw();
    }
}

void CViewportWindow::TakeButtons(const KivMouseState& mouse)
{
    // The set is rebuilt from the event, not adjusted, so no stale button stays behind: if left
    // and right were down and the event reports only right, the set holds just right.
    m_rApp.m_setButtonsDown.clear();
    for (const KivMouseButton button :
         {KivMouseButton::Left, KivMouseButton::Middle, KivMouseButton::Right})
    {
        if (mouse.GetButton(button))
        {
            m_rApp.m_setButtonsDown.insert(button);
        }
    }
}

void CViewportWindow::MousePress(const KivMouseState& mouse)
{
    TakeButtons(mouse);
    m_cView.MousePress(mouse);
}

void CViewportWindow::MouseDoubleClick(const KivMouseState& mouse)
{
    TakeButtons(mouse);
    m_cView.MouseDoubleClick(mouse);
}

void CViewportWindow::MouseRelease(const KivMouseState& mouse)
{
    TakeButtons(mouse);
    m_cView.MouseRelease(mouse);
}

void CViewportWindow::MouseWheel(const KivMouseState& mouse, int delta)
{
    TakeButtons(mouse);
    // The view takes a 16-bit delta, so the value must lie between -32768 and 32767 to arrive
    // unchanged.
    m_cView.MouseWheel(mouse, static_cast<int16_t>(delta));
}

bool CViewportWindow::MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat)
{
    TakeButtons(mouse);
    return m_cView.MouseMove(mouse, dx, dy, reseat, 1.0f);
}

void CViewportWindow::OnObjectDeleted(KivBase* object)
{
    // The cast passes over deleted objects that are not display objects, since only display
    // objects can be added to the view.
    if (auto* displayObject = dynamic_cast<KivDisplayObject*>(object))
    {
        m_cView.ForgetObject(displayObject);
    }
}

CViewportTest::CViewportTest(int samples)
{
    // Qt needs its application object before the first widget is made.
    EnsureQtApplication();
    m_cApp.m_bUseVertexBuffers = true;
    LoadShippedFont();

    auto window = std::make_unique<CViewportWindow>(m_cModel, m_cApp);
    // The pointer is taken before the move below empties the local one; it stays valid as long as
    // the widget keeps the window.
    m_pWindow = window.get();
    m_pWidget = std::make_unique<CDisplaySystemWidget>(CDisplaySystemWidget::EViewKind::Document);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(samples);
    // The format has to be set before the widget is shown, because the GL context is created with
    // it.
    m_pWidget->setFormat(format);
    m_pWidget->SetDisplaySystem(std::move(window));
    m_pWidget->resize(c_iWidth, c_iHeight);
    m_pWidget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pWidget.get()));
    Paint();
}

CViewportTest::~CViewportTest()
{
    // This also destroys the window, whose destructor still writes to the model and the
    // application; both belong to the fixture's base and are alive here.
    m_pWidget.reset();
}

QImage CViewportTest::Paint()
{
    // Unlike a repaint, this draws at once, whether or not the window system shows the widget.
    return m_pWidget->grabFramebuffer();
}

void CViewportTest::Hover(int x, int y)
{
    const QPointF at = ToWidget(x, y);
    QMouseEvent move(QEvent::MouseMove, at, m_pWidget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The event is handled before this returns, so a test can check its effect on the next line.
    QApplication::sendEvent(m_pWidget.get(), &move);
}

QPoint CViewportTest::ToWidget(int x, int y) const
{
    // With a height of 600, y 100 becomes 500. This flips a position; PixelAt flips a row index
    // and so subtracts one more.
    return {x, m_pWidget->height() - y};
}

std::array<int, 3> CViewportTest::PixelAt(const QImage& picture, int x, int y)
{
    // The rows of a QImage count from the top, so in a picture 600 high y 0 reads row 599 and y
    // 599 reads row 0.
    const QColor colour = picture.pixelColor(x, picture.height() - 1 - y);
    return {colour.red(), colour.green(), colour.blue()};
}
