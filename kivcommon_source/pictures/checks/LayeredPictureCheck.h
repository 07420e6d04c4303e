#pragma once

// A layered painting file (signature "8BPS") is a chain of sections, each with its own length, and
// its pixels are usually packed in runs. Decoders trust those lengths and runs: a length that
// points past the file or a run that overruns its row makes them copy with a negative or
// oversized count. So the whole chain is walked before a decoder sees the file.

#include <string>
#include <string_view>

/// Whether `file` starts as a layered painting does.
bool IsLayeredPicture(std::string_view file);

/// Why the layered painting in `file` is damaged; empty when every section, resource block and run
/// of its pixels stays within the file and within its rows.
std::string RefuseLayeredPicture(std::string_view file);
