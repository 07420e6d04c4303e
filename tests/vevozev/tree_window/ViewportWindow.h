#pragma once

#include "model/ModelHost.h"
#include "scene/QtGuiLayer.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tree_window/3d_display_system/3dDisplaySystem.h"

#include <QImage>
#include <QPoint>

#include <functional>
#include <memory>

class CDisplaySystemWidget;

/// What a tree window does for its viewport, as far as the viewport's tests need it: it draws the
/// model through the display system and hands it the widget's input.
class CViewportWindow final : public CQtGuiLayer, public CModelHost
{
public:
    CViewportWindow(CTreeModel& model, CModelApp& app);
    ~CViewportWindow() override;

    C3dDisplaySystem m_cView;

    /// Called after every draw, with the widget's framebuffer still bound.
    std::function<void()> m_fnAfterDraw;

    bool m_bDrawingKey = false;

    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "ViewportWindow"; }

    // KivDisplaySystem
    void InitializeObjectsGL() override;
    void Resize(int width, int height) override;
    std::array<float, 4> GetBackgroundColor() const override;
    void Draw() override;
    bool GetDrawAgain() const override { return m_cView.WantsAnotherPass(); }
    void MousePress(const KivMouseState& mouse) override;
    void MouseDoubleClick(const KivMouseState& mouse) override;
    void MouseRelease(const KivMouseState& mouse) override;
    void MouseWheel(const KivMouseState& mouse, int delta) override;
    bool MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat) override;
    void AddObject(KivDisplayObject* object) override { m_cView.AddObject(object); }
    void RemoveObject(KivDisplayObject* object) override { m_cView.RemoveObject(object); }

    // CModelHost
    void OnObjectDeleted(KivBase* object) override;
    bool IsChoosingStrokeParent() const override { return m_bDrawingKey; }

private:
    void TakeButtons(const KivMouseState& mouse);

    CTreeModel& m_rModel;
    CModelApp& m_rApp;
};

/// A model in a real window of 800 by 600 pixels, shown through a view widget.
class CViewportTest : public testing::Test, public CModelFixture
{
protected:
    /// With `samples` above 1 the widget's framebuffer is multisampled.
    explicit CViewportTest(int samples = 0);
    ~CViewportTest() override;

    C3dDisplaySystem& View() { return m_pWindow->m_cView; }
    CTreeModel& Model() { return m_cModel; }

    /// Paints the widget now, with as many passes as the frame asks for, and answers the picture.
    QImage Paint();

    /// A move with no button held, sent to the widget at once. (The test library would move the
    /// system's pointer instead, whose events come later.)
    void Hover(int x, int y);

    /// Where a window position, from the lower left corner, lies in the widget's own pixels.
    QPoint ToWidget(int x, int y) const;

    /// A pixel of a picture, from the lower left corner.
    static std::array<int, 3> PixelAt(const QImage& picture, int x, int y);

    static constexpr int c_iWidth = 800;
    static constexpr int c_iHeight = 600;

    CViewportWindow* m_pWindow = nullptr;
    std::unique_ptr<CDisplaySystemWidget> m_pWidget;
};
