#pragma once

#include <string>

/// Appends a shader file to `source`. Any line that holds `#include "name"` is replaced by that
/// file of the same folder. On failure `error` says why.
[[nodiscard]] bool LoadShaderSource(const std::string& path, std::string& source,
                                    std::string& error);
