#include "assets/Material.h"

#include <cassert>

const char* GetTextureLayerName(int layer)
{
    constexpr const char* names[NUM_TEXTURE_LAYERS] = {"Diffuse", "Normal", "Specular", "Detail",
                                                       "DetailNormal"};
    assert(layer >= 0 && layer < NUM_TEXTURE_LAYERS);
    return names[layer];
}

std::string GetImageFileFilter()
{
    return "Images (*.bmp *.dds *.gif *.jpg *.jpeg *.png *.tga *.tif *.tiff);;"
           "Bitmap (*.bmp);;Direct Draw Surface (*.dds);;Compuserve GIF (*.gif);;"
           "JPEG (*.jpg *.jpeg);;PNG (*.png);;Targa (*.tga);;TIFF (*.tif *.tiff);;All (*.*);;";
}

void SMaterial::SetLayerFile(int layer, const std::string& fileName)
{
    Layers[layer].Filename = fileName;
    Layers[layer].Texture.Unload();
    Layers[layer].TextureDirty = true;
    if (layer == LAYER_NORMAL)
    {
        DropDisplacement();
    }
}

void SMaterial::DropDisplacement()
{
    Displacement.Image = {};
    ReloadDisplacement = true;
}
