/*
 * Checks which wind caches an export writes, where they go, and what happens when writing fails or
 * is cancelled. The fixture asks for one second of wind at 10 frames a second in PC2, whose plain
 * layout ReadPc2Points can read back. Assemble and AssembleScene already bake the caches, while
 * Export and WriteFbxFile save the scene as well. The tests then look at the list of files in
 * m_cFolder, the text of the scene file or the cached points.
 */
#include "common_source/GroupedMesh.h"
#include "fbx_exporter/FbxWindCaches.h"
#include "tests/fbx_exporter/FbxExportTest.h"

#include <cstring>
#include <filesystem>

using namespace testing;

namespace
{
// The frame count is in the last four of these bytes, where the test of cancelling looks for it.
constexpr size_t c_uiPc2HeaderSize = 32;

class FbxWind : public CFbxExportTest
{
protected:
    FbxWind()
    {
        m_sOptions.extra = EExtraData::Wind;
        m_sOptions.wind = {.strength = 1.0f, .length = 1.0f, .fps = 10.0f};
        m_sOptions.cacheFormat = ECacheFormat::Pc2;
    }

    // Returns the points of all frames one after another: 10 frames of a 4-point mesh give 40. The
    // bytes are copied straight in, so KivVec3 has to be three packed floats as in the file.
    std::vector<KivVec3> ReadPc2Points(const std::string& name) const
    {
        const std::string bytes = m_cFolder.Read(name).substr(c_uiPc2HeaderSize);
        std::vector<KivVec3> points(bytes.size() / sizeof(KivVec3));
        std::memcpy(points.data(), bytes.data(), bytes.size());
        return points;
    }
};

/// Cancels at the first frame.
class CImpatientHost final : public CExportHost
{
    struct SCancel final : CExportProgress
    {
        // False asks the export to stop.
        bool Update(int64_t) override { return false; }
    };

    std::string GetConverterPath() const override { return {}; }
    void ReportWriteFailure(const std::string& path, const std::string&) override
    {
        // Cancelling must not be reported as a failed write.
        FAIL() << path;
    }
    void ReportWarning(const std::string&) override {}
    void WarnOfFacingLeaves() override {}

    std::unique_ptr<CExportProgress> ShowProgress(const std::string&, int64_t) override
    {
        return std::make_unique<SCancel>();
    }
};
} // namespace

TEST_F(FbxWind, CachesStayInTheOutputFolderApartAndBesideTheUsersFiles)
{
    // Two materials with one name, and that name would climb out of the output folder if it were
    // used as a path.
    m_sTree.materials[0].name = m_sTree.materials[1].name = "/../../x";
    m_sOptions.geometry.grouping = EGrouping::Material;
    // A file of the user's in the folder that the first mesh will use; it has to survive.
    m_cFolder.Write("Oak__.._.._x_fpc/mine.xml", "");
    Assemble();

    // Each slash becomes an underscore, so Oak_/../../x turns into Oak__.._.._x, and the second
    // mesh is told apart by _1.
    const std::string second = "Oak__.._.._x_1_fpc/Oak__.._.._x_1.pc2";
    EXPECT_THAT(m_cFolder.List(),
                UnorderedElementsAre("Oak__.._.._x_fpc/mine.xml",
                                     "Oak__.._.._x_fpc/Oak__.._.._x.pc2", second));
    EXPECT_EQ(Mesh("Oak_/../../x_1").m_sCache.value().m_strRelativePath, second);
    // One second at 10 frames a second makes 10 sets of points.
    EXPECT_THAT(ReadPc2Points(second), SizeIs(10 * Mesh("Oak_/../../x_1").PointCount()));
}

TEST_F(FbxWind, EachFormatWritesItsFilesForTheMeshesThatMove)
{
    m_sOptions.geometry.grouping = EGrouping::Type;
    m_sOptions.geometry.types = {};
    m_sOptions.geometry.types.Set(EGeometryType::Mesh);
    Export();
    // Geometry of the type Mesh does not move, so no cache appears although wind is on.
    EXPECT_THAT(m_cFolder.List(), ElementsAre("Oak.fbx"));

    m_sOptions.geometry.types.Set(EGeometryType::Cap);
    m_sOptions.cacheFormat = ECacheFormat::Mc;
    // Still reads the first export's file, so this has to come before the next Export replaces it.
    EXPECT_THAT(m_cFolder.Read("Oak.fbx"), Not(HasSubstr("VertexCacheDeformer")));
    Export(ESceneFormat::FbxText);
    EXPECT_THAT(m_cFolder.Read("Oak.fbx"), AllOf(HasSubstr("VertexCacheDeformer"),
                                                 HasSubstr("\"Oak_Caps_fpc/Oak_Caps.xml\"")));

    m_sOptions.cacheFormat = ECacheFormat::Mdd;
    Export(ESceneFormat::FbxText);
    // An MDD file lies beside the scene, which does not refer to it.
    EXPECT_THAT(m_cFolder.Read("Oak.fbx"), Not(HasSubstr("VertexCacheDeformer")));
    // The MC files are left over from the export before.
    EXPECT_THAT(m_cFolder.List(), ElementsAre("Oak.fbx", "Oak_Caps.mdd", "Oak_Caps_fpc/Oak_Caps.mc",
                                              "Oak_Caps_fpc/Oak_Caps.xml"));
}

TEST_F(FbxWind, EveryMeshThatGetsACacheGetsItsFolderBeforeTheWindIsBaked)
{
    // So a cancel in an earlier batch still leaves the later meshes' folders.
    CFbxWindCaches caches(m_sOptions, m_cFolder.Path() + "/");
    // AddMesh makes the folder at once, but only for a mesh that holds something besides the type
    // Mesh.
    caches.AddMesh("Oak_Branches", {.notOnlyMeshes = true});
    caches.AddMesh("Oak_Meshes", {});
    EXPECT_TRUE(std::filesystem::is_directory(m_cFolder.Path("Oak_Branches_fpc")));
    EXPECT_FALSE(std::filesystem::exists(m_cFolder.Path("Oak_Meshes_fpc")));
}

TEST_F(FbxWind, AFailedCacheIsReportedButTheSceneIsSaved)
{
    // A plain file of this name keeps the cache's folder from being made.
    m_cFolder.Write("Oak_fpc", "a file in the folder's place");
    SRawData raw = ReadBack(m_sTree);

    // False because of the cache alone: the list below shows that Oak.fbx was written all the
    // same.
    EXPECT_FALSE(WriteFbxFile(raw, m_cFolder.Path("Oak.fbx"), m_sOptions, m_cHost));
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(m_cFolder.Path("Oak_fpc/Oak.pc2")));
    EXPECT_THAT(m_cFolder.List(), ElementsAre("Oak.fbx", "Oak_fpc"));
}

TEST_F(FbxWind, ACancelledCacheSaysHowManyFramesItHas)
{
    KeepOnly(MakeCard(EGeometryType::Leaf, {}));
    SRawData raw = ReadBack(m_sTree);
    CImpatientHost host;

    // Cancelling counts as success, unlike a failed write.
    EXPECT_TRUE(WriteFbxFile(raw, m_cFolder.Path("Oak.fbx"), m_sOptions, host));
    // The card's 4 points once, so the frame during which the cancel came is complete.
    EXPECT_THAT(ReadPc2Points("Oak_fpc/Oak.pc2"), SizeIs(4));
    // The header has to give the 1 frame written, not the 10 that the options ask for. The count
    // is little-endian, so its first byte is enough.
    EXPECT_EQ(m_cFolder.Read("Oak_fpc/Oak.pc2")[c_uiPc2HeaderSize - 4], 1);
}

TEST_F(FbxWind, FrondsArePulledTheSameWayWhicheverAxisIsUp)
{
    KeepOnly(MakeTube({}, 10.0f, 1.0f, 4, 2));
    const auto bake = [&](ECoordinateSystem system)
    {
        // A fresh tree for each bake, so the second one inherits nothing from the first.
        SRawData raw = ReadBack(m_sTree);
        // Turns every effect off but the frond one, so that nothing else can move the tip.
        raw.wind.effectOptions = {};
        raw.wind.effectOptions[WIND_BRANCH_1_DIRECTIONAL_FROND] = true;
        raw.wind.branchLevels[0].distance = {};
        raw.wind.branchLevels[0].directionAdherence.fill(0.5f);
        // The direction has length 1, and both it and the anchor differ from axis to axis, so that
        // a mixed-up axis changes the result.
        raw.wind.vevozevDirection = {0.6f, 0.8f, 0.0f};
        raw.wind.windAnchor = {1, 2, 3};
        raw.wind.anchorOffset = 2.0f;
        m_sOptions.geometry.coordinateSystem = system;
        AssembleScene(raw, m_cFolder.Path("Oak.fbx"), m_sOptions, m_cHost);
        // The last vertex of the last frame.
        return ReadPc2Points("Oak_fpc/Oak.pc2").back();
    };

    KivVec3 tip = bake(ECoordinateSystem::ZUpRightHanded);
    // Makes sure that the wind moved the tip from its rest position at (0, -1, 10); two tips at
    // rest would agree without proving anything.
    EXPECT_GT(Distance(tip, {0, -1, 10}), 0.1f);
    ConvertVectorCoordinateSystem(tip, ECoordinateSystem::YUpRightHanded);
    EXPECT_LT(Distance(tip, bake(ECoordinateSystem::YUpRightHanded)), 1e-4f);
}
