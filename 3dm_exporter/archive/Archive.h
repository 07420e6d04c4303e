#pragma once

#include "3dm_exporter/archive/Model.h"

#include <optional>

/// The bytes of a version 4 archive; nothing when they would exceed the format's 2 GB.
std::optional<std::string> Format3dmArchive(const S3dmModel& model);
