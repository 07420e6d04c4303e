#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class KivAtomicFile;

/// The values are those of the file.
enum class EFbxVersion
{
    Fbx6 = 6100,
    Fbx7 = 7400
};

/// The name of an object with its class; text and binary files join the two differently.
struct SFbxObjectName
{
    std::string_view m_strClass;
    std::string m_strName;
};

/// Bytes that are not text; only binary files have them.
struct SFbxBytes
{
    std::string_view m_strBytes;
};

/// An array value. Large ones only look at the scene's numbers, so the scene must outlive them.
/// Floats are written as doubles.
template <typename T>
struct SFbxArray
{
    std::span<const T> m_vValues;
    std::shared_ptr<const std::vector<T>> m_pOwner;
};

template <typename T>
SFbxArray<T> ViewArray(const std::vector<T>& values)
{
    return {values, nullptr};
}

template <typename T>
SFbxArray<T> OwnArray(std::vector<T> values)
{
    const auto owner = std::make_shared<const std::vector<T>>(std::move(values));
    return {*owner, owner};
}

using FbxValue = std::variant<char, int32_t, int64_t, double, std::string, SFbxObjectName,
                              SFbxBytes, SFbxArray<int32_t>, SFbxArray<float>, SFbxArray<double>>;

/// The unit of an FBX file in either encoding: a keyword, values, and nested records.
struct SFbxRecord
{
    std::string_view m_strKeyword; ///< A literal.
    std::vector<FbxValue> m_vValues;
    std::list<SFbxRecord> m_vChildren;

    /// Appends a child; references to earlier ones stay valid.
    template <typename... TValues>
    SFbxRecord& Add(std::string_view keyword, TValues&&... values)
    {
        SFbxRecord& child = m_vChildren.emplace_back();
        child.m_strKeyword = keyword;
        child.m_vValues.reserve(sizeof...(values));
        (child.m_vValues.emplace_back(std::forward<TValues>(values)), ...);
        return child;
    }

    /// Whether the list of children is written; a record with nothing in it has an empty one.
    bool HasBlock() const { return !m_vChildren.empty() || m_vValues.empty(); }
};

/// Writes the children of `root`. False when they outgrow the format's 32-bit offsets.
[[nodiscard]] bool WriteFbxBinary(const SFbxRecord& root, EFbxVersion version, KivAtomicFile& file);

/// Writes the children of `root`.
void WriteFbxText(const SFbxRecord& root, EFbxVersion version, KivAtomicFile& file);
