#pragma once

// Each of these fills the texture that is bound to GL_TEXTURE_2D, and sets it to filter smoothly
// and to repeat.

class KivImage;
struct SDdsImage;

/// With a full chain of mipmaps. A picture too large for the driver is scaled down.
void UploadTexture(const KivImage& image);

/// False when the driver takes no compressed textures at all, or cannot take the file's
/// compression or size.
bool UploadTexture(const SDdsImage& image);
