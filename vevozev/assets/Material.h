#pragma once

#include "assets/RoughnessMap.h"
#include "gl/KivTexture.h"

#include <array>

enum ETextureLayer : int
{
    LAYER_DIFFUSE,
    LAYER_NORMAL,
    LAYER_SPECULAR,
    LAYER_DETAIL,
    LAYER_DETAIL_NORMAL,
    NUM_TEXTURE_LAYERS
};

/// The layer's name in documents and raw files.
const char* GetTextureLayerName(int layer);

/// The picture formats that a layer takes, for a file dialog.
std::string GetImageFileFilter();

struct STextureLayer
{
    bool HasFile() const { return !Filename.empty(); }

    /// Whether drawing uses the texture, rather than the layer's neutral stand-in.
    bool IsDrawn() const { return Enabled && Texture.IsValid(); }

    bool Enabled = true;
    std::string Filename;
    KivTexture Texture;
    bool TextureDirty = true; ///< The file has yet to be loaded.

    /// Which output of a procedural texture feeds the layer; -1 for none.
    int SubstanceOutput = 0;
    bool SubstanceDirty = false;
};

/// Textures, and the colour set that they are lit with. Copies share the loaded pictures.
struct SMaterial
{
    /// Lets go of all that came from the layer's old file. The new one is loaded once the library
    /// is told with `RequestTextureRefresh`.
    void SetLayerFile(int layer, const std::string& fileName);

    /// The displacement image is built anew when it is next needed.
    void DropDisplacement();

    std::string Name;
    int ID = -1;
    int ColorID = 0; ///< 0, like any unknown id, means the "None" set.
    std::string UserData;
    bool ForceCopy = false;
    bool ForceAtlas = false;

    std::array<STextureLayer, NUM_TEXTURE_LAYERS> Layers;
    float NormalMapScale = 1.0f;
    bool InvertGreenChannel = false;

    bool BlendBranchIntersections = true;
    float BlendWeight = 2.0f;
    float UnwrapScale = 1.0f;
    int ApexEmitterID = 0;

    /// The alpha channel of the normal layer. Only its `Smooth` is the user's to set.
    SRoughnessMap Displacement;
    bool ReloadDisplacement = true;

    bool UseColorAdjustment = false;
    uint32_t ColorAdjustment = 0xFF808080;
    float ColorAdjustmentAmount = 0.0f;
    uint32_t ColorAdjustmentDetail = 0xFF808080;
    float ColorAdjustmentAmountDetail = 0.0f;
};
