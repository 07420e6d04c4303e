#pragma once

#include <string>

/// Whether the desktop knows what a model file is and has this program's entry to open it with.
/// Reads the MIME database and looks for one file, so it takes no noticeable time.
bool IsDesktopIntegrated();

/// Tells, in the console, how to make the desktop open models with this program, when it does not
/// yet and the program's own entry lies beside it to be installed. The note is given once for each
/// program folder (the settings remember it), not at every start; it asks nothing and waits for
/// nothing.
void CheckDesktopIntegration(const std::string& applicationFolder,
                             bool integrated = IsDesktopIntegrated());
