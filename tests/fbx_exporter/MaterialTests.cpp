/*
 * Checks what becomes of a raw material's textures, colours and switches in the Phong surfaces of
 * an assembled scene, and how the comparator tells raw materials apart. The fixture gives the bark
 * an image for each of five layers; a test then changes the bark or the options, calls Assemble
 * and reads the surface. Changes made after Assemble don't reach the scene. The comparator's test
 * works on raw materials alone and needs no scene.
 */
#include "fbx_exporter/FbxMaterialComparator.h"
#include "tests/fbx_exporter/FbxExportTest.h"

using namespace testing;

namespace
{
class FbxMaterials : public CFbxExportTest
{
protected:
    FbxMaterials()
    {
        // The position is the layer: diffuse, normal, specular, detail diffuse and detail normal.
        // The leaf stays untextured.
        const std::array names = {"bark.png", "normal.png", "gloss.png", "moss.png", "grain.png"};
        for (size_t layer = 0; layer < names.size(); ++layer)
        {
            Bark().textures[layer] = WriteSampleImage(m_cSources.Path(names[layer]), 0x80808080);
        }
    }

    SRawMaterial& Bark() { return m_sTree.materials[0]; }
    // Throws as long as Assemble has not filled the scene.
    const SFbxSurfacePhong& Surface() const { return m_cScene.Materials().at(0); }

    std::vector<std::string> ListLayers(EFbxChannel channel) const
    {
        std::vector<std::string> layers;
        // The number of layers found so far is also the index of the next one, so the loop ends at
        // the first index without a texture.
        while (const SFbxFileTexture* texture = Surface().FindTexture(channel, layers.size()))
        {
            layers.push_back(texture->m_strName + " " + texture->m_strRelativePath + " " +
                             texture->m_strUvSet);
        }
        return layers;
    }

    // Kept apart from `m_cFolder`, so that listing that folder shows only what the export put
    // there.
    CTempFolder m_cSources;
};
} // namespace

TEST_F(FbxMaterials, EveryLayerReachesItsChannel)
{
    Bark().shininess = 0.5f;
    // Raw colours hold red in the lowest byte, so this is opaque red and arrives as (1, 0, 0).
    // WriteSampleImage takes red and blue the other way round.
    Bark().transmission = 0xFF0000FF;
    m_sOptions.textures.separateAlpha = true;
    m_sOptions.transToEmissive = true;
    Assemble();

    using enum EFbxChannel;
    EXPECT_THAT(ListLayers(Diffuse), ElementsAre("Bark_Diffuse bark.png DiffuseUVLayer",
                                                 "Bark_DetailDiffuse moss.png DetailUVLayer"));
    EXPECT_THAT(ListLayers(Normal), ElementsAre("Bark_Normal normal.png DiffuseUVLayer",
                                                "Bark_DetailNormal grain.png DetailUVLayer"));
    EXPECT_THAT(ListLayers(Specular), ElementsAre("Bark_Specular gloss.png DiffuseUVLayer"));
    // The alpha of the diffuse image becomes an image of its own for transparency; that of the
    // specular image carries the transmission mask and goes to emission.
    EXPECT_THAT(ListLayers(Transparent),
                ElementsAre("Bark_Diffuse_Alpha bark_Alpha.png DiffuseUVLayer"));
    EXPECT_THAT(ListLayers(Emissive),
                ElementsAre("Bark_Specular_Alpha gloss_Alpha.png DiffuseUVLayer"));
    EXPECT_EQ(Surface().m_fShininessExponent, 64.0);
    EXPECT_THAT(Surface().m_vEmissive, ElementsAre(1, 0, 0));
}

TEST_F(FbxMaterials, WhatIsSwitchedOffIsLeftOutAndUncopiedTexturesStayWhereTheyAre)
{
    Bark().useSpecular = Bark().useTransmission = false;
    m_sOptions.copyTextures = false;
    // Alpha is to be separated here too, yet no transparent channel is expected: with copying off,
    // no new image is written.
    m_sOptions.textures = {.separateAlpha = true, .allowDetail = false};
    m_sOptions.transToEmissive = true;
    Assemble();

    EXPECT_THAT(Surface().m_mapTextures,
                ElementsAre(Key(EFbxChannel::Diffuse), Key(EFbxChannel::Normal)));
    // A single entry shows that the detail layer is gone. The path leads out of the scene's folder
    // to the source image.
    EXPECT_THAT(ListLayers(EFbxChannel::Diffuse), ElementsAre(StartsWith("Bark_Diffuse ../")));
    EXPECT_THAT(Surface().m_vSpecular, Each(0.0));
    EXPECT_THAT(Surface().m_vEmissive, Each(0.0));
    EXPECT_FLOAT_EQ(Surface().m_fShininessExponent, 13.6f);
    EXPECT_THAT(m_cFolder.List(), IsEmpty());
}

TEST_F(FbxMaterials, TexturesOfTheCompilerAreExpectedBesideTheScene)
{
    // The images still lie in `m_cSources`, but the scene must name them in its own folder, and
    // nothing is copied there.
    m_sTree.fromCompiler = true;
    Assemble();

    EXPECT_EQ(Surface().FindTexture(EFbxChannel::Diffuse)->m_strAbsolutePath,
              m_cFolder.Path("bark.png"));
    EXPECT_THAT(m_cFolder.List(), IsEmpty());
}

TEST(FbxMaterialOrder, OnlyWhatShowsTellsMaterialsApart)
{
    const CFbxMaterialComparator order;
    const SRawMaterial plain;
    const SRawMaterial matte = {.useSpecular = false, .useTransmission = false};

    // Names and light scalars don't show, nor does a tint without an amount, nor specular and
    // transmission values whose switches are off.
    const std::pair<SRawMaterial, SRawMaterial> alike[] = {
        {plain, {.name = "Other", .lightScalar = 3.0f, .diffuseAdjustColor = 7}},
        {matte,
         {.specular = 1,
          .transmission = 1,
          .shininess = 1.0f,
          .useSpecular = false,
          .useTransmission = false}},
        // Only the first one's amount says whether the tints count; an amount that is no number
        // tells nothing apart.
        {{.diffuseAdjustColor = 5, .diffuseAdjustAmount = 0.5f},
         {.diffuseAdjustColor = 5, .diffuseAdjustAmount = NAN}},
        {{.detailAdjustColor = 5, .detailAdjustAmount = 0.5f},
         {.detailAdjustColor = 5, .detailAdjustAmount = NAN}},
    };
    for (const auto& [a, b] : alike)
    {
        // Two materials are alike if neither comes before the other, so both directions must be
        // false.
        EXPECT_FALSE(order.Compare(a, b) || order.Compare(b, a));
    }

    // The first of each pair must come first. Diffuse outweighs ambient, a switch that is on
    // precedes one that is off, a tint counts once its amount is 1, and texture names compare by
    // case: "M" (0x4D) comes before "m" (0x6D).
    const std::pair<SRawMaterial, SRawMaterial> ordered[] = {
        {{.diffuse = 1, .ambient = 9}, {.diffuse = 2, .ambient = 1}},
        {plain, matte},
        {{.specular = 1}, plain},
        {plain, {.culling = 1}},
        {{.windLeafGroup2 = true}, plain},
        {{.detailAdjustAmount = 1.0f}, {.detailAdjustColor = 7, .detailAdjustAmount = 1.0f}},
        {{.textures = {"", "Map"}}, {.textures = {"", "map"}}},
        // A shininess that is no number decides nothing; the textures still do.
        {{.shininess = NAN, .textures = {"bark"}}, {.shininess = NAN, .textures = {"leaf"}}},
    };
    for (const auto& [a, b] : ordered)
    {
        EXPECT_TRUE(order.Compare(a, b) && !order.Compare(b, a));
    }
}
