/*
 * Takes a kind's parameter table in display order, keeps that order as a list of slots, sorts the
 * table by slot, and ends the program if the slots do not run 0, 1, 2 and so on or there are too
 * many seeds.
 */
#include "nodes/NodeClass.h"

#include "core/KivPrint.h"

#include <algorithm>
#include <cstdlib>

CNodeClass::CNodeClass(SNodeClassInfo info) : m_sInfo(std::move(info))
{
    std::vector<SPropertyRecord>& records = m_sInfo.m_vRecords;
    for (const SPropertyRecord& record : records)
    {
        m_vOrder.push_back(record.m_iSlot);
    }
    std::ranges::sort(records, {}, &SPropertyRecord::m_iSlot);

    m_iCellCount = static_cast<int>(records.size());
    bool isSound = m_sInfo.m_vSeedNames.size() <= c_iMaxSeeds;
    for (int slot = 0; const SPropertyRecord& record : records)
    {
        isSound = isSound && record.m_iSlot == slot++;
        // With three records of which only slot 1 has a secondary value, that value gets cell 3
        // and the count ends at 4.
        m_vSecondaryCells.push_back(record.HasSecondaryValue() ? m_iCellCount++ : c_iNoSlot);
    }

    if (!isSound)
    {
        const char* const name = m_sInfo.m_strTypeName.c_str();
        KivPrintf("<alert>[INTERNAL ERROR - %s]%sNode template does not have matching property "
                  "order and property record vectors.\n",
                  name, name);
        std::exit(-1);
    }
}
