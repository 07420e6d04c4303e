#pragma once

#include <vector>

/// The places along a spine, as ascending fractions, at which one part's path gets its points.
///
/// They start out as the length segments ask. The features of the branch then add the samples that
/// they need, in the order of the operations below, and clear away neighbours that would only make
/// slivers. The marked indices follow their samples.
class CPathSamples
{
public:
    static constexpr int c_iNoSample = -1;

    /// Fewer than two samples stand for the two ends.
    void Reset(const std::vector<float>& samples);

    const std::vector<float>& GetValues() const { return m_vSamples; }
    int GetCount() const { return static_cast<int>(m_vSamples.size()); }
    int GetFork() const { return m_iFork; }
    int GetFrondStart() const { return m_iFrondStart; }
    int GetFrondEnd() const { return m_iFrondEnd; }

    /// Cuts the stretch up to `end` into even segments, at least `segments` of them, and returns
    /// how many. A zone that takes up the whole spine is left alone, and counts as one segment.
    int AddClassicWeldZone(float end, float margin, int segments);

    /// The same with exactly `segments`.
    void AddFixedWeldZone(float end, float margin, int segments);

    /// Marks the fork, and puts the next sample `gap` beyond it. Those below `firstFree` stay.
    void AddFork(float spot, float gap, int firstFree);

    /// A fork keeps its first segment however early it breaks.
    void BreakAt(float spot);

    /// False when the samples end no later than that anyway.
    bool EndAt(float spot);

    /// Gives the two ends of the fronds samples of their own.
    void AddFrondRange(float start, float end, bool startsAfterFork);

    /// Makes do with the samples at or before the two ends, as those of a growing branch must.
    void SnapFrondRange(float start, float end);

private:
    float GetHalfSpacing() const { return 0.5f / static_cast<float>(m_vSamples.size()); }
    int FindFirstAbove(float value) const;
    int FindFirstFrom(float value) const;

    void Insert(int index, float value);
    void Remove(int index);
    int FindOrInsert(float value);
    void RemoveCloseNeighbours(const int& marked, float distance);

    std::vector<float> m_vSamples;
    int m_iFork = c_iNoSample;
    int m_iFrondStart = c_iNoSample;
    int m_iFrondEnd = c_iNoSample;
};
