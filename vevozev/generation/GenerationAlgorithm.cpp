/*
 * Keeps the list of properties that a placement mode adds to its generator, together with the
 * value each began with. The add methods fill both lists, so that the mode can detect changes,
 * hide its properties and restore them as one group.
 */
#include "generation/GenerationAlgorithm.h"

#include "generation/Generator.h"

// Runs while the generator is itself being constructed, and keeps a reference to it, so the
// generator must outlive the mode.
CGenerationAlgorithm::CGenerationAlgorithm(CGenerator& generator, std::string group)
    : m_cGenerator(generator), m_strGroup(std::move(group))
{
}

bool CGenerationAlgorithm::IsDirty() const
{
    return std::ranges::any_of(m_vProperties, &KivProperty::IsChanged);
}

bool CGenerationAlgorithm::HidesProperty(const KivProperty* property, bool generationOff,
                                         bool active) const
{
    // Properties of other owners are never hidden here, whatever the flags say.
    return (generationOff || !active) &&
           std::ranges::find(m_vProperties, property) != m_vProperties.end();
}

CSplineProperty* CGenerationAlgorithm::AddCurve(const std::string& name, const SCurveSetup& setup)
{
    CSplineProperty* const property = AddSplineProperty(m_cGenerator, m_strGroup + name);
    setup.ApplyTo(*property);
    m_vProperties.push_back(property);
    // The setup is stored by value, for ConfigureProperties to apply again later.
    m_vCurveDefaults.emplace_back(property, setup);
    return property;
}

KivProperty* CGenerationAlgorithm::AddSwitch(const std::string& name, bool on, bool basic)
{
    return AddPlain(name, on, basic);
}

KivProperty* CGenerationAlgorithm::AddChoice(const std::string& name,
                                             std::vector<std::string> options)
{
    // The integer 0 gives the property its type and selects the first option.
    KivProperty* const property = AddPlain(name, 0, false);
    property->SetEnumeration(std::move(options));
    return property;
}

KivProperty* CGenerationAlgorithm::AddPlain(const std::string& name, const KivVariant& value,
                                            bool basic)
{
    // The type comes from the default value, so passing another kind of value changes the kind of
    // property.
    KivProperty* const property =
        m_cGenerator.AddProperty(m_strGroup + name, value.GetType(), KPF_SAVED);
    property->SetValue(value);
    property->SetBasic(basic);
    m_vProperties.push_back(property);
    m_vPlainDefaults.emplace_back(property, value);
    return property;
}

// Restores values only; the options of a choice and the basic flag stay as they were set.
void CGenerationAlgorithm::ConfigureProperties()
{
    for (const auto& [property, setup] : m_vCurveDefaults)
    {
        setup.ApplyTo(*property);
    }
    for (const auto& [property, value] : m_vPlainDefaults)
    {
        property->SetValue(value);
    }
}
