#pragma once

#include <map>
#include <string>
#include <vector>

class CScrollableToolbox;
class CScrollableToolboxItem;
class KivPlugin;
class KivProperty;

/// Which name of a property a page groups by.
enum class EPageKey
{
    DisplayName, ///< The property bar's.
    Name,
};

/// Builds a toolbox's rows from the properties that all of a list of objects share, nested by the
/// colon-separated path of their keys, in the order of the first object's list.
class CPropertyPage
{
public:
    CPropertyPage(CScrollableToolbox& toolbox, EPageKey key) : m_cToolbox(toolbox), m_eKey(key) {}

    /// Clears the toolbox and fills it. With a `filter`, only keys that the regular expression
    /// matches are shown.
    void Build(const std::vector<KivPlugin*>& plugins, const std::string& filter);

    /// The item for a path, made with its missing groups; a null property makes a group.
    CScrollableToolboxItem* GetGroupItem(const std::string& path, KivProperty* property);

    const std::map<std::string, CScrollableToolboxItem*>& GetGroupItems() const
    {
        return m_mGroupItems;
    }

private:
    CScrollableToolboxItem* AcquireItemFor(KivProperty* property);
    std::string KeyOf(const KivProperty& property) const;

    CScrollableToolbox& m_cToolbox;
    EPageKey m_eKey;
    std::map<std::string, CScrollableToolboxItem*> m_mGroupItems;
};
