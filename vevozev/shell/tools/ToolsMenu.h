#pragma once

#include <QObject>

#include <vector>

class CAssetPane;
class CGenerationEditorDockWidget;
class CTreeWindow;
class MainWindow;
class QAction;
class QMenu;

/// The docks that some tools hand their work to.
struct SToolTargets
{
    CGenerationEditorDockWidget* m_pwEditorDock = nullptr;
    CAssetPane* m_pwMaterials = nullptr;
    CAssetPane* m_pwMeshes = nullptr;
};

/// How the selected generators move in the generation graph.
enum class EGeneratorMove
{
    Up,
    Down,
    Left,
    Right
};

/// The main window's Tools menu: wizards, ambient occlusion, the scene's scale, mesh assets from
/// the selection, forces and collision objects, and the smaller commands that work on the active
/// tree. Each command works on the active tree window and records its own undo step; a dialog's
/// Cancel changes nothing. The commands are public so that other menus and tests reach them.
class CToolsMenu : public QObject
{
    Q_OBJECT

public:
    CToolsMenu(MainWindow& window, const SToolTargets& targets);

    /// Owned by the main window's menu bar.
    QMenu* GetMenu() const { return m_pwMenu; }

    /// Enables what needs a tree, and shows whether computing is switched off.
    void UpdateActions(CTreeWindow* window);

    /// Bakes the occlusion of a model that was just opened, once the event loop runs, when its
    /// tree generator asks for that.
    void OfferOcclusionOnLoad(CTreeWindow& window);

    void RunGrowthWizard();

    /// The settings dialog, and then a bake or a clear.
    void ShowOcclusionDialog();
    void ComputeOcclusion();
    void ClearOcclusion();

    void ShowSceneScaleDialog();

    void ShowMeshAssetDialog();
    void MakeCollection();

    /// A force of that code of the document's: a plain kind, or a mesh force on a mesh.
    void AddForce(int code);
    void AddCollisionSphere();
    void AddCollisionCapsule();
    void GenerateCollisionPrimitives();
    void SelectCollisionObjects();
    void ToggleCollisionObjectVisibility();

    void MoveGenerators(EGeneratorMove move);

    void ToggleComputing();
    void ShowStatistics();
    void SwitchToSubstances();
    void RenameSelected();
    void ImportMaterial();
    void ImportMesh();

private:
    void CreateActions();
    void FillForceMenu();
    CTreeWindow* ActiveWindow() const;
    QAction* AddAction(QMenu& menu, const QString& text, const QString& tip,
                       void (CToolsMenu::*slot)());

    MainWindow& m_rWindow;
    SToolTargets m_sTargets;
    QMenu* m_pwMenu = nullptr;
    QMenu* m_pwForceMenu = nullptr;
    QAction* m_pComputing = nullptr;
    QAction* m_pRename = nullptr;
    std::vector<QAction*> m_vNeedModel;
};
