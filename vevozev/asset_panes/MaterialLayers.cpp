// The texture layers of the material pane: the layer buttons, the file of the current layer, its
// preview and channel view, and Generate Mesh.

#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/MaterialPane.h"
#include "asset_panes/OpenGLPreview.h"
#include "asset_panes/OpenGLPushButton.h"
#include "asset_panes/OptimalMeshDialog.h"
#include "assets/Assets.h"
#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace
{

/// Room for the thumbnail and two lines of the buttons' 7-point text.
constexpr int c_iLayerButtonHeight = 60;

// How one texture layer appears in the pane: its button, the title of the group and the channels
// that its preview shows at first.
struct SLayerLook
{
    const char* m_szButtonName;
    const char* m_szButtonText;
    const char* m_szTitle;
    EChannelView m_eView;
    const char* m_szTip;
};

// Indexed by layer number, so the entries must follow the order of the LAYER_ constants. Layers
// whose alpha serves as opacity or as a blend show it; the normal and specular maps show colour
// only, since their alpha holds other data such as height or transmission.
constexpr SLayerLook c_asLayers[NUM_TEXTURE_LAYERS] = {
    {"m_pwDiffuseTex", "Diffuse", "Diffuse", EChannelView::ColorAndAlpha,
     "Diffuse map.  The alpha channel is used as an opacity map if it exists."},
    {"m_pwNormalTex", "Normal\nHeight", "Normal/Height", EChannelView::ColorOnly,
     "Normal map.  The alpha channel is treated as a height map for displacement and as a bump "
     "map in exported meshes."},
    {"m_pwSpecularTex", "Specular\nTrans", "Specular/Transmission", EChannelView::ColorOnly,
     "Specular map.  The alpha channel is treated as a light transmission mask (e.g., mask off "
     "the light scattering effect)."},
    {"m_pwDetailTex", "Detail", "Detail", EChannelView::ColorAndAlpha,
     "Detail map.  This map can be overlayed on geometry that has a second uv set.  The alpha "
     "channel controls the blend between the deatil and diffuse maps."},
    {"m_pwDetailNormalTex", "Detail\nNormal", "Detail normal", EChannelView::ColorOnly,
     "Normal map associated with the detail map."},
};

/// Moves a companion layer along with its source, unless the user chose another file for it.
bool FollowSource(SMaterial& material, int layer, const char* suffix, const std::string& oldSource,
                  const std::string& newSource)
{
    const std::string& current = material.Layers[layer].Filename;
    const std::string candidate = CompanionPathOf(newSource, suffix);
    // The layer moves only if it is empty or still holds exactly the companion path of the old
    // source, and only if the new companion exists on disk. In any other case it keeps its file
    // and the result is false, which lets the caller try another suffix.
    if ((current.empty() || current == CompanionPathOf(oldSource, suffix)) && FileExists(candidate))
    {
        material.SetLayerFile(layer, candidate);
        return true;
    }
    return false;
}

} // namespace

QWidget* CAssetMaterialPane::BuildLayerButtons()
{
    auto* group = new QGroupBox(tr("Textures"));
    group->setObjectName("m_pwTexturesGroup");
    // As high as its buttons need, so their two lines of text are never cut.
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(3, 3, 3, 0);
    // Keeps exactly one layer button checked. A click on another button therefore emits toggled
    // twice, off for the old layer and on for the new one.
    auto* exclusive = new QButtonGroup(group);
    QFont small = font();
    small.setPointSize(7);
    for (int layer = 0; layer < NUM_TEXTURE_LAYERS; ++layer)
    {
        auto* button = new COpenGLPushButton(tr(c_asLayers[layer].m_szButtonText));
        button->setProperty("layerName", c_asLayers[layer].m_szButtonName);
        button->setCheckable(true);
        button->setFont(small);
        button->PutTextBelowThumbnail();
        button->setFixedHeight(c_iLayerButtonHeight);
        button->setToolTip(tr(c_asLayers[layer].m_szTip));
        exclusive->addButton(button, layer);
        row->addWidget(button);
        m_apwLayerButtons[layer] = button;
    }
    // Checked before the signals are connected, so building the pane does not run
    // LayerButtonToggled, which could open a file dialog.
    m_apwLayerButtons[LAYER_DIFFUSE]->setChecked(true);
    for (int layer = 0; layer < NUM_TEXTURE_LAYERS; ++layer)
    {
        // The layer is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(m_apwLayerButtons[layer], &QPushButton::toggled, this,
                [this, layer](bool on) { LayerButtonToggled(layer, on); });
    }
    return group;
}

QWidget* CAssetMaterialPane::BuildLayerGroup()
{
    m_pwPreviewGroupBox = new QGroupBox;
    m_pwPreviewGroupBox->setObjectName("m_pwPreviewGroupBox");
    m_pwFilename = new QLineEdit;
    m_pwFilename->setObjectName("m_pwFilename");
    m_pwFilename->setMaximumHeight(21);
    m_pwBrowse = new QPushButton("...");
    m_pwBrowse->setObjectName("m_pwBrowse");
    m_pwBrowse->setMinimumSize(21, 23);
    m_pwBrowse->setMaximumSize(25, 23);
    m_pwBrowse->setStyleSheet("min-width:19px;");
    m_pwReload = new QPushButton;
    m_pwReload->setObjectName("m_pwReload");
    m_pwReload->setFixedSize(25, 23);
    m_pwReload->setIcon(QIcon(":/ASSET_RELOAD"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pwFilename, 1);
    fileRow->addWidget(m_pwBrowse);
    fileRow->addWidget(m_pwReload);

    m_pwPreview = new COpenGLPreview;
    m_pwPreview->setObjectName("m_pwPreview");
    m_pwPreview->setMinimumSize(100, 100);
    m_pwPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_pwEnabled = new QCheckBox(tr("Enabled"));
    m_pwEnabled->setObjectName("m_pwEnabled");
    // Puts the check box to the right of its text.
    m_pwEnabled->setLayoutDirection(Qt::RightToLeft);
    m_pwEnabled->setToolTip(
        tr("Enable/Disable this map in both the Tree Window and in exported meshes."));
    // The text is only a start value; LoadLayerControls replaces it with the size and channels of
    // the texture.
    m_pwDimensions = new QPushButton("0x0 RGBA");
    m_pwDimensions->setObjectName("m_pwDimensions");
    m_pwDimensions->setFlat(true);
    m_pwDimensions->setToolTip(tr("Selects which channel(s) of the map are displayed in the "
                                  "preview."));
    m_pwGenerateMesh = new QPushButton(tr(" Generate Mesh..."));
    m_pwGenerateMesh->setObjectName("m_pwGenerateMesh");
    m_pwGenerateMesh->setToolTip(
        tr("Generate a mesh based on the alpha channel of this material's diffuse map."));
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_pwEnabled);
    bottomRow->addWidget(m_pwDimensions);
    bottomRow->addStretch();
    bottomRow->addWidget(m_pwGenerateMesh);

    auto* layout = new QVBoxLayout(m_pwPreviewGroupBox);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addLayout(fileRow);
    layout->addWidget(m_pwPreview, 1);
    layout->addLayout(bottomRow);

    // This fires on Enter and when the field loses focus. ApplyFilename must therefore cope with a
    // text that has not changed.
    connect(m_pwFilename, &QLineEdit::editingFinished, this, &CAssetMaterialPane::ApplyFilename);
    connect(m_pwBrowse, &QPushButton::clicked, this, &CAssetMaterialPane::Browse);
    connect(m_pwReload, &QPushButton::clicked, this, &CAssetMaterialPane::Reload);
    connect(m_pwEnabled, &QCheckBox::toggled, this, &CAssetMaterialPane::EnableLayer);
    connect(m_pwDimensions, &QPushButton::clicked, this, &CAssetMaterialPane::ShowChannelMenu);
    connect(m_pwGenerateMesh, &QPushButton::clicked, this, &CAssetMaterialPane::GenerateMesh);
    return m_pwPreviewGroupBox;
}

void CAssetMaterialPane::LoadLayerControls(const SMaterial& material)
{
    const STextureLayer& layer = material.Layers[m_iCurrentLayer];
    m_pwPreviewGroupBox->setTitle(tr("Layer: ") + tr(c_asLayers[m_iCurrentLayer].m_szTitle));
    m_pwFilename->setText(QString::fromStdString(layer.Filename));
    m_pwEnabled->setChecked(layer.Enabled);
    // Without a loaded texture the size is not asked for and the button reads "0x0  RGB". A loaded
    // map of 1024 by 512 with alpha reads "1024x512  RGBA".
    const bool isLoaded = layer.Texture.IsValid();
    m_pwDimensions->setText(QString("%1x%2  %3")
                                .arg(isLoaded ? layer.Texture.GetWidth() : 0)
                                .arg(isLoaded ? layer.Texture.GetHeight() : 0)
                                .arg(isLoaded && layer.Texture.HasAlpha() ? "RGBA" : "RGB"));
    const STextureLayer& diffuse = material.Layers[LAYER_DIFFUSE];
    // The mesh is cut from the alpha of the diffuse map, so the button works only while that layer
    // is the current one and its texture is loaded with an alpha channel.
    m_pwGenerateMesh->setEnabled(m_iCurrentLayer == LAYER_DIFFUSE && diffuse.Texture.IsValid() &&
                                 diffuse.Texture.HasAlpha());
    // Puts the preview back to the layer's default channels, so a choice from ShowChannelMenu
    // lasts only until the controls are loaded again.
    m_pwPreview->ShowTexture(GetAssets(), material.ID, m_iCurrentLayer,
                             c_asLayers[m_iCurrentLayer].m_eView);
    // All buttons are updated and not just the current one, because a new diffuse or detail file
    // can also change its companion layers. The last argument is true for a disabled layer.
    for (int index = 0; index < NUM_TEXTURE_LAYERS; ++index)
    {
        m_apwLayerButtons[index]->SetTexture(GetAssets(), material.ID, index,
                                             c_asLayers[index].m_eView,
                                             !material.Layers[index].Enabled);
    }
}

void CAssetMaterialPane::LayerButtonToggled(int layer, bool on)
{
    // Only the button that goes on sets the layer; the off signal of its predecessor must not.
    // This comes before the refresh test so that the current layer follows the buttons even then.
    if (on)
    {
        m_iCurrentLayer = layer;
    }
    if (IsRefreshing())
    {
        return;
    }
    const SMaterial* material = GetCurrent();
    // Choosing an empty layer asks for its file at once. A layer that names a file whose texture
    // is not valid does not ask, so the name stays visible and can be corrected.
    if (on && material != nullptr && !material->Layers[layer].Texture.IsValid() &&
        !material->Layers[layer].HasFile())
    {
        Browse();
    }
    Refresh();
}

void CAssetMaterialPane::Browse()
{
    SMaterial* material = GetCurrent();
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    // The file dialog takes the mouse before the button sees its release.
    m_pwBrowse->setDown(false);
    const std::string& current = material->Layers[m_iCurrentLayer].Filename;
    const QString path = CAssetPaneHost::Get().AskOpenFileName(
        this, tr("Open Texture"), QString::fromStdString(GetImageFileFilter()),
        QString::fromStdString(FolderOfPath(current)));
    // An empty path means that the dialog was cancelled. Otherwise the path takes the same way as
    // a typed one, so companions follow, and picking the file already in use reloads it.
    // ApplyFilename looks up the current material afresh, so no pointer from before the dialog is
    // used after it.
    if (!path.isEmpty())
    {
        m_pwFilename->setText(path);
        ApplyFilename();
    }
}

// To be called once the layer has its new file. The normal map also carries the height map in its
// alpha, so a change there drops the displacement data before the tree is told that displacements
// changed.
void CAssetMaterialPane::LayerFileChanged(SMaterial& material, int layer)
{
    GetAssets()->RequestTextureRefresh();
    GetTreeModel()->OnMaterialsChanged();
    if (layer == LAYER_NORMAL)
    {
        material.DropDisplacement();
        GetTreeModel()->OnDisplacementsChanged();
    }
}

void CAssetMaterialPane::ApplyFilename()
{
    SMaterial* material = GetCurrent();
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    const std::string text = m_pwFilename->text().toStdString();
    // The old name decides below whether a companion still belongs to this layer, so it is copied
    // before anything changes.
    const std::string previous = material->Layers[m_iCurrentLayer].Filename;
    // Confirming the same name again is taken as a wish to read the file anew.
    if (text == previous)
    {
        Reload();
        return;
    }
    if (IsValidAssetFilename(text))
    {
        // Recorded before the companions move, so a single undo brings back this layer and all
        // that followed it.
        RecordUndo("load texture");
        bool normalMoved = false;
        if (m_iCurrentLayer == LAYER_DIFFUSE)
        {
            normalMoved = FollowSource(*material, LAYER_NORMAL, "_Normal.", previous, text);
            // The longer suffix is tried only if the shorter one moved nothing, so a "_Spec." file
            // wins when both exist.
            if (!FollowSource(*material, LAYER_SPECULAR, "_Spec.", previous, text))
            {
                FollowSource(*material, LAYER_SPECULAR, "_Specular.", previous, text);
            }
        }
        else if (m_iCurrentLayer == LAYER_DETAIL)
        {
            FollowSource(*material, LAYER_DETAIL_NORMAL, "_Normal.", previous, text);
        }
        material->SetLayerFile(m_iCurrentLayer, text);
        LayerFileChanged(*material, m_iCurrentLayer);
        // Only a change of the diffuse layer can set this, so the displacement is not dropped
        // twice for one edit.
        if (normalMoved)
        {
            // The height map of the branches went with the normal map.
            LayerFileChanged(*material, LAYER_NORMAL);
        }
    }
    Refresh();
    CAssetPaneHost::Get().RefreshAssetPanes();
}

// Records no undo step, since the layer keeps its file name and only the content behind it is read
// again.
void CAssetMaterialPane::Reload()
{
    SMaterial* material = GetCurrent();
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    m_pwReload->setDown(false);
    const std::string file = material->Layers[m_iCurrentLayer].Filename;
    if (!file.empty())
    {
        CAssetPaneHost::Get().ReloadTextureFile(GetTreeModel(), file);
    }
    // The file may now hold other heights, so the displacement made from the old ones has to go.
    if (m_iCurrentLayer == LAYER_NORMAL)
    {
        material->DropDisplacement();
        GetTreeModel()->OnDisplacementsChanged();
    }
    Refresh();
    CAssetPaneHost::Get().RefreshAssetPanes();
    GetTreeModel()->RequestBatchRebuild();
    KivSysApp::Get().RequestRefresh();
}

void CAssetMaterialPane::EnableLayer(bool enabled)
{
    // The lambda captures by reference, so Edit has to run it before it returns.
    Edit("texture enable",
         [&](SMaterial& material)
         {
             GetAssets()->RequestTextureRefresh();
             material.Layers[m_iCurrentLayer].Enabled = enabled;
         });
}

void CAssetMaterialPane::ShowChannelMenu()
{
    const SMaterial* material = GetCurrent();
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    QMenu menu(this);
    // The position of an entry is cast to EChannelView below, so the entries must follow the order
    // of that type.
    const char* entries[] = {"Show RGBA", "Show RGB", "Show Alpha"};
    for (int view = 0; view < 3; ++view)
    {
        menu.addAction(tr(entries[view]))->setData(view);
    }
    // exec waits for the user and gives null when the menu is dismissed. A choice alters only the
    // preview, not the material, so there is nothing to undo.
    if (const QAction* chosen =
            menu.exec(m_pwDimensions->mapToGlobal(m_pwDimensions->rect().bottomLeft())))
    {
        m_pwPreview->ShowTexture(GetAssets(), material->ID, m_iCurrentLayer,
                                 static_cast<EChannelView>(chosen->data().toInt()));
    }
}

// Sets the given layer, which need not be the current one, and leaves the current layer as it is.
// Unlike ApplyFilename it moves no companion layers. On false nothing has changed and no undo step
// exists.
bool CAssetMaterialPane::DropOnLayer(int layer, const std::string& fileName)
{
    SMaterial* material = GetCurrent();
    if (material == nullptr || fileName.empty() || !IsValidAssetFilename(fileName))
    {
        return false;
    }
    RecordUndo("load texture");
    material->SetLayerFile(layer, fileName);
    LayerFileChanged(*material, layer);
    Refresh();
    return true;
}

void CAssetMaterialPane::GenerateMesh()
{
    m_pwGenerateMesh->setDown(false);
    const SMaterial* material = GetCurrent();
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    std::vector<std::string> meshNames;
    for (const SAssetName& name : GetAssets()->GetMeshNames())
    {
        meshNames.push_back(name.m_strName);
    }
    m_pMeshDialog->SetMeshName(material->Name);
    m_pMeshDialog->SetTexture(material->Layers[LAYER_DIFFUSE].Filename);
    m_pMeshDialog->SetMeshNames(meshNames);

    // A cut that found no shape would only empty the level that it replaces.
    const bool accepted = m_pMeshDialog->exec() == QDialog::Accepted;
    // With a replace index of 2 and no shape found nothing happens, and mesh 2 keeps its content.
    // A negative index asks for a new mesh, which is added even without a shape.
    if (accepted && (m_pMeshDialog->HasResult() || m_pMeshDialog->GetReplaceIndex() < 0))
    {
        RecordUndo("add mesh");
        int target = m_pMeshDialog->GetReplaceIndex();
        // An index outside the list falls back to adding a mesh. std::ssize is signed, so the
        // comparison with an int holds no surprise for negative values.
        if (target < 0 || target >= std::ssize(GetAssets()->GetMeshes()))
        {
            target = GetAssets()->AddMesh(m_pMeshDialog->GetMeshName());
        }
        // Taken only after AddMesh, because growing the list can move its elements and leave an
        // earlier reference dangling.
        SMeshAsset& mesh = GetAssets()->GetMeshes()[target];
        // A replaced mesh may carry settings of its own, so these are reset and the new shape
        // starts like that of a fresh mesh.
        mesh.Weight = 1.0f;
        mesh.CollisionScale = 1.0f;
        mesh.FixWinding = false;
        mesh.FlipNormals = false;
        mesh.Embedded = true;
        m_pMeshDialog->CopyToMesh(mesh);
        // The mesh is loaded once the dialog has copied its result in, and the ID maps and the
        // tree follow. The panes are refreshed before the last call so that the mesh pane already
        // lists the mesh it is to show.
        GetAssets()->LoadMesh(mesh);
        GetAssets()->RebuildIdMaps();
        GetTreeModel()->OnMeshesChanged();
        CAssetPaneHost::Get().RefreshAssetPanes();
        CAssetPaneHost::Get().ShowAssetInPane(static_cast<int>(EAssetKind::Mesh), mesh.ID);
    }
    // Sent after a cancelled dialog as well, not only when a mesh was made.
    CAssetPaneHost::Get().SendMouseRelease();
}
