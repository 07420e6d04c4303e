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
    constexpr bool hasItems = false;
    return file.WriteValues(m_cData, m_cTreeLink, hasItems);
}

bool ItemTreeData::Read(HyperFile& file, int32_t)
{
    bool hasItems = false;
    return file.ReadValues(m_cData, m_cTreeLink, hasItems) && !hasItems;
}
} // namespace c4d
