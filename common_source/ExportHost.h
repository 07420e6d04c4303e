#pragma once

#include "common_source/ExportProgress.h"

#include <memory>
#include <string>

/// What writing a file needs of the program around it. An exporter's dialog is one such host;
/// with another, files are written without any window.
class CExportHost
{
public:
    /// Where the texture converter is.
    virtual std::string GetConverterPath() const = 0;

    /// An output could not be written, so the export counts as failed.
    virtual void ReportWriteFailure(const std::string& path, const std::string& reason) = 0;

    /// A file beside the output was made for this export, such as a converted texture.
    virtual void NoteWrittenFile(const std::string& /*path*/) {}

    /// Something went wrong that the export can do without.
    virtual void ReportWarning(const std::string& text) = 0;

    /// The export holds leaf cards that will no longer turn with the camera.
    virtual void WarnOfFacingLeaves() = 0;

    /// Begins a long step that the user may cancel, which comes to `maximum` when it is done.
    virtual std::unique_ptr<CExportProgress> ShowProgress(const std::string& /*label*/,
                                                          int64_t /*maximum*/)
    {
        return std::make_unique<CExportProgress>();
    }

protected:
    ~CExportHost() = default;
};
