#pragma once

#include <string>

/// The text that a document holds for an asset's file.
///
/// With `copy`, the file is first copied into the document's folder, under another name if a
/// different file has its own, and `path` is pointed at the copy. A failure is reported and leaves
/// `path` as it was.
std::string MakeSavePath(std::string& path, bool copy);

/// The file that a document's text stands for.
std::string ResolveSavedPath(std::string text);
