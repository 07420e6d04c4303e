#include "core/KivByteWriter.h"

#include <utility>

// Inlined, this makes GCC 12 warn wrongly of a copy out of bounds.
std::string KivByteWriter::Take()
{
    return std::exchange(m_strBytes, {});
}
