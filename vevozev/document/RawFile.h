#pragma once

#include <string>

class CTreeModel;

struct SRawFileOptions
{
    bool m_bSelectedOnly = false;

    /// Bakes the textures into one atlas, as `SUnwrapSettings` say. This alone needs a GL context.
    bool m_bUnwrap = false;

    /// The next file goes on with the same material numbers, as the frames of a sequence do.
    bool m_bKeepMaterialNumbers = false;
};

/// Writes a computed model as the file that the exporters read. A failure is reported, and said in
/// `failure` when given, and leaves any old file whole.
bool WriteRawFile(CTreeModel& model, const std::string& path, const SRawFileOptions& options = {},
                  std::string* failure = nullptr);
