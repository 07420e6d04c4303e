/*
 * Follows shaders from files on disk to drawn pixels, and checks the error texts for bad includes
 * and weak cards. The fixture's application writes a tiny shader set into a temporary folder,
 * where each fragment shader outputs a single value, so a pixel read back tells which uniform or
 * texture it came from. Tests alter a file, a wind option or some GL state, load, and look at
 * pixels, messages or state. The last test loads the plain test application's shaders instead.
 */
#include "assets/Assets.h"
#include "gl/Gl.h"
#include "model/ShaderSource.h"
#include "model/TreeModel.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "wind/WindState.h"

#include <gmock/gmock.h>

#include <set>

using testing::HasSubstr;

namespace
{

/// An installation whose shaders are the test's own.
class CShaderApp : public CTestApp
{
public:
    CShaderApp()
    {
        // Shader paths are built as bin/../standard_shaders/, which some systems resolve only if
        // bin exists, so an empty file creates it.
        m_cFolder.Write("bin/program", "");
        Write("block.h", "uniform vec4 AA_avUniformsGLSL[93];\n#define U AA_avUniformsGLSL");
        // Each clip coordinate is a dot product with one of the first four vectors, so the matrix
        // has to arrive row by row: a move by 1 in x makes the first vector (1, 0, 0, 1).
        Write("vertex.h", R"(#include "block.h"
            attribute vec4 in_vPosition;
            void main()
            {
                vec4 p = in_vPosition;
                gl_Position = vec4(dot(p, U[0]), dot(p, U[1]), dot(p, U[2]), dot(p, U[3]));
            #ifdef WIND_TEST
                gl_Position.y += 1.0;
            #endif
            })");
        for (const char* kind : {"branch", "frond", "leaf_mesh_1", "leaf_mesh_2", "leaf_facing_1",
                                 "leaf_facing_2", "zone", "mesh"})
        {
            Write(std::string("vs_") + kind + "_standard.fx", "#include \"vertex.h\"");
        }
        // Among the vertex shaders, just this one turns the wind option into WIND_TEST, whose
        // effect is a shift by 1 in y.
        Write("vs_ground_plane.fx", std::string("#ifdef ") +
                                        c_asWindOptionNames[WIND_LEAF_ROLL_2].m_szDefine +
                                        "\n#define WIND_TEST\n#endif\n#include \"vertex.h\"");
        WriteFragment("fs_ground_plane.fx", "U[68 + NUM_SHADOW_SAMPLES]");
        WriteFragment("fs_textured.fx", "texture2D(g_samShadow, vec2(0.5))");
        WriteFragment("fs_textured_blended.fx", "U[23]");
        WriteFragment("fs_pick.fx", "U[65]");
        WriteFragment("fs_solid.fx", "U[61]");
    }

    std::string Write(const std::string& name, const std::string& text) const
    {
        return m_cFolder.Write("standard_shaders/" + name, text);
    }

    void WriteFragment(const std::string& name, const std::string& color) const
    {
        Write(
            name,
            "#include \"block.h\"\nuniform sampler2D g_samShadow;\nvoid main() { gl_FragColor = " +
                color + "; }\n");
    }

    std::string GetApplicationFolder() const override { return m_cFolder.Path("bin"); }

    void ReportShaderFailure(const std::string& message, const std::string& details,
                             bool fatal) override
    {
        WriteMessage((fatal ? "fatal: " : "survived: ") + details + message);
    }

private:
    CTempFolder m_cFolder;
};

// Members are destroyed in reverse order, so the GL context outlives the model, and the two
// references bind to a model that already exists.
class Shaders : public testing::Test
{
protected:
    // Returns the pixel at (60, 60), near the top right corner of the 64 by 64 surface, which the
    // quad still covers when a test shifts it half the surface to the right or up.
    SPixel Draw(const CShader* program) const
    {
        m_cGl.Clear();
        program->Bind();
        glRectf(-1, -1, 1, 1);
        CShader::Unbind();
        return m_cGl.ReadPixel(60, 60);
    }

    CShaderApp m_cApp;
    COffscreenGl m_cGl;
    CTreeModel m_cModel;
    const CShaderPrograms& m_cPrograms = m_cModel.GetShaderPrograms();
    CShaderManager& m_cManager = m_cModel.GetShaderManager();
};

} // namespace

TEST_F(Shaders, EachStageDrawsWithItsProgramsAndTheSharedUniforms)
{
    glEnable(0); // Somebody else's error.
    m_cModel.LoadShaders();
    // glEnable(0) left GL_INVALID_ENUM pending; a load that took it for its own would have
    // reported a failure.
    ASSERT_THAT(m_cApp.Messages(), testing::IsEmpty());

    // The quad now spans 0 to 2 in x, and clipping leaves 0 to 1, the right half: 32 of 64
    // columns.
    m_cManager.SetMatrix(UNIFORM_MODELVIEW_PROJECTION, KivMatrix4::Translation({1, 0, 0}));
    m_cManager.SetVector4(UNIFORM_DIFFUSE, {1, 0, 0, 1});
    m_cManager.SetFloat2(UNIFORM_PICK_COLOR, 0, 1);
    m_cManager.SetFloat3(UNIFORM_DRAW_COLOR, 1, 0, 1);
    // Overwrites just the first component of (1, 0, 1); the blue pixel expected below needs the
    // other two kept.
    m_cManager.SetFloat(UNIFORM_DRAW_COLOR, 0);

    EXPECT_EQ(Draw(m_cPrograms.GetStagePrograms(ERenderPass::Caps).m_pMain), c_sRedPixel);
    EXPECT_EQ(m_cGl.CountDrawnPixels(), 32 * 64);
    EXPECT_EQ(Draw(m_cPrograms.GetStagePrograms(ERenderPass::LeafCards2).m_pPick), c_sGreenPixel);
    EXPECT_EQ(Draw(m_cPrograms.GetStagePrograms(ERenderPass::Outlines).m_pMain), c_sBluePixel);
    EXPECT_EQ(Draw(m_cPrograms.GetGroundPlaneProgram()), (SPixel{255, 255, 0}));

    m_cModel.GetAssets().InitializeGL();
    // The textured shader samples g_samShadow, so (128, 128, 255) appears only if that sampler
    // reads the unit bound here.
    CShaderManager::SetTexture(
        m_cModel.GetAssets().GetDefaultTextures()[EDefaultTexture::FlatNormal], UNIT_SHADOW);
    EXPECT_EQ(Draw(m_cPrograms.GetMeshPrograms().m_pMain), (SPixel{128, 128, 255}));
}

TEST_F(Shaders, AReloadCompilesForTheWindOptions)
{
    CShaderPrograms programs;
    // Set once before the first load, so the manager has to keep its values across both loads.
    programs.GetManager().SetMatrix(UNIFORM_MODELVIEW_PROJECTION, {});
    WindOptions wind = {};
    for (const int rows : {64, 32})
    {
        ASSERT_TRUE(
            programs.Load(m_cApp.GetApplicationFolder() + "/../standard_shaders/", 1, wind));
        Draw(programs.GetGroundPlaneProgram());
        EXPECT_EQ(m_cGl.CountDrawnPixels(), 64 * rows);
        // Counts from the next load on: the quad then spans 0 to 2 in y and covers just the upper
        // 32 rows.
        wind[WIND_LEAF_ROLL_2] = true;
    }
}

TEST_F(Shaders, AFailedReloadFallsBackToTheFixedPipeline)
{
    m_cModel.LoadShaders();
    // Without a first load that worked, the null program below would not show that a failed reload
    // drops the old programs.
    ASSERT_TRUE(m_cModel.AreShadersUsable());
    m_cApp.WriteFragment("fs_solid.fx", "nonsense");
    m_cModel.LoadShaders();

    EXPECT_TRUE(m_cApp.Printed("survived: [fs_solid.fx] "));
    EXPECT_FALSE(m_cModel.AreShadersUsable());
    EXPECT_EQ(m_cPrograms.GetStagePrograms(ERenderPass::Branches).m_pMain, nullptr);
}

TEST_F(Shaders, TheWindWaitsForTheProgramsThatShowIt)
{
    const CWindState& wind = m_cModel.GetWindState();
    const float unloaded = wind.GetTime();
    m_cApp.m_fTime = 5.0;
    m_cModel.PrepareWindForDraw();
    EXPECT_EQ(wind.GetTime(), unloaded);

    m_cModel.LoadShaders();
    m_cModel.PrepareWindForDraw();
    EXPECT_EQ(wind.GetTime(), 5.0f);
}

TEST_F(Shaders, AProgramWithoutTheUniformBlockFailsWithNoErrorText)
{
    // The mesh's textured fragment shader declares the uniform array but never reads it. With a
    // vertex shader that ignores it too, the linked program has no such active uniform, and the
    // load fails without a compile error to quote.
    m_cApp.Write("vs_mesh_standard.fx",
                 "attribute vec4 in_vPosition;\nvoid main() { gl_Position = in_vPosition; }\n");
    m_cModel.LoadShaders();

    EXPECT_FALSE(m_cModel.AreShadersUsable());
    EXPECT_EQ(m_cManager.GetLastError(), "");
}

TEST_F(Shaders, ALoadLeavesNoVertexArrayOn)
{
    // Whatever ran before, as a painter of the widget, may have left arrays on; a later draw
    // would read them from memory that is gone.
    glEnableClientState(GL_COLOR_ARRAY);
    glClientActiveTexture(GL_TEXTURE5);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // OpenGL 2 guarantees 16 attributes, so 15 is the last one sure to exist, and a cleanup loop
    // that stops early would miss it.
    for (const GLuint attribute : {3, 15})
    {
        glEnableVertexAttribArray(attribute);
    }
    m_cModel.LoadShaders();

    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    GLint activeUnit = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &activeUnit);
    EXPECT_EQ(activeUnit, GL_TEXTURE0);
    // The query answers for the selected client unit, so unit 5 has to be chosen again first.
    glClientActiveTexture(GL_TEXTURE5);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glClientActiveTexture(GL_TEXTURE0);
    for (const GLuint attribute : {3, 15})
    {
        GLint isOn = 1;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &isOn);
        EXPECT_EQ(isOn, 0) << attribute;
    }
    EXPECT_THAT(m_cApp.Messages(), testing::IsEmpty());
}

TEST(ShaderSource, ExplainsABadInclude)
{
    const CShaderApp app;
    app.Write("ends.h", "// one line\n");
    const std::pair<const char*, const char*> cases[] = {
        {"#include \"block.h\"\n// no #include here", "Malformed #include directive, line 2 of"},
        // The included file's empty last line is counted.
        {"#include \"ends.h\"\n#include", "Malformed #include directive, line 2 of"},
        {"#include \"lost.h\"", "//lost.h] included from"},
        {"#include \"main.fx\"", "includes itself"},
    };
    for (const auto& [text, expected] : cases)
    {
        std::string source;
        std::string error;
        EXPECT_FALSE(LoadShaderSource(app.Write("main.fx", text), source, error));
        EXPECT_THAT(error, HasSubstr(expected));
    }
}

TEST(ShaderFailure, NamesWhatTheCardLacks)
{
    EXPECT_THAT(DescribeShaderFailure("Card", 7, 368, true),
                HasSubstr("1. Inadequate graphics card (Card)\n"));
    // 367 is one short of the 368 that the text asks for.
    EXPECT_THAT(DescribeShaderFailure("", 6, 367, true),
                HasSubstr("has [6]\n-Must have GL_MAX_VERTEX_UNIFORM_COMPONENTS of 368"));
}

TEST(ShippedShaders, AllProgramsLinkAndDrawWithoutWindAndWithEveryWindOption)
{
    const CTestApp app;
    const COffscreenGl gl;
    WindOptions everything;
    everything.fill(true);
    const std::pair<WindOptions, int> loads[] = {{{}, 1}, {everything, 25}, {{}, 9}};
    for (const auto& [wind, shadowSamples] : loads)
    {
        CShaderPrograms programs;
        ASSERT_TRUE(programs.Load(app.GetApplicationFolder() + "/../standard_shaders/",
                                  shadowSamples, wind))
            << programs.GetManager().GetLastError();

        // Stages may share a program or leave a slot null; the set counts each program once, and
        // null is erased before the count.
        std::set<const CShader*> linked = {programs.GetGroundPlaneProgram()};
        const SStagePrograms mesh = programs.GetMeshPrograms();
        linked.insert({mesh.m_pMain, mesh.m_pPick, mesh.m_pSolid});
        for (int pass = 0; pass < c_iRenderPassCount; ++pass)
        {
            const SStagePrograms stage = programs.GetStagePrograms(static_cast<ERenderPass>(pass));
            linked.insert({stage.m_pMain, stage.m_pPick, stage.m_pSolid});
        }
        linked.erase(nullptr);
        EXPECT_EQ(linked.size(), 24u);
        // Some faults, such as two sampler types on one texture unit, raise a GL error only at a
        // draw, so linking alone would not reveal them.
        for (const CShader* program : linked)
        {
            program->Bind();
            glRectf(-1, -1, 1, 1);
        }
        CShader::Unbind();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << shadowSamples << " shadow samples";
    }
}
