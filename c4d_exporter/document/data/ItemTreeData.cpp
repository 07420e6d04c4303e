#include "c4d_exporter/document/data/ItemTreeData.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
bool ItemTreeData::CopyTo(ItemTreeData& destination, TransArray* translation) const
{
    destination.m_cData = m_cData;
    m_cTreeLink.CopyTo(destination.m_cTreeLink, translation);
    return true;
}

bool ItemTreeData::Write(HyperFile& file) const
{
    // The tree link always exists, so the answer is 1; a failed value stays in the file.
    constexpr bool hasItems = false;
    file.WriteValues(m_cData, m_cTreeLink, hasItems);
    return true;
}

bool ItemTreeData::Read(HyperFile& file, int32_t)
{
    bool hasItems = false;
    return file.ReadValues(m_cData, m_cTreeLink, hasItems) && !hasItems;
}
} // namespace c4d
