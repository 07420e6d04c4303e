#pragma once

// Sharing out the lights and clip planes of the fixed pipeline.

inline constexpr int c_iNoFreeLight = -1;

void DisableAllLights();

/// The first of `GL_LIGHT0` to `GL_LIGHT7` that is off, for the caller to enable; else a warning
/// and `c_iNoFreeLight`.
int FindFreeLight();
