/*
 * Builds the Tools menu once, in the constructor, and wires its entries to the command methods of
 * CToolsMenu. Entries are collected in m_vNeedModel as they are made, and UpdateActions later
 * walks that list to enable or disable them together, depending on whether there is an active tree
 * window. The force submenu is the exception: its entries are thrown away and rebuilt whenever it
 * is about to open, because they list the meshes of the active document, so only the submenu's own
 * action is in the list.
 */
#include "shell/tools/ToolsMenu.h"

#include "shell/main_window/MainWindow.h"

#include "assets/Assets.h"
#include "generation/ForceTypes.h"
#include "generation_editor/GenerationEditor.h"
#include "tree_window/TreeWindow.h"

#include <QMenu>

// The window becomes the QObject parent and so deletes this object. The targets are copied, so the
// caller's struct need not outlive the call.
CToolsMenu::CToolsMenu(MainWindow& window, const SToolTargets& targets)
    : QObject(&window), m_rWindow(window), m_sTargets(targets)
{
    CreateActions();
}

// Adds an entry that calls a command without arguments and enters it in m_vNeedModel, so whatever
// is made here is greyed out while no tree is open. The returned pointer is for callers that set
// more on the action, such as the check mark or the shortcut.
QAction* CToolsMenu::AddAction(QMenu& menu, const QString& text, const QString& tip,
                               void (CToolsMenu::*slot)())
{
    QAction* action = menu.addAction(text);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    connect(action, &QAction::triggered, this, slot);
    m_vNeedModel.push_back(action);
    return action;
}

void CToolsMenu::CreateActions()
{
    m_pwMenu = new QMenu(tr("&Tools"), &m_rWindow);
    m_pwMenu->setObjectName("menuTools");
    QMenu& menu = *m_pwMenu;

    AddAction(menu, tr("&Growth Wizard..."), tr("Make the tree ready to grow on the timeline"),
              &CToolsMenu::RunGrowthWizard);
    menu.addSeparator();

    AddAction(menu, tr("&Ambient Occlusion..."), tr("Set up and bake the shading of ambient light"),
              &CToolsMenu::ShowOcclusionDialog);
    AddAction(menu, tr("Compute Ambient Occlusion"), tr("Bake ambient occlusion into the tree"),
              &CToolsMenu::ComputeOcclusion);
    AddAction(menu, tr("Clear Ambient Occlusion"), tr("Remove the baked ambient occlusion"),
              &CToolsMenu::ClearOcclusion);
    menu.addSeparator();

    AddAction(menu, tr("Scene &Scale..."), tr("Scale the whole scene, or convert its units"),
              &CToolsMenu::ShowSceneScaleDialog);
    menu.addSeparator();

    AddAction(menu, tr("Create &Mesh Asset From Selection..."),
              tr("Make a mesh asset of the selected geometry"), &CToolsMenu::ShowMeshAssetDialog);
    AddAction(menu, tr("Make &Collection From Selection"),
              tr("Make a collection mesh of the selected geometry"), &CToolsMenu::MakeCollection);
    menu.addSeparator();

    m_pwForceMenu = menu.addMenu(tr("Add &Force"));
    m_pwForceMenu->setObjectName("menuAddForce");
    // Disabling the submenu's own action shuts the whole submenu, so its entries need not be
    // listed.
    m_vNeedModel.push_back(m_pwForceMenu->menuAction());
    connect(m_pwForceMenu, &QMenu::aboutToShow, this, &CToolsMenu::FillForceMenu);
    // Filled once here, so that the submenu has its entries before it first opens. This already
    // asks the main window for its active tree window, so the window must be able to answer by the
    // time this object is constructed.
    FillForceMenu();

    QMenu* collision = menu.addMenu(tr("Co&llision Objects"));
    m_vNeedModel.push_back(collision->menuAction());
    AddAction(*collision, tr("Add Collision &Sphere"), tr("Add a sphere at the origin"),
              &CToolsMenu::AddCollisionSphere);
    AddAction(*collision, tr("Add Collision &Capsule"),
              tr("Add a capsule that stands on the origin"), &CToolsMenu::AddCollisionCapsule);
    AddAction(*collision, tr("&Generate Collision Primitives..."),
              tr("Fit capsules to the branches and spheres to the foliage"),
              &CToolsMenu::GenerateCollisionPrimitives);
    collision->addSeparator();
    AddAction(*collision, tr("Select &All Collision Objects"), tr("Select every collision object"),
              &CToolsMenu::SelectCollisionObjects);
    AddAction(*collision, tr("&Toggle Visibility"), tr("Hide or show the collision objects"),
              &CToolsMenu::ToggleCollisionObjectVisibility);

    QMenu* generators = menu.addMenu(tr("Move Ge&nerators"));
    m_vNeedModel.push_back(generators->menuAction());
    struct SMoveEntry
    {
        const char* m_szText;
        const char* m_szTip;
        EGeneratorMove m_eMove;
    };
    constexpr std::array<SMoveEntry, 4> moves = {{
        {"Up a Level", "Move the selected generators one level away from the root",
         EGeneratorMove::Up},
        {"Down a Level", "Move the selected generators one level towards the root",
         EGeneratorMove::Down},
        {"Left", "Move the selected generators one place left in their level",
         EGeneratorMove::Left},
        {"Right", "Move the selected generators one place right in their level",
         EGeneratorMove::Right},
    }};
    for (const SMoveEntry& entry : moves)
    {
        QAction* action = generators->addAction(tr(entry.m_szText));
        action->setStatusTip(tr(entry.m_szTip));
        // MoveGenerators takes an argument, which AddAction's slot type does not allow, so these
        // entries are connected and listed by hand. The move is captured by value, since the table
        // is gone when the user clicks.
        connect(action, &QAction::triggered, this,
                [this, move = entry.m_eMove] { MoveGenerators(move); });
        m_vNeedModel.push_back(action);
    }
    menu.addSeparator();

    m_pComputing = AddAction(menu, tr("C&omputing"),
                             tr("Recompute the tree after every change; switch off for big edits"),
                             &CToolsMenu::ToggleComputing);
    m_pComputing->setCheckable(true);
    AddAction(menu, tr("S&tatistics..."), tr("Count the faces of the tree and of the selection"),
              &CToolsMenu::ShowStatistics);
    AddAction(menu, tr("Switch Materials to S&ubstances"),
              tr("Use the procedural textures that lie beside the materials' textures"),
              &CToolsMenu::SwitchToSubstances);
    m_pRename = AddAction(menu, tr("&Rename Selected..."),
                          tr("Give the selected generators, forces or collision objects a name"),
                          &CToolsMenu::RenameSelected);
    m_pRename->setShortcut(QKeySequence(Qt::Key_F2));
    // The main window holds the shortcut, so that it works wherever the focus is.
    m_rWindow.addAction(m_pRename);
    menu.addSeparator();

    AddAction(menu, tr("Import Mater&ial..."), tr("Make materials of texture files"),
              &CToolsMenu::ImportMaterial);
    AddAction(menu, tr("Import M&esh..."), tr("Add mesh files, and say what they are for"),
              &CToolsMenu::ImportMesh);
}

// Runs at construction and before each opening. clear() deletes the actions that the menu owns, so
// no pointer to a force entry may be kept across calls, least of all in m_vNeedModel.
void CToolsMenu::FillForceMenu()
{
    m_pwForceMenu->clear();
    for (int type = 0; type < c_iForceTypeCount; ++type)
    {
        // Mesh forces get their own entries below: one without a mesh, and one for each mesh of
        // the document.
        if (type == FT_MESH)
        {
            continue;
        }
        QAction* action = m_pwForceMenu->addAction(tr(GetForceTypeName(type)));
        CTreeWindow::GetForceIcon(*action, type);
        connect(action, &QAction::triggered, this, [this, type] { AddForce(type); });
    }

    m_pwForceMenu->addSeparator();
    QAction* plainMesh = m_pwForceMenu->addAction(tr("Mesh (no mesh chosen)"));
    CTreeWindow::GetForceIcon(*plainMesh, FT_MESH);
    connect(plainMesh, &QAction::triggered, this, [this] { AddForce(FT_MESH); });
    const CTreeWindow* window = ActiveWindow();
    // Without an active tree there are no meshes to list, and the entries made so far stand alone.
    if (window == nullptr)
    {
        return;
    }
    const AssetNames meshes = window->GetModel().GetAssets().GetMeshNames();
    for (size_t index = 0; index < meshes.size(); ++index)
    {
        // The document takes a mesh force's mesh as the first mesh code plus its place.
        const int code = CModelHost::c_iFirstMeshForceCode + static_cast<int>(index);
        QAction* action = m_pwForceMenu->addAction(
            tr("Mesh: %1").arg(QString::fromStdString(meshes[index].m_strName)));
        CTreeWindow::GetForceIcon(*action, FT_MESH);
        // With three meshes the codes run from c_iFirstMeshForceCode to c_iFirstMeshForceCode + 2.
        // A code is fixed when its entry is made and names the right mesh only while the order of
        // the meshes holds; refilling at each opening keeps the two in step.
        connect(action, &QAction::triggered, this, [this, code] { AddForce(code); });
    }
}

CTreeWindow* CToolsMenu::ActiveWindow() const
{
    return m_rWindow.GetActiveTreeWindow();
}

// Null means that no tree is open. It relies on CreateActions having made m_pComputing, which the
// constructor sees to.
void CToolsMenu::UpdateActions(CTreeWindow* window)
{
    for (QAction* action : m_vNeedModel)
    {
        action->setEnabled(window != nullptr);
    }
    // setChecked emits toggled but not triggered, so showing the state here does not run
    // ToggleComputing. Without a tree the mark is cleared.
    m_pComputing->setChecked(window != nullptr && !window->GetModel().IsComputeDisabled());
}
