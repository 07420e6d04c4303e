#pragma once

#include "shell/main_window/MainWindow.h"

#include "shell/main_window/SequenceWindow.h"

#include <array>
#include <memory>
#include <string>

class CAssetMaterialPane;
class CAssetPane;
class CGenerationEditorDockWidget;
class CPropertyBar;
class CTimelineDockWidget;

/// The main window's docks, made once, and the work that they wait on until the next idle step.
struct MainWindow::SDocks
{
    static constexpr size_t c_uiAssetPaneCount = 5;

    CPropertyBar* m_pwPropertyBar = nullptr;
    CGenerationEditorDockWidget* m_pwGenerationEditor = nullptr;
    CTimelineDockWidget* m_pwTimeline = nullptr;
    std::unique_ptr<CSequenceWindow> m_pSequenceWindow; ///< Renders the timeline's frames.
    std::array<CAssetPane*, c_uiAssetPaneCount> m_apAssetPanes{}; ///< In the order of their kinds.

    /// Of a kind from 1, colour sets, to 5, masks; null for another number.
    CAssetPane* Pane(int kind) const
    {
        const int index = kind - 1;
        return index >= 0 && index < int(c_uiAssetPaneCount) ? m_apAssetPanes[size_t(index)]
                                                             : nullptr;
    }

    CAssetMaterialPane& MaterialPane() const;

    const CTreeModel* m_pShownModel = nullptr; ///< The model that the docks show.
    bool m_bSelectionPending = false;
    bool m_bShowWindowPending = false;
    bool m_bRebuildPending = false;
    bool m_bRelayoutPending = false;
    bool m_bAssetPanesPending = false;
    bool m_bMaterialPanePending = false;
    bool m_bTimelinePending = false;
    bool m_bEditorPending = false;
    std::string m_strShowProperty;
};
