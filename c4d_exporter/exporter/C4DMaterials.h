#pragma once

#include "c4d_exporter/exporter/C4DOptions.h"

#include <map>
#include <tuple>

struct SRawData;

namespace c4d
{
class BaseDocument;
class BaseTag;
class Material;
} // namespace c4d

/// Which variant of a raw material an object asks for.
struct SC4DMaterialKey
{
    int materialIndex = 0;
    bool detail = false; ///< Coloured by the detail layer.
    bool seam = false;   ///< Faded out by the "BranchBlendingAmount" map.
    bool season = false; ///< Faded between layers by the "Season" map.

    // clang-tidy 14 takes the defaulted comparison's zero for a null pointer.
    auto operator<=>(const SC4DMaterialKey&) const = default; // NOLINT(modernize-use-nullptr)
};

/// The vertex maps of an object that a material's shaders read; each may be null.
struct SC4DMaterialMaps
{
    c4d::BaseTag* ambientOcclusion = nullptr;
    c4d::BaseTag* branchBlending = nullptr;
    c4d::BaseTag* season = nullptr;
};

/// Makes the materials of one document, each variant once, in the order of first use. The
/// textures have been brought beside the output already, so materials name them by file name.
class CC4DMaterials
{
public:
    CC4DMaterials(const SRawData& raw, const SC4DOptions& options, c4d::BaseDocument& document)
        : m_sRaw(raw), m_sOptions(options), m_cDocument(document)
    {
    }

    /// Null for a detail variant of a material without a detail texture, or when none can be made.
    c4d::Material* Get(const SC4DMaterialKey& key, const SC4DMaterialMaps& maps);

private:
    std::unique_ptr<c4d::Material> Make(const SC4DMaterialKey& key, const SC4DMaterialMaps& maps);

    const SRawData& m_sRaw;
    const SC4DOptions& m_sOptions;
    c4d::BaseDocument& m_cDocument;
    std::map<SC4DMaterialKey, c4d::Material*> m_mapMaterials; ///< Owned by the document.
};
