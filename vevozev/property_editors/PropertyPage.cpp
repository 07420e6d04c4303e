/*
 * Turns the properties that a list of objects has in common into rows of a toolbox. Build first
 * gathers the shown properties by key, then walks the first object's list and asks GetGroupItem
 * for the row of each key that passes the tests. GetGroupItem makes missing parents on the way,
 * and AcquireItemFor picks the kind of row. The path map must be cleared together with the
 * toolbox, since its items belong to the toolbox's pools.
 */
#include "property_editors/PropertyPage.h"

#include "property_editors/ScrollableToolbox.h"
#include "property_editors/StiButton.h"
#include "property_editors/StiCheckbox.h"
#include "property_editors/StiColor.h"
#include "property_editors/StiMultiGroup.h"
#include "property_editors/StiNumber.h"
#include "property_editors/StiSpline.h"
#include "property_editors/StiString.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivPropertyContainer.h"
#include "nodes/SplineProperty.h"
#include "scene/ArbolixBaseObject.h"

#include <QRegularExpression>

#include <cassert>

namespace
{
using Collection = std::map<std::string, std::vector<KivProperty*>>;

// An object that is no CArbolixBaseObject has no say in visibility, so all its properties show.
bool IsShown(const KivPlugin& plugin, const KivProperty& property)
{
    const auto* owner = dynamic_cast<const CArbolixBaseObject*>(&plugin);
    return owner == nullptr || owner->IsPropertyVisible(&property);
}
} // namespace

std::string CPropertyPage::KeyOf(const KivProperty& property) const
{
    return m_eKey == EPageKey::DisplayName ? property.GetDisplayName() : property.GetName();
}

void CPropertyPage::Build(const std::vector<KivPlugin*>& plugins, const std::string& filter)
{
    // Every new page starts with values shown; the variance button turns variances on again.
    m_cToolbox.Clear();
    g_bVarianceMode = false;
    m_mGroupItems.clear();
    if (plugins.empty())
    {
        return;
    }

    Collection collection;
    std::vector<KivProperty*> pageOrder;
    for (size_t i = 0; i < plugins.size(); ++i)
    {
        assert(plugins[i] != nullptr && "m_vSelectedPlugins[i]");
        auto* container = dynamic_cast<KivPropertyContainer*>(plugins[i]);
        if (container == nullptr)
        {
            // An object without properties shares none with the others.
            return;
        }
        container->UpdateIfPending();
        const std::vector<KivProperty*> properties = container->GetProperties();
        if (i == 0)
        {
            pageOrder = properties;
        }
        for (KivProperty* property : properties)
        {
            assert(property != nullptr && "vProperties[j]");
            if (!IsShown(*plugins[i], *property))
            {
                continue;
            }
            const std::string key = KeyOf(*property);
            // Only the first object opens keys; what later objects hold under other keys could not
            // be common to all.
            if (i == 0)
            {
                collection[key].push_back(property);
            }
            else if (const auto entry = collection.find(key); entry != collection.end())
            {
                entry->second.push_back(property);
            }
        }
    }

    std::optional<QRegularExpression> pattern;
    if (!filter.empty())
    {
        // The pattern is searched for in the whole key, so "Size" also finds "Leaves:Size:Height".
        pattern.emplace(QString::fromStdString(filter));
    }
    for (KivProperty* property : pageOrder)
    {
        const std::string key = KeyOf(*property);
        if (key.find("Reserved:") != std::string::npos)
        {
            continue;
        }
        // An invalid pattern matches nothing.
        if (pattern &&
            (!pattern->isValid() || !pattern->match(QString::fromStdString(key)).hasMatch()))
        {
            continue;
        }
        // A key stands where the first object lists it first, whichever of its properties with
        // that key is shown.
        const auto entry = collection.find(key);
        // Equal counts mean a shared key as long as no object lists it twice: with three objects,
        // a key missing from one has 2 entries and is left out.
        if (entry == collection.end() || entry->second.size() != plugins.size())
        {
            continue;
        }
        // If a deeper key came first, this path already exists as a plain group; it keeps that
        // kind of row and takes the properties now.
        if (auto* item = dynamic_cast<CStiProperty*>(GetGroupItem(key, entry->second.front())))
        {
            item->SetProperties(entry->second);
        }
    }
}

CScrollableToolboxItem* CPropertyPage::AcquireItemFor(KivProperty* property)
{
    if (property == nullptr)
    {
        return m_cToolbox.AcquireItem<CStiProperty>();
    }
    // These three tests must come before the type switch, so that an interpolated colour, a
    // multi-property or a spline gets its row whatever type it reports.
    if (property->IsInterpolatedColor())
    {
        return m_cToolbox.AcquireItem<CStiProperty>();
    }
    if (property->IsMultiProperty())
    {
        return m_cToolbox.AcquireItem<CStiMultiGroup>();
    }
    if (dynamic_cast<CSplineProperty*>(property) != nullptr)
    {
        return m_cToolbox.AcquireItem<CStiSpline>();
    }
    switch (property->GetType())
    {
    case KPT_BOOLEAN:
        if (property->IsAction())
        {
            return m_cToolbox.AcquireItem<CStiButton>();
        }
        return m_cToolbox.AcquireItem<CStiCheckbox>();
    case KPT_INTEGER:
    case KPT_REAL:
        return m_cToolbox.AcquireItem<CStiNumber>();
    case KPT_STRING:
    case KPT_FILENAME:
    case KPT_FOLDER:
        return m_cToolbox.AcquireItem<CStiString>();
    case KPT_COLOR:
        return m_cToolbox.AcquireItem<CStiColor>();
    default:
        return m_cToolbox.AcquireItem<CStiProperty>();
    }
}

// Works from the right end of the path: "Leaves:Size:Height" first asks for "Leaves:Size", which
// asks for "Leaves", so parents exist before their children. The row's title is the part after the
// last colon, here "Height".
CScrollableToolboxItem* CPropertyPage::GetGroupItem(const std::string& path, KivProperty* property)
{
    if (const auto found = m_mGroupItems.find(path); found != m_mGroupItems.end())
    {
        return found->second;
    }
    CScrollableToolboxItem* parent = nullptr;
    std::string title = path;
    if (const size_t colon = path.rfind(':'); colon != std::string::npos)
    {
        parent = GetGroupItem(path.substr(0, colon), nullptr);
        title = path.substr(colon + 1);
    }
    CScrollableToolboxItem* item = AcquireItemFor(property);
    item->SetTitle(QString::fromStdString(title));
    m_mGroupItems[path] = item;
    // Only an item without a parent enters the toolbox's own list; the others are reached through
    // their parents.
    if (parent != nullptr)
    {
        parent->AddChild(item);
    }
    else
    {
        m_cToolbox.AddItem(item);
    }
    return item;
}
