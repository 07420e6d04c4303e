#pragma once

#include "common_source/RawMaterial.h"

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

/// Keeps the first of each set of equal materials, sorts them by the comparator and repoints
/// all geometries and spines. With `usedOnly`, materials that no geometry uses are dropped.
void MergeEquivalentMaterials(SRawData& raw, const CMaterialComparator& comparator, bool usedOnly);

/// Numbers names that repeat an earlier one: "Leaf", "Leaf_2". With `replaceSpaces`, white space
/// in the numbered names, and only there, becomes "_".
void MakeMaterialNamesUnique(SRawData& raw, bool replaceSpaces);
