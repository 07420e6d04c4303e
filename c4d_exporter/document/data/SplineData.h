#pragma once

#include "c4d_exporter/document/base/Vector.h"
#include "c4d_exporter/document/base/WideString.h"

#include <array>
#include <vector>

namespace c4d
{
class HyperFile;

/// A curve through knots in the unit square, as skies and clouds hold one.
struct SplineData
{
    static constexpr int32_t c_iType = 1009060;
    static constexpr int32_t c_iLevel = 3;

    struct Knot
    {
        Vector m_cPosition;
        uint16_t m_uFlags = 0;
        uint16_t m_uIndex = 0; ///< From 1; it stays with the knot when the order changes.

        bool operator==(const Knot&) const = default;
    };

    std::vector<Knot> m_vKnots;
    double m_fExtraValue = 0.0;

    /// Copied and compared, but not written.
    std::array<double, 6> m_aRangeValues = {0.0, 0.0, 1.0, 1.0, 0.1, 0.1};
    int32_t m_iRangeWord = 0;

    /// Written, but read back only from data of a higher level than ours.
    WideString m_strName;

    /// Makes `count` knots, at least two, and spreads them along y = |cos(πx)|. A count of 0
    /// spreads the present knots, and answers whether there are any.
    bool SetDefaultKnots(int count);

    void MirrorX();
    void MirrorY();

    bool operator==(const SplineData&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
