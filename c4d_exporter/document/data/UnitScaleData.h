#pragma once

#include <cstdint>

namespace c4d
{
class HyperFile;

enum class LengthUnit : int32_t
{
    Kilometers = 1,
    Meters = 2,
    Centimeters = 3,
    Millimeters = 4,
    Miles = 7,
    Yards = 8,
    Feet = 9,
    Inches = 10,
};

/// The unit in which a document's geometry is meant. It changes no coordinate.
struct UnitScaleData
{
    static constexpr int32_t c_iType = 200000275;
    static constexpr int32_t c_iLevel = 0;

    double m_fScale = 1.0;
    LengthUnit m_eUnit = LengthUnit::Centimeters;

    bool operator==(const UnitScaleData&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
