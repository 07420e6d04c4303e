#pragma once

#include "core/KivProperty.h"

#include <optional>

/// A table of properties that grows and shrinks by rows (instances), such as a list of materials.
///
/// Every cell is an ordinary property of the same container, named after the table and its
/// column's template: "Materials" and ":%d:Weight" give "Materials:0:Weight". The container owns
/// the cells, but only the table may delete them. The table's own integer value means nothing.
class KivMultiProperty : public KivProperty
{
public:
    static constexpr int c_iLastInstance = -1;
    static constexpr int c_iUnlimited = -1;

    /// Every template needs a "%d". With several, each goes on with ":" and the column's name.
    /// Otherwise the table is reported as invalid, and never has any rows.
    KivMultiProperty(const std::string& name, KivPropertyContainer* container,
                     std::vector<std::string> templates, std::vector<KivPropertyType> types,
                     KivPropertyFlags flags);

    bool IsMultiProperty() const override { return true; }
    bool IsValid() const { return !m_vColumns.empty(); }

    /// Applies to the cells; the table's own state stays.
    void SetEnabled(bool enabled) override;

    // Rows

    size_t GetInstanceCount() const { return m_vInstances.size(); }

    /// Answers the new row's first cell, or null when no row could be made.
    KivProperty* AddInstance();

    /// The rows after it are renumbered. An index out of range removes nothing.
    void RemoveInstance(int index);

    /// Adds and removes rows at the end, as far as rows can be made.
    void SetInstanceCount(size_t count);

    // Cells; null or empty when out of range.

    KivProperty* GetChild(size_t row, size_t column) const;

    /// Counts row by row.
    KivProperty* GetChildAt(size_t index) const;
    std::vector<KivProperty*> GetInstance(size_t row) const;
    std::vector<KivProperty*> GetAllChildren() const;

    // Columns

    std::vector<std::string> GetColumnTemplates() const;

    /// One value for each column, given to the rows added from now on.
    void SetDefaultValues(const std::vector<KivVariant>& values);

    /// Whether the column's cells start enabled in the rows added from now on.
    void SetDefaultEnabled(size_t column, bool enabled);

    /// The choices of an integer column, in present and future rows.
    void SetChildEnumeration(size_t column, std::vector<std::string> names,
                             std::vector<int> values = {});

    // What the property bar lets the user do. `AddInstance` is not bound by these.

    bool IsEditable() const { return m_bEditable; }
    void SetEditable(bool editable) { m_bEditable = editable; }
    int GetMaxInstances() const { return m_iMaxInstances; }
    void SetMaxInstances(int maximum) { m_iMaxInstances = maximum; }

private:
    struct SColumn
    {
        std::string m_strTemplate;
        KivPropertyType m_eType;
        std::optional<KivVariant> m_cDefault = {};
        KivEnumeration m_sEnumeration = {};
        bool m_bEnabled = true;
    };

    std::string GetChildName(size_t row, const SColumn& column) const;
    KivProperty* CreateChild(KivPropertyContainer& container, const SColumn& column) const;
    void DeleteInstance(KivPropertyContainer& container, size_t row);

    std::vector<SColumn> m_vColumns;
    std::vector<std::vector<KivProperty*>> m_vInstances;
    int m_iMaxInstances = c_iUnlimited;
    bool m_bEditable = true;
};
