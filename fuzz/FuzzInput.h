#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The fuzzer's bytes as the readers that only take paths see them: a file of the given name in a
/// folder of this process's own, written again for every input.
std::string WriteFuzzFile(const uint8_t* data, size_t size, std::string_view fileName);

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
