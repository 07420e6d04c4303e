#pragma once

#include <QDockWidget>

#include <cstdint>

class CDoubleSpinBox;
class ISequenceHost;
class CSplineButton;
class CSplineProperty;
class CTreeDocument;
class CTreeModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

/// The dock that plays, scrubs and steps the growth and season change of the active tree, and
/// sets whether they are on, the growth speed and the last frame.
///
/// The settings live in the model's timeline block: the dock copies it, changes a field and hands
/// it back, recording an undo step of the document first, whose file holds the block. Frames move
/// only through the model's `SetCurrentFrame`. The main window drives it: `AdvancePlayback` on
/// every idle tick, `Refresh` when the active window changes. GUI thread only.
class CTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CTimelineDockWidget(QWidget* parent = nullptr);

    void Refresh();

    /// One frame of playback, to be called once the last frame has been drawn. True while playing.
    bool AdvancePlayback();

    void GetFrameRange(uint32_t& first, uint32_t& last) const;
    void GoToFrame(uint32_t frame);
    void StepFrames(int count);

    /// The window that renders image sequences; null stops `SlotRender` from rendering. Not owned.
    void SetSequenceHost(ISequenceHost* host) { m_pSequenceHost = host; }
    bool IsRendering() const { return m_bRendering; }

    uint32_t GetCurrentFrame() const { return m_uiCurrentFrame; }
    bool IsPlaying() const { return m_bPlaying; }

    QPushButton* GetPlayButton() const { return m_pwPlay; }
    QPushButton* GetLoopButton() const { return m_pwLoop; }
    QPushButton* GetStepBackButton() const { return m_pwStepBack; }
    QPushButton* GetStepForwardButton() const { return m_pwStepForward; }
    QPushButton* GetStopButton() const { return m_pwStop; }
    QSlider* GetTimeSlider() const { return m_pwTimeSlider; }
    QLineEdit* GetFrameBox() const { return m_pwFrameBox; }
    CDoubleSpinBox* GetEndFrameBox() const { return m_pwEndFrame; }
    CDoubleSpinBox* GetSpeedBox() const { return m_pwBranchRate; }
    QCheckBox* GetGrowthBox() const { return m_pwGrowth; }
    QCheckBox* GetSeasonBox() const { return m_pwSeason; }
    CSplineButton* GetGrowthCurveButton() const { return m_pwGrowthCurve; }
    CSplineButton* GetSeasonCurveButton() const { return m_pwSeasonCurve; }

signals:
    /// The curve editor panel is the main window's: it is to show `curve`'s profile over frames 0
    /// to `lastFrame`, at `corner` in screen coordinates.
    void CurveEditRequested(CSplineProperty* curve, QPoint corner, float lastFrame);
    void GrowthWizardRequested();

public slots:
    void SlotSliderMoved(int value);
    void SlotEditingFinished();
    void SlotStop();
    void SlotPlay();
    void SlotStepBack();
    void SlotStepForward();
    void SlotGrowth(bool on);
    void SlotRewind();
    void SlotWizard();
    void SlotRender();
    void SlotSeason(bool on);
    void BranchRateStartScroll();
    void BranchRateChanged(double value);
    void BranchRateDone();
    void EndFrameStartScroll();
    void EndFrameChanged(double value);
    void EndFrameDone();
    void EndScroll();
    void SlotGrowthCurve();
    void SlotSeasonCurve();

private:
    CTreeDocument* ActiveDocument() const;
    CTreeModel* ActiveModel() const;
    void BuildForm();
    void ApplyCurrentFrame();
    void UpdateFrameRange();
    void MoveSlider(uint32_t position);
    void RenderSequence(ISequenceHost& host, CTreeModel& model, const std::string& path);

    uint32_t m_uiCurrentFrame = 0;
    uint32_t m_uiFirstFrame = 0;
    uint32_t m_uiLastFrame = 1;
    bool m_bPlaying = false;
    bool m_bDragging = false;
    bool m_bRendering = false;
    bool m_bUpdating = false;
    ISequenceHost* m_pSequenceHost = nullptr;

    QPushButton* m_pwRewind = nullptr;
    QPushButton* m_pwStop = nullptr;
    QPushButton* m_pwPlay = nullptr;
    QPushButton* m_pwLoop = nullptr;
    QSlider* m_pwTimeSlider = nullptr;
    QLineEdit* m_pwFrameBox = nullptr;
    QPushButton* m_pwStepBack = nullptr;
    QPushButton* m_pwStepForward = nullptr;
    QLabel* m_pwEndLabel = nullptr;
    CDoubleSpinBox* m_pwEndFrame = nullptr;
    QCheckBox* m_pwSeason = nullptr;
    CSplineButton* m_pwSeasonCurve = nullptr;
    QCheckBox* m_pwGrowth = nullptr;
    CSplineButton* m_pwGrowthCurve = nullptr;
    QLabel* m_pwBranchRateLabel = nullptr;
    CDoubleSpinBox* m_pwBranchRate = nullptr;
    QPushButton* m_pwGrowthWizard = nullptr;
    QWidget* m_pwContents = nullptr;
};
