#pragma once

#include "common_source/ExportHost.h"
#include "tests/support/ProjectPaths.h"

#include <string>
#include <vector>

/// Stands in for an exporter's dialog and keeps what it is told.
class CRecordingHost : public CExportHost
{
public:
    std::string GetConverterPath() const override { return m_strConverter; }
    void ReportWarning(const std::string& text) override { m_vWarnings.push_back(text); }
    void WarnOfFacingLeaves() override { ++m_iFacingWarnings; }

    void ReportWriteFailure(const std::string& path, const std::string& /*reason*/) override
    {
        m_vFailedPaths.push_back(path);
    }

    std::string m_strConverter = StagedPath("MapForge");
    std::vector<std::string> m_vFailedPaths;
    std::vector<std::string> m_vWarnings;
    int m_iFacingWarnings = 0;
};
