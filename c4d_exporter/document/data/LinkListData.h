#pragma once

#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
/// A list of nodes, such as the weight tags that a skin uses. Entries whose link reaches nothing
/// are not written.
struct LinkListData
{
    static constexpr int32_t c_iType = 1009290;
    static constexpr int32_t c_iLevel = 2;

    struct Entry
    {
        GeAliasLink m_cLink;
        int32_t m_iValue = 0;
        GeContainer m_cData;

        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> m_vEntries;

    int GetCount() const { return static_cast<int>(m_vEntries.size()); }

    /// Null for an entry that does not exist.
    GeListNode* GetLinked(int index) const;

    bool CopyTo(LinkListData& destination, TransArray* translation) const;
    bool operator==(const LinkListData&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
