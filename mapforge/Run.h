#pragma once

struct SOptions;

/// Writes the destination and the alpha image and height map that the options ask for.
/// False when the source cannot be read or one of them cannot be written; standard error says
/// which.
bool ConvertTexture(const SOptions& options);
