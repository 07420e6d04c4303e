#include "assets/MaterialExport.h"

#include "assets/Assets.h"
#include "xml/KivXMLInterface.h"

namespace
{

void SetColorAttribute(KivXMLInterface& xml, const char* name, uint32_t color)
{
    xml.SetStringAttribute(name, std::to_string(color));
}

void WriteLighting(KivXMLInterface& xml, const SColorSet& set, const SMaterial& material)
{
    SetColorAttribute(xml, "Diffuse", set.Diffuse);
    SetColorAttribute(xml, "Ambient", set.ActualAmbient);
    SetColorAttribute(xml, "Specular", set.Specular);
    SetColorAttribute(xml, "Transmission", set.Transmission);
    xml.SetFloatAttribute("Shininess", static_cast<float>((set.Shininess - 1.0) / 126.0));
    xml.SetFloatAttribute("LightScalar", set.LightScalar);
    xml.SetFloatAttribute("AlphaScalar", set.DiffuseAlphaScalar);
    xml.SetFloatAttribute("Contrast", set.Contrast);
    xml.SetFloatAttribute("ViewDependence", set.TransmissionViewDependence);
    xml.SetFloatAttribute("ShadowLightness", set.TransmissionShadowLightness);
    xml.SetIntAttribute("Culling", set.Culling);
    xml.SetFloatAttribute("BranchBlendWeight", material.BlendWeight);
    xml.SetBoolAttribute("UseSpecular", set.UseSpecular);
    xml.SetBoolAttribute("UseTransmission", set.UseTransmission);
}

void WriteColorAdjustment(KivXMLInterface& xml, const SMaterial& material)
{
    xml.BeginChild("ColorAdjustment");
    xml.SetIntAttribute("DiffuseColor", static_cast<int>(material.ColorAdjustment));
    xml.SetFloatAttribute("DiffuseAmount", material.ColorAdjustmentAmount);
    xml.SetIntAttribute("DetailColor", static_cast<int>(material.ColorAdjustmentDetail));
    xml.SetFloatAttribute("DetailAmount", material.ColorAdjustmentAmountDetail);
    xml.Parent();
}

bool IsExported(const SMaterial& material, int layer)
{
    return material.Layers[layer].HasFile() && material.Layers[layer].Enabled &&
           (layer != LAYER_DETAIL_NORMAL || IsExported(material, LAYER_DETAIL));
}

/// `baked` is null for a material that is not in the atlas.
void WriteTextures(KivXMLInterface& xml, const SMaterial& material, const SExportAtlas& atlas,
                   const SExportAtlas::SEntry* baked)
{
    xml.BeginChild("Textures");
    for (int layer = 0; layer < NUM_TEXTURE_LAYERS; ++layer)
    {
        const bool isDetail = layer >= LAYER_DETAIL;
        const bool isInAtlas = baked != nullptr && (!isDetail || baked->m_bDetailBaked);
        if (IsExported(material, layer) && !(isInAtlas && isDetail))
        {
            xml.SetStringAttribute(GetTextureLayerName(layer),
                                   isInAtlas ? atlas.GetImagePath(layer)
                                             : material.Layers[layer].Filename);
        }
    }
    xml.Parent();
}

void WriteVariant(KivXMLInterface& xml, const CAssets& assets, const SMaterialVariantKey& key,
                  const SExportAtlas& atlas)
{
    static const SMaterial fallback = {.Name = "Default"};
    const SMaterial* known =
        key.MaterialID != c_iNoAsset ? assets.GetMaterial(key.MaterialID) : nullptr;
    const SMaterial& material = known != nullptr ? *known : fallback;
    const auto entry = atlas.m_mapMaterials.find(key.MaterialID);
    const SExportAtlas::SEntry* baked =
        entry != atlas.m_mapMaterials.end() ? &entry->second : nullptr;

    xml.SetStringAttribute("Name", material.Name);
    WriteLighting(xml, assets.GetColorSet(material.ColorID), material);
    xml.SetBoolAttribute("UseBranchSeamBlending",
                         key.BranchSeamBlending &&
                             !(baked != nullptr && baked->m_bSeamBlendingBaked));
    xml.SetBoolAttribute("WindLeafGroup2", key.WindLeafGroup2);
    xml.SetBoolAttribute("FlipNormalGreen", material.InvertGreenChannel);

    // Despite its name, this says that the texture does have alpha.
    xml.SetBoolAttribute("Opaque", material.Layers[LAYER_DIFFUSE].Texture.HasAlpha());
    xml.SetStringAttribute("UserData", material.UserData);

    if (material.UseColorAdjustment)
    {
        WriteColorAdjustment(xml, material);
    }
    WriteTextures(xml, material, atlas, baked);
}

} // namespace

std::string SExportAtlas::GetImagePath(int layer) const
{
    return m_strBasePath +
           (layer == LAYER_DIFFUSE ? "" : '_' + std::string(GetTextureLayerName(layer))) + ".tga";
}

int CAssets::GetMaterialVariantIndex(int materialId, bool windLeafGroup2,
                                     bool wantBranchSeamBlending)
{
    const bool blends = wantBranchSeamBlending && materialId != c_iNoAsset &&
                        GetBlendBranchIntersections(materialId);
    const int next = static_cast<int>(m_mMaterialVariants.size()) + 1;
    return m_mMaterialVariants.try_emplace({materialId, windLeafGroup2, blends}, next)
        .first->second;
}

void CAssets::WriteRawMaterials(KivXMLInterface& xml, bool fill) const
{
    if (!fill)
    {
        xml.AddChild("Materials");
        return;
    }
    if (!xml.FindChild("Materials"))
    {
        xml.BeginChild("Materials");
    }
    xml.SetIntAttribute("Count", static_cast<int>(m_mMaterialVariants.size()));
    for (const auto& [key, number] : m_mMaterialVariants)
    {
        xml.BeginChild("Material");
        xml.SetIntAttribute("ID", number);
        WriteVariant(xml, *this, key, m_sExportAtlas);
        xml.Parent();
    }
    xml.Parent();
}
