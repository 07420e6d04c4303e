#pragma once

#include "fbx_exporter/scene/FbxGeometry.h"
#include "math/KivVec3.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// The `parentId` of a root, and the `boneId` of a vertex that follows no bone.
inline constexpr int c_iNoId = -1;

/// The frame around the names of one level's joints and curves.
struct SLevelNaming
{
    std::string m_strBase;
    std::string m_strSuffix;

    std::string Name(const std::string& middle) const { return m_strBase + middle + m_strSuffix; }
};

inline FbxVector ToFbxVector(const KivVec3& vector)
{
    return {vector.x, vector.y, vector.z};
}

/// `to - from` without the rounding of single precision, which would add up along a chain.
inline FbxVector ExactOffset(const KivVec3& from, const KivVec3& to)
{
    return {double{to.x} - from.x, double{to.y} - from.y, double{to.z} - from.z};
}

struct SHierarchyEntry
{
    size_t m_uiIndex = 0;
    std::optional<size_t> m_uiParent;
};

/// The bones or spines that descend from a root, depth first, with siblings in their list order.
/// Each comes once: of several records with one ID, the first that is reached gets the children.
template <typename TRecord>
std::vector<SHierarchyEntry> ListDepthFirst(const std::vector<TRecord>& records)
{
    std::unordered_map<int, std::vector<size_t>> unclaimedChildren;
    for (size_t index = 0; index < records.size(); ++index)
    {
        unclaimedChildren[records[index].parentId].push_back(index);
    }

    std::vector<SHierarchyEntry> waiting;
    const auto claimChildren = [&](int id, std::optional<size_t> parent)
    {
        if (const auto children = unclaimedChildren.extract(id))
        {
            const std::vector<size_t>& claimed = children.mapped();
            for (auto child = claimed.rbegin(); child != claimed.rend(); ++child)
            {
                waiting.push_back({*child, parent});
            }
        }
    };

    std::vector<SHierarchyEntry> order;
    claimChildren(c_iNoId, std::nullopt);
    while (!waiting.empty())
    {
        order.push_back(waiting.back());
        waiting.pop_back();
        claimChildren(records[order.back().m_uiIndex].id, order.back().m_uiIndex);
    }
    return order;
}
