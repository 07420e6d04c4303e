/*
 * Keeps the current frame in step between the dock's own count, the slider, the frame box and the
 * active model, and edits the model's timeline settings. A frame change usually goes through
 * MoveSlider, whose slider signal reaches SlotSliderMoved and from there ApplyCurrentFrame, which
 * hands the frame to the model. A settings change copies the timeline block, alters a field, hands
 * it back and then lets Refresh reload the widgets from the model. m_bUpdating is set while the
 * dock writes to its own widgets, so that the handlers do not take those writes for user edits.
 * RenderSequence walks the same frames for an ISequenceHost, handling events between them so that
 * Stop can end the run.
 */
#include "generation_editor/TimelineDock.h"

#include "core/KivPaths.h"
#include "core/KivScopedValue.h"
#include "core/KivSysApp.h"
#include "document/DocumentApp.h"
#include "document/TreeDocument.h"
#include "generation_editor/SequenceHost.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "property_editors/SplineButton.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{

/// The frame that the text starts with, read as an unsigned count: text without a number is
/// frame 0, and a negative or overlong number is a frame past every last frame.
uint64_t TypedFrame(const std::string& text)
{
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
    {
        return 0;
    }
    // The sign is skipped by hand because from_chars takes neither a plus nor, for an unsigned
    // type, a minus.
    const bool negative = text[at] == '-';
    if (negative || text[at] == '+')
    {
        ++at;
    }
    uint64_t frame = 0;
    const char* const begin = text.data() + at;
    // Parsing stops at the first character that is no digit, so "12abc" gives 12.
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), frame);
    if (end == begin)
    {
        return 0;
    }
    // On overflow from_chars leaves `frame` at 0, so without this test a very long number would
    // jump to the start instead of the end.
    if (error == std::errc::result_out_of_range)
    {
        return std::numeric_limits<uint64_t>::max();
    }
    // "-5" becomes the largest count, which the caller clamps to the last frame, while "-0" is
    // still frame 0.
    return negative && frame != 0 ? std::numeric_limits<uint64_t>::max() : frame;
}

QString Html(const char* text)
{
    // The text is inserted unescaped, so tips may hold entities and tags. The wizard's tip relies
    // on this: it closes the paragraph opened here and leaves its own last one for the closing
    // tag.
    return QString("<html><head/><body><p>%1</p></body></html>").arg(text);
}

QPushButton* TransportButton(const char* name, const char* tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedWidth(30);
    button->setToolTip(Html(tip));
    return button;
}

} // namespace

CTimelineDockWidget::CTimelineDockWidget(QWidget* parent) : QDockWidget(parent)
{
    setObjectName("dockTimeline");
    setWindowTitle("Timeline");
    // BuildForm creates m_pwContents, so it has to run before the form can be disabled. The form
    // stays disabled until Refresh finds an active model.
    BuildForm();
    m_pwContents->setEnabled(false);
}

// Builds two rows, the transport above the settings, and connects the signals last, so that
// setting ranges and limits here does not run the slots.
void CTimelineDockWidget::BuildForm()
{
    m_pwContents = new QWidget(this);
    m_pwContents->setObjectName("Timeline");
    auto* rows = new QVBoxLayout(m_pwContents);
    rows->setSpacing(3);
    rows->setContentsMargins(6, 6, 6, 6);

    auto* transport = new QHBoxLayout;
    transport->setSpacing(3);
    m_pwRewind = TransportButton("m_pwRewind", "Jump to the beginning.", m_pwContents);
    m_pwStop = TransportButton("m_pwStop", "Stop.", m_pwContents);
    m_pwPlay = TransportButton("m_pwPlay", "Play.", m_pwContents);
    m_pwLoop = TransportButton("m_pwLoop", "Loop the animation.", m_pwContents);
    m_pwLoop->setCheckable(true);
    m_pwTimeSlider = new QSlider(Qt::Horizontal, m_pwContents);
    m_pwTimeSlider->setObjectName("m_pwTimeSlider");
    m_pwTimeSlider->setRange(0, 10000);
    // With tracking on, the slider reports each value during a drag, so the tree follows the
    // handle and not just its release.
    m_pwTimeSlider->setTracking(true);
    m_pwTimeSlider->setPageStep(30);
    m_pwTimeSlider->setToolTip(Html("Timeline."));
    m_pwFrameBox = new QLineEdit(m_pwContents);
    m_pwFrameBox->setObjectName("m_pwFrameBox");
    m_pwFrameBox->setFixedWidth(45);
    m_pwFrameBox->setToolTip(Html("Current frame."));
    m_pwStepBack = TransportButton("m_pwStepBack", "Step back one frame.", m_pwContents);
    m_pwStepForward = TransportButton("m_pwStepForward", "Step forward one frame.", m_pwContents);
    m_pwEndLabel = new QLabel("End", m_pwContents);
    m_pwEndLabel->setObjectName("m_pwEndLabel");
    m_pwEndLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pwEndLabel->setToolTip(Html("The last frame of the animation."));
    m_pwEndFrame = new CDoubleSpinBox(m_pwContents);
    m_pwEndFrame->setObjectName("m_pwEndFrame");
    m_pwEndFrame->setFixedWidth(60);
    m_pwEndFrame->setDecimals(4);
    // The same limit as the clamp in EndFrameDone; it fits both the unsigned frame count and the
    // slider's int.
    m_pwEndFrame->setMaximum(100000000.0);
    m_pwEndFrame->setToolTip(m_pwEndLabel->toolTip());
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pwRewind, m_pwStop, m_pwPlay, m_pwLoop, m_pwTimeSlider, m_pwFrameBox, m_pwStepBack,
             m_pwStepForward, m_pwEndLabel, m_pwEndFrame})
    {
        // The slider alone gets a stretch factor, so it takes the spare width of the row.
        transport->addWidget(widget, widget == m_pwTimeSlider ? 1 : 0);
    }
    rows->addLayout(transport);

    auto* settings = new QHBoxLayout;
    settings->setSpacing(3);
    m_pwSeason = new QCheckBox("Season", m_pwContents);
    m_pwSeason->setObjectName("m_pwSeason");
    m_pwSeason->setLayoutDirection(Qt::RightToLeft);
    m_pwSeason->setToolTip(Html(
        "Toggle season blending on the leaves.  When enabled, leaf materials blend between their "
        "diffuse layer and their detail layer based on the timeline, the season cuve, and values "
        "entered in the &quot;Season&quot; group on the leaf generators."));
    m_pwSeasonCurve = new CSplineButton(m_pwContents);
    m_pwSeasonCurve->setObjectName("m_pwSeasonCurve");
    m_pwSeasonCurve->setFixedSize(34, 15);
    m_pwSeasonCurve->setToolTip(Html("Use this curve to adjust the timing of the season change.  "
                                     "Low values favor the diffuse layer and high values favor the "
                                     "detail layer."));
    m_pwGrowth = new QCheckBox("Growth", m_pwContents);
    m_pwGrowth->setObjectName("m_pwGrowth");
    m_pwGrowth->setLayoutDirection(Qt::RightToLeft);
    m_pwGrowth->setToolTip(Html("Toggles animated growth."));
    m_pwGrowthCurve = new CSplineButton(m_pwContents);
    m_pwGrowthCurve->setObjectName("m_pwGrowthCurve");
    m_pwGrowthCurve->setFixedSize(34, 15);
    m_pwGrowthCurve->setToolTip(
        Html("Use this curve to control the overall timing of the growth animation."));
    m_pwBranchRateLabel = new QLabel("Speed", m_pwContents);
    m_pwBranchRateLabel->setObjectName("m_pwBranchRateLabel");
    m_pwBranchRateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pwBranchRate = new CDoubleSpinBox(m_pwContents);
    m_pwBranchRate->setObjectName("m_pwBranchRate");
    m_pwBranchRate->setFixedWidth(60);
    m_pwBranchRate->setDecimals(4);
    m_pwBranchRate->setMaximum(10000000.0);
    m_pwBranchRate->setSingleStep(0.1);
    const QString speedTip =
        Html("Control how fast the tree grows globally with this value.  Each generator/node has a "
             "property to scale this value locally within the model.");
    m_pwBranchRateLabel->setToolTip(speedTip);
    m_pwBranchRate->setToolTip(speedTip);
    m_pwGrowthWizard = new QPushButton("Wizard...", m_pwContents);
    m_pwGrowthWizard->setObjectName("m_pwGrowthWizard");
    m_pwGrowthWizard->setToolTip(Html(
        "Some modeling features do not work or may behave erratically during growth animations.  "
        "Use this feature to see a list of the values and automatically set them to values "
        "suitable for growth.</p><p><br/></p><p><span style=\" font-weight:600;\">Note:</span> It "
        "is a good practice to edit the model with growth enabled when you know you will need to "
        "export a growth sequence."));
    settings->addWidget(m_pwSeason);
    settings->addWidget(m_pwSeasonCurve);
    settings->addStretch(1);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pwGrowth, m_pwGrowthCurve, m_pwBranchRateLabel, m_pwBranchRate, m_pwGrowthWizard})
    {
        settings->addWidget(widget);
    }
    rows->addLayout(settings);
    setWidget(m_pwContents);

    connect(m_pwRewind, &QPushButton::clicked, this, &CTimelineDockWidget::SlotRewind);
    connect(m_pwStop, &QPushButton::clicked, this, &CTimelineDockWidget::SlotStop);
    connect(m_pwPlay, &QPushButton::clicked, this, &CTimelineDockWidget::SlotPlay);
    // valueChanged also fires when code moves the slider, which is how MoveSlider gets a frame
    // applied.
    connect(m_pwTimeSlider, &QSlider::valueChanged, this, &CTimelineDockWidget::SlotSliderMoved);
    connect(m_pwFrameBox, &QLineEdit::editingFinished, this,
            &CTimelineDockWidget::SlotEditingFinished);
    connect(m_pwStepBack, &QPushButton::clicked, this, &CTimelineDockWidget::SlotStepBack);
    connect(m_pwStepForward, &QPushButton::clicked, this, &CTimelineDockWidget::SlotStepForward);
    // Both signals are needed: valueChanged commits while the value is dragged, editingFinished
    // commits what was typed.
    connect(m_pwEndFrame, &CDoubleSpinBox::valueChanged, this,
            &CTimelineDockWidget::EndFrameChanged);
    connect(m_pwEndFrame, &CDoubleSpinBox::editingFinished, this,
            &CTimelineDockWidget::EndFrameDone);
    connect(m_pwEndFrame, &CDoubleSpinBox::StartSpin, this,
            &CTimelineDockWidget::EndFrameStartScroll);
    connect(m_pwEndFrame, &CDoubleSpinBox::EndSpin, this, &CTimelineDockWidget::EndScroll);
    // clicked comes from the user and not from setChecked, so Refresh can set the box without
    // changing the model.
    connect(m_pwSeason, &QCheckBox::clicked, this, &CTimelineDockWidget::SlotSeason);
    connect(m_pwSeasonCurve, &QPushButton::clicked, this, &CTimelineDockWidget::SlotSeasonCurve);
    connect(m_pwGrowth, &QCheckBox::clicked, this, &CTimelineDockWidget::SlotGrowth);
    connect(m_pwGrowthCurve, &QPushButton::clicked, this, &CTimelineDockWidget::SlotGrowthCurve);
    connect(m_pwBranchRate, &CDoubleSpinBox::valueChanged, this,
            &CTimelineDockWidget::BranchRateChanged);
    connect(m_pwBranchRate, &CDoubleSpinBox::editingFinished, this,
            &CTimelineDockWidget::BranchRateDone);
    connect(m_pwBranchRate, &CDoubleSpinBox::StartSpin, this,
            &CTimelineDockWidget::BranchRateStartScroll);
    connect(m_pwBranchRate, &CDoubleSpinBox::EndSpin, this, &CTimelineDockWidget::EndScroll);
    connect(m_pwGrowthWizard, &QPushButton::clicked, this, &CTimelineDockWidget::SlotWizard);
}

// Null when the application is no CDocumentApp or has no active document.
CTreeDocument* CTimelineDockWidget::ActiveDocument() const
{
    auto* app = dynamic_cast<CDocumentApp*>(&KivSysApp::Get());
    return app != nullptr ? app->GetActiveDocument() : nullptr;
}

// Looked up anew for each action and not stored, since the active document can change between two
// calls. The slots test the result for null.
CTreeModel* CTimelineDockWidget::ActiveModel() const
{
    CTreeDocument* document = ActiveDocument();
    return document != nullptr ? &document->GetModel() : nullptr;
}

// Hands m_uiCurrentFrame to the model and shows it in the frame box, but leaves the slider alone.
// Without a model just the box is updated.
void CTimelineDockWidget::ApplyCurrentFrame()
{
    if (CTreeModel* model = ActiveModel())
    {
        model->SetCurrentFrame(m_uiCurrentFrame);
    }
    const KivScopedValue updating(m_bUpdating, true);
    m_pwFrameBox->setText(QString::number(m_uiCurrentFrame));
}

// Moves the slider, which applies the frame through SlotSliderMoved. Qt emits no valueChanged when
// the value stays the same, so callers that must apply the frame in that case call
// ApplyCurrentFrame themselves. The cap is there because the slider holds an int.
void CTimelineDockWidget::MoveSlider(uint32_t position)
{
    m_pwTimeSlider->setValue(static_cast<int>(std::min<uint32_t>(position, INT32_MAX)));
}

void CTimelineDockWidget::UpdateFrameRange()
{
    {
        // A narrower range can pull the handle in and emit valueChanged. The flag makes
        // SlotSliderMoved ignore that, and the frame is limited below instead.
        const KivScopedValue updating(m_bUpdating, true);
        m_pwTimeSlider->setRange(static_cast<int>(m_uiFirstFrame),
                                 static_cast<int>(std::min<uint32_t>(m_uiLastFrame, INT32_MAX)));
    }
    const uint32_t limited = std::clamp(m_uiCurrentFrame, m_uiFirstFrame, m_uiLastFrame);
    // With the frame at 80 and the last frame cut from 100 to 50, the frame becomes 50 and is
    // handed to the model; a frame still within range is not applied again.
    if (limited != m_uiCurrentFrame)
    {
        m_uiCurrentFrame = limited;
        ApplyCurrentFrame();
    }
}

// Loads the model's timeline into the widgets, then takes over its last frame and its current
// frame if they differ from the dock's.
void CTimelineDockWidget::Refresh()
{
    CTreeModel* model = ActiveModel();
    if (model == nullptr)
    {
        // The curves belonged to a model that may be gone.
        m_pwGrowthCurve->SetProperties({}, true, false);
        m_pwSeasonCurve->SetProperties({}, true, false);
        m_pwContents->setEnabled(false);
        return;
    }
    // A copy, so the values used below stay the same while the calls in between change the model's
    // frame.
    const STimelineData timeline = model->GetTimelineData();
    {
        // Needed during a drag: setValue can emit valueChanged, which leads through
        // EndFrameChanged or BranchRateChanged to the Done slot and back here. The Done slots
        // return while the flag is set, which breaks that circle.
        const KivScopedValue updating(m_bUpdating, true);
        m_pwContents->setEnabled(true);
        m_pwGrowthCurve->SetProperties({timeline.m_pGrowthSpline}, true, false);
        m_pwBranchRate->setValue(timeline.m_fBranchRateGUI);
        m_pwEndFrame->setValue(timeline.m_uiEndFrame);
        m_pwGrowth->setChecked(timeline.m_bGrowth);
        m_pwBranchRate->setEnabled(timeline.m_bGrowth);
        m_pwBranchRateLabel->setEnabled(timeline.m_bGrowth);
        m_pwGrowthCurve->setEnabled(timeline.m_bGrowth);
        m_pwFrameBox->setText(QString::number(m_uiCurrentFrame));
        m_pwSeason->setChecked(timeline.m_bSeason);
        m_pwSeasonCurve->SetProperties({timeline.m_pSeasonSpline}, true, false);
        m_pwSeasonCurve->setEnabled(timeline.m_bSeason);
    }
    // The last frame comes before the current one, because the clamp below has to use the new
    // range.
    if (timeline.m_uiEndFrame != m_uiLastFrame)
    {
        m_uiLastFrame = timeline.m_uiEndFrame;
        UpdateFrameRange();
    }
    if (timeline.m_uiCurrentFrame != m_uiCurrentFrame)
    {
        // If the model holds frame 120 but the last frame is 100, the dock takes 100 and
        // ApplyCurrentFrame writes that back to the model.
        m_uiCurrentFrame = std::clamp(timeline.m_uiCurrentFrame, m_uiFirstFrame, m_uiLastFrame);
        ApplyCurrentFrame();
        // ApplyCurrentFrame has just put the frame in the box; this reads it back and moves the
        // slider to it.
        SlotEditingFinished();
    }
}

void CTimelineDockWidget::GetFrameRange(uint32_t& first, uint32_t& last) const
{
    first = m_uiFirstFrame;
    last = m_uiLastFrame;
}

// A frame outside the range goes to the nearer end. The frame box must be written before
// SlotEditingFinished, which takes the frame from its text.
void CTimelineDockWidget::GoToFrame(uint32_t frame)
{
    m_uiCurrentFrame = std::clamp(frame, m_uiFirstFrame, m_uiLastFrame);
    ApplyCurrentFrame();
    SlotEditingFinished();
}

void CTimelineDockWidget::StepFrames(int count)
{
    // Computed in signed 64 bits so that a step back past the start does not wrap: frame 2 with a
    // count of -5 gives -3, which is clamped to the first frame.
    const int64_t target = static_cast<int64_t>(m_uiCurrentFrame) + count;
    m_uiCurrentFrame =
        static_cast<uint32_t>(std::clamp<int64_t>(target, m_uiFirstFrame, m_uiLastFrame));
    ApplyCurrentFrame();
    Refresh();
    SlotEditingFinished();
}

// ---- Scrubbing and stepping

void CTimelineDockWidget::SlotSliderMoved(int value)
{
    if (m_bUpdating)
    {
        return;
    }
    // Negative values are raised to 0 before the conversion, which would otherwise turn them into
    // huge frame numbers.
    m_uiCurrentFrame = static_cast<uint32_t>(std::max(value, 0));
    ApplyCurrentFrame();
}

// Takes the frame from the box's text. It runs when the user finishes typing, and also from code
// that has just written the box and wants the slider to follow.
void CTimelineDockWidget::SlotEditingFinished()
{
    const uint64_t typed = TypedFrame(m_pwFrameBox->text().toStdString());
    m_uiCurrentFrame =
        static_cast<uint32_t>(std::clamp<uint64_t>(typed, m_uiFirstFrame, m_uiLastFrame));
    // The slider applies the frame, and only when it moves: the frame shown is not applied again.
    MoveSlider(m_uiCurrentFrame - m_uiFirstFrame);
    {
        const KivScopedValue updating(m_bUpdating, true);
        // Replaces what was typed with the frame really used, so that "12abc" or a number past the
        // end does not stay in the box.
        m_pwFrameBox->setText(QString::number(m_uiCurrentFrame));
    }
    // Leaves the text selected, so that the next number typed replaces it.
    m_pwFrameBox->selectAll();
}

void CTimelineDockWidget::SlotStepForward()
{
    m_uiCurrentFrame = std::min(m_uiCurrentFrame + 1, m_uiLastFrame);
    MoveSlider(m_uiCurrentFrame - m_uiFirstFrame);
    // Applied here as well because at the last frame the slider does not move and so sends
    // nothing.
    ApplyCurrentFrame();
}

void CTimelineDockWidget::SlotStepBack()
{
    // Compared before subtracting, since the count is unsigned and 0 - 1 would wrap to the largest
    // value.
    m_uiCurrentFrame = m_uiCurrentFrame > m_uiFirstFrame ? m_uiCurrentFrame - 1 : m_uiFirstFrame;
    MoveSlider(m_uiCurrentFrame - m_uiFirstFrame);
    ApplyCurrentFrame();
}

void CTimelineDockWidget::SlotRewind()
{
    // Playback ends first, so the next idle step does not move on from the first frame.
    m_bPlaying = false;
    m_uiCurrentFrame = m_uiFirstFrame;
    MoveSlider(0);
    ApplyCurrentFrame();
    Refresh();
}

// ---- Playback

void CTimelineDockWidget::SlotPlay()
{
    m_bPlaying = true;
    // The idle step advances the frames; at rest nothing would run it.
    KivSysApp::Get().RequestRedraw();
}

void CTimelineDockWidget::SlotStop()
{
    m_bPlaying = false;
    // Also ends a running RenderSequence, whose loop tests this flag before each frame.
    m_bRendering = false;
}

// The end is tested before the step, so the last frame gets its turn. With a last frame of 3, the
// calls go 1, 2, 3, and the next one goes back to the first frame when looping, or else stays at
// 3, ends playback and returns false.
bool CTimelineDockWidget::AdvancePlayback()
{
    if (!m_bPlaying)
    {
        return false;
    }
    if (m_uiCurrentFrame >= m_uiLastFrame)
    {
        if (m_pwLoop->isChecked())
        {
            m_uiCurrentFrame = m_uiFirstFrame;
        }
        else
        {
            m_uiCurrentFrame = m_uiLastFrame;
            m_bPlaying = false;
        }
    }
    else
    {
        ++m_uiCurrentFrame;
    }
    MoveSlider(m_uiCurrentFrame - m_uiFirstFrame);
    ApplyCurrentFrame();
    return m_bPlaying;
}

// ---- Settings, which the document's file holds. Only a drag of a box records a step; every other
// change marks the document modified.

void CTimelineDockWidget::SlotGrowth(bool on)
{
    CTreeModel* model = ActiveModel();
    if (m_bUpdating || model == nullptr)
    {
        return;
    }
    // Changes one field of a copy, so the rest of the block goes back to the model as it was.
    STimelineData timeline = model->GetTimelineData();
    timeline.m_bGrowth = on;
    model->SetTimelineData(timeline);
    model->GetHost().MarkModified();
    // Enables or disables the speed box, its label and the curve button to match the new state.
    Refresh();
    KivSysApp::Get().RequestRedraw();
}

void CTimelineDockWidget::SlotSeason(bool on)
{
    CTreeModel* model = ActiveModel();
    if (m_bUpdating || model == nullptr)
    {
        return;
    }
    STimelineData timeline = model->GetTimelineData();
    timeline.m_bSeason = on;
    model->SetTimelineData(timeline);
    model->GetHost().MarkModified();
    Refresh();
    KivSysApp::Get().RequestRedraw();
}

void CTimelineDockWidget::BranchRateStartScroll()
{
    if (!m_bUpdating && ActiveModel() != nullptr)
    {
        // One step is recorded as the drag starts; the changes that follow while m_bDragging is
        // set add no further ones.
        KivSysApp::Get().AddUndoStep(ActiveDocument(), "BranchRate change");
        m_bDragging = true;
    }
}

void CTimelineDockWidget::EndFrameStartScroll()
{
    if (!m_bUpdating && ActiveModel() != nullptr)
    {
        KivSysApp::Get().AddUndoStep(ActiveDocument(), "EndFrame change");
        m_bDragging = true;
    }
}

// Shared by the speed and the end frame box, as both use the same drag flag.
void CTimelineDockWidget::EndScroll()
{
    m_bDragging = false;
}

void CTimelineDockWidget::BranchRateChanged(double /*value*/)
{
    // Outside a drag the new value waits for editingFinished, so a half-typed number does not
    // reach the model.
    if (m_bDragging)
    {
        BranchRateDone();
    }
}

void CTimelineDockWidget::EndFrameChanged(double /*value*/)
{
    if (m_bDragging)
    {
        EndFrameDone();
    }
}

void CTimelineDockWidget::BranchRateDone()
{
    CTreeModel* model = ActiveModel();
    if (m_bUpdating || model == nullptr)
    {
        return;
    }
    STimelineData timeline = model->GetTimelineData();
    // Narrowed before the comparison: 0.1 as a double is not equal to 0.1 as a float, so the box's
    // raw value could look changed when it is not.
    const auto speed = static_cast<float>(m_pwBranchRate->value());
    // Editing can finish without a new value; the document is then not marked modified.
    const bool changed = speed != timeline.m_fBranchRateGUI;
    timeline.m_fBranchRateGUI = speed;
    model->SetTimelineData(timeline);
    // A typed value records no step, as a drag's press does.
    if (changed && !m_bDragging)
    {
        model->GetHost().MarkModified();
    }
    Refresh();
    KivSysApp::Get().RequestRedraw();
}

void CTimelineDockWidget::EndFrameDone()
{
    CTreeModel* model = ActiveModel();
    if (m_bUpdating || model == nullptr)
    {
        return;
    }
    STimelineData timeline = model->GetTimelineData();
    // The box allows decimals but frames are whole, so 24.9 becomes 24. The clamp keeps the
    // conversion to an unsigned integer in range.
    const double typed = std::trunc(std::clamp(m_pwEndFrame->value(), 0.0, 100000000.0));
    const auto last = static_cast<uint32_t>(typed);
    const bool changed = last != timeline.m_uiEndFrame;
    timeline.m_uiEndFrame = last;
    m_uiLastFrame = last;
    model->SetTimelineData(timeline);
    if (changed && !m_bDragging)
    {
        model->GetHost().MarkModified();
    }
    // Has to be called here: m_uiLastFrame is already the new value, so Refresh finds no
    // difference and would leave the slider's range as it was.
    UpdateFrameRange();
    // Also puts the truncated number back into the box.
    Refresh();
    KivSysApp::Get().RequestRedraw();
}

// ---- Curves, the wizard and rendering, which belong to the main window

void CTimelineDockWidget::SlotGrowthCurve()
{
    CTreeModel* model = ActiveModel();
    if (m_bUpdating || model == nullptr)
    {
        return;
    }
    const STimelineData& timeline = model->GetTimelineData();
    // The dock opens no editor itself; it passes on the curve, the button's top right corner in
    // screen coordinates, and the last frame as the extent of the curve.
    emit CurveEditRequested(timeline.m_pGrowthSpline,
                            m_pwGrowthCurve->mapToGlobal(m_pwGrowthCurve->rect().topRight()),
                            static_cast<float>(timeline.m_uiEndFrame));
}

void CTimelineDockWidget::SlotSeasonCurve()
{
    CTreeModel* model = ActiveModel();
    if (m_bUpdating || model == nullptr)
    {
        return;
    }
    emit CurveEditRequested(model->GetTimelineData().m_pSeasonSpline,
                            m_pwSeasonCurve->mapToGlobal(m_pwSeasonCurve->rect().topRight()),
                            static_cast<float>(m_uiLastFrame));
}

void CTimelineDockWidget::SlotWizard()
{
    if (ActiveModel() != nullptr)
    {
        emit GrowthWizardRequested();
    }
}

void CTimelineDockWidget::SlotRender()
{
    CTreeModel* model = ActiveModel();
    std::string path;
    // The path is asked for last, so no prompt appears without a model or a host, or while a
    // sequence is being rendered. That last case can arise because RenderSequence handles events
    // between frames.
    if (model == nullptr || m_pSequenceHost == nullptr || m_bRendering ||
        !m_pSequenceHost->ChooseSequencePath(path, static_cast<int>(m_uiLastFrame)))
    {
        return;
    }
    RenderSequence(*m_pSequenceHost, *model, path);
}

// Writes one image for each frame from 0 up to and including the last, so a last frame of 100
// gives 101 images. A stop or cancel leaves the loop early but still runs the closing steps below
// it.
void CTimelineDockWidget::RenderSequence(ISequenceHost& host, CTreeModel& model,
                                         const std::string& path)
{
    // The frame number goes before the extension of the file name; a dot in a folder's name is
    // no extension.
    const std::string base = PathWithoutExtension(path);
    const std::string extension = ExtensionOfPath(path);

    // Set for the whole run and cleared by SlotStop to end it.
    const KivScopedValue rendering(m_bRendering, true);
    const int lastFrame = static_cast<int>(std::min<uint32_t>(m_uiLastFrame, INT32_MAX));
    host.BeginProgress(lastFrame);
    const double rate = host.GetSequenceFrameRate();
    // 25 frames per second give a step of 0.04 seconds; an unset rate gives 0.033, about 30 frames
    // per second, and avoids a division by zero.
    const float timeStep = rate > 0.0 ? static_cast<float>(1.0 / rate) : 0.033f;
    // The host can only toggle the wind, so it is switched just when the wanted state differs, and
    // the same flag switches it back afterwards.
    const bool toggleWind = host.GetSequenceIncludeWind() != model.IsWindOn();
    if (toggleWind)
    {
        host.ToggleWind();
    }
    model.BeginSequenceRender();
    KivSysApp& app = KivSysApp::Get();
    for (int frame = 0; frame <= lastFrame && m_bRendering; ++frame)
    {
        // Asked before any work on the frame, so a cancelled frame is neither applied nor written.
        if (!host.ShowProgress("Frame " + std::to_string(frame) + "...\n", frame))
        {
            break;
        }
        model.AdvanceSequenceTime(timeStep);
        m_uiCurrentFrame = std::clamp(static_cast<uint32_t>(frame), m_uiFirstFrame, m_uiLastFrame);
        ApplyCurrentFrame();
        // Moves the slider along with the frame just applied.
        SlotEditingFinished();
        app.RequestRedraw();
        app.PresentFrame();
        // Stop and Cancel are seen here.
        QCoreApplication::processEvents();
        // Room for the underscore, the ten digits of the largest int and the terminator.
        char number[16];
        // Padded to five digits so that the names sort in frame order: base "shots/oak" with
        // extension "png" gives "shots/oak_00007.png" for frame 7. Numbers from 100000 on simply
        // get longer.
        std::snprintf(number, sizeof(number), "_%05d", frame);
        std::string path = base;
        path.append(number).append(".").append(extension);
        // Comes after the events were handled, so a Stop seen there still lets this image be
        // written, and the loop ends before the next.
        host.RenderFrame(path);
    }
    // Reached however the loop ended, so the user's wind setting is put back after a cancel too.
    if (toggleWind)
    {
        host.ToggleWind();
    }
    host.EndProgress();
    app.SetBatchMode(false);
    model.EndSequenceRender();
}
