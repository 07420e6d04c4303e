// CFan: the little fan that shows where the wind blows.

#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "scene/CornerIconView.h"
#include "scene/ModelList.h"
#include "scene/ViewRecord.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <utility>

namespace
{

/// At full strength.
constexpr double c_fBladeDegreesPerSecond = 900.0;
constexpr float c_fModelScale = 1.7f;

// glMaterialfv copies the four values during the call, so the temporary vector may end with the
// statement.
void SetGrey(GLenum component, float level)
{
    glMaterialfv(GL_FRONT_AND_BACK, component, KivVec4(level, level, level, 1.0f).Data());
}

} // namespace

void CFan::InitializeGL()
{
    // Each fan makes its own; they belong to the context, which frees them.
    m_uiBodyList = LoadModel(GetSceneIconPath("Fan.qtm"));
    m_uiBladesList = LoadModel(GetSceneIconPath("FanBlades.qtm"));
    m_cTexture.Load(GetSceneIconPath("FanMap.dds"));
    RefreshWind();
}

void CFan::Draw(int, bool, const SViewRecord& view)
{
    const KivSysApp& app = KivSysApp::Get();
    // The fan is a guide for the user, so it casts no shadow and stays out of screenshots.
    if (view.m_bShadowPass || app.IsRenderingScreenshot())
    {
        return;
    }

    // The exchange clears the flag while reading it, so this extra refresh happens at the first
    // draw only.
    if (std::exchange(m_bRecomputeOnDraw, false))
    {
        RefreshWind();
    }
    // Picking passes draw the fan as well, but must not advance its blades.
    if (!view.m_bPicking && IsWindEnabled())
    {
        const double now = app.GetTime();
        // The exchange stores the current time and returns the previous one. A tenth of a second
        // at strength 0.5 turns the blades by 0.1 * 0.5 * 900 = 45 degrees.
        const double turn = (now - std::exchange(m_fLastBladeTime, now)) *
                            m_pModel->GetWindState().GetEffectiveStrength() *
                            c_fBladeDegreesPerSecond;
        // The remainder keeps the angle within one turn, even when the wind was off for long and
        // the elapsed time is large.
        m_fBladeAngle = static_cast<float>(std::fmod(m_fBladeAngle - turn, 360.0));
    }

    if (glUseProgram != nullptr)
    {
        // The indicator uses fixed-function materials and display lists, which a bound program
        // would override.
        glUseProgram(0);
    }
    if (view.ShowsIcon(IsSelected()))
    {
        DrawWindIndicator(view);
    }
}

void CFan::DrawWindIndicator(const SViewRecord& view) const
{
    const KivGlAttribGuard state(c_uiIconStateBits | GL_TEXTURE_BIT);
    const CCornerIconView corner(view, 45.0f, 0, CCornerIconView::c_iSidePixels);
    UseIconState();
    m_cTexture.Bind();

    glMultMatrixf(GetMatrix().Data());
    // A turn about X leaves the X axis, along which the wind blows, where the fan's matrix put it.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(c_fModelScale, c_fModelScale, c_fModelScale);

    SetGrey(GL_EMISSION, 0.0f);
    SetGrey(GL_SPECULAR, 0.352f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 64.0f);
    SetGrey(GL_AMBIENT_AND_DIFFUSE, 1.0f);
    glCallList(m_uiBodyList);

    SetGrey(GL_AMBIENT_AND_DIFFUSE, 0.4f);
    // The body is already drawn, so the darker grey and the spin affect the blades alone.
    glRotatef(m_fBladeAngle, 1.0f, 0.0f, 0.0f);
    glCallList(m_uiBladesList);
}
