/*
 * Ties one force to a spline property on a generator: the constructor adds the property,
 * RefreshName keeps its name in step with that of the force, and Remove takes it out again. Remove
 * leaves the property pointer null, so neither RefreshName nor IsChanged may be called after it.
 */
#include "generation/ForceGroup.h"

#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/SplineProperty.h"

#include <utility>

namespace
{

constexpr float c_fDefaultWeight = 0.25f;

std::string MakePropertyName(const std::string& forceName)
{
    return "Forces:" + forceName;
}

} // namespace

CForceGroup::CForceGroup(CGenerator& generator, CForceObject& force)
    : m_pGenerator(&generator), m_pForceObject(&force), m_idForce(force.GetInstanceId()),
      m_strName(force.GetName())
{
    m_pProperty = AddSplineProperty(generator, MakePropertyName(m_strName),
                                    {.m_bHasVariance = true,
                                     .m_bHasParentCurve = true,
                                     .m_bHasProfileCurve = true,
                                     .m_bHasSwitch = true,
                                     .m_bNameButton = true});
    m_pProperty->SetValue(c_fDefaultWeight);
    m_pProperty->SetParentSpline(KivCurvePreset::Max);
    m_pProperty->SetProfileSpline(KivCurvePreset::LinearGrowth);

    // A force that the user adds is meant for what is selected.
    const KivSysApp& app = KivSysApp::Get();
    m_pProperty->SetSwitchedOn(generator.IsSelected() && !app.IsReadingDocument() &&
                               !app.IsApplyingUndo());
}

bool CForceGroup::IsFor(const CForceObject& force) const
{
    // The id is compared as well as the address, because a new force may be allocated where a
    // deleted one used to be.
    return m_pForceObject == &force && m_idForce == force.GetInstanceId();
}

bool CForceGroup::RefreshName()
{
    const std::string& name = m_pForceObject->GetName();
    // The cached name changes only once the property has accepted the new one, so a refused
    // renaming is tried again at the next call.
    if (name == m_strName || !m_pProperty->SetName(MakePropertyName(name)))
    {
        return false;
    }
    m_strName = name;
    return true;
}

void CForceGroup::Remove()
{
    m_pGenerator->DeleteProperty(std::exchange(m_pProperty, nullptr));
}

bool CForceGroup::IsChanged() const
{
    return m_pProperty->IsChanged();
}
