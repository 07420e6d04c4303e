/*
 * Gives the layers of materials their files and loads them later, in one pass. Changes mark single
 * layers as dirty and raise m_bTexturesChanged; RefreshMaterialTextures does nothing until that
 * flag is up, then loads the waiting layers, tells the model and lowers it. An ".sbsar" file on a
 * leading layer concerns the layers that follow it as well, so switching or loading the leader
 * marks those too.
 */
#include "assets/Assets.h"

#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "core/KivText.h"
#include "model/TreeModel.h"

#include <span>

namespace
{

struct SCompanionMap
{
    ETextureLayer m_eLayer;
    const char* m_szSuffix;
};

/// The first that exists takes the layer.
constexpr SCompanionMap c_asCompanionMaps[] = {
    {LAYER_NORMAL, "_Normal."},
    {LAYER_SPECULAR, "_Spec."},
    {LAYER_SPECULAR, "_Specular."},
    {LAYER_DETAIL, "_Detail."},
    {LAYER_DETAIL_NORMAL, "_Detail_Normal."},
};

/// The diffuse and the detail layer each lead a group that one procedural texture would feed.
std::span<STextureLayer> GetFollowingLayers(SMaterial& material, int layer)
{
    // This counts by position, so it depends on the order of the layer constants: two layers after
    // the diffuse one, one after the detail layer, and an empty span for others.
    const size_t count = layer == LAYER_DIFFUSE ? 2 : (layer == LAYER_DETAIL ? 1 : 0);
    return std::span(material.Layers).subspan(layer + 1, count);
}

void MarkForSubstance(STextureLayer& layer)
{
    layer.SubstanceOutput = -1;
    layer.TextureDirty = true;
    layer.SubstanceDirty = true;
}

bool SwitchGroupToSubstance(SMaterial& material, int leadingLayer)
{
    // The sibling is found by the same rule as the companion maps: the whole path is cut at its
    // last dot, wherever that stands.
    STextureLayer& leader = material.Layers[leadingLayer];
    // "textures/bark.png" gives "textures/bark.sbsar". A layer that has no file, already names an
    // ".sbsar" or has no such sibling is left untouched.
    const std::string candidate = PrefixBeforeLast(leader.Filename, '.') + ".sbsar";
    if (!leader.HasFile() || EqualsNoCase(SuffixAfterLast(leader.Filename, '.'), "sbsar") ||
        !FileExists(candidate))
    {
        return false;
    }
    // The picture of the old file would go on being drawn under the new name.
    material.SetLayerFile(leadingLayer, candidate);
    MarkForSubstance(leader);
    std::ranges::for_each(GetFollowingLayers(material, leadingLayer), MarkForSubstance);
    return true;
}

} // namespace

// A byte outside the range from space to tilde fails, so an accented letter in UTF-8 is refused.
// An empty name passes, which is why AddMaterialFromTexture tests for that itself.
bool IsValidAssetFilename(const std::string& fileName)
{
    if (std::ranges::all_of(fileName, [](char c) { return c >= ' ' && c <= '~'; }))
    {
        return true;
    }
    KivPrintf("<error>Filename [%s] contains invalid characters\n", fileName.c_str());
    return false;
}

int CAssets::AddMaterialFromTexture(const std::string& diffusePath, int colorSetId,
                                    bool enableNormalAndSpecular)
{
    if (diffusePath.empty() || !IsValidAssetFilename(diffusePath))
    {
        return -1;
    }

    // AddMaterial answers an index, hence At and not a lookup by id. The reference holds because
    // no further material is added before the return.
    SMaterial& material = *m_cMaterials.At(AddMaterial(AssetNameOfPath(diffusePath)));
    if (colorSetId != -1)
    {
        material.ColorID = colorSetId;
    }
    material.SetLayerFile(LAYER_DIFFUSE, diffusePath);
    for (const auto& [layer, suffix] : c_asCompanionMaps)
    {
        const std::string path = CompanionPathOf(diffusePath, suffix);
        // With both "_Spec." and "_Specular." on the disk, the first fills the layer and the
        // second is passed over here.
        if (!material.Layers[layer].HasFile() && FileExists(path))
        {
            material.SetLayerFile(layer, path);
        }
    }
    material.Layers[LAYER_NORMAL].Enabled = enableNormalAndSpecular;
    material.Layers[LAYER_SPECULAR].Enabled = enableNormalAndSpecular;

    RequestTextureRefresh();
    return material.ID;
}

void CAssets::SwitchToSubstances(SMaterial* material)
{
    for (SMaterial& each : material != nullptr ? std::span(material, 1) : std::span(GetMaterials()))
    {
        // The |= keeps a request that is already pending, and unlike || it still runs the second
        // switch when the first succeeded.
        m_bTexturesChanged |= SwitchGroupToSubstance(each, LAYER_DIFFUSE);
        m_bTexturesChanged |= SwitchGroupToSubstance(each, LAYER_DETAIL);
    }
    KivSysApp::Get().RequestRedraw();
}

void CAssets::LoadLayerTexture(SMaterial& material, int layer)
{
    for (STextureLayer& follower : GetFollowingLayers(material, layer))
    {
        follower.SubstanceOutput = -1;
        follower.TextureDirty = true;
        follower.SubstanceDirty = false;
    }
    STextureLayer& loaded = material.Layers[layer];
    loaded.Texture.Load(loaded.Filename);
    // Cleared whether or not the load worked, so a file that cannot be read is not tried at every
    // refresh, only once something marks the layer again.
    loaded.TextureDirty = false;
}

void CAssets::RefreshMaterialTextures()
{
    if (!m_bTexturesChanged)
    {
        return;
    }
    for (SMaterial& material : GetMaterials())
    {
        // The index rises, and LoadLayerTexture marks layers that come after the one it loads, so
        // a follower with a file of its own can still be loaded in this pass.
        for (int index = 0; index < NUM_TEXTURE_LAYERS; ++index)
        {
            const STextureLayer& layer = material.Layers[index];
            if (layer.TextureDirty && layer.HasFile() && !layer.Texture.IsValid())
            {
                LoadLayerTexture(material, index);
            }
        }
    }
    m_bAnisotropyPending = true;
    m_pTreeModel->OnMaterialsChanged();
    m_bTexturesChanged = false;
}

void CAssets::ReloadTextureFile(const std::string& fileName)
{
    for (SMaterial& material : GetMaterials())
    {
        for (int layer = 0; layer < NUM_TEXTURE_LAYERS; ++layer)
        {
            // The names are compared as exact text; the same file spelled in another way does not
            // match.
            if (material.Layers[layer].Filename == fileName)
            {
                material.SetLayerFile(layer, fileName);
            }
        }
    }
    RequestTextureRefresh();
}
