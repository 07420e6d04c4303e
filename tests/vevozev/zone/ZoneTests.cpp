/*
 * Checks how zones, as discs or as meshes, place themselves and their children, and how they are
 * exported, edited, hit by rays and drawn. Most tests lay out a zone with proxies on it, change
 * settings, compute, and compare the places of the children with values worked out from a mesh of
 * two triangles. Property changes show after the next Compute. Changes made directly to masks,
 * meshes or the thread count are followed by InvalidateTree first, so that the tree is grown
 * again.
 */
#include "document/RawFile.h"
#include "generation/ForceObject.h"
#include "nodes/ImmediateBufferSet.h"
#include "nodes/ManipulatorHandle.h"
#include "nodes/ObjectManager.h"
#include "tests/vevozev/zone/ZoneFixture.h"
#include "xml/KivMasterXMLInterface.h"

using testing::HasSubstr;
using testing::Not;

namespace
{

long CountOnSecondTriangle(const std::vector<KivVec3>& places)
{
    return std::ranges::count_if(places, [](const KivVec3& place) { return place.x > 1.5f; });
}

} // namespace

TEST_F(CZoneTest, DiscPlacesChildrenInPolarCoordinates)
{
    CGenerator& generator = AddPlain("Zone", Tree());
    Compute();
    const CZoneNode& zone = Node<CZoneNode>(generator);
    EXPECT_EQ(zone.GetOutline().GetVertexCount(), 44);
    EXPECT_EQ(zone.GetOutline().GetIndexCount(), 86);
    for (const SSkinVertex& vertex : zone.GetOutline().GetVertices())
    {
        // Facing up, with a full occlusion, a unit frame and nothing blended; zero elsewhere.
        SSkinVertex plain = {.m_vPosition = vertex.m_vPosition,
                             .m_vBranchBlendTexcoord = {0.0f, 0.0f, 1.0f}};
        EXPECT_EQ(vertex, plain);
    }
    EXPECT_NEAR(zone.GetLength(), 2.5066f, 1e-4f);

    SChildFrame child;
    // The position is the share of the way from the center to the rim, and the roll is the share
    // of a full turn. The pair (1, 0.25) therefore lies on the rim along the disc's second axis,
    // and the child's first axis points outward.
    ASSERT_TRUE(zone.ComputeChildFrame({.m_fPosition = 1.0f, .m_fRoll = 0.25f}, child));
    EXPECT_TRUE(IsNear(child.m_vecPosition, zone.GetCenter() + zone.GetFrame()[1]));
    EXPECT_TRUE(IsNear(child.m_matFrame[0], zone.GetFrame()[1]));

    // The outline must not grow in step with the radius, or a huge disc would ask for an endless
    // number of vertices.
    Set(generator, "Placement:Radius", 1e30f);
    Compute();
    EXPECT_LT(Node<CZoneNode>(generator).GetOutline().GetVertexCount(), 5000);
}

TEST_F(CZoneTest, NeitherADiscNorAMeshGivesRoomToWhatStandsOnIt)
{
    CGenerator& trunk = AddPlain("Spine", Tree());
    CGenerator& zones = AddPlain("Zone", trunk);
    ASSERT_TRUE(Compute());
    const CZoneNode& zone = Node<CZoneNode>(zones);
    // The zone itself stands on bark, but its children stand on the disc, which has no radius.
    ASSERT_GT(Node<CNode>(trunk)
                  .GetAttachmentRadius(zone.GetEditedPosition(), static_cast<int>(zone.GetNumber()))
                  .m_fRadius,
              0.0f);
    // A negative radius says that there is none, which is not the same as a radius of 0.
    EXPECT_LT(zone.GetAttachmentRadius(0.5f, 0).m_fRadius, 0.0f);
    EXPECT_LT(zone.GetAttachmentRadius(0.5f, 0).m_fFullRadius, 0.0f);

    CZoneNode::AssignMeshToGenerator(AddTriangleMesh(m_cModel, c_vTwoFields), zones);
    zones.UpdateIfPending();
    ASSERT_TRUE(Compute());
    EXPECT_LT(Node<CZoneNode>(zones).GetAttachmentRadius(0.5f, 0).m_fRadius, 0.0f);
}

TEST_F(CZoneTest, DistanceAndOrientationFollowTheSettings)
{
    CGenerator& generator = AddPlain("Zone", Tree());
    SetConstant(generator, "Placement:Min distance", 2.0f);
    SetConstant(generator, "Placement:Max distance", 10.0f);
    Set(generator, "Placement:Exponent", 2.0f);
    Set(generator, "Placement:Angle", 0.5f);
    Set(generator, "Placement:Orientation:Up rotation", 0.0f);
    // Computes at each call and looks the node up again, so the checks below see the setting that
    // was changed just before.
    const auto zone = [&]() -> const CZoneNode&
    {
        Compute();
        return Node<CZoneNode>(generator);
    };
    const auto offset = [&] { return zone().GetCenter() - zone().GetOrigin(); };
    // The exponent 2 turns a share of one half into 0.25, so the distance is 2 + 8 * 0.25 = 4.
    EXPECT_NEAR(offset().Length(), 2.0f + 8.0f * 0.25f, 1e-4f);
    EXPECT_NEAR(offset().z, 0.0f, 1e-4f);

    Set(generator, "Placement:Max distance", 1.0f);
    // The maximum now lies below the minimum, and the distance stays at the minimum.
    EXPECT_NEAR(offset().Length(), 2.0f, 1e-4f);

    // At this angle the second axis points straight down; full alignment then turns it upward.
    Set(generator, "Placement:Angle", -0.5f);
    EXPECT_TRUE(IsNear(zone().GetFrame()[1], -c_vecUnitZ));
    Set(generator, "Placement:Orientation:Alignment", 1.0f);
    EXPECT_NEAR(zone().GetFrame()[1].z, 1.0f, 1e-4f);

    // The alignment of 1 is still set, and full hang has to bring the third axis upright at both
    // angles.
    for (const float angle : {0.5f, 1.0f})
    {
        Set(generator, "Placement:Angle", angle);
        Set(generator, "Placement:Orientation:Hang", 1.0f);
        EXPECT_NEAR(zone().GetFrame()[2].z, 1.0f, 1e-4f) << angle;
    }
}

TEST_F(CZoneTest, AreaInfluenceFavoursLargeTrianglesOnAnyNumberOfThreads)
{
    CGenerator& zone = AddMeshZone(c_vTwoFields);
    CGenerator& children = AddPlain("Proxy", zone, 2000);
    Compute();
    EXPECT_NEAR(Node(zone).GetLength(), 2.0f, 1e-5f);
    // Without area influence both triangles get about half of the 2000 children, whatever their
    // size. The margin of 90 is about four standard deviations of such a draw.
    EXPECT_NEAR(CountOnSecondTriangle(ListPlaces(children)), 1000, 90);

    Set(zone, "Meshes:Growth:Area influence", true);
    Set(zone, "Meshes:Growth:Adapt to masks", true);
    Compute();
    const std::vector<KivVec3> places = ListPlaces(children);
    // The second triangle has 3 of the 4 units of area, so it should get 1500 of the 2000.
    EXPECT_NEAR(CountOnSecondTriangle(places), 1500, 90);

    // Limits the work to one thread until the end of the test. The settings have not changed, so
    // the tree has to be invalidated before it grows again, and the places must then match exactly
    // and in the same order.
    const CThreadCount serial(1);
    m_cModel.InvalidateTree();
    Compute();
    EXPECT_EQ(ListPlaces(children), places);
}

TEST_F(CZoneTest, MasksRejectChildrenUnlessTheZoneAdapts)
{
    // Off the origin and in the wind, where the stored positions already hold the center.
    CGenerator& zone = AddMeshZone(c_vFieldAndSlope);
    Set(zone, "Meshes:Place at origin", false);
    Set(zone, "Meshes:Apply wind", true);
    // Lifts the mesh by 30: the level triangle then lies at z = 30 and the slope runs from 34 to
    // 36, which are the bounds used below.
    SetConstant(zone, "Placement:Min distance", 30.0f);
    CGenerator& children = AddPlain("Proxy", zone, 100);

    // A reference into the assets, so the later changes to the mask reach the children without
    // assigning it again.
    SMask& mask = m_cModel.GetAssets().GetMasks().front();
    mask.MinElevation = 0.5f;
    children.AssignMask(mask.ID);
    // Grows the tree again, checks that each child lies between the two heights, give or take
    // 0.01, and returns how many found a place.
    const auto countPlaced = [&](float low, float high)
    {
        m_cModel.InvalidateTree();
        Compute();
        const std::vector<KivVec3> places = ListPlaces(children);
        for (const KivVec3& place : places)
        {
            EXPECT_TRUE(place.z > low - 0.01f && place.z < high + 0.01f) << place.z;
        }
        return std::ssize(places);
    };
    // Without adapting, a child that falls on the masked level triangle is lost, which costs about
    // half of the 100.
    EXPECT_NEAR(countPlaced(34.0f, 36.0f), 50, 20);

    // The zone now looks for another place instead, so none of the 100 is lost and they all stand
    // on the slope.
    Set(zone, "Meshes:Growth:Adapt to masks", true);
    EXPECT_EQ(countPlaced(34.0f, 36.0f), 100);

    // Exclusive turns the mask around, which leaves the level triangle at z = 30. The higher
    // iteration scale gives the children more tries.
    mask.Exclusive = true;
    Set(zone, "Meshes:Growth:Iteration scale", 20.0f);
    EXPECT_EQ(countPlaced(30.0f, 30.0f), 100);

    mask.Exclusive = false;
    mask.Type = MASK_TEXCOORD;
    mask.MaxV = 2.0f;
    EXPECT_EQ(countPlaced(30.0f, 30.0f), 100);

    // No tries, no places. The bounds of 0 do not matter, since there is no child to check.
    Set(zone, "Meshes:Growth:Iteration scale", 0.0f);
    EXPECT_EQ(countPlaced(0.0f, 0.0f), 0);
}

TEST_F(CZoneTest, ForcesKeepTheTrianglesThatFaceTheirWay)
{
    CGenerator& zone = AddMeshZone(c_vFieldAndSlope);
    CGenerator& children = AddPlain("Proxy", zone, 20);
    CForceObject& gravity = *CreateForceObject(&m_cModel);
    Set(gravity, "Force:Strength", 1.0f);
    Set(zone, "Forces:Allow forces", true);
    // The zone has one curve for each force, named after it, and the force counts once that curve
    // is switched on and has a weight.
    CSplineProperty& weight = Curve(zone, "Forces:" + gravity.GetName());
    weight.SetSwitchedOn(true);
    SetConstant(zone, weight.GetName(), 1.0f);
    Compute();
    // Half of the children would stand on the level triangle if the force did not rule it out.
    EXPECT_EQ(CountOnSecondTriangle(ListPlaces(children)), 20);
}

TEST_F(CZoneTest, AdhesionTiltsChildrenAndSinkLowersThem)
{
    // Just the last three corners, the slope on which z = x + 2.
    CGenerator& zone = AddMeshZone({c_vFieldAndSlope.begin() + 3, c_vFieldAndSlope.end()});
    Set(zone, "Meshes:Growth:Surface Adhesion", 1.0f);
    Set(zone, "Meshes:Growth:Constant sink", 1.0f);
    Set(zone, "Meshes:Growth:Slope based sink", 2.0f);
    Compute();

    SChildFrame child;
    ASSERT_TRUE(Node(zone).ComputeChildFrame({.m_fPosition = 0.3f, .m_fRoll = -0.7f}, child));
    const KivVec3 normal = KivVec3(-1.0f, 0.0f, 1.0f).Normalized();
    EXPECT_TRUE(IsNear(child.m_matFrame[2], normal));
    // The surface lies at x + 2, and the rest is the sink. With a normal z of about 0.707 it is 2
    // - 0.707 = 1.293, which is what a blend from the constant sink of 1 to the slope sink of 2
    // gives at 1 - 0.707.
    EXPECT_NEAR(child.m_vecPosition.z, child.m_vecPosition.x + 2.0f - (2.0f - normal.z), 1e-4f);
}

TEST_F(CZoneTest, ChoosingAnotherMeshRebuildsAndAMissingOnePlacesNothing)
{
    CGenerator& zone = AddMeshZone(c_vTwoFields);
    CGenerator& children = AddPlain("Proxy", zone, 5);
    const int slope = AddTriangleMesh(m_cModel, c_vFieldAndSlope);
    Settle();
    Set(zone, "Meshes:Meshes:0:Geometry", slope);
    Compute();
    // The highest corner of the slope, whereas the mesh it replaced was level at z = 0.
    EXPECT_EQ(Node(zone).GetBoundingBox().m_vecMax.z, 6.0f);

    // Takes away the second mesh while the zone still refers to it. The children must go without a
    // place rather than fall back on the first mesh.
    m_cModel.GetAssets().RemoveMesh(1);
    m_cModel.InvalidateTree();
    Compute();
    EXPECT_TRUE(ListPlaces(children).empty());
}

TEST_F(CZoneTest, OnlyAnIncludedMeshIsExported)
{
    AddPlain("Zone", Tree());
    CGenerator& zone = AddMeshZone(c_vTwoFields);
    // The space becomes an underscore in the exported names below.
    zone.SetName("Zone Mesh");
    CGenerator& children = AddPlain("Proxy", zone);
    // Each call computes and writes the same file again, so the text shows the settings as they
    // are at that moment.
    const auto write = [&]
    {
        Compute();
        EXPECT_TRUE(WriteRawFile(m_cModel, m_cFolder.Path("tree.xml")));
        return m_cFolder.Read("tree.xml");
    };
    EXPECT_THAT(write(), Not(HasSubstr("<Geometry ")));

    Set(zone, "Meshes:Include in model", true);
    Set(children, "Geometry:Mesh:0:Material", AddMaterial("Bark"));
    EXPECT_THAT(write(), HasSubstr(R"(Type="Mesh" MaterialID="1" Generator="Zone_Mesh")"));
    EXPECT_THAT(write(), HasSubstr(R"(Node="Node1" ParentNode="Zone_Mesh_Node0")"));

    // With wind the included mesh is written as a cap.
    Set(zone, "Meshes:Apply wind", true);
    EXPECT_THAT(write(), HasSubstr(R"(Type="Cap")"));
}

TEST_F(CZoneTest, MeshSettingsAppearAsTheyBecomeRelevant)
{
    CGenerator& zone = AddPlain("Zone", Tree());
    const auto shows = [&](const char* name)
    { return zone.IsPropertyVisible(&Property(zone, name)); };
    EXPECT_TRUE(shows("Placement:Radius") && shows("Meshes:Enable"));
    // A disc is placed by the distances, the angle and the orientation, on the generator.
    for (const char* name : {"Placement:Max distance", "Placement:Min distance", "Placement:Angle",
                             "Placement:Exponent", "Placement:Orientation:Hang"})
    {
        EXPECT_TRUE(shows(name)) << name;
    }
    EXPECT_FALSE(shows("Placement:Distance") || shows("Meshes:Meshes:0:Weight") ||
                 shows("Meshes:Growth:Constant sink"));

    // Calls the template's hook directly, without a mesh, which is enough to turn the zone's
    // settings from disc to mesh.
    zone.GetTemplate()->OnMeshAssigned(zone);
    EXPECT_TRUE(shows("Meshes:Meshes:0:Weight"));
    EXPECT_FALSE(shows("Ambient Occlusion:Min"));
    EXPECT_FALSE(Property(zone, "Meshes:Size").IsEnabled());
    EXPECT_FALSE(Property(zone, "Meshes:Meshes:0:Material").IsEnabled());

    EXPECT_FALSE(Property(zone, "Meshes:Apply wind").IsEnabled());

    // Assigning a material is what brings in the occlusion settings and enables the material and
    // wind properties, which were off a moment ago.
    zone.GetTemplate()->OnMaterialAssigned(zone);
    EXPECT_TRUE(shows("Ambient Occlusion:Min"));
    EXPECT_TRUE(Property(zone, "Meshes:Meshes:0:Material").IsEnabled());
    EXPECT_TRUE(Property(zone, "Meshes:Apply wind").IsEnabled());
}

TEST_F(CZoneTest, HandlesComeInSetsAndEditTheirNodeOrTheValuesOfTheirGenerator)
{
    CGenerator& zones = AddPlain("Zone", Tree());
    CGenerator& proxies = AddPlain("Proxy", zones);
    Compute();
    // Creates the node's edits first, since handles may point to them, then gathers and builds the
    // handles of the set that the revision selects.
    const auto collect = [&](CNode& node, int revision)
    {
        node.CreateNodeProperties();
        m_cModel.GetDrawState().m_nHandleRevision = revision;
        std::vector<SManipulatorHandle> handles;
        node.CollectManipulatorHandles(handles);
        node.BuildManipulatorHandles(handles);
        return handles;
    };
    // The revision picks the set: 7 handles in the first, 6 in the second, none in the third.
    EXPECT_EQ(collect(Node(zones), 1).size(), 7u);
    EXPECT_EQ(collect(Node(zones), 2).size(), 6u);
    EXPECT_EQ(collect(Node(zones), 3).size(), 0u);
    EXPECT_EQ(collect(Node(proxies), 2).size(), 0u);

    // The rotations, angle, distance and size are the generator's, for all its nodes at once.
    using enum SZoneSlot::E;
    // The calls above have created the edits, so the pointer can be followed.
    const SNodeEdits& edits = *Node(zones).GetEdits();
    const auto shared = [&](int slot) { return zones.GetProperty(slot); };
    // Listed in the order in which the handles come, because they are compared by index. The
    // nullptr at the end stands for a handle that edits no property.
    const std::pair<int, std::vector<KivProperty*>> sets[] = {
        {1,
         {shared(OutRotation), shared(RightRotation), shared(UpRotation), edits.m_pX, edits.m_pY,
          edits.m_pZ, shared(MeshSize)}},
        {2,
         {edits.m_pRotation, shared(Angle), edits.m_pPosition, shared(DistanceShare),
          shared(MeshSize), nullptr}}};
    for (const auto& [revision, expected] : sets)
    {
        const std::vector<SManipulatorHandle> handles = collect(Node(zones), revision);
        ASSERT_EQ(handles.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(handles[i].m_pProperty, expected[i]) << revision << ", " << i;
        }
    }
    EXPECT_EQ(collect(Node(proxies), 1).at(0).m_pProperty,
              proxies.GetProperty(SProxySlot::UpRotation));

    // Copied, because the vector it comes from is gone after this line. Setting its property to 3
    // has to move the proxy by 3 along the handle's third axis.
    const SManipulatorHandle alongY = collect(Node(proxies), 1).at(2);
    const KivVec3 before = Node(proxies).GetOrigin();
    Set(Node(proxies), alongY.m_pProperty->GetName(), 3.0f);
    Compute();
    EXPECT_TRUE(IsNear(Node(proxies).GetOrigin(), before + alongY.m_matFrame[2] * 3.0f));
}

TEST_F(CZoneTest, RaysHitTheMeshWithinTwentyTimesTheirReach)
{
    CGenerator& zone = AddMeshZone(c_vTwoFields);
    Compute();
    Node(zone).CreateNodeProperties().m_pZ->SetReal(3.0f);
    Compute();

    // Starts 10 above the mesh, which the edit has raised to z = 3, and points down into the
    // larger triangle.
    const KivRay down{{3.0f, 0.5f, 13.0f}, -c_vecUnitZ};
    SSurfaceHit hit;
    // A reach of 0.6 covers 20 * 0.6 = 12, enough for the 10 down to the mesh; 0.4 covers just 8
    // and misses.
    ASSERT_TRUE(Node(zone).IntersectRay({down, 0.6f}, hit));
    EXPECT_TRUE(IsNear(hit.m_sVertex.m_vPosition, KivVec3(3.0f, 0.5f, 3.0f)));
    EXPECT_FALSE(Node(zone).IntersectRay({down, 0.4f}, hit));
}

TEST_F(CZoneTest, TheLevelOfDetailHasAValueThatTheDocumentKeeps)
{
    CSplineProperty& written = Curve(AddPlain("Zone", Tree()), "Meshes:Level of detail");
    EXPECT_TRUE(written.GetFeatures().m_bHasValue);
    EXPECT_EQ(written.GetValue(), 1.0f);
    EXPECT_TRUE(written.GetFeatures().m_bHasVariance);
    EXPECT_EQ(written.GetVariance(), 0.0f);

    written.SetValue(0.25f);
    KivMasterXMLInterface xml;
    xml.New("Property");
    written.WriteXml(xml);
    // The fallback of -1 would show that the value was not written at all.
    EXPECT_FLOAT_EQ(xml.ReadFloat("Value", -1.0f), 0.25f);
    // A fresh zone, whose level of detail starts at 1, so the 0.25 must come from the document.
    CSplineProperty& read = Curve(AddPlain("Zone", Tree()), "Meshes:Level of detail");
    read.ReadXml(xml);
    EXPECT_FLOAT_EQ(read.GetValue(), 0.25f);
}

TEST_F(CZoneTest, DuringAnOcclusionRunAMeshWithWindKeepsItsLinesUnlessItIsAHint)
{
    CGenerator& zone = AddMeshZone(c_vTwoFields);
    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() | DRAW_ZONES);
    // Collects into empty buffers at each call, through the branch variant or the hint variant,
    // and tells whether anything was drawn.
    const auto drawsLines = [&zone](bool branchVariant)
    {
        SImmediateBufferSet buffers;
        const SGeometryRequest request{.m_pBuffers = &buffers};
        CZoneNode& node = Node<CZoneNode>(zone);
        branchVariant ? node.CollectBranchGeometry(request) : node.CollectHintGeometry(request);
        return !buffers.IsEmpty();
    };
    struct SCase
    {
        bool m_bWind;
        bool m_bOcclusion;
        bool m_bDrawn;
    };
    // "Include in model" stays off throughout.
    for (const SCase test :
         {SCase{true, false, true}, {true, true, true}, {false, false, true}, {false, true, false}})
    {
        SCOPED_TRACE(testing::Message()
                     << "wind " << test.m_bWind << ", occlusion " << test.m_bOcclusion);
        Set(zone, "Meshes:Apply wind", test.m_bWind);
        Compute();
        // Set after Compute and cleared again at the end of the round, so that the next round
        // computes outside an occlusion run.
        m_cModel.GetAoRun().m_bCompute = test.m_bOcclusion;
        // A mesh with wind is drawn by the branch variant, one without by the hint variant. Just
        // the hint falls silent during the occlusion run.
        EXPECT_EQ(drawsLines(test.m_bWind), test.m_bDrawn);
        m_cModel.GetAoRun().m_bCompute = false;
    }
}

TEST_F(CZoneTest, AHiddenZoneStillGivesItsMeshToAMeshMadeFromTheSelection)
{
    CGenerator& zone = AddMeshZone(c_vTwoFields);
    Compute();
    CZoneNode& node = Node<CZoneNode>(zone);
    for (const bool hidden : {false, true})
    {
        // Hides the node and its generator, as either could keep the mesh from being handed over.
        node.SetHidden(hidden);
        zone.SetHidden(hidden);
        SExtractedMesh mesh;
        EXPECT_TRUE(node.ExtractCollisionMesh(ERenderPass::Zones, 0, mesh)) << hidden;
        // Two triangles with 3 indices each, whether hidden or not.
        EXPECT_EQ(mesh.m_vIndices.size(), 6u);
    }
}
