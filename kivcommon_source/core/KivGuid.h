#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

/// The 128-bit identity of an object or a class. Files hold its 16 bytes in memory order.
struct KivGuid
{
    /// A random (version 4) UUID. Each thread draws from a generator of its own, without a lock.
    static KivGuid Generate();

    // The compiler's own comparison of the ordering with 0 is what the check takes for a null.
    auto operator<=>(const KivGuid&) const = default; // NOLINT(modernize-use-nullptr)

    std::array<uint32_t, 4> m_aWords = {};
};

static_assert(sizeof(KivGuid) == 16);

template <>
struct std::hash<KivGuid>
{
    size_t operator()(const KivGuid& guid) const noexcept
    {
        const auto& words = guid.m_aWords;
        return (static_cast<size_t>(words[0] ^ words[2]) << 32) | (words[1] ^ words[3]);
    }
};
