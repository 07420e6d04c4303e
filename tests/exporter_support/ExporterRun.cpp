/*
 * Starts a staged exporter with a private settings folder and plays its user through xdotool. Run
 * polls for a focused window of the exporter's process, presses the key there and notes the
 * window, until the process ends or the deadline passes. SeedSettings has to come before the Run
 * that should see the settings.
 */
#include "tests/exporter_support/ExporterRun.h"

#include "core/KivText.h"
#include "tests/support/ProjectPaths.h"

#include <chrono>
#include <thread>

namespace
{
using namespace std::chrono_literals;

/// The ID of the window with the keyboard focus, if it belongs to the process.
std::string FindFocusedWindow(pid_t process)
{
    const std::string window(Trimmed(RunProcess({"xdotool", "getactivewindow"}).output));
    const std::string owner(Trimmed(RunProcess({"xdotool", "getwindowpid", window}).output));
    // A failed search leaves error text in the output, which cannot equal the process number, so
    // it counts as no window.
    return owner == std::to_string(process) ? window : "";
}
} // namespace

// m_cSettings is declared before m_vEnvironment, so its path exists when the first entry is built
// from it.
CExporterRunner::CExporterRunner(std::string program, std::string applicationName)
    : m_strProgram(std::move(program)),
      m_strApplicationName(std::move(applicationName)), m_vEnvironment{"XDG_CONFIG_HOME=" +
                                                                       m_cSettings.Path()}
{
}

void CExporterRunner::SeedSettings(const std::map<std::string, std::string>& settings) const
{
    std::string text = "[General]\n";
    for (const auto& [key, value] : settings)
    {
        text.append(key).append("=").append(value).append("\n");
    }
    m_cSettings.Write("Qelvo, Inc./" + m_strApplicationName + ".conf", text);
}

SExporterRun CExporterRunner::Run(const std::vector<std::string>& arguments,
                                  const std::string& key) const
{
    std::vector<std::string> command = {StagedPath("exporters/" + m_strProgram)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    CChildProcess exporter(command, m_vEnvironment);

    // A dialog ignores keys while its file is being read, so the key is pressed again and again.
    std::set<std::string> answered;
    const auto deadline = std::chrono::steady_clock::now() + 3min;
    while (exporter.IsRunning() && std::chrono::steady_clock::now() < deadline)
    {
        if (const std::string window = FindFocusedWindow(exporter.GetId()); !window.empty())
        {
            answered.insert(window);
            RunProcess({"xdotool", "key", key});
        }
        std::this_thread::sleep_for(20ms);
    }
    // Does nothing if the exporter has ended. After a kill at the deadline the exit code is -1.
    exporter.Kill();
    return {exporter.Wait(), answered};
}
