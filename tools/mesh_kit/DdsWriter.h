#pragma once

#include "math/KivVec4.h"
#include "math/KivVector2.h"

#include <functional>
#include <string>

/// Writes an uncompressed square DDS texture with all its mipmaps; `size` is a power of two.
/// `paint` gives the RGBA colour at a texture coordinate. A failure is told on the standard error
/// stream.
[[nodiscard]] bool SaveDdsMap(const std::string& path, int size,
                              const std::function<KivVec4(const KivVector2&)>& paint);
