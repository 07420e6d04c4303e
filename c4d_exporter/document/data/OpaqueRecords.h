#pragma once

// Custom data whose fields have no meaning to us. It is only carried from file to file, so the
// fields are named by their kind and stand in the order of the file.

#include "c4d_exporter/document/data/BaseSelect.h"
#include "c4d_exporter/document/data/GeContainer.h"

#include <array>

namespace c4d
{
/// Two numbers and a switch, which joints, skins and skies hold.
struct CustomData1009369
{
    static constexpr int32_t c_iType = 1009369;
    static constexpr int32_t c_iLevel = 0;

    int32_t m_iFirst = 0; ///< Stored behind the second.
    int32_t m_iSecond = 0;
    bool m_bFlag = false;

    bool operator==(const CustomData1009369&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};

/// Switches, numbers, a matrix and a name. Each level has added some of them.
struct CustomData1011153
{
    static constexpr int32_t c_iType = 1011153;
    static constexpr int32_t c_iLevel = 7;

    bool m_bSwitch1 = false;
    int32_t m_iInt1 = 999;
    int32_t m_iInt2 = 2000;
    Matrix m_cMatrix;
    bool m_bSwitch2 = false;
    WideString m_strName;
    double m_fValue1 = 1.0;
    double m_fValue2 = 0.0;
    Vector m_cVector = {1.0, 1.0, 1.0};
    double m_fValue3 = 0.0;
    double m_fValue4 = 0.0;
    double m_fValue6 = 1.0;
    double m_fValue5 = 1.0;
    bool m_bSwitch3 = false;

    bool operator==(const CustomData1011153&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};

/// A table of entries with sub-entries.
struct CustomData1019660
{
    static constexpr int32_t c_iType = 1019660;
    static constexpr int32_t c_iLevel = 3;

    using Pair = std::array<int32_t, 2>;

    struct Fields
    {
        Pair m_aLeadingInts = {};
        std::array<Vector, 2> m_aVectors;
        Pair m_aTrailingInts = {};
        GeVariant m_cValue;

        bool operator==(const Fields&) const = default;
    };

    struct Entry
    {
        Fields m_sFields;
        std::vector<Fields> m_vSubEntries;

        bool operator==(const Entry&) const = default;
    };

    std::array<int32_t, 4> m_aLeadingInts = {0, -1, -1, -1};
    std::array<Vector, 3> m_aVectors;
    std::array<int32_t, 4> m_aMiddleInts = {-1, -1, -1, -1};
    std::array<BaseSelect, 2> m_aIndexSets;
    std::vector<Entry> m_vEntries;
    std::array<int32_t, 4> m_aTrailingInts = {-1, -1, -1, -1};
    std::array<std::vector<Pair>, 2> m_aPairLists;
    GeAliasLink m_cLink;
    GeContainer m_cData;

    bool CopyTo(CustomData1019660& destination, TransArray* translation) const;
    bool operator==(const CustomData1019660&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};

/// An array of doubles. It equals only itself, so storing one always counts as a change.
struct DoubleArray
{
    static constexpr int32_t c_iType = 180000104;
    static constexpr int32_t c_iLevel = 0;

    std::vector<double> m_vValues;

    bool operator==(const DoubleArray& other) const { return this == &other; }
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
