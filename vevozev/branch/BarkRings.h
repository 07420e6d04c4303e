#pragma once

#include "branch/BranchBuilder.h"
#include "branch/SpineLod.h"

/// A run of vertices in a branch skin, whose last repeats the first as the seam.
struct SBarkRing
{
    int GetSeam() const { return m_iStart + m_iCount - 1; }

    int m_iStart = 0;
    int m_iCount = 0;
    bool m_bCapBorder = false;
};

/// The rings in use, from base to tip, and then the cap's border if the skin holds one.
inline std::vector<SBarkRing> ListBarkRings(const SSpinePart& part)
{
    std::vector<SBarkRing> rings;
    const int vertexCount = part.m_pBranchSkin ? part.m_pBranchSkin->GetVertexCount() : 0;
    const auto add = [&](const SBarkRing& ring)
    {
        if (ring.m_iStart >= 0 && ring.m_iCount > 1 && ring.GetSeam() < vertexCount)
        {
            rings.push_back(ring);
        }
    };

    for (const SSpinePoint& point : part.m_vPath)
    {
        add({point.m_iRingStart, point.m_iRingCount});
    }
    if (!rings.empty() && HasCapBorder(part))
    {
        add({rings.back().GetSeam() + 1, rings.back().m_iCount, true});
    }
    return rings;
}
