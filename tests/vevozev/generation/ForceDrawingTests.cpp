/*
 * Draws forces and collision objects into a 256 by 256 offscreen image and judges them by the
 * number of pixels they cover. The fixture sets up one fixed orthographic view, and CountDrawn
 * clears the image before it draws one object, so every count stands alone. Tests change a
 * property, a pass flag or the selection between counts and compare the results.
 */
#include "generation/CollisionObject.h"
#include "gl/Gl.h"
#include "scene/MeshFile.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/generation/ForceFixture.h"

#include <filesystem>

namespace
{

/// Looks at the origin from above and aside, with 20 units to either edge.
class ForceDrawing : public CForceFixture
{
protected:
    ForceDrawing()
    {
        m_sView.m_fIconSize = 1.0f / 0.015f;
        m_sView.m_matModelview.Rotate(c_vecUnitX, -65.0f);
        m_sView.m_matModelview.Rotate(c_vecUnitZ, -35.0f);
        // Matrices apply from left to right, the object's first and the view's after it, so the
        // columns of the view's axes are the camera's directions in model space. Transposing turns
        // them into rows that can be taken by index.
        const KivMatrix3 camera = m_sView.m_matModelview.GetAxes().Transposed();
        m_sView.m_vecRight = camera[0];
        m_sView.m_vecUp = camera[1];

        glMatrixMode(GL_PROJECTION);
        glOrtho(-20.0, 20.0, -20.0, 20.0, -50.0, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        m_cForce.SetSelected(false);
    }

    int CountDrawn(KivDisplayObject& object)
    {
        m_cGl.Clear();
        glLoadMatrixf((object.GetMatrix() * m_sView.m_matModelview).Data());
        object.Draw(0, false, m_sView);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return m_cGl.CountDrawnPixels();
    }

    COffscreenGl m_cGl{256, 256};
    SViewRecord m_sView;
};

TEST_F(ForceDrawing, EveryTypeHasAnIndicatorOfItsOwnThatStaysOutOfShadowsAndShots)
{
    std::set<int> areas;
    for (int type = 0; type < c_iForceTypeCount; ++type)
    {
        Choose("Force:Type", type);
        areas.insert(CountDrawn(m_cForce));
    }
    // The set drops equal counts, so it reaches this size only if no two types cover the same
    // number of pixels. Its first element is the smallest count, which makes the next check hold
    // for every type.
    EXPECT_EQ(areas.size(), size_t(c_iForceTypeCount));
    EXPECT_GT(*areas.begin(), 500);
    EXPECT_TRUE(m_cApp.Messages().empty());

    m_sView.m_bShadowPass = true;
    EXPECT_EQ(CountDrawn(m_cForce), 0);
    m_sView.m_bShadowPass = false;
    m_cApp.m_bRenderingScreenshot = true;
    EXPECT_EQ(CountDrawn(m_cForce), 0);
}

TEST_F(ForceDrawing, IndicatorModelsFitTheBoundsOfAForce)
{
    const KivBox bounds = {{-18.0f, -18.0f, -18.0f}, {18.0f, 18.0f, 18.0f}};
    const std::string folder = m_cApp.GetApplicationFolder() + "/../app_data/Force Models";
    for (const auto& file : std::filesystem::directory_iterator(folder))
    {
        SMesh mesh;
        ASSERT_TRUE(ReadQtmFile(file.path(), mesh));
        const KivBox& extents = mesh.Lods.front().OrigExtents;
        EXPECT_TRUE(bounds.Contains(extents.m_vecMin) && bounds.Contains(extents.m_vecMax)) << file;
    }
}

TEST_F(ForceDrawing, SelectingShowsTheReach)
{
    Choose("Attenuation:Type", 1);
    for (const bool isMesh : {false, true})
    {
        if (isMesh)
        {
            UseFloor();
        }
        m_cForce.SetSelected(false);
        const int plain = CountDrawn(m_cForce);
        m_cForce.SetSelected(true);
        EXPECT_GT(CountDrawn(m_cForce), plain + 100);
    }
}

TEST_F(ForceDrawing, TheGroundCanBeLeftOutOfAShot)
{
    UseFloor();
    m_cForce.SetSceneMeshPreset();
    m_cForce.SetName("ground");
    CForceObject::SetGroundLeftOut(true);
    EXPECT_GT(CountDrawn(m_cForce), 5000);
    m_cApp.m_bRenderingScreenshot = true;
    EXPECT_EQ(CountDrawn(m_cForce), 0);
    CForceObject::SetGroundLeftOut(false);
    EXPECT_GT(CountDrawn(m_cForce), 5000);
}

TEST_F(ForceDrawing, CollisionObjectsCoverTheirShape)
{
    constexpr float pixelsPerUnit = 256.0f / 40.0f;
    CCollisionObject& object = *CreateCollisionObject(&m_cModel);
    // One unit is 6.4 pixels, so a radius of 5 spans 32 pixels and the disc covers about 3217.
    const float disc = c_fPi * Square(5.0f * pixelsPerUnit);
    EXPECT_NEAR(CountDrawn(object), disc, 0.1f * disc);

    // The axis lies in the image plane and shows at full length: two half discs with a square of
    // 64 by 64 pixels between them, 4096 more.
    object.SetShape({{}, 5.0f, true, m_sView.m_vecUp * 10.0f});
    EXPECT_NEAR(CountDrawn(object), disc + Square(10.0f * pixelsPerUnit), 0.15f * disc);
}

} // namespace
