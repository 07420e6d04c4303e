/*
 * Turns the "Materials" list of a raw file's XML into records in `SRawData::materials` and fills a
 * map from material id to index in that vector. Each record starts from its defaults, and the
 * helpers below fill it group by group, from the "Material" element itself and from three child
 * elements. Absent attributes keep the defaults. After the last material comes a blank one under a
 * reserved id.
 */
#include "common_source/RawData.h"
#include "common_source/RawValues.h"

#include <algorithm>

namespace
{
void ReadSurface(SRawMaterial& material, pugi::xml_node element)
{
    ReadColorAttribute(material.diffuse, element, "Diffuse");
    ReadColorAttribute(material.ambient, element, "Ambient");
    ReadColorAttribute(material.specular, element, "Specular");
    ReadColorAttribute(material.transmission, element, "Transmission");

    ReadFloatAttribute(material.shininess, element, "Shininess");
    ReadFloatAttribute(material.lightScalar, element, "LightScalar");
    ReadFloatAttribute(material.alphaScalar, element, "AlphaScalar");
    ReadFloatAttribute(material.contrast, element, "Contrast");
    // Not the "Contrast" that `ReadRenderState` reads: that one sits on the "RenderState" child
    // and goes into an integer field of its own.
    ReadFloatAttribute(material.viewDependence, element, "ViewDependence");
    ReadFloatAttribute(material.shadowLightness, element, "ShadowLightness");
    ReadIntAttribute(material.culling, element, "Culling");
    ReadFloatAttribute(material.branchBlendWeight, element, "BranchBlendWeight");
    ReadFloatAttribute(material.branchBlendContrast, element, "BranchBlendContrast");

    ReadBoolAttribute(material.opaque, element, "Opaque");
    ReadBoolAttribute(material.useSpecular, element, "UseSpecular");
    ReadBoolAttribute(material.useTransmission, element, "UseTransmission");
    ReadBoolAttribute(material.useBranchSeamBlending, element, "UseBranchSeamBlending");
    ReadBoolAttribute(material.windLeafGroup2, element, "WindLeafGroup2");
    ReadBoolAttribute(material.flipNormalGreen, element, "FlipNormalGreen");
}

void ReadTextures(SRawMaterial& material, pugi::xml_node element)
{
    for (size_t layer = 0; layer < RawLayerCount; ++layer)
    {
        // `c_aRawLayerNames` serves as the list of attribute names, so its order must match the
        // layer indices of `textures`.
        ReadStringAttribute(material.textures[layer], element, c_aRawLayerNames[layer]);

        // The model may have been made on Windows.
        std::ranges::replace(material.textures[layer], '\\', '/');
    }
}

void ReadRenderState(SRawMaterial& material, pugi::xml_node element)
{
    ReadIntAttribute(material.lightingModel, element, "LightingModel");
    ReadIntAttribute(material.renderContrast, element, "Contrast");
    ReadIntAttribute(material.renderSpecular, element, "Specular");
    ReadIntAttribute(material.renderTransmission, element, "Transmission");
    ReadIntAttribute(material.renderDetail, element, "Detail");
    ReadIntAttribute(material.renderLod, element, "Lod");
    ReadIntAttribute(material.windEffect, element, "WindEffect");
    ReadIntAttribute(material.shadowCast, element, "ShadowCast");
    ReadIntAttribute(material.shadowReceive, element, "ShadowReceive");
    ReadIntAttribute(material.shadowSmooth, element, "ShadowSmooth");
    ReadIntAttribute(material.fogCurve, element, "FogCurve");
    ReadIntAttribute(material.branchSeamBlending, element, "BranchSeamBlending");
    ReadBoolAttribute(material.fadeToBillboard, element, "FadeToBillboard");
    ReadBoolAttribute(material.squeezeToBillboard, element, "SqueezeToBillboard");
}

void ReadColorAdjustment(SRawMaterial& material, pugi::xml_node element)
{
    ReadColorAttribute(material.diffuseAdjustColor, element, "DiffuseColor");
    ReadFloatAttribute(material.diffuseAdjustAmount, element, "DiffuseAmount");
    ReadColorAttribute(material.detailAdjustColor, element, "DetailColor");
    ReadFloatAttribute(material.detailAdjustAmount, element, "DetailAmount");
}
} // namespace

void SRawData::ReadMaterials(pugi::xml_node root, MaterialIdMap& materialIds)
{
    const pugi::xml_node list = root.child("Materials");
    if (!list)
    {
        // Without a list not even the blank material is added, so `materialIds` may lack
        // `c_iBlankMaterialId` afterwards.
        return;
    }

    // "Count" is at most a hint of the room needed, so a file whose count disagrees with its
    // materials is an ordinary one, and the hint is not trusted with memory.
    for (const pugi::xml_node element : list.children("Material"))
    {
        SRawMaterial material;
        ReadIntAttribute(material.id, element, "ID");
        ReadStringAttribute(material.name, element, "Name");
        ReadStringAttribute(material.userData, element, "UserData");
        ReadSurface(material, element);
        // A missing child gives a null node, whose attributes all read as absent, so the group
        // keeps its defaults.
        ReadTextures(material, element.child("Textures"));
        ReadRenderState(material, element.child("RenderState"));
        ReadColorAdjustment(material, element.child("ColorAdjustment"));

        // Taken before the append, the size is the index the record is about to get: with two
        // materials stored, the third is mapped to 2. If an id occurs twice, both records stay in
        // the vector and the map leads to the later one.
        materialIds[material.id] = static_cast<int>(materials.size());
        materials.push_back(std::move(material));
    }

    // Comes after the loop, so the reserved id leads to the blank material even if a material of
    // the file has the same id.
    materialIds[c_iBlankMaterialId] = static_cast<int>(materials.size());
    AddBlankMaterial();
}

void SRawData::AddBlankMaterial()
{
    // Appends only; the caller has to enter the index in its map before this call changes the
    // size.
    materials.push_back({.id = c_iBlankMaterialId, .name = "__Blank__"});
}
