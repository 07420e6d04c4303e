#pragma once

#include "scene/KivMouseState.h"

#include <QOpenGLWidget>

#include <array>
#include <memory>

class KivDisplaySystem;

/// The OpenGL view that hosts one display system: it turns Qt's paint, resize and input events
/// into the display system's operations and holds no drawing logic of its own.
///
/// Every view draws into the framebuffer object that Qt gives it and shows whenever it likes, so
/// nothing here swaps buffers. Contexts are shared program-wide (Qt's AA_ShareOpenGLContexts), and
/// the context of a view may be made anew when it moves to another window, so the display
/// system's GL set-up runs again then. Mouse positions reach the display system in device pixels
/// from the lower left corner.
class CDisplaySystemWidget final : public QOpenGLWidget
{
public:
    /// Who is told that a view wants another frame.
    enum class EViewKind
    {
        Document,
        GenerationEditor,
    };

    /// A display system draws at most this many times in one paint.
    static constexpr int c_iMaxDrawPasses = 5;

    /// The MIME formats of the asset panes' drags, in the order they are tested.
    static const std::array<const char*, 5>& AssetFormats();

    /// What the program sets before it makes its `QApplication`: shared contexts, and the
    /// default format of a compatibility profile with a 24-bit depth and an 8-bit stencil buffer.
    static void PrepareApplication();

    explicit CDisplaySystemWidget(EViewKind kind, QWidget* parent = nullptr);

    /// Deletes the display system before anything else.
    ~CDisplaySystemWidget() override;

    /// Takes ownership.
    void SetDisplaySystem(std::unique_ptr<KivDisplaySystem> displaySystem);
    KivDisplaySystem* GetDisplaySystem() const { return m_pDisplaySystem.get(); }

    /// Whether its display system is drawing into it now, rather than into a picture offscreen.
    bool IsPainting() const { return m_bInPaint; }

    /// Where the mouse is, as the display system is told, for a position in Qt's widget pixels.
    KivVector2 ToViewPosition(const QPointF& position) const;

    bool event(QEvent* event) override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// Position and held buttons from a Qt event.
    void PrepareMouseState(const QPointF& position, Qt::MouseButtons buttons);

    /// Reports every button whose state differs from the last report, left, middle, then right.
    void ReportButtonChanges(const QPointF& position, Qt::MouseButtons buttons);

    bool HandleKeyPress(QKeyEvent* event);
    void RequestRedraw() const;

    /// Frees the display system's GL objects while the context that holds them still exists.
    void ReleaseObjectsOfContext();

    EViewKind m_eKind;
    std::unique_ptr<KivDisplaySystem> m_pDisplaySystem;
    KivMouseState m_cMouseState;
    std::array<bool, 3> m_abButtonDown{};
    bool m_bResyncMouse = false;
    bool m_bInPaint = false;
};
