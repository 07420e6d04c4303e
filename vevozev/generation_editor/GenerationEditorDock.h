#pragma once

#include <QDockWidget>

class CDisplaySystemGroupWidget;
class CGenerationEditor;
class CTreeModel;
class QPushButton;

/// The dock pane that shows the program's one generation editor, with the ribbon buttons "Add",
/// "Actions", "Randomize" and "Simplify" above its view, and the orientation menu.
///
/// The view widget owns the editor; the dock only points to it. `BuildContents` runs once.
class CGenerationEditorDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CGenerationEditorDockWidget(QWidget* parent = nullptr);

    void BuildContents();

    /// The buttons work only while a document window is active.
    void UpdateButtons();

    // What the main window calls

    /// When the active document window changes; null when none is left. Fits the new graph.
    void ShowModel(CTreeModel* model);

    /// After the structure of the model changed behind the editor's back: a load, undo or redo.
    void Refresh();

    /// On every idle tick. True while the layout still glides.
    bool IdleStep();

    /// Draws the editor's view anew.
    void Redraw();

    CGenerationEditor* GetGenerationEditor() const { return m_pGenerationEditor; }
    CDisplaySystemGroupWidget* GetDisplayGroup() const { return m_pwDisplayGroup; }
    QPushButton* GetAddButton() const { return m_pwAddButton; }

    /// What the orientation menu does with its answer: 0 portrait, 1 landscape, 2 automatic,
    /// anything else keeps the flags. The flags are stored and the view is fitted in every case.
    void ApplyOrientationChoice(int choice);

signals:
    /// The simplification tool is the main window's.
    void SimplifyRequested();

public slots:
    void slotZoomAll();
    void slotRename();
    void slotArrange();
    void slotRandomize();
    void slotReset();
    void slotAdd();
    void slotTarget();
    void slotLock();
    void slotDelete();
    void slotToggleVisibility();
    void SlotWindowLayout();
    void SlotSimplify();
    void SlotActions();

private:
    void BuildRibbon(QWidget& ribbon);

    CGenerationEditor* m_pGenerationEditor = nullptr;
    CDisplaySystemGroupWidget* m_pwDisplayGroup = nullptr;
    QPushButton* m_pwAddButton = nullptr;
    QPushButton* m_pwActionsButton = nullptr;
    QPushButton* m_pwRandomizeButton = nullptr;
    QPushButton* m_pwSimplifyButton = nullptr;
};
