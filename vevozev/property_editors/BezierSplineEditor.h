#pragma once

#include "math/KivBezierSpline.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CSplineEditorDialog;
class CSplineProperty;
class QMenu;

/// One draggable thing of the curve editor: a control point or one of its two handles.
struct SEditorItem
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    bool m_bIsHandle = false;
    bool m_bVisible = true;
    struct SEditorPoint* m_pOwner = nullptr;
};

/// A control point as the editor holds it, with its handles as positions.
struct SEditorPoint
{
    SEditorItem m_sPoint;
    SEditorItem m_sIn{.m_bIsHandle = true};
    SEditorItem m_sOut{.m_bIsHandle = true};
    bool m_bExpanded = true;
};

/// The view of the curve editor, in curve units.
struct SCurveView
{
    float Width() const { return m_fMaxX - m_fMinX; }
    float Height() const { return m_fMaxY - m_fMinY; }

    float m_fMinX = 0.0f;
    float m_fMaxX = 1.0f;
    float m_fMinY = 0.0f;
    float m_fMaxY = 1.0f;
};

/// Settings that every curve editor shares.
struct SCurveEditorOptions
{
    static SCurveEditorOptions& Get();

    bool m_bScaleHandles = true;
    bool m_bAllowNegativeScaling = true;
};

/// Shows one curve of a curve property on a zoomable grid and edits it: points and handles are
/// selected, dragged, inserted, deleted, flipped and scaled, and whole curves copied and pasted.
///
/// Every change is first built as a candidate and stored only when x strictly increases along
/// it; the panel records the undo steps before the first change of a gesture and copies each
/// stored change to the other selected properties.
class CBezierSplineEditor : public QWidget
{
    Q_OBJECT

public:
    CBezierSplineEditor(QWidget* parent, CSplineEditorDialog* bar);
    ~CBezierSplineEditor() override;

    // Driven by the panel

    void SetProperty(CSplineProperty* property, bool profile);
    CSplineProperty* GetProperty() const { return m_pSplineProperty; }
    bool IsProfile() const { return m_bProfile; }
    void RebuildPoints();
    void ZoomToFit(bool selectedOnly);
    void ClearSelection();
    /// A typed position: x in [0, 1], y in the property's units.
    void SetSelectedXY(float x, float y);

    // Commands of the keys and the context menu

    bool ApplyPoints();
    void CopyCurve();
    void PasteCurve();
    void ToggleHandles();
    void DeleteSelectedPoints();
    void SelectAllPoints();
    void FlipHorizontally();
    void FlipVertically();
    void MakeCyclical();
    /// Starts scaling the curve's values about `origin`, driven by vertical mouse motion.
    void BeginScale(float origin);
    /// Adds the context menu's entries for a press at the current mouse position.
    void FillContextMenu(QMenu& menu);

    // State, for the panel and for tests

    const std::vector<std::unique_ptr<SEditorPoint>>& GetPoints() const { return m_vPoints; }
    const SCurveView& GetView() const { return m_sView; }
    void SetView(const SCurveView& view) { m_sView = view; }
    /// The x of the first selected item, or 0.
    float GetSelectedX() const;
    /// Where a widget pixel lies in curve units (y counted up from the bottom).
    QPointF ToCurve(QPointF pixel) const;
    QPointF ToPixel(QPointF curve) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Candidate = std::vector<KivBezierControlPoint>;

    KivBezierSpline& GetCurve() const;
    std::vector<SEditorItem*> GetItems() const;
    /// The points as a curve; collapsed handles as none when `honourCollapsed`.
    Candidate BuildCandidate(bool honourCollapsed) const;
    static bool IsValid(const Candidate& points);
    /// Stores a valid candidate and tells the panel; false and nothing stored otherwise.
    bool StoreCandidate(const Candidate& points);
    std::optional<Candidate> BuildToggleCandidate() const;
    Candidate InsertAt(float x, std::vector<KivBezierControlPoint> inserted) const;
    void UpdateFields();
    float ValueScale() const;

    void OnLeftPress(QPointF pixel);
    void OnPanPress();
    void OnLeftRelease();
    void EndDrag();
    void OnDoubleClick();
    void Hover();
    void DragSelected(float dx, float dy);
    void ScaleStep(float pixelDy);
    void ZoomAboutCentre(float factor);
    void LockAxes(float& dx, float& dy, QPointF pixel);
    bool IsShift() const;
    bool IsControl() const;
    bool IsAlt() const;
    /// Deselects as a press or click on the hovered item does.
    void PickHovered(bool toggle);

    // The context menu
    void ShowContextMenu(QPoint globalPosition);
    void AddScaleMenu(QMenu& menu);
    void AddInsertEntries(QMenu& menu);
    /// Records undo, stores a valid candidate and shows it.
    void StoreMenuCandidate(const Candidate& points);

    // Painting
    void PaintGrid(QPainter& painter) const;
    /// The curve at `x` as drawn: clamped to [0, 1] where the property clamps it.
    float SampleCurve(const KivBezierSpline& curve, float x) const;
    void PaintCurve(QPainter& painter, const KivBezierSpline& curve, QPointF offset) const;
    void PaintVarianceBand(QPainter& painter) const;
    void PaintItems(QPainter& painter, QPointF shadowOffset) const;
    /// Where a point in curve units is drawn. The drawing leaves the widget's left column and
    /// bottom row out, so it lies a pixel off the mouse's mapping.
    QPointF ToDrawn(QPointF curve) const;
    /// How far, in curve units, the shadows lie to the right and down: about two pixels.
    float GetShadowDistance() const;
    QColor CurveColor() const;

    CSplineProperty* m_pSplineProperty = nullptr;
    bool m_bProfile = true;
    CSplineEditorDialog* m_pBar;
    std::vector<std::unique_ptr<SEditorPoint>> m_vPoints;
    int m_iHover = -1;
    int m_iActive = -1;
    bool m_bMoved = false;
    bool m_bGhost = false;
    bool m_bApplying = false;
    bool m_bBandAllowed = false;
    SCurveView m_sView;
    bool m_bBand = false;
    QRectF m_cBand; ///< From the start corner to the end corner, in curve units.
    QPointF m_cMouse;
    KivBezierSpline m_cBackup;
    QPointF m_cLastPixel;
    QPointF m_cPressPixel;
    QPointF m_cLockAccumulator;
    bool m_bLeftDown = false;
    bool m_bPanning = false;
    bool m_bButtonsZoomed = false;
    bool m_bMenuSkip = false;
    bool m_bScaleMode = false;
    bool m_bSkipFirstScaleMove = false;
    float m_fScaleFactor = 1.0f;
    float m_fScaleOrigin = 0.0f;
    bool m_bSkipNextMove = false;
    bool m_bHorizontalLock = false;
    bool m_bVerticalLock = false;
    Qt::KeyboardModifiers m_eModifiers; ///< Of the last mouse or key event.
};
