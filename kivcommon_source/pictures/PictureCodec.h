#pragma once

// The work behind `KivSysApp::LoadImage` and `ResizeImage`. All of it may run on any thread.

#include "core/KivPixels.h"

#include <optional>
#include <string>

/// Four channels for a picture with alpha, else three. With `widen` it is stretched until a row is
/// a multiple of 16 bytes long. A picture whose header claims more than `RefusePictureSize` allows
/// is not decoded, with a warning that says why; nor is one that its decoder complains of.
std::optional<KivPixels> DecodePicture(const std::string& path, bool widen);

/// The same, at its own width, without the warning: why a picture is refused is in `refusal`,
/// which stays empty for a file that is simply no picture that can be read.
std::optional<KivPixels> DecodePicture(const std::string& path, std::string& refusal);

/// Why the picture's header claims a size that is not to be decoded, judged by `CheckPictureFile`
/// and by Qt's look at the header; empty when it may be.
std::string RefusePictureSize(const std::string& path);

/// Filters each channel on its own, so that transparent pixels keep their colours.
std::optional<KivPixels> ResizePicture(const KivPixels& pixels, int width, int height);
