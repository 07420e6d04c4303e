/*
 * Builds a zone with a mesh, three proxies and occlusion values, then saves and reloads the
 * document and compares the result with what was recorded before.
 */
#include "tests/vevozev/document/DocumentTest.h"
#include "tests/vevozev/support/TriangleMesh.h"
#include "zone/ZoneNode.h"

TEST_F(CDocumentTest, ZoneComesBackWithItsMeshItsProxiesAndItsOcclusion)
{
    const auto add = [&](const std::string& kind, CGenerator& parent, int count) -> CGenerator&
    {
        CGenerator& generator = *CreateGenerator(&Model(), Model().FindNodeTemplate(kind));
        CreateLink(&Model(), &parent, &generator);
        return Fixture::SetCount(generator, count);
    };
    CGenerator& zone = add("Zone", Tree(), 1);
    // The name is the handle for finding the zone again after the load.
    zone.SetName("Hill");
    CZoneNode::AssignMeshToGenerator(AddTriangleMesh(Model(), {{0, 0, 0}, {9, 0, 2}, {0, 9, 0}}),
                                     zone);
    Edit(add("Proxy", zone, 3), "Geometry:Mesh:0:Material", AddMaterial("Fir"));
    Edit(zone, "Meshes:Include in model", true);
    const std::vector<float> geometry = Geometry();

    // Equal entries make the check at the end independent of their order.
    const std::vector<SSkinOcclusion> shade(3,
                                            {.m_vDirection = c_vecUnitZ, .m_fVisibility = 0.25f});
    SOcclusionResults results{.m_uiMask = OCCLUDE_ZONES, .m_vValues = shade};
    Model().GetRootNode()->CollectGeometryInfo(results);

    ASSERT_TRUE(Document().Save(m_cFolder.Path("hill.qpm")));
    ASSERT_TRUE(Document().Load(m_cFolder.Path("hill.qpm")));
    m_cApp.Settle();
    EXPECT_TRUE(SameGeometry(Geometry(), geometry));

    // Looked up afresh, because the reference `zone` belongs to the model as it was before the
    // load.
    const CSkin& skin = *Fixture::Node<CZoneNode>(Named("Hill")).FindSkin(0);
    // The tolerance accepts values from about 0.24 to 0.26.
    EXPECT_NEAR(skin.GetExtra(0).m_sOcclusion.m_fVisibility, 0.25f, 0.01f);
}
