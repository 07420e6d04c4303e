/*
 * Writes and reads four records whose layout is nothing but the order of the calls, so each Read
 * has to repeat the sequence of its Write. Where a record has grown, the level tells which of the
 * later fields the file holds. The table record nests: a count at its head, entries further on,
 * and in each entry a counted list of sub-entries.
 */
#include "c4d_exporter/document/data/OpaqueRecords.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
using TableEntry = CustomData1019660::Entry;
using TableFields = CustomData1019660::Fields;

constexpr size_t c_uMinFieldsBytes = 51;
constexpr int32_t c_iInt1BeforeNames = 1006;

void WriteEntry(HyperFile& file, const TableEntry& entry)
{
    // An entry has one double more than a sub-entry, ahead of its value. It is written as 0 and
    // dropped on reading, but both sides must pass it or the value behind it would be read from
    // the wrong place.
    constexpr double unused = 0.0;
    const TableFields& own = entry.m_sFields;
    file.WriteValues(own.m_aLeadingInts, own.m_aVectors, own.m_aTrailingInts, unused, own.m_cValue);
    file.WriteCount(entry.m_vSubEntries.size());
    for (const TableFields& sub : entry.m_vSubEntries)
    {
        file.WriteValues(sub.m_aLeadingInts, sub.m_aVectors, sub.m_aTrailingInts, sub.m_cValue);
    }
}

void ReadEntry(HyperFile& file, TableEntry& entry)
{
    double unused = 0.0;
    TableFields& own = entry.m_sFields;
    file.ReadValues(own.m_aLeadingInts, own.m_aVectors, own.m_aTrailingInts, unused, own.m_cValue);

    size_t count = 0;
    file.ReadCount(count, c_uMinFieldsBytes);
    // The list grows one element at a time and stops when the file goes bad, so a large count in a
    // damaged file does not run to its end. The entry must arrive without sub-entries, as its size
    // is the loop counter.
    while (file.IsGood() && entry.m_vSubEntries.size() < count)
    {
        TableFields& sub = entry.m_vSubEntries.emplace_back();
        file.ReadValues(sub.m_aLeadingInts, sub.m_aVectors, sub.m_aTrailingInts, sub.m_cValue);
    }
}

void ReadPairs(HyperFile& file, std::vector<CustomData1019660::Pair>& pairs)
{
    size_t count = 0;
    file.ReadCount(count, sizeof(CustomData1019660::Pair));
    pairs.assign(count, {});
    for (CustomData1019660::Pair& pair : pairs)
    {
        file.ReadValues(pair);
    }
}
} // namespace

bool CustomData1009369::Write(HyperFile& file) const
{
    return file.WriteValues(m_iSecond, m_iFirst, m_bFlag);
}

bool CustomData1009369::Read(HyperFile& file, int32_t)
{
    return file.ReadValues(m_iSecond, m_iFirst, m_bFlag);
}

// The closing `true` belongs to no field; Read takes it into a local and drops it.
bool CustomData1011153::Write(HyperFile& file) const
{
    // A failed value leaves its error in the file, which the writer of the document checks.
    file.WriteValues(m_bSwitch1, m_iInt1, m_iInt2, m_cMatrix, m_bSwitch2, m_strName, m_fValue1,
                     m_fValue2, m_cVector, m_fValue3, m_fValue4, m_fValue6, m_fValue5, m_bSwitch3,
                     true);
    return true;
}

bool CustomData1011153::Read(HyperFile& file, int32_t level)
{
    // Below `firstLevel` the file is not touched and the answer is false. The calls have to stand
    // in ascending level order, since that is the order of the values in the file.
    const auto readSince = [&](int32_t firstLevel, auto&... values)
    { return level >= firstLevel && file.ReadValues(values...); };

    *this = {};
    // Fields newer than the file keep the defaults just restored: at level 5 the reading ends with
    // `m_fValue1`.
    bool alwaysTrue = true;
    readSince(0, m_bSwitch1, m_iInt1);
    readSince(1, m_iInt2);
    readSince(2, m_cMatrix);
    readSince(3, m_bSwitch2);
    if (!readSince(4, m_strName))
    {
        // Before level 4 this replaces the number that was read above, whatever it was.
        m_iInt1 = c_iInt1BeforeNames;
    }
    readSince(5, m_fValue1);
    readSince(6, m_fValue2, m_cVector);
    readSince(7, m_fValue3, m_fValue4, m_fValue6, m_fValue5, m_bSwitch3, alwaysTrue);
    return true;
}

bool CustomData1019660::CopyTo(CustomData1019660& destination, TransArray* translation) const
{
    destination = *this;
    m_cLink.CopyTo(destination.m_cLink, translation);
    return true;
}

bool CustomData1019660::Write(HyperFile& file) const
{
    // The count stands at the head, well before the entries it counts, so Read has to hold on to
    // it until the index sets are done.
    file.WriteCount(m_vEntries.size());
    file.WriteValues(m_aLeadingInts, m_aVectors, m_aMiddleInts);
    for (const BaseSelect& indices : m_aIndexSets)
    {
        indices.WriteSelection(file);
    }
    for (const Entry& entry : m_vEntries)
    {
        WriteEntry(file, entry);
    }
    file.WriteValues(m_aTrailingInts);
    for (const std::vector<Pair>& pairs : m_aPairLists)
    {
        file.WriteCount(pairs.size());
        for (const Pair& pair : pairs)
        {
            file.WriteValues(pair);
        }
    }
    return file.WriteValues(m_cLink, m_cData);
}

bool CustomData1019660::Read(HyperFile& file, int32_t level)
{
    size_t count = 0;
    file.ReadCount(count, c_uMinFieldsBytes);
    file.ReadValues(m_aLeadingInts, m_aVectors, m_aMiddleInts);
    for (BaseSelect& indices : m_aIndexSets)
    {
        indices.ReadSelection(file);
    }
    m_vEntries.clear();
    while (file.IsGood() && m_vEntries.size() < count)
    {
        ReadEntry(file, m_vEntries.emplace_back());
    }

    // The levels build on each other: level 2 has these numbers and the pair lists, but no link or
    // container.
    if (level >= 1)
    {
        file.ReadValues(m_aTrailingInts);
    }
    if (level >= 2)
    {
        ReadPairs(file, m_aPairLists[0]);
        ReadPairs(file, m_aPairLists[1]);
    }
    if (level >= 3)
    {
        file.ReadValues(m_cLink, m_cData);
    }
    return file.IsGood();
}

bool DoubleArray::Write(HyperFile& file) const
{
    return file.WriteCount(m_vValues.size()) &&
           file.WriteArray(m_vValues.data(), ArrayType::Float64, sizeof(double), m_vValues.size());
}

bool DoubleArray::Read(HyperFile& file, int32_t level)
{
    // Level 1 has the same layout as ours; others are unknown.
    m_vValues.clear();
    // At an unknown level nothing is read, the array stays empty, and the answer depends only on
    // the state of the file.
    if (size_t count = 0; (level == c_iLevel || level == 1) && file.ReadCount(count, sizeof(float)))
    {
        m_vValues.resize(count);
        file.ReadArray(m_vValues.data(), ArrayType::Float64, sizeof(double), count);
    }
    return file.IsGood();
}
} // namespace c4d
