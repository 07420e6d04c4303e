/*
 * Records the calls that an export makes to its host, in public members that a test can read
 * afterwards. A test sets m_strConverter and m_iCancelAt before the export. Progress goes through
 * an SProgress object that writes back into the host, so the host must outlive it.
 */
#pragma once

#include "common_source/ExportHost.h"
#include "tests/support/ProjectPaths.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

/// Stands in for an exporter's dialog and keeps what it is told. Its user cancels a long step when
/// the progress has come to `m_iCancelAt`.
class CRecordingHost : public CExportHost
{
public:
    std::string GetConverterPath() const override { return m_strConverter; }
    void ReportWarning(const std::string& text) override { m_vWarnings.push_back(text); }
    void NoteWrittenFile(const std::string& path) override { m_vWrittenFiles.push_back(path); }
    void WarnOfFacingLeaves() override
    {
        ++m_iFacingWarnings;
        // Lets a test check the order of events: 0 means that the warning came before any file was
        // noted.
        m_uFilesBeforeFacingWarning = m_vWrittenFiles.size();
    }

    void ReportWriteFailure(const std::string& path, const std::string& /*reason*/) override
    {
        m_vFailedPaths.push_back(path);
    }

    std::unique_ptr<CExportProgress> ShowProgress(const std::string& /*label*/,
                                                  int64_t maximum) override
    {
        m_iProgressMaximum = maximum;
        return std::make_unique<SProgress>(*this);
    }

    std::string m_strConverter = StagedPath("MapForge");
    std::vector<std::string> m_vFailedPaths;
    std::vector<std::string> m_vWarnings;
    int m_iFacingWarnings = 0;
    std::vector<std::string> m_vWrittenFiles;
    size_t m_uFilesBeforeFacingWarning = 0; ///< At the last warning of facing leaves.
    int64_t m_iProgressMaximum = 0;
    std::vector<int64_t> m_vProgressShown;
    // The default lets a step run on for any smaller progress value.
    int64_t m_iCancelAt = std::numeric_limits<int64_t>::max();

private:
    struct SProgress : CExportProgress
    {
        explicit SProgress(CRecordingHost& host) : m_cHost(host) {}
        bool Update(int64_t done) override
        {
            // Recorded before the comparison, so the value that cancels is kept too. With
            // m_iCancelAt at 5, Update(4) answers true and Update(5) false, and both are in the
            // list.
            m_cHost.m_vProgressShown.push_back(done);
            return done < m_cHost.m_iCancelAt;
        }
        CRecordingHost& m_cHost;
    };
};
