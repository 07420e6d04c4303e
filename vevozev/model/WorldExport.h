#pragma once

#include "nodes/NodeRequests.h"

class CTreeModel;

enum class EWorldFormat
{
    Qwa,
    Qtf
};

/// Writes where the model's proxies stand, repeated on a square of `2 * tileCount - 1` tiles a
/// side. False, with a message, when no file was written.
bool ExportWorldBuilding(const CTreeModel& model, const std::string& path,
                         EInstanceNameSource nameSource, int tileCount, EWorldFormat format);
