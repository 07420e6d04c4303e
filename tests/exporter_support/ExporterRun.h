#pragma once

#include "tests/exporter_support/ChildProcess.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct SExporterRun : SProcessResult
{
    std::set<std::string> answeredWindows; ///< The IDs of the windows that got the key.
};

/// Runs a staged exporter as its user would, with settings of its own that last as long as the
/// object. It needs a display to itself: declare the test with OWN_DISPLAY.
class CExporterRunner
{
public:
    /// For instance "ObjOut" and "OBJOut", the name under which it keeps its settings.
    CExporterRunner(std::string program, std::string applicationName);

    /// Replaces the stored settings.
    void SeedSettings(const std::map<std::string, std::string>& settings) const;

    /// Adds a "NAME=value" entry to the environment of later runs.
    void SetEnvironment(const std::string& entry) { m_vEnvironment.push_back(entry); }

    /// Presses `key` in every window that the exporter brings up, until it ends. One that hangs
    /// is killed after some minutes.
    SExporterRun Run(const std::vector<std::string>& arguments,
                     const std::string& key = "Return") const;

private:
    std::string m_strProgram;
    std::string m_strApplicationName;
    CTempFolder m_cSettings;
    std::vector<std::string> m_vEnvironment;
};
