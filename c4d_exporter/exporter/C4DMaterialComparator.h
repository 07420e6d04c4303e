#pragma once

#include "common_source/MaterialMerging.h"

/// Decides which raw materials become one material of the document.
class CC4DMaterialComparator final : public CMaterialComparator
{
public:
    bool Compare(const SRawMaterial& a, const SRawMaterial& b) const override;
};
