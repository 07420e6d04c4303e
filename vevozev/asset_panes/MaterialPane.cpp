/*
 * Runs the material editor: it assembles the pane, adds and removes records in the asset library,
 * and decides what a drag or drop does. Edits pass through one of two helpers that act on the
 * current material: Edit records an undo step and asks for a batch rebuild, while Switch only
 * marks the document as edited and redraws. Files from the dialog and from drops meet in
 * AddFromFiles, which adds the materials first and asks for their textures once at the end. The
 * builders create the widgets that the load and clear methods use, so they have to run first.
 */
#include "asset_panes/MaterialPane.h"

#include "asset_panes/AssetBarImages.h"
#include "asset_panes/AssetDragData.h"
#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "asset_panes/OpenGLPreview.h"
#include "asset_panes/OpenGLPushButton.h"
#include "asset_panes/OptimalMeshDialog.h"
#include "assets/Assets.h"
#include "core/KivPaths.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "property_editors/PropertyContainerWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QUrl>

CAssetMaterialPane::CAssetMaterialPane(QWidget* parent) : TAssetPane(EAssetKind::Material, parent)
{
    setObjectName("AssetMaterialPane");
    resize(403, 587);
    GetDragButton().setToolTip(
        tr("Drag this material and drop it on the model or a generator to use it"));
    GetNameCombo().setToolTip(tr("Select a material to edit.\nMaterials are applied to geometry "
                                 "by dragging/dropping\nor selecting them from material "
                                 "properties."));
    GetAddSpecialButton().setToolTip(
        tr("Broswe for a material and add it the list automatically."));
    // findChild gives null for an unknown name, so the base pane must already have created a push
    // button with exactly this object name.
    findChild<QPushButton*>("m_pwAddRemove")->setToolTip(tr("Manage the materials."));

    GetContentLayout().addWidget(BuildColorSetRow());
    GetContentLayout().addWidget(BuildLayerButtons());
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(BuildLayerGroup());
    // Made without a parent; the splitter takes ownership when the widget is added to it.
    m_pwProperties = new CPropertyContainerWidget(nullptr);
    m_pwProperties->setObjectName("m_pwSubstanceProperties");
    m_pwProperties->hide();
    splitter->addWidget(m_pwProperties);
    GetContentLayout().addWidget(splitter, 1);
    GetContentLayout().addWidget(BuildSettings());

    // Comes after the builders because LoadControls and ClearControls use the layer buttons, the
    // preview and the settings widgets that they create.
    Refresh();
    m_pMeshDialog = new COptimalMeshDialog(this);
}

std::vector<SMaterial>& CAssetMaterialPane::GetRecords() const
{
    return GetAssets()->GetMaterials();
}

int CAssetMaterialPane::AddRecord(const std::string& name)
{
    return GetAssets()->AddMaterial(name);
}

void CAssetMaterialPane::RemoveRecord(int index)
{
    GetAssets()->RemoveMaterial(index);
}

void CAssetMaterialPane::NotifyModel()
{
    GetTreeModel()->OnMaterialsChanged();
}

void CAssetMaterialPane::SetClipboard(const SMaterial& material)
{
    SetClipboardRecord(material);
    Refresh();
}

void CAssetMaterialPane::AfterPaste(SMaterial& target)
{
    // The copy may come from another model, whose colour sets this one does not have.
    target.DropDisplacement();
    // The lookup answers with a record whose ID differs when this library has no such colour set.
    // The material then falls back to 0, which the colour set list shows as None.
    if (GetAssets()->GetColorSet(target.ColorID).ID != target.ColorID)
    {
        target.ColorID = 0;
    }
}

void CAssetMaterialPane::LoadControls()
{
    const SMaterial& material = *GetCurrent();
    LoadSettings(material);
    LoadLayerControls(material);
    m_pwProperties->SetPlugins({}, false);
    m_pwProperties->hide();
}

void CAssetMaterialPane::UpdatePreview()
{
    m_pwPreview->update();
    Refresh();
}

void CAssetMaterialPane::UpdateProperties(bool rebuild)
{
    // A rebuild is done even while the container is hidden, but a mere relayout is skipped then.
    if (rebuild)
    {
        m_pwProperties->Rebuild();
    }
    else if (m_pwProperties->isVisible())
    {
        m_pwProperties->Relayout();
    }
}

void CAssetMaterialPane::ClearProperties()
{
    m_pwProperties->SetPlugins({}, true);
}

void CAssetMaterialPane::ClearControls()
{
    m_pwPreview->ShowTexture(nullptr, -1, 0, EChannelView::ColorAndAlpha);
    for (COpenGLPushButton* button : m_apwLayerButtons)
    {
        button->SetTexture(nullptr, -1, 0, EChannelView::ColorAndAlpha, false);
    }
    m_pwCompilerGroupBox->setEnabled(false);
}

void CAssetMaterialPane::Edit(const char* undo, const std::function<void(SMaterial&)>& change)
{
    SMaterial* material = GetCurrent();
    // Setting a check box from code emits the same signal as a click, so without the refresh test,
    // loading a material could come back here as an edit with an undo step of its own.
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    RecordUndo(undo);
    change(*material);
    Refresh();
    GetTreeModel()->RequestBatchRebuild();
    KivSysApp::Get().RequestRedraw();
}

void CAssetMaterialPane::Switch(const std::function<void(SMaterial&)>& change)
{
    SMaterial* material = GetCurrent();
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    // Unlike Edit, this asks for no batch rebuild, so it suits only values that are read at
    // drawing time.
    MarkEditedWithoutUndo();
    change(*material);
    Refresh();
    KivSysApp::Get().RequestRedraw();
}

void CAssetMaterialPane::AddSpecial()
{
    GetAddSpecialButton().setDown(false);
    if (GetAssets() == nullptr)
    {
        return;
    }
    if (AddFromFiles(CAssetPaneHost::Get().AskOpenFileNames(
                         this, tr("Open Texture"), QString::fromStdString(GetImageFileFilter())),
                     true, false))
    {
        show();
        raise();
    }
}

bool CAssetMaterialPane::AddFromFiles(const QStringList& files, bool withCompanions,
                                      bool oneUndoStep)
{
    int last = -1;
    for (const QString& file : files)
    {
        const std::string path = file.toStdString();
        if (path.empty() || !IsValidAssetFilename(path))
        {
            continue;
        }
        // With oneUndoStep, a step is recorded only until a first material has been added. Three
        // usable files dropped together give one step, while three files picked in the dialog give
        // three. Skipped files record nothing.
        if (last < 0 || !oneUndoStep)
        {
            RecordUndo(GetAssetKindTexts(EAssetKind::Material).m_szAddUndo);
        }
        if (withCompanions)
        {
            // A new material always comes last.
            if (GetAssets()->AddMaterialFromTexture(path, -1, true) != -1)
            {
                last = GetAssetCount() - 1;
            }
        }
        else
        {
            last = AddRecord(AssetNameOfPath(path));
            // The returned index is used directly on the records, so AddRecord has to give the
            // position of the new material.
            GetRecords()[last].SetLayerFile(LAYER_DIFFUSE, path);
        }
    }
    if (last >= 0)
    {
        // Each layer stays untextured until the library is asked to load it.
        GetAssets()->RequestTextureRefresh();
        FinishAdding(last);
    }
    return last >= 0;
}

void CAssetMaterialPane::dragEnterEvent(QDragEnterEvent* event)
{
    if (GetAssets() == nullptr)
    {
        return;
    }
    const QMimeData& mime = *event->mimeData();
    const bool isColorSet = mime.hasFormat(GetAssetKindTexts(EAssetKind::ColorSet).m_szDragFormat);
    // A colour set needs a material to receive it, so it is refused while the list is empty. Image
    // files are welcome even then, because they can create the first material.
    if ((isColorSet && GetAssetCount() > 0) ||
        (!isColorSet && AreFilesOfFilter(mime.urls(), GetImageFileFilter())))
    {
        event->acceptProposedAction();
    }
}

void CAssetMaterialPane::dropEvent(QDropEvent* event)
{
    const QMimeData& mime = *event->mimeData();
    const std::optional<SAssetDragData> asset = ReadAssetDrag(mime);
    if (GetAssets() == nullptr)
    {
        return;
    }
    if (asset && asset->m_eKind == EAssetKind::ColorSet)
    {
        DropColorSet(asset->m_iId);
    }
    else if (mime.hasUrls())
    {
        // The widget under the mouse cursor at the moment of the drop decides.
        QWidget* target = QApplication::widgetAt(QCursor::pos());
        int layer = -1;
        for (int index = 0; index < NUM_TEXTURE_LAYERS; ++index)
        {
            // The widget found may be a child of the button, so ancestors are tested as well.
            if (target != nullptr && (target == m_apwLayerButtons[index] ||
                                      m_apwLayerButtons[index]->isAncestorOf(target)))
            {
                layer = index;
            }
        }
        // The preview shows the selected layer, so a drop on it counts as a drop on that layer.
        if (target != nullptr && (target == m_pwPreview || m_pwPreview->isAncestorOf(target)))
        {
            layer = m_iCurrentLayer;
        }
        const std::string first = mime.urls().front().toLocalFile().toStdString();
        // Only the first file can go to a layer. If no layer was hit, no material is current, or
        // the layer refuses the file, all the dropped files become new materials instead. The null
        // test stands before DropOnLayer, so that is called only with a current material.
        if (layer < 0 || GetCurrent() == nullptr || !DropOnLayer(layer, first))
        {
            QStringList files;
            for (const QUrl& url : mime.urls())
            {
                // A URL that is not a local file gives an empty path here, which AddFromFiles
                // skips.
                files.push_back(url.toLocalFile());
            }
            AddFromFiles(files, false, true);
        }
    }
    event->acceptProposedAction();
    KivSysApp::Get().RequestRedraw();
}
