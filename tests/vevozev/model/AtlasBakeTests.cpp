/*
 * Checks that textures are baked into an atlas through OpenGL and that exports use the result. The
 * first tests place one sheet by hand in the lower half of the atlas, bake it and read single
 * pixels back from the written pictures; the later ones export whole trees and look at the files.
 * The order is fixed: load the layers, place the sheet, bake, read. The settings are shared by the
 * whole process, so the fixture sets them up and resets them around each test.
 */
#include "assets/Assets.h"
#include "document/RawFile.h"
#include "gl/Gl.h"
#include "gl/KivImage.h"
#include "model/UnwrapMap.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/model/DrawingFixture.h"
#include "tests/vevozev/nodes/SkinShapes.h"
#include "tests/vevozev/support/StickNode.h"

#include <cstring>
#include <gmock/gmock.h>
#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

// Texels and atlas pixels are 0xAARRGGBB.
constexpr uint32_t c_uiRed = 0xffff0000;
constexpr uint32_t c_uiGreen = 0xff00ff00;
constexpr uint32_t c_uiBlue = 0xff0000ff;
// White with an alpha of 0: as a colour it shows that alpha reaches the atlas, and as a detail it
// lets the colour beneath show through.
constexpr uint32_t c_uiClearWhite = 0x00ffffff;

class AtlasBake : public CDrawingTest
{
protected:
    AtlasBake()
    {
        Settings().TextureSize = 256;
        Assets().AddMaterial("Baked");
    }
    // The settings outlive the fixture, so without the reset the size and paths set here would
    // leak into the next test.
    ~AtlasBake() override { Settings() = {}; }

    static SUnwrapSettings& Settings() { return SUnwrapSettings::Get(); }
    CAssets& Assets() { return m_cModel.GetAssets(); }
    // This is the material added last, so a test that adds another one would get that instead.
    SMaterial& Material() { return Assets().GetMaterials().back(); }

    /// Four plain quarters: the lower two from the left, then the upper two.
    void SetLayer(int layer, const std::array<uint32_t, 4>& quarters)
    {
        constexpr int side = 16;
        // The braces make a string of single bytes, which keeps the zeros that a plain C string
        // would end at.
        std::string bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, side, 0, side, 0, 32, 8};
        for (int i = 0; i < side * side; ++i)
        {
            // Row and column are halved into a quarter number. Pixel 200 is in row 12 and column
            // 8, so it gives 12 / 8 * 2 + 8 / 8 = 3, the upper right quarter.
            const uint32_t& texel = quarters[i / side / (side / 2) * 2 + i % side / (side / 2)];
            // On a little-endian machine 0xAARRGGBB is stored as blue, green, red and alpha, the
            // order a TGA file uses.
            bytes.append(reinterpret_cast<const char*>(&texel), sizeof(texel));
        }
        Material().Layers[layer].Texture.Load(
            m_cTextures.Write(std::to_string(layer) + ".tga", bytes));
    }

    /// One region for `m_cSheet`, in the lower half of the atlas.
    void PlaceSheet(bool rotated, bool bakeGeometry)
    {
        for (SSkinVertex& vertex : m_cSheet.GetVertices())
        {
            // The coordinates equal the position, so each quarter of the texture lies on the same
            // quarter of the sheet.
            vertex.m_vTexcoord = {vertex.m_vPosition.x, vertex.m_vPosition.y};
        }
        // Has to come before the remapping below, which replaces the live coordinates with places
        // in the atlas; the bake still needs to know where in the texture to read.
        m_cSheet.SaveTexCoords();

        const SUnwrapKey key{.m_pObject = &Root(), .m_iMaterial = Material().ID};
        AddUnwrapRegion(EUnwrapMode::PerPart, m_cRegions, key.m_pObject, m_cSheet, 0,
                        key.m_iMaterial, {.m_fOffset = 0.0f}, bakeGeometry);
        // The size matches the 16 by 16 pictures made by `SetLayer`.
        m_cRegions.LayOut(Settings(), [](int) { return SUnwrapMaterial{{16.0f, 16.0f}}; });

        // Overwrites what the layout chose, so that the tests know where to read. The remapping
        // has to follow, as it uses the final place and rotation.
        SUnwrapRegion& region = m_cRegions.GetUnwrapRegion(key);
        region.m_vPosition = {0.0f, 0.0f};
        region.m_vSize = {1.0f, 0.5f};
        region.m_bRotated = rotated;
        RemapTexCoordsToRegion(EUnwrapMode::PerPart, m_cRegions, key.m_pObject, m_cSheet, 0,
                               key.m_iMaterial);
    }

    uint32_t ReadAtlas(const std::string& name, float u, float v) const
    {
        KivImage image;
        uint32_t pixel = 0;
        // A picture that is missing or has no alpha gives 0, the same as an unpainted pixel, so an
        // expected 0 alone does not prove that the file exists. Both u and v must stay below 1: at
        // 1 the pixel would lie just past the edge.
        if (image.Load(m_cOutput.Path(name)) && image.HasAlpha())
        {
            std::memcpy(&pixel,
                        image.GetPixel(static_cast<int>(u * image.GetWidth()),
                                       static_cast<int>(v * image.GetHeight())),
                        sizeof(pixel));
        }
        return pixel;
    }

    /// The middles of the sheet's quarters, in the order of `SetLayer`.
    std::array<uint32_t, 4> BakeQuarters()
    {
        const std::string name = "Atlas.tga";
        Assets().GetExportAtlas().m_strBasePath = m_cOutput.Path("Atlas");
        EXPECT_TRUE(BakeUnwrapTextures(m_cRegions, Assets()));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The region is 1 wide and 0.5 high, so its quarters have their middles at 0.25 and 0.75
        // across and at 0.125 and 0.375 up. In an atlas of 256 pixels, the last is pixel (192,
        // 96).
        return {ReadAtlas(name, 0.25f, 0.125f), ReadAtlas(name, 0.75f, 0.125f),
                ReadAtlas(name, 0.25f, 0.375f), ReadAtlas(name, 0.75f, 0.375f)};
    }

    CTempFolder m_cTextures;
    CTempFolder m_cOutput;
    CSkin m_cSheet = MakeSheet(1);
    CUnwrapMap m_cRegions;
};

TEST_F(AtlasBake, ARotatedRegionGetsItsTexelsAndTheViewportIsLeftAlone)
{
    SetLayer(LAYER_DIFFUSE, {c_uiRed, c_uiGreen, c_uiBlue, c_uiClearWhite});
    SetLayer(LAYER_SPECULAR, {c_uiBlue, c_uiBlue, c_uiBlue, c_uiRed});
    PlaceSheet(true, false);
    // Wipes the window's picture before the bake, so that the pixels counted at the end can only
    // come from the bake.
    m_cGl.Clear();

    // Rotation swaps the two axes: the lower right and upper left quarters change places, while
    // the other two stay on the diagonal.
    EXPECT_THAT(BakeQuarters(), ElementsAre(c_uiRed, c_uiBlue, c_uiGreen, c_uiClearWhite));
    EXPECT_EQ(ReadAtlas("Atlas_Specular.tga", 0.75f, 0.375f), c_uiRed);
    // A height of 0.75 is above the region, which ends at 0.5, so nothing was painted there.
    EXPECT_EQ(ReadAtlas("Atlas_Specular.tga", 0.5f, 0.75f), 0u);
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Atlas.tga", "Atlas_Specular.tga"));

    // The bake must leave the window untouched and the depth test on, since normal drawing
    // continues with the same context.
    EXPECT_EQ(m_cGl.CountDrawnPixels(), 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(AtlasBake, APictureThatCannotBeWrittenIsNamedAndTheOtherPassesStillGoOut)
{
    SetLayer(LAYER_DIFFUSE, {c_uiRed, c_uiGreen, c_uiBlue, c_uiClearWhite});
    SetLayer(LAYER_SPECULAR, {c_uiBlue, c_uiBlue, c_uiBlue, c_uiRed});
    PlaceSheet(false, false);
    // A folder where the colour atlas would go.
    m_cOutput.Write("Atlas.tga/kept", "");
    Assets().GetExportAtlas().m_strBasePath = m_cOutput.Path("Atlas");

    EXPECT_FALSE(BakeUnwrapTextures(m_cRegions, Assets()));
    EXPECT_THAT(m_cApp.TakeMessages(), testing::Contains(HasSubstr(m_cOutput.Path("Atlas.tga") +
                                                                   "] could not be written")));
    // The failure of the colour picture makes the whole bake return false, but it does not stop
    // the specular one from being written.
    EXPECT_EQ(ReadAtlas("Atlas_Specular.tga", 0.75f, 0.375f), c_uiRed);
}

TEST_F(AtlasBake, TrianglesTakeTheirDetailTheirParentAndTheirShade)
{
    SetLayer(LAYER_DIFFUSE, {c_uiRed, c_uiGreen, c_uiRed, c_uiRed});
    // Only the upper right quarter of the detail is opaque, so blue replaces the red there and the
    // other three keep their colour.
    SetLayer(LAYER_DETAIL, {c_uiClearWhite, c_uiClearWhite, c_uiClearWhite, c_uiBlue});
    PlaceSheet(false, true);
    for (SSkinVertex& vertex : m_cSheet.GetVertices())
    {
        vertex.m_vDetailTexcoord = {vertex.m_vPosition.x, vertex.m_vPosition.y};
    }
    EXPECT_THAT(BakeQuarters(), ElementsAre(c_uiRed, c_uiGreen, c_uiRed, c_uiBlue));

    for (SSkinVertex& vertex : m_cSheet.GetVertices())
    {
        // All corners point at the lower right quarter of the parent's texture, which is green. A
        // third component of 0 gives the parent full weight, so the sheet's own colours vanish.
        vertex.m_vBranchBlendTexcoord = {0.75f, 0.25f, 0.0f};
        vertex.m_vBranchBlendDetailTexcoord = {0.75f, 0.75f};
    }
    for (SSkinVertexExtra& extra : m_cSheet.GetExtras())
    {
        extra.m_sOcclusion.m_fVisibility = 0.2f;
    }
    // Visibility darkens the colour but not the alpha: 255 * 0.2 = 51, which is 0x33. The sheet's
    // own blue detail still lies on top in the last quarter.
    EXPECT_THAT(BakeQuarters(), ElementsAre(0xff003300, 0xff003300, 0xff003300, 0xff000033));

    Settings().UseAO = false;
    // Without occlusion the green is back at full strength, while the blend with the parent stays.
    EXPECT_EQ(BakeQuarters()[0], c_uiGreen);
}

TEST_F(AtlasBake, ALeafTreeIsExportedWithItsAtlas)
{
    const std::string textures = m_cApp.GetApplicationFolder() + "/../samples/Textures/";
    for (const auto& [layer, name] :
         {std::pair(LAYER_DIFFUSE, "OakLeaves.png"), {LAYER_NORMAL, "OakLeaves_Normal.png"}})
    {
        Material().Layers[layer].Filename = textures + name;
        Material().Layers[layer].Texture.Load(textures + name);
    }
    CGenerator& leaves = SetCount(Add("Leaf", Add<CStickNode>(Tree())), 5);
    SetMaterial(leaves, "Leaves:Type", Material().ID);
    // An export takes the path of the atlas from the settings, where the tests above set it on the
    // export atlas directly.
    Settings().AtlasBasePath = m_cOutput.Path("Atlas");
    Compute();

    ASSERT_TRUE(WriteRawFile(m_cModel, m_cOutput.Path("Tree.xml"), {.m_bUnwrap = true}));
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Atlas.tga", "Atlas_Normal.tga", "Tree.xml"));
    EXPECT_THAT(m_cOutput.Read("Tree.xml"), HasSubstr("Atlas_Normal.tga"));

    // The folder does not exist, so the atlas cannot be written; the export has to fail as well
    // and name the picture.
    Settings().AtlasBasePath = m_cOutput.Path("Missing/Atlas");
    EXPECT_FALSE(WriteRawFile(m_cModel, m_cOutput.Path("Other.xml"), {.m_bUnwrap = true}));
    EXPECT_THAT(m_cApp.TakeMessages(), testing::Contains(HasSubstr("Missing/Atlas.tga")));
}

TEST_F(AtlasBake, ABranchTreeKeepsItsTrianglesInItsAtlasForAnExporter)
{
    const std::string textures = m_cApp.GetApplicationFolder() + "/../samples/Textures/";
    Material().Layers[LAYER_DIFFUSE].Filename = textures + "OakBark.png";
    Material().Layers[LAYER_DIFFUSE].Texture.Load(textures + "OakBark.png");
    CGenerator& trunk = SetCount(Add("Spine", Tree()), 1);
    CGenerator& limbs = SetCount(Add("Spine", trunk), 3);
    // Trunk and limbs share one material, so their bark ends up in the same atlas.
    for (CGenerator* generator : {&trunk, &limbs})
    {
        SetMaterial(*generator, "Materials:Branch", Material().ID);
    }
    Settings().AtlasBasePath = m_cOutput.Path("Bark");
    Compute();

    // The exporter reports triangles, the corners of their bounds, and then the textures.
    const auto exportAs = [&](const std::string& name, bool unwrap)
    {
        EXPECT_TRUE(WriteRawFile(m_cModel, m_cOutput.Path(name + ".xml"), {.m_bUnwrap = unwrap}));
        const SProcessResult exported = RunProcess({RAW_TO_OBJ, m_cOutput.Path(name + ".xml")});
        EXPECT_EQ(exported.exitCode, 0) << exported.output;
        return exported.output;
    };
    const std::string plain = exportAs("Plain", false);
    const std::string unwrapped = exportAs("Unwrapped", true);
    ASSERT_THAT(plain, HasSubstr("OakBark.png"));
    // The two outputs may differ only in the texture, so they are compared up to its name: that
    // starts with "Oak" in one and with "Bark" in the other.
    EXPECT_EQ(unwrapped.substr(0, unwrapped.find("Bark")), plain.substr(0, plain.find("Oak")));
    EXPECT_THAT(unwrapped, HasSubstr("Bark.tga"));
    EXPECT_THAT(unwrapped, testing::Not(HasSubstr("OakBark.png")));
    // The output starts with the number of triangles, which `stoi` reads. The lower bound keeps
    // two nearly empty trees from passing as equal.
    EXPECT_GT(std::stoi(unwrapped), 100);

    // Bark that tiles along a branch is drawn once into its region, so no coordinate leaves it.
    std::istringstream obj(m_cOutput.Read("Unwrapped.obj"));
    int coordinates = 0;
    for (std::string line; std::getline(obj, line);)
    {
        if (line.starts_with("vt "))
        {
            std::istringstream values(line.substr(3));
            // A line with fewer than two numbers leaves v at -1 and so fails the range check.
            float u = -1.0f;
            float v = -1.0f;
            values >> u >> v;
            EXPECT_TRUE(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) << line;
            ++coordinates;
        }
    }
    // Without any coordinates the loop would have checked nothing.
    EXPECT_GT(coordinates, 0);
    EXPECT_NE(ReadAtlas("Bark.tga", 0.5f, 0.5f), 0u);

    // An atlas that does not fit on the disk fails the export and is named.
    const std::string atlas = m_cOutput.Read("Bark.tga");
    {
        // Half the size of the finished atlas is too little room for writing it again. The limit
        // ends with this block, so the checks after it read from a normal disk.
        const CFullDisk disk(atlas.size() / 2);
        EXPECT_FALSE(WriteRawFile(m_cModel, m_cOutput.Path("Full.xml"), {.m_bUnwrap = true}));
    }
    EXPECT_THAT(m_cApp.TakeMessages(), testing::Contains(HasSubstr(m_cOutput.Path("Bark.tga") +
                                                                   "] could not be written")));
    // The failed attempt must leave the atlas of the earlier export as it was, byte for byte, and
    // must not leave an .xml that refers to an unwritten one.
    EXPECT_TRUE(m_cOutput.Read("Bark.tga") == atlas);
    EXPECT_THAT(m_cOutput.List(), testing::Not(testing::Contains("Full.xml")));
}

TEST(AtlasBakeWithoutContext, FailsWithAMessage)
{
    // A plain model fixture creates no OpenGL context, unlike the drawing fixture above. The bake
    // has to notice this even with no regions to draw, and report it exactly once.
    CModelFixture fixture;
    EXPECT_FALSE(BakeUnwrapTextures({}, fixture.m_cModel.GetAssets()));
    EXPECT_THAT(fixture.m_cApp.Messages(), ElementsAre(HasSubstr("OpenGL context")));
}

} // namespace
