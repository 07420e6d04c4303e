#pragma once

#include "c4d_exporter/document/base/Vector.h"

#include <array>
#include <cstdint>

namespace c4d
{
class HyperFile;

/// The lens effects of a light. We only store them, so the fields are named by their kind.
struct LightEffectData
{
    static constexpr int32_t c_iType = 1000997;
    static constexpr int32_t c_iLevel = 0;

    static constexpr int32_t c_iBasePreset = 0;
    static constexpr int32_t c_iUnchangedPreset = 1;
    static constexpr int32_t c_iDefaultPreset = 2;

    struct ElementA
    {
        double m_fA0 = 0.15;
        double m_fA1 = 1.0;
        Vector m_cColor = {1.0, 1.0, 1.0};
        int32_t m_iKind = 0;

        bool operator==(const ElementA&) const = default;
    };

    struct ElementB
    {
        std::array<bool, 3> m_aSwitches = {false, true, false};
        std::array<int32_t, 2> m_aInts = {50, 0};
        std::array<double, 5> m_aFloats = {0.3, 1.0, 0.5, 0.01, 0.0};
        Vector m_cColor = {0.05, 0.05, 0.05};
        int32_t m_iKind = 0;

        bool operator==(const ElementB&) const = default;
    };

    std::array<ElementA, 5> m_aElementsA;
    std::array<ElementB, 5> m_aElementsB;
    ElementA m_sTail;

    LightEffectData() { SetPreset(c_iDefaultPreset); }

    /// Presets 3 to 23 share one look; a number that names no preset gives the default.
    void SetPreset(int32_t preset);

    bool operator==(const LightEffectData&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
