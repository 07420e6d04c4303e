/*
 * Holds the wind shaders to the same motion that CWindMotion computes on the processor. For each
 * set of options the wind is evaluated once, and its values go both to CWindMotion and to the
 * shader uniforms. One vertex is then sent through each pass's solid program in feedback mode, and
 * the position OpenGL reports is compared with the computed one. Programs are loaded anew for each
 * set, because the options are an input of the load.
 */
#include "common_source/WindMotion.h"
#include "gl/Gl.h"
#include "model/RenderBatch.h"
#include "model/ShaderPrograms.h"
#include "nodes/Skin.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/kivcommon_source/wind/LivelyWind.h"
#include "tests/support/TestApp.h"

namespace
{

// Half the side of the drawing surface and also the divisor in the projection, so one unit is one
// pixel. A vertex moved beyond 64 units on some axis would be clipped and its position lost.
constexpr float c_fReach = 64.0f;
constexpr float c_fTime = 2.3f;

SRawVertex MakeVertex()
{
    return {.anchor = {1.5f, -2.0f, 6.0f},
            .offset = {0.6f, 0.3f, -0.4f},
            .lodOffset = {},
            .normal = {0.0f, 0.6f, 0.8f},
            .tangent = {},
            .binormal = {},
            .texcoord = {0.25f, 0.7f},
            .windBranch = {700.125f, 83.271f, 450.375f, 21.648f},
            .windNonBranch = {0.8125f, 2.7231f, 1.4177f},
            .branchBlendTexCoord = {0.37f, 0.81f, 1.0f}};
}

/// Where the program that is bound puts the vertex, as OpenGL reports it in feedback mode.
KivVec3 RunVertexShader(const SRawVertex& raw, bool isLeaf)
{
    CSkin skin;
    skin.ReserveVertices(1);
    // The triangle has no area, but drawn as lines its edges still report their ends, and all of
    // them are this one vertex.
    skin.AddTriangle(0, 0, 0);
    skin.SetAnchor(raw.anchor, isLeaf);
    SSkinVertex& vertex = skin.GetVertex(0);
    // A leaf's vertex is given relative to the anchor set above, other geometry by its full
    // position.
    vertex.m_vPosition = isLeaf ? raw.offset : raw.Position();
    vertex.m_vNormal = raw.normal;
    vertex.m_vTexcoord = {raw.texcoord[0], raw.texcoord[1]};
    vertex.m_vWindBranch = std::bit_cast<KivVec4>(raw.windBranch);
    vertex.m_vWindNonBranch = {raw.windNonBranch[0], raw.windNonBranch[1]};
    vertex.m_fWindNonBranchZ = raw.windNonBranch[2];
    vertex.m_vBranchBlendTexcoord = std::bit_cast<KivVec3>(raw.branchBlendTexCoord);
    CRenderBatch batch;
    batch.Append(skin);

    // A token, and then the window coordinates of a line's ends.
    std::array<float, 16> feedback{};
    // The buffer has to be named before feedback mode is entered; OpenGL refuses the opposite
    // order.
    glFeedbackBuffer(feedback.size(), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    batch.Draw(CRenderBatch::EShape::Lines);
    // Leaving feedback mode returns the number of values written: 0 if everything was clipped,
    // negative if the buffer overflowed. In either case the values read below would mean nothing.
    EXPECT_GT(glRenderMode(GL_RENDER), 0);
    // Undoes projection and viewport: x = 6 is drawn at 64 + 6 = 70, and 70 - 64 gives 6 again.
    // Depth comes as 0 to 1, so it is first stretched to -1 to 1.
    return {feedback[1] - c_fReach, feedback[2] - c_fReach, (feedback[3] * 2.0f - 1.0f) * c_fReach};
}

WindOptions AllOptionsBut(std::initializer_list<EWindOption> off)
{
    WindOptions options;
    options.fill(true);
    for (const EWindOption option : off)
    {
        options[option] = false;
    }
    return options;
}

TEST(WindShaders, MoveVerticesAsTheExportersDo)
{
    // Where options exclude each other the first one wins, so each set uncovers further ones.
    const WindOptions optionSets[] = {
        AllOptionsBut({}),
        AllOptionsBut({WIND_BRANCH_1_SIMPLE, WIND_BRANCH_2_SIMPLE, WIND_BRANCH_2_DIRECTIONAL,
                       WIND_LEAF_RIPPLE_VERTEX_NORMAL_1, WIND_LEAF_ROLL_2,
                       WIND_FROND_RIPPLE_ONE_SIDED}),
        AllOptionsBut({WIND_GLOBAL_PRESERVE_SHAPE, WIND_BRANCH_1_SIMPLE, WIND_BRANCH_1_DIRECTIONAL,
                       WIND_BRANCH_1_OSC_COMPLEX, WIND_BRANCH_1_WHIP, WIND_BRANCH_2_SIMPLE,
                       WIND_BRANCH_2_ROLLING, WIND_BRANCH_2_TURBULENCE, WIND_LEAF_TWITCH_1,
                       WIND_LEAF_OCCLUSION_1, WIND_LEAF_RIPPLE_VERTEX_NORMAL_2}),
        {}};
    const std::tuple<ERenderPass, EGeometryType> kinds[] = {
        {ERenderPass::Branches, EGeometryType::Branch},
        {ERenderPass::Fronds, EGeometryType::Frond},
        {ERenderPass::LeafMeshes1, EGeometryType::Leaf},
        {ERenderPass::LeafMeshes2, EGeometryType::Leaf},
        {ERenderPass::LeafCards1, EGeometryType::FacingLeaf},
        {ERenderPass::LeafCards2, EGeometryType::FacingLeaf}};

    const CTestApp app;
    const COffscreenGl gl(2 * c_fReach, 2 * c_fReach);
    KivMatrix4 projection;
    projection.Scale(KivVec3(1.0f, 1.0f, 1.0f) / c_fReach);

    for (const WindOptions& options : optionSets)
    {
        SWindSettings settings = MakeLivelyWind();
        settings.effectOptions = options;
        settings.globalHeight = 9.0f;
        WindPhases phases{};
        // Fills the phases that EvaluateWind reads next; both calls get the same 0.7.
        AdvanceWindPhases(phases, settings, 0.7f, c_fTime);
        const SWindShaderValues values =
            EvaluateWind(settings, phases, 0.7f, KivVec3(0.8f, 0.5f, 0.2f).Normalized());
        const CWindMotion motion(values, options, c_fTime, c_vecUnitZ, {1.0f, 1.0f, 1.0f});

        CShaderPrograms programs;
        CShaderManager& shaders = programs.GetManager();
        ASSERT_TRUE(
            programs.Load(app.GetApplicationFolder() + "/../standard_shaders/", 25, options))
            << shaders.GetLastError();
        shaders.SetMatrix(UNIFORM_MODELVIEW_PROJECTION, projection);
        shaders.SetMatrixRaw(UNIFORM_FACING_MATRIX, {});
        // Has to be the time given to CWindMotion above, or the two sides would compute different
        // moments.
        shaders.SetFloat4(UNIFORM_WIND_TIME, c_fTime, 0.0f, 0.0f, 1.0f);
        shaders.SetFloats(UNIFORM_WIND, values.ToArray());

        for (const auto& [pass, type] : kinds)
        {
            const int group = GetWindGroup(pass);
            programs.GetStagePrograms(pass).m_pSolid->Bind();
            // Group 0 marks geometry that is not a leaf, while Move counts leaf groups from 0:
            // group 2 becomes 1, and both 1 and 0 become 0.
            const KivVec3 expected = motion.Move(MakeVertex(), type, std::max(group - 1, 0));
            EXPECT_LT(Distance(RunVertexShader(MakeVertex(), group != 0), expected), 0.005f)
                << "set " << &options - optionSets << ", pass " << static_cast<int>(pass);
            // Keeps the comparison from passing just because nothing moves: with global wind on,
            // the vertex must travel more than 0.1, and in the last set, with all options off, it
            // must not.
            EXPECT_EQ(Distance(expected, MakeVertex().Position()) > 0.1f, options[WIND_GLOBAL]);
        }
        CShader::Unbind();
    }
}

} // namespace
