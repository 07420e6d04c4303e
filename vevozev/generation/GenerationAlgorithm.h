#pragma once

#include "generation/CurveSetup.h"

class CGenerator;
class CPlacementRun;

/// One way of placing children along a parent, with the properties that steer it.
///
/// A generator has one of each mode. The properties are the generator's, added by the constructor.
/// `Generate` keeps no state and may run on many threads at once.
class CGenerationAlgorithm
{
public:
    virtual ~CGenerationAlgorithm() = default;

    /// `extent` is how much parent there is to fill, and is above 0. Returns true when it FAILED.
    virtual bool Generate(CPlacementRun& run, float extent) const = 0;

    /// During the generator's update: whether one of the mode's properties has changed.
    bool IsDirty() const;
    virtual bool NeedsPropertyBarRebuild() const { return false; }

    /// Brings in line the properties whose use depends on others.
    virtual void UpdatePropertyFlags() {}

    bool HidesProperty(const KivProperty* property, bool generationOff, bool active) const;

    virtual void ResetAlignment() = 0;

protected:
    /// The names of the properties begin with `group`, which ends with a colon.
    CGenerationAlgorithm(CGenerator& generator, std::string group);

    CSplineProperty* AddCurve(const std::string& name, const SCurveSetup& setup);
    KivProperty* AddSwitch(const std::string& name, bool on, bool basic);
    KivProperty* AddChoice(const std::string& name, std::vector<std::string> options);

    /// Puts every property back as it was added.
    void ConfigureProperties();

    const std::vector<KivProperty*>& GetProperties() const { return m_vProperties; }

private:
    KivProperty* AddPlain(const std::string& name, const KivVariant& value, bool basic);

    CGenerator& m_cGenerator;
    std::string m_strGroup;
    std::vector<KivProperty*> m_vProperties;
    std::vector<std::pair<CSplineProperty*, SCurveSetup>> m_vCurveDefaults;
    std::vector<std::pair<KivProperty*, KivVariant>> m_vPlainDefaults;
};

// The properties that several modes have

inline constexpr SCurveSetup c_sCountSetup{.m_fValue = 1.0f,
                                           .m_sRange = c_sNotNegative,
                                           .m_bInteger = true,
                                           .m_eProfile = EProfileUse::ClampedDistribution,
                                           .m_fCascade = 1.0f,
                                           .m_bBasic = true};
inline constexpr SCurveSetup c_sJumbleSetup{.m_bHasVariance = false};
inline constexpr SCurveSetup c_sSweepSetup{.m_fValue = 1.0f, .m_eProfile = EProfileUse::Factor};
inline constexpr SCurveSetup c_sRollSetup{.m_eProfile = EProfileUse::Addend};
inline constexpr SCurveSetup c_sStepRollSetup{.m_eProfile = EProfileUse::ClampedFactor,
                                              .m_bBasic = true};
