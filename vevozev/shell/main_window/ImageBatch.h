#pragma once

#include "shell/CommandLine.h"

class MainWindow;

/// Renders each model that the list file names, one path a line, to NAME.jpg beside it, without
/// showing a window; a model that the command line changes is also saved as NAME_edited.qpm. Each
/// failure is named on the standard error stream. Returns the program's exit code: 0 when every
/// model was rendered.
int RunImageBatch(MainWindow& window, const SCommandLine& line);
