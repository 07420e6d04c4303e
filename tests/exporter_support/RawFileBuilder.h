#pragma once

// Raw files in the form that the modeler writes, made without the modeler.

#include "common_source/RawData.h"

#include <string>

/// The text of a raw file with the header, materials and levels of `raw`, and a "Wind" element
/// that moves trunk, branches, fronds and leaves.
std::string FormatRawFile(const SRawData& raw);

/// What an exporter holds after reading a file with this text, or of this tree.
SRawData ReadRawText(const std::string& text);
SRawData ReadBack(const SRawData& raw);

/// Writes a tree of at least `triangleCount` triangles, a tenth of them in single leaves, without
/// ever holding more than one of its parts. Answers the exact count.
size_t WriteLargeRawFile(const std::string& path, size_t triangleCount);
