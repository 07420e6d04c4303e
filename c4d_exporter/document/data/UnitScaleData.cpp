/*
 * Stores a unit scale as its factor and then the unit's number; Read keeps a number that
 * LengthUnit does not name.
 */
#include "c4d_exporter/document/data/UnitScaleData.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
bool UnitScaleData::Write(HyperFile& file) const
{
    return file.WriteValues(m_fScale, static_cast<int32_t>(m_eUnit));
}

bool UnitScaleData::Read(HyperFile& file, int32_t)
{
    if (int32_t unit = 0; file.ReadValues(m_fScale, unit))
    {
        m_eUnit = static_cast<LengthUnit>(unit);
    }
    return file.IsGood();
}
} // namespace c4d
