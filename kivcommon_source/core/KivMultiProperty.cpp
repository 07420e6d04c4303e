/*
 * Keeps a table whose cells are ordinary properties of the table's container, with `m_vInstances`
 * holding one list of cell pointers for each row, in column order. New cells take their name, type
 * and defaults from the columns. Names carry the row number, so removing a row renames the cells
 * of the rows after it. Templates that fail the check leave the column list empty, and that is
 * what marks the table as invalid.
 */
#include "core/KivMultiProperty.h"

#include "core/KivPrint.h"
#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"

#include <algorithm>

namespace
{

constexpr std::string_view c_strRowNumber = "%d";

bool AreValidTemplates(const std::vector<std::string>& templates)
{
    const auto isValid = [&](const std::string& text)
    {
        const size_t number = text.find(c_strRowNumber);
        // The search starts at 1 to step over a leading colon. In ":%d:Weight" the number is at 1
        // and the colon at 3, which is valid; in ":Weight:%d" the colon comes first, which is not.
        // A template without a second colon names no column, so it may only stand alone.
        const size_t colon = text.find(':', 1);
        if (number == std::string::npos)
        {
            return false;
        }
        return colon == std::string::npos ? templates.size() == 1 : colon > number;
    };
    // `all_of` is true for an empty list, so that case needs its own test.
    return !templates.empty() && std::ranges::all_of(templates, isValid);
}

} // namespace

KivMultiProperty::KivMultiProperty(const std::string& name, KivPropertyContainer* container,
                                   std::vector<std::string> templates,
                                   std::vector<KivPropertyType> types, KivPropertyFlags flags)
    : KivProperty(name, container, KPT_INTEGER, flags)
{
    // The sizes must match because the loop below reads `types` by column. Returning early leaves
    // `m_vColumns` empty, so `IsValid` stays false.
    if (templates.size() != types.size() || !AreValidTemplates(templates))
    {
        KivPrintf("<error>Multiproperty [%s] in container [%s] is invalid\n", name.c_str(),
                  container ? container->GetName().c_str() : "(no container)");
        return;
    }
    for (size_t column = 0; column < templates.size(); ++column)
    {
        m_vColumns.push_back(
            {.m_strTemplate = std::move(templates[column]), .m_eType = types[column]});
    }
}

void KivMultiProperty::SetEnabled(bool enabled)
{
    for (KivProperty* child : GetAllChildren())
    {
        child->SetEnabled(enabled);
    }
}

KivProperty* KivMultiProperty::AddInstance()
{
    KivPropertyContainer* const container = GetContainer();
    if (!IsValid() || !container)
    {
        return nullptr;
    }

    // The row is built aside, because `CreateChild` numbers its cells by the count of finished
    // rows. Storing it early would give the later cells the next row's number.
    std::vector<KivProperty*> row;
    for (const SColumn& column : m_vColumns)
    {
        KivProperty* const child = CreateChild(*container, column);
        if (!child)
        {
            break;
        }
        row.push_back(child);
    }

    KivProperty* first = nullptr;
    if (row.size() == m_vColumns.size())
    {
        // Read before the row is moved away.
        first = row.front();
        m_vInstances.push_back(std::move(row));
    }
    else
    {
        // A partial row would leave cells that no row owns, saved and shown as if they were one.
        for (KivProperty* child : row)
        {
            container->DeleteProperty(child);
        }
    }
    // Sent after a failed attempt too, since cells may have been added and deleted on the way.
    container->NotifyPropertyChanged(KPC_VALUE | KPC_STRUCTURE, this);
    return first;
}

void KivMultiProperty::SetInstanceCount(size_t count)
{
    for (size_t rows = GetInstanceCount(); rows > count; --rows)
    {
        RemoveInstance(c_iLastInstance);
    }
    // Counts attempts rather than rows, so the loop ends even when `AddInstance` can make none.
    for (size_t rows = GetInstanceCount(); rows < count; ++rows)
    {
        AddInstance();
    }
}

std::vector<std::string> KivMultiProperty::GetColumnTemplates() const
{
    std::vector<std::string> templates;
    for (const SColumn& column : m_vColumns)
    {
        templates.push_back(column.m_strTemplate);
    }
    return templates;
}

void KivMultiProperty::RemoveInstance(int index)
{
    KivPropertyContainer* const container = GetContainer();
    if (!IsValid() || !container)
    {
        return;
    }

    const auto count = static_cast<int>(m_vInstances.size());
    // In an empty table the last row comes out as -1, which the range check below turns away.
    const int row = index == c_iLastInstance ? count - 1 : index;
    if (row >= 0 && row < count)
    {
        DeleteInstance(*container, static_cast<size_t>(row));
    }
    container->NotifyPropertyChanged(KPC_VALUE | KPC_STRUCTURE, this);
}

KivProperty* KivMultiProperty::GetChild(size_t row, size_t column) const
{
    const bool exists = row < m_vInstances.size() && column < m_vColumns.size();
    return exists ? m_vInstances[row][column] : nullptr;
}

KivProperty* KivMultiProperty::GetChildAt(size_t index) const
{
    // The validity check also prevents a division by zero. With three columns, index 7 is row 2,
    // column 1.
    return IsValid() ? GetChild(index / m_vColumns.size(), index % m_vColumns.size()) : nullptr;
}

std::vector<KivProperty*> KivMultiProperty::GetInstance(size_t row) const
{
    return row < m_vInstances.size() ? m_vInstances[row] : std::vector<KivProperty*>();
}

std::vector<KivProperty*> KivMultiProperty::GetAllChildren() const
{
    std::vector<KivProperty*> children;
    for (const auto& row : m_vInstances)
    {
        children.insert(children.end(), row.begin(), row.end());
    }
    return children;
}

// All or nothing: a list of the wrong length is reported and leaves the earlier defaults as they
// were.
void KivMultiProperty::SetDefaultValues(const std::vector<KivVariant>& values)
{
    if (values.size() != m_vColumns.size())
    {
        KivPrintf("<error>KivMultiProperty (%s): size of default values does not match size of "
                  "children.\n",
                  GetFullName().c_str());
        return;
    }
    for (size_t column = 0; column < values.size(); ++column)
    {
        m_vColumns[column].m_cDefault = values[column];
    }
}

void KivMultiProperty::SetDefaultEnabled(size_t column, bool enabled)
{
    if (column < m_vColumns.size())
    {
        m_vColumns[column].m_bEnabled = enabled;
    }
}

void KivMultiProperty::SetChildEnumeration(size_t column, std::vector<std::string> names,
                                           std::vector<int> values)
{
    if (column >= m_vColumns.size() || m_vColumns[column].m_eType != KPT_INTEGER)
    {
        KivPrintf("<error>KivMultiProperty (%s): index %zu is out of range or not an int type.\n",
                  GetFullName().c_str(), column);
        return;
    }
    // Present rows are served first, because the lists are moved into the column afterwards.
    // `CreateChild` reads them there for later rows.
    for (const auto& row : m_vInstances)
    {
        row[column]->SetEnumeration(names, values);
    }
    m_vColumns[column].m_sEnumeration = {std::move(names), std::move(values)};
}

std::string KivMultiProperty::GetChildName(size_t row, const SColumn& column) const
{
    std::string suffix = column.m_strTemplate;
    // The marker is sure to be found, as the constructor takes no template without one. Only the
    // first is replaced: row 2 of "Materials" with ":%d:Weight" gives "Materials:2:Weight".
    suffix.replace(suffix.find(c_strRowNumber), c_strRowNumber.size(), std::to_string(row));
    return GetName() + suffix;
}

KivProperty* KivMultiProperty::CreateChild(KivPropertyContainer& container,
                                           const SColumn& column) const
{
    const std::string name = GetChildName(m_vInstances.size(), column);
    const KivPropertyFlags flags = IsSaved() ? KPF_SAVED : KPF_NONE;

    // Curves come from the application object, which may answer null; `AddInstance` then drops the
    // whole row. The column's enabled state, choices and default value are not applied to them.
    if (column.m_eType == KPT_CURVE)
    {
        KivProperty* const curve = KivSysApp::Get().CreateCurveProperty(&container, name, flags);
        if (curve)
        {
            curve->SetBasic(IsBasic());
        }
        return curve;
    }

    KivProperty* const child = container.AddProperty(name, column.m_eType, flags);
    child->SetBasic(IsBasic());
    child->SetGeneratedChild(true);
    child->SetEnabled(column.m_bEnabled);
    child->SetEnumeration(column.m_sEnumeration.m_vNames, column.m_sEnumeration.m_vValues);
    if (column.m_cDefault)
    {
        child->SetValue(*column.m_cDefault);
    }
    return child;
}

void KivMultiProperty::DeleteInstance(KivPropertyContainer& container, size_t row)
{
    for (KivProperty* child : m_vInstances[row])
    {
        container.DeleteProperty(child);
    }
    // After the erase, `row` is the index of the row that followed the deleted one, so renumbering
    // starts there.
    m_vInstances.erase(m_vInstances.begin() + static_cast<std::ptrdiff_t>(row));

    // Rows are renamed in ascending order, so that each takes names that are already free. After
    // row 1 of four is deleted, the old row 2 becomes 1 and only then the old row 3 becomes 2.
    for (; row < m_vInstances.size(); ++row)
    {
        for (size_t column = 0; column < m_vColumns.size(); ++column)
        {
            m_vInstances[row][column]->SetName(GetChildName(row, m_vColumns[column]));
        }
    }
}
