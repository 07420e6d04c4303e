/*
 * Holds links to nodes, each with a number and a container. The file has a count, then all numbers
 * with their links, then all containers, so Write and Read each pass over the entries twice.
 */
#include "c4d_exporter/document/data/LinkListData.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iLevelWithContainers = 2;
constexpr size_t c_uMinEntryBytes = 10;
} // namespace

GeListNode* LinkListData::GetLinked(int index) const
{
    return index >= 0 && index < GetCount() ? m_vEntries[index].m_cLink.GetLink() : nullptr;
}

bool LinkListData::CopyTo(LinkListData& destination, TransArray* translation) const
{
    // This gives the destination the same length, which the loop relies on, before each link is
    // copied again with the translation.
    destination = *this;
    for (size_t index = 0; index < m_vEntries.size(); ++index)
    {
        m_vEntries[index].m_cLink.CopyTo(destination.m_vEntries[index].m_cLink, translation);
    }
    return true;
}

bool LinkListData::Write(HyperFile& file) const
{
    // The count comes first and must fit both runs. Of three entries with a dead middle link two
    // are written, so the third returns at index 1.
    std::vector<const Entry*> linked;
    for (const Entry& entry : m_vEntries)
    {
        if (entry.m_cLink.GetLink())
        {
            linked.push_back(&entry);
        }
    }

    file.WriteCount(linked.size());
    for (const Entry* entry : linked)
    {
        file.WriteValues(entry->m_iValue, entry->m_cLink);
    }
    for (const Entry* entry : linked)
    {
        file.WriteContainer(entry->m_cData);
    }
    return file.IsGood();
}

bool LinkListData::Read(HyperFile& file, int32_t level)
{
    size_t count = 0;
    file.ReadCount(count, c_uMinEntryBytes);
    m_vEntries.assign(count, {});
    for (Entry& entry : m_vEntries)
    {
        file.ReadValues(entry.m_iValue, entry.m_cLink);
    }
    if (level >= c_iLevelWithContainers)
    {
        for (Entry& entry : m_vEntries)
        {
            file.ReadContainer(entry.m_cData);
        }
    }
    return file.IsGood();
}
} // namespace c4d
