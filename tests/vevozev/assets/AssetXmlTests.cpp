/*
 * Tests how the asset library is written to XML and read back: as a document section, as an undo
 * snapshot read over the living library, and as the raw material list for exporters. The tests
 * fill a library by hand or from XML text, pass it through a file in the temporary folder, and
 * compare the text or the resulting assets. Messages collected by the test application show
 * whether a step reported a problem. Several tests depend on which files are on disk at the moment
 * of reading, so the order of writing, loading and saving matters in them.
 */
#include "assets/MeshProcessing.h"
#include "branch/SpineNode.h"
#include "common_source/RawData.h"
#include "leaf/LeafNode.h"
#include "tests/vevozev/assets/AssetFixture.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "xml/KivBase64.h"
#include "xml/KivMasterXMLInterface.h"

#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

namespace
{

class AssetXml : public CAssetTest
{
protected:
    // Returns the text as it is on disk, so whole documents can be compared. It shares assets.xml
    // with Read, and either call overwrites what the other left there.
    std::string Save(CAssets& assets, bool copyAssets = false)
    {
        KivMasterXMLInterface xml;
        xml.New("Assets");
        assets.WriteXml(xml, copyAssets);
        EXPECT_TRUE(xml.Save(m_cFolder.Path("assets.xml"), false));
        return m_cFolder.Read("assets.xml");
    }

    void Read(CAssets& assets, const std::string& text)
    {
        KivMasterXMLInterface xml;
        // A failed assertion here leaves this helper but not the calling test.
        ASSERT_TRUE(xml.Load(m_cFolder.Write("assets.xml", text)));
        assets.ReadXml(xml);
        // The reader must end on the element it started from, or a caller that reads on would
        // continue from the wrong node.
        EXPECT_EQ(xml.GetNodeName(), "Assets");
    }

    // Reads into the library that is already filled, not a new one, which lets loaded data be
    // kept. The flag is set just for the read, so later loads count as ordinary ones.
    void Undo(const std::string& snapshot)
    {
        m_cApp.m_bApplyingUndo = true;
        Read(m_cAssets, snapshot);
        m_cApp.m_bApplyingUndo = false;
    }

    void AddOneOfEach()
    {
        // This color set and the mask below are indexed without being added, so a new model must
        // come with at least two sets and one mask.
        m_cAssets.GetColorSets()[1].LinkedAmbient = true;
        // The name holds characters that XML must escape.
        SMaterial& material = AddMaterial("Oak & <ash>");
        material.SetLayerFile(LAYER_DIFFUSE, WritePlainPicture("maps/red.tga", 0xFFFF0000));
        material.Layers[LAYER_DETAIL].Enabled = false;
        material.ForceAtlas = true;

        LoadMesh("file.obj", CubeObj(0, 3));
        SMeshAsset& embedded = LoadMesh("embedded.obj", CubeObj(10, 11));
        // Levels 0 and 2 hold the same cube while level 1 is not filled here, so the levels have
        // to keep their places when read back.
        embedded.Lods[2] = embedded.Lods[0];
        embedded.Embedded = true;

        SRoughnessMap& map = m_cAssets.GetRoughnessMaps()[m_cAssets.AddRoughnessMap("Ridges")];
        // The mask gets a file name but no image here; the map's image is loaded in the next step.
        // A reader has to load both from the file.
        map.Filename = m_cAssets.GetMasks()[0].Filename = m_cFolder.Path("maps/red.tga");
        CAssets::LoadRoughnessImage(map);
        m_cAssets.AddApexEmitter("Seeds");
    }

    // Puts both calls' materials into one document and reads that with the raw reader, so tests
    // check what an exporter receives and not the XML text.
    SRawData ExportMaterials()
    {
        KivMasterXMLInterface xml;
        xml.New("ArbolixRaw");
        m_cAssets.WriteRawMaterials(xml, false);
        m_cAssets.WriteRawMaterials(xml, true);
        EXPECT_TRUE(xml.Save(m_cFolder.Path("raw.xml"), false));
        SRawData raw;
        EXPECT_TRUE(raw.Read(m_cFolder.Path("raw.xml"))) << raw.readError;
        return raw;
    }
};

// Encodes the values' memory as it lies, so T must be plain data without pointers. Three ints are
// 12 bytes and become 16 characters.
template <typename T>
std::string Block(const std::vector<T>& values)
{
    return Base64Encode(values.data(), values.size() * sizeof(T));
}

// The counts are attribute text given apart from the data, so a test can make the two disagree.
// The extents are written with the larger corner first and do not fit the test vertices, which
// shows whether a reader takes them over.
std::string EmbeddedMesh(const std::string& element, const std::string& counts,
                         const std::string& vertices, const std::vector<int>& indices)
{
    return "<Assets><Mesh ID='0' Name='Twig'><Embedded>true</Embedded><" + element + ' ' + counts +
           "><Vertices>" + vertices + "</Vertices><Indices>" + Block(indices) +
           "</Indices><Extents>" + Block(std::vector<float>{1, 1, 1, 0, 0, 0}) + "</Extents></" +
           element + "></Mesh></Assets>";
}

} // namespace

TEST_F(AssetXml, AnotherModelReadsAndWritesTheSameSection)
{
    AddOneOfEach();
    const std::string saved = Save(m_cAssets);
    // A file below the model folder is written relative to it.
    EXPECT_THAT(saved, HasSubstr(">maps/red.tga<"));
    // The linked ambient of the second color set is written as -1 in place of a color.
    EXPECT_THAT(saved, HasSubstr("<Ambient>-1</Ambient>"));

    CTreeModel model;
    CAssets& other = model.GetAssets();
    Read(other, saved);
    // The second read must replace what the first one brought; if it added to it, the saved text
    // would differ.
    Read(other, saved);

    EXPECT_EQ(Save(other), saved);
    EXPECT_EQ(other.GetColorSets(), m_cAssets.GetColorSets());
    EXPECT_EQ(other.GetApexEmitters(), m_cAssets.GetApexEmitters());
    // The first mesh is loaded again from its OBJ file, the second comes from the data inside the
    // document.
    EXPECT_EQ(other.GetMeshes()[0].Lods[0].Vertices, m_cAssets.GetMeshes()[0].Lods[0].Vertices);
    EXPECT_EQ(other.GetMeshes()[1].Lods[2].Vertices, m_cAssets.GetMeshes()[1].Lods[2].Vertices);
    EXPECT_FALSE(other.GetMasks()[0].Image.IsEmpty());
    EXPECT_FALSE(other.GetRoughnessMaps()[0].Image.IsEmpty());
    EXPECT_TRUE(m_cApp.Messages().empty());
}

TEST_F(AssetXml, UndoRestoresOrderNamesTexturesAndEmbeddedGeometry)
{
    AddOneOfEach();
    m_cModel.SetLeafQuads(true);
    const std::string snapshot = Save(m_cAssets);
    const auto image = m_cAssets.GetRoughnessMaps()[0].Image.values;
    // Remembers the address of the vertex buffer, not its contents: the last check proves that
    // undo kept this mesh without loading it again.
    const SMeshVertex* fileVertices = m_cAssets.GetMeshes()[0].Lods[0].Vertices.data();

    // Two sets must remain after the removal for the swap, so this needs a new model with three or
    // more.
    m_cAssets.RemoveColorSet(0);
    std::swap(m_cAssets.GetColorSets()[0].Name, m_cAssets.GetColorSets()[1].Name);
    m_cAssets.AddMask("Unwanted");
    // This picture is 4 pixels wide and the one in the snapshot 2, so the width tells which
    // texture is in use after the undo.
    m_cAssets.GetMaterials()[0].SetLayerFile(LAYER_DIFFUSE,
                                             WritePicture("wide.tga", 4, std::vector(8, 0u)));
    m_cAssets.RequestTextureRefresh();
    m_cAssets.RefreshMaterialTextures();
    // The geometry changes but the file name stays the same. Undo therefore cannot go by the name
    // for an embedded mesh and must take the geometry from the snapshot.
    m_cAssets.GetMeshes()[1].Lods[0] = {.Vertices = {{}, {}, {}},
                                        .Indices = {0, 1, 2},
                                        .Quads = {0, 1, 2, 2},
                                        .Filename = m_cFolder.Path("embedded.obj")};
    Undo(snapshot);
    // The texture size is checked after this refresh, so that it belongs to the restored file.
    m_cAssets.RefreshMaterialTextures();

    EXPECT_EQ(Save(m_cAssets), snapshot);
    EXPECT_EQ(m_cAssets.GetDiffuseTextureSize(m_cAssets.GetMaterials()[0].ID).x, 2);
    // The mesh is looked up again, as undo may have rebuilt the list. Six quads of four corners
    // give 24 entries; the triangle put in above had 4.
    EXPECT_EQ(m_cAssets.GetMesh(m_cAssets.GetMeshes()[1].ID)->Lods[0].Quads.size(), 24u);
    EXPECT_EQ(m_cAssets.GetRoughnessMaps()[0].Image.values, image);
    EXPECT_EQ(m_cAssets.GetMeshes()[0].Lods[0].Vertices.data(), fileVertices);
}

TEST_F(AssetXml, UndoKeepsTheLowerLevelsWhoseFileIsUnchanged)
{
    SMeshAsset& mesh = LoadMesh("first.obj", CubeObj(0, 1));
    mesh.Lods[1].Filename = m_cFolder.Write("second.obj", CubeObj(0, 2));
    mesh.Lods[2].Filename = m_cFolder.Write("third.obj", CubeObj(0, 3));
    m_cAssets.LoadMesh(mesh);
    const std::string snapshot = Save(m_cAssets);

    // Level 2 now shares level 1's file and is loaded from it, so its name differs from the
    // snapshot while the name of level 1 does not.
    mesh.Lods[2].Filename = mesh.Lods[1].Filename;
    m_cAssets.LoadMesh(mesh, 2);
    // Damaging the file after loading exposes a needless reload: level 1 would lose its geometry
    // if undo read it again.
    m_cFolder.Write("second.obj", "damaged since");
    Undo(snapshot);

    // Level 1 still has its 6 quads as 12 triangles, which is 36 indices. Level 2 was read again
    // from third.obj, whose cube is 3 wide, not 2.
    EXPECT_EQ(m_cAssets.GetMeshes()[0].Lods[1].Indices.size(), 36u);
    EXPECT_EQ(m_cAssets.GetMeshes()[0].Lods[2].OrigScale, 3);
}

TEST(AssetUse, BarkIsMarkedForCopyingAndLeavesForTheAtlas)
{
    CModelFixture fixture;
    CAssets& assets = fixture.m_cModel.GetAssets();
    const auto addMaterial = [&](const char* name)
    {
        const int index = assets.AddMaterial(name);
        return assets.GetMaterials()[index].ID;
    };
    CGenerator& trunk = fixture.SetCount(fixture.Add("Spine", fixture.Tree()), 1);
    CGenerator& leaves = fixture.SetCount(fixture.Add("Leaf", trunk), 2);
    const int bark = addMaterial("Bark");
    const int leaf = addMaterial("Leaf");
    // Used by no generator, so it must get neither mark.
    addMaterial("Unused");
    fixture.m_cModel.OnMaterialsChanged();
    // The spine's material is expected with the Copy mark and the leaf's with the Atlas mark.
    trunk.AssignMaterial(bark, {.m_iSlot = SSpineSlot::MaterialsBranch, .m_bAllRows = true});
    leaves.AssignMaterial(leaf, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
    fixture.Compute();

    KivMasterXMLInterface xml;
    xml.New("Assets");
    assets.WriteXml(xml);
    std::vector<std::pair<bool, bool>> marks;
    xml.ForEachChild("Material",
                     [&]
                     {
                         // This steps into the child, and the call to Parent() below must step
                         // back out, or the walk over the materials would go on from the wrong
                         // node.
                         xml.FindChild("Textures");
                         marks.emplace_back(xml.ReadBoolAttribute("Copy"),
                                            xml.ReadBoolAttribute("Atlas"));
                         xml.Parent();
                     });
    EXPECT_THAT(marks, ElementsAre(Pair(true, false), Pair(false, true), Pair(false, false)));
}

TEST_F(AssetXml, ReadsOlderDocuments)
{
    // Color sets and masks with ID 0 and the color set without a name are skipped, but a material
    // with ID 0 is kept.
    Read(m_cAssets, R"(<Assets>
        <ColorSet ID="0" Name="Skipped"/><ColorSet ID="4"/><Mask ID="0" Name="Skipped"/><Other/>
        <ColorSet ID="5" Name="Old"><Ambient>77</Ambient><Transmission>-16776961</Transmission>
            <SkyInfluence>0.25</SkyInfluence></ColorSet>
        <Material ID="0" Name="Kept"><Textures><Normal>maps\n.tga</Normal></Textures></Material>
        </Assets>)");

    ASSERT_EQ(m_cAssets.GetColorSets().size(), 1u);
    const SColorSet& set = m_cAssets.GetColorSet(5);
    EXPECT_EQ(set.ActualAmbient, 77u);
    // The signed number -16776961 is the bit pattern 0xFF0000FF. The reader converts the color as
    // well: the low byte 255 arrives as 198 and the two zero bytes as 28.
    EXPECT_EQ(set.Transmission, 0xFF1C1CC6);
    // Equals 1 minus the stored SkyInfluence of 0.25.
    EXPECT_EQ(set.Contrast, 0.75f);
    EXPECT_TRUE(set.LinkedAmbient);
    EXPECT_TRUE(m_cAssets.GetMasks().empty());
    EXPECT_FALSE(m_cAssets.GetBlendBranchIntersections(0));
    // The backslash in the document becomes a slash, and the path is resolved against the model
    // folder.
    EXPECT_EQ(m_cAssets.GetMaterial(0)->Layers[LAYER_NORMAL].Filename,
              m_cFolder.Path("maps/n.tga"));

    // In this older element a vertex takes 14 floats. Index 14 is the first float of vertex 1, its
    // x position, and index 27 is its last, the second texture coordinate.
    std::vector<float> shortVertices(3 * 14);
    shortVertices[14] = 5;
    shortVertices[14 + 13] = 0.5f;
    Read(m_cAssets, EmbeddedMesh("EmbeddedData", "NumVertices='3' NumIndices='3'",
                                 Block(shortVertices), {0, 1, 2}));
    const SMeshGeometry& level = m_cAssets.GetMesh(0)->Lods[0];
    EXPECT_EQ(level.Vertices.at(1), (SMeshVertex{.Position = {5, 0, 0}, .TexCoord = {0, 0.5f}}));
    // The box follows from the vertices: x runs from 0 to 5, whatever extents the document stores.
    EXPECT_EQ(level.Extents, (KivBox{{0, 0, 0}, {5, 0, 0}}));
}

TEST_F(AssetXml, RepeatedNamesInADocumentAreRenumbered)
{
    Read(m_cAssets, R"(<Assets>
        <ColorSet ID="7" Name="Twig"/><ColorSet ID="8" Name="Twig"/><ColorSet ID="9" Name="Twig 4"/>
        <Mask ID="3" Name="Terrain"/><Mask ID="4" Name="Terrain"/>
        </Assets>)");

    const auto names = [](const AssetNames& list)
    {
        std::vector<std::string> result;
        for (const SAssetName& name : list)
        {
            result.push_back(name.m_strName);
        }
        return result;
    };
    // The first holder of a name keeps it and the next gets a number, while "Twig 4" is unique
    // already and stays.
    EXPECT_THAT(names(m_cAssets.GetColorSetNames()), ElementsAre("Twig", "Twig 1", "Twig 4"));
    // Masks are numbered apart from the color sets.
    EXPECT_THAT(names(m_cAssets.GetMaskNames()), ElementsAre("Terrain", "Terrain 1"));
}

TEST_F(AssetXml, DamagedEmbeddedDataIsLeftOutSilently)
{
    const std::string vertices = Block(std::vector<SMeshVertex>(3));
    const std::string counts = "NumVertices='3' NumIndices='3'";
    // The cases in turn: an index equal to the vertex count, a negative index, two indices that
    // make no whole triangle, a vertex count far beyond the data, and a character outside the
    // Base64 alphabet.
    for (const std::string& text : {
             EmbeddedMesh("EmbeddedData_v6", counts, vertices, {0, 1, 3}),
             EmbeddedMesh("EmbeddedData_v6", counts, vertices, {0, 1, -1}),
             EmbeddedMesh("EmbeddedData_v6", "NumVertices='3' NumIndices='2'", vertices, {0, 1}),
             EmbeddedMesh("EmbeddedData_v6", "NumVertices='2000000000' NumIndices='3'", vertices,
                          {0, 1, 2}),
             EmbeddedMesh("EmbeddedData", counts, "?" + vertices, {0, 1, 2}),
         })
    {
        Read(m_cAssets, text);
        // The mesh itself is still read, so it can be looked up; just its geometry is missing.
        EXPECT_TRUE(m_cAssets.GetMesh(0)->Lods[0].Vertices.empty()) << text;
        EXPECT_THAT(m_cApp.TakeMessages(), IsEmpty()) << text;
    }
}

TEST_F(AssetXml, SavingWithAssetsKeepsDifferentFilesApart)
{
    SMaterial& material = AddMaterial("Bark");
    // Layers 0 and 1 have the same file name but different contents, layer 2 repeats the file of
    // layer 1, and layer 3 names a file that does not exist.
    material.SetLayerFile(0, m_cFolder.Write("oak/bark.png", "oak"));
    material.SetLayerFile(1, m_cFolder.Write("ash/bark.png", "ash"));
    material.SetLayerFile(2, m_cFolder.Path("ash/bark.png"));
    material.SetLayerFile(3, m_cFolder.Path("lost/bark.png"));
    LoadMesh("meshes/cube.obj", CubeObj(0, 1)).Embedded = true;

    const std::string saved = Save(m_cAssets, true);

    // The two different pictures get separate copies. The embedded mesh gets none: its OBJ file is
    // listed just where it was written.
    EXPECT_THAT(m_cFolder.List(), ElementsAre("ash/bark.png", "assets.xml", "bark.png",
                                              "bark_1.png", "meshes/cube.obj", "oak/bark.png"));
    EXPECT_EQ(m_cFolder.Read("bark_1.png"), "ash");
    // The layer is redirected to the copy, which it shares with layer 1.
    EXPECT_EQ(material.Layers[2].Filename, m_cFolder.Path("bark_1.png"));
    // The missing file keeps its path and is reported in a message.
    EXPECT_THAT(saved, HasSubstr(">lost/bark.png<"));
    EXPECT_THAT(m_cApp.Messages(), ElementsAre(HasSubstr(m_cFolder.Path("lost/bark.png"))));
    // Saving again finds the copies in place and must neither number new ones nor change the text.
    EXPECT_EQ(Save(m_cAssets, true), saved);
}

TEST_F(AssetXml, SavingWithAssetsComparesFilesWithoutHoldingThemWhole)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers reserve more address space than the limit allows";
#endif
    // Two assets and the same files already beside the document, 256 MB each; the second asset is
    // reached through a link.
    const std::string source = m_cFolder.Write("oak/bark.png", "");
    const std::string copied = m_cFolder.Write("bark.png", "");
    const std::string linkedCopy = m_cFolder.Write("linked.png", "");
    for (const std::string& path : {source, copied, linkedCopy})
    {
        // Growing an empty file this way fills it with zeros without writing 256 MB, and files of
        // equal length then compare equal.
        ASSERT_EQ(truncate(path.c_str(), off_t{256} << 20), 0);
    }
    std::filesystem::create_symlink(source, m_cFolder.Path("oak/linked.png"));
    SMaterial& material = AddMaterial("Bark");
    material.SetLayerFile(0, source);
    material.SetLayerFile(1, m_cFolder.Path("oak/linked.png"));

    // Runs in the child process of the exit test below, so the lowered memory limit ends with that
    // process and does not reach other tests. It has to leave through std::exit to hand back the
    // result.
    const auto saveWithLittleMemory = [&]
    {
        // The address space in use now, and 64 MB more: no file fits.
        long pages = 0;
        // The first number in statm is the program's total size in pages, hence the multiplication
        // by the page size.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = rlim_t(pages) * sysconf(_SC_PAGESIZE) + (64 << 20);
        const rlimit space = {.rlim_cur = limit, .rlim_max = limit};
        setrlimit(RLIMIT_AS, &space);
        Save(m_cAssets, true);
        // Both layers must now point at the files already beside the document. Had the comparison
        // failed, a numbered copy or a message would show it.
        std::exit(m_cApp.Messages().empty() && material.Layers[0].Filename == copied &&
                          material.Layers[1].Filename == linkedCopy
                      ? 0
                      : 1);
    };
    EXPECT_EXIT(saveWithLittleMemory(), testing::ExitedWithCode(0), "");
}

TEST_F(AssetXml, TheExportersReadTheMaterialsAsWritten)
{
    SColorSet& set = m_cAssets.GetColorSets()[0];
    // The values are listed in the order of the struct's members, and the four colors differ so
    // that a mix-up shows below.
    set = {set.Name, set.ID,     0xFF010203, 1.25f, 2.5f,       0xFF040506, true,   0.125f,
           false,    0xFF070809, 64,         true,  0xFF0A0B0C, 0.375f,     0.625f, CULL_FRONT};
    const int id = m_cAssets.AddMaterialFromTexture(WritePlainPicture("oak.tga", 0), set.ID, true);
    m_cAssets.RefreshMaterialTextures();
    SMaterial& material = *m_cAssets.GetMaterial(id);
    // The material has no detail layer, and the last check expects this file to be absent from the
    // export.
    material.SetLayerFile(LAYER_DETAIL_NORMAL, "/needs/a/detail.tga");
    // The text holds quote marks and a two-byte UTF-8 character, which must survive the trip
    // through XML.
    material.UserData = "say \"\xC3\xA9\"";
    material.InvertGreenChannel = material.UseColorAdjustment = true;
    material.BlendWeight = 3;
    material.ColorAdjustment = 0xFF112233;
    material.ColorAdjustmentAmountDetail = 0.5f;

    // The two flag pairs give separate indices for this material, while ID 0 gives the same index
    // for either pair.
    EXPECT_EQ(m_cAssets.GetMaterialVariantIndex(id, false, true), 1);
    EXPECT_EQ(m_cAssets.GetMaterialVariantIndex(id, true, false), 2);
    EXPECT_EQ(m_cAssets.GetMaterialVariantIndex(0, false, true), 3);
    EXPECT_EQ(m_cAssets.GetMaterialVariantIndex(0, false, false), 3);
    const SRawData raw = ExportMaterials();

    ASSERT_EQ(raw.materials.size(), 4u); // The reader adds one of its own.
    EXPECT_EQ(raw.materials[0].name, "Default");
    EXPECT_EQ(raw.materials[0].lightScalar, 1.3f);
    EXPECT_TRUE(raw.materials[1].windLeafGroup2 && !raw.materials[1].useBranchSeamBlending);
    const SRawMaterial& read = raw.materials[2];
    EXPECT_EQ(std::tuple(read.name, read.userData, read.culling),
              std::tuple("oak", material.UserData, 2));
    // The specular color is exported although its switch is off. The last color is the detail
    // adjustment, which was not set here.
    EXPECT_THAT(
        (std::array{read.diffuse, read.ambient, read.specular, read.transmission,
                    read.diffuseAdjustColor, read.detailAdjustColor}),
        ElementsAre(0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF112233, 0xFF808080));
    // Shininess is rescaled on the way: 64 arrives as 0.5.
    EXPECT_THAT((std::array{read.shininess, read.lightScalar, read.alphaScalar, read.contrast,
                            read.viewDependence, read.shadowLightness, read.branchBlendWeight,
                            read.diffuseAdjustAmount, read.detailAdjustAmount}),
                ElementsAre(0.5f, 1.25f, 2.5f, 0.125f, 0.375f, 0.625f, 3, 0, 0.5f));
    EXPECT_THAT((std::array{read.useSpecular, read.useTransmission, read.useBranchSeamBlending,
                            read.windLeafGroup2, read.flipNormalGreen, read.opaque}),
                ElementsAre(false, true, true, false, true, true));
    EXPECT_THAT(read.textures, ElementsAre(m_cFolder.Path("oak.tga"), "", "", "", ""));
}

TEST_F(AssetXml, BakedMaterialsPointAtTheAtlas)
{
    SMaterial& material = AddMaterial("Bark");
    for (int layer = 0; layer < NUM_TEXTURE_LAYERS; ++layer)
    {
        // With the same file in each layer, the paths below show which layers were redirected to
        // the atlas.
        material.SetLayerFile(layer, "/own.png");
    }
    // A disabled layer must stay empty in both exports, even with an atlas.
    material.Layers[LAYER_SPECULAR].Enabled = false;
    // The result is not needed; the call asks for the variant ahead of the export.
    m_cAssets.GetMaterialVariantIndex(material.ID, false, true);

    // With both flags of the entry off, the first two textures come from the atlas and the last
    // two keep their own file.
    m_cAssets.GetExportAtlas() = {"/atlas", {{material.ID, {}}}};
    EXPECT_THAT(ExportMaterials().materials.at(0).textures,
                ElementsAre("/atlas.tga", "/atlas_Normal.tga", "", "/own.png", "/own.png"));

    // With both flags set, the last two textures disappear and seam blending is off.
    m_cAssets.GetExportAtlas().m_mapMaterials[material.ID] = {true, true};
    const SRawMaterial baked = ExportMaterials().materials.at(0);
    EXPECT_THAT(baked.textures, ElementsAre("/atlas.tga", "/atlas_Normal.tga", "", "", ""));
    EXPECT_FALSE(baked.useBranchSeamBlending);
}
