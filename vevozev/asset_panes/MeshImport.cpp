// Mesh files that become mesh assets: from the file dialog or a drop, with the wizard that turns
// a new mesh into a force or a zone.

#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "asset_panes/MeshPane.h"
#include "asset_panes/MeshWizardDialog.h"
#include "asset_panes/OpenGLPreview.h"
#include "assets/Assets.h"
#include "core/KivPaths.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"
#include "zone/ZoneNode.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace
{

/// The model's node template of zones.
constexpr unsigned c_uiZoneTemplate = 3;

} // namespace

void CAssetMeshPane::AddSpecial()
{
    GetAddSpecialButton().setDown(false);
    if (GetAssets() == nullptr)
    {
        return;
    }
    const QStringList files =
        CAssetPaneHost::Get().AskOpenFileNames(this, tr("Open Mesh"), c_szMeshFileFilter);
    const int countBefore = GetAssetCount();
    const int added = AddMeshFiles(files, true);
    if (added < 0)
    {
        return;
    }
    show();
    raise();
    // Only a single new mesh goes on to the wizard; refused paths are not counted.
    if (m_bOfferWizard && GetAssetCount() == countBefore + 1)
    {
        RunWizard(added);
        m_bOfferWizard = true;
    }
}

int CAssetMeshPane::AddMeshFiles(const QStringList& files, bool undoPerFile)
{
    int last = -1;
    for (const QString& file : files)
    {
        const std::string path = file.toStdString();
        if (path.empty() || !IsValidAssetFilename(path))
        {
            continue;
        }
        if (undoPerFile || last < 0)
        {
            RecordUndo(GetAssetKindTexts(EAssetKind::Mesh).m_szAddUndo);
        }
        last = AddRecord(AssetNameOfPath(path));
        SMeshAsset& mesh = GetRecords()[last];
        mesh.Lods[0].Filename = path;
        GetAssets()->LoadMesh(mesh);
    }
    if (last >= 0)
    {
        FinishAdding(last);
    }
    return last;
}

void CAssetMeshPane::RunWizard(int meshIndex)
{
    const std::optional<EMeshRole> role = CAssetPaneHost::Get().AskMeshRole(this);
    if (!role || *role == EMeshRole::JustAdd)
    {
        return;
    }
    CTreeModel& model = *GetTreeModel();
    const int meshId = GetAssetId(meshIndex);
    if (*role != EMeshRole::Zone)
    {
        CForceObject* force = CAssetPaneHost::Get().AddMeshForce(meshIndex);
        if (force != nullptr)
        {
            *role == EMeshRole::ClingForce ? force->SetGuideMeshPreset()
                                           : force->SetSceneMeshPreset();
        }
        return;
    }

    auto* zone = dynamic_cast<CZoneNode*>(model.GetNodeTemplate(c_uiZoneTemplate));
    CGenerator* root = model.GetTreeGenerator();
    if (zone == nullptr || root == nullptr)
    {
        return;
    }
    // Only the link is recorded: undoing the wizard unlinks the zone and keeps its generator.
    CGenerator* generator = CreateGenerator(&model, zone);
    generator->SetLevel(1);
    generator->SetSelected(true);
    CAssetPaneHost::Get().LinkInGenerationEditor(*root, *generator);

    // Zones name their mesh by id, which no removal or other model changes.
    CZoneNode::AssignMeshToGenerator(meshId, *generator);
    generator->MarkNodesDirty();
    model.RequestCompute();
}

void CAssetMeshPane::dragEnterEvent(QDragEnterEvent* event)
{
    if (GetAssets() != nullptr && AreFilesOfFilter(event->mimeData()->urls(), c_szMeshFileFilter))
    {
        event->acceptProposedAction();
    }
}

void CAssetMeshPane::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    SMeshAsset* mesh = GetCurrent();
    if (GetAssets() == nullptr || urls.isEmpty())
    {
        event->acceptProposedAction();
        return;
    }

    // The widget under the mouse cursor at the moment of the drop decides.
    QWidget* target = QApplication::widgetAt(QCursor::pos());
    int lod = -1;
    for (int level = 0; level < SMesh::c_iLodCount; ++level)
    {
        if (target == m_apwFilenames[level])
        {
            lod = level;
        }
    }
    if (target != nullptr && (target == m_pwPreview || m_pwPreview->isAncestorOf(target)))
    {
        lod = GetShownLod();
    }

    if (lod >= 0 && mesh != nullptr)
    {
        const std::string path = urls.front().toLocalFile().toStdString();
        if (!mesh->Embedded && !path.empty() && IsValidAssetFilename(path))
        {
            m_apwFilenames[lod]->setText(QString::fromStdString(path));
            emit m_apwFilenames[lod]->editingFinished();
        }
    }
    else
    {
        QStringList files;
        for (const QUrl& url : urls)
        {
            files.push_back(url.toLocalFile());
        }
        AddMeshFiles(files, false);
    }
    event->acceptProposedAction();
    KivSysApp::Get().RequestRedraw();
}
