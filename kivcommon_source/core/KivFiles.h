#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Whether `path` names a regular file, directly or through links.
bool FileExists(const std::string& path);

/// All bytes of a regular file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

/// Replaces a file atomically; on failure the old one stays whole.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view bytes);
