#pragma once

// An icon file is a directory of pictures, each a plain bitmap or a compressed picture of its own,
// at an offset and with a length that the directory gives. Decoders allocate what each picture's
// own header claims, so every picture of the directory is checked as its own file would be.

#include "pictures/checks/PictureClaim.h"

#include <string>
#include <string_view>

/// Whether `file` starts as an icon or cursor directory does.
bool IsIconPicture(std::string_view file);

/// Why the icon directory in `file` is refused, by the same rules as any picture's claim; empty
/// when every picture in it stays within the file and within the pixel limit.
std::string RefuseIconPicture(std::string_view file);
