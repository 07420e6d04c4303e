#pragma once

// The kinds of row in the table of a branch's parameters, which is too long to spell out each
// record. The short names are meant for that table alone.

#include "core/KivProperty.h"
#include "nodes/PropertyRecord.h"

#include <optional>

namespace record_makers
{

using Records = std::vector<SPropertyRecord>;

enum EFlag : uint32_t
{
    NO_FLAGS = 0,

    // The stream that draws the variance or the row, in the order of `ESpineSeed`
    SPINE_SEED = 1,
    BRANCH_SEED = 2,
    FROND_SEED = 3,
    LOD_SEED = 4,
    SEED_MASK = 7,

    // What a change sets off
    NODE = 1 << 3,
    GEOMETRY = 1 << 4,
    BAR = 1 << 5, ///< Other properties appear or disappear.
    BAR_ONLY = 1 << 6,
    ENABLES = 1 << 7,
    BATCHES = 1 << 8,
    REFIT = 1 << 9,

    // Of curve properties
    DISTRIBUTION = 1 << 10,
    OVER_LODS = 1 << 11,
    CLAMPED = 1 << 12,
    VARIANCE_APART = 1 << 13,
    CASCADE = 1 << 14,

    WITH_MESH = 1 << 15,
    COMMAND = 1 << 16,
    PLAIN_EDIT = 1 << 17,
    UNSAVED = 1 << 18,
    BASIC = 1 << 19
};

struct SDefault
{
    float m_fValue = 0.0f;
    std::optional<float> m_fVariance{}; ///< Without one the user is not offered any.
};

struct SPresets
{
    KivCurvePreset m_eAlongParent = KivCurvePreset::None;
    KivCurvePreset m_eAlongNode = KivCurvePreset::None; ///< `None` is no such curve.
};

SPropertyRecord Switch(int slot, const char* name, bool on, uint32_t flags);
SPropertyRecord Choice(int slot, const char* name, std::vector<std::string> choices, int chosen,
                       uint32_t flags);

/// An integer or a real, as `value` is.
SPropertyRecord Number(int slot, const char* name, const KivVariant& value, KivRange range,
                       uint32_t flags);

SPropertyRecord Curve(int slot, const char* name, SDefault value, KivRange range, SPresets presets,
                      uint32_t flags);
SPropertyRecord IntegerCurve(int slot, const char* name, SDefault value, KivRange range,
                             SPresets presets, uint32_t flags);

/// Nothing but a curve along the node.
SPropertyRecord Profile(int slot, const char* name, KivRange range, KivCurvePreset preset,
                        uint32_t flags);

SPropertyRecord MaterialChoice(int slot, const char* name, uint32_t flags);
SPropertyRecord MaterialList(int slot, const char* name, int displacementSlot, uint32_t flags);
SPropertyRecord DisplacementChoice(int slot, const char* name, uint32_t flags);

} // namespace record_makers
