/*
 * Answers the asset panes' questions with modal Qt dialogs and keeps the pointer that decides
 * which host the panes talk to. Panes call Get() at the moment of each request, so an Install()
 * takes effect with the next one. The pointer is not owned here.
 */
#include "asset_panes/AssetPaneHost.h"

#include "asset_panes/MeshWizardDialog.h"
#include "assets/Assets.h"
#include "gl/KivTexture.h"
#include "model/TreeModel.h"

#include <QFileDialog>
#include <QInputDialog>

namespace
{

CAssetPaneHost* s_pInstalled = nullptr;

} // namespace

CAssetPaneHost& CAssetPaneHost::Get()
{
    // Lives until the program ends, so the reference stays valid after a host is installed or
    // taken away.
    static CAssetPaneHost defaults;
    return s_pInstalled != nullptr ? *s_pInstalled : defaults;
}

void CAssetPaneHost::Install(CAssetPaneHost* host)
{
    s_pInstalled = host;
}

QStringList CAssetPaneHost::AskOpenFileNames(QWidget* parent, const QString& title,
                                             const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

QString CAssetPaneHost::AskOpenFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& startFolder)
{
    return QFileDialog::getOpenFileName(parent, title, startFolder, filter);
}

QString CAssetPaneHost::AskSaveFileName(QWidget* parent, const QString& title,
                                        const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

QString CAssetPaneHost::AskText(QWidget* parent, const QString& title, const QString& label)
{
    return QInputDialog::getText(parent, title, label);
}

std::optional<EMeshRole> CAssetPaneHost::AskMeshRole(QWidget* /*parent*/)
{
    // The tests below run in order and the first match wins: force mesh, then zone, then model
    // mesh. With none of them set, the result is JustAdd, which differs from the empty result of a
    // cancel.
    CMeshWizardDialog wizard;
    if (wizard.exec() != QDialog::Accepted)
    {
        return std::nullopt;
    }
    if (wizard.IsAddAsForceMesh())
    {
        return EMeshRole::ClingForce;
    }
    if (wizard.IsAddAsZone())
    {
        return EMeshRole::Zone;
    }
    return wizard.IsAddAsModelMesh() ? EMeshRole::ModelMesh : EMeshRole::JustAdd;
}

void CAssetPaneHost::ReloadTextureFile(CTreeModel* model, const std::string& fileName)
{
    if (model != nullptr)
    {
        model->GetAssets().ReloadTextureFile(fileName);
    }
    KivTexture::PurgeCache(false);
}
