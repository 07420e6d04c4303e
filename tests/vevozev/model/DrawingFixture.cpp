/*
 * Draws the model offscreen through an orthographic camera, with the steps that a viewport takes
 * around a draw. LookAt fills the view record that both DrawFrame and PixelAt read, so a test sets
 * the camera first and then draws and samples. The destructor fails a test that leaves an app
 * message or a shader error behind, so expected messages have to be taken before the test ends.
 */
#include "tests/vevozev/model/DrawingFixture.h"

#include "core/KivMultiProperty.h"
#include "gl/Gl.h"

CDrawingTest::CDrawingTest(int pixels) : m_cGl(pixels, pixels)
{
    m_cApp.m_bUseVertexBuffers = true;
    m_cModel.InitializeGL();
    m_sView.m_aiViewport = {0, 0, pixels, pixels};
    LookAt({0.0f, 0.0f, 10.0f}, c_vecUnitY, 12.0f);
    glEnable(GL_DEPTH_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
}

CDrawingTest::~CDrawingTest()
{
    EXPECT_EQ(m_cApp.Messages(), std::vector<std::string>());
    EXPECT_EQ(m_cModel.GetShaderManager().GetLastError(), "");
}

void CDrawingTest::LookAt(const KivVec3& target, const KivVec3& direction, float reach)
{
    m_sView.m_vecDirection = direction.Normalized();
    m_sView.m_vecPosition = target - m_sView.m_vecDirection * (4.0f * reach);
    // The direction must not run along z, or this cross product is zero and the camera has no
    // right side.
    m_sView.m_vecRight = Cross(direction, c_vecUnitZ).Normalized();
    m_sView.m_vecUp = Cross(m_sView.m_vecRight, m_sView.m_vecDirection);
    m_sView.m_matViewToWorld = KivMatrix4(
        {m_sView.m_vecRight, m_sView.m_vecUp, -m_sView.m_vecDirection}, m_sView.m_vecPosition);
    m_sView.m_matModelview = m_sView.m_matViewToWorld;
    m_sView.m_matModelview.Invert();
    m_sView.m_matProjection = {};
    // With a reach of 12 the eye stands 48 away, and a depth scale of -0.1 / 12 puts the target at
    // 0.4, well inside the range from -1 to 1.
    m_sView.m_matProjection.Scale(KivVec3(1.0f, 1.0f, -0.1f) / reach);
}

void CDrawingTest::DrawFrame()
{
    // The update comes first, since the shadow map and the picture are both drawn from what it
    // leaves.
    m_cModel.UpdateFrame(m_sView);
    m_cModel.PrepareWindForDraw();
    m_cModel.PrepareLightForDraw();
    // No scene stands around the model here, so it is the one caster.
    m_cModel.RenderShadowMap([this](const SViewRecord& light) { m_cModel.Draw(0, false, light); });

    glClearColor(m_vecBackground.x, m_vecBackground.y, m_vecBackground.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_sView.m_matProjection.Data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_sView.m_matModelview.Data());
    m_cModel.Draw(0, false, m_sView);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

CGenerator& CDrawingTest::AddTrunk()
{
    CGenerator& trunk = SetCount(Add("Spine", Tree()), 1);
    RemoveVariances(trunk);
    SetConstant(trunk, "Generation:First", 0.0f);
    SetConstant(trunk, "Generation:Last", 0.0f);
    Set(trunk, "Spine:Perturbance", false);
    return trunk;
}

void CDrawingTest::SetMaterial(CGenerator& generator, const std::string& list, int material)
{
    m_cModel.OnMaterialsChanged();
    // The list needs an entry before the property with index 0 can be found by name.
    dynamic_cast<KivMultiProperty&>(Property(generator, list)).SetInstanceCount(1);
    Set(generator, list + ":0:Material", material);
}

SPixel CDrawingTest::PixelAt(const KivVec3& point) const
{
    const KivVec3 clip = (m_sView.m_matModelview * m_sView.m_matProjection).TransformPoint(point);
    // The camera's target has clip position 0, which lands on pixel 64 of 128.
    return m_cGl.ReadPixel(static_cast<int>((clip.x + 1.0f) * 0.5f * m_cGl.GetWidth()),
                           static_cast<int>((clip.y + 1.0f) * 0.5f * m_cGl.GetHeight()));
}
