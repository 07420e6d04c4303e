#pragma once

#include "c4d_exporter/document/base/Guid.h"

namespace c4d
{
class GeContainer;
class HyperFile;

// Readers of parts of a node's header chunk.

/// Entries of old files that no longer mean anything: a version, which must be 1, and a count of
/// chunks, each followed by a value when `readValues`.
bool SkipLegacyEntries(HyperFile& file, bool readValues);

/// A byte that means nothing, then a block whose first bytes, up to 16, become the ID.
bool ReadUniqueId(Guid& id, HyperFile& file);

/// A switch and, when it is set, entries that join those of the container.
bool ReadDataContainer(GeContainer& container, HyperFile& file);
} // namespace c4d
