/*
 * Samples displacement maps and masks at texture coordinates, with a neutral value wherever there
 * is no image. SampleDisplacement chooses between built-in noise, the image of a material and a
 * map found by id. A material's image is taken from the alpha channel of its normal layer and is
 * loaded by the first sample that finds it stale. Several threads may get there at once, so the
 * stale flag is atomic and the load runs under a lock.
 */
#include "assets/Assets.h"

#include "assets/DisplacementNoise.h"

namespace
{

constexpr float c_fNoDisplacement = 0.5f;

/// The noise repeats this often along a branch for once around it.
constexpr float c_fNoiseRepeatsInV = 4.0f;

float SampleOr(float fallback, const SFloatImage& image, float u, float v)
{
    return image.IsEmpty() ? fallback : SampleBilinear(image, u, v);
}

} // namespace

bool CAssets::LoadRoughnessImage(SRoughnessMap& map)
{
    return LoadMapImage(map.Image, map.Filename, map.Channel, map.Smooth);
}

bool CAssets::LoadMaskImage(SMask& mask)
{
    return LoadMapImage(mask.Image, mask.Filename, mask.Channel, 0.0f);
}

float CAssets::SampleMask(const SMask& mask, float u, float v)
{
    return SampleOr(0.0f, mask.Image, u, v);
}

float CAssets::SampleDisplacement(int source, int materialId, float u, float v)
{
    if (source == c_iNoiseDisplacement)
    {
        // A noise value of -1, 0 or 1 becomes 0, 0.5 or 1, so noise of zero displaces nothing.
        return SampleBilinear(GetDisplacementNoise(), u, c_fNoiseRepeatsInV * v) * 0.5f +
               c_fNoDisplacement;
    }
    return source == c_iMaterialDisplacement ? SampleMaterialDisplacement(materialId, u, v)
                                             : SampleRoughnessMap(source, u, v);
}

float CAssets::SampleRoughnessMap(int id, float u, float v) const
{
    const SRoughnessMap* map = m_cRoughnessMaps.Find(id);
    return map != nullptr ? SampleOr(c_fNoDisplacement, map->Image, u, v) : c_fNoDisplacement;
}

float CAssets::SampleMaterialDisplacement(int materialId, float u, float v)
{
    SMaterial* material = GetMaterial(materialId);
    if (material == nullptr)
    {
        return c_fNoDisplacement;
    }
    LoadMaterialDisplacement(*material);
    return SampleOr(c_fNoDisplacement, material->Displacement.Image, u, v);
}

void CAssets::LoadMaterialDisplacement(SMaterial& material)
{
    const std::atomic_ref<bool> stale(material.ReloadDisplacement);
    if (!stale)
    {
        return;
    }
    const std::scoped_lock lock(m_cDisplacementLock);
    // Another thread may have finished the load while this one waited for the lock.
    if (!stale)
    {
        return;
    }

    // A file that cannot be read is reported when it is loaded as a texture.
    SRoughnessMap& map = material.Displacement;
    map.Filename = material.Layers[LAYER_NORMAL].Filename;
    map.Channel = CHANNEL_ALPHA;
    LoadMapImage(map.Image, map.Filename, map.Channel, map.Smooth);
    m_setDisplacingMaterials.insert(material.ID);
    // Lowered last, since a thread that sees it down reads the image without the lock. It is
    // lowered after a failed load too, so a bad file is not read again for each sample.
    stale = false;
}
