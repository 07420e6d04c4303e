#pragma once

#include <array>

/// The lengths that a scene may be measured in.
enum class ESceneUnit : int
{
    Millimeters,
    Centimeters,
    Meters,
    Inches,
    Feet,
    Yards
};

struct SSceneUnit
{
    ESceneUnit m_eUnit;
    const char* m_szName;
    double m_dMeters; ///< The length of one unit.
};

inline constexpr std::array<SSceneUnit, 6> c_aSceneUnits = {{
    {.m_eUnit = ESceneUnit::Millimeters, .m_szName = "Millimeters", .m_dMeters = 0.001},
    {.m_eUnit = ESceneUnit::Centimeters, .m_szName = "Centimeters", .m_dMeters = 0.01},
    {.m_eUnit = ESceneUnit::Meters, .m_szName = "Meters", .m_dMeters = 1.0},
    {.m_eUnit = ESceneUnit::Inches, .m_szName = "Inches", .m_dMeters = 0.0254},
    {.m_eUnit = ESceneUnit::Feet, .m_szName = "Feet", .m_dMeters = 0.3048},
    {.m_eUnit = ESceneUnit::Yards, .m_szName = "Yards", .m_dMeters = 0.9144},
}};

/// The factor that turns a scene measured in `from` into the same size measured in `to`: a tree
/// of 10 meters becomes one of 1000 centimeters.
constexpr double SceneUnitFactor(ESceneUnit from, ESceneUnit to)
{
    return c_aSceneUnits[static_cast<size_t>(from)].m_dMeters /
           c_aSceneUnits[static_cast<size_t>(to)].m_dMeters;
}
