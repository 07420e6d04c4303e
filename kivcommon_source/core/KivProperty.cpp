/*
 * Stores one typed value and keeps its container informed. Setters compare with the current value
 * and go through `Store`, which notifies the container; getters first let the container run a
 * pending update, then convert and clamp. Names are changed through the container, which indexes
 * its properties by name. All of this also works without a container, only with nobody to notify.
 */
#include "core/KivProperty.h"

#include "core/KivColor.h"
#include "core/KivPrint.h"
#include "core/KivPropertyContainer.h"
#include "math/Saturate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

struct STypeName
{
    KivPropertyType m_eType;
    const char* m_pName;
};

constexpr STypeName c_aTypeNames[] = {
    {KPT_UNINITIALIZED, "Uninitialized"},
    {KPT_BOOLEAN, "Boolean"},
    {KPT_INTEGER, "Integer"},
    {KPT_REAL, "Real"},
    {KPT_STRING, "String"},
    {KPT_FILENAME, "Filename"},
    {KPT_FOLDER, "Folder"},
    {KPT_COLOR, "Color"},
    {KPT_INTERPOLATED_COLOR, "Interpolated Color"},
    {KPT_INPUT_OBJECT, "Input Object"},
    {KPT_DISPLAY_OBJECT, "Display Object"},
    {KPT_DISPLAY_SYSTEM, "Display System"},
    {KPT_MANIPULATOR_OBJECT, "Manipulator Object"},
    {KPT_CONTAINER_OBJECT, "Container Object"},
};

} // namespace

float KivRange::Clamp(double value) const
{
    // The maximum is applied first and the minimum last: a range of 5 to 2 turns 3 into 2 and then
    // into 5. A NaN fails both comparisons and comes out as the minimum.
    return static_cast<float>(std::max<double>(m_fMinimum, std::min<double>(value, m_fMaximum)));
}

int KivRange::ClampInt(int value) const
{
    // An open minimum stands for -INT_MAX, so INT_MIN is raised by one.
    const int minimum = HasMinimum() ? SaturateToInt(m_fMinimum) : -INT_MAX;
    return std::max(minimum, std::min(value, SaturateToInt(m_fMaximum)));
}

KivProperty::KivProperty(const std::string& name, KivPropertyContainer* container,
                         KivPropertyType type, KivPropertyFlags flags)
    : m_bSaved((flags & KPF_SAVED) != 0), m_eType(type),
      m_sClamp(type == KPT_BOOLEAN ? KivRange{0.0f, 1.0f} : KivRange{}), m_cValue(type),
      m_pContainer(container)
{
    // The override would ask the container to rename a property that is not in its list yet.
    KivBase::SetName(name);
}

KivPropertyContainer* KivProperty::GetContainer() const
{
    // Keeps properties that are torn down together with the container from calling back into it.
    return m_pContainer && !m_pContainer->IsBeingDestroyed() ? m_pContainer : nullptr;
}

bool KivProperty::SetName(const std::string& name)
{
    KivPropertyContainer* const container = GetContainer();
    return container ? container->RenameProperty(*this, name) : KivBase::SetName(name);
}

std::string KivProperty::GetFullName() const
{
    const KivPropertyContainer* const container = GetContainer();
    return (container ? container->GetName() : "(no container)") + "." + GetName();
}

const std::string& KivProperty::GetDisplayName() const
{
    return m_strDisplayName.empty() ? GetName() : m_strDisplayName;
}

void KivProperty::SetDisplayName(const std::string& name)
{
    if (!name.empty())
    {
        m_strDisplayName = name;
    }
}

void KivProperty::SetType(KivPropertyType type)
{
    // A pending update still runs under the old type.
    UpdateContainer();
    m_eType = type;
}

const char* KivProperty::GetTypeName(KivPropertyType type)
{
    const STypeName* const found = std::ranges::find(c_aTypeNames, type, &STypeName::m_eType);
    return found == std::end(c_aTypeNames) ? "Unknown" : found->m_pName;
}

void KivProperty::UpdateContainer() const
{
    // Switching notification off cuts both directions: getters no longer trigger an update and
    // setters no longer report.
    if (m_bNotifying && m_pContainer)
    {
        m_pContainer->UpdateIfPending();
    }
}

const KivVariant& KivProperty::GetValue() const
{
    UpdateContainer();
    return m_cValue;
}

int KivProperty::GetInt() const
{
    // Clamping on reading covers values stored before the range was set and those from `SetValue`,
    // which does not clamp. A stored 12 reads as 10 once the range is 0 to 10, and as 12 again if
    // the range is widened.
    return m_sClamp.ClampInt(GetValue().GetInt());
}

float KivProperty::GetReal() const
{
    return m_sClamp.Clamp(GetValue().GetReal());
}

void KivProperty::SetValue(const KivVariant& value)
{
    // The setters look at `m_cValue` itself, not at `GetValue`, so that writing several properties
    // in a row does not run an update between them.
    if (value != m_cValue)
    {
        Store(value);
    }
}

void KivProperty::SetBool(bool value)
{
    if (value != m_cValue.GetBool())
    {
        Store(value);
    }
}

void KivProperty::SetInt(int value)
{
    if (value != m_cValue.GetInt())
    {
        Store(m_sClamp.ClampInt(value));
    }
}

void KivProperty::SetReal(double value)
{
    // A NaN differs from every number, so without the test it would count as a change and be
    // stored as the minimum.
    if (!std::isnan(value) && value != m_cValue.GetReal())
    {
        Store(m_sClamp.Clamp(value));
    }
}

void KivProperty::SetColor(uint32_t color)
{
    if (color != m_cValue.GetColor())
    {
        Store(KivVariant::FromColor(color));
    }
}

void KivProperty::SetColor(float red, float green, float blue, float alpha)
{
    SetColor(PackColorRGBA(red, green, blue, alpha));
}

void KivProperty::SetString(const std::string& text)
{
    if (text != m_cValue.GetString())
    {
        Store(text);
    }
}

void KivProperty::SetInputObject(KivInput* object)
{
    if (object != m_cValue.GetInputObject())
    {
        Store(KivVariant(object));
    }
}

void KivProperty::SetDisplayObject(KivDisplayObject* object)
{
    if (object != m_cValue.GetDisplayObject())
    {
        Store(KivVariant(object));
    }
}

void KivProperty::SetDisplaySystem(KivDisplaySystem* system)
{
    if (system != m_cValue.GetDisplaySystem())
    {
        Store(KivVariant(system));
    }
}

void KivProperty::Store(KivVariant value)
{
    // Stored before the notification, because `OnAction` may run inside it and read the new value.
    m_cValue = std::move(value);

    KivPropertyContainer* const container = GetContainer();
    if (container && m_bNotifying)
    {
        // Must stay the last step: an action may delete its own button, which is this property.
        container->NotifyPropertyChanged(IsAction() ? KPC_ACTION : KPC_VALUE, this);
    }
}

void KivProperty::SetClampInt(int minimum, int maximum)
{
    WarnUnlessDeclared(KPT_INTEGER, "Integer");
    // The range is set even after the warning. The stored value stays as it is; the limits show at
    // the next read or write.
    m_sClamp = {static_cast<float>(minimum), static_cast<float>(maximum)};
}

void KivProperty::SetClampReal(float minimum, float maximum)
{
    WarnUnlessDeclared(KPT_REAL, "Double/float");
    // Infinite ends are pulled in to the largest float, which `KivRange` takes as open.
    m_sClamp = {std::max(minimum, -FLT_MAX), std::min(maximum, FLT_MAX)};
}

void KivProperty::WarnUnlessDeclared(KivPropertyType type, const char* version) const
{
    if (m_eType != type)
    {
        KivPrintf(
            "<warning> %s version of KivProperty::SetClamp called on property [%s] of type [%s]\n",
            version, GetFullName().c_str(), GetTypeName(m_eType));
    }
}

bool KivProperty::SetEnumeration(std::vector<std::string> names, std::vector<int> values)
{
    if (m_eType != KPT_INTEGER)
    {
        return false;
    }
    if (!m_pEnumeration)
    {
        m_pEnumeration = std::make_unique<KivEnumeration>();
    }
    *m_pEnumeration = {std::move(names), std::move(values)};
    return true;
}

const KivEnumeration& KivProperty::GetEnumeration() const
{
    static const KivEnumeration none;
    // Choices outlive a change of type: they are hidden while the property is not an integer and
    // return when it is one again. The shared empty object lets callers keep a reference in either
    // case.
    return m_pEnumeration && m_eType == KPT_INTEGER ? *m_pEnumeration : none;
}

bool KivProperty::IsAction() const
{
    const KivPropertyContainer* const container = GetContainer();
    return container && container->IsActionProperty(this);
}
