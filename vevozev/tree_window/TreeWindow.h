#pragma once

#include "document/TreeDocument.h"
#include "gl/KivTextureText.h"
#include "tree_window/3d_camera/DemoCamera.h"
#include "tree_window/3d_camera/FbxCamera.h"
#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "tree_window/ScreenshotOptions.h"
#include "wind/WindOverlay.h"

#include <functional>

class CFbxScene;
class CGenerator;
class CStartNode;
class KivImage;
class QMenu;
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
    const C3dDisplaySystem& GetDisplaySystem() const { return m_cDisplay; }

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

    /// The level of detail that the preview shows while it is chosen by hand: 0 the most detail,
    /// 1 the least.
    void SetLodSliderValue(float value);

    /// Whether the idle tick should come again at once: the wind blows, or a view is moving.
    bool WantsIdle() const { return m_bWantsIdle; }

    /// Whether a drag of the camera or of a handle is under way.
    bool IsEditInProgress() const;

    /// Whether the batches stay in main memory rather than in buffers on the graphics card.
    bool ConservesGraphicsMemory() const { return m_bConserveGraphicsMemory; }
    void SetConserveGraphicsMemory(bool conserve);

    // ---- Window properties: the settings of the viewports that the document keeps

    /// Sets one of the window's own properties and applies it at once. False when there is none of
    /// that name.
    bool SetWindowProperty(std::string_view name, const KivVariant& value);
    const KivProperty* GetWindowProperty(std::string_view name) const;

    bool IsOverlayShown() const;

    /// The choices of "Manipulator:Mode".
    enum class EManipulatorMode : int
    {
        None,
        Translate,
        Rotate,
        Scale
    };

    // ---- Focus and the pick mode

    /// What the next click in a viewport chooses. A focus mode shows what lies under the pointer.
    void SetPickMode(EPickMode mode);
    EPickMode GetPickMode() const override { return m_ePickMode; }

    /// Shows and computes every node again, and ends any focus mode.
    void EndFocus();
    bool IsComputeFocused() const { return m_bComputeFocused; }

    // ---- Cameras

    /// Makes the current viewport look through the camera that flies around the tree.
    void ShowDemoCamera();
    CDemoCamera& GetDemoCamera() { return m_cDemoCamera; }
    const CDemoCamera& GetDemoCamera() const { return m_cDemoCamera; }

    /// The camera that the current viewport looks through: the perspective's own or a scene's.
    Kiv3dCamera* GetCurrentCamera() const { return m_cDisplay.GetCurrentCamera(); }

    /// What the menu of a viewport's name label shows; set once by the application.
    static void SetLabelMenuFiller(std::function<void(QMenu&)> filler);

    // ---- The status text in the corner of the view

    /// The statistics of what is drawn, the compute time, and the name of the handle or object
    /// under the pointer.
    std::string GetStatusText();

    /// The root node, where the model has one.
    CStartNode* GetRootNode() const;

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
    /// An asset from a pane goes to what is under the drop, once a frame has found it.
    void Drop(QDropEvent* event) override;
    void ResetManipulation() override;

    void IdleUpdate() override;
    void GetObjects(std::vector<KivDisplayObject*>& objects) const override;
    void AddObject(KivDisplayObject* object) override;
    void RemoveObject(KivDisplayObject* object) override;

    // ---- CModelHost

    /// While Space is held over the view, a drag draws a branch instead of turning the camera.
    bool IsChoosingStrokeParent() const override;
    void OnObjectDeleted(KivBase* object) override;

    // ---- Script commands: framing, projections and cameras by name
    bool ExecuteCommand(const std::string& command,
                        const std::vector<KivVariant>& arguments) override;
    const std::vector<std::string>& GetCommandList() const override;

    // ---- KivPropertyContainer
    bool IsActionProperty(const KivProperty* property) const override;
    std::string GetPropertyTooltip(const KivProperty* property) const override;
    std::string GetFileFilter(const KivProperty* property) const override;

protected:
    void OnUpdate() override;
    void OnAction(KivProperty* property) override;
    void WriteViewXml(KivXMLInterface& xml) override;
    void ReadViewXml(KivXMLInterface& xml) override;
    void OnTitleChanged() override;
    void PlaceNewForce(CForceObject& force) override;

private:
    /// The sample bark, where it is installed.
    void GiveBark(CGenerator& generator);
    void DrawWindOverlay();

    /// The root's switches that the window also stores with its views.
    struct SDetailSwitches
    {
        bool m_bDegradation = false;
        bool m_bInteractiveDegradation = false;
        bool m_bLowDetailNavigation = false;
    };
    SDetailSwitches GetDetailSwitches() const;

    // Window properties
    void AddWindowProperties();
    void ApplyWindowProperties(bool all);
    void ApplyManipulatorSettings();

    /// After a click in a focus mode has picked its object.
    void FinishFocusPick();
    bool IsDemoCameraShown() const;
    void OpenLabelMenu();

    // Strokes
    /// Turns the start of the renderer's stroke into a drawn branch, and hands it the points.
    void FeedStroke();
    void EndStroke();
    void DrawStatusText();

    C3dDisplaySystem m_cDisplay;
    std::unique_ptr<CFbxScene> m_pFbxScene;
    CWindOverlay m_cWindOverlay{GetModel()};
    CDemoCamera m_cDemoCamera;
    KivTextureText m_cStatusText;
    EPickMode m_ePickMode = EPickMode::Selection;
    bool m_bComputeFocused = false;
    std::array<int, 2> m_aiPressPosition{}; ///< Of the last press, in window pixels.
    bool m_bConserveGraphicsMemory = false;
    bool m_bApplyingProperties = false;
    bool m_bDrawAgain = false;
    bool m_bWantsIdle = false;
    bool m_bFramePending = true; ///< The tree is framed once it has been computed.
    bool m_bGlReady = false;     ///< Objects added from now on set up their GL at once.
};
