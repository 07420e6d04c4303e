/*
 * Writes a scene's surfaces as three linked libraries: a material refers to its effect, and the
 * effect's samplers refer to images. One image is written for each textured channel of a material,
 * even if several use the same file. ImageId is the link between the two sides, as both the image
 * library and the effects build their references with it.
 */
#include "fbx_exporter/scene/ColladaElements.h"

namespace
{
/// Images are named by URI, in which only a few characters stand for themselves.
std::string PathToUri(const std::string& path)
{
    // The slash is among the plain characters, so the folders of a path stay separate.
    constexpr std::string_view plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/";
    constexpr std::string_view hexDigits = "0123456789ABCDEF";

    std::string uri;
    for (const char character : path)
    {
        // A char may be signed, and a negative value would index outside the digits below.
        const auto byte = static_cast<unsigned char>(character);
        if (plain.find(character) != std::string_view::npos)
        {
            uri += character;
        }
        else
        {
            // A space is byte 32, which is 2 * 16 + 0 and gives "%20". Characters of several bytes
            // are written as one such group per byte.
            uri += {'%', hexDigits[byte / 16], hexDigits[byte % 16]};
        }
    }
    return uri;
}

// The channel's number keeps the ids of one material's images apart.
std::string ImageId(const std::string& materialId, EFbxChannel channel)
{
    return materialId + "-image" + std::to_string(static_cast<int>(channel));
}

/// Fills the common profile of one material's effect.
class CEffectBuilder
{
public:
    // Keeps references to both arguments, so they have to outlive the builder.
    CEffectBuilder(const SFbxSurfacePhong& surface, const std::string& id)
        : m_sSurface(surface), m_strId(id)
    {
    }

    void Fill(pugi::xml_node profile) const
    {
        // The parameters go before the technique, as the schema's order for a common profile
        // demands.
        for (const auto& [channel, stack] : m_sSurface.m_mapTextures)
        {
            AddSampler(profile, ImageId(m_strId, channel));
        }

        pugi::xml_node technique = AddColladaElement(profile, "technique", {{"sid", "common"}});
        FillPhong(technique.append_child("phong"));

        // Version 1.4.1 has no normal maps; this extension is the one that readers know.
        if (HasTexture(EFbxChannel::Normal))
        {
            const pugi::xml_node extension = AddColladaElement(
                technique.append_child("extra"), "technique", {{"profile", "FCOLLADA"}});
            AddTexture(AddColladaElement(extension, "bump", {{"bumptype", "NORMALMAP"}}),
                       EFbxChannel::Normal);
        }
    }

private:
    // Version 1.4 reaches an image in two steps: the sampler names the surface, and the surface
    // names the image. Textures then refer to the "-sampler" id.
    static void AddSampler(pugi::xml_node profile, const std::string& image)
    {
        const auto surface = AddColladaElement(profile, "newparam", {{"sid", image + "-surface"}});
        AddColladaElement(AddColladaElement(surface, "surface", {{"type", "2D"}}), "init_from", {},
                          image);
        auto sampler = AddColladaElement(profile, "newparam", {{"sid", image + "-sampler"}});
        AddColladaElement(sampler.append_child("sampler2D"), "source", {}, image + "-surface");
    }

    // The schema fixes the order of these children, so they can't be rearranged freely.
    void FillPhong(pugi::xml_node phong) const
    {
        AddChannel(phong.append_child("emission"), EFbxChannel::Emissive, m_sSurface.m_vEmissive);
        AddColor(phong.append_child("ambient"), m_sSurface.m_vAmbient);
        AddChannel(phong.append_child("diffuse"), EFbxChannel::Diffuse, m_sSurface.m_vDiffuse);
        AddChannel(phong.append_child("specular"), EFbxChannel::Specular, m_sSurface.m_vSpecular);
        AddFloat(phong.append_child("shininess"), m_sSurface.m_fShininessExponent);
        AddColor(phong.append_child("reflective"), m_sSurface.m_vReflection);
        AddFloat(phong.append_child("reflectivity"), m_sSurface.m_fReflectionFactor);

        // With "A_ONE" the factor is an opacity, in spite of its name.
        const bool hasMask = HasTexture(EFbxChannel::Transparent);
        // The opacity is the alpha of "transparent" times "transparency". AddColor writes an alpha
        // of 1, so without a mask the factor decides alone: a transparency of 0.3 gives 0.7. With
        // a mask the factor is 1, which leaves the opacity to the texture.
        AddChannel(AddColladaElement(phong, "transparent", {{"opaque", "A_ONE"}}),
                   EFbxChannel::Transparent, {1.0, 1.0, 1.0});
        AddFloat(phong.append_child("transparency"),
                 hasMask ? 1.0 : 1.0 - m_sSurface.Transparency());
    }

    bool HasTexture(EFbxChannel channel) const
    {
        return m_sSurface.FindTexture(channel) != nullptr;
    }

    // A channel holds either a texture or a color, so the color of a textured channel is not
    // written.
    void AddChannel(pugi::xml_node parent, EFbxChannel channel, const FbxVector& color) const
    {
        if (HasTexture(channel))
        {
            AddTexture(parent, channel);
        }
        else
        {
            AddColor(parent, color);
        }
    }

    // Only for channels that have a texture, since the result of FindTexture is used unchecked.
    // The UV set's name is cleaned in the same way as in the ids of the mesh's sources.
    void AddTexture(pugi::xml_node parent, EFbxChannel channel) const
    {
        AddColladaElement(
            parent, "texture",
            {{"texture", ImageId(m_strId, channel) + "-sampler"},
             {"texcoord", ToColladaName(m_sSurface.FindTexture(channel)->m_strUvSet)}});
    }

    static void AddColor(pugi::xml_node parent, const FbxVector& color)
    {
        // Collada colors have four parts; the last is a fixed alpha of 1.
        AddColladaElement(parent, "color", {}, ColladaList(color) + " 1");
    }

    static void AddFloat(pugi::xml_node parent, double value)
    {
        // The array of one lets a single number take the same path to text as the lists do.
        AddColladaElement(parent, "float", {}, ColladaList(std::array{value}));
    }

    const SFbxSurfacePhong& m_sSurface;
    const std::string& m_strId;
};
} // namespace

void AddColladaMaterials(pugi::xml_node root, const CFbxOutputScene& scene, const SColladaIds& ids)
{
    // All three libraries are created before the loop, which adds to each of them for every
    // material.
    const pugi::xml_node images = root.append_child("library_images");
    const pugi::xml_node effects = root.append_child("library_effects");
    const pugi::xml_node materials = root.append_child("library_materials");

    for (size_t index = 0; index < scene.Materials().size(); ++index)
    {
        const SFbxSurfacePhong& surface = scene.Materials()[index];
        // Ids are matched to materials by position, so both lists need the same order and length.
        const std::string& id = ids.m_vMaterials[index];
        for (const auto& [channel, stack] : surface.m_mapTextures)
        {
            // Only the first layer of a stack is exported, and a stack must have at least one.
            const SFbxFileTexture& texture = stack.m_vLayers.front();
            const pugi::xml_node image = AddColladaElement(
                images, "image", {{"id", ImageId(id, channel)}, {"name", texture.m_strName}});
            AddColladaElement(image, "init_from", {}, PathToUri(texture.m_strRelativePath));
        }

        pugi::xml_node effect = AddColladaElement(effects, "effect", {{"id", id + "-effect"}});
        CEffectBuilder(surface, id).Fill(effect.append_child("profile_COMMON"));

        const pugi::xml_node material =
            AddColladaElement(materials, "material", {{"id", id}, {"name", surface.m_strName}});
        AddColladaElement(material, "instance_effect", {{"url", "#" + id + "-effect"}});
    }
}
