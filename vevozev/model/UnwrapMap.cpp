/*
 * Lays the textured pieces of a model out in one atlas, in stages that have to follow each other.
 * AddUnwrapRegion gathers under a key the texture rectangle and the surface that skins use, and
 * shifts their coordinates by whole tiles. LayOut then sizes the rectangles, packs them into the
 * unit square and halves the atlas width where there is room to spare. RemapTexCoordsToRegion
 * comes last and turns the skins' coordinates into places in the atlas, finding the region by the
 * same key. The stages are linked by the CUnwrapMap and by the coordinates left in the skins.
 */
#include "model/UnwrapMap.h"

#include "nodes/RectanglePacker.h"
#include "nodes/Skin.h"

#include <algorithm>

namespace
{

/// Of a region without surface or scale, as a share of the largest: the packer wants some size.
constexpr float c_fMinRegionSize = 1e-4f;

SUnwrapKey MakeKey(EUnwrapMode mode, const KivDisplayObject* object, int part, int material)
{
    // Without object and part, all skins of one material meet in one region. The mode None would
    // get that shared key too, but both callers return before they ask for one.
    return mode == EUnwrapMode::PerPart ? SUnwrapKey{object, part, material}
                                        : SUnwrapKey{nullptr, 0, material};
}

/// Grows one axis of a region about its middle. One without extent gets that of a texel.
void AddMargin(float& low, float& high, float margin, float texels)
{
    const float middle = (low + high) * 0.5f;
    if (high > low)
    {
        // The margin is a share of the whole extent, half of it on either side: 0 to 1 with a
        // margin of 0.05 becomes -0.025 to 1.025.
        const float growth = margin + 1.0f;
        low = middle + (low - middle) * growth;
        high = middle + (high - middle) * growth;
        return;
    }

    // An extent of zero would later be a divisor in ChooseSize and RemapTexCoordsToRegion.
    const float extent = 1.0f / texels;
    low = middle - extent * 0.5f;
    high = middle + extent * 0.5f;
}

/// `footprint` and `surface` are shares of the largest: of texels, and of the root of the area.
SPackRect ChooseSize(const KivVector2& footprint, float surface, float favor, float scale)
{
    // This factor keeps the footprint's proportions but gives it the area surface * surface. A
    // footprint of 0.5 by 0.5 with a surface of 1 gets the factor 2 and so sides of 1; a favor of
    // 0.6 then blends 1 and 0.5 into 0.7.
    const float bySurface = surface / std::sqrt(footprint.x * footprint.y);
    const auto blend = [=](float side)
    { return Clamp(Lerp(bySurface * side, side, favor) * scale, c_fMinRegionSize, FLT_MAX); };
    return {.m_fRequestedWidth = blend(footprint.x), .m_fRequestedHeight = blend(footprint.y)};
}

} // namespace

SUnwrapSettings& SUnwrapSettings::Get()
{
    static SUnwrapSettings settings;
    return settings;
}

SUnwrapRegion& CUnwrapMap::GetUnwrapRegion(const SUnwrapKey& key)
{
    // The size before the push is the index of the new region; for a known key the stored index
    // stays. The map serves for lookup alone, so the order of the regions does not depend on the
    // addresses in the keys.
    const auto [entry, isNew] = m_mapIndices.try_emplace(
        std::tuple(key.m_pObject, key.m_iPart, key.m_iMaterial), m_vRegions.size());
    if (isNew)
    {
        m_vRegions.push_back({.m_sKey = key});
    }
    return m_vRegions[entry->second];
}

void CUnwrapMap::LayOut(const SUnwrapSettings& settings,
                        const std::function<SUnwrapMaterial(int)>& findMaterial)
{
    std::vector<KivVector2> footprints;
    std::vector<float> surfaces; ///< The root of each region's area.
    float largestFootprint = 0.0f;
    // Not zero, so that regions without any surface get a share of 0 below instead of 0 / 0.
    float largestSurface = FLT_MIN;
    for (SUnwrapRegion& region : m_vRegions)
    {
        const KivVector2 texels = findMaterial(region.m_sKey.m_iMaterial).m_vTextureSize;
        // The stored rectangle itself is widened, because the remapping must measure against the
        // same one. A second call on the same map would add the margin again.
        AddMargin(region.m_vMinUv.x, region.m_vMaxUv.x, settings.Margin, texels.x);
        AddMargin(region.m_vMinUv.y, region.m_vMaxUv.y, settings.Margin, texels.y);

        const KivVector2 extent = region.m_vMaxUv - region.m_vMinUv;
        footprints.push_back({extent.x * texels.x, extent.y * texels.y});
        largestFootprint = std::max({largestFootprint, footprints.back().x, footprints.back().y});
        surfaces.push_back(std::sqrt(region.m_fSurfaceArea));
        largestSurface = std::max(largestSurface, surfaces.back());
    }

    std::vector<SPackRect> rectangles;
    // The shares need the largest footprint and surface of all regions, hence a second loop.
    for (size_t i = 0; i < m_vRegions.size(); ++i)
    {
        const SUnwrapRegion& region = m_vRegions[i];
        rectangles.push_back(ChooseSize(footprints[i] * (1.0f / largestFootprint),
                                        surfaces[i] / largestSurface, settings.Favor,
                                        findMaterial(region.m_sKey.m_iMaterial).m_fScale));
    }

    m_uiAtlasWidth = settings.TextureSize;
    // If the packer fails, the regions keep the places they had and the atlas its full width.
    if (PackRectangles(rectangles, !settings.MaintainUV))
    {
        for (size_t i = 0; i < m_vRegions.size(); ++i)
        {
            const SPackRect& packed = rectangles[i];
            m_vRegions[i].m_vPosition = {packed.m_fX, packed.m_fY};
            m_vRegions[i].m_vSize = {packed.m_fWidth, packed.m_fHeight};
            m_vRegions[i].m_bRotated = packed.m_bRotated;
        }
        NarrowAtlas();
    }
}

void CUnwrapMap::NarrowAtlas()
{
    float used = 0.0f;
    for (const SUnwrapRegion& region : m_vRegions)
    {
        used = std::max(used, region.m_vPosition.x + region.m_vSize.x);
    }

    float stretch = 1.0f;
    // With a width of 2048 and 0.2 in use, two halvings give 512 and a stretch of 4, so that 0.8
    // is in use. A region keeps its width in pixels: 0.2 * 2048 equals 0.8 * 512. At exactly 0.5
    // nothing more is halved.
    while (used * stretch < 0.5f && m_uiAtlasWidth > 1)
    {
        stretch *= 2.0f;
        m_uiAtlasWidth /= 2;
    }
    for (SUnwrapRegion& region : m_vRegions)
    {
        region.m_vPosition.x *= stretch;
        region.m_vSize.x *= stretch;
    }
}

void AddUnwrapRegion(EUnwrapMode mode, CUnwrapMap& regions, const KivDisplayObject* object,
                     CSkin& skin, int part, int material, const SOcclusionParams& occlusion,
                     bool bakeGeometry)
{
    if (mode == EUnwrapMode::None || !skin.HasIndices())
    {
        return;
    }

    SUnwrapRegion& region = regions.GetUnwrapRegion(MakeKey(mode, object, part, material));
    // For a shared region the last skin replaces those before it. The region does not own the
    // skin.
    region.m_pSkin = &skin;
    region.m_sOcclusion = occlusion;
    region.m_bBakeGeometry = bakeGeometry;

    // A shared region grows only with a part that is larger than all that it holds.
    if (const float area = skin.SurfaceArea(); region.m_fSurfaceArea < area)
    {
        region.m_fSurfaceArea += area;
    }

    KivBox used;
    // Vertices that no triangle uses do not widen the rectangle, though they are shifted with the
    // rest.
    for (const int index : skin.GetIndices())
    {
        const KivVector2& uv = skin.GetVertex(index).m_vTexcoord;
        used.Extend(KivVec3{uv.x, uv.y, 0.0f});
    }
    // Coordinates from 2.25 to 3.5 become 0.25 to 1.5. Without the shift, parts that share a
    // region but lie in distant tiles would stretch it across all the tiles between.
    const KivVector2 tile{std::floor(used.m_vecMin.x), std::floor(used.m_vecMin.y)};
    for (SSkinVertex& vertex : skin.GetVertices())
    {
        vertex.m_vTexcoord = vertex.m_vTexcoord - tile;
    }

    region.m_vMinUv = {std::min(region.m_vMinUv.x, used.m_vecMin.x - tile.x),
                       std::min(region.m_vMinUv.y, used.m_vecMin.y - tile.y)};
    region.m_vMaxUv = {std::max(region.m_vMaxUv.x, used.m_vecMax.x - tile.x),
                       std::max(region.m_vMaxUv.y, used.m_vecMax.y - tile.y)};
}

void RemapTexCoordsToRegion(EUnwrapMode mode, CUnwrapMap& regions, const KivDisplayObject* object,
                            CSkin& skin, int part, int material)
{
    // The same test as in AddUnwrapRegion, so a skin that was passed over there does not create an
    // empty region here.
    if (mode == EUnwrapMode::None || !skin.HasIndices())
    {
        return;
    }

    const SUnwrapRegion& region = regions.GetUnwrapRegion(MakeKey(mode, object, part, material));
    const KivVector2 extent = region.m_vMaxUv - region.m_vMinUv;
    for (SSkinVertex& vertex : skin.GetVertices())
    {
        const KivVector2 offset = vertex.m_vTexcoord - region.m_vMinUv;
        KivVector2 share{offset.x / extent.x, offset.y / extent.y};
        // In a turned region u has to run along the height, so the shares change places before
        // they are scaled: (0.25, 0.5) lands at half the width and a quarter of the height.
        if (region.m_bRotated)
        {
            std::swap(share.x, share.y);
        }
        vertex.m_vTexcoord = {region.m_vPosition.x + region.m_vSize.x * share.x,
                              region.m_vPosition.y + region.m_vSize.y * share.y};
    }
}
