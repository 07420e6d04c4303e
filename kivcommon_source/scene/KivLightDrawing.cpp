/*
 * Feeds a scene light to fixed-function OpenGL and draws the lamp icon that stands for it in the
 * view. InitializeGL has to run first, because DrawLamp uses the texture and the four display
 * lists it loads. Draw then runs for each view: it skips some passes entirely, switches shaders
 * off, draws the icon if the view wants one, and ends with ApplyGL, which copies the light's
 * colours and properties into a free GL light.
 */
#include "scene/KivLight.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "gl/GlLights.h"
#include "gl/KivTextureText.h"
#include "scene/CornerIconView.h"
#include "scene/ModelList.h"
#include "scene/ViewRecord.h"

namespace
{

constexpr KivVec4 c_vecBlack = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecOrigin = {0.0f, 0.0f, 0.0f, 1.0f};

struct SPartMaterial
{
    KivVec4 m_vecAmbient;
    KivVec4 m_vecDiffuse;
    KivVec4 m_vecSpecular;
    KivVec4 m_vecEmission = c_vecBlack;
};

constexpr SPartMaterial c_sBodyMaterial = {
    .m_vecAmbient = {0.1941175f, 0.227451f, 0.2588235f, 1.0f},
    .m_vecDiffuse = {0.5f, 0.5f, 0.5f, 1.0f},
    .m_vecSpecular = {0.388235f, 0.454902f, 0.517647f, 1.0f}};

KivVec4 Dimmed(const KivVec4& color, float factor)
{
    // Only the colour is scaled; alpha becomes 1 whatever it was.
    return {color.Xyz() * factor, 1.0f};
}

SPartMaterial Glowing(const KivVec4& color)
{
    // Emission adds the dimmed colour without any light falling on the part. A colour of 1, 0.5, 0
    // gives 0.35, 0.175, 0 there, while the highlight keeps the full colour.
    const KivVec4 dimmed = Dimmed(color, 0.35f);
    return {dimmed, dimmed, color, dimmed};
}

SPartMaterial Polished(const KivVec4& color)
{
    // Emission is left out and so takes its black default.
    return {Dimmed(color, 0.25f), Dimmed(color, 0.5f), Dimmed(color, 0.5f)};
}

void DrawPart(GLuint list, const SPartMaterial& material)
{
    // GL keeps material values from one part to the next, so all are set each time. Without the
    // emission line, the polished part would inherit the glow of the part before it.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.m_vecAmbient.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.m_vecDiffuse.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.m_vecSpecular.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material.m_vecEmission.Data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 60.0f);
    glCallList(list);
}

/// Writes below the lamp and in front of everything.
void DrawLabel(const std::string& label)
{
    glDepthRange(0.0, 0.001);
    // Under lighting, the colour set next would normally be ignored in favour of the material.
    glDisable(GL_LIGHTING);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    // The shift comes before the scaling and so is a full 0.7; the other way round it would shrink
    // to 0.28.
    glTranslatef(0.0f, -0.7f, 0.0f);
    glScalef(0.4f, 0.4f, 0.4f);

    KivTextureText text;
    text.SetAlignment(KivTextAlignment::TopLeft);
    KivTextureText::Begin();
    text.Draw(label);
}

} // namespace

void KivLight::InitializeGL()
{
    m_cIconTexture.Load(GetSceneIconPath("LightMap.dds"));
    // Each light makes its own; they belong to the context, which frees them.
    m_sLampLists = {.m_uiBody = LoadModel(GetSceneIconPath("Light.qtm")),
                    .m_uiDiffuse = LoadModel(GetSceneIconPath("LightDiffuse.qtm")),
                    .m_uiAmbient = LoadModel(GetSceneIconPath("LightAmbient.qtm")),
                    .m_uiSpecular = LoadModel(GetSceneIconPath("LightSpecular.qtm"))};
}

void KivLight::Draw(int, bool, const SViewRecord& view)
{
    // The icon stays in a picking pass, since clicking it is how the light is selected.
    if (view.m_bShadowPass || KivSysApp::Get().IsRenderingScreenshot())
    {
        // This leaves out ApplyGL as well as the icon.
        return;
    }

    if (glUseProgram != nullptr)
    {
        // Program 0 returns to the fixed pipeline, which the material and light calls below depend
        // on.
        glUseProgram(0);
    }
    if (view.ShowsIcon(IsSelected()))
    {
        DrawIcon(view);
    }
    ApplyGL();
}

void KivLight::ApplyGL() const
{
    const int light = FindFreeLight();
    if (light == c_iNoFreeLight)
    {
        // With no GL light left, this one adds nothing to the scene.
        return;
    }

    glEnable(light);
    glLightfv(light, GL_AMBIENT, GetAmbient().Data());
    glLightfv(light, GL_DIFFUSE, GetDiffuse().Data());
    glLightfv(light, GL_SPECULAR, GetSpecular().Data());
    glLightf(light, GL_CONSTANT_ATTENUATION, m_apProperties[ConstantAttenuation]->GetReal());
    glLightf(light, GL_LINEAR_ATTENUATION, m_apProperties[LinearAttenuation]->GetReal());
    glLightf(light, GL_QUADRATIC_ATTENUATION, m_apProperties[QuadraticAttenuation]->GetReal());

    constexpr float allAround = 180.0f;
    constexpr float largestExponent = 128.0f;
    // GL transforms positions and spot directions by the modelview matrix current at the call, so
    // the constants here are in local coordinates. The cutoff is set in each case because a GL
    // light keeps its old value.
    switch (GetLightType())
    {
    case EType::Point:
        glLightf(light, GL_SPOT_CUTOFF, allAround);
        glLightfv(light, GL_POSITION, c_vecOrigin.Data());
        break;
    case EType::Directional:
        glLightf(light, GL_SPOT_CUTOFF, allAround);
        // A fourth component of 0 puts the light infinitely far away along local +Z, so it shines
        // towards -Z, as a spot does.
        glLightfv(light, GL_POSITION, KivVec4(c_vecUnitZ, 0.0f).Data());
        break;
    case EType::Spot:
        glLightf(light, GL_SPOT_CUTOFF, m_apProperties[SpotAngle]->GetReal());
        // GL accepts exponents from 0 to 128, so a focus of 0.5 becomes 64.
        glLightf(light, GL_SPOT_EXPONENT, m_apProperties[SpotFocus]->GetReal() * largestExponent);
        glLightfv(light, GL_SPOT_DIRECTION, (-c_vecUnitZ).Data());
        glLightfv(light, GL_POSITION, c_vecOrigin.Data());
        break;
    }
}

void KivLight::DrawIcon(const SViewRecord& view) const
{
    const KivGlAttribGuard state(c_uiIconStateBits);
    const CCornerIconView corner(view, 45.0f);
    UseIconState();
    DrawLamp();
    // DrawLamp leaves the light's own rotation in the current matrix, so the label waits for this
    // call.
    corner.FaceScreen();
    DrawLabel(KivFormat("%.2f", GetScalar()));
}

void KivLight::DrawLamp() const
{
    glMultMatrixf(GetMatrix().Data());
    // Turns the models' -Y axis onto local -Z, the direction in which spot and directional lights
    // shine.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    m_cIconTexture.Bind();

    DrawPart(m_sLampLists.m_uiBody, c_sBodyMaterial);
    DrawPart(m_sLampLists.m_uiDiffuse, Glowing(GetDiffuse()));
    DrawPart(m_sLampLists.m_uiAmbient, Glowing(GetAmbient()));
    DrawPart(m_sLampLists.m_uiSpecular, Polished(GetSpecular()));
}
