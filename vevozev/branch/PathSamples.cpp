/*
 * Edits a sorted list of fractions while three marked indices, for the fork and the two ends of
 * the fronds, keep pointing at their samples. `Reset` must come first, since it also clears the
 * marks of the last use. Weld zones are cut before a fork is added, because they rewrite samples
 * by index without moving the marks. `Insert` and `Remove` do move them.
 */
#include "branch/PathSamples.h"

#include <algorithm>
#include <cmath>

void CPathSamples::Reset(const std::vector<float>& samples)
{
    m_vSamples = samples;
    if (m_vSamples.size() < 2)
    {
        m_vSamples = {0.0f, 1.0f};
    }
    m_iFork = c_iNoSample;
    m_iFrondStart = c_iNoSample;
    m_iFrondEnd = c_iNoSample;
}

int CPathSamples::AddClassicWeldZone(float end, float margin, int segments)
{
    if (end >= m_vSamples.back())
    {
        return 1;
    }

    // `end` gets a sample, and samples added at the front push it to index `ring`. With samples at
    // every quarter, an end of 0.3 and 4 segments, it is found at 2, two more are added, and the
    // zone becomes 0, 0.075, 0.15, 0.225 and 0.3.
    const int found = FindOrInsert(end);
    const int ring = std::max(found, segments);
    m_vSamples.insert(m_vSamples.begin(), ring - found, 0.0f);
    for (int i = 0; i < ring; ++i)
    {
        m_vSamples[i] = static_cast<float>(i) * end / static_cast<float>(ring);
    }
    // The next sample goes if it is too near the zone, but never when it is the last one.
    if (ring < GetCount() - 2 && m_vSamples[ring + 1] - end < margin)
    {
        Remove(ring + 1);
    }
    return ring;
}

void CPathSamples::AddFixedWeldZone(float end, float margin, int segments)
{
    // The clamp keeps the first and the last sample out of the erased range. With quarters, an end
    // of 0.3, a margin of 0.045 and 2 segments, 0.25 makes way for 0.15 and 0.3.
    const int firstKept = std::clamp(FindFirstAbove(end + margin), 1, GetCount() - 1);
    m_vSamples.erase(m_vSamples.begin() + 1, m_vSamples.begin() + firstKept);
    m_vSamples.insert(m_vSamples.begin() + 1, segments, 0.0f);
    for (int i = 1; i <= segments; ++i)
    {
        m_vSamples[i] = static_cast<float>(i) * end / static_cast<float>(segments);
    }
}

void CPathSamples::AddFork(float spot, float gap, int firstFree)
{
    // Samples inside the gap are replaced by the fork and the end of the gap. With quarters, a
    // spot of 0.45 and a gap of 0.25, this gives 0, 0.25, 0.45, 0.7, 0.75 and 1. Then 0.75 goes,
    // being too close to 0.7.
    const int index = FindFirstAbove(spot);
    const auto inGap = m_vSamples.begin() + index;
    const auto pastGap =
        std::find_if(inGap, m_vSamples.end(), [&](float sample) { return sample - spot >= gap; });
    m_vSamples.insert(m_vSamples.erase(inGap, pastGap), {spot, std::min(spot + gap, 1.0f)});
    m_iFork = index;

    const float close = GetHalfSpacing();
    if (m_iFork > firstFree && spot - m_vSamples[m_iFork - 1] < close)
    {
        Remove(m_iFork - 1);
    }
    if (m_iFork + 2 < GetCount() && m_vSamples[m_iFork + 2] - m_vSamples[m_iFork + 1] < close)
    {
        Remove(m_iFork + 2);
    }
}

void CPathSamples::BreakAt(float spot)
{
    if (m_iFork != c_iNoSample && spot < m_vSamples[m_iFork + 1])
    {
        m_vSamples.resize(m_iFork + 2);
    }
    else
    {
        EndAt(spot);
    }
}

bool CPathSamples::EndAt(float spot)
{
    if (m_vSamples.back() <= spot)
    {
        return false;
    }

    // The spacing is taken before the list shrinks, as fewer samples would make the limit wider.
    const float close = GetHalfSpacing();
    // The first sample past `spot` is moved onto it and the rest are dropped. With quarters and a
    // spot of 0.8, the last becomes 0.8, and 0.75 is removed as too close.
    const int last = std::max(FindFirstAbove(spot), 1);
    m_vSamples.resize(last + 1);
    m_vSamples[last] = spot;
    if (last > 2 && spot - m_vSamples[last - 1] < close)
    {
        Remove(last - 1);
    }
    return true;
}

void CPathSamples::AddFrondRange(float start, float end, bool startsAfterFork)
{
    const int first = startsAfterFork ? m_iFork + 1 : FindOrInsert(start);
    if (first == c_iNoSample || first >= GetCount())
    {
        return;
    }
    m_iFrondStart = first;

    const float close = GetHalfSpacing();
    RemoveCloseNeighbours(m_iFrondStart, close);
    // The end is looked up after the clearing around the start, so its index is right. It stays
    // unmarked when the samples stop before it, as on a broken branch.
    m_iFrondEnd = FindOrInsert(end);
    if (m_iFrondEnd != c_iNoSample)
    {
        RemoveCloseNeighbours(m_iFrondEnd, close);
    }
}

void CPathSamples::SnapFrondRange(float start, float end)
{
    const auto atOrBefore = [this](float value)
    {
        const int index = FindFirstFrom(value);
        // Takes the exact sample if there is one, else the one before. With samples 0, 0.25 and
        // 0.5, a value of 0.3 gives index 1 and 0.9 gives index 2.
        return index < GetCount() && m_vSamples[index] == value ? index : index - 1;
    };
    if (start <= m_vSamples.back())
    {
        m_iFrondStart = std::max(atOrBefore(start), 0);
        const int last = atOrBefore(end);
        m_iFrondEnd = last >= 0 ? last : GetCount() - 1;
    }
}

int CPathSamples::FindFirstAbove(float value) const
{
    return static_cast<int>(std::ranges::upper_bound(m_vSamples, value) - m_vSamples.begin());
}

int CPathSamples::FindFirstFrom(float value) const
{
    return static_cast<int>(std::ranges::lower_bound(m_vSamples, value) - m_vSamples.begin());
}

void CPathSamples::Insert(int index, float value)
{
    m_vSamples.insert(m_vSamples.begin() + index, value);
    // An unset mark is -1, below every index, so neither this nor `Remove` shifts it.
    for (int* marked : {&m_iFork, &m_iFrondStart, &m_iFrondEnd})
    {
        *marked += *marked >= index ? 1 : 0;
    }
}

void CPathSamples::Remove(int index)
{
    m_vSamples.erase(m_vSamples.begin() + index);
    for (int* marked : {&m_iFork, &m_iFrondStart, &m_iFrondEnd})
    {
        *marked -= *marked > index ? 1 : 0;
    }
}

/// Nothing is added beyond the last sample.
int CPathSamples::FindOrInsert(float value)
{
    const int index = FindFirstFrom(value);
    if (index == GetCount())
    {
        return c_iNoSample;
    }
    if (m_vSamples[index] != value)
    {
        Insert(index, value);
    }
    return index;
}

/// `marked` is one of the indices that follow their samples. The two ends stay, and so do the fork
/// and the sample after it.
void CPathSamples::RemoveCloseNeighbours(const int& marked, float distance)
{
    const auto isRemovable = [&](int index)
    {
        return index > 0 && index < GetCount() - 1 && index != m_iFork && index != m_iFork + 1 &&
               std::abs(m_vSamples[index] - m_vSamples[marked]) < distance;
    };
    // Removing the sample before also lowers `marked`, which is a reference to the member. That is
    // why `marked + 1` below is still the next neighbour; a copy would point one too far.
    if (isRemovable(marked - 1))
    {
        Remove(marked - 1);
    }
    if (isRemovable(marked + 1))
    {
        Remove(marked + 1);
    }
}
