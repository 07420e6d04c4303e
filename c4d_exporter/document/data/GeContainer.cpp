#include "c4d_exporter/document/data/GeContainer.h"

#include "c4d_exporter/document/base/Numbers.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <utility>

namespace c4d
{
namespace
{
/// Rounding noise in Floats and Vectors is no change.
bool IsChange(const GeVariant& before, const GeVariant& after)
{
    if (before.GetTypeCode() != after.GetTypeCode())
    {
        return true;
    }
    if (before.GetTypeCode() == DataType::Float)
    {
        return !NearlyEqual(before.GetFloat(), after.GetFloat());
    }
    if (before.GetTypeCode() == DataType::Vector)
    {
        const Vector& a = before.GetVector();
        const Vector& b = after.GetVector();
        return !NearlyEqual(a.x, b.x) || !NearlyEqual(a.y, b.y) || !NearlyEqual(a.z, b.z);
    }
    return before != after;
}
} // namespace

GeContainer::GeContainer(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries)
    {
        InsertData(entry.m_iId, entry.m_cValue);
    }
}

const GeVariant& GeContainer::Find(int32_t id) const
{
    static const GeVariant empty;
    const GeVariant* const value = FindData(id);
    return value ? *value : empty;
}

GeVariant* GeContainer::FindData(int32_t id)
{
    return const_cast<GeVariant*>(std::as_const(*this).FindData(id));
}

const GeVariant* GeContainer::FindData(int32_t id) const
{
    const auto entry = std::ranges::find(m_lEntries, id, &Entry::m_iId);
    return entry == end() ? nullptr : &entry->m_cValue;
}

int GeContainer::FindIndex(int32_t id) const
{
    const auto entry = std::ranges::find(m_lEntries, id, &Entry::m_iId);
    return entry == end() ? -1 : static_cast<int>(std::distance(begin(), entry));
}

int32_t GeContainer::GetIdAt(int index) const
{
    return index >= 0 && index < std::ssize(m_lEntries) ? std::next(begin(), index)->m_iId
                                                        : c_iNoId;
}

int32_t GeContainer::GetInt32(int32_t id, int32_t absent) const
{
    const GeVariant* const value = FindData(id);
    return value ? value->GetInt32() : absent;
}

int64_t GeContainer::GetInt64(int32_t id, int64_t absent) const
{
    const GeVariant* const value = FindData(id);
    return value ? value->GetInt64() : absent;
}

double GeContainer::GetFloat(int32_t id, double absent) const
{
    const GeVariant* const value = FindData(id);
    return value ? value->GetFloat() : absent;
}

Vector GeContainer::GetVector(int32_t id, const Vector& absent) const
{
    const GeVariant* const value = FindData(id);
    return value ? value->GetVector() : absent;
}

WideString GeContainer::GetString(int32_t id, const WideString& absent) const
{
    const GeVariant* const value = FindData(id);
    return value ? value->GetString() : absent;
}

GeContainer* GeContainer::GetContainer(int32_t id)
{
    GeVariant* const value = FindData(id);
    return value ? value->GetContainer() : nullptr;
}

GeVariant* GeContainer::InsertData(int32_t id, GeVariant value)
{
    GeVariant* const inserted = AnswerWithoutMemory<GeVariant*>(
        nullptr,
        [&]
        {
            m_lEntries.push_back({std::max(id, c_iNoId), std::move(value)});
            return &m_lEntries.back().m_cValue;
        });
    m_uChangeCount += inserted ? 1 : 0;
    return inserted;
}

GeContainer* GeContainer::InsertContainer(int32_t id, GeContainer container)
{
    GeVariant* const inserted = InsertData(id, std::move(container));
    return inserted ? inserted->GetContainer() : nullptr;
}

GeVariant* GeContainer::SetData(int32_t id, GeVariant value)
{
    GeVariant* const stored = FindData(id);
    return stored ? &SetFoundData(*stored, std::move(value)) : InsertData(id, std::move(value));
}

GeVariant& GeContainer::SetFoundData(GeVariant& stored, GeVariant value)
{
    if (stored.GetTypeCode() == DataType::Float && value.GetTypeCode() == DataType::Int32)
    {
        value = value.GetFloat();
    }
    else if (stored.GetTypeCode() == DataType::Int32 && value.GetTypeCode() == DataType::Float)
    {
        value = value.GetInt32();
    }
    m_uChangeCount += IsChange(stored, value) ? 1 : 0;
    return stored = std::move(value);
}

void GeContainer::MergeFrom(const GeContainer& other)
{
    for (const Entry& entry : other)
    {
        SetData(entry.m_iId, entry.m_cValue);
    }
}

void GeContainer::PlaceOverDefaults(const GeContainer& defaults)
{
    std::list<Entry> placed;
    for (const Entry& entry : defaults)
    {
        const auto own = std::ranges::find(m_lEntries, entry.m_iId, &Entry::m_iId);
        if (own != m_lEntries.end())
        {
            placed.splice(placed.end(), m_lEntries, own);
        }
        else
        {
            placed.push_back(entry);
        }
    }
    placed.splice(placed.end(), m_lEntries);
    m_lEntries = std::move(placed);
    ++m_uChangeCount;
}

bool GeContainer::RemoveData(int32_t id)
{
    const auto entry = std::ranges::find(m_lEntries, id, &Entry::m_iId);
    if (entry == end())
    {
        return false;
    }
    m_lEntries.erase(entry);
    ++m_uChangeCount;
    return true;
}

void GeContainer::FreeEntries()
{
    m_uChangeCount += m_lEntries.size();
    m_lEntries.clear();
}

bool GeContainer::GetParameter(const ParamPath& path, GeVariant& value) const
{
    const int last = std::max(path.GetDepth() - 1, 0);
    const GeContainer* container = this;
    for (int index = 0; index < last && container; ++index)
    {
        const ParamLevel level = path.GetLevel(index);
        if (level.m_iType == ParamLevel::c_iContainer)
        {
            container = container->GetContainer(level.m_iId);
        }
        else if (level.m_iType == ParamLevel::c_iVector)
        {
            Vector vector = container->GetVector(level.m_iId);
            if (const double* component = SelectComponent(vector, path.GetLevel(index + 1).m_iId))
            {
                value = *component;
            }
            return true;
        }
        else if (level.m_iType != ParamLevel::c_iGroup)
        {
            return true;
        }
    }

    value = container ? container->Find(path.GetLevel(last).m_iId) : GeVariant();
    return container != nullptr;
}

bool GeContainer::SetParameter(const ParamPath& path, const GeVariant& value)
{
    const int last = std::max(path.GetDepth() - 1, 0);
    GeContainer* container = this;
    for (int index = 0; index < last; ++index)
    {
        const ParamLevel level = path.GetLevel(index);
        ++container->m_uChangeCount;
        if (level.m_iType == ParamLevel::c_iVector)
        {
            Vector vector = container->GetVector(level.m_iId);
            if (double* component = SelectComponent(vector, path.GetLevel(index + 1).m_iId))
            {
                *component = value.GetFloat();
            }
            container->SetVector(level.m_iId, vector);
        }
        if (level.m_iType != ParamLevel::c_iContainer)
        {
            return true;
        }

        GeContainer* nested = container->GetContainer(level.m_iId);
        if (!nested)
        {
            container->RemoveData(level.m_iId);
            nested = container->InsertContainer(level.m_iId, {});
        }
        if (!nested)
        {
            return false;
        }
        container = nested;
    }

    return container->SetData(path.GetLevel(last).m_iId, value) != nullptr;
}

void GeContainer::CopyTo(GeContainer& destination, TransArray* translation) const
{
    std::list<Entry> copies;
    for (const Entry& entry : m_lEntries)
    {
        copies.push_back({entry.m_iId, {}});
        entry.m_cValue.CopyTo(copies.back().m_cValue, translation);
    }
    destination.m_iId = m_iId;
    destination.m_uChangeCount += destination.GetCount() + copies.size() + 1;
    destination.m_lEntries.swap(copies);
}

bool GeContainer::operator==(const GeContainer& other) const
{
    const auto isSame = [](const Entry& a, const Entry& b)
    {
        return a.m_iId == b.m_iId && a.m_cValue.GetTypeCode() == b.m_cValue.GetTypeCode() &&
               a.m_cValue == b.m_cValue;
    };
    return m_iId == other.m_iId && std::ranges::equal(m_lEntries, other.m_lEntries, isSame);
}

double* SelectComponent(Vector& vector, int32_t id)
{
    switch (id)
    {
    case ParamLevel::c_iX:
        return &vector.x;
    case ParamLevel::c_iY:
        return &vector.y;
    case ParamLevel::c_iZ:
        return &vector.z;
    default:
        return nullptr;
    }
}
} // namespace c4d
