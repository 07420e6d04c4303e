#pragma once

#include "math/KivBox.h"
#include "math/KivVector2.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class Kiv3dCamera;
class KivDisplayObject;
class KivGrid;
class KivMouseState;
class KivXMLInterface;
struct SViewRecord;

/// What a viewport looks through. The numbers are stored in documents.
enum class EProjectionType
{
    Perspective = 0,
    XYPlane = 1,
    XZPlane = 2,
    YZPlane = 3,
    SceneCamera = 4,
    FbxCamera = 5,
};

/// The type of a stored number, or nothing when it names none.
std::optional<EProjectionType> ProjectionTypeFromInt(int value);

/// How one viewport shows the scene: it loads the GL projection and model-view matrices and copies
/// them into the viewport's view record, turns mouse input into view changes, frames boxes, draws
/// the viewport's name, and writes its state into documents.
///
/// A projection refers to the grid and the view record of its viewport, which the renderer owns
/// and keeps alive for as long as the projection. Mouse positions are viewport pixels with y up.
/// The mouse operations answer true when the view changed or a button is still held. For the GUI
/// thread only.
class CProjection
{
public:
    /// A click is a press and release no more than this many pixels apart on either axis.
    static constexpr int c_iClickTolerance = 3;

    CProjection(KivGrid& grid, SViewRecord& view);
    virtual ~CProjection() = default;

    CProjection(const CProjection&) = delete;
    CProjection& operator=(const CProjection&) = delete;

    virtual EProjectionType GetProjectionType() const = 0;
    virtual std::string GetName() const = 0;

    /// True for the three planes.
    virtual bool IsOrthographic() const { return false; }

    // Drawing

    /// Sets up GL for the viewport and fills the view record. With `picking`, the record's pick
    /// projection is also made, for a small region around the mouse.
    virtual void Apply(bool picking) = 0;

    /// The ground grid of the 3D views, drawn after the scene.
    virtual void DrawGrid() {}

    /// The viewport's name at its top left, yellow when `active`; drawn, it leaves a projection in
    /// pixels. The viewport as it stands goes into the record in any case.
    virtual void DrawOverlay(bool active, bool showLabel);

    /// The width in pixels of the label that the last overlay drew.
    int GetLabelWidth() const { return m_iLabelWidth; }

    /// The camera object that the view looks through, if any.
    virtual Kiv3dCamera* GetCamera() const { return nullptr; }

    // The scene and framing

    virtual void SetExtents(const KivBox& extents) { m_boxExtents = extents; }
    const KivBox& GetExtents() const { return m_boxExtents; }

    /// Frames the extents. `right` and `up` are the axes of a preferred orientation, which only
    /// camera views use; `factor` scales the box about its centre. A view that cannot be steered
    /// keeps its view.
    virtual void FrameExtents(const KivVec3& /*right*/, const KivVec3& /*up*/, float /*factor*/) {}
    virtual void FrameBox(const KivBox& /*box*/, const KivVec3& /*right*/, const KivVec3& /*up*/,
                          float /*factor*/)
    {
    }

    /// Multiplies the scene's positions, as when the user rescales the scene.
    virtual void ScaleScene(float /*factor*/) {}

    /// Makes a point the centre of navigation.
    virtual void SetPivot(const KivVec3& /*pivot*/) {}

    // The view clipboard and the view saved in the document

    virtual bool CanCopyView() const { return false; }
    virtual bool CanPasteView() const { return false; }
    virtual bool CanRestoreView() const { return false; }
    virtual void CopyView() {}
    virtual void PasteView() {}
    virtual void RestoreView() {}

    // Life in the scene

    /// The scene is about to lose an object.
    virtual void OnObjectDeleted(const KivDisplayObject* /*object*/) {}

    /// True while the view wants more idle steps.
    virtual bool IdleStep() { return false; }

    /// The name of the file's camera that the view shows.
    virtual void SetCameraName(const std::string& /*name*/) {}

    /// Width over height that the viewport must have, or a negative number for any.
    virtual float GetAspectConstraint() const { return -1.0f; }

    // Mouse input

    /// `spaceNavigation` says that the window's drawing key is held, when a press picks at once.
    virtual bool OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                             bool spaceNavigation);
    virtual bool OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive);
    virtual bool OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive);
    virtual bool OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive);

    /// `reseat` is set when the view moved the pointer, as `KivDisplaySystem::MouseMove` says.
    virtual bool OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse,
                             bool interactive, bool& reseat);
    virtual bool OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive);

    /// Whether the mouse went more than `c_iClickTolerance` pixels from the last press.
    bool HasMovedBeyondThreshold() const;

    /// Multiplies the mouse deltas that reach a perspective camera.
    void SetMouseMoveScale(float scale) { m_fMouseMoveScale = scale; }

    /// Stores the current mouse position only.
    void SetMousePosition(int x, int y) { m_aiMouse = {x, y}; }
    std::array<int, 2> GetMousePosition() const { return m_aiMouse; }

    /// A click that the renderer should answer with a pick at the mouse position.
    void SetPickPending(bool pending) { m_bPickPending = pending; }
    bool IsPickPending() const { return m_bPickPending; }
    void ClearPickPending() { m_bPickPending = false; }

    /// The box that a finished rubber band selected, and `reversed` unless it was dragged from
    /// the upper left to the lower right. False when no band has ended since the last press.
    virtual bool GetDragBox(KivBox& /*box*/, bool& /*reversed*/) const { return false; }

    // The viewport

    /// In pixels.
    virtual void SetSize(unsigned width, unsigned height);
    float GetAspectRatio() const { return m_fAspectRatio; }

    /// Whether the background picture shows; kept when the renderer replaces the projection.
    bool GetShowBackground() const { return m_bShowBackground; }
    void SetShowBackground(bool show) { m_bShowBackground = show; }

    /// How far the renderer moved the viewport to keep a projection's aspect, in pixels. For
    /// every projection at once.
    static void SetLetterboxOffset(int x, int y);
    static std::array<int, 2> GetLetterboxOffset();

    // Documents

    /// As children of the current element.
    virtual void WriteXml(KivXMLInterface& xml);

    /// False when the view cannot be restored as it was, and should be replaced by a perspective.
    virtual bool ReadXml(KivXMLInterface& xml);

protected:
    /// Copies GL's matrices and viewport into the view record.
    void CaptureMatrices(bool picking);

    /// Loads a pick projection for a 6 by 6 pixel region around the mouse, corrected by `offset`,
    /// onto GL's projection stack; the caller multiplies its own projection on top.
    void LoadPickRegion(const std::array<int, 2>& offset = {0, 0});

    /// Stores GL's projection matrix as the record's pick projection.
    void StorePickProjection();

    /// Draws the grid around the extents in the plane z = 0 of the current matrices.
    void DrawGroundGrid() const;

    KivGrid& m_rGrid;
    SViewRecord& m_rView;

    bool m_bLeftDown = false;
    bool m_bMiddleDown = false;
    bool m_bPickPending = false;
    std::array<int, 2> m_aiMouse{};
    std::array<int, 2> m_aiPress{};

    float m_fAspectRatio = 1.0f;
    unsigned m_uiWidth = 0;
    unsigned m_uiHeight = 0;
    KivBox m_boxExtents{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

    bool m_bDragBoxReady = false;
    bool m_bDragged = false;
    float m_fMouseMoveScale = 1.0f;

private:
    int m_iLabelWidth = 0;
    bool m_bShowBackground = true;
};

/// A projection of a type, for a viewport's grid and record. A scene-camera view starts without a
/// camera, and an FBX-camera view without a camera name.
std::unique_ptr<CProjection> CreateProjection(EProjectionType type, KivGrid& grid,
                                              SViewRecord& view);
