// A converter to glTF that is built on the FBX SDK judges every FBX form. glTF is in metres with
// Y up, so the converter applies the unit and the axes that a file declares.

#include "tests/exporter_support/SceneDescription.h"
#include "tests/fbx_exporter/FbxExportTest.h"

#include <filesystem>
#include <sstream>

using namespace testing;

namespace
{
constexpr ESceneFormat c_aFbxForms[] = {ESceneFormat::FbxBinary, ESceneFormat::FbxText,
                                        ESceneFormat::Fbx6Binary, ESceneFormat::Fbx6Text};
constexpr float c_fMetresPerFoot = 0.3048f;

/// Once a file, the converter warns that it does not support the inheritance type of our nodes,
/// which docs/fbx-export.md explains.
const auto c_cInheritanceWarning =
    HasSubstr("uses unsupported transform inheritance type 'eInheritRrSs'");

using Materials = std::map<std::string, std::set<std::string>>;

/// A point of the raw tree, which is Z-up, as the converter places it.
KivVec3 InGltf(const KivVec3& raw, float metresPerUnit)
{
    return KivVec3(raw.x, raw.z, -raw.y) * metresPerUnit;
}

class FbxConverter : public CFbxExportTest
{
protected:
    FbxConverter()
    {
        m_sTree.materials[0].textures[0] = WriteSampleImage(m_cSources.Path("old bark.png"), ~0u);
        m_sTree.materials[1].textures[0] =
            WriteSampleImage(m_cSources.Path("лист.png"), 0x80FFFFFF);
    }

    SConverterReport Convert(const std::string& task, ESceneFormat format,
                             const std::vector<std::string>& arguments = {})
    {
        SConverterReport report = InspectWithConverter(task, Export(format), arguments);
        EXPECT_EQ(report.error, "");
        return report;
    }

    /// The report of a task, after checking that the converter warned of nothing else.
    std::vector<std::string> Inspect(const std::string& task, ESceneFormat format,
                                     const std::vector<std::string>& arguments = {})
    {
        const SConverterReport report = Convert(task, format, arguments);
        EXPECT_THAT(report.warnings, ElementsAre(c_cInheritanceWarning));
        return report.lines;
    }

    static void ExpectBounds(const SSceneDescription& scene, const KivBox& raw, float scale)
    {
        const KivVec3 first = InGltf(raw.m_vecMin, scale);
        const KivVec3 second = InGltf(raw.m_vecMax, scale);
        EXPECT_LT(Distance(scene.bounds.m_vecMin, ComponentMin(first, second)), 1e-4f * scale);
        EXPECT_LT(Distance(scene.bounds.m_vecMax, ComponentMax(first, second)), 1e-4f * scale);
    }

    CTempFolder m_cSources;
};
} // namespace

TEST_F(FbxConverter, ReadsTheSameTreeFromEveryForm)
{
    // The converter skips the references to the wind caches.
    m_sOptions.extra = EExtraData::WindAndBones;
    m_sOptions.wind.length = 0.1f;
    std::vector<std::string> firstReport;
    for (const ESceneFormat format : c_aFbxForms)
    {
        SCOPED_TRACE(Message() << "format " << int(format));
        const SSceneDescription scene = DescribeWithConverter(Export(format));
        ASSERT_EQ(scene.error, "");
        EXPECT_EQ(scene.triangleCount, c_iSampleTriangles);
        ExpectBounds(scene, {c_vecSampleMin, c_vecSampleMax}, c_fMetresPerFoot);
        EXPECT_THAT(scene.objects, ElementsAre("Oak"));
        EXPECT_EQ(scene.materials, (Materials{{"Bark", {"old bark.png"}}, {"Leaf", {"лист.png"}}}));
        EXPECT_THAT(scene.bones, ElementsAre("Oak_Bone_0_End", "Oak_Bone_0_Start", "Oak_Bone_1_End",
                                             "Oak_Bone_2_End", "Oak_Bone_2_Start", "Oak_Root"));

        std::vector<std::string> report;
        for (const char* task : {"describe", "materials", "layers", "skin"})
        {
            std::ranges::copy(Inspect(task, format), std::back_inserter(report));
        }
        if (firstReport.empty())
        {
            firstReport = report;
        }
        EXPECT_EQ(report, firstReport);
    }
}

TEST_F(FbxConverter, FindsNormalsUvSetsAndColorsAtACorner)
{
    SGeometry tube = MakeTube({}, 10.0f, 1.0f, 4, 2);
    for (SRawVertex& vertex : tube.vertices)
    {
        vertex.texcoord[0] = 0.25f;
        vertex.detailTexcoord = {2.0f, 3.0f * vertex.texcoord[1]};
        vertex.normal = {0.8f * vertex.normal.x, 0.8f * vertex.normal.y, 0.6f};
        vertex.ambientOcclusion = 0.5f;
    }
    KeepOnly(tube);
    m_sOptions.vertexColor = EVertexColor::DiffuseAndOcclusion;

    // glTF counts V from the top; the tube's top corner has V 1, which "Flip V" makes 0. The bark
    // is (0.6, 0.4, 0.2) in the half shade.
    for (const ESceneFormat format : c_aFbxForms)
    {
        SCOPED_TRACE(Message() << "format " << int(format));
        m_sOptions.geometry.flipV = false;
        EXPECT_THAT(Inspect("layers", format),
                    ElementsAre("normal 0.8 0.6 0", "COLOR_0 0.3 0.2 0.1 1", "TEXCOORD_0 0.25 0",
                                "TEXCOORD_1 2 -2"));
        m_sOptions.geometry.flipV = true;
        EXPECT_THAT(Inspect("layers", format),
                    ElementsAre("normal 0.8 0.6 0", "COLOR_0 0.3 0.2 0.1 1", "TEXCOORD_0 0.25 1",
                                "TEXCOORD_1 2 3"));
    }
}

TEST_F(FbxConverter, FindsTheMaterialsWithTheTexturesTheyLink)
{
    const auto inheritanceOnly = ElementsAre(c_cInheritanceWarning);
    const std::vector<std::string> textured = {
        "Bark OPAQUE 1 1 1 0.999", "  baseColorTexture Bark_Diffuse old bark.png set 0",
        "Leaf BLEND 1 1 1 0.999", "  baseColorTexture Leaf_Diffuse лист.png set 0"};

    // The separated alpha of the leaf reaches the transparent colour, which the converter drops.
    // Textures that are not copied are named where they lie, and nothing is copied before them.
    struct SCase
    {
        std::string name;
        bool textured;
        SFbxOptions options;
        std::vector<std::string> materials;
        Matcher<std::vector<std::string>> warnings;
    };
    const SCase cases[] = {
        {"not copied", true, {.copyTextures = false}, textured, inheritanceOnly},
        {"copied", true, {}, textured, inheritanceOnly},
        {"separate alpha",
         true,
         {.textures = {.separateAlpha = true}},
         textured,
         UnorderedElementsAre(
             c_cInheritanceWarning,
             "Mat [Leaf]: Can't handle texture for TransparentColor; discarding.")},
        {"untextured",
         false,
         {},
         {"Bark OPAQUE 0.6 0.4 0.2 0.999", "Leaf OPAQUE 0.2 0.8 0.4 0.999"},
         inheritanceOnly},
    };
    for (const SCase& test : cases)
    {
        for (SRawMaterial& material : m_sTree.materials)
        {
            material.textures[0] = test.textured ? material.textures[0] : "";
        }
        m_sOptions = test.options;
        for (const ESceneFormat format : c_aFbxForms)
        {
            SCOPED_TRACE(Message() << test.name << ", format " << int(format));
            // What an earlier case copied stays the user's, and would give these another name.
            for (const std::string& file : m_cFolder.List())
            {
                std::filesystem::remove(m_cFolder.Path(file));
            }
            const SConverterReport report = Convert("materials", format);
            EXPECT_EQ(report.lines, test.materials);
            EXPECT_THAT(report.warnings, test.warnings);
        }
    }
}

TEST_F(FbxConverter, FindsTheNormalMapAndTheTransmissionMaskAsEmission)
{
    // The mask of the transmission colour travels in the alpha of the specular texture.
    SRawMaterial& bark = m_sTree.materials[0];
    bark.textures[1] = WriteSampleImage(m_cSources.Path("bark normal.png"), 0xFF8080FF);
    bark.textures[2] = WriteSampleImage(m_cSources.Path("bark specular.png"), 0x80404040);
    m_sOptions.transToEmissive = true;
    m_sOptions.textures.separateAlpha = true;
    for (const ESceneFormat format : c_aFbxForms)
    {
        EXPECT_THAT(
            Convert("materials", format).lines,
            IsSupersetOf({"  baseColorTexture Bark_Diffuse old bark.png set 0",
                          "  emissiveTexture Bark_Specular_Alpha bark specular_Alpha.png set 0",
                          "  normalTexture Bark_Normal bark normal.png set 0"}))
            << "format " << int(format);
    }
}

TEST_F(FbxConverter, BindsTheSkinWhereTheRawBonesAre)
{
    const SLod& raw = m_sTree.lods[0];
    const std::map<std::string, KivVec3> joints = {
        {"Oak_Root", {}},
        {"Oak_Bone_0_Start", raw.bones[0].start},
        {"Oak_Bone_0_End", raw.bones[0].end},
        {"Oak_Bone_1_End", raw.bones[1].end},
        {"Oak_Bone_2_Start", raw.bones[2].start},
        {"Oak_Bone_2_End", raw.bones[2].end},
    };
    const std::tuple<ECoordinateSystem, EFbxUnits, float> cases[] = {
        {ECoordinateSystem::ZUpRightHanded, EFbxUnits::Feet, c_fMetresPerFoot},
        {ECoordinateSystem::YUpRightHanded, EFbxUnits::Meters, 1.0f},
    };

    for (const auto& [coordinateSystem, units, scale] : cases)
    {
        m_sOptions = {
            .geometry = {.grouping = EGrouping::Node, .coordinateSystem = coordinateSystem},
            .units = units,
            .extra = EExtraData::Bones};
        for (const ESceneFormat format : c_aFbxForms)
        {
            SCOPED_TRACE(Message() << "scale " << scale << ", format " << int(format));
            std::set<std::string> found;
            for (const std::string& line : Inspect("skin", format))
            {
                std::istringstream words(line);
                std::string kind, name;
                KivVec3 bind;
                // A joint that rests away from its bind has a second line, without numbers here.
                words >> kind >> name >> bind.x >> bind.y >> bind.z;
                if (words && kind == "joint" && joints.contains(name))
                {
                    found.insert(name);
                    EXPECT_LT(Distance(bind, InGltf(joints.at(name), scale)), 1e-5f) << line;
                }
                else
                {
                    EXPECT_EQ(line, "weights miss 1 by less than 1e-5");
                }
            }
            EXPECT_EQ(found.size(), joints.size());

            // Weights are inverse squared distances, normalised. The limb's lowest ring lies 0.5
            // from the start of its bone and 4.03 from the end, which gives 0.985; the leaf's
            // corner (5, -3, 9) lies 5.2 from the start and 4.4 from the end. The converter splits
            // the limb's seam, which gives it 15 vertices.
            EXPECT_THAT(
                Inspect("follow", format, {"Oak_Bone_2_Start"}),
                UnorderedElementsAre("Oak_Limb_Node1 15 0.985", "Oak_Foliage_Node4 4 0.413"));
        }
    }
}

TEST_F(FbxConverter, ReadsEveryLevelAndGroup)
{
    m_sTree = MakeSampleTree(2);
    m_sOptions.geometry = {.lod = c_iAllLods, .grouping = EGrouping::Type};
    m_sOptions.extra = EExtraData::SpinesAndRings;
    std::set<std::string> groups;
    for (const std::string level : {"_LOD0", "_LOD1"})
    {
        for (const std::string type :
             {"Branches", "Fronds", "Caps", "Leaves", "FacingLeaves", "Meshes"})
        {
            groups.insert(std::string("Oak_").append(type).append(level).append("_").append(level));
        }
    }

    // The second level halves the rows of the two tubes. The converter skips the curves of the
    // spines, and the spines' group has no polygons.
    for (const ESceneFormat format : c_aFbxForms)
    {
        SCOPED_TRACE(Message() << "format " << int(format));
        const SSceneDescription scene = DescribeWithConverter(Export(format));
        ASSERT_EQ(scene.error, "");
        EXPECT_EQ(scene.objects, groups);
        EXPECT_EQ(scene.triangleCount, c_iSampleTriangles + c_iSampleTriangles - 24);
        ExpectBounds(scene, {c_vecSampleMin, c_vecSampleMax}, c_fMetresPerFoot);
    }
}

TEST_F(FbxConverter, ReadsMeshesBeyondSixteenBits)
{
    // Assimp reads the same mesh from version 7.4.
    KeepOnly(MakeTube({}, 10.0f, 1.0f, 256, 260));
    for (const ESceneFormat format : {ESceneFormat::Fbx6Binary, ESceneFormat::Fbx6Text})
    {
        const SSceneDescription scene = DescribeWithConverter(Export(format));
        EXPECT_EQ(scene.triangleCount, 2 * 256 * 260) << scene.error;
        ExpectBounds(scene, {{-1, -1, 0}, {1, 1, 10}}, c_fMetresPerFoot);
    }
}

TEST_F(FbxConverter, StandsLeafCardsUpAtTheDeclaredSize)
{
    // The camera looks along +Y, so the card turns into the XZ plane around its anchor (0, 0, 12).
    KeepOnly(MakeCard(EGeometryType::FacingLeaf, {0, 0, 12}));
    m_sTree.cameraDir = c_vecUnitY;
    const KivBox card{{-1, 0, 11}, {1, 0, 13}};

    const std::pair<EFbxUnits, float> units[] = {
        {EFbxUnits::Inches, 0.0254f},     {EFbxUnits::Feet, c_fMetresPerFoot},
        {EFbxUnits::Yards, 0.9144f},      {EFbxUnits::Miles, 1609.344f},
        {EFbxUnits::Millimeters, 0.001f}, {EFbxUnits::Centimeters, 0.01f},
        {EFbxUnits::Meters, 1.0f},        {EFbxUnits::Kilometers, 1000.0f},
    };
    for (const ECoordinateSystem coordinateSystem :
         {ECoordinateSystem::ZUpRightHanded, ECoordinateSystem::YUpRightHanded})
    {
        for (const auto& [unit, scale] : units)
        {
            m_sOptions.geometry.coordinateSystem = coordinateSystem;
            m_sOptions.units = unit;
            const ESceneFormat format = c_aFbxForms[int(unit) % 4];
            SCOPED_TRACE(Message() << "scale " << scale << ", format " << int(format));
            const SSceneDescription scene = DescribeWithConverter(Export(format));
            ASSERT_EQ(scene.error, "");
            EXPECT_EQ(scene.triangleCount, 2);
            ExpectBounds(scene, card, scale);
        }
    }
}
