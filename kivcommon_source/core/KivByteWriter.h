#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

/// A number with a fixed width on disk. Name the type at the call: `Write<uint16_t>(count)`.
template <typename T>
concept KivBinaryNumber = std::is_arithmetic_v<T>;

/// Collects the bytes of a binary file in memory, with numbers in one byte order.
///
/// A length that is known only after its content is `Reserve`d first and `Patch`ed afterwards.
class KivByteWriter
{
public:
    /// The place of a reserved number.
    template <KivBinaryNumber T>
    struct SSlot
    {
        size_t m_uiOffset = 0;

        /// The offset of the first byte behind the number.
        size_t End() const { return m_uiOffset + sizeof(T); }
    };

    explicit KivByteWriter(std::endian order = std::endian::little) : m_eOrder(order) {}

    template <KivBinaryNumber T>
    void Write(std::type_identity_t<T> value)
    {
        Patch(Reserve<T>(), value);
    }

    /// Writes the numbers of a vector, array or span, without a count.
    template <std::ranges::contiguous_range TRange>
    requires KivBinaryNumber<std::ranges::range_value_t<TRange>>
    void WriteArray(const TRange& values)
    {
        constexpr size_t width = sizeof(std::ranges::range_value_t<TRange>);
        const size_t start = Size();
        WriteBytes(std::ranges::data(values), std::ranges::size(values) * width);
        Reorder<width>(start, Size());
    }

    void WriteBytes(std::string_view bytes) { m_strBytes.append(bytes); }

    void WriteBytes(const void* bytes, size_t size)
    {
        WriteBytes(std::string_view(static_cast<const char*>(bytes), size));
    }

    void WriteZeros(size_t count) { m_strBytes.append(count, '\0'); }

    /// Writes a zero that `Patch` can replace.
    template <KivBinaryNumber T>
    [[nodiscard]] SSlot<T> Reserve()
    {
        const SSlot<T> slot = {Size()};
        WriteZeros(sizeof(T));
        return slot;
    }

    template <KivBinaryNumber T>
    void Patch(SSlot<T> slot, std::type_identity_t<T> value)
    {
        assert(slot.End() <= Size());
        std::memcpy(m_strBytes.data() + slot.m_uiOffset, &value, sizeof(T));
        Reorder<sizeof(T)>(slot.m_uiOffset, slot.End());
    }

    size_t Size() const { return m_strBytes.size(); }

    /// Valid until the next write.
    std::string_view Bytes() const { return m_strBytes; }

    /// Hands the bytes over and leaves the writer empty.
    std::string Take();

    /// Empties the writer but keeps its memory.
    void Clear() { m_strBytes.clear(); }

private:
    /// Turns the native numbers between two offsets into the writer's byte order.
    template <size_t Width>
    void Reorder(size_t begin, size_t end)
    {
        if (m_eOrder == std::endian::native)
        {
            return;
        }
        for (char* number = m_strBytes.data() + begin; begin < end; begin += Width, number += Width)
        {
            std::reverse(number, number + Width);
        }
    }

    std::string m_strBytes;
    std::endian m_eOrder;
};
