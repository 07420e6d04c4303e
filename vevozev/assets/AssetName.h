#pragma once

#include <string>
#include <vector>

/// One entry of a choice list of materials, meshes, displacement maps or masks.
struct SAssetName
{
    std::string m_strName;
    int m_iId = 0;
};

using AssetNames = std::vector<SAssetName>;

// What a choice may hold in place of an asset's id. Documents store these numbers.
inline constexpr int c_iNoAsset = 0; ///< Also shown as "Cards", "Spikes" or "Inherited".
inline constexpr int c_iInheritedMesh = -2;
inline constexpr int c_iSimpleLeafMesh = -3;
inline constexpr int c_iNoiseDisplacement = -2;
inline constexpr int c_iMaterialDisplacement = -3;
inline constexpr int c_iNoMask = -1;
