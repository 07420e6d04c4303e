#pragma once

#include <optional>
#include <string>

/// The whole of the editor's font file, or nothing after the message that says why it could not
/// be read.
std::optional<std::string> ReadFontFile(const std::string& path);
