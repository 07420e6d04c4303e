/*
 * Draws a zone's triangle mesh and checks by pixel colour when it shows: as a guide in a normal
 * frame, but in a screenshot only once it is included in the model.
 */
#include "tests/vevozev/model/DrawingFixture.h"
#include "tests/vevozev/support/TriangleMesh.h"
#include "zone/ZoneNode.h"

#include <gtest/gtest.h>

TEST_F(CDrawingTest, ZoneMeshIsDrawnAtItsCenterAndOnlyAGuideUnlessIncluded)
{
    CGenerator& zone = SetCount(Add("Zone", Tree()), 1);
    RemoveVariances(zone);
    CZoneNode::AssignMeshToGenerator(
        AddTriangleMesh(m_cModel, {{-4, -3, 0}, {4, -3, 0}, {0, 5, 0}}), zone);
    Set(zone, "Meshes:Place at origin", false);
    SetConstant(zone, "Placement:Min distance", 8.0f);
    LookAt({0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, -1.0f}, 12.0f);

    // Batches are rebuilt on each call so that changed properties show; the second point serves as
    // the background colour.
    const auto isSeen = [&]
    {
        m_cModel.InvalidateRenderBatches();
        DrawFrame();
        return PixelAt(Node<CZoneNode>(zone).GetCenter()) != PixelAt({11.0f, 0.0f, 5.0f});
    };
    EXPECT_TRUE(isSeen());

    m_cApp.m_bRenderingScreenshot = true;
    EXPECT_FALSE(isSeen());
    Set(zone, "Meshes:Include in model", true);
    EXPECT_TRUE(isSeen());
    Set(zone, "Meshes:Apply wind", true);
    EXPECT_TRUE(isSeen());
}
