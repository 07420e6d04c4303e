/*
 * Applies one material on an offscreen GL context and reads back what reached the texture units,
 * the shader uniforms and the pixels. The fixture gives each layer a plain picture of its own
 * colour, so a colour read from a unit tells which layer was bound there. InitializeGL has to run
 * before the layer textures are loaded, and Apply before the state is read. Draw flags, options
 * and capture modes are varied between calls on the same material, so a later check in a test
 * starts from the state left by earlier ones.
 */
#include "gl/Gl.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/assets/AssetFixture.h"

using testing::ElementsAre;

namespace
{

constexpr uint32_t c_uiRealistic = DRAW_TEXTURES | DRAW_LIGHTING;

class MaterialDrawing : public CAssetTest
{
protected:
    MaterialDrawing()
    {
        m_cAssets.InitializeGL();
        m_sMaterial.ColorID = m_sColors.ID;
        // Indexed by layer and written as 0xAARRGGBB: red, green, blue, cyan and magenta.
        const uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FFFF, 0xFFFF00FF};
        for (int layer = 0; layer < NUM_TEXTURE_LAYERS; ++layer)
        {
            m_sMaterial.SetLayerFile(
                layer, WritePlainPicture(std::to_string(layer) + ".tga", colors[layer]));
            CAssets::LoadLayerTexture(m_sMaterial, layer);
        }
    }

    KivVec4 Apply(const SMaterialDrawOptions& options = {}, uint32_t flags = c_uiRealistic)
    {
        return m_cAssets.ApplyMaterial(-1, m_sMaterial.ID, options, flags, m_cShaders);
    }

    /// The colours of the textures on the first units, as 0xAARRGGBB.
    static std::vector<uint32_t> BoundColors(int units = NUM_TEXTURE_LAYERS)
    {
        std::vector<uint32_t> colors(units);
        // Counting down leaves unit 0 active for the caller. The whole top level is copied into
        // the buffer, so a bound texture may have at most 16 texels.
        while (units-- > 0)
        {
            std::array<uint32_t, 16> texels = {};
            glActiveTexture(GL_TEXTURE0 + units);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
            colors[units] = texels[0];
        }
        return colors;
    }

    // The rectangle sets no normal and no texture coordinates, so one texel colours all of it. Its
    // corners run counterclockwise, which makes it a front face.
    SPixel DrawLitSquare() const
    {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        m_cGl.Clear();
        glRectf(-1, -1, 1, 1);
        return m_cGl.ReadPixel(8, 8);
    }

    // Members are built before the constructor's body runs, so the context is there when
    // InitializeGL and the texture loads need it.
    COffscreenGl m_cGl;
    CShaderManager& m_cShaders = m_cModel.GetShaderManager();
    SColorSet& m_sColors = m_cAssets.GetColorSets()[0];
    SMaterial& m_sMaterial = AddMaterial("Bark");
};

} // namespace

TEST_F(MaterialDrawing, GivesEachUnitItsLayerOrANeutralTexture)
{
    Apply();
    // Units do not follow the order of the layers: blue, from layer 2, sits on the last unit, and
    // layers 3 and 4 each move up by one.
    EXPECT_THAT(BoundColors(),
                ElementsAre(0xFFFF0000, 0xFF00FF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF0000FF));

    m_sMaterial.Layers[LAYER_NORMAL].Enabled = m_sMaterial.Layers[LAYER_SPECULAR].Enabled = false;
    Apply();
    // A disabled normal layer becomes 0xFF8080FF, which decodes to a normal pointing almost
    // straight along z; a disabled specular layer becomes white.
    EXPECT_THAT(BoundColors(),
                ElementsAre(0xFFFF0000, 0xFF8080FF, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF));

    m_cAssets.m_bTransmissionCapture = true;
    Apply();
    EXPECT_EQ(BoundColors()[UNIT_SPECULAR], 0u);

    Apply({.m_bUntextured = true});
    // Transmission capture is still on, yet the specular unit now holds 0x00FFFFFF instead of 0,
    // so drawing untextured takes precedence.
    EXPECT_THAT(BoundColors(),
                ElementsAre(0xFFFFFFFF, 0xFF8080FF, 0x00FFFFFF, 0xFF8080FF, 0x00FFFFFF));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(MaterialDrawing, HandsTheShadersTheColorSet)
{
    m_sColors.Diffuse = 0xFF0000FF;
    m_sColors.LinkedAmbient = true;
    m_sColors.Contrast = 0.25f;
    m_sMaterial.InvertGreenChannel = m_sMaterial.UseColorAdjustment = true;
    m_sMaterial.ColorAdjustment = 0xFF00FF00;
    m_sMaterial.ColorAdjustmentAmount = 0.5f;
    Apply({.m_bSelected = true});
    // Colour sets keep red in the lowest byte, unlike the pictures, so 0xFF0000FF arrives as pure
    // red.
    EXPECT_EQ(m_cShaders.GetUniform(22), KivVec4(1, 0, 0, 1));
    EXPECT_EQ(m_cShaders.GetUniform(26), KivVec4(1, 13.6f, 0.75f, 0.75f));
    EXPECT_EQ(m_cShaders.GetUniform(27), KivVec4(0.5f, 1, 1.5f, -1));
    // Selected, but the highlight is off in the draw state, so no tint is sent. Once it is
    // switched on below, the same uniform turns half-opaque cyan.
    EXPECT_EQ(m_cShaders.GetUniform(35), KivVec4(0, 0, 0, 1));
    EXPECT_EQ(m_cShaders.GetUniform(40).z, 2);
    EXPECT_EQ(m_cShaders.GetUniform(41).x, -1);
    EXPECT_EQ(m_cShaders.GetUniform(62), KivVec4(0, 1, 0, 0.5f));

    m_cModel.GetDrawState().m_bSelectionHighlight = true;
    Apply({.m_bNodeSelected = true, .m_bSelected = true}, 0);
    EXPECT_EQ(m_cShaders.GetUniform(23), KivVec4(1, 1, 1, 1));
    EXPECT_EQ(m_cShaders.GetUniform(35), KivVec4(0, 0.45f, 0.45f, 0.5f));
    EXPECT_EQ(m_cShaders.GetUniform(62), KivVec4());

    m_cAssets.m_bSpecularCapture = true;
    Apply();
    EXPECT_EQ(m_cShaders.GetUniform(23), KivVec4(0, 0, 0, 1));
    EXPECT_EQ(m_cShaders.GetUniform(24), KivVec4(1, 1, 1, 1));
}

TEST_F(MaterialDrawing, AnUnlitSurfaceTransmitsAThirdRoundedByWhetherItsMaterialIsKnown)
{
    // The two greys differ by only 0.0003, so exchanging them would be easy to overlook on screen.
    // Id 0 gets the shorter one when unlit or in wireframe, but the longer one when drawn lit.
    const float known = 0.3333f;
    const float unknown = 0.333f;
    const std::tuple<int, uint32_t, float> cases[] = {
        {m_sMaterial.ID, c_uiRealistic & ~DRAW_LIGHTING, known},
        {0, c_uiRealistic & ~DRAW_LIGHTING, unknown},
        {0, c_uiRealistic | DRAW_WIREFRAME, unknown},
        {0, c_uiRealistic, known},
    };
    for (const auto& [id, flags, grey] : cases)
    {
        m_cAssets.ApplyMaterial(-1, id, {}, flags, m_cShaders);
        EXPECT_EQ(m_cShaders.GetUniform(25), KivVec4(grey, grey, grey, 1)) << id << " " << flags;
    }
}

TEST_F(MaterialDrawing, DrawsWithoutShaders)
{
    m_cModel.SetShadersEnabled(false);
    Apply();
    EXPECT_EQ(DrawLitSquare(), c_sRedPixel);

    m_cModel.GetDrawState().m_bSelectionHighlight = true;
    EXPECT_EQ(Apply({.m_bSelected = true}, DRAW_LIGHTING), KivVec4(0, 1, 1, 1));
    // Texturing is enabled by the helper although the flags leave it out, so the red picture must
    // no longer be bound for the cyan to come through.
    EXPECT_EQ(DrawLitSquare(), (SPixel{0, 255, 255}));

    m_sColors.Culling = CULL_FRONT;
    Apply();
    EXPECT_EQ(DrawLitSquare(), c_sBlackPixel);
}

TEST_F(MaterialDrawing, ReportsAnUnknownMaterialButNotNone)
{
    m_cAssets.BindMaterialTexture(3, m_sMaterial.ID, c_uiRealistic, m_cShaders);
    m_cAssets.CommitBoundMaterial();
    EXPECT_THAT(BoundColors(1), ElementsAre(0xFFFF0000));

    for (const int id : {0, -7})
    {
        m_cAssets.BindMaterialTexture(-1, id, c_uiRealistic, m_cShaders);
        EXPECT_THAT(BoundColors(1), ElementsAre(0xFFFFFFFF));
        m_cAssets.ApplyMaterial(-1, id, {}, c_uiRealistic, m_cShaders);
        EXPECT_EQ(m_cShaders.GetUniform(26), KivVec4(1, 13.7f, 1, 0));
    }
    // The matcher checks order as well, and the first message names -7, so id 0 passed without
    // one.
    EXPECT_THAT(m_cApp.Messages(), ElementsAre("<error>Unknown material id [-7].\n",
                                               "<error>Unknown material/color id.\n"));
    // The later binds were not committed, so the binding from before the loop stands.
    EXPECT_EQ(m_cAssets.GetCommittedMaterial(), (SMaterialBinding{m_sMaterial.ID, 3}));
}

TEST_F(MaterialDrawing, BindsALayerWithItsDetailForBaking)
{
    ASSERT_TRUE(m_cAssets.BindBakeLayer(m_sMaterial.ID, LAYER_NORMAL, true));
    // Unit 0 takes the baked layer, and the next two take the pictures of layers 4 and 3.
    EXPECT_THAT(BoundColors(3), ElementsAre(0xFF00FF00, 0xFFFF00FF, 0xFF00FFFF));

    m_sMaterial.Layers[LAYER_DETAIL].Enabled = false;
    ASSERT_TRUE(m_cAssets.BindBakeLayer(m_sMaterial.ID, LAYER_DIFFUSE, true));
    EXPECT_THAT(BoundColors(3), ElementsAre(0xFFFF0000, 0xFFFFFFFF, 0u));

    m_sMaterial.Layers[LAYER_SPECULAR].Enabled = false;
    EXPECT_FALSE(m_cAssets.BindBakeLayer(m_sMaterial.ID, LAYER_SPECULAR, false));
}

TEST_F(MaterialDrawing, AfterATextureRefreshEveryLayerIsFilteredWithoutAnisotropy)
{
    if (!GLEW_EXT_texture_filter_anisotropic)
    {
        GTEST_SKIP() << "no anisotropic filtering here";
    }
    // A reference to the layer's own texture, so binding it after the refresh reaches whatever the
    // layer holds by then.
    const KivTexture& normal = m_sMaterial.Layers[LAYER_NORMAL].Texture;
    normal.Bind();
    // A value other than 1, GL's default, so that the check at the end can tell whether the
    // setting was replaced.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
    glBindTexture(GL_TEXTURE_2D, 0);

    m_cAssets.RequestTextureRefresh();
    m_cAssets.RefreshMaterialTextures();
    m_cAssets.ApplyPendingAnisotropy();

    GLfloat anisotropy = 0.0f;
    normal.Bind();
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(anisotropy, 1.0f);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}
