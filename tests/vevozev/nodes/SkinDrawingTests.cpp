/*
 * Draws skins into an offscreen picture and counts pixels by colour. A GL context has to exist
 * before anything is drawn, so each test creates it first.
 */
#include "gl/GlGuards.h"
#include "gl/KivImmediateModeBuffer.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/nodes/SkinShapes.h"

#include <gtest/gtest.h>

TEST(SkinDrawing, BuffersAndImmediateModeCoverTheSurface)
{
    const COffscreenGl gl;
    gl.UsePixelProjection();
    CSkin skin = MakeSheet(10);

    KivImmediateModeBuffer buffer;
    skin.FillBatch(&buffer);
    // The buffer keeps what was put in before the move, so the two fills cover 100 pixels each.
    skin.Translate({-20, 0, 0});
    skin.FillBatch(&buffer);
    buffer.Draw(KivPrimitive::Quads);
    EXPECT_EQ(gl.CountPixels(c_sWhitePixel), 200);

    gl.Clear();
    skin.SetAnchor({0, 30, 0}, true);
    {
        // The guard's scope has to end before the pixels are read, since GL allows no reading
        // between begin and end.
        const KivGlPrimitiveGuard quads(GL_QUADS);
        GlColor(c_vecUnitX);
        skin.DrawImmediate(true, true);
    }
    EXPECT_EQ(gl.CountPixels(c_sRedPixel), 100);
    EXPECT_EQ(gl.ReadPixel(25, 35), c_sRedPixel);
}

TEST(SkinDrawing, NormalsAreTwiceAsLongAsTangents)
{
    const COffscreenGl gl;
    gl.UsePixelProjection();
    CSkin skin = MakeSkin({{0.5f, 0.5f, 0}}, {});
    // This lays the normal in the picture plane, on the side away from the red line. For a size of
    // 40 the blue line is 20 pixels long and the green one 10.
    skin.GetVertex(0).m_vNormal = -c_vecUnitX;
    skin.SetAnchor({30, 30, 0}, false);

    skin.DrawVertexFrames(40.0f, true);
    EXPECT_NEAR(gl.CountPixels(c_sBluePixel), 20, 1);
    EXPECT_EQ(gl.ReadPixel(38, 30), c_sRedPixel);
    EXPECT_NEAR(gl.CountPixels(c_sGreenPixel), 10, 1);
}

TEST(SkinDrawing, OnlyASurfaceGoesIntoABuffer)
{
    const COffscreenGl gl;
    KivImmediateModeBuffer buffer;
    CSkin sheet = MakeSheet(1);
    // A null buffer must be accepted without effect.
    sheet.FillBatch(nullptr);

    MakeSkin({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}).FillBatch(&buffer);
    EXPECT_EQ(buffer.GetNumVertices(), 0);
    EXPECT_EQ(buffer.GetNumIndices(), 0);

    sheet.FillBatch(&buffer);
    EXPECT_EQ(buffer.GetNumVertices(), 4);
    EXPECT_EQ(buffer.GetNumIndices(), 4) << "the quad, not its two triangles";
}
