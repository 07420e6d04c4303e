/*
 * Checks that nested attribute guards put OpenGL state back, by sampling it before, during and
 * after their scopes. SampleOfState flattens the queried values into one vector, so a single
 * comparison covers them all. The queries need a current context, so COffscreenGl is built first.
 */
#include "gl/GlGuards.h"
#include "tests/gl_support/OffscreenGl.h"

#include <gtest/gtest.h>

namespace
{

std::vector<float> SampleOfState()
{
    std::vector<float> state;
    for (const GLenum name :
         {GL_BLEND, GL_DEPTH_TEST, GL_DITHER, GL_FOG, GL_LIGHTING, GL_LINE_SMOOTH, GL_LINE_WIDTH,
          GL_SAMPLE_COVERAGE, GL_POINT_SMOOTH, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST,
          GL_TEXTURE_2D, GL_NORMALIZE, GL_LIGHT3, GL_VIEWPORT, GL_DEPTH_RANGE, GL_CURRENT_COLOR})
    {
        // A query fills one to four floats, GL_LINE_WIDTH one and GL_VIEWPORT four; the zeroed
        // rest keeps two samples comparable.
        std::array<float, 4> values{};
        glGetFloatv(name, values.data());
        state.insert(state.end(), values.begin(), values.end());
    }
    return state;
}

TEST(GlGuards, AnOuterGuardRestoresWhatChangedUnderANestedOne)
{
    const COffscreenGl gl;
    const std::vector<float> before = SampleOfState();
    {
        const KivGlAttribGuard outer(GL_ALL_ATTRIB_BITS & ~GL_ENABLE_BIT);
        const KivGlAttribGuard inner(GL_HINT_BIT);
        // Light enables also belong to GL_LIGHTING_BIT, so outer covers this one without
        // GL_ENABLE_BIT.
        glEnable(GL_LIGHT3);
        glLineWidth(3);
        glViewport(1, 2, 3, 4);
        glColor3f(1, 0, 0);
        EXPECT_NE(SampleOfState(), before);
    }
    EXPECT_EQ(SampleOfState(), before);
    {
        const KivGlAttribGuard outer(GL_ENABLE_BIT);
        const KivGlAttribGuard inner(GL_VIEWPORT_BIT);
        glEnable(GL_FOG);
    }
    EXPECT_EQ(SampleOfState(), before);
}

} // namespace
