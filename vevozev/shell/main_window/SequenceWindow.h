#pragma once

#include "generation_editor/SequenceHost.h"

#include <memory>

class CProgressDialog;
class MainWindow;

/// Renders the timeline's frames for the main window: the active tree window's scene, at the size
/// and with the frame rate and wind that its screenshot dialog chose for the sequence.
class CSequenceWindow : public ISequenceHost
{
public:
    explicit CSequenceWindow(MainWindow& window);
    ~CSequenceWindow() override;

    bool ChooseSequencePath(std::string& path, int frameCount) override;
    double GetSequenceFrameRate() const override;
    bool GetSequenceIncludeWind() const override;
    void ToggleWind() override;

    void BeginProgress(int lastFrame) override;
    bool ShowProgress(const std::string& text, int frame) override;
    void EndProgress() override;

    void RenderFrame(const std::string& path) override;

private:
    MainWindow& m_rWindow;
    std::unique_ptr<CProgressDialog> m_pProgress;
};
