#pragma once

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
/// Writes a count, the `level` of the elements' layout, and each element by `bool write(element)`.
template <class TElement, class TWrite>
bool WriteElements(HyperFile& file, const std::vector<TElement>& elements, int32_t level,
                   TWrite write)
{
    return file.WriteCount(elements.size()) && file.WriteInt32(level) &&
           std::ranges::all_of(elements, write);
}

/// Replaces the elements by those that `bool read(element, level)` fills. After a failure the list
/// holds the ones before it.
template <class TElement, class TRead>
bool ReadElements(HyperFile& file, std::vector<TElement>& elements, TRead read)
{
    const HyperFile::Nesting nesting(file);
    elements.clear();
    size_t count = 0;
    int32_t level = 0;
    file.ReadCount(count, 1);
    file.ReadInt32(level);
    while (file.IsGood() && elements.size() < count)
    {
        TElement element = {};
        if (file.Require(read(element, level)))
        {
            elements.push_back(std::move(element));
        }
    }
    return file.IsGood();
}
} // namespace c4d
