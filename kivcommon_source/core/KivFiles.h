#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Whether `path` names a regular file, directly or through links.
bool FileExists(const std::string& path);

/// All bytes of a regular file; nothing when it cannot be read, is not a regular file, or says
/// that it holds more than `mostBytes`. Opening it never waits on a pipe, and no more is read
/// than the size that the file states.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t mostBytes = SIZE_MAX);

/// Of a regular file, directly or through links; nothing for anything else.
std::optional<size_t> RegularFileSize(const std::string& path);

/// Whether two regular files, neither reached through a link, hold the same bytes. Their lengths
/// are compared first, then their bytes piece by piece up to the first difference, so that no file
/// is held whole.
bool HoldSameBytes(const std::string& a, const std::string& b);

/// Replaces a file atomically; on failure the old one stays whole.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view bytes);
