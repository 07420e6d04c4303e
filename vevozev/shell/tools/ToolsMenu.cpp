#include "shell/tools/ToolsMenu.h"

#include "shell/main_window/MainWindow.h"
#include "shell/tools/MeshAssetDialog.h"
#include "shell/tools/OcclusionDialog.h"
#include "shell/tools/RenameSelection.h"
#include "shell/tools/SceneScaleDialog.h"
#include "shell/tools/Statistics.h"

#include "asset_panes/AssetPane.h"
#include "assets/Assets.h"
#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivText.h"
#include "generation/CollisionObject.h"
#include "generation/ForceTypes.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "model/AssetKinds.h"
#include "model/MeshFromSelection.h"
#include "model/TreeModel.h"
#include "model/Visibility.h"
#include "nodes/StartNode.h"
#include "tree_window/3d_display_system/AmbientOcclusion.h"
#include "tree_window/TreeWindow.h"

#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace
{

constexpr const char* c_szComputeOnLoad = "File:Compute AO on load";
constexpr const char* c_szEmbedGeometry = "File:Embed geometry";

QIcon ForceIcon(const MainWindow& window, int type)
{
    return QIcon(QString::fromStdString(window.GetApplicationFolder() + "/../app_data/") +
                 ForceIconFile(type));
}

/// Whether switching to substances would change a material, so that a step is worth recording.
bool HasSubstanceBeside(CAssets& assets)
{
    for (const SMaterial& material : assets.GetMaterials())
    {
        for (int layer : {LAYER_DIFFUSE, LAYER_DETAIL})
        {
            const std::string& file = material.Layers[layer].Filename;
            if (material.Layers[layer].HasFile() && !EqualsNoCase(ExtensionOfPath(file), "sbsar") &&
                FileExists(PathWithoutExtension(file) + ".sbsar"))
            {
                return true;
            }
        }
    }
    return false;
}

bool IsSwitchedOn(const KivProperty* property)
{
    return property != nullptr && property->GetBool();
}

} // namespace

CToolsMenu::CToolsMenu(MainWindow& window, const SToolTargets& targets)
    : QObject(&window), m_rWindow(window), m_sTargets(targets)
{
    CreateActions();
}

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
    m_vNeedModel.push_back(m_pwForceMenu->menuAction());
    connect(m_pwForceMenu, &QMenu::aboutToShow, this, &CToolsMenu::FillForceMenu);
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

void CToolsMenu::FillForceMenu()
{
    m_pwForceMenu->clear();
    for (int type = 0; type < c_iForceTypeCount; ++type)
    {
        if (type == FT_MESH)
        {
            continue;
        }
        QAction* action =
            m_pwForceMenu->addAction(ForceIcon(m_rWindow, type), tr(GetForceTypeName(type)));
        connect(action, &QAction::triggered, this, [this, type] { AddForce(type); });
    }

    m_pwForceMenu->addSeparator();
    QAction* plainMesh =
        m_pwForceMenu->addAction(ForceIcon(m_rWindow, FT_MESH), tr("Mesh (no mesh chosen)"));
    connect(plainMesh, &QAction::triggered, this, [this] { AddForce(FT_MESH); });
    const CTreeWindow* window = ActiveWindow();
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
            ForceIcon(m_rWindow, FT_MESH),
            tr("Mesh: %1").arg(QString::fromStdString(meshes[index].m_strName)));
        connect(action, &QAction::triggered, this, [this, code] { AddForce(code); });
    }
}

CTreeWindow* CToolsMenu::ActiveWindow() const
{
    return m_rWindow.GetActiveTreeWindow();
}

void CToolsMenu::UpdateActions(CTreeWindow* window)
{
    for (QAction* action : m_vNeedModel)
    {
        action->setEnabled(window != nullptr);
    }
    m_pComputing->setChecked(window != nullptr && !window->GetModel().IsComputeDisabled());
}

void CToolsMenu::OfferOcclusionOnLoad(CTreeWindow& window)
{
    const CStartNode* root = window.GetModel().GetRootNode();
    if (root == nullptr || !root->WantsOcclusionOnLoad())
    {
        return;
    }
    // The bake draws, so it waits until the window's view exists.
    CTreeWindow* const opened = &window;
    QTimer::singleShot(0, this,
                       [this, opened]
                       {
                           const auto windows = m_rWindow.GetTreeWindows();
                           if (std::ranges::find(windows, opened) != windows.end() &&
                               ActiveWindow() == opened)
                           {
                               ComputeOcclusion();
                           }
                       });
}

void CToolsMenu::RunGrowthWizard()
{
    if (CTreeWindow* window = ActiveWindow())
    {
        window->GetModel().RunGrowthWizard();
        m_rWindow.RequestRedraw();
    }
}

void CToolsMenu::ShowOcclusionDialog()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    CTreeModel& model = window->GetModel();
    CGenerator* const tree = model.GetTreeGenerator();
    KivProperty* const onLoad = tree != nullptr ? tree->FindProperty(c_szComputeOnLoad) : nullptr;
    const KivProperty* const embed =
        tree != nullptr ? tree->FindProperty(c_szEmbedGeometry) : nullptr;

    COcclusionDialog dialog(&m_rWindow);
    dialog.Load(model.GetAoSettings(), IsSwitchedOn(onLoad), !IsSwitchedOn(embed));
    dialog.exec();
    const EOcclusionChoice choice = dialog.GetChoice();
    if (choice == EOcclusionChoice::Cancel)
    {
        return;
    }

    model.GetAoSettings() = dialog.Store();
    if (onLoad != nullptr && onLoad->GetBool() != dialog.GetComputeOnLoad())
    {
        m_rWindow.AddUndoStep(tree, "ambient occlusion settings");
        onLoad->SetBool(dialog.GetComputeOnLoad());
    }
    if (choice == EOcclusionChoice::Compute)
    {
        ComputeOcclusion();
    }
    else
    {
        ClearOcclusion();
    }
}

void CToolsMenu::ComputeOcclusion()
{
    if (CTreeWindow* window = ActiveWindow())
    {
        ComputeAmbientOcclusion(window->GetModel());
        m_rWindow.RequestRedraw();
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::ClearOcclusion()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr || window->GetModel().GetRootNode() == nullptr)
    {
        return;
    }
    m_rWindow.AddUndoStep(window->GetModel().GetRootNode(), "clear ambient occlusion");
    ClearAmbientOcclusion(window->GetModel());
    m_rWindow.UpdateActions();
}

void CToolsMenu::ShowSceneScaleDialog()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    CSceneScaleDialog dialog(&m_rWindow);
    if (dialog.exec() == QDialog::Accepted)
    {
        window->ScaleScene(dialog.GetFactor());
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::ShowMeshAssetDialog()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    CTreeModel& model = window->GetModel();
    CMeshAssetDialog dialog(&m_rWindow, model.GetAssets().GetMeshNames());
    if (dialog.exec() != QDialog::Accepted)
    {
        return;
    }
    const int index = CreateMeshAsset(model, dialog.GetRequest());
    if (index < 0)
    {
        return;
    }
    const AssetNames meshes = model.GetAssets().GetMeshNames();
    if (static_cast<size_t>(index) < meshes.size())
    {
        m_rWindow.ShowAssetInPane(int(EAssetKind::Mesh), meshes[static_cast<size_t>(index)].m_iId);
    }
    if (dialog.GetAddForce())
    {
        window->AddForce(CModelHost::c_iFirstMeshForceCode + index);
    }
    m_rWindow.RefreshAssetPanes();
    m_rWindow.RequestRedraw();
    m_rWindow.UpdateActions();
}

void CToolsMenu::MakeCollection()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    if (CreateMeshAsset(window->GetModel(), {.m_strName = "Collection", .m_bCollection = true}) >=
        0)
    {
        m_rWindow.RefreshAssetPanes();
        m_rWindow.RequestRedraw();
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::AddForce(int code)
{
    if (CTreeWindow* window = ActiveWindow())
    {
        window->AddForce(code);
        m_rWindow.RequestRedrawAll(true);
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::AddCollisionSphere()
{
    if (CTreeWindow* window = ActiveWindow())
    {
        window->SlotAddCollisionSphere();
        m_rWindow.RequestRedrawAll(true);
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::AddCollisionCapsule()
{
    if (CTreeWindow* window = ActiveWindow())
    {
        window->SlotAddCollisionCapsule();
        m_rWindow.RequestRedrawAll(true);
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::GenerateCollisionPrimitives()
{
    if (CTreeWindow* window = ActiveWindow())
    {
        window->GenerateCollisionPrimitives(&m_rWindow);
        m_rWindow.RequestRedrawAll(true);
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::SelectCollisionObjects()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    CTreeModel& model = window->GetModel();
    model.SetAllSelected(false, true);
    for (CCollisionObject* object : model.GetCollisionObjects())
    {
        object->SetSelected(true);
    }
    m_rWindow.SelectionChanged();
    m_rWindow.RequestRedrawAll(true);
}

void CToolsMenu::ToggleCollisionObjectVisibility()
{
    if (CTreeWindow* window = ActiveWindow())
    {
        ::ToggleCollisionObjectVisibility(window->GetModel());
        m_rWindow.RequestRedrawAll(true);
    }
}

void CToolsMenu::MoveGenerators(EGeneratorMove move)
{
    CTreeWindow* window = ActiveWindow();
    CGenerationEditor* editor = m_sTargets.m_pwEditorDock != nullptr
                                    ? m_sTargets.m_pwEditorDock->GetGenerationEditor()
                                    : nullptr;
    if (window == nullptr || editor == nullptr)
    {
        return;
    }
    // The levels and the order of the generators are stored with them.
    CTreeModel::Generators selected;
    window->GetModel().GetSelectedGenerators(selected);
    for (CGenerator* generator : selected)
    {
        m_rWindow.AddUndoStep(generator, "move generator");
    }
    switch (move)
    {
    case EGeneratorMove::Up:
        editor->SlotMoveUp();
        break;
    case EGeneratorMove::Down:
        editor->SlotMoveDown();
        break;
    case EGeneratorMove::Left:
        editor->SlotMoveLeft();
        break;
    case EGeneratorMove::Right:
        editor->SlotMoveRight();
        break;
    }
    editor->Rebuild();
    window->GetModel().RequestRegeneration();
    m_rWindow.RequestRedrawAll(true);
    m_rWindow.UpdateActions();
}

void CToolsMenu::ToggleComputing()
{
    if (CTreeWindow* window = ActiveWindow())
    {
        window->GetModel().ToggleComputeDisabled();
        m_rWindow.RequestRedraw();
    }
    m_rWindow.UpdateActions();
}

void CToolsMenu::ShowStatistics()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    const CTreeModel& model = window->GetModel();
    const std::string text = FormatStatistics(model.GetStatistics(), model.GetSelectedStatistics());
    QMessageBox box(QMessageBox::Information, tr("Statistics"), QString::fromStdString(text),
                    QMessageBox::Ok, &m_rWindow);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void CToolsMenu::SwitchToSubstances()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    CAssets& assets = window->GetModel().GetAssets();
    if (!HasSubstanceBeside(assets))
    {
        KivPrintf("<warning>No material has a procedural texture (.sbsar) beside its diffuse or "
                  "detail texture.\n");
        return;
    }
    m_rWindow.AddUndoStep(&assets, "switch to substances");
    assets.SwitchToSubstances(nullptr);
    m_rWindow.RefreshMaterialPane();
    m_rWindow.UpdateActions();
}

void CToolsMenu::RenameSelected()
{
    CTreeWindow* window = ActiveWindow();
    if (window == nullptr)
    {
        return;
    }
    CTreeModel& model = window->GetModel();
    const std::vector<KivBase*> objects = CollectRenamable(model);
    if (objects.empty())
    {
        KivPrintf("<warning>Select a generator, a force or a collision object to rename.\n");
        return;
    }
    bool accepted = false;
    const QString name = QInputDialog::getText(
        &m_rWindow, tr("Rename Selected"),
        objects.size() > 1 ? tr("New name (multiple selected)") : tr("New name"), QLineEdit::Normal,
        QString::fromStdString(objects.front()->GetName()), &accepted);
    if (accepted && RenameSelection(model, name.trimmed().toStdString()) > 0)
    {
        m_rWindow.UpdateActions();
    }
}

void CToolsMenu::ImportMaterial()
{
    if (ActiveWindow() != nullptr && m_sTargets.m_pwMaterials != nullptr)
    {
        m_sTargets.m_pwMaterials->show();
        m_sTargets.m_pwMaterials->raise();
        m_sTargets.m_pwMaterials->AddSpecial();
    }
}

void CToolsMenu::ImportMesh()
{
    if (ActiveWindow() != nullptr && m_sTargets.m_pwMeshes != nullptr)
    {
        m_sTargets.m_pwMeshes->show();
        m_sTargets.m_pwMeshes->raise();
        m_sTargets.m_pwMeshes->AddSpecial();
    }
}
