#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

/// Numbers keys from 0 in the order in which they first appear. Keys are the same when their bytes
/// are, so they must have no padding, and 0.0 is not -0.0.
///
/// Mesh loading numbers millions of corners, so the table is open-addressed over flat arrays: a
/// look-up touches one slot and, only when the slot's hash agrees, one key. A table of nodes made
/// each corner an allocation and each look-up a chain of cache misses that grew with the mesh.
template <typename TKey>
class KivNumbering
{
public:
    int Number(const TKey& key)
    {
        if (2 * (m_vKeys.size() + 1) > m_vSlots.size())
        {
            Grow();
        }
        const uint64_t hash = Hash(key);
        const size_t mask = m_vSlots.size() - 1;
        for (size_t index = hash & mask;; index = (index + 1) & mask)
        {
            SSlot& slot = m_vSlots[index];
            if (slot.m_iNumber == c_iEmpty)
            {
                slot = {.m_uHash = hash, .m_iNumber = static_cast<int>(m_vKeys.size())};
                m_vKeys.push_back(key);
                return slot.m_iNumber;
            }
            if (slot.m_uHash == hash && Same(m_vKeys[slot.m_iNumber], key))
            {
                return slot.m_iNumber;
            }
        }
    }

    /// By number.
    const std::vector<TKey>& GetKeys() const { return m_vKeys; }

private:
    static constexpr int c_iEmpty = -1;
    static constexpr size_t c_nFirstSlots = 64;

    struct SSlot
    {
        uint64_t m_uHash = 0;
        int m_iNumber = c_iEmpty;
    };

    static uint64_t Hash(const TKey& key)
    {
        return std::hash<std::string_view>()({reinterpret_cast<const char*>(&key), sizeof(key)});
    }
    // Bytes on purpose: a float key's 0.0 and -0.0 must stay apart.
    static bool Same(const TKey& a, const TKey& b)
    {
        return std::memcmp(&a, &b, sizeof(a)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
    }

    /// Doubles the slots, keeping the table at most half full so that probe runs stay short.
    void Grow()
    {
        std::vector<SSlot> slots(m_vSlots.empty() ? c_nFirstSlots : 2 * m_vSlots.size());
        const size_t mask = slots.size() - 1;
        for (const SSlot& slot : m_vSlots)
        {
            if (slot.m_iNumber == c_iEmpty)
            {
                continue;
            }
            size_t index = slot.m_uHash & mask;
            while (slots[index].m_iNumber != c_iEmpty)
            {
                index = (index + 1) & mask;
            }
            slots[index] = slot;
        }
        m_vSlots = std::move(slots);
    }

    std::vector<SSlot> m_vSlots; ///< A power of two of them, or none.
    std::vector<TKey> m_vKeys;
};
