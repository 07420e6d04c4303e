#pragma once

#include <string>
#include <vector>

class KivProperty;

/// One filter tab of the property bar.
struct SToolbarGroup
{
    std::string m_strLabel;
    std::string m_strFilter;     ///< A regular expression over property names.
    std::string m_strIconFile{}; ///< May be empty.
};

/// Mixed into the objects that have a say in how the property bar presents them.
///
/// `IsPropertyVisible` has the same signature as a property container's, so one override in a
/// class with both bases answers for both.
class CArbolixBaseObject
{
public:
    virtual ~CArbolixBaseObject() = default;

    virtual bool IsPropertyVisible(const KivProperty*) const { return true; }

    /// A key property is a seed: it gets a randomize button in place of a slider.
    virtual bool IsKeyProperty(const KivProperty*) const { return false; }

    /// Replaces `groups` by the object's filter tabs, if it has any.
    virtual void BuildPropertyGroups(std::vector<SToolbarGroup>& /*groups*/) const {}
};
