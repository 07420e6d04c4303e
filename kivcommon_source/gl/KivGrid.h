#pragma once

#include "math/KivRect.h"
#include "math/KivVec4.h"

#include <vector>

class KivXMLInterface;

/// The view of a flat editor: which rectangle of the plane is visible, how the mouse maps and snaps
/// to it, panning, zooming, the rubber band, and the grid that is drawn behind the content.
///
/// Pixels count from the lower left corner of the drawing area, the "map". Navigation never leaves
/// a view that is empty, endless or smaller than the zoom threshold.
class KivGrid
{
public:
    /// The numbers are stored in documents.
    enum class EType
    {
        Lines = 0,
        Points = 1,
        Crosses = 2
    };

    enum class EDragMode
    {
        None,
        Zoom,
        Select
    };

    struct SSnap
    {
        bool m_bEnabled = false;
        float m_fStep = 1.0f;
    };

    // The view

    /// Unlike navigation, this takes any rectangle as it is.
    void SetView(const KivRect& view) { m_cView = view; }
    const KivRect& GetView() const { return m_cView; }
    void ResetView() { m_cView = {-10.0f, -10.0f, 10.0f, 10.0f}; }

    void SetMapSize(int width, int height);
    float GetUnitsPerPixel() const;
    void SetClipPlanes(float nearClip, float farClip);

    /// The smallest width and height that navigation gives the view.
    void SetZoomThreshold(float size) { m_fZoomThreshold = size; }

    // Steps and snapping. Grid lines lie density times spacing apart.

    void SetDensity(float density);
    void SetSpacing(int spacing);
    int GetSpacing() const { return m_iSpacing; }

    /// Multiplies the density, again at every call.
    void SetUnitsScale(float scale);

    /// The step is the density.
    void SetTranslationSnap(bool enabled, float step);
    SSnap GetTranslationSnap() const { return {m_bTranslationSnap, m_fDensity}; }

    void SetRotationSnap(bool enabled, float degrees) { m_sRotationSnap = {enabled, degrees}; }
    SSnap GetRotationSnap() const { return m_sRotationSnap; }

    void SetScaleSnap(bool enabled, float step) { m_sScaleSnap = {enabled, step}; }
    SSnap GetScaleSnap() const { return m_sScaleSnap; }

    // The mouse: set in pixels, answered in units of the plane

    void SetMousePosition(int x, int y);
    KivVector2 GetMousePosition() const { return m_vecMouse; }
    KivVector2 GetSnappedMousePosition(bool noSnap = false) const;

    // Navigation

    /// Drags the content by so many pixels.
    void Pan(int dx, int dy);

    /// Dragging up or to the left zooms out.
    void Zoom(int dx, int dy);

    /// Shows a rectangle with a small margin, and forgets the earlier views.
    void ZoomToRect(const KivRect& rect);

    /// Shows a rectangle with a small margin, and remembers the current view. The view is made tall
    /// enough for `length` to span no more than `maxPixels`, unless either is 0.
    void FrameRect(const KivRect& rect, float length, float maxPixels);

    /// Grows the view, and the remembered ones, to the shape of the map.
    void MatchAspectKeepWidth();

    /// Gives them the shape of the map by changing only their width.
    void MatchAspectKeepHeight();

    // The rubber band

    void BeginDrag(int x, int y, EDragMode mode);
    void UpdateDrag(int x, int y);

    /// A zoom band zooms in, unless it is very narrow. A selection band is handed out in units of
    /// the plane. Answers false only for a band dragged to the right and not upward.
    bool EndDrag(KivRect* selection = nullptr);

    void SetDragMode(EDragMode mode) { m_eDragMode = mode; }
    EDragMode GetDragMode() const { return m_eDragMode; }

    // Drawing

    void SetGridColor(const KivVec4& color) { m_vecGridColor = color; }
    const KivVec4& GetGridColor() const { return m_vecGridColor; }
    void SetGridType(EType type) { m_eGridType = type; }
    /// Whether a band dragged to the left or downward is drawn dashed.
    void SetDashReversedBox(bool dashed) { m_bDashReversedBox = dashed; }
    void SetRenderingEnabled(bool enabled) { m_bEnableRendering = enabled; }
    bool IsRenderingEnabled() const { return m_bEnableRendering; }

    /// Loads the view's projection, which stays, and draws the axes and the grid.
    void Draw() const;

    /// Draws them into the plane z = 0 of the caller's matrices.
    void DrawInCurrentProjection() const;

    /// Draws the rubber band, if any, and then leaves a projection in pixels.
    void DrawDragBox() const;

    // The settings, as children of the current element

    void WriteXML(KivXMLInterface& xml) const;
    void ReadXML(KivXMLInterface& xml);

private:
    void UpdateGridDensity();
    KivVector2 GetMapSize() const;
    KivVector2 PixelToPlane(const KivVector2& pixel) const;
    KivRect FittedToMap(const KivRect& rect) const;
    KivRect WithFrameMargin(const KivRect& rect) const;

    void SetViewLimited(const KivRect& view);
    void ZoomToTarget(const KivRect& target);
    void Frame(const KivRect& rect);
    void ZoomBack();

    void DrawAxes(bool drawX, bool drawY) const;
    void DrawPattern() const;

    KivRect m_cView = {-50.0f, -50.0f, 50.0f, 50.0f};
    KivRect m_cTarget;   ///< Where the last zoom step went.
    KivRect m_cOriginal; ///< Where it came from.
    std::vector<KivRect> m_vHistory;

    int m_iMapWidth = 0;
    int m_iMapHeight = 0;
    float m_fNearClip = -100.0f;
    float m_fFarClip = 100.0f;
    float m_fZoomThreshold = 1.0f;

    float m_fDensity = 1.0f;
    float m_fUnits = 1.0f;
    float m_fUnitsScale = 1.0f;
    int m_iSpacing = 1;
    float m_fGridDensity = 1.0f; ///< The distance between grid lines.

    bool m_bTranslationSnap = false;
    SSnap m_sRotationSnap = {false, 15.0f};
    SSnap m_sScaleSnap = {false, 0.5f};

    KivVector2 m_vecMouse;
    KivVector2 m_vecAnchor; ///< Only carried from document to document.

    KivRect m_cBand; ///< In pixels, from the corner where the drag began to the current one.
    EDragMode m_eDragMode = EDragMode::None;
    bool m_bDashReversedBox = true;

    EType m_eGridType = EType::Lines;
    KivVec4 m_vecGridColor{0.4f, 0.4f, 0.4f, 1.0f};
    bool m_bEnableRendering = true;
};
