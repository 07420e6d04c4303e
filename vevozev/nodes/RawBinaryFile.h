#pragma once

#include "core/KivAtomicFile.h"

#include <bit>

/// One frame file of a growth sequence. Writes need no check: `Commit` tells whether all went well,
/// and without it no file appears.
struct SRawBinaryFile : KivAtomicFile
{
    static_assert(std::endian::native == std::endian::little, "Frames are little-endian");

    using KivAtomicFile::KivAtomicFile;

    void WriteInt(int32_t value) { Write(&value, sizeof(value)); }
    void WriteFloat(float value) { Write(&value, sizeof(value)); }

    /// The length and then the characters, without a terminator.
    void WriteString(std::string_view text) { WriteList(text); }

    /// The number of elements and then their bytes.
    template <typename TList>
    void WriteList(const TList& list)
    {
        WriteInt(static_cast<int32_t>(list.size()));
        if (!list.empty())
        {
            Write(list.data(), list.size() * sizeof(list[0]));
        }
    }
};
