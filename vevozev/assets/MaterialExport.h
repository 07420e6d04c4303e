#pragma once

#include <map>
#include <string>
#include <tuple>

/// One way in which exported geometry uses a material. A raw file has a material for each.
struct SMaterialVariantKey
{
    bool operator==(const SMaterialVariantKey&) const = default;

    /// The order of the raw file.
    bool operator<(const SMaterialVariantKey& other) const { return Rank() < other.Rank(); }

    std::tuple<unsigned, bool, bool> Rank() const
    {
        return {static_cast<unsigned>(MaterialID), !WindLeafGroup2, !BranchSeamBlending};
    }

    int MaterialID = 0;
    bool WindLeafGroup2 = false;
    bool BranchSeamBlending = false;
};

/// The texture atlas of the export in progress.
struct SExportAtlas
{
    /// What was baked in along with a material's main layers.
    struct SEntry
    {
        bool m_bDetailBaked = false;
        bool m_bSeamBlendingBaked = false;
    };

    /// The picture of the diffuse, the normal or the specular layer.
    std::string GetImagePath(int layer) const;

    std::string m_strBasePath;
    std::map<int, SEntry> m_mapMaterials; ///< By material id.
};
