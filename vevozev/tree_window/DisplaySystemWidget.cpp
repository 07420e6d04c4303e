/*
 * Hosts a KivDisplaySystem in a Qt OpenGL widget, translating Qt's paint, mouse, key and drop
 * events into calls on it. Positions and sizes are converted from Qt's logical pixels to device
 * pixels on the way. PrepareApplication comes first, then the constructor and SetDisplaySystem; Qt
 * later calls initializeGL, resizeGL and paintGL with the context current. The widget owns the
 * display system but not its features: keys, drag moves and drops reach it only if it is also a
 * CQtGuiLayer.
 */
#include "tree_window/DisplaySystemWidget.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "scene/QtGuiLayer.h"
#include "tree_window/ViewGl.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

#include <limits>

namespace
{

/// Qt's button for each of the framework's, in the order left, middle, right.
constexpr std::array<std::pair<KivMouseButton, Qt::MouseButton>, 3> c_aButtons = {{
    {KivMouseButton::Left, Qt::LeftButton},
    {KivMouseButton::Middle, Qt::MiddleButton},
    {KivMouseButton::Right, Qt::RightButton},
}};

// Buttons outside the table, such as the back button of a mouse, give None.
KivMouseButton ButtonOf(Qt::MouseButton button)
{
    for (const auto& [framework, qt] : c_aButtons)
    {
        if (qt == button)
        {
            return framework;
        }
    }
    return KivMouseButton::None;
}

// Clamps before narrowing: 40000 becomes 32767, where a bare cast would wrap to a negative number
// and reverse the direction.
int16_t ToWheelDelta(int delta)
{
    return static_cast<int16_t>(std::clamp<int>(delta, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

} // namespace

const std::array<const char*, 5>& CDisplaySystemWidget::AssetFormats()
{
    static const std::array<const char*, 5> formats = {"AX_ColorSet", "AX_Material", "AX_Mesh",
                                                       "AX_Roughness", "AX_Mask"};
    return formats;
}

// Has to run before the QApplication is created, since Qt reads the context sharing attribute
// during its construction. The default format applies to contexts created afterwards.
void CDisplaySystemWidget::PrepareApplication()
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

CDisplaySystemWidget::CDisplaySystemWidget(EViewKind kind, QWidget* parent)
    : QOpenGLWidget(parent), m_eKind(kind)
{
    // Without tracking, Qt sends move events only while a button is held, and the display system
    // would miss plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

CDisplaySystemWidget::~CDisplaySystemWidget()
{
    // The base class destroys the context after this destructor; by then nothing is left to free.
    if (context() != nullptr)
    {
        // Without this the base class, on destroying the context, would signal an object whose
        // derived part is already gone.
        disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                   &CDisplaySystemWidget::ReleaseObjectsOfContext);
    }

    // The display system may own GL objects, which go with the context current.
    if (m_pDisplaySystem && context() != nullptr)
    {
        makeCurrent();
        m_pDisplaySystem->ReleaseObjectsGL();
        // Destroyed while the context is still current, so that its destructor can still free GL
        // objects.
        m_pDisplaySystem.reset();
        doneCurrent();
    }
    // Covers a widget that was never shown and so has no context; otherwise the pointer is already
    // empty.
    m_pDisplaySystem.reset();
}

void CDisplaySystemWidget::SetDisplaySystem(std::unique_ptr<KivDisplaySystem> displaySystem)
{
    m_pDisplaySystem = std::move(displaySystem);
    // The cast gives null for an empty pointer as well as for a display system that is no
    // CQtGuiLayer, so both skip the call.
    if (auto* layer = dynamic_cast<CQtGuiLayer*>(m_pDisplaySystem.get()))
    {
        layer->SetHostWidget(this);
    }
}

KivVector2 CDisplaySystemWidget::ToViewPosition(const QPointF& position) const
{
    // Qt counts logical pixels from the top, the display system device pixels from the bottom.
    // With a height of 400 and a ratio of 2, the position (10, 30) becomes (20, 740).
    const double ratio = devicePixelRatioF();
    return {static_cast<float>(position.x() * ratio),
            static_cast<float>((height() - position.y()) * ratio)};
}

void CDisplaySystemWidget::RequestRedraw() const
{
    if (m_eKind == EViewKind::Document)
    {
        KivSysApp::Get().RequestRedraw();
    }
    else
    {
        KivSysApp::Get().RequestRedrawAll(false);
    }
}

// GL

void CDisplaySystemWidget::initializeGL()
{
    // Needs a current context, which Qt provides before calling initializeGL, and must precede the
    // other GL work here.
    InitializeViewEntryPoints();

    // A view moved to another window gets a new context, and its objects must go with the old.
    // A unique connection needs a member function: with a lambda Qt refuses the connection.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &CDisplaySystemWidget::ReleaseObjectsOfContext, Qt::UniqueConnection);

    if (m_pDisplaySystem)
    {
        // Runs again for each new context, as the counterpart of ReleaseObjectsGL, which emptied
        // the display system when the old context went.
        m_pDisplaySystem->InitializeObjectsGL();
        m_pDisplaySystem->InitializeGL();
    }
}

void CDisplaySystemWidget::resizeGL(int width, int height)
{
    if (m_pDisplaySystem)
    {
        // Qt passes logical pixels: a width of 300 at a ratio of 1.5 is reported as 450.
        const double ratio = devicePixelRatioF();
        m_pDisplaySystem->Resize(static_cast<int>(width * ratio), static_cast<int>(height * ratio));
    }
}

void CDisplaySystemWidget::paintGL()
{
    // m_bInPaint stops a nested paint that starts while Draw is still running.
    if (KivSysApp::Get().IsPaintingSuspended() || m_bInPaint || !m_pDisplaySystem)
    {
        return;
    }
    if (!IsViewFramebufferComplete())
    {
        // Asks for another paint later instead of drawing into a framebuffer that is not ready.
        update();
        return;
    }

    m_bInPaint = true;
    const double ratio = devicePixelRatioF();
    const int pixelWidth = static_cast<int>(width() * ratio);
    const int pixelHeight = static_cast<int>(height() * ratio);
    // Draws until the display system stops asking for another pass. Framebuffer, region and
    // viewport are set anew in each round because the previous draw may have changed them.
    for (int pass = 1;; ++pass)
    {
        // An offscreen pass of the last draw may have left its own framebuffer bound.
        BindViewFramebuffer(defaultFramebufferObject());
        KivDisplaySystem::SetWindowRegion({0, 0, pixelWidth, pixelHeight, pixelWidth, pixelHeight});
        KivDisplaySystem::SetViewport(0, 0, pixelWidth, pixelHeight);
        if (!m_pDisplaySystem->SkipClear())
        {
            ClearView(m_pDisplaySystem->GetBackgroundColor(), m_pDisplaySystem->GetClearMask());
        }
        m_pDisplaySystem->Draw();

        if (!m_pDisplaySystem->GetDrawAgain())
        {
            break;
        }
        // Checked after GetDrawAgain, so a draw that settles in exactly the last permitted pass
        // ends without the error. The limit keeps a display system that asks for ever from hanging
        // the program.
        if (pass == c_iMaxDrawPasses)
        {
            KivPrintf("<error>INTERNAL ERROR:  Draw bailed out after %d attemps\n", pass);
            break;
        }
    }
    m_bInPaint = false;
}

// The mouse

void CDisplaySystemWidget::PrepareMouseState(const QPointF& position, Qt::MouseButtons buttons)
{
    m_cMouseState.SetPosition(ToViewPosition(position));
    for (const auto& [framework, qt] : c_aButtons)
    {
        m_cMouseState.SetButton(framework, buttons.testFlag(qt));
    }
}

// Compares the buttons held now with those recorded in m_abButtonDown and reports the differences.
// One event can thus yield several presses and releases, and a change whose own event did not
// arrive is caught at the next one. The mouse state is filled first, so during MouseRelease the
// button already reads as up.
void CDisplaySystemWidget::ReportButtonChanges(const QPointF& position, Qt::MouseButtons buttons)
{
    if (!m_pDisplaySystem)
    {
        return;
    }
    PrepareMouseState(position, buttons);
    for (size_t index = 0; index < c_aButtons.size(); ++index)
    {
        // The event's button is the one that changed, and stays so until another does.
        const auto& [framework, qt] = c_aButtons[index];
        const bool held = buttons.testFlag(qt);
        if (held && !m_abButtonDown[index])
        {
            m_cMouseState.SetMode(framework);
            m_pDisplaySystem->MousePress(m_cMouseState);
        }
        else if (!held && m_abButtonDown[index])
        {
            m_cMouseState.SetMode(framework);
            m_pDisplaySystem->MouseRelease(m_cMouseState);
        }
        m_abButtonDown[index] = held;
    }
}

void CDisplaySystemWidget::mousePressEvent(QMouseEvent* event)
{
    // Qt's buttons() includes the button just pressed and, in a release event, leaves out the one
    // just released, so both handlers can share one comparison.
    ReportButtonChanges(event->position(), event->buttons());
}

void CDisplaySystemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    ReportButtonChanges(event->position(), event->buttons());
}

void CDisplaySystemWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pDisplaySystem)
    {
        return;
    }
    const KivVector2 position = ToViewPosition(event->position());
    if (m_bResyncMouse)
    {
        // The display system moved the pointer: this position is a new start, not a movement.
        m_cMouseState.SetPosition(position);
        // The stored position now equals the new one, so the comparison below finds no movement
        // and the jump is not taken for a drag.
        m_bResyncMouse = false;
    }
    const KivVector2 previous = m_cMouseState.GetPosition();
    if (position.x != previous.x || position.y != previous.y)
    {
        m_cMouseState.SetPosition(position);
        // Qt makes the context current for painting but not for mouse events, so MouseMove could
        // not use GL without this.
        makeCurrent();
        bool reseat = false;
        if (m_pDisplaySystem->MouseMove(m_cMouseState, position.x - previous.x,
                                        position.y - previous.y, reseat))
        {
            // Taken over only when MouseMove reports that something changed; a false return drops
            // the flag along with the redraw.
            m_bResyncMouse = reseat;
            RequestRedraw();
        }
    }
    // Comes after the movement, so a release found in this event reaches the display system once
    // the drag has arrived at its final position.
    ReportButtonChanges(event->position(), event->buttons());
}

void CDisplaySystemWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_pDisplaySystem)
    {
        return;
    }
    m_cMouseState.SetMode(ButtonOf(event->button()));
    PrepareMouseState(event->position(), event->buttons());
    m_pDisplaySystem->MouseDoubleClick(m_cMouseState);
}

void CDisplaySystemWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_pDisplaySystem)
    {
        return;
    }
    // Wheel events carry no button, so they are passed with the middle one as the mode.
    m_cMouseState.SetMode(KivMouseButton::Middle);
    m_cMouseState.SetPosition(ToViewPosition(event->position()));
    m_pDisplaySystem->MouseWheel(m_cMouseState, ToWheelDelta(event->angleDelta().y()));
}

// Keys and drops

bool CDisplaySystemWidget::event(QEvent* event)
{
    // Key presses are taken before QWidget sees them, which would otherwise use Tab to move the
    // focus. A disabled view leaves them to the base class.
    if (event->type() == QEvent::KeyPress && isEnabled())
    {
        return HandleKeyPress(static_cast<QKeyEvent*>(event));
    }
    return QOpenGLWidget::event(event);
}

bool CDisplaySystemWidget::HandleKeyPress(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && event->modifiers().testFlag(Qt::AltModifier))
    {
        // Left for the windows around the view.
        event->ignore();
        // Ignoring the event and returning false makes Qt offer it to the parent widget.
        return false;
    }
    if (auto* layer = dynamic_cast<CQtGuiLayer*>(m_pDisplaySystem.get()))
    {
        layer->KeyPress(event);
    }
    // Counts as handled even without a CQtGuiLayer, so other keys do not travel on to the parent.
    return true;
}

void CDisplaySystemWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (auto* layer = dynamic_cast<CQtGuiLayer*>(m_pDisplaySystem.get()))
    {
        layer->KeyRelease(event);
    }
}

void CDisplaySystemWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // One known format is enough. If none matches, the event stays unaccepted and Qt sends this
    // widget no moves or drop for that drag.
    for (const char* format : AssetFormats())
    {
        if (data != nullptr && data->hasFormat(format))
        {
            event->acceptProposedAction();
            return;
        }
    }
}

void CDisplaySystemWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (auto* layer = dynamic_cast<CQtGuiLayer*>(m_pDisplaySystem.get()))
    {
        layer->DragMove(event);
    }
}

void CDisplaySystemWidget::dropEvent(QDropEvent* event)
{
    if (auto* layer = dynamic_cast<CQtGuiLayer*>(m_pDisplaySystem.get()))
    {
        layer->Drop(event);
    }
    // Accepted whether or not a layer took the drop, since dragEnterEvent has already let in known
    // formats alone.
    event->acceptProposedAction();
}

// Runs on the context's aboutToBeDestroyed signal, while the context can still be made current.
// The display system itself stays alive, so initializeGL can build its GL objects again in the
// next context.
void CDisplaySystemWidget::ReleaseObjectsOfContext()
{
    if (m_pDisplaySystem)
    {
        makeCurrent();
        m_pDisplaySystem->ReleaseObjectsGL();
        doneCurrent();
    }
}
