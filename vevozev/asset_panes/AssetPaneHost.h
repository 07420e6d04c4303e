#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

enum class EMeshRole : int;
class CForceObject;
class CGenerator;
class CTreeModel;
class QWidget;

/// What the asset panes ask of the main window. The defaults ask the user with Qt's own dialogs
/// and leave the rest undone, as a program with the panes and no main window would.
class CAssetPaneHost
{
public:
    virtual ~CAssetPaneHost() = default;

    /// The installed host, or one that keeps the defaults.
    static CAssetPaneHost& Get();

    /// Null puts the defaults back. The host must outlive its installation.
    static void Install(CAssetPaneHost* host);

    // ---- Questions to the user. An empty answer is a cancel.

    virtual QStringList AskOpenFileNames(QWidget* parent, const QString& title,
                                         const QString& filter);
    virtual QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& startFolder);
    virtual QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter);
    virtual QString AskText(QWidget* parent, const QString& title, const QString& label);

    /// Runs the mesh wizard; the role chosen, or nothing when cancelled.
    virtual std::optional<EMeshRole> AskMeshRole(QWidget* parent);

    // ---- The main window

    /// Every asset pane takes the active model again.
    virtual void RefreshAssetPanes() {}

    /// Every layer of every open model that was read from the file reads it again. The default
    /// knows only the model of the pane that asks.
    virtual void ReloadTextureFile(CTreeModel* model, const std::string& fileName);

    /// Shows the pane of the kind with that asset current.
    virtual void ShowAssetInPane(int /*kind*/, int /*id*/) {}

    /// Raises the colour-set pane on that set.
    virtual void GotoColorSet(int /*colorSetId*/) {}

    /// The mesh force of the active tree window on the mesh at that index of its library, as the
    /// window's force menu makes it. Null when there is no tree window.
    virtual CForceObject* AddMeshForce(int /*meshIndex*/) { return nullptr; }

    /// Links the generator under the tree's root in the generation editor, with its undo step.
    /// False when the window has no editor, and the caller links it itself.
    virtual bool LinkInGenerationEditor(CGenerator& /*parent*/, CGenerator& /*child*/)
    {
        return false;
    }

    /// The mouse button is up, for widgets that missed its release during a modal dialog.
    virtual void SendMouseRelease() {}
};
