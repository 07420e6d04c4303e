/*
 * Runs a program with posix_spawnp and captures its output in a file inside the object's own
 * temporary folder. Reap alone collects the ended child, clears m_iId and fills in the result, so
 * the other methods can be called repeatedly and in different orders. Wait blocks until the child
 * ends, then reads the file.
 */
#include "tests/exporter_support/ChildProcess.h"

#include <algorithm>
#include <csignal>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

CChildProcess::CChildProcess(const std::vector<std::string>& command,
                             const std::vector<std::string>& environment)
{
    // The env program applies the NAME=value words and then runs the command. A command that it
    // cannot find therefore shows as exit code 127, not as a failed spawn.
    std::vector<std::string> words = {"env"};
    words.insert(words.end(), environment.begin(), environment.end());
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (std::string& word : words)
    {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_cFolder.Path("output").c_str(),
                                     O_WRONLY | O_CREAT, 0600);
    // Duplicated after the open, so that both streams share one file offset and do not overwrite
    // each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawnp(&m_iId, arguments[0], &actions, nullptr, arguments.data(), environ) != 0)
    {
        m_iId = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
}

CChildProcess::~CChildProcess()
{
    Kill();
}

bool CChildProcess::IsRunning()
{
    Reap(WNOHANG);
    return m_iId != 0;
}

void CChildProcess::Kill()
{
    if (IsRunning())
    {
        kill(m_iId, SIGKILL);
        Reap(0);
    }
}

SProcessResult CChildProcess::Wait()
{
    Reap(0);
    m_sResult.output = m_cFolder.Read("output");
    return m_sResult;
}

void CChildProcess::Reap(int flags)
{
    int status = 0;
    rusage usage = {};
    // With WNOHANG, wait4 gives 0 while the child runs, and nothing changes.
    if (m_iId != 0 && wait4(m_iId, &status, flags, &usage) == m_iId)
    {
        m_iId = 0;
        m_sResult.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Linux counts ru_maxrss in kilobytes.
        m_sResult.peakMemory = static_cast<size_t>(usage.ru_maxrss) * 1024;
    }
}

std::string FirstWindowId(const std::string& output)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (!line.empty() && std::ranges::all_of(line, [](char c) { return c >= '0' && c <= '9'; }))
        {
            return line;
        }
    }
    return {};
}
