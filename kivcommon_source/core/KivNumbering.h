#pragma once

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Numbers keys from 0 in the order in which they first appear. Keys are the same when their bytes
/// are, so they must have no padding, and 0.0 is not -0.0.
template <typename TKey>
class KivNumbering
{
public:
    int Number(const TKey& key)
    {
        const auto [entry, isNew] = m_mapNumbers.try_emplace(key, static_cast<int>(m_vKeys.size()));
        if (isNew)
        {
            m_vKeys.push_back(key);
        }
        return entry->second;
    }

    /// By number.
    const std::vector<TKey>& GetKeys() const { return m_vKeys; }

private:
    struct SByBytes
    {
        size_t operator()(const TKey& key) const
        {
            return std::hash<std::string_view>()(
                {reinterpret_cast<const char*>(&key), sizeof(key)});
        }
        bool operator()(const TKey& a, const TKey& b) const
        {
            return std::memcmp(&a, &b, sizeof(a)) == 0;
        }
    };

    std::unordered_map<TKey, int, SByBytes, SByBytes> m_mapNumbers;
    std::vector<TKey> m_vKeys;
};
