#pragma once

// The work behind `KivSysApp::LoadImage` and `ResizeImage`. Both may run on any thread.

#include "core/KivPixels.h"

#include <optional>
#include <string>

/// Four channels for a picture with alpha, else three. With `widen` it is stretched until a row is
/// a multiple of 16 bytes long.
std::optional<KivPixels> DecodePicture(const std::string& path, bool widen);

/// Filters each channel on its own, so that transparent pixels keep their colours.
std::optional<KivPixels> ResizePicture(const KivPixels& pixels, int width, int height);
