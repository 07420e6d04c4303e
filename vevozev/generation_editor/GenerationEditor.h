#pragma once

#include "generation_editor/EditorLook.h"
#include "gl/KivGrid.h"
#include "gl/KivTexture.h"
#include "gl/KivTextureText.h"
#include "math/KivRect.h"
#include "scene/KivMouseState.h"
#include "scene/QtGuiLayer.h"
#include "tree_window/ForceIcons.h"

#include <QObject>
#include <QString>

#include <array>
#include <climits>
#include <map>
#include <memory>
#include <vector>

class CGenerator;
class CTreeDocument;
class CTreeModel;
class QCursor;
class QMenu;
class QPointF;

/// A place in a level where a moved generator may be put down. Layout units.
struct SDropZone
{
    /// Where in the level the zone lies.
    enum class EKind : int
    {
        After = 0,   ///< right of the last generator
        Between = 1, ///< between two, or the only zone of an empty level
        Before = 2,  ///< left of the first
    };

    KivRect m_cRect;
    EKind m_eKind = EKind::Between;
    int m_iIndex = 0; ///< The insertion position among the level's other generators.

    bool Contains(const KivVector2& point) const
    {
        return point.x > m_cRect.x0 && point.x < m_cRect.x1 && point.y > m_cRect.y0 &&
               point.y < m_cRect.y1;
    }
};

/// The 2-D view of the active model's generation graph: one box per generator in rows by level,
/// one curve per link. It lays the graph out, draws it, and edits its structure with the mouse,
/// the keys and its menus, always through the model, its document and the undo history.
///
/// Layout space has the root at the origin and level L on the line y = 4 L. Landscape shows a
/// layout point (x, y) at view point (y, -x); hit tests, bounds and the animation work in layout
/// space only. GUI thread only. The view widget that shows the editor owns it.
class CGenerationEditor : public QObject, public CQtGuiLayer
{
    Q_OBJECT

public:
    /// Half the side of a box, and its hit radius.
    static constexpr float c_fBox = 1.0f;
    /// Between levels, and between neighbours in a level.
    static constexpr float c_fSpacing = 4.0f * c_fBox;
    /// A press nearer than this to a box's centre moves it; the outer ring starts a band.
    static constexpr float c_fMoveGrip = 0.75f * c_fBox;
    static constexpr float c_fRowIconRadius = 0.66f;
    static constexpr double c_dAnimationSeconds = 0.2;
    /// More pixels than this on either axis make a press a drag.
    static constexpr int c_iDragThreshold = 3;

    CGenerationEditor();
    ~CGenerationEditor() override;

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "GenerationEditor"; }

    // ---- The model

    /// Null when no tree is open.
    void SetTreeModel(CTreeModel* model);
    CTreeModel* GetTreeModel() const { return m_pTreeModel; }

    /// Lays the graph out again from the model.
    void Rebuild();
    void UpdateDescendantFlags();
    void ArrangeGenerators();
    void ReorderLevelByParents(int level);
    void SortLevelsAndNumber();
    void ClearDrag();
    void EnsureSelectionVisible();

    /// Links and records "link creation"; false when the user kept the node edits.
    bool LinkGenerators(CGenerator* source, CGenerator* target);

    // ---- The view

    /// The widget that shows the editor, for its cursors; not owned.
    void SetView(QWidget* view) { m_pwView = view; }

    bool IsLandscape() const { return m_bLandscape; }
    bool IsAutoLandscape() const { return m_bAutoLandscape; }
    void SetOrientation(bool landscape, bool automatic);
    void RequestZoom() { m_bZoomPending = true; }
    const KivRect& GetBounds() const { return m_cBounds; }
    const KivGrid& GetGrid() const { return m_cGrid; }

    /// A layout point as the view shows it, and back.
    KivVector2 ToView(const KivVector2& layout) const;
    KivVector2 ToLayout(const KivVector2& view) const;

    /// More work for the idle tick while the layout glides. Also asks for a redraw when a compute
    /// changed the node counts that the links and the total show.
    bool IdleStep() override;
    /// Boxes are still on their way from an arrangement, a collapse or a drop.
    bool IsGliding() const { return m_fAnimProgress != 1.0f; }

    // ---- KivDisplaySystem
    void InitializeObjectsGL() override;
    void Resize(int width, int height) override;
    void Zoom(EZoom target) override;
    std::array<float, 4> GetBackgroundColor() const override;
    void Draw() override;
    void SetDrawAgain(bool again) override { m_bDrawAgain = again; }
    bool GetDrawAgain() const override { return m_bDrawAgain; }
    void RequestRedraw() override;

    void MousePress(const KivMouseState& mouse) override;
    void MouseDoubleClick(const KivMouseState& mouse) override;
    void MouseRelease(const KivMouseState& mouse) override;
    void MouseWheel(const KivMouseState& mouse, int delta) override;
    bool MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat) override;
    void KeyPress(QKeyEvent* event) override;
    void DragMove(QDragMoveEvent* event) override;
    void Drop(QDropEvent* event) override;

    // ---- Menus

    void ShowContextMenu();
    /// The right-click menu with generators selected, and without.
    void BuildGeneratorMenu(QMenu& menu);
    void BuildAddGeometryMenu(QMenu& menu);
    void ShowTemplateMenu();
    void BuildTemplateMenu(QMenu& menu, const QString& folder);
    void AddOrganizeMenu(QMenu& menu);
    void ShowForceMenu();
    void ShowMeshForceMenu();
    /// The mesh forces with their selection, the entries that add one, and their visibility.
    void BuildMeshForceMenu(QMenu& menu);
    /// The program's templates, beside its folder.
    static QString GetTemplateFolder();

    void AddDefault(int nodeClass);

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    // In the order that other windows know them by. The collision-object slots, the four moves
    // and collision primitives are for other windows' menus.
    void SlotZoomAll();
    void SlotAddTemplate();
    void SlotAddDefault();
    void SlotArrangeGenerators();
    void SlotOrganize();
    void SlotToggleVisibility();
    void SlotMoveUp();
    void SlotMoveDown();
    void SlotMoveLeft();
    void SlotMoveRight();
    void SlotRename();
    void SlotSaveAsTemplate();
    void SlotAddTemplateFromFile();
    void SlotSelectForce();
    void SlotToggleForceVisibility();
    void SlotToggleMeshForceVisibility();
    void SlotSelectCollisionObject();
    void SlotAddCollisionSphere();
    void SlotAddCollisionCapsule();
    void SlotToggleCollisionObjectVisibility();
    void SlotAddForce();
    void SlotAddMeshForce();
    void SlotGenerateCollisionPrimitives();
    void SlotCut();
    void SlotCopy();
    void SlotPaste();
    void SlotPasteInto();
    void SlotDuplicate();
    void SlotPasteProperties();
    void SlotTarget();
    void SlotToggleLock();
    void SlotConvertToHandDrawn();
    void SlotClearNodeEdits();
    void SlotSelectNodesWithEdits();
    void SlotRandomize();
    void SlotDelete();
    void SlotSelectAllLike();
    void SlotSelectAllLikeLevel();
    void SlotSelectAndRevealHiddenNodes();

private:
    struct STextures;

    // Layout
    std::vector<std::vector<CGenerator*>> GroupByLevel(bool includeCollapsed) const;
    void CheckStartNode(const std::vector<std::vector<CGenerator*>>& levels) const;
    void StartAnimation();
    KivVector2 PositionOf(CGenerator* generator) const;
    void UpdateAutomaticOrientation();
    /// The far corner of the hint that a tree with only its root shows, in view units.
    KivVector2 StartHintCorner();

    // Drawing
    void LoadTextures();
    void LoadFont();
    void DrawQuad(const KivVector2& layout, float size, float aspect = 1.0f,
                  float rotation = 0.0f) const;
    void DrawTextAt(const KivVector2& view, const std::string& text, float maxWidth = 0.0f);
    void DrawEmptyState();
    void DrawGround() const;
    void DrawLinks();
    /// How wide a generator's label may be drawn (0: whole).
    float LabelWidthLimit(const CGenerator* generator) const;
    void DrawLinkCurve(const KivVector2& from, const KivVector2& to, bool ghost) const;
    void DrawGenerators();
    void DrawGeneratorBox(CGenerator* generator);
    void DrawGeneratorLabel(CGenerator* generator);
    void DrawRows();
    void DrawOverlay();
    /// The words and the arrow that point a tree holding only its root at the root.
    void DrawStartHint(bool text);
    void DrawDragGhosts();
    void DrawDragBox() const;

    // Input
    KivVector2 MouseLayoutPoint() const;
    void SetMouseFromEvent(const QPointF& position);
    bool HasMovedSincePress(const KivMouseState& mouse) const;
    bool IsOnRowIcon(const KivVector2& point, const KivVector2& icon) const;
    void ArmMove(const KivVector2& point);
    bool UpdateHover();
    bool UpdateDragLevel();
    void BeginMove(const KivVector2& point);
    void BuildDropZones();
    void EndMove(const KivVector2& point);
    bool ClickSelect(bool clearFirst);
    CGenerator* PickGenerator(const KivVector2& point);
    bool PickLink(const KivVector2& point);
    void BoxSelect(const KivMouseState& mouse);
    void ToggleCollapse(CGenerator* generator);
    void FlyBack(const KivVector2& point);
    void SetCursorShape(int shape);
    /// Colour sets (1), materials (2), meshes (3) and displacement maps (4).
    void DropOnMaterialRows(CGenerator* target, int kind, int id);
    void DropMask(CGenerator* target, int id);

    /// Generators may go at any time, by undo among others: this forgets the hover and the move
    /// when what they point at is no longer in the model.
    void ForgetVanishedGenerators();

    // Commands
    CTreeDocument* GetDocument() const;
    void ShowGeneratorMenu();
    void ShowAddGeometryMenu();
    void AddHandDrawingMenu(QMenu& menu, bool enabled);
    void AddDefaultEntries(QMenu& menu);
    void AddDefaultUnderSelection(int nodeClass);
    void AttachHoverToSelection(bool force);
    std::vector<CGenerator*> SelectedGenerators() const;
    /// The selected generators but the root, with the selection cleared and nodes editable.
    std::vector<CGenerator*> EnterNodeEditingWithSelection();
    void SelectAllLike(bool sameLevel);
    /// -1 one place left, 1 one place right, among the generators of each one's level.
    void MoveWithinLevel(int direction);

    KivGrid m_cGrid;
    KivMouseState m_cMouseState;
    KivMouseState m_cPressState;
    std::unique_ptr<STextures> m_pTextures;
    CTreeModel* m_pTreeModel = nullptr;
    KivTextureText m_cText;
    KivRect m_cBounds;
    bool m_bZoomPending = true;
    bool m_bDrawAgain = false;
    CGenerator* m_pHoverGenerator = nullptr;
    KivVector2 m_vecPressPosition;
    int m_nDragLevel = 0;
    bool m_bMoveDrag = false;
    CGenerator* m_pMoveGenerator = nullptr;
    std::map<CGenerator*, KivVector2> m_mapDragged;
    int m_nMoveStartLevel = INT_MAX;
    std::vector<SDropZone> m_vDropZones;
    bool m_bMoveStarted = false;
    double m_dAnimStart = 0.0;
    double m_dAnimEnd = 0.0;
    float m_fAnimProgress = 1.0f;
    std::vector<int> m_vShownNodeCounts; ///< Each generator's, in the model's order, as last seen.
    QWidget* m_pwView = nullptr;
    bool m_bHandCursor = false;
    bool m_bOverRowIcon = false;
    std::unique_ptr<QCursor> m_pPointCursor;
    std::unique_ptr<QCursor> m_pGrabCursor;
    bool m_bLandscape = false;
    bool m_bAutoLandscape = true;
    KivVector2 m_vecForcesIcon{editor_look::c_vecForcesIcon};
    KivVector2 m_vecMeshForcesIcon{editor_look::c_vecMeshForcesIcon};
    /// A third place under the root: the pointer over it counts as over a row, but nothing is
    /// drawn there and a press opens nothing.
    KivVector2 m_vecCollisionIcon{editor_look::c_vecCollisionIcon};
};
