#pragma once

#include "asset_panes/AssetPaneHost.h"
#include "property_editors/PropertyEditorHost.h"

class MainWindow;

/// What the property bar and the asset panes ask of the program, answered by the main window:
/// the active model, help, the sample trees, the pages in the browser and the asset panes. It
/// registers itself with both while it lives.
class CDockHost : public CPropertyEditorHost, public CAssetPaneHost
{
public:
    explicit CDockHost(MainWindow& window);
    ~CDockHost() override;

    // ---- CPropertyEditorHost
    CTreeModel* GetActiveModel() override;
    void ShowPropertyGroupHelp(const KivPropertyContainer* container,
                               const std::string& title) override;
    void ShowHelpTopic(const std::string& topic) override;
    void OpenSampleTree() override;
    void OpenStorePage() override;
    void OpenVideoTutorials() override;
    void ShowPreferences(int page) override;
    void ShowAssetInPane(int kind, int id) override;
    bool IsSmoothScrolling() const override;

    // ---- CAssetPaneHost
    QStringList AskOpenFileNames(QWidget* parent, const QString& title,
                                 const QString& filter) override;
    QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                            const QString& startFolder) override;
    QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter) override;
    void RefreshAssetPanes() override;
    void ReloadTextureFile(CTreeModel* model, const std::string& fileName) override;
    void GotoColorSet(int colorSetId) override;
    CForceObject* AddMeshForce(int meshIndex) override;
    bool LinkInGenerationEditor(CGenerator& parent, CGenerator& child) override;
    void SendMouseRelease() override;

private:
    MainWindow& m_rWindow;
};
