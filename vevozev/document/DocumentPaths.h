#pragma once

// The paths that documents store, and their own. None of this looks at the files.

#include <string>

/// The absolute folder of a file, which may be named relative to the working folder.
std::string AbsoluteFolderOf(const std::string& path);

/// A path that is not absolute on this system is kept as it is.
std::string MakePathRelative(const std::string& path, const std::string& folder);

/// The reverse, with forward slashes. A path that starts with "*" only loses the "*", and one that
/// names a drive is not put below the folder.
std::string MakePathAbsolute(const std::string& stored, const std::string& folder);

/// "oak.qpm" gives "oak_001.qpm", and that gives "oak_002.qpm".
std::string MakeIncrementedPath(const std::string& path);
