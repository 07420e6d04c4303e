/*
 * Fills, mirrors and stores the knots of a curve. A written curve starts with the count and the
 * extra value, followed by a Bool and a position for each knot, then one word for each knot with
 * its index and flags, then the name. Read takes each part only from the level that introduced it,
 * and below level 3 it numbers the knots itself.
 */
#include "c4d_exporter/document/data/SplineData.h"

#include "c4d_exporter/document/file/HyperFile.h"

#include <numbers>

namespace c4d
{
namespace
{
constexpr int32_t c_iLevelWithPositions = 1;
constexpr int32_t c_iLevelWithFlags = 2;
constexpr int32_t c_iLevelWithIndices = 3;
constexpr int32_t c_iLevelWithName = 4;

/// Before there were flags, a Bool told whether this one is clear.
constexpr uint16_t c_uOldestFlag = 2;
constexpr int c_iIndexShift = 16;
constexpr size_t c_uMinKnotBytes = 15;

/// Data without positions has no bytes that could vouch for its count.
constexpr int32_t c_iMaxBareKnots = 1024;

// From level 1 on, the count is checked against the least size of a knot. At level 0 it is a plain
// Int32, and one outside 0 to 1024 gives no knots.
size_t ReadKnotCount(HyperFile& file, int32_t level)
{
    size_t count = 0;
    if (int32_t bare = 0; level >= c_iLevelWithPositions)
    {
        file.ReadCount(count, c_uMinKnotBytes);
    }
    else if (file.ReadInt32(bare) && file.Require(bare >= 0 && bare <= c_iMaxBareKnots))
    {
        count = bare;
    }
    return count;
}

void NumberKnots(std::vector<SplineData::Knot>& knots)
{
    uint16_t index = 0;
    for (SplineData::Knot& knot : knots)
    {
        knot.m_uIndex = ++index;
    }
}
} // namespace

bool SplineData::SetDefaultKnots(int count)
{
    if (count > 0)
    {
        m_vKnots.assign(std::max(count, 2), {});
        NumberKnots(m_vKnots);
    }
    for (size_t index = 0; index < m_vKnots.size(); ++index)
    {
        // Five knots get x = 0, 0.25, 0.5, 0.75, 1 and y near 1, 0.71, 0, 0.71, 1. The test for
        // index 0 keeps a single present knot from dividing 0 by 0.
        const double x = index == 0 ? 0.0 : double(index) / double(m_vKnots.size() - 1);
        m_vKnots[index].m_cPosition = {x, std::abs(std::cos(std::numbers::pi * x)), 0.0};
    }
    return !m_vKnots.empty();
}

void SplineData::MirrorX()
{
    for (Knot& knot : m_vKnots)
    {
        knot.m_cPosition.x = 1.0 - knot.m_cPosition.x;
    }
    // Mirroring makes ascending x descend, and reversing restores the order: 0, 0.25, 1 becomes 1,
    // 0.75, 0 and then 0, 0.75, 1.
    std::ranges::reverse(m_vKnots);
}

void SplineData::MirrorY()
{
    for (Knot& knot : m_vKnots)
    {
        knot.m_cPosition.y = 1.0 - knot.m_cPosition.y;
    }
}

bool SplineData::Write(HyperFile& file) const
{
    file.WriteCount(m_vKnots.size());
    file.WriteFloat(m_fExtraValue);
    for (const Knot& knot : m_vKnots)
    {
        // The Bool can be a constant, because the words below carry the real flags and replace
        // what Read derives from it.
        file.WriteValues(true, knot.m_cPosition);
    }
    for (const Knot& knot : m_vKnots)
    {
        // Index 3 with flags 2 gives 3 * 65536 + 2 = 196610.
        file.WriteInt32(knot.m_uIndex << c_iIndexShift | knot.m_uFlags);
    }
    return file.WriteString(m_strName);
}

bool SplineData::Read(HyperFile& file, int32_t level)
{
    m_vKnots.assign(ReadKnotCount(file, level), {});
    file.ReadFloat(m_fExtraValue);
    for (Knot& knot : m_vKnots)
    {
        if (bool isPlain = true;
            level >= c_iLevelWithPositions && file.ReadValues(isPlain, knot.m_cPosition))
        {
            knot.m_uFlags = isPlain ? 0 : c_uOldestFlag;
        }
    }
    for (Knot& knot : m_vKnots)
    {
        if (int32_t word = 0; level >= c_iLevelWithFlags && file.ReadInt32(word))
        {
            knot.m_uFlags = static_cast<uint16_t>(word);
            // An index of 32768 or more makes the word negative; the cast drops the sign bits that
            // the shift brings in.
            knot.m_uIndex = static_cast<uint16_t>(word >> c_iIndexShift);
        }
    }
    if (level < c_iLevelWithIndices)
    {
        NumberKnots(m_vKnots);
    }
    if (!file.IsGood())
    {
        return false;
    }

    // The name's read does not count: its error stays in the file.
    m_strName = {};
    if (level >= c_iLevelWithName)
    {
        file.ReadString(m_strName);
    }
    return true;
}
} // namespace c4d
