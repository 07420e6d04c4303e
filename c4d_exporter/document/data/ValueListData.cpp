/*
 * Stores two kinds of named-value lists in a HyperFile. Both begin with a count and two numbers
 * and read their elements one at a time while the file stays good. The linked list puts a
 * selection before its elements, extends each with a number, and ends with a link, a container and
 * four words.
 */
#include "c4d_exporter/document/data/ValueListData.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iValueEntry = 0;
constexpr int32_t c_iLevelWithLink = 1;
constexpr size_t c_uMinElementBytes = 19;
} // namespace

bool ValueListData::Element::Write(HyperFile& file) const
{
    // The value travels as the only entry of a temporary container, which Read looks up under the
    // same id.
    return file.WriteValues(GeContainer{{c_iValueEntry, m_cValue}}, m_strName, m_iId);
}

bool ValueListData::Element::Read(HyperFile& file)
{
    GeContainer wrapper;
    file.ReadValues(wrapper, m_strName, m_iId);
    if (GeVariant* value = wrapper.FindData(c_iValueEntry))
    {
        m_cValue = std::move(*value);
    }
    return file.IsGood();
}

bool ValueListData::Write(HyperFile& file) const
{
    file.WriteCount(m_vElements.size());
    // The second number goes first, against the order of declaration; Read does the same.
    file.WriteValues(m_iSecond, m_iFirst);
    for (const Element& element : m_vElements)
    {
        element.Write(file);
    }
    return file.IsGood();
}

bool ValueListData::Read(HyperFile& file, int32_t)
{
    size_t count = 0;
    file.ReadCount(count, c_uMinElementBytes);
    file.ReadValues(m_iSecond, m_iFirst);

    // Lists nest, so one that took room for its count at once could claim it at every depth.
    m_vElements.clear();
    while (file.IsGood() && m_vElements.size() < count)
    {
        m_vElements.emplace_back().Read(file);
    }
    return file.IsGood();
}

bool LinkedValueListData::CopyTo(LinkedValueListData& destination, TransArray* translation) const
{
    // The assignment takes over all members; the link is then copied once more, this time with the
    // translation.
    destination = *this;
    m_cLink.CopyTo(destination.m_cLink, translation);
    return true;
}

bool LinkedValueListData::Write(HyperFile& file) const
{
    file.WriteCount(m_vElements.size());
    file.WriteValues(m_iSecond, m_iFirst);
    m_cSelection.WriteRanges(file);
    for (const Element& element : m_vElements)
    {
        file.WriteValues(element.m_sNamedValue, element.m_iExtra);
    }
    return file.WriteValues(m_cLink, m_cData, m_aWords);
}

bool LinkedValueListData::Read(HyperFile& file, int32_t level)
{
    size_t count = 0;
    file.ReadCount(count, c_uMinElementBytes);
    file.ReadValues(m_iSecond, m_iFirst);
    m_cSelection.ReadLegacy(file);

    m_vElements.clear();
    while (file.IsGood() && m_vElements.size() < count)
    {
        Element& element = m_vElements.emplace_back();
        file.ReadValues(element.m_sNamedValue, element.m_iExtra);
    }
    // Data of level 0 ends with the elements, so the link, container and words keep what they
    // held.
    return level < c_iLevelWithLink ? file.IsGood() : file.ReadValues(m_cLink, m_cData, m_aWords);
}
} // namespace c4d
