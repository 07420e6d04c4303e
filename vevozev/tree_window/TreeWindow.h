#pragma once

#include "document/TreeDocument.h"
#include "tree_window/3d_camera/FbxCamera.h"
#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "wind/WindOverlay.h"
#include "tree_window/ScreenshotOptions.h"

#include <functional>

class CFbxScene;
class CGenerator;
class KivImage;
class QToolBar;

/// The document window of one model: it owns the model (through the document) and the renderer of
/// its viewports, and turns the view widget's paint, resize, input and idle calls into theirs.
///
/// The scene holds the model, its light, its wind source and its orientation axis, and every force
/// and collision object that the document adds. GUI thread only; drawing needs the view's context.
class CTreeWindow : public CTreeDocument, public CFbxSceneHost
{
public:
    CTreeWindow();
    ~CTreeWindow() override;

    C3dDisplaySystem& GetDisplaySystem() { return m_cDisplay; }
    CWindOverlay& GetWindOverlay() { return m_cWindOverlay; }

    /// Gives an empty document the one generator that a new tree starts with: a trunk, with bark.
    void BuildNewTree();

    // ---- Tools (TreeWindowTools.cpp). The commands record their undo steps and select what
    // they make.

    /// A sphere at the origin, or a capsule from the origin up Z, both of radius 5.
    class CCollisionObject* SlotAddCollisionSphere();
    class CCollisionObject* SlotAddCollisionCapsule();

    /// Asks for the model's collision settings and makes the primitives; Cancel changes nothing.
    void GenerateCollisionPrimitives(class QWidget* parent);

    /// The model, its forces and collision objects, and the views' cameras, by `factor`.
    void ScaleScene(float factor);

    /// Where a new force goes: under the pointer's last place in the view, as deep as the middle
    /// of the scene.
    KivVec3 NewForceLocation() const;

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

    // ---- A scene file whose cameras the current viewport can look through

    /// Keeps `scene` in place of any earlier one and shows it through its camera `camera`.
    void ShowFbxCamera(std::unique_ptr<CFbxScene> scene, const std::string& camera);
    CFbxScene* GetFbxScene() const override { return m_pFbxScene.get(); }
    uint32_t GetSceneFrame() const override;

    // ---- Pictures of the view, with one set of options for the whole program run

    /// Who makes the one dialog that every window shows, at its first use.
    static void
    SetScreenshotDialogFactory(std::function<std::unique_ptr<IScreenshotDialog>()> factory);

    /// Lets the user choose the options (unless `skipDialog`) and then the file: a tree image, a
    /// material (`material`) or a sequence of `frames` frames. `path` is left empty for the
    /// clipboard. False when cancelled. The choices are kept, and written to the settings.
    bool ShowScreenshotDialog(QString& path, bool material, int frames, bool skipDialog);

    /// Draws the view as the options say, at their size, into `path` in the format of its
    /// extension, or onto the clipboard when `path` is empty. A material takes four passes: 1 the
    /// colours, 2 the normal map, 3 the highlights, which are only kept, and 4, which writes them
    /// with what shines through as their alpha. False, with a message, on failure.
    bool RenderScreenshot(const QString& path, bool material, int pass);

    /// Draws the scene into `image`, away from the screen, and leaves the window at the size of
    /// its view. False with `error` when no picture of that size can be drawn.
    bool RenderOffscreen(int width, int height, bool antialiasing,
                         const std::array<float, 4>& background, KivImage& image,
                         std::string& error);

    static const SScreenshotOptions& GetScreenshotOptions();
    static void SetScreenshotOptions(const SScreenshotOptions& options);
    double GetSequenceFrameRate() const;
    bool GetSequenceIncludeWind() const;

    /// True while a window draws a picture: icons, guides and the ground force stay out of it.
    static bool IsRenderingScreenshot();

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
    void DrawWindOverlay();

    C3dDisplaySystem m_cDisplay;
    std::unique_ptr<CFbxScene> m_pFbxScene;
    CWindOverlay m_cWindOverlay{GetModel()};
    bool m_bDrawAgain = false;
    bool m_bWantsIdle = false;
    bool m_bFramePending = true; ///< The tree is framed once it has been computed.
    bool m_bGlReady = false;     ///< Objects added from now on set up their GL at once.
};
