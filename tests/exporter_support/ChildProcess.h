#pragma once

#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

#include <sys/types.h>

struct SProcessResult
{
    int exitCode = -1;     ///< -1 if the program did not start or was killed.
    std::string output;    ///< Standard output and standard error.
    size_t peakMemory = 0; ///< In bytes; never less than the starting process had by then.
};

/// A running program. It is killed if it outlives the object.
class CChildProcess
{
public:
    /// `environment` holds "NAME=value" entries that replace or add to this process's own.
    explicit CChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment = {});
    ~CChildProcess();

    pid_t GetId() const { return m_iId; }
    bool IsRunning();
    void Kill();
    SProcessResult Wait();

private:
    void Reap(int flags);

    CTempFolder m_cFolder;
    pid_t m_iId = 0; ///< 0 once it has ended.
    SProcessResult m_sResult;
};

inline SProcessResult RunProcess(const std::vector<std::string>& command)
{
    return CChildProcess(command).Wait();
}

/// The first window id that a window search printed. Its error output comes on the same channel:
/// a window that closes during the search makes it print an X error, which is no window.
std::string FirstWindowId(const std::string& output);
