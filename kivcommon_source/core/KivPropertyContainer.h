#pragma once

#include "core/KivPlugin.h"
#include "core/KivProperty.h"

#include <span>
#include <string_view>

class KivMultiProperty;

/// What a container is told about a property; the bits combine.
enum KivPropertyChange : unsigned
{
    KPC_VALUE = 1,
    KPC_STRUCTURE = 2, ///< Properties were added or deleted.
    KPC_ACTION = 4,    ///< A button was pressed.
};

/// An object with properties, which it owns in the order they were added; the cells of a table
/// (`KivMultiProperty`) included.
///
/// Changes are collected: `OnUpdate` runs once for all of them, at the next read of a property or
/// at an explicit `Update`. There is no lock. Before several threads read one container, call
/// `UpdateIfPending`; from then on reading, `FindProperty` included, writes nothing.
///
/// A container without properties allocates nothing.
class KivPropertyContainer : public KivPlugin
{
public:
    KivPropertyContainer();
    ~KivPropertyContainer() override;

    void ReleaseAll() override;

    // Adding and deleting. None of the adders answers null, and none looks for a duplicate name.

    KivProperty* AddProperty(const std::string& name, KivPropertyType type, KivPropertyFlags flags);

    /// A table with one column for each template, such as ":%d:Material".
    KivMultiProperty* AddMultiProperty(const std::string& name, std::vector<std::string> templates,
                                       std::vector<KivPropertyType> types, KivPropertyFlags flags);

    /// A table of one column; the first row of "Generation:Masks" is "Generation:Masks:Masks 0".
    KivMultiProperty* AddListProperty(const std::string& name, KivPropertyType type,
                                      KivPropertyFlags flags);

    /// Takes over a property that was constructed with this container.
    template <typename TProperty>
    TProperty* AddPropertyObject(std::unique_ptr<TProperty> property)
    {
        TProperty* const added = property.get();
        Adopt(std::move(property));
        return added;
    }

    /// Those of `order` that belong here take the places that they hold among themselves, in the
    /// given order; the others keep theirs.
    void ArrangeProperties(std::span<KivProperty* const> order);

    /// Releases and destroys one of this container's properties; any other is left alone.
    void DeleteProperty(KivProperty* property);

    // Finding

    /// The first property of exactly that name, or null. Takes constant time.
    KivProperty* FindProperty(std::string_view name) const;

    /// A copy of the list, in the order of addition or else by name.
    std::vector<KivProperty*> GetProperties(bool sorted = false) const;
    bool HasProperties() const;

    bool CanRenameProperty(const KivProperty* property, std::string_view name) const;

    // The update cycle

    /// Runs `OnUpdate`, pending or not, and then forgets all changes. Updates never nest.
    void Update();

    void UpdateIfPending()
    {
        if (m_bUpdatePending && !m_bBeingDestroyed)
        {
            Update();
        }
    }

    bool IsUpdatePending() const { return m_bUpdatePending; }
    bool IsUpdating() const { return m_bUpdating; }
    bool IsBeingDestroyed() const { return m_bBeingDestroyed; }

    /// `changes` holds `KivPropertyChange` bits. An action runs at once and leaves nothing pending.
    void NotifyPropertyChanged(unsigned changes, KivProperty* property);

    // What editors ask

    /// An action is a Boolean shown as a button; flipping its value presses it.
    virtual bool IsActionProperty(const KivProperty* /*property*/) const { return false; }
    virtual bool IsPropertyVisible(const KivProperty* /*property*/) const { return true; }
    virtual std::string GetPropertyTooltip(const KivProperty* property) const;

    /// The filter of the file dialog that browses for a file name property.
    virtual std::string GetFileFilter(const KivProperty* /*property*/) const { return {}; }

protected:
    /// Rebuilds what depends on the properties; `KivProperty::IsChanged` tells which changed.
    /// Values set in here do not cause another update.
    virtual void OnUpdate() {}

    virtual void OnAction(KivProperty* /*property*/) {}

private:
    friend bool KivProperty::SetName(const std::string&);
    class CPropertyList;

    void Adopt(std::unique_ptr<KivProperty> property);
    bool RenameProperty(KivProperty& property, const std::string& name);

    bool m_bUpdatePending = false;
    bool m_bUpdating = false;
    bool m_bBeingDestroyed = false;
    std::unique_ptr<CPropertyList> m_pProperties; ///< Null until the first property is added.
};
