#pragma once

#include "core/KivPrint.h"
#include "gl/KivGrid.h"
#include "gl/KivTexture.h"
#include "gl/KivTextureText.h"
#include "math/KivBox.h"
#include "math/KivPlane.h"
#include "model/AssetDrops.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_camera/Projection.h"
#include "tree_window/3d_display_system/ViewportLayout.h"

#include <memory>

class CFrustumCull;
class CNode;
class CNodeManipulator;
class CPickFramebuffer;
class CQtGuiLayer;
class CScreenSpaceTranslation;
class CTransformManipulator;
class CTreeModel;
class Kiv3dCamera;
class KivDisplayObject;
class KivXMLInterface;
struct SSnapSettings;

/// The renderer of one tree window: its scene objects, drawn into one, two or four viewports, and
/// the input, picking, framing and overlays of those viewports.
///
/// The window owns it and the scene objects; it owns the viewports (a grid, a view record and a
/// projection each) and the manipulators. Everything runs on the GUI thread. All drawing needs the
/// window's context current, and the owner must tell it of every object that is destroyed while it
/// may know it (`ForgetObject`).
///
/// Picks are requested by input and by the window, and served by the next frame in the viewport
/// under the mouse. That viewport is then drawn into a single-sample framebuffer of its own, so
/// that its depth and colour can be read and no pick colours reach the screen; the owner draws the
/// frame once more when `WantsAnotherPass` says so. A drop's target is found by a frame and the
/// drop applied by the next `IdleStep`, as it may ask the user. Whether the drawing key is held,
/// and what a click chooses, the model's host answers (`CModelHost`).
///
/// There is one a window, so its members stay grouped by topic rather than by size.
class C3dDisplaySystem // NOLINT(clang-analyzer-optin.performance.Padding)
{
public:
    C3dDisplaySystem();
    ~C3dDisplaySystem();

    C3dDisplaySystem(const C3dDisplaySystem&) = delete;
    C3dDisplaySystem& operator=(const C3dDisplaySystem&) = delete;

    /// The window that messages name and whose widget takes the cursors; may stay null.
    void SetOwner(CQtGuiLayer* owner) { m_pOwner = owner; }
    /// The model's fog takes the background colour from here on.
    void SetTreeModel(CTreeModel* model);

    // ---- The frame

    /// Once a paint, with the context current and the window cleared.
    void DrawAllViewports();

    /// Whether the frame just drawn served a pick and wants another at once, as it has also told
    /// `KivSysApp::RequestDrawPass`.
    bool WantsAnotherPass() const { return m_bAnotherPass; }

    /// The window's shadow-map pass, once a frame after the model has prepared its light and
    /// before the viewports: has the model's shadow map drawn from every object of the scene when
    /// it is out of date, and takes the casters' extents for the shadow on the ground.
    void DrawShadowMap();

    /// Draws every object once into a square of `size` pixels of the bound framebuffer, seen from
    /// `light`, whose camera and matrices the perspective viewport takes for the pass. Objects see
    /// the shadow pass in their view record and leave out all that casts no shadow.
    void RenderShadowDepth(const SViewRecord& light, int size);

    void Resize(unsigned width, unsigned height);
    void InitializeGL();
    void ReleaseGL();

    /// Applies a drop that the last frame picked a target for, out of the frame's way. True while
    /// a view wants more idle steps.
    bool IdleStep();

    // ---- The scene's top-level objects, which are not owned

    void AddObject(KivDisplayObject* object);
    void RemoveObject(KivDisplayObject* object);

    /// Also drops every pointer to the object, as when it is about to be destroyed.
    void ForgetObject(KivDisplayObject* object);

    /// Appends them.
    void GetObjects(std::vector<KivDisplayObject*>& objects) const;
    void OnSelectionChanged() { UpdateManipulatorSelection(); }

    // ---- Extents and clipping

    void UpdateExtents();
    KivBox ComputeExtents() const;
    const KivBox& GetSceneExtents() const { return m_boxSceneExtents; }
    void ApplyClipPlanes();
    void ScaleScene(float factor);

    // ---- Settings that the window writes from its properties

    void SetLayout(ELayout layout);
    ELayout GetLayout() const { return m_eLayout; }
    ELayout GetPreviousLayout() const { return m_ePreviousLayout; }

    void SetBackgroundColour(const KivVec4& colour);
    const KivVec4& GetBackgroundColour() const { return m_vecBackgroundColour; }
    void SetSeparatorColour(const KivVec4& colour) { m_vecSeparatorColour = colour; }
    void SetGridColour(const KivVec4& colour);
    void SetGridType(KivGrid::EType type);
    void EnableGridRendering(bool enabled);
    bool IsGridRenderingEnabled() const;
    void SetGridSpacing(int spacing);
    void SetTranslationSnapEnabled(bool enabled);
    void SetTranslationSnapStep(float step);
    void SetRotationSnapEnabled(bool enabled);
    void SetRotationSnapUnits(float units);
    void SetScaleSnapEnabled(bool enabled);
    void SetScaleSnapUnits(float units);
    void SetGridChangesToAll(bool toAll) { m_bGridChangesToAll = toAll; }
    void SetIconMode(EIconMode mode);
    void SetIconScale(float scale);
    void ResetNodeManipulators();

    /// The window's "Viewport:Show overlay".
    void SetOverlayShown(bool shown) { m_bOverlayShown = shown; }

    /// A file that the next background step loads; a failed load is not tried again.
    void SetBackgroundImage(const std::string& path) { m_strPendingBackground = path; }
    void ToggleBackground();

    // ---- Framing, projections and queries

    void ZoomAll(bool allViewports);
    void ZoomSelected(bool allViewports);

    /// Replaces the current viewport's projection. `camera` serves the scene-camera type, `file`
    /// the FBX camera.
    void SetProjectionType(EProjectionType type, Kiv3dCamera* camera = nullptr,
                           const char* file = nullptr);
    void SetViewportProjection(int viewport, EProjectionType type);
    void SetCameraByName(const std::string& name);
    void SetCameraByPointer(Kiv3dCamera* camera);
    void RefreshSceneCameras();
    const std::vector<Kiv3dCamera*>& GetSceneCameras() const { return m_vSceneCameras; }

    /// Appends the camera of every viewport that shows one, but not the perspective's own.
    void GetProjectionCameras(std::vector<Kiv3dCamera*>& cameras) const;

    /// Of the viewport being drawn: how many pixels `length` up the screen from `point` spans.
    int GetProjectedSize(const KivVec3& point, float length) const;

    /// The line under the mouse from the near to the far plane of the current viewport.
    std::array<KivVec3, 2> ComputeAutomaticForceLocation() const;

    SViewRecord& GetCurrentViewRecord() { return m_aViews[m_iCurrentViewport]; }
    const SViewRecord& GetViewRecord(int viewport) const { return m_aViews.at(viewport); }
    CProjection& GetProjection(int viewport) const { return *m_apProjections.at(viewport); }
    KivGrid& GetGrid(int viewport) { return m_aGrids.at(viewport); }
    EProjectionType GetCurrentProjectionType() const;
    Kiv3dCamera* GetCurrentCamera() const;
    bool IsCurrentProjectionOrthographic() const;
    int GetCurrentViewport() const { return m_iCurrentViewport; }
    int GetSingleViewport() const { return m_iSingleViewport; }

    /// Copy (0), paste (1) or restore (2) the current view.
    void NavigationCommand(int command);
    void FocusOnPickPoint();
    bool IsManipulating() const;

    CTransformManipulator& GetTransformManipulator() { return *m_pTransformManipulator; }
    CNodeManipulator& GetNodeManipulator() { return *m_pNodeManipulator; }

    // ---- Mouse input, in window pixels from the lower left corner

    void MousePress(const KivMouseState& mouse);
    void MouseDoubleClick(const KivMouseState& mouse);
    void MouseRelease(const KivMouseState& mouse);

    /// True when the window must redraw. A move of more than 300 pixels is taken as a jump of the
    /// pointer: `cursorMoved` is set and nothing else happens.
    bool MouseMove(const KivMouseState& mouse, float dx, float dy, bool& cursorMoved, float speed);
    void MouseWheel(const KivMouseState& mouse, int16_t delta);

    SSplit GetSplit() const;
    /// The y of the horizontal separator where the layout has one, else half the window height.
    float GetSplitHeight() const;
    int DetermineProjection(const KivMouseState& mouse) const;
    PixelPosition ConvertMouseToProjectionCoordinates(const KivMouseState& mouse) const;
    bool HitTestViewportLabel(const KivMouseState* mouse = nullptr) const;
    void SelectInBox(const KivBox& box);

    // ---- Picking, as the window asks for it

    /// The asset that is being dropped at a position; the next frame finds what it falls on, and
    /// the next idle step applies it.
    void RequestDropPick(const SAssetDragData& drop, const KivMouseState& mouse);
    void SetHoverEnabled(bool enabled) { m_bHoverEnabled = enabled; }
    bool IsHoverEnabled() const { return m_bHoverEnabled; }
    KivDisplayObject* GetPickedObject() const { return m_pPicked; }
    KivDisplayObject* GetHoverObject() const { return m_pHoverObject; }
    bool HasPickPoint() const { return m_bHasPickPoint; }

    /// Set when a click picked the light or the wind source; the window shows the rotate mode and
    /// clears it.
    bool m_bShowRotateMode = false;

    // ---- Settings in the document

    void WriteXml(KivXMLInterface& xml) const;
    void ReadXml(KivXMLInterface& xml);

    // ---- The hand-drawing stroke, which the window reads and ends

    bool m_bStroking = false;
    KivPlane m_sDrawingPlane{c_vecUnitZ, 0.0f};
    std::vector<KivVec3> m_vStrokePoints;
    CNode* m_pStrokeNode = nullptr;
    float m_fStrokePosition = -1.0f;
    float m_fStrokeAngle = 0.0f;
    int m_iStrokeCurve = 0;
    float m_fStrokeMinSpacing = 0.0f;
    bool m_bAbsoluteSpacing = false;
    float m_fRelativeSpacing = 0.0f;
    float m_fAbsoluteSpacing = 0.0f;

    // ---- Settings that the window writes directly

    float m_fManualNearClip = 0.1f;
    float m_fManualFarClip = 100.0f;
    float m_fNearClipScale = 1.0f;
    float m_fFarClipScale = 1.0f;
    bool m_bAutoClipPlanes = true;

    bool m_bFrustumCulling = true;
    bool m_bPickCulling = true;
    bool m_bLevelOfDetail = true;

    /// Whether each viewport starts from the common render states below.
    bool m_bResetRenderStates = true;
    bool m_bLighting = false;
    bool m_bWireframe = false;
    bool m_bTexturing = true;
    bool m_bBlending = true;
    bool m_bBackfaceCulling = false;
    float m_fLineWidth = 1.0f;
    bool m_bLineSmooth = true;
    bool m_bAlphaTest = true;
    float m_fAlphaTestValue = 0.333f;
    float m_fPointSize = 2.0f;
    bool m_bPointSmooth = true;

    bool m_bLight0 = true;
    KivVec4 m_vecLightAmbient{0.1f, 0.1f, 0.1f, 1.0f};
    KivVec4 m_vecLightDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
    KivVec4 m_vecLightSpecular{0.5f, 0.5f, 0.5f, 1.0f};
    bool m_bTwoSidedLighting = false;
    KivVec4 m_vecGlobalAmbient{0.05f, 0.05f, 0.05f, 1.0f};

    bool m_bGroundShadowEnabled = true;
    bool m_bShowGround = true;
    bool m_bStencilMark = false;
    bool m_bPrintSceneGraph = false;
    bool m_bCheckGLErrors = true;
    float m_fZoomBias = 1.0f;

    /// "Always", "Only when multiple viewports are visible" or "Never".
    int m_iShowLabels = 0;
    KivVec4 m_vecLabelColour{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bShowLights = false;
    bool m_bShowAxis = true;
    bool m_bShowHeight = true;

    /// "Full frame", "Letterbox", "Stretch" or "Disabled".
    int m_iBackgroundStyle = 0;
    float m_fFogStart = 1.0f;
    float m_fFogExponent = 1.0f;

    /// Set while a view wants a frame that needs nothing else. Cleared by every mouse move.
    bool m_bViewChanged = false;

    /// The top edge, in window pixels, of the last viewport drawn.
    float m_fTopEdge = 0.0f;

private:
    /// Through the owner, or plainly while there is none.
    template <typename... TArguments>
    void ReportError(const char* format, TArguments... arguments) const;
    template <typename... TArguments>
    void ReportWarning(const char* format, TArguments... arguments) const;

    // Objects and extents
    void WorldTransformPass(KivDisplayObject* object, const KivMatrix4& parent);
    void FollowMovedSelection();
    void UpdateManipulatorSelection();
    void SetAutoClipFromExtents();
    void ApplyIconSettings();
    template <typename TApply>
    void ForGrids(TApply apply);

    // The frame
    void DrawLayout();
    void DrawViewport(const SViewportPlace& place, int order, int count);
    void ApplyRenderState();
    void SetUpViewportRect(const ViewportRect& rect, CProjection& projection);
    bool WantsPickFrustum() const;
    void DrawScene(int viewport);
    void DrawNode(KivDisplayObject* object, float scale, bool isModel);
    bool IsDrawnAtAll(KivDisplayObject* object) const;
    void CheckGlErrors(const KivDisplayObject& object, bool picking) const;
    void Begin2DOverlay() const;

    // Picking
    bool IsPickRequested() const;
    bool WillPickIn(int viewport) const;
    void SetUpPick(int viewport);
    void RunColourPickPass();
    void DrawPickableNodes();
    void CollectPickables(KivDisplayObject* object, std::vector<KivDisplayObject*>& pickables);
    void DrawForPick(KivDisplayObject* object, unsigned index);
    void ProcessPickResults();
    void SelectPicked();
    void AttachScreenTranslation(KivDisplayObject* object);
    bool BeginPickFramebuffer();
    void EndPickFramebuffer();

    // Framing and projections
    std::unique_ptr<CProjection> MakeProjection(int viewport, EProjectionType type,
                                                Kiv3dCamera* camera) const;
    void ReplaceProjection(int viewport, std::unique_ptr<CProjection> projection,
                           const KivBox& extents);
    KivDisplayObject* FindLargestObject(const std::vector<KivDisplayObject*>& objects) const;

    // Input
    bool IsDrawingKeyHeld() const;
    bool SeparatorHover(const KivMouseState& mouse, bool hoverOnly);
    void SetCursorShape(int handle) const;
    void RefreshSnapSettings();
    bool EnsureProjectionNavigable();
    void SelectInBox(KivDisplayObject* object, const KivMatrix4& parent, const KivBox& box);

    // Strokes
    void BeginStroke(KivDisplayObject* picked);
    void AddStrokePoint(int x, int y);
    /// From the near to the far plane; `inViewport` for a position in viewport pixels.
    std::optional<std::array<KivVec3, 2>> MouseRay(int x, int y, bool inViewport) const;

    // Overlays
    void DrawSeparators() const;
    void DrawFullViewportQuad() const;
    void DrawBackground();
    void DrawBackgroundImage() const;
    void DrawGroundShadow() const;
    void DrawHeightRuler();
    void DrawWindIndicator() const;
    bool AreOverlaysSuppressed() const;

    CQtGuiLayer* m_pOwner = nullptr;
    CTreeModel* m_pTreeModel = nullptr;

    KivBox m_boxSceneExtents;
    KivBox m_boxShadowExtents; ///< Of the shadow's casters, as the shadow-map pass found them.
    float m_fAutoNearClip = 0.1f;
    float m_fAutoFarClip = 100.0f;
    EIconMode m_eIconMode = EIconMode::All;
    float m_fIconScale = 1.0f;

    unsigned m_uiStateList = 0;
    bool m_bSeparateSpecular = false;
    bool m_bShadowPass = false;

    std::vector<KivDisplayObject*> m_vObjects; ///< Never null.
    int m_iSelectedCount = 0;
    unsigned m_uiWidth = 0;
    unsigned m_uiHeight = 0;
    double m_dAspect = 1.0;
    KivMouseState m_cMouseState;
    bool m_bExtentsDirty = true;
    bool m_bOverlayShown = true;
    bool m_bShowOverlay = true;

    // Picks and hovering
    bool m_bPickPending = false;
    bool m_bMouseMoved = false;
    bool m_bHover = false;
    bool m_bHoverEnabled = false;
    bool m_bClickPick = false;
    bool m_bDropPick = false;
    bool m_bColourPickRan = false;
    bool m_bAnotherPass = false;
    KivDisplayObject* m_pHoverObject = nullptr;
    PixelPosition m_aiPickPixel{};
    KivDisplayObject* m_pColourPicked = nullptr;
    float m_fColourPickedDepth = 1.0f;
    KivDisplayObject* m_pPicked = nullptr;
    float m_fPickedDepth = 1.0f;
    bool m_bHasPickPoint = false;
    KivVec3 m_vecPickPoint;
    SAssetDragData m_sDropRecord;
    bool m_bDropPending = false; ///< Picked, and waiting for the idle step.
    KivDisplayObject* m_pDropTarget = nullptr;
    std::unique_ptr<CPickFramebuffer> m_pPickFramebuffer;

    bool m_bDrawingLastObject = false;
    std::unique_ptr<CFrustumCull> m_pViewFrustum;
    std::unique_ptr<CFrustumCull> m_pPickFrustum;
    std::unique_ptr<CTransformManipulator> m_pTransformManipulator;
    std::unique_ptr<CNodeManipulator> m_pNodeManipulator;
    std::unique_ptr<CScreenSpaceTranslation> m_pScreenTranslation;
    std::unique_ptr<SSnapSettings> m_pSnap;
    std::vector<Kiv3dCamera*> m_vSceneCameras;

    // Layout
    ELayout m_eLayout = ELayout::LO_ONE;
    ELayout m_ePreviousLayout = ELayout::LO_FOUR;
    float m_fSplitX = 0.5f;
    float m_fSplitY = 0.5f;
    int m_iSeparatorHalfWidth = 2;
    ESeparatorDrag m_eSeparatorDrag = ESeparatorDrag::Released;
    KivVec4 m_vecSeparatorColour{0.5f, 0.5f, 0.5f, 1.0f};
    KivVec4 m_vecBackgroundColour{0.2f, 0.3f, 0.4f, 1.0f};

    // The viewports. The projections point to the grids and view records.
    std::array<KivGrid, c_iViewportCount> m_aGrids;
    std::array<SViewRecord, c_iViewportCount> m_aViews;
    std::array<std::unique_ptr<CProjection>, c_iViewportCount> m_apProjections;
    int m_iCurrentViewport = VIEWPORT_UPPER_RIGHT;
    int m_iDrawnViewport = VIEWPORT_UPPER_RIGHT;
    int m_iMouseViewport = VIEWPORT_UPPER_RIGHT;
    int m_iSingleViewport = VIEWPORT_UPPER_RIGHT;
    bool m_bGridChangesToAll = true;

    // Overlays
    KivTextureText m_cLabelText;
    KivTexture m_cFigureTexture;
    KivTexture m_cBackgroundTexture;
    std::string m_strPendingBackground;
};

// The callers' formats are literals; with no arguments the check cannot see through the template.
template <typename... TArguments>
inline void C3dDisplaySystem::ReportError(const char* format, TArguments... arguments) const
{
    if (m_pOwner)
    {
        // NOLINTNEXTLINE(clang-diagnostic-format-security)
        KivContainerError(m_pOwner, format, arguments...);
    }
    else
    {
        KivPrintf("<error>");
        KivPrintf(format, arguments...); // NOLINT(clang-diagnostic-format-security)
    }
}

template <typename... TArguments>
inline void C3dDisplaySystem::ReportWarning(const char* format, TArguments... arguments) const
{
    if (m_pOwner)
    {
        KivContainerWarning(m_pOwner, format, arguments...);
    }
    else
    {
        KivPrintf("<warning>");
        KivPrintf(format, arguments...);
    }
}
