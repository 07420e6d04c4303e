/*
 * Turns raw materials into MTL text and supplies the order that decides which materials count as
 * equal. FormatMtl writes a block for each used material: the surface values from AppendSurface,
 * then the texture lines from AppendMaps. Texture paths pass through NameTexture, which picks the
 * form that the caller asked for, and then through MakeObjName. CObjMaterialComparator stands
 * apart from the text and compares keys of fields instead.
 */
#include "obj_exporter/MtlWriter.h"

#include "common_source/RawData.h"
#include "common_source/TextureConversion.h"
#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "math/PackedColor.h"
#include "obj_exporter/ObjText.h"

#include <filesystem>
#include <tuple>

namespace
{
/// A value that has no effect in the material is left out as zero. Whether the tints count is
/// decided by the amounts of `decider`, the material compared first, for both sides alike.
auto MakeSortKey(const SRawMaterial& material, const SRawMaterial& decider)
{
    // Negated so that a material with highlights gives false, the lesser value.
    const bool shines = material.useSpecular;
    // The string views point into the material, so a key must not outlive it; Compare uses up both
    // keys within one expression.
    return std::tuple(material.diffuse, material.ambient, !shines, shines ? material.specular : 0,
                      shines ? material.shininess : 0.0f, material.culling,
                      std::string_view(material.textures[RawLayerDiffuse]),
                      std::string_view(material.textures[RawLayerNormal]),
                      std::string_view(material.textures[RawLayerSpecular]),
                      material.diffuseAdjustAmount, material.detailAdjustAmount,
                      decider.diffuseAdjustAmount > 0.0f ? material.diffuseAdjustColor : 0,
                      decider.detailAdjustAmount > 0.0f ? material.detailAdjustColor : 0);
}

std::string NameTexture(const std::string& path, const std::string& mtlPath, ETextureNaming naming)
{
    if (naming == ETextureNaming::AbsolutePath)
    {
        std::error_code error;
        // The overload with an error code does not throw; on failure it gives an empty path.
        return std::filesystem::absolute(path, error).string();
    }
    return naming == ETextureNaming::FileName ? FileNameOfPath(path)
                                              : MakeTextureReference(path, mtlPath);
}

// Drops the alpha, since a color line takes three numbers; AppendSurface writes the diffuse alpha
// as the opacity.
void AppendColor(std::string& text, const char* keyword, uint32_t packed)
{
    const KivVec4 color = UnpackColorRGBA(packed);
    AppendObjLine(text, keyword, {color.x, color.y, color.z});
}

void AppendSurface(std::string& text, const SRawMaterial& material)
{
    // Readers differ in which keyword they know, so the opacity goes out both ways: an alpha of
    // 0.25 gives "Tr 0.75" and "d 0.25".
    const float opacity = UnpackColorRGBA(material.diffuse).w;
    AppendObjLine(text, "Tr", {1.0f - opacity});
    AppendObjLine(text, "d", {opacity});
    AppendColor(text, "Kd", material.diffuse);
    AppendColor(text, "Ka", material.ambient);
    if (material.useSpecular)
    {
        AppendColor(text, "Ks", material.specular);
        // Maps a shininess of 0 to 1, 0.5 to 64 and 1 to 127, so the exponent does not reach 0
        // within that range.
        AppendObjLine(text, "Ns", {material.shininess * 126.0f + 1.0f});
    }
    // Illumination model 2 has highlights and model 1 has none, so the choice must agree with
    // whether Ks and Ns were written.
    text += material.useSpecular ? "illum 2\n" : "illum 1\n";
}

void AppendMaps(std::string& text, const SRawMaterial& material, const std::string& mtlPath,
                ETextureNaming naming)
{
    const auto name = [&](const std::string& path)
    { return MakeObjName(NameTexture(path, mtlPath, naming)); };

    if (const std::string& diffuse = material.textures[RawLayerDiffuse]; !diffuse.empty())
    {
        text += "map_Kd " + name(diffuse) + "\n";
        const std::string& separated = material.alphaTextures[RawLayerDiffuse];
        // Without a separated alpha image the diffuse image itself serves as the opacity map. The
        // check uses the stored path, not the shortened name that goes into the text.
        if (const std::string& alpha = separated.empty() ? diffuse : separated; FileExists(alpha))
        {
            text += "map_d " + name(alpha) + "\n";
        }
    }
    if (const std::string& normal = material.textures[RawLayerNormal]; !normal.empty())
    {
        // Options come before the file name: readers take the rest of the line as the name.
        text += "map_bump " + name(normal) + "\nbump -bm 1 " + name(normal) + "\n";
    }
    if (material.useSpecular && !material.textures[RawLayerSpecular].empty())
    {
        text += "map_Ks " + name(material.textures[RawLayerSpecular]) + "\n";
    }
}
} // namespace

bool CObjMaterialComparator::Compare(const SRawMaterial& a, const SRawMaterial& b) const
{
    // `a` is the decider for both keys. If its diffuse amount is 0 and that of `b` is 0.5, both
    // diffuse tints become 0 and only the amounts tell the two apart.
    return IsBeforeByFields(MakeSortKey(a, a), MakeSortKey(b, a));
}

std::string FormatMtl(const SRawData& raw, const std::string& mtlPath, ETextureNaming naming)
{
    std::string text = "# Wavefront Object Material File\n# Generated using Arbolix tools\n\n";
    for (const SRawMaterial& material : raw.materials)
    {
        if (material.used)
        {
            // The name is written as it stands, so it must already be clean and unique; the usemtl
            // lines of the OBJ file read the same field.
            text += "newmtl " + material.name + "\n";
            AppendSurface(text, material);
            AppendMaps(text, material, mtlPath, naming);
            text += "\n\n";
        }
    }
    return text;
}
