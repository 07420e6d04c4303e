// Programs that we did not write judge the files.

#include "common_source/GroupedMesh.h"
#include "common_source/WindSimulator.h"
#include "tests/exporter_support/SceneDescription.h"
#include "tests/fbx_exporter/FbxExportTest.h"

#include <sstream>

using namespace testing;

namespace
{
// Exports the sample tree, or a tree cut down to one piece of geometry, and has Assimp or Blender
// read the result. m_sTree and m_sOptions have to be set before Export, whose returned path then
// goes to DescribeWithAssimp, DescribeWithBlender or Inspect. The first two give a scene
// description to compare with the sample's known size, materials and joints; Inspect gives the
// lines that a Blender script prints. For the wind, the test runs the simulator itself and
// compares its points with those that Blender plays.
constexpr float c_fMetresPerFoot = 0.3048f;
// Text FBX and 3DS are read by Assimp alone in these tests.
constexpr ESceneFormat c_aBlenderFormats[] = {ESceneFormat::FbxBinary, ESceneFormat::Collada};

using Materials = std::map<std::string, std::set<std::string>>;

class FbxReaders : public CFbxExportTest
{
protected:
    // Puts real images into both materials. One name has a space and the other Cyrillic letters,
    // so a format that mangles either fails the material check in ExpectSampleTree.
    FbxReaders()
    {
        m_sTree.materials[0].textures[0] = WriteSampleImage(m_cSources.Path("old bark.png"), ~0u);
        m_sTree.materials[1].textures[0] = WriteSampleImage(m_cSources.Path("лист.png"), ~0u);
    }

    // The bounds are in the tree's own units and the scale turns them into the reader's: with
    // 0.3048, a corner at 10 has to be read at 3.048. The materials must match as a whole map, so
    // an extra material or texture fails too. A failed ASSERT leaves this helper alone, and the
    // calling test goes on.
    static void ExpectSampleTree(const SSceneDescription& scene, const KivBox& bounds, float scale)
    {
        ASSERT_EQ(scene.error, "");
        EXPECT_EQ(scene.triangleCount, c_iSampleTriangles);
        EXPECT_LT(Distance(scene.bounds.m_vecMin, bounds.m_vecMin * scale), 1e-3f);
        EXPECT_LT(Distance(scene.bounds.m_vecMax, bounds.m_vecMax * scale), 1e-3f);
        EXPECT_EQ(scene.materials, (Materials{{"Bark", {"old bark.png"}}, {"Leaf", {"лист.png"}}}));
    }

    // Returns what the script prints, one entry a line. A failed run is recorded with EXPECT, as
    // ASSERT cannot be used in a function that returns a value, so callers may still get an empty
    // or short list.
    static std::vector<std::string> Inspect(const std::vector<std::string>& arguments)
    {
        const SBlenderReport report = RunBlender("tests/fbx_exporter/inspect_export.py", arguments);
        EXPECT_EQ(report.error, "");
        std::vector<std::string> lines;
        std::istringstream text(report.text);
        for (std::string line; std::getline(text, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    CTempFolder m_cSources;
    const KivBox m_cZUpBounds{c_vecSampleMin, c_vecSampleMax};
    // Y-up takes (x, y, z) to (x, z, -y). The minus sign swaps the ends of that axis: a y range of
    // -1 to 3 becomes a z range of -3 to 1, hence the maximum in the lower corner.
    const KivBox m_cYUpBounds{{c_vecSampleMin.x, c_vecSampleMin.z, -c_vecSampleMax.y},
                              {c_vecSampleMax.x, c_vecSampleMax.z, -c_vecSampleMin.y}};
};
} // namespace

TEST_F(FbxReaders, AssimpReadsTheTreeWithEveryKindOfExtraData)
{
    // Assimp turns 3DS and Collada to Y-up and Collada to metres; FBX it leaves as it is.
    const std::tuple<ESceneFormat, KivBox, float> cases[] = {
        {ESceneFormat::FbxBinary, m_cZUpBounds, 1.0f},
        {ESceneFormat::FbxText, m_cZUpBounds, 1.0f},
        {ESceneFormat::ThreeDs, m_cYUpBounds, 1.0f},
        {ESceneFormat::Collada, m_cYUpBounds, c_fMetresPerFoot},
    };

    // This grouping adds a mesh without polygons for the spines.
    m_sOptions.geometry.grouping = EGrouping::Type;
    m_sOptions.wind.length = 0.1f;
    for (const auto& [format, bounds, scale] : cases)
    {
        for (const EExtraData extra : {EExtraData::WindAndBones, EExtraData::Spines})
        {
            SCOPED_TRACE(Message() << "format " << int(format) << ", extra " << int(extra));
            m_sOptions.extra = extra;
            const SSceneDescription scene = DescribeWithAssimp(Export(format));
            ExpectSampleTree(scene, bounds, scale);
            // Compared both ways: the joint has to be there when the extra data includes bones,
            // and must be missing with spines alone and in 3DS.
            EXPECT_EQ(scene.bones.contains("Oak_Bone_2_End"),
                      HasBones(extra) && format != ESceneFormat::ThreeDs);
        }
    }
}

TEST_F(FbxReaders, AssimpReadsMeshesBeyondSixteenBits)
{
    // Gives 2 * 256 * 260 = 133120 triangles, above the 65535 that a 16-bit count can hold, as 3DS
    // uses for the faces and vertices of one mesh.
    KeepOnly(MakeTube({}, 10.0f, 1.0f, 256, 260));
    for (const auto format :
         {ESceneFormat::ThreeDs, ESceneFormat::FbxBinary, ESceneFormat::FbxText})
    {
        const SSceneDescription scene = DescribeWithAssimp(Export(format));
        EXPECT_EQ(scene.triangleCount, 2 * 256 * 260) << scene.error;
        // The tube is 2 wide, 2 deep and 10 high, so the diagonal is the root of 4 + 4 + 100 =
        // 108.
        EXPECT_NEAR(Distance(scene.bounds.m_vecMin, scene.bounds.m_vecMax), std::sqrt(108), 1e-3);
        EXPECT_THAT(scene.materials, ElementsAre(Key("Bark")));
    }
}

TEST_F(FbxReaders, BlenderStandsTheTreeUpAtItsDeclaredSize)
{
    for (const ESceneFormat format : c_aBlenderFormats)
    {
        SCOPED_TRACE(SceneExtension(format));
        // Assigning the whole struct drops what the previous round set. The units stay at their
        // default, and Blender, which works in metres, has to show the tree scaled by 0.3048.
        m_sOptions = {.geometry = {.grouping = EGrouping::Type},
                      .extra = EExtraData::SpinesAndRings};
        ExpectSampleTree(DescribeWithBlender(Export(format)), m_cZUpBounds, c_fMetresPerFoot);

        // The file is Y-up now, yet the Z-up bounds are expected again, because Blender has to
        // turn the tree upright on import.
        m_sOptions = {.geometry = {.coordinateSystem = ECoordinateSystem::YUpRightHanded},
                      .units = EFbxUnits::Meters,
                      .extra = EExtraData::WindAndBones,
                      .wind = {.length = 0.1f}};
        ExpectSampleTree(DescribeWithBlender(Export(format)), m_cZUpBounds, 1.0f);
    }
}

TEST_F(FbxReaders, BlenderFindsNormalsUvSetsAndColors)
{
    SGeometry tube = MakeTube({}, 10.0f, 1.0f, 4, 2);
    for (SRawVertex& vertex : tube.vertices)
    {
        vertex.texcoord[0] = 0.25f;
        // Tied to the first set's v, so both sets can be checked at one corner: v = 1 gives (0.25,
        // 1) and (2, 3 * 1).
        vertex.detailTexcoord = {2.0f, 3.0f * vertex.texcoord[1]};
        // Tilts the normal but keeps its length at 1: (1, 0, 0) becomes (0.8, 0, 0.6), and 0.64 +
        // 0.36 = 1.
        vertex.normal = {0.8f * vertex.normal.x, 0.8f * vertex.normal.y, 0.6f};
    }
    KeepOnly(tube);
    m_sOptions.vertexColor = EVertexColor::DiffuseAndOcclusion;

    for (const ESceneFormat format : c_aBlenderFormats)
    {
        EXPECT_THAT(Inspect({"layers", Export(format)}),
                    ElementsAre("normal 0.8 0 0.6", EndsWith("DiffuseUVLayer 0.25 1"),
                                EndsWith("DetailUVLayer 2 3"), EndsWith("ExtraInfo 1 0"),
                                EndsWith("VertexColorLayer 0.6 0.4 0.2 1")));
    }
}

TEST_F(FbxReaders, InBlenderAJointMovesOnlyTheVerticesOfItsBone)
{
    // Metres keep the joint's head at the raw (2, 0, 6), and grouping by node gives each node a
    // mesh of its own, so a vertex bound to the wrong bone shows up under another name.
    m_sOptions = {.geometry = {.grouping = EGrouping::Node},
                  .units = EFbxUnits::Meters,
                  .extra = EExtraData::Bones};
    for (const ESceneFormat format : c_aBlenderFormats)
    {
        EXPECT_THAT(
            Inspect({"pose", Export(format), "Oak_Bone_2_Start"}),
            UnorderedElementsAre("head 2 0 6", "Oak_Limb_Node1 12 1", "Oak_Foliage_Node4 4 1"));
    }
}

TEST_F(FbxReaders, BlenderPlaysTheSimulatedWindFromMddAndPc2)
{
    constexpr int frame = 7;
    m_sOptions.extra = EExtraData::Wind;
    m_sOptions.wind = {.strength = 0.8f, .length = 1.0f, .fps = 10.0f};

    // The expected points come from a second reading of the same tree, with the step (1 / 10 fps),
    // strength and direction that the export uses.
    SRawData raw = ReadBack(m_sTree);
    PrepareLods(raw, m_sOptions.geometry);
    CWindSimulator simulator(raw.wind, 0.1f);
    simulator.SetStrengthAndDirection(0.8f, raw.wind.vevozevDirection);
    // Frames count from 0 and the first one already has a step behind it, so frame 7 is the state
    // after 8 steps, at 0.8 seconds.
    simulator.Simulate(0.1f * (frame + 1));
    // Has to be the grouping that the export uses by default, or the points would come in another
    // number or order than in the cache.
    const auto meshes =
        BuildGroupedMeshes(GroupAllGeometries(raw, raw.lods[0], EGrouping::All, ""));
    std::vector<KivVec3> expected;
    simulator.Deform(raw, meshes[0], expected, c_vecUnitZ);

    for (const auto& [format, name] :
         {std::pair(ECacheFormat::Mdd, "Oak.mdd"), std::pair(ECacheFormat::Pc2, "Oak_fpc/Oak.pc2")})
    {
        m_sOptions.cacheFormat = format;
        const auto lines = Inspect({"play", Export(), m_cFolder.Path(name), std::to_string(frame)});
        // Stops the test on a different count, since the loop below indexes both lists together.
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t index = 0; index < lines.size(); ++index)
        {
            KivVec3 point;
            std::istringstream(lines[index]) >> point.x >> point.y >> point.z;
            ASSERT_LT(Distance(point, expected[index]), 1e-4f) << name << " point " << index;
        }
    }
}

TEST_F(FbxReaders, BlenderCanTakeTheRecordsOfBinaryFbx6Apart)
{
    // A card has 4 points, which makes the 12 coordinates expected below.
    KeepOnly(MakeCard(EGeometryType::Leaf, {}));
    EXPECT_THAT(Inspect({"records", Export(ESceneFormat::Fbx6Binary)}),
                ElementsAre("version 6100", "Model with 12 coordinates"));
}
