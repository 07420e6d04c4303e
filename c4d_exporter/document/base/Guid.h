#pragma once

#include <array>
#include <cstdint>

namespace c4d
{
/// The unique ID of a document node.
using Guid = std::array<uint8_t, 16>;

Guid CreateGuid();
} // namespace c4d
