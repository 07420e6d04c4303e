#include "gl/Gl.h"

#include "assets/Assets.h"
#include "document/HeadlessApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "scene/Kiv3dCamera.h"
#include "scene/KivDisplayObject.h"
#include "scene/KivLight.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/tree_window/DrawnTreeWindow.h"
#include "tests/vevozev/tree_window/ViewportWindow.h"
#include "tree_window/DisplaySystemWidget.h"
#include "tree_window/TreeWindow.h"

#include <GL/glu.h>
#include <QOpenGLFramebufferObject>

#include <chrono>

namespace
{

/// Remembers how the display system asked it to draw.
class CWitness final : public KivDisplayObject
{
public:
    CWitness() { SetBoundingBox({{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 2.0f}}); }

    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Witness"; }
    bool Supports3DRendering() const override { return true; }
    void Draw(int, bool, const SViewRecord& view) override { m_vViews.push_back(view); }

    std::vector<SViewRecord> m_vViews;
};

class ShadowDepth : public CViewportTest
{
protected:
    ShadowDepth()
    {
        SetCount(Add("Spine", Tree()), 1);
        Settle();
        Model().RequestBatchRebuild();
        View().AddObject(&m_cWitness);
        View().ZoomAll(true);
        Paint();
    }

    ~ShadowDepth() override { View().RemoveObject(&m_cWitness); }

    CWitness m_cWitness;
};

TEST_F(ShadowDepth, EveryObjectIsDrawnOnceIntoTheSquareFromTheLightAndTheNextFrameIsAnOrdinaryOne)
{
    constexpr int size = 64;
    const KivMatrix4 cameraView = View().GetViewRecord(VIEWPORT_UPPER_RIGHT).m_matModelview;

    // Straight down onto the foot of the trunk, through a box 10 units wide and 40 deep.
    SViewRecord light;
    light.m_vecPosition = {0.0f, 0.0f, 20.0f};
    light.m_vecDirection = -c_vecUnitZ;
    light.m_matModelview = KivMatrix4::Translation(-light.m_vecPosition);
    light.m_matProjection.Scale({0.2f, 0.2f, -0.05f});
    light.m_matProjection = light.m_matProjection * KivMatrix4::Translation({0.0f, 0.0f, -1.0f});
    light.m_bOrthographic = true;

    std::vector<float> depths(size * size);
    m_pWindow->m_fnAfterDraw = [&]
    {
        m_cWitness.m_vViews.clear();
        QOpenGLFramebufferObject target(size, size, QOpenGLFramebufferObject::Depth);
        target.bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        View().RenderShadowDepth(light, size);
        glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glBindFramebuffer(GL_FRAMEBUFFER, m_pWidget->defaultFramebufferObject());
    };
    Paint();
    m_pWindow->m_fnAfterDraw = nullptr;

    ASSERT_EQ(m_cWitness.m_vViews.size(), 1u);
    const SViewRecord& view = m_cWitness.m_vViews[0];
    EXPECT_TRUE(view.m_bShadowPass);
    EXPECT_EQ(view.m_iViewportCount, 1);
    EXPECT_EQ(view.m_iViewportOrder, 0);
    EXPECT_EQ(view.m_aiViewport, (std::array<int, 4>{0, 0, size, size}));
    EXPECT_EQ(view.m_matModelview, light.m_matModelview);
    EXPECT_EQ(view.m_vecDirection, light.m_vecDirection);

    // Seen from above, the trunk covers the middle of the square and no corner.
    int middle = 0;
    for (int y = size / 2 - 4; y < size / 2 + 4; ++y)
    {
        for (int x = size / 2 - 4; x < size / 2 + 4; ++x)
        {
            middle += depths[y * size + x] < 1.0f ? 1 : 0;
        }
    }
    EXPECT_GT(middle, 4);
    EXPECT_EQ(depths[0], 1.0f);

    Paint();
    ASSERT_FALSE(m_cWitness.m_vViews.empty());
    const SViewRecord& next = m_cWitness.m_vViews.back();
    EXPECT_FALSE(next.m_bShadowPass);
    EXPECT_EQ(next.m_aiViewport[2], c_iWidth);
    EXPECT_EQ(next.m_matModelview, cameraView);
}

/// The test's document is the window itself, so that undo steps reach it.
class CWindowApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;
    CTreeDocument* GetActiveDocument() const override { return m_pWindow; }
    CTreeWindow* m_pWindow = nullptr;
};

/// A real tree window drawing a new tree into a picture, lit from straight above.
class WindowShadows : public testing::Test
{
protected:
    WindowShadows()
    {
        m_cApp.m_pWindow = &m_cWindow;
        // The same trunk in every run, so that where the test looks lies beside it each time.
        CGenerator::SetSeedSource(1);
        m_cWindow.BuildNewTree();
        m_cWindow.OnShown();
        DrawInto(m_cWindow, m_cGl);
        Model().GetLight()->SetRotation({c_vecUnitX, 0.0f});
        m_cWindow.GetDisplaySystem().EnableGridRendering(false);
        Draw();
    }

    ~WindowShadows() override { m_cWindow.ReleaseObjectsGL(); }

    CTreeModel& Model() { return m_cWindow.GetModel(); }

    /// Draws until the model owes no compute nor rebuild, and the tree's bounds and the picture
    /// about each of `points` are the same in two frames running, for at most a generous while.
    void Draw(const std::vector<KivVec3>& points = {})
    {
        const auto settled = [this]
        { return !Model().NeedsCompute() && !Model().IsBatchRebuildRequested(); };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<float> last;
        for (int frame = 0; std::chrono::steady_clock::now() < deadline; ++frame)
        {
            DrawFrame();
            const KivBox& bounds = Model().GetStatistics().m_cBounds;
            std::vector<float> seen{bounds.m_vecMin.x, bounds.m_vecMin.y, bounds.m_vecMin.z,
                                    bounds.m_vecMax.x, bounds.m_vecMax.y, bounds.m_vecMax.z};
            for (const KivVec3& point : points)
            {
                seen.push_back(BlueAt(point));
            }
            if (frame > 0 && settled() && seen == last)
            {
                return;
            }
            last = std::move(seen);
        }
        ADD_FAILURE() << "The picture never settled";
    }

    void DrawFrame()
    {
        m_cGl.MakeCurrent();
        const std::array<float, 4> background = m_cWindow.GetBackgroundColor();
        glClearColor(background[0], background[1], background[2], 1.0f);
        glClear(m_cWindow.GetClearMask());
        m_cWindow.Draw();
    }

    /// A flat square of `half` units each way about its origin, facing up.
    CForceObject& AddRoof(float half)
    {
        CAssets& assets = Model().GetAssets();
        const int index = assets.AddMesh("Roof");
        SMeshAsset& mesh = assets.GetMeshes()[index];
        mesh.Embedded = true;
        for (const auto& [x, y] :
             {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        {
            SMeshVertex& vertex = mesh.Lods[0].Vertices.emplace_back();
            vertex.Position = {x * half, y * half, 0.0f};
            vertex.Normal = c_vecUnitZ;
            mesh.Lods[0].Extents.Extend(vertex.Position);
        }
        mesh.Lods[0].Indices = {0, 1, 2, 0, 2, 3};
        Model().OnAssetsChanged();

        CForceObject* force = m_cWindow.AddForce(CModelHost::c_iFirstMeshForceCode + index);
        EXPECT_NE(force, nullptr);
        CModelFixture::Set(*force, "Mesh:Include in model", true);
        assets.AddMaterial("Stone");
        Model().OnAssetsChanged();
        CModelFixture::Set(*force, "Mesh:Material:Material", assets.GetMaterials().back().ID);
        return *force;
    }

    /// The mean blue level of the pixels about where a point appears.
    float BlueAt(const KivVec3& point)
    {
        const SViewRecord& view = m_cWindow.GetDisplaySystem().GetViewRecord(VIEWPORT_UPPER_RIGHT);
        std::array<double, 3> window{};
        gluProject(point.x, point.y, point.z, view.m_adModelview.data(), view.m_adProjection.data(),
                   view.m_aiViewport.data(), &window[0], &window[1], &window[2]);
        float sum = 0.0f;
        int count = 0;
        for (int dy = -2; dy <= 2; ++dy)
        {
            for (int dx = -2; dx <= 2; ++dx)
            {
                sum += static_cast<float>(m_cGl
                                              .ReadPixel(static_cast<int>(window[0]) + dx,
                                                         static_cast<int>(window[1]) + dy)
                                              .m_iBlue);
                ++count;
            }
        }
        return sum / static_cast<float>(count);
    }

    CWindowApp m_cApp{StagedPath("bin")};
    COffscreenGl m_cGl{320, 320};
    CTreeWindow m_cWindow;
};

TEST_F(WindowShadows, AMeshForceInTheModelCastsOnTheGroundAndTheDiscCoversIt)
{
    ASSERT_TRUE(Model().HasComputedOnce());
    const KivBox tree = Model().GetStatistics().m_cBounds;
    ASSERT_TRUE(tree.IsValid());

    // Away from the ruler, beside the crown at half its height, over bare ground.
    const float half = 0.25f * tree.GetSize().z;
    const KivVec3 roof(tree.m_vecMin.x - 3.0f * half, 0.0f, 0.5f * tree.GetSize().z);
    CForceObject& force = AddRoof(half);
    force.SetTranslation(roof);
    force.SetSelected(false);
    const KivVec3 below(roof.x, roof.y, 0.0f);
    const KivVec3 aside(roof.x, roof.y - 3.0f * half, 0.0f);

    // From in front and above, so that the roof hides neither point.
    const KivVec3 forward = KivVec3(0.0f, 1.0f, -1.0f).Normalized();
    const KivVec3 right = Cross(forward, c_vecUnitZ).Normalized();
    const KivVec3 eye = below - forward * (8.0f * half);
    C3dDisplaySystem& display = m_cWindow.GetDisplaySystem();
    display.GetProjection(VIEWPORT_UPPER_RIGHT)
        .GetCamera()
        ->SetMatrix(KivMatrix4({right, Cross(right, forward), -forward}, eye));

    Draw({below, aside});
    EXPECT_TRUE(Model().GetShadowExtents().Contains(roof));
    const float shaded = BlueAt(below);
    const float lit = BlueAt(aside);
    EXPECT_LT(shaded + 20.0f, lit) << "the ground under the roof lies in its shadow";

    // Left out of the model, it is a guide, and casts nothing.
    CModelFixture::Set(force, "Mesh:Include in model", false);
    Draw({below, aside});
    EXPECT_NEAR(BlueAt(below), lit, 3.0f);
}

} // namespace
