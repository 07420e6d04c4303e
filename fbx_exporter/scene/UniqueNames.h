#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

/// Hands out each name once; repeats of "Leaf" become "Leaf_1", "Leaf_2" and so on.
class CUniqueNames
{
public:
    /// Names are cut to `maxBytes`, number included, between UTF-8 characters.
    explicit CUniqueNames(size_t maxBytes = std::string::npos) : m_uiMaxBytes(maxBytes) {}

    std::string Take(const std::string& wanted);

    bool IsTaken(const std::string& name) const { return m_setTaken.contains(name); }

private:
    size_t m_uiMaxBytes;
    std::unordered_set<std::string> m_setTaken;
    std::unordered_map<std::string, size_t> m_mapLastNumbers; ///< Keeps many repeats linear.
};
