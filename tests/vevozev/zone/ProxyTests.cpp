/*
 * Checks the shape, collision size and culling of proxies, and the text that world export makes
 * from their places. The export tests share a fixture that puts one proxy at a known point on a
 * zone of known size, so the exported coordinates can be worked out by hand. Its Export helper
 * writes into the temporary folder and hands back the file's text, or a fixed word if the export
 * declined.
 */
#include "model/WorldExport.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/vevozev/zone/ZoneFixture.h"

using testing::StartsWith;

TEST_F(CZoneTest, ProxyIsASpikeUntilItHasAMesh)
{
    CGenerator& generator = AddPlain("Proxy", Tree());
    Set(generator, "Collision:Global scale", 3.0f);
    Compute();
    const CProxyNode& proxy = Node<CProxyNode>(generator);
    // A copy taken before the proxy is turned, to measure the turn against.
    const KivMatrix3 unturned = proxy.GetFrame();
    EXPECT_EQ(proxy.GetSkin().GetIndexCount(), 9);
    EXPECT_TRUE(
        IsNear(proxy.GetSkin().GetModelPosition(3), proxy.GetOrigin() + c_vecUnitZ * 20.0f));
    EXPECT_EQ(proxy.GetProxyParamA(), 3.0f);

    Set(generator, "Rotation:Up", 0.25f);
    Set(generator, "Geometry:Mesh:0:Geometry", AddTriangleMesh(m_cModel, c_vFieldAndSlope));
    Compute();
    // 0.25 is a quarter turn: the mesh vertex at (1, 0, 0) moves onto the former second axis.
    EXPECT_TRUE(IsNear(proxy.GetSkin().GetModelPosition(1), proxy.GetOrigin() + unturned[1]));
    // The diagonal of the mesh's 4 by 2 by 6 box, about 7.48.
    EXPECT_NEAR(proxy.GetProxyParamA(), KivVec3(4.0f, 2.0f, 6.0f).Length(), 1e-3f);
}

TEST_F(CZoneTest, ProxyThatForbidsCollisionIsNeverCulled)
{
    CGenerator& generator = AddPlain("Proxy", Tree());
    for (const bool allowed : {true, false})
    {
        Set(generator, "Collision:Allow", allowed);
        Compute();
        Node(generator).SetCulled(true);
        // The request to cull sticks just where collision is allowed.
        EXPECT_EQ(Node(generator).IsCulled(), allowed);
    }
}

TEST_F(CZoneTest, ProxyCullingHidesOnlyThoseWithoutAPlace)
{
    CGenerator& crowded = AddPlain("Proxy", AddMeshZone(c_vTwoFields), 5);
    CGenerator& barren = AddMeshZone(c_vTwoFields);
    // Adapting with an iteration scale of 0 leaves the zone no place to give, so its five proxies
    // stay homeless.
    Set(barren, "Meshes:Growth:Adapt to masks", true);
    Set(barren, "Meshes:Growth:Iteration scale", 0.0f);
    CGenerator& homeless = AddPlain("Proxy", barren, 5);
    Compute();
    // Culled by hand beforehand, so the count of 0 also shows that culling clears the mark of a
    // proxy that has a place.
    Node(crowded).SetCulled(true);

    m_cModel.GetLeafCollision().CullProxies();
    EXPECT_EQ(std::ranges::count_if(crowded.GetNodes(), &CNode::IsCulled), 0);
    EXPECT_EQ(std::ranges::count_if(homeless.GetNodes(), &CNode::IsCulled), 5);
}

/// A zone of 20 by 10, with one unturned proxy at (1, 2, 3).
class CWorldExportTest : public CZoneTest
{
protected:
    CWorldExportTest()
    {
        m_cProxies.SetName("Firs");
        Compute();

        CNode& proxy = Node(m_cProxies);
        // The edits add to the place that the zone has chosen, so the first Compute has to come
        // before the offset is taken.
        const KivVec3 offset = KivVec3(1.0f, 2.0f, 3.0f) - proxy.GetOrigin();
        const SNodeEdits& edits = proxy.CreateNodeProperties();
        edits.m_pX->SetReal(offset.x);
        edits.m_pY->SetReal(offset.y);
        edits.m_pZ->SetReal(offset.z);
        Compute();
    }

    std::string Export(EInstanceNameSource names, int tiles, EWorldFormat format)
    {
        const bool written =
            ExportWorldBuilding(m_cModel, m_cFolder.Path("world"), names, tiles, format);
        return written ? m_cFolder.Read("world") : "refused";
    }

    // Initialized before the constructor's body runs, which is why the body can already name and
    // compute it.
    CGenerator& m_cProxies = AddPlain("Proxy", AddMeshZone({{0, 0, 0}, {20, 0, 0}, {0, 10, 0}}));
};

TEST_F(CWorldExportTest, RepeatsInstancesOnTilesOfTheZonesSize)
{
    // Numbers must keep their decimal point even where the locale writes a comma.
    const CDecimalCommaLocale locale;
    // Two tiles give 3 by 3 instances, shifted by -20, 0 or 20 in x and by -10, 0 or 10 in y. The
    // first stands at 1 - 20 = -19 and 2 - 10 = -8, and y runs faster than x.
    EXPECT_THAT(Export(EInstanceNameSource::MeshName, 2, EWorldFormat::Qwa),
                StartsWith("\"Firs\"\n9\n-19 -8 3 0 0 1 1 0 0 1\n-19 2 3 "));
    EXPECT_TRUE(m_cApp.Printed("done [exported 9 trees]"));

    Set(m_cProxies, "Geometry:Mesh:0:Geometry", AddTriangleMesh(m_cModel, c_vTwoFields));
    Set(m_cProxies, "Rotation:Up", 0.25f);
    Compute();
    // A mesh kept in the document has no file to name its proxies by: they keep their generator's
    // name rather than leave the export.
    EXPECT_THAT(Export(EInstanceNameSource::MeshFilename, 1, EWorldFormat::Qwa),
                StartsWith("\"Firs\"\n1\n"));
    m_cModel.GetAssets().GetMeshes().back().Lods[0].Filename = m_cFolder.Path("trees/fir.obj");
    // This format takes the bare file name and an angle in radians, so the quarter turn becomes
    // -1.5708. The other format keeps the folder in the name.
    EXPECT_EQ(Export(EInstanceNameSource::MeshFilename, 1, EWorldFormat::Qtf),
              "fir.obj\n1\n1 2 3 -1.5708 1\n\n");
    EXPECT_THAT(Export(EInstanceNameSource::MeshFilename, 1, EWorldFormat::Qwa),
                StartsWith("\"trees/fir.obj\"\n"));
}

TEST_F(CWorldExportTest, SaysWhyNothingWasWritten)
{
    constexpr auto names = EInstanceNameSource::GeneratorName;
    EXPECT_EQ(Export(names, 100000, EWorldFormat::Qwa), "refused");
    EXPECT_TRUE(m_cApp.Printed("Too many instances"));

    // Called directly because the helper's file name is fixed, and this path needs a folder that
    // does not exist.
    EXPECT_FALSE(
        ExportWorldBuilding(m_cModel, m_cFolder.Path("no/way"), names, 1, EWorldFormat::Qwa));
    EXPECT_TRUE(m_cApp.Printed("Could not open"));

    // Clears one flag and keeps the others: proxies that are not drawn are not exported either.
    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() & ~DRAW_PROXIES);
    EXPECT_EQ(Export(names, 1, EWorldFormat::Qwa), "refused");
    EXPECT_TRUE(m_cApp.Printed("No world building data"));
    // A refusal may not leave even an empty file behind.
    EXPECT_TRUE(m_cFolder.List().empty());
}
