#pragma once

#include "wind/FanSlots.h"
#include "wind/WindShapes.h"

#include <optional>
#include <vector>

/// A value for one property of the wind source: the row of which its presets are made.
struct SFanSetting
{
    template <typename TValue>
    SFanSetting(SFanSlot::E slot, TValue value, EWindShape shape = EWindShape::Unchanged)
        : m_eSlot(slot), m_fValue(static_cast<float>(value)), m_eShape(shape)
    {
    }

    SFanSetting WithVariance(double variance) &&
    {
        m_fVariance = static_cast<float>(variance);
        return *this;
    }

    SFanSetting Switched(bool on) &&
    {
        m_bSwitchedOn = on;
        return *this;
    }

    SFanSlot::E m_eSlot;
    float m_fValue; ///< Also of a switch or a choice.
    EWindShape m_eShape;
    std::optional<float> m_fVariance;
    std::optional<bool> m_bSwitchedOn;
};

using FanSettings = std::vector<SFanSetting>;
