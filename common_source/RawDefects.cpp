/*
 * Keeps one entry for each kind of defect, found by a linear search, in the order in which the
 * kinds were first met. Later cases of a kind raise its counter, and their descriptions are
 * dropped. TakeReports turns each entry into text once.
 */
#include "common_source/RawDefects.h"

#include <algorithm>

void CRawDefects::Note(ERawDefect kind, std::string description)
{
    const auto known = std::ranges::find(m_vKinds, kind, &SKind::m_eKind);
    if (known != m_vKinds.end())
    {
        ++known->m_uiCases;
        return;
    }
    m_vKinds.push_back({.m_eKind = kind, .m_strFirst = std::move(description), .m_uiCases = 1});
}

void CRawDefects::Append(const CRawDefects& other)
{
    for (const SKind& theirs : other.m_vKinds)
    {
        const auto known = std::ranges::find(m_vKinds, theirs.m_eKind, &SKind::m_eKind);
        if (known != m_vKinds.end())
        {
            known->m_uiCases += theirs.m_uiCases;
        }
        else
        {
            m_vKinds.push_back(theirs);
        }
    }
}

size_t CRawDefects::CountCases(ERawDefect kind) const
{
    const auto known = std::ranges::find(m_vKinds, kind, &SKind::m_eKind);
    return known != m_vKinds.end() ? known->m_uiCases : 0;
}

std::vector<std::string> CRawDefects::TakeReports()
{
    std::vector<std::string> reports;
    for (SKind& kind : m_vKinds)
    {
        if (kind.m_bReported)
        {
            continue;
        }
        // The mark stays, so cases noted after this call still raise the counter but give no
        // second line.
        kind.m_bReported = true;
        std::string report = "\"" + m_strFile + "\" is damaged: " + kind.m_strFirst + ".";
        // The quoted case is not counted among the others: 3 cases give "2 more like it".
        if (kind.m_uiCases > 1)
        {
            report += " The file has " + std::to_string(kind.m_uiCases - 1) + " more like it.";
        }
        reports.push_back(std::move(report));
    }
    return reports;
}
