#pragma once

#include "gl/KivImage.h"

#include <optional>
#include <string_view>

class CPictureFile;

/// Decodes a Targa file of 24 or 32 bit colour or 8 bit grey, plain or run-length coded. Nothing
/// for other kinds and for damaged files.
std::optional<KivImage> DecodeTarga(std::string_view file);

/// The same for an opened file, of which only as much is read as the header says its pixels can
/// take.
std::optional<KivImage> LoadTarga(const CPictureFile& file);
