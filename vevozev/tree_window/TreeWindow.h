#pragma once

#include "document/TreeDocument.h"
#include "tree_window/3d_display_system/3dDisplaySystem.h"

class CGenerator;
class QToolBar;

/// The document window of one model: it owns the model (through the document) and the renderer of
/// its viewports, and turns the view widget's paint, resize, input and idle calls into theirs.
///
/// The scene holds the model, its light, its wind source and its orientation axis, and every force
/// and collision object that the document adds. GUI thread only; drawing needs the view's context.
class CTreeWindow : public CTreeDocument
{
public:
    CTreeWindow();
    ~CTreeWindow() override;

    C3dDisplaySystem& GetDisplaySystem() { return m_cDisplay; }

    /// Gives an empty document the one generator that a new tree starts with: a trunk, with bark.
    void BuildNewTree();

    /// The commands that belong to this window alone, for the tool bar above its view.
    void FillToolBar(QToolBar& toolBar);

    /// Whether the idle tick should come again at once: the wind blows, or a view is moving.
    bool WantsIdle() const { return m_bWantsIdle; }

    /// Whether a drag of the camera or of a handle is under way.
    bool IsEditInProgress() const;

    bool ConservesGraphicsMemory() const { return false; }

    /// Makes the view's context current, where there is a view.
    void MakeCurrent();

    /// Ends the reduced quality of an interactive edit.
    void RecoverFromDegradation();

    // ---- KivDisplaySystem
    void OnShown() override;
    void InitializeObjectsGL() override;
    void ReleaseObjectsGL() override;
    void Resize(int width, int height) override;
    void Zoom(EZoom target) override;
    std::array<float, 4> GetBackgroundColor() const override;
    void Draw() override;
    void SetDrawAgain(bool again) override { m_bDrawAgain = again; }
    bool GetDrawAgain() const override { return m_bDrawAgain; }
    void RequestRedraw() override;

    // ---- Menus

    /// Gives a menu entry the picture of a force type. Every menu that lists or adds forces takes
    /// its pictures from here.
    static void GetForceIcon(class QAction& action, int forceType);

    void MousePress(const KivMouseState& mouse) override;
    void MouseDoubleClick(const KivMouseState& mouse) override;
    void MouseRelease(const KivMouseState& mouse) override;
    void MouseWheel(const KivMouseState& mouse, int delta) override;
    bool MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat) override;
    void KeyPress(QKeyEvent* event) override;

    void IdleUpdate() override;
    void GetObjects(std::vector<KivDisplayObject*>& objects) const override;
    void AddObject(KivDisplayObject* object) override;
    void RemoveObject(KivDisplayObject* object) override;

    // ---- CModelHost
    void OnObjectDeleted(KivBase* object) override;

protected:
    void WriteViewXml(KivXMLInterface& xml) override;
    void ReadViewXml(KivXMLInterface& xml) override;
    void OnNoStoredView() override { m_bFramePending = true; }
    void OnTitleChanged() override;
    void PlaceNewForce(CForceObject& force) override;

private:
    /// The sample bark, where it is installed.
    void GiveBark(CGenerator& generator);

    C3dDisplaySystem m_cDisplay;
    bool m_bDrawAgain = false;
    bool m_bWantsIdle = false;
    bool m_bFramePending = true; ///< The tree is framed once it has been computed.
    bool m_bGlReady = false;     ///< Objects added from now on set up their GL at once.
};
