#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace c4d
{
class HyperFile;

/// One step of a `ParamPath`. 0 as its type or creator means "not given".
struct ParamLevel
{
    // Types that lead on to the next level
    static constexpr int32_t c_iGroup = 1;
    static constexpr int32_t c_iContainer = 5;
    static constexpr int32_t c_iVector = 23;

    // The IDs of the level behind a vector
    static constexpr int32_t c_iX = 1000;
    static constexpr int32_t c_iY = 1001;
    static constexpr int32_t c_iZ = 1002;

    int32_t m_iId = 0;
    int32_t m_iType = 0;
    int32_t m_iCreator = 0;
};

/// The address of a parameter, which may lie in a nested container or be a component of a vector.
/// A level with ID 0 ends the path.
class ParamPath
{
public:
    // A path whose levels cannot be had is empty, as a failed allocation leaves values; it
    // addresses no parameter.
    ParamPath() = default;
    explicit ParamPath(int32_t id) : ParamPath({ParamLevel{.m_iId = id}}) {}
    ParamPath(std::initializer_list<ParamLevel> levels);
    ParamPath(const ParamPath& other);
    ParamPath(ParamPath&& other) noexcept = default;
    ParamPath& operator=(const ParamPath& other);
    ParamPath& operator=(ParamPath&& other) noexcept = default;
    ~ParamPath() = default;

    /// False, and the path as it was, when memory runs out.
    bool AddLevel(const ParamLevel& level);

    /// -1 is the last level that has an ID. A level that does not exist is all zero.
    ParamLevel GetLevel(int index) const;
    int GetDepth() const;

    /// Types and creators count only where both paths give them.
    bool IsEqual(const ParamPath& other) const;

    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file);

private:
    std::vector<ParamLevel> m_vLevels;
};
} // namespace c4d
