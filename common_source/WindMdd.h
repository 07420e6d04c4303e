#pragma once

#include "common_source/WindBake.h"

/// Bakes the wind into one MDD point cache for each mesh that can move and whose path, at the same
/// index, is not empty. A cancel leaves the files of the batch in hand shorter than their header
/// says and those of later batches unwritten; a failure leaves no file incomplete.
///
/// False when a file could not be written, which the host has then been told.
bool WriteWindMddFiles(const SRawData& raw, const SWindAnimation& animation,
                       std::span<const SGroupedMesh> meshes, std::span<const std::string> paths,
                       CExportHost& host);
