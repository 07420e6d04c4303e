#pragma once

#include "model/RenderStatistics.h"

#include <string>
#include <vector>

/// One line of the statistics: what is counted, in the whole tree and in the selection.
struct SStatisticsRow
{
    std::string m_strLabel;
    int m_nTotal = 0;
    int m_nSelected = 0;
};

/// The faces of each kind of geometry, with the kinds that draw nothing left out, then the proxies
/// and bones, and last the sum of the faces.
std::vector<SStatisticsRow> ListStatistics(const SRenderStatistics& total,
                                           const SRenderStatistics& selected);

/// The rows as a table, and the size of the tree, for a message box.
std::string FormatStatistics(const SRenderStatistics& total, const SRenderStatistics& selected);
