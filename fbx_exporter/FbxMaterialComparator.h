#pragma once

#include "common_source/MaterialMerging.h"

/// Tells materials apart by what an exported scene shows of them, and by their wind group.
class CFbxMaterialComparator final : public CMaterialComparator
{
public:
    bool Compare(const SRawMaterial& a, const SRawMaterial& b) const override;
};
