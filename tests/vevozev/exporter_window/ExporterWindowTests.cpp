#include "common_source/dialog/ExportProgressDialog.h"
#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "nodes/ObjectManager.h"
#include "shell/ExportCommand.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tests/vevozev/support/ObjExportCommand.h"
#include "widgets/HostWindow.h"

#include <QProgressDialog>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

namespace
{

using namespace std::chrono_literals;

std::string Output(const std::vector<std::string>& command)
{
    return RunProcess(command).output;
}

/// The managed windows from bottom to top, as decimal ids.
std::vector<std::string> Stacking()
{
    std::string list = Output({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
    list = list.substr(list.find('#') + 1);
    std::vector<std::string> ids;
    std::istringstream words(list);
    for (std::string word; words >> word;)
    {
        if (word.back() == ',')
        {
            word.pop_back();
        }
        ids.push_back(std::to_string(std::stoul(word, nullptr, 16)));
    }
    return ids;
}

/// What a user saw of the exporter's dialog after clicking the waiting window.
struct SSeen
{
    bool m_bDialogShown = false;
    bool m_bDialogAbove = false;    ///< In the stacking order, after the click on the window.
    bool m_bClosedByAClick = false; ///< A click into the dialog and Escape closed it.
};

} // namespace

// While the modeler waits for an exporter it draws nothing; a click on its window must not put
// the window over the exporter's dialog, where the screen would still show the dialog and every
// further click would go to the window that cannot answer.
TEST(ExporterWindow, StaysAboveTheWaitingWindowAndTakesClicksAfterOneOnIt)
{
    EnsureQtApplication();
    CHeadlessApp app{StagedPath("bin")};
    CTreeModel& model = app.GetModel();
    CGenerator* trunk = CreateGenerator(&model, model.FindNodeTemplate("Spine"));
    CreateLink(&model, model.GetTreeGenerator(), trunk);
    app.Settle();

    QWidget window;
    window.setWindowTitle("Waiting");
    window.setGeometry(50, 50, 1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const std::string windowId = std::to_string(window.winId());

    CTempFolder output;
    SSeen seen;
    std::atomic<bool> finished = false;
    std::thread user(
        [&]
        {
            std::string dialog;
            for (int tries = 0; tries < 300 && dialog.empty() && !finished; ++tries)
            {
                std::this_thread::sleep_for(100ms);
                dialog = FirstWindowId(
                    Output({"xdotool", "search", "--onlyvisible", "--name", "OBJ Exporter"}));
            }
            if (dialog.empty())
            {
                return;
            }
            seen.m_bDialogShown = true;
            std::this_thread::sleep_for(500ms);

            // A corner of the window that the dialog does not cover.
            Output({"xdotool", "mousemove", "--window", windowId, "20", "20", "click", "1"});
            std::this_thread::sleep_for(700ms);
            const std::vector<std::string> order = Stacking();
            const auto dialogAt = std::ranges::find(order, dialog);
            seen.m_bDialogAbove = dialogAt != order.end() &&
                                  std::ranges::find(dialogAt, order.end(), windowId) == order.end();

            // Into the middle of the dialog, as a user goes back to it, then Escape cancels it.
            Output({"xdotool", "mousemove", "--window", dialog, "40", "40", "click", "1"});
            std::this_thread::sleep_for(500ms);
            Output({"xdotool", "key", "Escape"});
            for (int tries = 0; tries < 30 && !finished; ++tries)
            {
                std::this_thread::sleep_for(100ms);
            }
            seen.m_bClosedByAClick = finished;
            // Otherwise the window manager's own switch still reaches it.
            while (!finished)
            {
                Output({"xdotool", "windowactivate", dialog});
                Output({"xdotool", "key", "Escape"});
                std::this_thread::sleep_for(500ms);
            }
        });

    CObjExport(&window, QString::fromStdString(output.Path("tree.obj"))).Run(app.GetDocument(), {});
    finished = true;
    user.join();

    EXPECT_TRUE(seen.m_bDialogShown);
    EXPECT_TRUE(seen.m_bDialogAbove);
    EXPECT_TRUE(seen.m_bClosedByAClick);
}

// The later files of a batch are exported without the dialog, whose progress boxes then have no
// window of ours to stay above; they stay above the waiting program's window themselves.
TEST(ExporterWindow, AProgressBoxWithoutAShownWindowOfOursStaysAboveTheWaitingOne)
{
    EnsureQtApplication();
    QWidget waiting;
    waiting.setWindowTitle("Waiting");
    waiting.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&waiting));
    const QProcessEnvironment environment = EnvironmentNamingHostWindow(waiting);
    for (const QString& name : environment.keys())
    {
        qputenv(name.toLocal8Bit().constData(), environment.value(name).toLocal8Bit());
    }

    QWidget shown;
    shown.setWindowTitle("Exporter");
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    QWidget hidden;
    for (QWidget* parent : {&shown, &hidden})
    {
        SCOPED_TRACE(parent == &shown ? "beside its dialog" : "without one");
        const CExportProgressDialog progress("Computing wind...", 10, parent);
        auto* box = parent->findChild<QProgressDialog*>();
        ASSERT_NE(box, nullptr);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        const std::string property =
            Output({"xprop", "-id", std::to_string(box->winId()), "WM_TRANSIENT_FOR"});
        const size_t mark = property.find('#');
        ASSERT_NE(mark, std::string::npos) << property;
        const WId above = std::stoul(property.substr(mark + 1), nullptr, 16);
        EXPECT_EQ(above, parent == &shown ? shown.winId() : waiting.winId());
    }
}
