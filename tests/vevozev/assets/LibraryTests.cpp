/*
 * Checks the asset library: unique names, colour sets, emitters, materials with their textures,
 * and meshes gathered from skins. The fixture supplies a library, an application that records
 * messages and undo steps, and a folder for files. Changes to texture files or layers take effect
 * in RefreshMaterialTextures, so the tests change something first, refresh, and then look at the
 * result. Colour sets are removed by index but looked up by id, and the two must not be mixed.
 */
#include "nodes/Skin.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/assets/AssetFixture.h"

using testing::ElementsAre;

namespace
{

using Library = CAssetTest;

// A right triangle in the plane z = 0 with legs of the given size. Corner 0 is not set and keeps
// the position it is created with, which the tests take to be the origin.
CSkin MakeTriangleSkin(float size)
{
    CSkin skin;
    skin.ReserveVertices(3);
    skin.GetVertex(1).m_vPosition = {size, 0, 0};
    skin.GetVertex(2).m_vPosition = {0, size, 0};
    skin.AddTriangle(0, 1, 2);
    return skin;
}

} // namespace

// The new number is one above the highest that the taken names hold for the same stem, so gaps are
// not filled. A taken number also moves a name that is itself free: "Bark 2" becomes "Bark 8"
// beside "Bark 7". "Barkless 3" has another stem, and the bare "Bark" does not affect a name that
// has a number. With "Bark x" the count starts over at 1. The last case goes beyond 2147483647,
// the end of a 32-bit int.
TEST(AssetNames, AreRenumberedOnlyWhenTaken)
{
    const struct
    {
        std::string name;
        AssetNames taken;
        std::string expected;
    } cases[] = {
        {"Leaves", {{"Leaves"}}, "Leaves 1"},
        {"Leaves", {{"Leaves"}, {"Leaves 4"}, {"Bark 9"}}, "Leaves 5"},
        {"Bark 1", {{"Bark 1"}}, "Bark 2"},
        {"Leaves 3", {{"Leaves 3"}, {"Leaves 2"}}, "Leaves 4"},
        {"Bark 2", {{"Bark 7"}}, "Bark 8"},
        {"Bark 2", {{"Bark"}, {"Barkless 3"}, {"Bark "}}, "Bark 2"},
        {"Bark 2", {{"Bark x"}}, "Bark 1"},
        {"Twig", {{"Twig"}, {"Twig"}, {"Twig 1"}}, "Twig 2"},
        {"A 2147483647", {{"A 2147483647"}, {"A 2147483648"}}, "A 2147483649"},
    };
    for (const auto& [name, taken, expected] : cases)
    {
        EXPECT_EQ(MakeUniqueAssetName(name, taken), expected);
    }
}

TEST_F(Library, AddsRenamesAndSkipsIdsInUse)
{
    // A reference to the library's own list, so it shows each later change.
    std::vector<SColorSet>& sets = m_cAssets.GetColorSets();
    ASSERT_EQ(sets.size(), 3u);
    const int last = sets[2].ID;
    // An id that is not in use yet adds a set under that id, at index 3.
    m_cAssets.AddColorSet("From a file", last + 1);

    // Without an id the set gets the next free one. last + 1 is taken by the set above, so it is
    // last + 2. The return value is the index in the list, not the id.
    ASSERT_EQ(m_cAssets.AddColorSet("Leaves"), 4);
    EXPECT_EQ(sets[4].ID, last + 2);
    EXPECT_EQ(sets[4].Name, "Leaves 1");

    // A rename takes the numbering even when nobody holds the typed name.
    EXPECT_EQ(m_cAssets.AddColorSet("Leaves 5", last + 2), 4);
    // The set's own old name counts as well: it is "Leaves 1" at this moment, so the next number
    // is 2 and the typed 5 is lost.
    EXPECT_EQ(sets[4].Name, "Leaves 2");
    m_cAssets.AddColorSet("Bark", last + 2);
    EXPECT_EQ(sets[4].Name, "Bark 1");
    m_cAssets.AddColorSet("Bark 2", last + 1);
    EXPECT_EQ(sets[3].Name, "Bark 2");
    m_cAssets.AddColorSet("Fronds 9", sets[2].ID);
    EXPECT_EQ(sets[2].Name, "Fronds 9");
    // Three sets at the start and two added: the calls with an id in use renamed and added
    // nothing.
    EXPECT_EQ(sets.size(), 5u);
}

TEST_F(Library, RemovesAnEmitterByIndexAndIgnoresOneBeyondTheList)
{
    m_cAssets.AddApexEmitter("Seeds");
    m_cAssets.AddApexEmitter("Pollen");
    // Two emitters have the indices 0 and 1, so 2 is just past the end.
    m_cAssets.RemoveApexEmitter(2);
    m_cAssets.RemoveApexEmitter(0);
    ASSERT_EQ(m_cAssets.GetApexEmitters().size(), 1u);
    EXPECT_EQ(m_cAssets.GetApexEmitters()[0].Name, "Pollen");
}

TEST_F(Library, RemovingAColorSetFreesItsMaterialsAndKeepsLookupsRight)
{
    // A copy of names and ids taken before the removals, so that the removed set can still be
    // asked for by its id.
    const AssetNames sets = m_cAssets.GetColorSetNames();
    const int material = AddMaterial("Oak").ID;
    m_cAssets.SetMaterialColorSet(material, sets[0].m_iId);
    EXPECT_EQ(m_cApp.m_vUndoSteps.back().m_strLabel, "dropped color set");
    EXPECT_FALSE(m_cAssets.AreBackFacesVisible(material));
    EXPECT_TRUE(m_cAssets.IsColorSetInUse(sets[0].m_iId));
    EXPECT_FALSE(m_cAssets.IsColorSetInUse(sets[1].m_iId));

    // Index 3 lies beyond the three sets and must change nothing. Removing index 0 then moves the
    // others down by one.
    m_cAssets.RemoveColorSet(3);
    m_cAssets.RemoveColorSet(0);

    EXPECT_EQ(m_cAssets.GetMaterial(material)->ColorID, 0);
    EXPECT_TRUE(m_cAssets.AreBackFacesVisible(material));
    // The id of a removed set finds "None", while the third set is still found by its id although
    // its index is now 1.
    EXPECT_EQ(m_cAssets.GetColorSet(sets[0].m_iId).Name, "None");
    EXPECT_EQ(m_cAssets.GetColorSet(sets[2].m_iId).Name, "Fronds");
}

TEST_F(Library, MakesAMaterialOfATextureAndItsCompanions)
{
    // Both spellings of the specular map exist, and the shorter one has to win. There is no plain
    // normal map: "oak_Detail_Normal" must not be taken for one. The dot in the folder's name must
    // not be mistaken for the start of the ending.
    for (const char* name : {"oak_Spec", "oak_Specular", "oak_Detail_Normal"})
    {
        WritePlainPicture(std::string("v1.2/") + name + ".tga", 0);
    }
    const std::string path = WritePicture("v1.2/oak.tga", 4, std::vector(8, 0u));
    // Takes the name "oak", so that the material made next from the same picture becomes "oak 1".
    m_cAssets.AddMaterialFromTexture(path, -1, true);
    const int id = m_cAssets.AddMaterialFromTexture(path, 7, false);
    const SMaterial& material = *m_cAssets.GetMaterial(id);

    EXPECT_EQ(material.Name, "oak 1");
    EXPECT_EQ(material.ColorID, 7);
    EXPECT_FALSE(material.Layers[LAYER_NORMAL].HasFile());
    EXPECT_EQ(material.Layers[LAYER_SPECULAR].Filename, m_cFolder.Path("v1.2/oak_Spec.tga"));
    EXPECT_FALSE(material.Layers[LAYER_SPECULAR].Enabled);

    // Until the textures are refreshed the size is a stand-by of 128 by 128. Afterwards it is the
    // picture's own: 8 pixels in rows of 4 make 4 by 2.
    EXPECT_EQ(m_cAssets.GetDiffuseTextureSize(id), KivVector2(128, 128));
    m_cAssets.RefreshMaterialTextures();
    EXPECT_EQ(m_cAssets.GetDiffuseTextureSize(id), KivVector2(4, 2));
    EXPECT_TRUE(m_cAssets.HasDetailTexture(id));

    EXPECT_EQ(m_cAssets.AddMaterialFromTexture("\xC3\xA9.png", -1, true), -1);
    EXPECT_TRUE(m_cApp.Printed("contains invalid characters"));
    // The blank and the tilde are the first and the last printable ASCII characters and pass; the
    // codes next to that range on either side do not. An empty name is valid too.
    for (const auto& [name, valid] : {std::pair{"tab\t.png", false},
                                      {"rubout\x7F.png", false},
                                      {"\x80.png", false},
                                      {"with blanks ~.png", true},
                                      {"", true}})
    {
        EXPECT_EQ(IsValidAssetFilename(name), valid) << name;
    }

    // Without its shorter name the longer one of the specular map is taken.
    WritePlainPicture("elm_Specular.tga", 0);
    const std::string elm = WritePlainPicture("elm.tga", 0);
    EXPECT_EQ(m_cAssets.GetMaterial(m_cAssets.AddMaterialFromTexture(elm, -1, true))
                  ->Layers[LAYER_SPECULAR]
                  .Filename,
              m_cFolder.Path("elm_Specular.tga"));
}

TEST_F(Library, LoadsAMissingTextureAgainOnlyWhenAsked)
{
    const std::string path = m_cFolder.Path("late.tga");
    const int id = m_cAssets.AddMaterialFromTexture(path, -1, true);
    m_cAssets.RefreshMaterialTextures();
    EXPECT_TRUE(m_cApp.Printed(path));

    WritePlainPicture("late.tga", 0);
    // The failed load is remembered. A general request does not try the file again, so the size
    // stays at 128 although the picture now exists; only ReloadTextureFile with its path makes the
    // next refresh read it.
    m_cAssets.RequestTextureRefresh();
    m_cAssets.RefreshMaterialTextures();
    EXPECT_EQ(m_cAssets.GetDiffuseTextureSize(id).x, 128);

    m_cAssets.ReloadTextureFile(path);
    m_cAssets.RefreshMaterialTextures();
    EXPECT_EQ(m_cAssets.GetDiffuseTextureSize(id).x, 2);
}

TEST_F(Library, SwitchesOnlyTheGroupsThatHaveASubstance)
{
    SMaterial& material = AddMaterial("Wood");
    material.SetLayerFile(LAYER_DIFFUSE, m_cFolder.Path("wood.png"));
    // Only this layer has a .sbsar file of the same stem beside it, so the diffuse layer has to
    // keep its picture.
    material.SetLayerFile(LAYER_DETAIL, WritePlainPicture("moss.TGA", 0xFF00FF00));
    const std::string substance = m_cFolder.Write("moss.sbsar", "");
    m_cAssets.RequestTextureRefresh();
    m_cAssets.RefreshMaterialTextures();
    ASSERT_TRUE(material.Layers[LAYER_DETAIL].Texture.IsValid());

    // A null pointer switches all materials; the call with &elm below switches just that one.
    m_cAssets.SwitchToSubstances(nullptr);

    EXPECT_EQ(material.Layers[LAYER_DIFFUSE].Filename, m_cFolder.Path("wood.png"));
    EXPECT_EQ(material.Layers[LAYER_DETAIL].Filename, substance);
    EXPECT_FALSE(material.Layers[LAYER_NORMAL].SubstanceDirty);
    // The detail normal map belongs to the same group as the detail layer and becomes dirty with
    // it, while the normal map of the untouched group does not.
    EXPECT_TRUE(material.Layers[LAYER_DETAIL_NORMAL].SubstanceDirty);
    EXPECT_TRUE(m_cAssets.IsTexturesChanged());

    // The picture of the old file is not drawn under the new name.
    m_cAssets.RefreshMaterialTextures();
    EXPECT_TRUE(m_cApp.Printed(substance));
    EXPECT_FALSE(material.Layers[LAYER_DETAIL].Texture.IsValid());

    // A layer that already names a substance, in any case, stays, so a second switch changes
    // nothing.
    SMaterial& pine = AddMaterial("Pine");
    m_cFolder.Write("pine.sbsar", "");
    pine.SetLayerFile(LAYER_DIFFUSE, m_cFolder.Write("pine.SBSAR", ""));
    m_cAssets.RefreshMaterialTextures();
    m_cAssets.SwitchToSubstances(nullptr);
    EXPECT_EQ(pine.Layers[LAYER_DIFFUSE].Filename, m_cFolder.Path("pine.SBSAR"));
    EXPECT_FALSE(m_cAssets.IsTexturesChanged());

    // As for the companion maps, the whole path is cut at its last dot, even one in a folder.
    SMaterial& elm = AddMaterial("Elm");
    elm.SetLayerFile(LAYER_DIFFUSE, m_cFolder.Write("v1.2/elm", ""));
    const std::string sibling = m_cFolder.Write("v1.sbsar", "");
    m_cAssets.SwitchToSubstances(&elm);
    // The only dot in "v1.2/elm" is the folder's, so the part before it is "v1" and the substance
    // found is "v1.sbsar" next to the folder.
    EXPECT_EQ(elm.Layers[LAYER_DIFFUSE].Filename, sibling);
}

TEST_F(Library, GathersACollectionAboutItsPivotAndFitsItToUnitSize)
{
    SMeshAsset& mesh = LoadMesh("cube.obj", CubeObj(0, 1));
    m_cAssets.SetMeshCollection(mesh, true);
    mesh.PivotStyle = PIVOT_STYLE_FIRST;
    CSkin skin = MakeTriangleSkin(2);
    skin.SetAnchor({0, 0, 10}, true);
    m_cAssets.AppendToCollectionMesh(&skin, mesh.ID, {9, 9, 9}, ERenderPass::Fronds);
    m_cAssets.AppendToCollectionMesh(&skin, mesh.ID, {0, 0, 10}, ERenderPass::Branches);
    // The triangle's legs are 2 long, and this largest extent becomes the scale.
    EXPECT_EQ(m_cAssets.GetMesh(mesh.ID)->Lods[0].OrigScale, 2);

    // A quarter turn about x, and a lift.
    const KivMatrix4 placement(KivMatrix3({1, 0, 0}, {0, 0, 1}, {0, -1, 0}), {0, 0, 16});
    const CSkin forceSkin = MakeTriangleSkin(2);
    m_cAssets.AppendToCollectionMesh(&forceSkin, mesh.ID, {}, ERenderPass::Meshes, &placement);

    const SMeshGeometry& level = m_cAssets.GetMesh(mesh.ID)->Lods[0];
    EXPECT_THAT(level.Indices, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_EQ(level.OrigScale, 8);
    EXPECT_EQ(level.Extents, (KivBox{{0, 0, 0}, {0.25f, 0.25f, 1}}));
    EXPECT_TRUE(IsNear(level.Vertices[1].Position, {0.25f, 0, 0}));
    EXPECT_TRUE(IsNear(level.Vertices[5].Position, {0, 0, 1}));
    EXPECT_TRUE(IsNear(level.Vertices[5].Normal, {0, -1, 0}));
    EXPECT_TRUE(IsNear(level.Vertices[5].Tangent, {0, 0, 1}));
    EXPECT_EQ(level.Radii.size(), 6u);

    m_cAssets.SetMeshCollection(mesh, false);
    // When the mesh stops being a collection its own cube is back: 12 triangles with 36 indices.
    EXPECT_EQ(level.Indices.size(), 36u);
}

TEST_F(Library, WorkersMayAppendAndThenReadAtOnce)
{
    m_cModel.SetLeafQuads(true);
    SMeshAsset& mesh = AddMesh("Crown");
    m_cAssets.SetMeshCollection(mesh, true);
    const CSkin skin = MakeTriangleSkin(4);

    constexpr size_t count = 4000;
    // Counted atomically by the threads and compared once they are done, so a single incomplete
    // read makes the total too small.
    std::atomic<size_t> completeReads = 0;
#pragma omp parallel num_threads(8)
    {
#pragma omp for
        // All threads wait at the end of this loop before one enters the next, so no read overlaps
        // an append. The skins are equal, so the order in which they arrive does not matter.
        for (size_t i = 0; i < count; ++i)
        {
            m_cAssets.AppendToCollectionMesh(&skin, mesh.ID, {}, ERenderPass::LeafMeshes1);
        }
#pragma omp for
        for (size_t i = 0; i < count; ++i)
        {
            // The first reads come from several threads at once, and each must see the finished
            // mesh. A leg of 4 divided by the scale of 4 gives the 1 that is compared below.
            const SMeshGeometry& level = m_cAssets.GetMesh(mesh.ID)->Lods[0];
            completeReads += level.Radii.size() == 3 * count && level.Quads.size() == 4 * count &&
                             level.Vertices[3 * i + 1].Position.x == 1.0f;
        }
    }
    EXPECT_EQ(completeReads, count);

    m_cAssets.ResetCollectionMeshes({mesh.ID});
    EXPECT_TRUE(m_cAssets.GetMesh(mesh.ID)->Lods[0].Vertices.empty());
}
