#pragma once

#include "common_source/WindBake.h"

/// Bakes the wind into one MDD point cache for each mesh that can move and whose path, at the same
/// index, is not empty. The caches that a cancel or a failure leaves incomplete are not written.
///
/// False when a file could not be written, which the host has then been told.
bool WriteWindMddFiles(const SRawData& raw, const SWindAnimation& animation,
                       std::span<const SGroupedMesh> meshes, std::span<const std::string> paths,
                       CExportHost& host);
