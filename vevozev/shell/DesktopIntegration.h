#pragma once

#include <string>

/// Tells, in the console, how to make the desktop open models with this program when it does not
/// yet. It only looks for files, so it never holds up the start.
void CheckDesktopIntegration(const std::string& applicationFolder);
