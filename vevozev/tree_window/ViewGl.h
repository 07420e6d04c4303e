#pragma once

// The OpenGL calls of the view widget. They live apart from it because Qt's context header and
// GLEW exclude each other.

#include <array>
#include <cstdint>

/// Loads the entry points once for the program; prints why when that fails, and tries again at
/// the next call.
void InitializeViewEntryPoints();

/// False when the bound framebuffer cannot be drawn into yet.
bool IsViewFramebufferComplete();

/// Binds the view's framebuffer, which an offscreen pass may have replaced.
void BindViewFramebuffer(unsigned framebuffer);

/// Clears with a colour and GL's buffer bits, then switches the scissor test off.
void ClearView(const std::array<float, 4>& color, uint32_t mask);
