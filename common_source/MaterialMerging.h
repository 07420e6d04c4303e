#pragma once

#include "common_source/RawMaterial.h"

#include <tuple>
#include <utility>

struct SRawData;

/// Orders materials by what one file format shows of them. Two materials of which neither comes
/// first look the same in that format.
class CMaterialComparator
{
public:
    /// A strict weak ordering: whether `a` comes before `b`.
    virtual bool Compare(const SRawMaterial& a, const SRawMaterial& b) const = 0;

protected:
    ~CMaterialComparator() = default;
};

/// Whether `a` comes before `b` by the first of their fields that tells them apart, each field
/// compared with `<` alone: a field that neither side is less in, as a NaN is in neither, leaves
/// the decision to the next, where a tuple's own order would stop at it.
template <typename... TFields>
bool IsBeforeByFields(const std::tuple<TFields...>& a, const std::tuple<TFields...>& b)
{
    int decided = 0;
    const auto decide = [&decided](const auto& left, const auto& right)
    {
        if (decided == 0)
        {
            decided = left < right ? -1 : right < left ? 1 : 0;
        }
    };
    [&]<size_t... Fields>(std::index_sequence<Fields...>)
    {
        (decide(std::get<Fields>(a), std::get<Fields>(b)), ...);
    }
    (std::index_sequence_for<TFields...>());
    return decided < 0;
}

/// Keeps the first of each set of equal materials, sorts them by the comparator and repoints
/// all geometries and spines. With `usedOnly`, materials that no geometry uses are dropped.
void MergeEquivalentMaterials(SRawData& raw, const CMaterialComparator& comparator, bool usedOnly);

/// Numbers names that repeat an earlier one: "Leaf", "Leaf_2". With `replaceSpaces`, white space
/// in the numbered names, and only there, becomes "_".
void MakeMaterialNamesUnique(SRawData& raw, bool replaceSpaces);
