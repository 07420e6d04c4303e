/*
 * Simulated Qt clicks, keys and drags go to the timeline dock, and the tests check what they leave
 * in the model's timeline data, in the saved file and in the dock's other widgets. The fixture
 * joins a headless app, whose tree can be made to look closed, to a dock that is shown and
 * refreshed before each test. Playback is advanced by hand, one tick at a time, so no test waits
 * for a timer. Sequence rendering runs against a substitute host that writes the model's frame and
 * wind state as text, which lets the tests read back what each image would have shown.
 */
#include "generation_editor/TimelineDock.h"

#include "generation_editor/SequenceHost.h"
#include "wind/Fan.h"

#include "document/HeadlessApp.h"
#include "model/TreeModel.h"
#include "property_editors/SplineButton.h"
#include "tests/gl_support/QtGlContext.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"
#include "widgets/DoubleSpinBox.h"
#include "xml/KivCompression.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace
{

// Clearing the switch makes both getters answer null while the document itself stays loaded, so a
// test can take the active tree away from the dock and give it back unchanged.
class CTimelineApp : public CHeadlessApp
{
public:
    CTimelineApp() : CHeadlessApp(StagedPath("bin")) {}
    KivDisplaySystem* GetActiveDisplaySystem() override
    {
        return m_bTreeOpen ? &GetDocument() : nullptr;
    }
    CTreeDocument* GetActiveDocument() const override
    {
        return m_bTreeOpen ? CHeadlessApp::GetActiveDocument() : nullptr;
    }

    bool m_bTreeOpen = true;
};

// Members are destroyed in reverse order: the dock goes first, then the app with its model, then
// the folder that the files were written to. Keep the dock declared last.
class Timeline : public testing::Test
{
protected:
    Timeline()
    {
        // Qt aborts when a widget is built before the application object exists, so this has to
        // come before the dock.
        EnsureQtApplication();
        m_pDock = std::make_unique<CTimelineDockWidget>();
        // Type gives a box the keyboard focus, which a widget gets only once it is visible.
        m_pDock->show();
        m_pDock->Refresh();
    }

    /// Types into a box and leaves it, as the user does.
    static void Type(QWidget* box, const QString& text)
    {
        box->setFocus();
        // Selecting everything first makes the typed keys replace the old text; otherwise "3"
        // would be added to the digits already there. Return then commits the value.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // When the file can't be read, the error text is returned in place of the content, so a search
    // for a tag finds nothing and the calling test fails as well.
    std::string SavedFile()
    {
        const std::string path = m_cFolder.Path() + "/tree.qsm";
        EXPECT_TRUE(m_cApp.GetDocument().Save(path));
        std::string error;
        return ReadPlainOrGzipFile(path, error).value_or(error);
    }

    // Refers to the model's live data, so each call after an action sees the new values. Copy it
    // to keep an earlier state.
    const STimelineData& Data() { return m_cApp.GetModel().GetTimelineData(); }

    CTempFolder m_cFolder;
    CTimelineApp m_cApp;
    std::unique_ptr<CTimelineDockWidget> m_pDock;
};

TEST_F(Timeline, GrowthSpeedAndLastFrameReachTheFileWithoutSteps)
{
    // Starting from an unmodified document ties the modified mark checked below to the edits made
    // here.
    ASSERT_FALSE(m_cApp.GetDocument().IsModified());
    QTest::mouseClick(m_pDock->GetGrowthBox(), Qt::LeftButton, {},
                      m_pDock->GetGrowthBox()->rect().center());
    ASSERT_TRUE(Data().m_bGrowth);
    ASSERT_TRUE(m_pDock->GetSpeedBox()->isEnabled());
    Type(m_pDock->GetSpeedBox(), "2.5");
    Type(m_pDock->GetEndFrameBox(), "3");

    EXPECT_EQ(Data().m_uiEndFrame, 3u);
    // Switches and typed values record no step, but closing the document asks first.
    EXPECT_FALSE(m_cApp.GetDocument().GetUndoHistory().CanUndo());
    EXPECT_TRUE(m_cApp.GetDocument().IsModified());
    const std::string file = SavedFile();
    std::smatch rate;
    ASSERT_TRUE(
        std::regex_search(file, rate, std::regex("<m_sTimelineData.m_fBranchRate>([0-9.]+)<")));
    // The speed typed as 2.5 is stored in the file as a rate of 0.25, a tenth of what the box
    // shows.
    EXPECT_FLOAT_EQ(std::stof(rate[1]), 0.25f);
}

TEST_F(Timeline, ASpeedDragIsOneStepAndTheModelFollowsIt)
{
    QTest::mouseClick(m_pDock->GetGrowthBox(), Qt::LeftButton, {},
                      m_pDock->GetGrowthBox()->rect().center());
    // Closes off the click on the growth box before the drag begins, so that the single Undo below
    // takes back the speed alone and growth is still on afterwards.
    m_cApp.GetDocument().EndUndoAction();
    CDoubleSpinBox* speed = m_pDock->GetSpeedBox();
    const QPoint start = speed->rect().center();
    QTest::mousePress(speed, Qt::LeftButton, {}, start);
    std::vector<float> seen;
    for (int step = 1; step <= 3; ++step)
    {
        // Built by hand so that the move carries the left button as held; a move has no button of
        // its own, hence Qt::NoButton. Screen y grows downwards, so the three moves end 10, 20 and
        // 30 pixels above the start.
        QMouseEvent move(QEvent::MouseMove, start - QPoint(0, 10 * step),
                         speed->mapToGlobal(start - QPoint(0, 10 * step)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(speed, &move);
        // Read after every move and before the release, which shows that the model changes during
        // the drag and not just at its end.
        seen.push_back(Data().m_fBranchRateGUI);
    }
    QTest::mouseRelease(speed, Qt::LeftButton, {}, start - QPoint(0, 30));
    m_cApp.GetDocument().EndUndoAction();

    ASSERT_GT(Data().m_fBranchRateGUI, 1.0f);
    // Sorted alone would also accept three equal values; the comparison of first and last rules
    // that out.
    EXPECT_TRUE(std::ranges::is_sorted(seen));
    EXPECT_NE(seen.front(), seen.back());
    // One Undo must cover all three moves and bring the speed back to 1.
    m_cApp.GetDocument().Undo();
    EXPECT_FLOAT_EQ(Data().m_fBranchRateGUI, 1.0f);
    EXPECT_TRUE(Data().m_bGrowth);
}

TEST_F(Timeline, LoopingPlaybackFollowsTheLastFrameWithTheFirst)
{
    Type(m_pDock->GetEndFrameBox(), "3");
    for (const bool loop : {true, false})
    {
        SCOPED_TRACE(loop ? "looping" : "once");
        m_pDock->GetLoopButton()->setChecked(loop);
        // Starting one frame before the last puts the end of the range inside the three ticks:
        // looping gives 3, 0, 1, while playing once reaches 3 and stays there.
        m_pDock->GoToFrame(2);
        QTest::mouseClick(m_pDock->GetPlayButton(), Qt::LeftButton);
        std::vector<uint32_t> frames;
        for (int tick = 0; tick < 3; ++tick)
        {
            m_pDock->AdvancePlayback();
            frames.push_back(Data().m_uiCurrentFrame);
        }
        const std::vector<uint32_t> expected =
            loop ? std::vector<uint32_t>{3, 0, 1} : std::vector<uint32_t>{3, 3, 3};
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(m_pDock->IsPlaying(), loop);
        // The looping round is still playing at this point, and the next round's click on Play has
        // to start from a stopped dock.
        QTest::mouseClick(m_pDock->GetStopButton(), Qt::LeftButton);
    }
}

TEST_F(Timeline, EveryControlCarriesItsFormName)
{
    for (const char* name :
         {"m_pwRewind", "m_pwStop", "m_pwPlay", "m_pwLoop", "m_pwTimeSlider", "m_pwFrameBox",
          "m_pwStepBack", "m_pwStepForward", "m_pwEndLabel", "m_pwEndFrame", "m_pwSeason",
          "m_pwSeasonCurve", "m_pwGrowth", "m_pwGrowthCurve", "m_pwBranchRateLabel",
          "m_pwBranchRate", "m_pwGrowthWizard"})
    {
        // The search goes through all descendants, so a name used twice fails just as a missing
        // one does.
        EXPECT_EQ(m_pDock->findChildren<QWidget*>(name).size(), 1) << name;
    }
}

TEST_F(Timeline, PlayingGoesOnWithoutAnActiveTree)
{
    Type(m_pDock->GetEndFrameBox(), "3");
    m_pDock->GetLoopButton()->setChecked(true);
    QTest::mouseClick(m_pDock->GetPlayButton(), Qt::LeftButton);
    // From here the app reports no active tree, and the refresh and the tick below have to cope
    // with null.
    m_cApp.m_bTreeOpen = false;
    m_pDock->Refresh();
    EXPECT_TRUE(m_pDock->IsPlaying());
    EXPECT_TRUE(m_pDock->AdvancePlayback());
    m_cApp.m_bTreeOpen = true;
}

/// A window that writes, in place of a picture, the frame that the model shows and its wind.
class CFakeSequenceWindow : public ISequenceHost
{
public:
    explicit CFakeSequenceWindow(CTreeModel& model, std::string path)
        : m_cModel(model), m_strPath(std::move(path))
    {
    }

    bool ChooseSequencePath(std::string& path, int frameCount) override
    {
        // Kept so that the test can check the count the dock passes when it asks for a path.
        m_iFrameCount = frameCount;
        path = m_strPath;
        return true;
    }
    double GetSequenceFrameRate() const override { return 24.0; }
    bool GetSequenceIncludeWind() const override { return true; }
    void ToggleWind() override { m_cModel.GetFan()->ToggleWind(); }
    void BeginProgress(int) override {}
    // Answering false cancels the sequence.
    bool ShowProgress(const std::string&, int frame) override { return frame != m_iCancelAt; }
    void EndProgress() override {}
    void RenderFrame(const std::string& path) override
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when the call returns. The wind flag is written as 0 or 1.
        std::ofstream(path) << m_cModel.GetTimelineData().m_uiCurrentFrame << " wind "
                            << m_cModel.IsWindOn();
    }

    CTreeModel& m_cModel;
    std::string m_strPath;
    int m_iFrameCount = -1;
    // Frames count from 0, so -1 matches none and the sequence runs to its end.
    int m_iCancelAt = -1;
};

TEST_F(Timeline, ASequenceWritesOneNumberedImageAFrameAndRestoresTheWind)
{
    QTest::mouseClick(m_pDock->GetGrowthBox(), Qt::LeftButton);
    Type(m_pDock->GetEndFrameBox(), "3");
    // A dot in a folder's name is no extension.
    const std::string folder = m_cFolder.Path() + "/my.renders";
    std::filesystem::create_directories(folder);
    CFakeSequenceWindow window(m_cApp.GetModel(), folder + "/tree.png");
    m_pDock->SetSequenceHost(&window);
    const bool windBefore = m_cApp.GetModel().IsWindOn();

    m_pDock->SlotRender();

    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        written.insert(entry.path().filename().string());
    }
    // The number goes between name and extension, padded to five digits. A last frame of 3 gives
    // four images, 0 to 3, while the host is told 3.
    EXPECT_EQ(written, (std::set<std::string>{"tree_00000.png", "tree_00001.png", "tree_00002.png",
                                              "tree_00003.png"}));
    EXPECT_EQ(window.m_iFrameCount, 3);
    std::string first;
    std::string last;
    std::getline(std::ifstream(folder + "/tree_00000.png"), first);
    std::getline(std::ifstream(folder + "/tree_00003.png"), last);
    // The wind is on in the first and the last image, whatever its state was before; afterwards it
    // must be back in that state.
    EXPECT_EQ(first, "0 wind 1");
    EXPECT_EQ(last, "3 wind 1");
    EXPECT_EQ(m_cApp.GetModel().IsWindOn(), windBefore);
    EXPECT_FALSE(m_pDock->IsRendering());

    // Cancelling stops before the frame that was showing, and still gives the wind back.
    std::filesystem::remove_all(folder);
    // The folder is emptied before each run, so that only the new run's files are found.
    std::filesystem::create_directories(folder);
    window.m_iCancelAt = 2;
    m_pDock->SlotRender();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_EQ(m_cApp.GetModel().IsWindOn(), windBefore);

    // A name without an extension keeps the dot before the empty one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Cancelling at frame 1 leaves just the image of frame 0, which is enough to check the name.
    window.m_iCancelAt = 1;
    window.m_strPath = folder + "/tree";
    m_pDock->SlotRender();
    EXPECT_TRUE(std::filesystem::exists(folder + "/tree_00000."));
}

TEST_F(Timeline, TypedFramesStayInTheRange)
{
    // The fraction is dropped, not rounded: 120.9 gives 120.
    Type(m_pDock->GetEndFrameBox(), "120.9");
    EXPECT_EQ(Data().m_uiEndFrame, 120u);
    Type(m_pDock->GetEndFrameBox(), "300");
    struct SCase
    {
        const char* m_szTyped;
        uint32_t m_uiFrame;
    };
    // The entries run in order on one dock, so each starts from the frame that the one before
    // left. The two long numbers exceed 32 and 64 bits; they must end at the last frame and not
    // wrap round to a small one. Text without digits gives 0.
    for (const SCase& entry :
         {SCase{"500", 300}, SCase{"-5", 300}, SCase{"99999999999", 300},
          SCase{"123456789012345678901234567890", 300}, SCase{"abc", 0}, SCase{"42", 42}})
    {
        SCOPED_TRACE(entry.m_szTyped);
        Type(m_pDock->GetFrameBox(), entry.m_szTyped);
        EXPECT_EQ(Data().m_uiCurrentFrame, entry.m_uiFrame);
        EXPECT_EQ(m_pDock->GetFrameBox()->text().toUInt(), entry.m_uiFrame);
        EXPECT_EQ(m_pDock->GetTimeSlider()->value(), static_cast<int>(entry.m_uiFrame));
    }
    m_pDock->GoToFrame(0);
    // Stepping back from the first frame or forward from the last stays put and doesn't wrap
    // round.
    QTest::mouseClick(m_pDock->GetStepBackButton(), Qt::LeftButton);
    EXPECT_EQ(Data().m_uiCurrentFrame, 0u);
    m_pDock->GoToFrame(300);
    QTest::mouseClick(m_pDock->GetStepForwardButton(), Qt::LeftButton);
    EXPECT_EQ(Data().m_uiCurrentFrame, 300u);
}

TEST_F(Timeline, ConfirmingTheShownFrameRecomputesNothing)
{
    Type(m_pDock->GetEndFrameBox(), "300");
    STimelineData timeline = Data();
    timeline.m_bGrowth = true;
    m_cApp.GetModel().SetTimelineData(timeline);
    // The data was set on the model directly, past the dock, so the dock has to read it again.
    m_pDock->Refresh();
    m_pDock->GoToFrame(10);
    // Settles the computation still due from the move to frame 10, so that a later need can come
    // only from the typing.
    m_cApp.GetModel().Compute();
    ASSERT_FALSE(m_cApp.GetModel().NeedsCompute());

    // A growing tree is computed again for every frame it is moved to, and only then.
    Type(m_pDock->GetFrameBox(), "10");
    EXPECT_FALSE(m_cApp.GetModel().NeedsCompute());
    EXPECT_EQ(m_pDock->GetFrameBox()->text(), "10");
    // The confirmed number stays selected, so the next one typed replaces it.
    EXPECT_EQ(m_pDock->GetFrameBox()->selectedText(), "10");
    Type(m_pDock->GetFrameBox(), "11");
    EXPECT_TRUE(m_cApp.GetModel().NeedsCompute());
    EXPECT_EQ(Data().m_uiCurrentFrame, 11u);
    EXPECT_EQ(m_pDock->GetTimeSlider()->value(), 11);
}

TEST_F(Timeline, GrowthOffDisablesItsControls)
{
    // The two buttons draw the model's own timing curves.
    using Curves = std::vector<CSplineProperty*>;
    EXPECT_EQ(m_pDock->GetGrowthCurveButton()->GetProperties(), Curves{Data().m_pGrowthSpline});
    EXPECT_EQ(m_pDock->GetSeasonCurveButton()->GetProperties(), Curves{Data().m_pSeasonSpline});
    EXPECT_FALSE(m_pDock->GetSpeedBox()->isEnabled());
    EXPECT_FALSE(m_pDock->GetGrowthCurveButton()->isEnabled());
    EXPECT_FALSE(m_pDock->GetSeasonCurveButton()->isEnabled());
    QTest::mouseClick(m_pDock->GetSeasonBox(), Qt::LeftButton, {},
                      m_pDock->GetSeasonBox()->rect().center());
    EXPECT_TRUE(Data().m_bSeason);
    EXPECT_TRUE(m_pDock->GetSeasonCurveButton()->isEnabled());
    // The season switch enables its own curve only; the speed belongs to growth, which is still
    // off.
    EXPECT_FALSE(m_pDock->GetSpeedBox()->isEnabled());
}

} // namespace
