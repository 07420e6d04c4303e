#pragma once

#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
/// The joint list that a weight tag shows in an editor: settings, a link to the tag, and items.
///
/// Our trees have no items: the tag's own joint records say all there is, and files are written
/// with an empty list. Data that holds items fails to read, rather than lose them silently.
struct ItemTreeData
{
    static constexpr int32_t c_iType = 1024869;
    static constexpr int32_t c_iLevel = 0;

    GeContainer m_cData;
    GeAliasLink m_cTreeLink;

    bool CopyTo(ItemTreeData& destination, TransArray* translation) const;
    bool operator==(const ItemTreeData&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
