/*
 * Gathers pointers to the main window's actions in one struct, so that code which enables,
 * disables or checks them can reach each by name. It holds pointers and nothing else: there is no
 * destructor, so destroying the struct deletes no action.
 */
#pragma once

#include "shell/ShellWidgets.h"
#include "shell/main_window/MainWindow.h"

#include <QAction>

#include <array>

/// The main window's actions that change with the state of the program.
struct MainWindow::SActions
{
    // Null until the action is created and stored here, so reading a pointer too early gives null
    // and not an undefined value.
    QAction* m_pNew = nullptr;
    QAction* m_pOpen = nullptr;
    QAction* m_pSave = nullptr;
    QAction* m_pSaveAs = nullptr;
    QAction* m_pSaveIncremental = nullptr;
    QAction* m_pSaveWithAssets = nullptr;
    QAction* m_pClose = nullptr;
    QAction* m_pQuit = nullptr;
    QAction* m_pExport = nullptr;
    QAction* m_pExportSelected = nullptr;
    QAction* m_pExportUnwrapped = nullptr;
    QAction* m_pExportUnwrappedSelected = nullptr;
    QAction* m_pExportVariations = nullptr;
    QAction* m_pExportCages = nullptr;
    QAction* m_pExportSequence = nullptr;
    QAction* m_pExportGrowth = nullptr;
    QAction* m_pExportWorld = nullptr;
    QAction* m_pImportFbxCamera = nullptr;
    QAction* m_pPreferences = nullptr;

    QAction* m_pUndo = nullptr;
    QAction* m_pRedo = nullptr;
    QAction* m_pSelectAll = nullptr;
    QAction* m_pRandomize = nullptr;

    QAction* m_pFrameAll = nullptr;
    QAction* m_pFrameSelection = nullptr;
    QAction* m_pNormal = nullptr; ///< Leaves full-screen mode.
    QAction* m_pFullScreen = nullptr;

    QAction* m_pWind = nullptr;
    QAction* m_pGusting = nullptr;
    // The braces set all five entries to null; without them the array would start with undefined
    // pointers, unlike the single fields around it.
    std::array<QAction*, 5> m_apGustConditions{};
    QAction* m_pCopyWind = nullptr;
    QAction* m_pPasteWind = nullptr;
    QAction* m_pResetWind = nullptr;
    QAction* m_pWindWizard = nullptr;

    QAction* m_pUserGuide = nullptr;
    QAction* m_pVideos = nullptr;
    QAction* m_pStore = nullptr;
    QAction* m_pSystemInformation = nullptr;

    /// Everything that needs an open model.
    std::vector<QAction*> m_vNeedModel;
};
