#pragma once

#include "core/KivGuid.h"
#include "nodes/PropertyRecord.h"

#include <memory>

class CNode;

inline constexpr int c_iMaxSeeds = 4;

/// What all nodes of one kind have in common.
struct SNodeClassInfo
{
    std::string m_strTypeName{}; ///< Tells the kinds apart; the identifiers are not unique.
    KivGuid m_sClassId{};
    KivGuid m_sSecondaryClassId{}; ///< The class identifier of the kind's generators.
    std::unique_ptr<CNode> (*m_pfnCreate)() = nullptr;
    std::string m_strIconFile{}; ///< In the application's data folder.

    std::vector<std::string> m_vSeedNames{}; ///< At most `c_iMaxSeeds`.
    int m_iSeedGroupPosition = 0;            ///< How many records are shown before the seeds.

    /// In the order in which they are shown. Their slots are the numbers from 0 on, each once.
    std::vector<SPropertyRecord> m_vRecords{};
};

/// The value for `SNodeClassInfo::m_pfnCreate`.
template <typename TNode>
std::unique_ptr<CNode> MakeNode()
{
    return std::make_unique<TNode>();
}

/// A kind of node with its table of parameters. Each kind keeps one in a function-local static and
/// passes it to the constructor of `CNode`.
class CNodeClass
{
public:
    /// A table whose slots are not as required is reported, and ends the program.
    explicit CNodeClass(SNodeClassInfo info);

    const SNodeClassInfo& GetInfo() const { return m_sInfo; }

    /// By slot.
    const std::vector<SPropertyRecord>& GetRecords() const { return m_sInfo.m_vRecords; }

    /// The slots in the order in which they are shown.
    const std::vector<int>& GetOrder() const { return m_vOrder; }

    /// A node keeps one number for each slot, and after those the secondary values.
    int GetCellCount() const { return m_iCellCount; }
    int GetSecondaryCell(int slot) const { return m_vSecondaryCells[slot]; }

private:
    SNodeClassInfo m_sInfo;
    std::vector<int> m_vOrder;
    std::vector<int> m_vSecondaryCells; ///< `c_iNoSlot` where a slot has none.
    int m_iCellCount = 0;
};
