#include "shell/main_window/DockHost.h"

#include "asset_panes/ColorSetPane.h"
#include "assets/Assets.h"
#include "core/KivPropertyContainer.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "gl/KivTexture.h"
#include "shell/FileDialogs.h"
#include "shell/main_window/MainWindow.h"
#include "tree_window/TreeWindow.h"

#include <QCoreApplication>
#include <QMouseEvent>

CDockHost::CDockHost(MainWindow& window) : m_rWindow(window)
{
    SetPopupParent(&window);
    CAssetPaneHost::Install(this);
}

CDockHost::~CDockHost()
{
    CAssetPaneHost::Install(nullptr);
}

CTreeModel* CDockHost::GetActiveModel()
{
    CTreeWindow* const window = m_rWindow.GetActiveTreeWindow();
    return window ? &window->GetModel() : nullptr;
}

void CDockHost::ShowPropertyGroupHelp(const KivPropertyContainer* container,
                                      const std::string& title)
{
    if (container != nullptr)
    {
        m_rWindow.ShowPropertyGroupHelp(container->GetTypeName(), title);
    }
}

void CDockHost::ShowHelpTopic(const std::string& topic)
{
    m_rWindow.ShowHelpTopic(topic);
}

void CDockHost::OpenSampleTree()
{
    m_rWindow.OpenSampleTree();
}

void CDockHost::OpenStorePage()
{
    m_rWindow.OpenHelpPage(EHelpPage::Store);
}

void CDockHost::OpenVideoTutorials()
{
    m_rWindow.OpenHelpPage(EHelpPage::Videos);
}

void CDockHost::ShowPreferences(int /*page*/)
{
    // The preferences are one page.
    m_rWindow.slotPreferences();
}

void CDockHost::ShowAssetInPane(int kind, int id)
{
    m_rWindow.ShowAssetInPane(kind, id);
}

bool CDockHost::IsSmoothScrolling() const
{
    return m_rWindow.GetPreferences().m_bSmoothScrolling;
}

void CDockHost::RefreshAssetPanes()
{
    m_rWindow.RefreshAssetPanes();
}

void CDockHost::ReloadTextureFile(CTreeModel* /*model*/, const std::string& fileName)
{
    for (CTreeWindow* window : m_rWindow.GetTreeWindows())
    {
        window->MakeCurrent();
        window->GetModel().GetAssets().ReloadTextureFile(fileName);
        window->RequestRedraw();
    }
    KivTexture::PurgeCache(false);
}

void CDockHost::GotoColorSet(int colorSetId)
{
    if (auto* const pane = m_rWindow.findChild<CAssetColorSetPane*>())
    {
        pane->show();
        pane->raise();
        pane->SelectColorSet(colorSetId);
    }
}

CForceObject* CDockHost::AddMeshForce(int meshIndex)
{
    CTreeWindow* const window = m_rWindow.GetActiveTreeWindow();
    if (window == nullptr || meshIndex < 0)
    {
        return nullptr;
    }
    // The force menus number the mesh forces after the nine plain types.
    window->AddForce(9 + meshIndex);
    return window->GetModel().GetForceAddedLast();
}

bool CDockHost::LinkInGenerationEditor(CGenerator& parent, CGenerator& child)
{
    auto* const dock = m_rWindow.findChild<CGenerationEditorDockWidget*>("dockGenerationEditor");
    CGenerationEditor* const editor = dock != nullptr ? dock->GetGenerationEditor() : nullptr;
    if (editor == nullptr || editor->GetTreeModel() == nullptr)
    {
        return false;
    }
    // When the user keeps the node edits, the editor leaves the generator unlinked, and so must
    // the caller.
    editor->LinkGenerators(&parent, &child);
    editor->Rebuild();
    editor->EnsureSelectionVisible();
    return true;
}

void CDockHost::SendMouseRelease()
{
    // A modal dialog took the release of the press that opened it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_rWindow, &release);
}

// The panes' file questions remember their folder per filter, as the main window's do, and a
// first texture or mesh is looked for among the samples rather than in the working folder.
QStringList CDockHost::AskOpenFileNames(QWidget* parent, const QString& title,
                                        const QString& filter)
{
    return OpenFilesDialog(parent, title, filter, {});
}

QString CDockHost::AskOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& startFolder)
{
    return OpenFileDialog(parent, title, filter, startFolder);
}

QString CDockHost::AskSaveFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return SaveFileDialog(parent, title, filter, {});
}
