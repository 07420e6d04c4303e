// CModelRenderer: what the programs are told, and which of them is bound.

#include "assets/Assets.h"
#include "assets/SurfaceUniforms.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "math/Scalar.h"
#include "model/ModelRenderer.h"
#include "model/TreeModel.h"
#include "scene/ViewRecord.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

namespace
{

constexpr float c_fSpinDegreesPerSecond = 5.0f;
constexpr float c_fSequenceFrameSeconds = 1.0f / 30.0f;
constexpr KivVec4 c_vecOverdrawColor{1.0f, 0.0f, 0.0f, 0.05f};

constexpr SShaderLighting c_sWhiteLight = {-c_vecUnitZ, c_vecOpaqueWhite, c_vecOpaqueWhite,
                                           c_vecOpaqueWhite, 1.0f};

KivMatrix4 ReadGlMatrix(GLenum name)
{
    KivMatrix4 matrix;
    glGetFloatv(name, matrix.Data());
    return matrix;
}

KivMatrix4 Project(const KivMatrix4& modelview, KivMatrix4 projection)
{
    projection.m_bProjective = true;
    return modelview * projection;
}

KivMatrix4 Inverted(KivMatrix4 matrix)
{
    matrix.Invert();
    return matrix;
}

void WriteLightColors(CShaderManager& shaders, const SShaderLighting& light)
{
    const KivVec4 colors[] = {light.m_vecAmbient, light.m_vecDiffuse, light.m_vecSpecular,
                              c_vecOpaqueWhite * light.m_fScalar};
    int slot = UNIFORM_LIGHT_COLORS;
    for (const KivVec4& color : colors)
    {
        shaders.SetVector4(static_cast<EUniformSlot>(slot++), color);
    }
}

void Bind(const CShader* program)
{
    program ? program->Bind() : CShader::Unbind();
}

} // namespace

void CModelRenderer::BindFrameUniforms(const SViewRecord& stillView)
{
    const SViewRecord view = Spin(stillView);
    UpdateFacingMatrix(view);
    m_matFrame = Project(view.m_matModelview, view.m_matProjection);
    // The raw file's camera is the one the user placed, not the one the sequence turned.
    if (!m_sDraw.m_bShadowPass)
    {
        m_sDraw.m_vLastViewPosition = stillView.m_vecPosition;
        m_sDraw.m_vLastViewDirection = stillView.m_vecDirection;
    }
    if (!m_cModel.AreShadersUsable())
    {
        return;
    }

    m_cShaders.SetMatrix(UNIFORM_MODELVIEW_PROJECTION, m_matFrame);
    m_cShaders.SetVector4(UNIFORM_VIEW_POSITION, {view.m_vecPosition, 1.0f});
    m_cShaders.SetVector3(UNIFORM_VIEW_DIRECTION, view.m_vecDirection);
    m_cShaders.SetMatrixRaw(UNIFORM_VIEW_TO_WORLD, view.m_matViewToWorld);
    m_cShaders.SetMatrixRaw(UNIFORM_FACING_MATRIX, m_sDraw.m_mFacing);
    m_cShaders.SetFloat4(UNIFORM_FRAME_CONSTANT, 1.0f, 0.0f, 0.0f, 0.0f);
    m_cShaders.SetFloat(UNIFORM_SEASON, m_cModel.GetTimelineData().m_fSeasonValue);
    m_cShaders.SetComponent(UNIFORM_BLENDING, 1, 0.0f);

    // Picking binds a material's texture and nothing else of it.
    SSurfaceUniforms::FromColorSet({}).WriteTo(m_cShaders);
    WriteLightUniforms();
    WriteCaptureLight(view);
}

SViewRecord CModelRenderer::Spin(const SViewRecord& view) const
{
    // The turn of the last sequence stays until the next one begins; before any, it is none.
    const SSequenceClock& clock = m_cModel.GetSequenceClock();
    if (m_sDraw.m_bShadowPass || clock.m_fTime == clock.m_fStartTime)
    {
        return view;
    }

    // Turning the model is moving the camera round it the other way.
    const float degrees = (clock.m_fTime - clock.m_fStartTime) * c_fSpinDegreesPerSecond;
    KivMatrix4 orbit;
    orbit.Rotate(c_vecUnitZ, -degrees);

    SViewRecord spun = view;
    spun.m_matModelview.Rotate(c_vecUnitZ, degrees);
    spun.m_matViewToWorld = view.m_matViewToWorld * orbit;
    spun.m_vecPosition = orbit.TransformPoint(view.m_vecPosition);
    spun.m_vecDirection = orbit.TransformDirection(view.m_vecDirection);
    return spun;
}

void CModelRenderer::UpdateFacingMatrix(const SViewRecord& view) const
{
    // In the shadow pass the view is the light's, so cards cast their whole shape.
    const KivVec3& direction = view.m_vecDirection;
    const float yaw = ToDegrees(std::atan2(direction.y, -direction.x)) - 90.0f;
    const float pitch = 270.0f - ToDegrees(std::asin(Clamp(direction.z, -1.0f, 1.0f)));

    m_sDraw.m_mFacing = {};
    m_sDraw.m_mFacing.Rotate(c_vecUnitX, pitch);
    m_sDraw.m_mFacing.Rotate(c_vecUnitZ, yaw);
}

void CModelRenderer::WriteLightUniforms() const
{
    const CAssets& assets = m_cModel.GetAssets();
    const KivVec3 sight = m_cShaders.GetUniform(UNIFORM_VIEW_DIRECTION).Xyz();
    const SShaderLighting& light = m_cShaders.m_sLighting;
    const bool fromBehind = !assets.m_bSpecularCapture && assets.m_bTransmissionCapture;
    m_cShaders.SetVector4(UNIFORM_LIGHT_DIRECTION, assets.m_bSpecularCapture ? KivVec4(sight, 1.0f)
                                                   : fromBehind
                                                       ? KivVec4(-sight, -1.0f)
                                                       : KivVec4(light.m_vecDirection, 0.0f));

    const bool isLit = (m_sDraw.m_uiDrawFlags & DRAW_LIGHTING) != 0;
    WriteLightColors(m_cShaders, isLit ? light : c_sWhiteLight);
    m_cShaders.SetFloat3(UNIFORM_PASS, m_sDraw.m_bShadowPass ? 1.0f : 0.0f, isLit ? 0.0f : 1.0f,
                         fromBehind ? 1.0f : 0.0f);

    const ETransparencyStyle style = m_sDraw.m_eTransparencyStyle;
    const bool cutsOut =
        style == ETransparencyStyle::AlphaToCoverage || style == ETransparencyStyle::AlphaTest;
    m_cShaders.SetFloat2(UNIFORM_ALPHA, cutsOut || m_sDraw.m_bShadowPass ? 1.0f : 0.0f, 1.0f);
    BindShadowMap();
}

bool CModelRenderer::IsCapture() const
{
    const CAssets& assets = m_cModel.GetAssets();
    return assets.m_bSpecularCapture || assets.m_bTransmissionCapture;
}

void CModelRenderer::WriteCaptureLight(const SViewRecord& view)
{
    if (!IsCapture())
    {
        return;
    }

    // From behind, the light looks at the model from the far side of the origin.
    KivMatrix4 light = view.m_matViewToWorld;
    if (!m_cModel.GetAssets().m_bSpecularCapture)
    {
        light = {};
        light.LookAt(-view.m_vecPosition, view.m_vecPosition, c_vecUnitZ);
    }
    light = light * m_sDraw.m_mLight;
    m_cShaders.SetMatrix(UNIFORM_LIGHT_MATRIX, light);
    if (m_sDraw.m_bShadowPass)
    {
        m_matFrame = light;
        m_cShaders.SetMatrix(UNIFORM_MODELVIEW_PROJECTION, light);
    }
}

void CModelRenderer::UpdateWindUniforms(bool noWind)
{
    // Without programs nothing would show the wind, so it does not move on either.
    if (!m_cModel.GetShaderPrograms().GetStagePrograms(ERenderPass::Branches).m_pMain)
    {
        return;
    }

    CWindState& wind = m_cModel.GetWindState();
    const SSequenceClock& clock = m_cModel.GetSequenceClock();
    float time = static_cast<float>(KivSysApp::Get().GetTime());
    if (clock.m_bRendering)
    {
        time = clock.m_bSilent ? clock.m_fTime : wind.GetTime() + c_fSequenceFrameSeconds;
    }

    wind.Advance(m_cModel.IsWindOn() && !noWind, time, m_sWind);
    time = wind.GetTime();
    // The source's switch alone: a wind held still reaches the programs as the values of no wind.
    const CFan* fan = m_cModel.GetFan();
    const bool isSwitchedOn = fan != nullptr && fan->IsWindEnabled();
    m_cShaders.SetFloat4(UNIFORM_WIND_TIME, time, std::cos(time) + 1.0f, std::sin(time) + 1.0f,
                         isSwitchedOn ? 1.0f : 0.0f);
    WriteWind(m_sWind);
}

void CModelRenderer::WriteWind(const SWindShaderValues& values) const
{
    m_cShaders.SetFloats(UNIFORM_WIND, values.ToArray());
}

void CModelRenderer::SetDrawColor(const KivVec4& color) const
{
    const KivVec4& shown =
        m_sDraw.m_eRenderMode == ERenderMode::Overdraw ? c_vecOverdrawColor : color;
    GlColor(shown);
    m_cShaders.SetVector4(UNIFORM_DRAW_COLOR, shown);
}

void CModelRenderer::BindStageProgram(ERenderPass pass, bool pick, bool solid) const
{
    const SStagePrograms programs = m_cModel.AreShadersUsable()
                                        ? m_cModel.GetShaderPrograms().GetStagePrograms(pass)
                                        : SStagePrograms();
    const bool isSolid = solid || m_sDraw.m_eRenderMode == ERenderMode::Overdraw;
    if (pick)
    {
        return Bind(programs.m_pPick);
    }
    // The flat program stands in for the stage's own, so a stage without one draws with none.
    Bind(!programs.m_pMain ? nullptr : isSolid ? programs.m_pSolid : programs.m_pMain);
}

void CModelRenderer::BeginMeshShader(int material, const KivMatrix4& objectMatrix,
                                     const KivVec4* color) const
{
    m_cModel.GetAssets().ApplyMaterial(-1, material, {}, m_sDraw.m_uiDrawFlags, m_cShaders);
    if (!m_cModel.AreShadersUsable())
    {
        return;
    }

    // OpenGL's model-view matrix has the object's in it already.
    const KivMatrix4 modelview = ReadGlMatrix(GL_MODELVIEW_MATRIX);
    m_cShaders.SetMatrix(UNIFORM_MODELVIEW_PROJECTION,
                         Project(modelview, ReadGlMatrix(GL_PROJECTION_MATRIX)));
    m_cShaders.SetMatrix(UNIFORM_OBJECT_MATRIX, objectMatrix);
    m_cShaders.SetVector4(UNIFORM_VIEW_POSITION,
                          {(Inverted(modelview) * objectMatrix).GetTranslation(), 1.0f});
    KivMatrix4 worldToView = Inverted(objectMatrix) * modelview;
    worldToView.SetTranslation({});
    worldToView.Orthonormalize();
    m_cShaders.SetMatrixRaw(UNIFORM_VIEW_TO_WORLD, Inverted(worldToView));

    m_cShaders.SetVector4(UNIFORM_HIGHLIGHT, c_vecOpaqueBlack);
    SetDrawColor(color ? *color : c_vecOpaqueWhite);
    WriteLightUniforms();

    const SStagePrograms programs = m_cModel.GetShaderPrograms().GetMeshPrograms();
    const bool isSolid = color || m_sDraw.m_eRenderMode == ERenderMode::Overdraw;
    Bind(isSolid ? programs.m_pSolid : programs.m_pMain);
}

void CModelRenderer::EndMeshShader() const
{
    // Nodes that are drawn next, as in a pick, count on the frame's matrix.
    m_cShaders.SetMatrix(UNIFORM_MODELVIEW_PROJECTION, m_matFrame);
    CShader::Unbind();
}

void CModelRenderer::BeginMaterialShader(SColorSet& colors, const KivVec3& cameraPosition) const
{
    if (!m_cModel.AreShadersUsable())
    {
        return;
    }

    // The set itself is brought into range, so that what the preview shows is what it holds.
    for (float* fraction : {&colors.Contrast, &colors.TransmissionViewDependence,
                            &colors.TransmissionShadowLightness})
    {
        *fraction = Clamp01(*fraction);
    }
    colors.LightScalar = Clamp(colors.LightScalar, 0.0f, 100.0f);
    colors.DiffuseAlphaScalar = Clamp(colors.DiffuseAlphaScalar, 0.0f, 100.0f);
    colors.Shininess = Clamp(colors.Shininess, 1.0f, 127.0f);
    SSurfaceUniforms::FromColorSet(colors).WriteTo(m_cShaders);

    // As a material without texture layers shows on the tree: no detail over the base, and the
    // specular and transmission mask fully open, so that the back-lit side shows the transmission.
    using enum EDefaultTexture;
    int unit = UNIT_DIFFUSE;
    for (const auto texture : {White, FlatNormal, ClearWhite, FlatNormal, White, White, White})
    {
        CShaderManager::SetTexture(m_cModel.GetAssets().GetDefaultTextures()[texture], unit++);
    }

    m_cShaders.SetMatrix(UNIFORM_MODELVIEW_PROJECTION, Project(ReadGlMatrix(GL_MODELVIEW_MATRIX),
                                                               ReadGlMatrix(GL_PROJECTION_MATRIX)));
    m_cShaders.SetMatrix(UNIFORM_OBJECT_MATRIX, {});
    m_cShaders.SetVector4(UNIFORM_VIEW_POSITION, {cameraPosition, 1.0f});
    m_cShaders.SetVector3(UNIFORM_VIEW_DIRECTION, -cameraPosition.Normalized());
    m_cShaders.SetVector4(UNIFORM_LIGHT_DIRECTION, {c_sWhiteLight.m_vecDirection, 0.0f});
    WriteLightColors(m_cShaders, c_sWhiteLight);

    // Nothing of the viewport's last frame may show in a preview.
    for (const EUniformSlot slot : {UNIFORM_PASS, UNIFORM_SHADOW, UNIFORM_FOG,
                                    UNIFORM_DIFFUSE_ADJUSTMENT, UNIFORM_DETAIL_ADJUSTMENT})
    {
        m_cShaders.SetVector4(slot, {});
    }
    m_cShaders.SetVector4(UNIFORM_HIGHLIGHT, c_vecOpaqueBlack);
    m_cShaders.SetFloat(UNIFORM_NORMAL_GREEN_SIGN, 1.0f);
    m_cShaders.SetFloat2(UNIFORM_ALPHA, 1.0f, 1.0f);
    SetDrawColor(c_vecOpaqueWhite);
    Bind(m_cModel.GetShaderPrograms().GetMeshPrograms().m_pMain);
}
