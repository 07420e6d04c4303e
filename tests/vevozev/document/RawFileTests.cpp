/*
 * Checks that the raw file holds what the exporters need: the geometry, the materials, the wind
 * and the placed objects of the model as it stands. Two tests hand the file to the program at
 * RAW_TO_OBJ and read its output as a triangle count followed by corners of the bounds, the lowest
 * first. The expected numbers come from the skins in memory or from a mesh simple enough to work
 * out by hand.
 */
#include "branch/SpineNode.h"
#include "document/RawFile.h"
#include "generation/CollisionObject.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/vevozev/document/DocumentTest.h"
#include "tests/vevozev/support/TriangleMesh.h"
#include "wind/WindState.h"
#include "xml/KivMasterXMLInterface.h"
#include "zone/ZoneNode.h"

#include <sstream>

namespace
{

using RawFileTest = CDocumentTest;

/// Adds the triangles that have an area, as no others are exported.
void Measure(const CSkin* skin, int& triangles, KivBox& bounds)
{
    // A null skin adds nothing. Three indices in a row make one triangle: `first` = 3 reads the
    // indices 3, 4 and 5.
    for (int first = 0; skin && first < skin->GetIndexCount(); first += 3)
    {
        const auto corner = [&](int i)
        { return skin->GetVertex(skin->GetIndex(first + i)).m_vPosition; };
        // The cross product is as long as twice the area. Corners at x = 0, 1 and 2 on one line
        // give 0, so that triangle neither counts nor widens the bounds.
        if (Cross(corner(1) - corner(0), corner(2) - corner(0)).Length() > 0.0f)
        {
            ++triangles;
            for (int i = 0; i < 3; ++i)
            {
                bounds.Extend(corner(i));
            }
        }
    }
}

} // namespace

TEST_F(RawFileTest, TheExportersGetTheTreeThatWasGrown)
{
    GrowTree();
    Edit(Named("Limbs"), "Materials:Branch:0:Material", AddMaterial("Moss"));
    CreateCollisionObject(&Model());

    int triangles = 0;
    KivBox bounds;
    for (const char* name : {"Trunk", "Limbs", "Twigs"})
    {
        for (const CNode* node : Named(name).GetNodes())
        {
            // Both the cast to a reference and `at` throw when the node is of another kind or has
            // no level, so a wrong tree ends the test.
            const SSpinePart& part =
                dynamic_cast<const CSpineNode&>(*node).GetLods().at(0).GetTrunk();
            Measure(part.m_pBranchSkin.get(), triangles, bounds);
            Measure(part.GetCapSkin(), triangles, bounds);
        }
    }
    // Guards against comparing two empty results.
    ASSERT_GT(triangles, 100);

    const std::string path = m_cFolder.Path("oak.xml");
    ASSERT_TRUE(WriteRawFile(Model(), path));
    EXPECT_EQ(CountOccurrences(m_cFolder.Read("oak.xml"), "<CollisionObject "), 1);
    EXPECT_GT(CountOccurrences(m_cFolder.Read("oak.xml"), "Moss"), 0);
    // One trunk, three limbs and two twigs on each limb: ten spines.
    EXPECT_EQ(CountOccurrences(m_cFolder.Read("oak.xml"), "<Spine "), 1 + 3 + 6);

    const SProcessResult exported = RunProcess({RAW_TO_OBJ, path});
    ASSERT_EQ(exported.exitCode, 0);
    std::istringstream report(exported.output);
    int exportedTriangles = 0;
    report >> exportedTriangles;
    EXPECT_EQ(exportedTriangles, triangles);
    // The report is read in sequence, so the lowest corner has to be taken before the highest.
    for (const KivVec3& expected : {bounds.m_vecMin, bounds.m_vecMax})
    {
        KivVec3 corner;
        report >> corner.x >> corner.y >> corner.z;
        EXPECT_LT(Distance(corner, expected), 1e-3f);
    }

    // The second writing replaces the same file. Only the trunk is selected, so its one branch
    // geometry remains and the material of the limbs must be gone.
    Select({&Named("Trunk")});
    ASSERT_TRUE(WriteRawFile(Model(), path, {.m_bSelectedOnly = true}));
    EXPECT_EQ(CountOccurrences(m_cFolder.Read("oak.xml"), "<Geometry Type=\"Branch\""), 1);
    EXPECT_EQ(CountOccurrences(m_cFolder.Read("oak.xml"), "Moss"), 0);
}

TEST_F(RawFileTest, TheWindOfAComputedTreeIsAnchoredWithoutAFrameBetween)
{
    GrowTree();
    const std::string path = m_cFolder.Path("oak.xml");
    ASSERT_TRUE(WriteRawFile(Model(), path));
    KivMasterXMLInterface xml;
    ASSERT_TRUE(xml.Load(path));
    ASSERT_TRUE(xml.FindChild("Wind") && xml.FindChild("Branch"));
    EXPECT_EQ(xml.ReadFloatAttribute("MaxLevel1Length"),
              Model().GetWindState().GetMaxLevel1Length());
    // Two zeros would also be equal, so the length has to be above zero too.
    EXPECT_GT(xml.ReadFloatAttribute("MaxLevel1Length"), 0.0f);
}

TEST_F(RawFileTest, ReportsAFileThatCannotBeWritten)
{
    // The folder "missing" is not created by the test, so the file cannot be opened. The failure
    // has to show in the result and as one message.
    EXPECT_FALSE(WriteRawFile(Model(), m_cFolder.Path("missing/oak.xml")));
    EXPECT_EQ(CountOccurrences(TakeMessages(), "missing/oak.xml] could not be written"), 1);
}

TEST_F(RawFileTest, TheExportersPutAZoneWhereItStandsWithOrWithoutWind)
{
    CGenerator& zone = *CreateGenerator(&Model(), Model().FindNodeTemplate("Zone"));
    CreateLink(&Model(), &Tree(), &Fixture::SetCount(zone, 1));
    // The bounds of this triangle start at (0, 0, 0). The node is moved by 5 along x below, so the
    // lowest exported corner has to be (5, 0, 0), with wind or without.
    CZoneNode::AssignMeshToGenerator(AddTriangleMesh(Model(), {{0, 0, 0}, {9, 0, 2}, {0, 9, 0}}),
                                     zone);
    Edit(zone, "Meshes:Include in model", true);
    Fixture::Node(zone).CreateNodeProperties().m_pX->SetReal(5.0f);

    for (const bool sways : {false, true})
    {
        Edit(zone, "Meshes:Apply wind", sways);
        const std::string path = m_cFolder.Path("hill.xml");
        ASSERT_TRUE(WriteRawFile(Model(), path));

        std::istringstream report(RunProcess({RAW_TO_OBJ, path}).output);
        int triangles = 0;
        KivVec3 lowest;
        report >> triangles >> lowest.x >> lowest.y >> lowest.z;
        EXPECT_EQ(triangles, 1) << sways;
        EXPECT_LT(Distance(lowest, {5, 0, 0}), 1e-3f) << sways;
    }
}
