// What the entries of the Tools menu do.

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
#include <QMessageBox>
#include <QTimer>

namespace
{

constexpr const char* c_szComputeOnLoad = "File:Compute AO on load";
constexpr const char* c_szEmbedGeometry = "File:Embed geometry";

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
    if (!CheckSelectedGeometry(model))
    {
        return;
    }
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
