/*
 * Ties a colour property to three further properties that it adds to the same container, so the
 * container must not be null. Renaming passes on to the three, and a change in one of them counts
 * as a change of the whole.
 */
#include "core/KivInterpColorProperty.h"

#include "core/KivColor.h"
#include "core/KivPropertyContainer.h"

#include <algorithm>

namespace
{

constexpr const char* c_pHighSuffix = ":High color";
constexpr const char* c_pLowSuffix = ":Low color";
constexpr const char* c_pInterpolationSuffix = ":Interpolation";

} // namespace

KivInterpColorProperty::KivInterpColorProperty(const std::string& name,
                                               KivPropertyContainer* container,
                                               KivPropertyFlags flags)
    : KivProperty(name, container, KPT_COLOR, flags),
      m_pHighColor(container->AddProperty(name + c_pHighSuffix, KPT_COLOR, flags)),
      m_pLowColor(container->AddProperty(name + c_pLowSuffix, KPT_COLOR, flags)),
      m_pInterpolation(container->AddProperty(name + c_pInterpolationSuffix, KPT_REAL, flags))
{
    constexpr float interpolation = 1.0f;
    m_pHighColor->SetColor(c_uiOpaqueWhite);
    m_pLowColor->SetColor(c_uiOpaqueBlack);
    m_pInterpolation->SetReal(interpolation);
    // Computed from the defaults of the parts, so that the colour agrees with them from the start.
    SetColor(InterpolateColor(c_uiOpaqueBlack, c_uiOpaqueWhite, interpolation));

    // Marks left by the initial values would otherwise make `IsChanged` answer true.
    for (KivProperty* part : GetSubProperties())
    {
        part->SetChanged(false);
    }
}

bool KivInterpColorProperty::SetName(const std::string& name)
{
    if (!KivProperty::SetName(name))
    {
        return false;
    }
    // Each rename is tried before the results are combined, so one taken name does not hold back
    // the others.
    const bool high = m_pHighColor->SetName(name + c_pHighSuffix);
    const bool low = m_pLowColor->SetName(name + c_pLowSuffix);
    const bool interpolation = m_pInterpolation->SetName(name + c_pInterpolationSuffix);
    return high && low && interpolation;
}

bool KivInterpColorProperty::IsChanged() const
{
    return KivProperty::IsChanged() ||
           std::ranges::any_of(GetSubProperties(), &KivProperty::IsChanged);
}
