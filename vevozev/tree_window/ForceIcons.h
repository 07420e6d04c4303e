#pragma once

#include <QString>

/// The picture of a force type, relative to the program's data folder; empty for a number that is
/// no type.
QString ForceIconFile(int type);
