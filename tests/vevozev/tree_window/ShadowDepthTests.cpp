#include "gl/Gl.h"
#include "scene/KivDisplayObject.h"
#include "scene/ViewRecord.h"
#include "tests/vevozev/tree_window/ViewportWindow.h"
#include "tree_window/DisplaySystemWidget.h"

#include <QOpenGLFramebufferObject>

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

TEST_F(ShadowDepth, EveryObjectIsDrawnOnceIntoTheSquareAndTheNextFrameIsAnOrdinaryOne)
{
    constexpr int size = 64;
    std::vector<float> depths(size * size);
    m_pWindow->m_fnAfterDraw = [&]
    {
        m_cWitness.m_vViews.clear();
        QOpenGLFramebufferObject target(size, size, QOpenGLFramebufferObject::Depth);
        target.bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        View().RenderShadowDepth(size);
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
    EXPECT_GT(std::ranges::count_if(depths, [](float depth) { return depth < 1.0f; }), 10)
        << "the tree is drawn";

    Paint();
    ASSERT_FALSE(m_cWitness.m_vViews.empty());
    EXPECT_FALSE(m_cWitness.m_vViews.back().m_bShadowPass);
    EXPECT_EQ(m_cWitness.m_vViews.back().m_aiViewport[2], c_iWidth);
}

} // namespace
