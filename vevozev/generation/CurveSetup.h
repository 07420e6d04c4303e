#pragma once

#include "nodes/SplineProperty.h"

/// What the curve along the node stands for in a generation property.
enum class EProfileUse
{
    None,
    Factor,        ///< Starts as the constant 1.
    ClampedFactor, ///< The same, limited to [0, 1].
    Addend,        ///< Starts as the constant 0.
    Distribution,  ///< Says where along the parent things gather.
    ClampedDistribution
};

/// One of the curve properties that say how children are placed. Its parent curve starts as the
/// constant 1.
struct SCurveSetup
{
    /// Puts the property into this state, whatever it was in.
    void ApplyTo(CSplineProperty& property) const;

    float m_fValue = 0.0f;
    KivRange m_sRange{};
    bool m_bInteger = false;
    bool m_bHasVariance = true;
    EProfileUse m_eProfile = EProfileUse::None;
    float m_fCascade = 0.0f;
    bool m_bBasic = false;
};

inline constexpr KivRange c_sNotNegative{.m_fMinimum = 0.0f};
