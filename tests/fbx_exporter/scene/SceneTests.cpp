/*
 * Checks the scene exporter at two levels: scene data and the FBX 6 record tree are examined in
 * memory, while whole files are written to a temporary folder and read back. MakeSquare and
 * MakeTwins build small scenes full of clashing names, and WriteToText turns a scene into text
 * that a test can search or measure. Further tests cover a full disk and a very deep chain of
 * nodes.
 */
#include "fbx_exporter/scene/FbxDocument.h"
#include "fbx_exporter/scene/SceneFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <set>

using namespace testing;

namespace
{
constexpr ESceneFormat c_aFormats[] = {
    ESceneFormat::FbxBinary, ESceneFormat::FbxText, ESceneFormat::Fbx6Binary,
    ESceneFormat::Fbx6Text,  ESceneFormat::ThreeDs, ESceneFormat::Collada,
};

/// Two triangles, one for each of two material slots.
SFbxMesh MakeSquare(const std::string& name)
{
    SFbxMesh mesh = {.m_strName = name,
                     .m_vPoints = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                     .m_vNormals = {0, 0, 1}};
    for (const int32_t slot : {0, 1})
    {
        mesh.BeginPolygon(slot);
        // Slot 0 gets the corners 0, 1, 2 and slot 1 gets 0, 2, 3, a fan around point 0.
        for (const int32_t point : {0, slot + 1, slot + 2})
        {
            mesh.AddCorner(point, 0);
        }
    }
    return mesh;
}

/// Two skinned meshes whose objects repeat each other's names; only the second material has maps.
CFbxOutputScene MakeTwins()
{
    CFbxOutputScene scene;
    // The quotes and the line break have to be escaped in a text file, and both layers are called
    // Map, so one of them has to be renamed.
    SFbxSurfacePhong leaf = {"Say \"leaf\"\n"};
    leaf.m_mapTextures[EFbxChannel::Diffuse] = {"Stack", {{"Map"}, {"Map"}}};
    const std::vector materials = {scene.AddMaterial({"Bark"}), scene.AddMaterial(leaf)};
    const FbxNodeId joint = scene.AddNode(CFbxOutputScene::c_uiRoot, "Scene", {}, SFbxSkeleton());
    for (const char* name : {"Left", "Right"})
    {
        SFbxMesh mesh = MakeSquare(name);
        mesh.m_sSkin = {"Skin", {{"Cluster_0", joint, {0}, {1.0}}}};
        scene.SetMesh(scene.AddNode(CFbxOutputScene::c_uiRoot, name), mesh, materials);
    }
    return scene;
}

std::string WriteToText(const CFbxOutputScene& scene, ESceneFormat format)
{
    const CTempFolder folder;
    std::string error;
    EXPECT_TRUE(WriteSceneFile(scene, format, folder.Path("scene"), error)) << error;
    return folder.Read("scene");
}

const SFbxRecord& Child(const SFbxRecord& parent, std::string_view keyword)
{
    // The record must exist, since the search result is dereferenced directly.
    return *std::ranges::find(parent.m_vChildren, keyword, &SFbxRecord::m_strKeyword);
}

std::string FullName(const FbxValue& value)
{
    const auto& name = std::get<SFbxObjectName>(value);
    return std::string(name.m_strClass) + "::" + name.m_strName;
}
} // namespace

TEST(Scene, NamesAreNumberedFromTheRootOutwardAndMaterialsYieldToNodes)
{
    CFbxOutputScene scene;
    // The deeper Oak is added first, yet the one under the root keeps the plain name: depth
    // decides, not the order of adding. The deeper one becomes Oak_2 because its parent already
    // holds Oak_1.
    const FbxNodeId deep = scene.AddNode(scene.AddNode(CFbxOutputScene::c_uiRoot, "Oak_1"), "Oak");
    const FbxNodeId shallow = scene.AddNode(CFbxOutputScene::c_uiRoot, "Oak");
    for (const char* name : {"Oak", "Oak", "Bark"})
    {
        scene.AddMaterial({name});
    }
    scene.MakeNamesUnique();

    EXPECT_EQ(scene.Nodes()[shallow].m_strName, "Oak");
    EXPECT_EQ(scene.Nodes()[deep].m_strName, "Oak_2");
    const auto named = [](const char* name) { return Field(&SFbxSurfacePhong::m_strName, name); };
    EXPECT_THAT(scene.Materials(),
                ElementsAre(named("Oak_Material"), named("Oak_Material_1"), named("Bark")));
}

TEST(Scene, ShortenedNamesStayUniqueAndKeepWholeCharacters)
{
    // The limit counts UTF-8 bytes, and ê takes two. Chêne fills all six; with _1 appended only
    // four remain, which is Chê. Cutting abcdeé after six bytes would split the é, so five are
    // kept.
    CUniqueNames names(6);
    EXPECT_EQ(names.Take("Chêne vert"), "Chêne");
    EXPECT_EQ(names.Take("Chêne liège"), "Chê_1");
    EXPECT_EQ(names.Take("abcdeé"), "abcde");
}

TEST(Scene, CurvesAreClampedAndClosedOnesReturnToTheirStart)
{
    SFbxNurbsCurve curve = {.m_vPoints = {{0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}}};
    // Two steps give three points. The middle of a single cubic span weighs its four points 1, 3,
    // 3, 1 over 8, so x is (24 + 8) / 8 = 4 and y is (24 + 24) / 8 = 6.
    EXPECT_THAT(curve.Sample(2),
                ElementsAre(FbxVector{0, 0, 0}, FbxVector{4, 6, 0}, FbxVector{8, 0, 0}));

    curve.m_vPoints.resize(7);
    EXPECT_THAT(curve.Knots(), ElementsAre(0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4));

    curve.m_vPoints.front() = {1, 2, 3};
    curve.m_bClosed = true;
    EXPECT_EQ(curve.Sample(2).back(), curve.m_vPoints.front());
}

TEST(Fbx6, EveryConnectionNamesExactlyOneObject)
{
    const CFbxOutputScene scene = MakeTwins();
    const CFbxDocument document(scene, EFbxVersion::Fbx6);

    // The root model is counted by hand, as it is not expected under Objects. A dangling name
    // counts 0 and a shared one 2 or more, and both fail below.
    std::multiset<std::string> names = {"Model::Scene"};
    for (const SFbxRecord& object : Child(document.Root(), "Objects").m_vChildren)
    {
        if (!object.m_vValues.empty())
        {
            names.insert(FullName(object.m_vValues[0]));
        }
    }

    const auto& connections = Child(document.Root(), "Connections").m_vChildren;
    ASSERT_THAT(connections, Not(IsEmpty()));
    for (const SFbxRecord& connection : connections)
    {
        for (const FbxValue& end : std::span(connection.m_vValues).subspan(1))
        {
            EXPECT_EQ(names.count(FullName(end)), 1u) << FullName(end);
        }
    }
}

TEST(Fbx6, PolygonsPickTheTexturesOfTheirMaterialLayerByLayer)
{
    // The last index of a polygon is written as -(index + 1), so 0, 1, 2 ends in -3. Bark has no
    // maps, hence -1 for the first polygon in both layers; the second takes texture 0, then 1.
    const std::string text = WriteToText(MakeTwins(), ESceneFormat::Fbx6Text);
    EXPECT_THAT(text, AllOf(HasSubstr("PolygonVertexIndex: 0,1,-3,0,2,-4\n"),
                            HasSubstr("TextureId: -1,0\n"), HasSubstr("TextureId: -1,1\n"),
                            HasSubstr(R"(Connect: "OO", "Texture::Map_1", "Model::Right")"),
                            HasSubstr(R"("Material::Say &quot;leaf&quot;&lf;")")));
}

TEST(SceneFile, AFullDiskIsReportedAndKeepsTheOldFile)
{
    const CTempFolder folder;
    const std::string path = folder.Write("scene", "old");
    for (const ESceneFormat format : c_aFormats)
    {
        // A fresh string for each format, so that an earlier message cannot hide a missing one.
        std::string error;
        {
            const CFullDisk disk(100);
            EXPECT_FALSE(WriteSceneFile(MakeTwins(), format, path, error));
        }
        EXPECT_NE(error, "");
        EXPECT_EQ(folder.Read("scene"), "old");
        EXPECT_THAT(folder.List(), ElementsAre("scene"));
    }
}

TEST(SceneFile, ADeepChainNeitherOverflowsTheStackNorSwellsTheFile)
{
    constexpr size_t depth = 20000;
    CFbxOutputScene scene;
    for (FbxNodeId node = CFbxOutputScene::c_uiRoot; node < depth;)
    {
        node = scene.AddNode(node, "Joint", {0, 0, 1}, SFbxSkeleton());
    }
    scene.MakeNamesUnique();

    for (const auto format : {ESceneFormat::FbxText, ESceneFormat::ThreeDs, ESceneFormat::Collada})
    {
        // This allows 2 to 20 million bytes. Indenting by one space per level would alone add
        // about 200 million, since the levels sum to 20,000 * 20,001 / 2.
        EXPECT_THAT(WriteToText(scene, format).size(), AllOf(Gt(depth * 100), Lt(depth * 1000)));
    }
}
