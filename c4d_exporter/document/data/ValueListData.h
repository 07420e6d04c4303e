#pragma once

#include "c4d_exporter/document/data/BaseSelect.h"
#include "c4d_exporter/document/data/GeContainer.h"

#include <array>

namespace c4d
{
/// A list of named values. We give it no meaning and only carry it from file to file.
struct ValueListData
{
    static constexpr int32_t c_iType = 1018397;
    static constexpr int32_t c_iLevel = 0;

    struct Element
    {
        int32_t m_iId = 0;
        WideString m_strName;
        GeVariant m_cValue;

        bool operator==(const Element&) const = default;
        bool Write(HyperFile& file) const;
        bool Read(HyperFile& file);
    };

    int32_t m_iFirst = 0;
    int32_t m_iSecond = -1;
    std::vector<Element> m_vElements;

    bool operator==(const ValueListData&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};

/// A list of named values with a selection and a link, carried likewise.
struct LinkedValueListData
{
    static constexpr int32_t c_iType = 1019655;
    static constexpr int32_t c_iLevel = 1;

    struct Element
    {
        ValueListData::Element m_sNamedValue;
        int32_t m_iExtra = 0;

        bool operator==(const Element&) const = default;
    };

    int32_t m_iFirst = 0;
    int32_t m_iSecond = -1;
    std::vector<Element> m_vElements;
    BaseSelect m_cSelection;
    GeContainer m_cData;
    GeAliasLink m_cLink;
    std::array<int32_t, 4> m_aWords = {-1, -1, -1, -1};

    bool CopyTo(LinkedValueListData& destination, TransArray* translation) const;
    bool operator==(const LinkedValueListData&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
