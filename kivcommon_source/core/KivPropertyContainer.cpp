/*
 * Owns a container's properties in display order, finds them by name and gathers their changes
 * into one update. A changed value marks the update as pending; `Update` then runs `OnUpdate` and
 * clears the changed flags, while a pressed button goes to `OnAction` at once. The list is created
 * with the first property, so methods must cope with its absence. Index keys point into the
 * properties' own names, which is why adding, renaming, taking and arranging all have to keep the
 * index in step.
 */
#include "core/KivPropertyContainer.h"

#include "core/KivInterpColorProperty.h"
#include "core/KivMultiProperty.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

/// The properties in order, and an index from each name to the first property that bears it.
class KivPropertyContainer::CPropertyList
{
public:
    const std::vector<std::unique_ptr<KivProperty>>& All() const { return m_vProperties; }

    KivProperty* Find(std::string_view name) const
    {
        const auto found = m_mapByName.find(name);
        return found == m_mapByName.end() ? nullptr : found->second;
    }

    void Add(std::unique_ptr<KivProperty> property)
    {
        // Indexed before the move empties `property`. Of several properties with one name the
        // first keeps the entry; later ones are in the list but `Find` does not return them.
        m_mapByName.try_emplace(property->GetName(), property.get());
        m_vProperties.push_back(std::move(property));
    }

    /// Null when `property` is not in the list.
    std::unique_ptr<KivProperty> Take(const KivProperty* property)
    {
        const auto found =
            std::ranges::find(m_vProperties, property, &std::unique_ptr<KivProperty>::get);
        if (found == m_vProperties.end())
        {
            return nullptr;
        }
        std::unique_ptr<KivProperty> taken = std::move(*found);
        // Out of the list before `Reindex`, which would otherwise find it again. With two
        // properties named "A", taking the first makes the index point to the second. `taken`
        // keeps the name alive that the old key views.
        m_vProperties.erase(found);
        Reindex(taken->GetName());
        return taken;
    }

    void Rename(KivProperty& property, const std::string& name)
    {
        const std::string oldName = property.GetName();
        // The entry has to go while its key still reads as the old name; after the change the
        // key's text would no longer match its hash.
        m_mapByName.erase(oldName);
        // The base version, since `KivProperty::SetName` leads back to this method.
        property.KivBase::SetName(name);
        // Another property may bear the old name and now takes over its entry.
        Reindex(oldName);
        Reindex(property.GetName());
    }

    /// Those of `order` that are in the list take the places that they hold among themselves, in
    /// the given order.
    void Arrange(std::span<KivProperty* const> order)
    {
        std::unordered_map<const KivProperty*, size_t> rank;
        for (const KivProperty* property : order)
        {
            // A property that is listed twice keeps its first rank.
            rank.try_emplace(property, rank.size());
        }
        // Example: the list A, B, C, D with the order D, B. Places are 1 and 3, `arranged` is B, D
        // and is sorted to D, B, and the list becomes A, D, C, B.
        std::vector<size_t> places;
        std::vector<std::unique_ptr<KivProperty>> arranged;
        for (size_t index = 0; index < m_vProperties.size(); ++index)
        {
            if (rank.contains(m_vProperties[index].get()))
            {
                places.push_back(index);
                arranged.push_back(std::move(m_vProperties[index]));
            }
        }
        std::ranges::sort(arranged, {},
                          [&rank](const auto& property) { return rank.at(property.get()); });
        for (size_t index = 0; index < places.size(); ++index)
        {
            m_vProperties[places[index]] = std::move(arranged[index]);
        }
        // Only after all places are filled again, because `Reindex` reads the name of the entries
        // and the moved ones were null. It is needed because namesakes may have swapped places,
        // and the index holds the first.
        for (const size_t place : places)
        {
            Reindex(m_vProperties[place]->GetName());
        }
    }

private:
    void Reindex(std::string_view name)
    {
        m_mapByName.erase(name);
        const auto first = std::ranges::find(m_vProperties, name, &KivProperty::GetName);
        if (first != m_vProperties.end())
        {
            // The key comes from the property, not from `name`, which may view a string that is
            // about to go away.
            m_mapByName.emplace((*first)->GetName(), first->get());
        }
    }

    std::vector<std::unique_ptr<KivProperty>> m_vProperties;

    /// Each key views the name inside its property.
    std::unordered_map<std::string_view, KivProperty*> m_mapByName;
};

KivPropertyContainer::KivPropertyContainer() = default;

KivPropertyContainer::~KivPropertyContainer()
{
    // Set before the properties go, so that their `GetContainer` answers null from here on.
    m_bBeingDestroyed = true;
    m_pProperties.reset();
}

void KivPropertyContainer::ReleaseAll()
{
    for (KivProperty* property : GetProperties())
    {
        property->ReleaseAll();
    }
    KivPlugin::ReleaseAll();
}

KivProperty* KivPropertyContainer::AddProperty(const std::string& name, KivPropertyType type,
                                               KivPropertyFlags flags)
{
    // Interpolated colors need their own class, by which `DeleteProperty` recognizes them and
    // finds their parts.
    if (type == KPT_INTERPOLATED_COLOR)
    {
        return AddPropertyObject(std::make_unique<KivInterpColorProperty>(name, this, flags));
    }
    return AddPropertyObject(std::make_unique<KivProperty>(name, this, type, flags));
}

KivMultiProperty* KivPropertyContainer::AddMultiProperty(const std::string& name,
                                                         std::vector<std::string> templates,
                                                         std::vector<KivPropertyType> types,
                                                         KivPropertyFlags flags)
{
    return AddPropertyObject(std::make_unique<KivMultiProperty>(name, this, std::move(templates),
                                                                std::move(types), flags));
}

KivMultiProperty* KivPropertyContainer::AddListProperty(const std::string& name,
                                                        KivPropertyType type,
                                                        KivPropertyFlags flags)
{
    // "Branch:Welding" gives the template ":Welding %d": the last part of the name, followed by a
    // number.
    return AddMultiProperty(name, {":" + FileNameOfPath(name, ":") + " %d"}, {type}, flags);
}

void KivPropertyContainer::Adopt(std::unique_ptr<KivProperty> property)
{
    // The property must have been constructed with this container, as `Adopt` does not set it.
    assert(property && property->GetContainer() == this);
    if (!m_pProperties)
    {
        m_pProperties = std::make_unique<CPropertyList>();
    }
    m_pProperties->Add(std::move(property));
}

void KivPropertyContainer::ArrangeProperties(std::span<KivProperty* const> order)
{
    if (m_pProperties)
    {
        m_pProperties->Arrange(order);
    }
}

void KivPropertyContainer::DeleteProperty(KivProperty* property)
{
    if (!property)
    {
        KivPrintf("<warning> KivPropertyContainer - NULL passed to DeleteProperty\n");
        return;
    }

    // Ownership moves to `taken`, so `property` stays valid until the end of this method although
    // it is already out of the list. A property of another container is not found and is left
    // alone.
    const auto taken = m_pProperties ? m_pProperties->Take(property) : nullptr;
    if (!taken)
    {
        return;
    }
    if (const auto* color = dynamic_cast<const KivInterpColorProperty*>(property))
    {
        // The parts are properties of the list in their own right and would stay behind without
        // their color.
        for (KivProperty* part : color->GetSubProperties())
        {
            DeleteProperty(part);
        }
    }
    taken->ReleaseAll();
}

KivProperty* KivPropertyContainer::FindProperty(std::string_view name) const
{
    return m_pProperties ? m_pProperties->Find(name) : nullptr;
}

std::vector<KivProperty*> KivPropertyContainer::GetProperties(bool sorted) const
{
    if (!m_pProperties)
    {
        return {};
    }

    std::vector<KivProperty*> properties(m_pProperties->All().size());
    std::ranges::transform(m_pProperties->All(), properties.begin(),
                           &std::unique_ptr<KivProperty>::get);
    if (sorted)
    {
        // Stable, so namesakes keep their list order.
        std::ranges::stable_sort(properties, {}, &KivProperty::GetName);
    }
    return properties;
}

bool KivPropertyContainer::HasProperties() const
{
    return m_pProperties && !m_pProperties->All().empty();
}

bool KivPropertyContainer::CanRenameProperty(const KivProperty* property,
                                             std::string_view name) const
{
    // Walks the list instead of asking the index, which knows just the first bearer of a name. If
    // that were `property` itself, a second one would go unnoticed. A property may keep its own
    // name.
    const auto isNamesake = [&](const std::unique_ptr<KivProperty>& other)
    { return other.get() != property && other->GetName() == name; };
    return !m_pProperties || std::ranges::none_of(m_pProperties->All(), isNamesake);
}

bool KivPropertyContainer::RenameProperty(KivProperty& property, const std::string& name)
{
    if (!m_pProperties)
    {
        // Without a list there are neither namesakes nor an index to maintain.
        return property.KivBase::SetName(name);
    }
    if (!CanRenameProperty(&property, name))
    {
        return false;
    }
    m_pProperties->Rename(property, name);
    return true;
}

void KivPropertyContainer::Update()
{
    // `OnUpdate` may read this container's properties, whose getters ask for the pending update
    // again; this ends the recursion.
    if (m_bUpdating)
    {
        return;
    }

    m_bUpdating = true;
    OnUpdate();
    // Cleared after `OnUpdate`, so values that it sets itself do not call for another update. The
    // changed flags also last until then, which lets `OnUpdate` see what has changed.
    m_bUpdatePending = false;
    if (m_pProperties)
    {
        for (const auto& property : m_pProperties->All())
        {
            property->SetChanged(false);
        }
    }
    m_bUpdating = false;
}

// `changes` is a set of bits. `property` must not be null when a value or an action is reported;
// for a change of structure alone it is not touched.
void KivPropertyContainer::NotifyPropertyChanged(unsigned changes, KivProperty* property)
{
    if (changes & (KPC_VALUE | KPC_STRUCTURE))
    {
        m_bUpdatePending = true;
    }
    if (changes & KPC_VALUE)
    {
        property->SetChanged(true);
    }
    if ((changes & KPC_ACTION) && property->IsAction())
    {
        // The action comes last, because it may delete its own button.
        property->SetChanged(true);
        property->GetContainer()->OnAction(property);
    }
}

std::string KivPropertyContainer::GetPropertyTooltip(const KivProperty* property) const
{
    return property->GetName() == "Reserved:This" ? "Object pointer to this object" : "";
}
