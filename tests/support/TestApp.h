#pragma once

#include "core/KivSysApp.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <set>

/// The application for as long as it lives: it records what it is told and answers from its public
/// members. Declare it before the objects under test, and derive from it for anything more.
class CTestApp : public KivSysApp
{
public:
    struct SUndoStep
    {
        bool operator==(const SUndoStep&) const = default;

        const KivBase* m_pObject;
        std::string m_strLabel;
        bool m_bCreated = false;
    };

    CTestApp();

    /// The messages so far, each with its markup.
    std::vector<std::string> Messages() const;

    /// The same, and forgets them.
    std::vector<std::string> TakeMessages();

    /// Whether any message so far holds `text`.
    bool Printed(std::string_view text) const;

    // What it was told
    std::vector<SUndoStep> m_vUndoSteps;
    std::vector<bool> m_vSelectAllCalls;
    std::atomic<int> m_iSelectionChanges = 0;
    std::atomic<int> m_iRedrawRequests = 0;
    std::atomic<int> m_iPropertyBarRefreshes = 0;
    std::vector<size_t> m_vBarClears; ///< How many undo steps had been recorded at each clearing.
    int m_iReverts = 0;
    std::set<KivWarning> m_setWarnings;
    std::vector<bool> m_vAutoPresent; ///< Each switch of the active view's presentation.

    // What it answers
    KivDisplaySystem* m_pActiveDisplaySystem = nullptr;
    std::string m_strModelFolder; ///< The base of relative paths; at first the program's folder.
    std::string m_strApplicationFolder; ///< Where the program's data is; empty for the staged one.
    bool m_bLoadingFile = false;
    bool m_bReadingDocument = false;
    bool m_bWritingDocument = false;
    bool m_bApplyingUndo = false;
    bool m_bAutosaving = false;
    bool m_bInteractiveEdit = false;
    bool m_bRenderingScreenshot = false;
    bool m_bGradientBackground = false;
    bool m_bUseVertexBuffers = false;
    bool m_bUseVertexAttributes = true;
    bool m_bControlDown = false;
    bool m_bShiftDown = false;
    bool m_bAltDown = false;
    bool m_bBasicMode = true;
    std::set<char> m_setKeysDown;
    std::set<KivMouseButton> m_setButtonsDown;
    bool m_bRefuseProgress = false; ///< As when another operation holds the dialog.
    bool m_bCancelProgress = false;
    std::function<void()> m_fnDuringProgress; ///< What the events of a progress step do.
    bool m_bAcceptNodeEditLoss = true;
    bool m_bAcceptWarning = false;
    bool m_bHighlightSelectedGeneratorsNodes = true;
    KivConflictAnswer m_eConflictAnswer = KivConflictAnswer::Cancel;
    double m_fTime = 0.0;
    std::function<KivProperty*(KivPropertyContainer*, const std::string&)> m_fnCreateCurveProperty;
    std::string m_strChosenFile; ///< The answer to every open dialog.
    std::string m_strOpenStart;  ///< Where the last open dialog was asked to start.

    // KivSysApp
    void WriteMessage(const std::string& text) override;
    bool WarnOnce(KivWarning warning) override { return !m_setWarnings.insert(warning).second; }
    void AddUndoStep(KivBase* object, const std::string& label, bool created) override;
    void RevertCurrentAction() override { ++m_iReverts; }
    void SelectionChanged() override { ++m_iSelectionChanges; }
    void SelectAll(bool select) override;
    void ClearSelection() override { SelectAll(false); }
    void RequestRedraw() override { ++m_iRedrawRequests; }
    bool IsBasicMode() const override { return m_bBasicMode; }
    void RequestRedrawAll(bool viewport) override { m_iRedrawRequests += viewport ? 1 : 0; }
    void RequestRefresh() override { ++m_iRedrawRequests; }
    void RefreshPropertyBar(bool, bool) override { ++m_iPropertyBarRefreshes; }
    void ClearPropertyBar() override { m_vBarClears.push_back(m_vUndoSteps.size()); }
    std::string AskOpenFileName(const std::string&, const std::string&,
                                const std::string& start = {}) override
    {
        m_strOpenStart = start;
        return m_strChosenFile;
    }
    void HighSpeedRenderingFailed(const std::string& reason) override;

    KivProperty* CreateCurveProperty(KivPropertyContainer* container, const std::string& name,
                                     KivPropertyFlags flags) override;
    KivDisplaySystem* GetActiveDisplaySystem() override { return m_pActiveDisplaySystem; }
    bool IsLoadingFile() const override { return m_bLoadingFile; }
    bool IsReadingDocument() const override { return m_bReadingDocument; }
    bool IsWritingDocument() const override { return m_bWritingDocument; }
    bool IsApplyingUndo() const override { return m_bApplyingUndo; }
    bool IsAutosaving() const override { return m_bAutosaving; }
    bool IsInteractiveEdit() const override { return m_bInteractiveEdit; }
    bool IsRenderingScreenshot() const override { return m_bRenderingScreenshot; }
    void SetAutoPresent(bool on) override { m_vAutoPresent.push_back(on); }
    bool GetGradientBackground() const override { return m_bGradientBackground; }
    bool UseVertexBuffers() const override { return m_bUseVertexBuffers; }
    bool UseVertexAttributes() const override { return m_bUseVertexAttributes; }
    bool IsControlDown() const override { return m_bControlDown; }
    bool IsShiftDown() const override { return m_bShiftDown; }
    bool IsAltDown() const override { return m_bAltDown; }
    bool IsKeyDown(char key) const override { return m_setKeysDown.contains(key); }
    bool IsMouseButtonDown(KivMouseButton button) const override;
    bool BeginProgress(const std::string&, int, bool) override { return !m_bRefuseProgress; }
    bool UpdateProgress(int, const std::string&) override
    {
        if (m_fnDuringProgress)
        {
            m_fnDuringProgress();
        }
        return !m_bCancelProgress;
    }
    bool ConfirmNodeEditLoss(int) override { return m_bAcceptNodeEditLoss; }
    bool ConfirmWarning(const std::string&, const std::string&, const std::string&) override
    {
        return m_bAcceptWarning;
    }
    KivConflictAnswer ResolveNodeGeneratorConflict(const std::string&, const std::string&) override;
    double GetTime() const override { return m_fTime; }
    bool GetHighlightSelectedGeneratorsNodes() const override
    {
        return m_bHighlightSelectedGeneratorsNodes;
    }

    std::string GetApplicationFolder() const override;
    std::string MakeRelativePath(const std::string& path) const override;
    std::string MakeAbsolutePath(const std::string& path) const override;
    bool CopyFile(const std::string& source, const std::string& destination) override;
    std::optional<KivPixels> LoadImage(const std::string& path, bool widen) override;
    std::optional<KivPixels> ResizeImage(const KivPixels& pixels, int width, int height) override;

private:
    mutable std::mutex m_cMessageLock;
    std::vector<std::string> m_vMessages;
};
