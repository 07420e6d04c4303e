#pragma once

#include "math/KivVector2.h"
#include "model/UnwrapSettings.h"
#include "nodes/Occlusion.h"

#include <cfloat>
#include <functional>
#include <map>
#include <span>
#include <tuple>

class CAssets;
class CSkin;
class KivDisplayObject;

/// Which part a skin is. Parts that share a region have no object, and the index 0.
struct SUnwrapKey
{
    const KivDisplayObject* m_pObject = nullptr;
    int m_iPart = 0;
    int m_iMaterial = 0;
};

/// A rectangle of one material's texture, and where it goes in the atlas.
struct SUnwrapRegion
{
    SUnwrapKey m_sKey{};
    KivVector2 m_vMinUv{FLT_MAX, FLT_MAX};
    KivVector2 m_vMaxUv{-FLT_MAX, -FLT_MAX};
    float m_fSurfaceArea = 0.0f;

    // In the unit square of the atlas
    KivVector2 m_vPosition{};
    KivVector2 m_vSize{};
    bool m_bRotated = false; ///< u runs along the rectangle's height.

    // Of the skin that was added last
    const CSkin* m_pSkin = nullptr;
    SOcclusionParams m_sOcclusion{};
    bool m_bBakeGeometry = false; ///< Its triangles are drawn into the atlas, not just its texture.
};

/// What the layout needs to know of a material.
struct SUnwrapMaterial
{
    KivVector2 m_vTextureSize; ///< In pixels.
    float m_fScale = 1.0f;
};

/// The regions of one unwrapped export, in the order in which they were first asked for.
class CUnwrapMap
{
public:
    /// Makes the region if it is new. The reference is good until the next one is made.
    SUnwrapRegion& GetUnwrapRegion(const SUnwrapKey& key);
    std::span<const SUnwrapRegion> GetRegions() const { return m_vRegions; }

    /// Sizes and packs the regions, and narrows the atlas to the part that they use.
    void LayOut(const SUnwrapSettings& settings,
                const std::function<SUnwrapMaterial(int)>& findMaterial);

    /// In pixels, once laid out. The height is the settings' texture size.
    unsigned GetAtlasWidth() const { return m_uiAtlasWidth; }

private:
    void NarrowAtlas();

    std::vector<SUnwrapRegion> m_vRegions;
    std::map<std::tuple<const KivDisplayObject*, int, int>, size_t> m_mapIndices;
    unsigned m_uiAtlasWidth = 0;
};

/// Asks for room for a skin, and shifts its texture coordinates to start in the first tile.
void AddUnwrapRegion(EUnwrapMode mode, CUnwrapMap& regions, const KivDisplayObject* object,
                     CSkin& skin, int part, int material, const SOcclusionParams& occlusion,
                     bool bakeGeometry);

/// Moves the skin's texture coordinates into the room that it was given.
void RemapTexCoordsToRegion(EUnwrapMode mode, CUnwrapMap& regions, const KivDisplayObject* object,
                            CSkin& skin, int part, int material);

/// Renders the atlas pictures and writes them. False, with a message, when that fails.
bool BakeUnwrapTextures(const CUnwrapMap& regions, CAssets& assets);
