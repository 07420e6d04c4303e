#include "tests/exporter_support/ExporterAnswerer.h"

#include "tests/exporter_support/ChildProcess.h"

#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

/// The first line of what `command` prints.
std::string FirstLine(const std::vector<std::string>& command)
{
    std::string output = RunProcess(command).output;
    if (const size_t end = output.find('\n'); end != std::string::npos)
    {
        output.resize(end);
    }
    return output;
}

} // namespace

CExporterAnswerer::CExporterAnswerer() : m_cThread(&CExporterAnswerer::Answer, this) {}

CExporterAnswerer::~CExporterAnswerer()
{
    m_bStop = true;
    m_cThread.join();
}

void CExporterAnswerer::Answer()
{
    const std::string self = std::to_string(getpid());
    while (!m_bStop)
    {
        const std::string window = FirstLine({"xdotool", "getactivewindow"});
        const std::string owner =
            window.empty() ? "" : FirstLine({"xdotool", "getwindowpid", window});
        if (!owner.empty() && owner != self)
        {
            // Through the keyboard, not to the window: the press closes the dialog, and a
            // release sent after it to a window that is gone would leave the key down,
            // repeating into our own windows.
            RunProcess({"xdotool", "key", "Return"});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
