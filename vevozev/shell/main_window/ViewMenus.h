#pragma once

#include "tree_window/TreeWindowCommands.h"

#include <QObject>

#include <array>

class CTreeWindow;
class MainWindow;
class QAction;
class QMenu;
class QMenuBar;

/// The menus of the tree window's commands: Render, Show, Selection, Camera and Light, and the
/// menu that a click on a viewport's name opens. Every entry acts on the active tree window, and
/// shows that window's state.
class CViewMenus : public QObject
{
public:
    explicit CViewMenus(MainWindow& mainWindow);
    ~CViewMenus() override;

    void AddMenus(QMenuBar& menuBar);

    /// Checks and enables the entries by the window; null disables them all.
    void Update(CTreeWindow* window);

    QAction* GetAction(ETreeCommand command) const;

private:
    void CreateActions();
    QMenu* BuildMenu(QMenuBar& menuBar, ETreeMenu menu, const QString& title);
    void AddCameraExtras(QMenu& menu);
    void FillLabelMenu(QMenu& menu);
    void FillSceneCameras(QMenu& menu);

    void ChooseWireColor();
    void ShowCameraProperties();

    MainWindow& m_rMainWindow;
    std::array<QAction*, static_cast<size_t>(ETreeCommand::Count)> m_apActions{};
    QAction* m_pWireColor = nullptr;
    QAction* m_pCameraProperties = nullptr;
    QAction* m_pWindowProperties = nullptr;
    QMenu* m_pwSceneCameras = nullptr;
    QMenu* m_pwCameraMenu = nullptr;
};
