/*
 * Fills in the default parameters of clouds and cloud groups and moves their private state to and
 * from files and copies. Parameters go into the owner's container, while the grid, its sizes, a
 * flag and two values live in the cloud itself. Init needs an owner and ends by allocating a
 * zeroed default grid, which Read later replaces. Write and Read must keep the same fields in the
 * same order, with the level telling Read which of them the record holds.
 */
#include "c4d_exporter/document/objects/CloudData.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

namespace c4d
{
namespace
{
constexpr CloudData::Size c_aDefaultSize = {60, 15, 50};

/// A single's value, as those defaults are given.
constexpr double Single(float value)
{
    return value;
}
} // namespace

bool CloudData::AllocGrid(const Size& size)
{
    if (size[0] < 0 || size[1] < 0 || size[2] < 0)
    {
        return false;
    }
    // The default {60, 15, 50} needs 61 * 16 * 51 = 49776 bytes. A size of 0 still gives one layer
    // of cells.
    const auto cells = static_cast<size_t>(size[0] + 1) * static_cast<size_t>(size[1] + 1) *
                       static_cast<size_t>(size[2] + 1);
    m_vGrid.assign(cells, 0);
    m_aSize = size;
    return true;
}

bool CloudData::Init()
{
    BaseList2D* const owner = GetOwner();
    if (!owner)
    {
        return false;
    }
    // Passing through a float leaves about 0.949999988 here, so a comparison with the double 0.95
    // would fail.
    const double grey = Single(0.95f);
    owner->GetDataInstance().MergeFrom({
        {2002, int32_t{0}},
        {2000, 0.5},
        {2007, 6000.0},
        {2003, 1000.0},
        {2004, 900.0},
        {2006, 2700.0},
        {2005, Vector{grey, grey, grey}},
        {2011, int32_t{0}},
    });
    m_cCurve = {};
    owner->GetDataInstance().MergeFrom({
        {2009, 500.0},
        {2012, int32_t{0}},
        {2013, Single(0.57f)},
        {2014, Single(0.77f)},
        {2016, Single(0.5f)},
        {2017, Single(1.0f)},
        {2018, Single(0.8f)},
        {2015, Vector{10.0, 10.0, 10.0}},
    });
    return AllocGrid(c_aDefaultSize);
}

void CloudData::Write(HyperFile& file)
{
    file.WriteValues(m_bFlag, m_aSize[0], m_aSize[1], m_aSize[2]);
    file.WriteMemory(m_vGrid);
    file.WriteValues(m_aValues[0], m_aValues[1]);
}

bool CloudData::Read(HyperFile& file, int32_t, int32_t level)
{
    // Cleared first, so that a negative level, which reads no fields, leaves an empty grid.
    m_vGrid.clear();
    if (level >= 0)
    {
        file.ReadValues(m_bFlag, m_aSize[0], m_aSize[1], m_aSize[2]);
        file.ReadMemory(m_vGrid);
    }
    if (level >= 1)
    {
        file.ReadValues(m_aValues[0], m_aValues[1]);
    }
    else
    {
        // Level 0 records end before these two values; -1 tells that apart from the 0 of a new
        // cloud.
        m_aValues = {c_iUnknownValue, c_iUnknownValue};
    }

    // The grid is kept as one block and written back as it came; nothing addresses its cells by
    // the sizes, so a grid that disagrees with them is no harm. Failed reads stay in the file.
    return true;
}

bool CloudData::CopyTo(PrivateChunk& destination, uint32_t, TransArray*) const
{
    // A destination of another type is left untouched, and the answer is still true.
    auto* const copy = dynamic_cast<CloudData*>(&destination);
    if (copy)
    {
        copy->m_vGrid = m_vGrid;
        copy->m_aValues = m_aValues;
        copy->m_bFlag = m_bFlag;
        copy->m_aSize = m_aSize;
    }
    return true;
}

bool CloudGroupData::Init()
{
    BaseList2D* const owner = GetOwner();
    if (!owner)
    {
        return false;
    }
    const double grey = Single(0.9f);
    owner->GetDataInstance().MergeFrom({
        {2009, 550.0},
        {2010, 650.0},
        {2000, 400.0},
        {2001, 500.0},
        {2003, 2600.0},
        {2004, 2800.0},
        {2005, Vector{grey, grey, grey}},
        {2006, Vector{1.0, 1.0, 1.0}},
        {2007, 2400.0},
        {2008, 3000.0},
    });
    return true;
}

void CloudGroupData::Write(HyperFile& file)
{
    file.WriteBool(m_bFlag);
}

bool CloudGroupData::Read(HyperFile& file, int32_t, int32_t level)
{
    if (level >= 0)
    {
        file.ReadBool(m_bFlag);
    }
    return true;
}

bool CloudGroupData::CopyTo(PrivateChunk& destination, uint32_t, TransArray*) const
{
    if (auto* const copy = dynamic_cast<CloudGroupData*>(&destination))
    {
        copy->m_bFlag = m_bFlag;
    }
    return true;
}
} // namespace c4d
