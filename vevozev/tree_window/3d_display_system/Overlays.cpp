// C3dDisplaySystem: what a viewport shows besides its scene: the background image, the shadow
// disc under the tree, the height ruler with its figure, the wind anchor and the separators.

#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "tree_window/3d_display_system/SceneBounds.h"

#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "model/Shader.h"
#include "model/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/UniformSlots.h"
#include "scene/KivDisplaySystem.h"
#include "tree_window/3d_camera/Projection.h"
#include "tree_window/3d_display_system/OverlayGeometry.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <GL/glu.h>
#include <numbers>

namespace
{

constexpr KivVec4 c_vecWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr KivVec4 c_vecBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The shadow disc: opaque to its radius, and fading out to three times that.
constexpr float c_fShadowFadeScale = 3.0f;
constexpr float c_fSegmentsPerUnit = 5.0f;
// Besides keeping small discs round, this keeps the divisor `segments - 1` in DrawGroundShadow
// above zero.
constexpr int c_iMinShadowSegments = 20;
constexpr int c_iMaxShadowSegments = 1000;

// The ruler, in grid spacings, and the figure beside it.
constexpr float c_fTickLength = 0.075f;
constexpr float c_fFigureBodyShare = 0.945f; ///< Of the image's height.
constexpr float c_fFigureFootShare = 0.033f; ///< The feet stand so far above its bottom.
constexpr float c_fFigureShift = 0.084f;     ///< Of its half height, to the left.
constexpr float c_fFigureMinShare = 0.85f;   ///< The figure shows beside taller trees only.
constexpr float c_fLabelSize = 12.0f;
constexpr KivVec4 c_vecLabelColour{0.0f, 0.0f, 0.0f, 0.5f};

// The gradient background: the background colour at the bottom, lightened towards the top. The
// grid, darker than the colour, stays in sight on all of it.

constexpr float c_fWindMarkerSize = 5.0f;
constexpr float c_fWindFootAlpha = 0.25f;

// The values are the style numbers that FitBackgroundImage takes. Their order matters, because
// DrawBackgroundImage rejects everything above BACKGROUND_STRETCH.
enum EBackgroundStyle
{
    BACKGROUND_FULL_FRAME = 0,
    BACKGROUND_LETTERBOX = 1,
    BACKGROUND_STRETCH = 2,
    BACKGROUND_DISABLED = 3
};

void DisableAlphaToCoverage()
{
    if (GLEW_ARB_multisample)
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
}

// Emits two vertices and nothing else, so it belongs inside an open GL_LINES primitive.
void Line(float x0, float y0, float x1, float y1)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
}

// Opens a primitive of its own and must therefore not be called while another one is open.
void Quad(float x0, float y0, float x1, float y1)
{
    const KivGlPrimitiveGuard quad(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

} // namespace

// Ticks lie strictly below the top: a spacing of 2 gives 2, 4 and 6 for a height of 7, but 2 and 4
// for a height of 6. No tick is put at the ground.
std::vector<float> ComputeRulerTicks(float spacing, float height)
{
    std::vector<float> ticks;
    // Written as a negation so that a spacing that is not a number also ends here, since it fails
    // every comparison. The test against the height below works the same way.
    if (!(spacing > 0.0f))
    {
        return ticks;
    }
    for (int step = 1; step <= c_iMostRulerTicks; ++step)
    {
        // Multiplied afresh instead of summed up, so that rounding errors do not grow from tick to
        // tick.
        const float z = spacing * static_cast<float>(step);
        if (!(z < height))
        {
            break;
        }
        ticks.push_back(z);
    }
    return ticks;
}

// Keeps the full span on one axis and centres the image on the other. For a viewport of 800 by 600
// and an aspect of 2, "Letterbox" gives y from 100 to 500, and "Full frame" gives x from -200 to
// 1000. The aspect must be positive, which DrawBackgroundImage ensures by checking the image's
// size.
std::array<int, 4> FitBackgroundImage(int style, int width, int height, float imageAspect)
{
    const float viewAspect = height == 0 ? 0.0f : static_cast<float>(width) / height;
    std::array<int, 4> span = {0, width, 0, height};
    // The full width is used and the height follows from the aspect. A negative margin means that
    // the image reaches beyond the viewport and is cropped.
    const auto fitHeight = [&]
    {
        const int margin = (height - static_cast<int>(static_cast<float>(width) / imageAspect)) / 2;
        span[2] = margin;
        span[3] = height - margin;
    };
    const auto fitWidth = [&]
    {
        const int margin = (width - static_cast<int>(static_cast<float>(height) * imageAspect)) / 2;
        span[0] = margin;
        span[1] = width - margin;
    };
    // The two styles make opposite choices for the same pair of aspects, which is the whole
    // difference between covering and fitting. "Stretch" keeps the full span set above.
    switch (style)
    {
    case BACKGROUND_FULL_FRAME:
        imageAspect < viewAspect ? fitHeight() : fitWidth();
        break;
    case BACKGROUND_LETTERBOX:
        viewAspect < imageAspect ? fitHeight() : fitWidth();
        break;
    default:
        break;
    }
    return span;
}

// Five segments per unit of radius, within limits: a radius of 2 asks for 10 and gets 20, 50 gets
// 250, and 500 asks for 2500 and gets 1000.
int CountShadowSegments(float radius)
{
    return std::clamp(static_cast<int>(c_fSegmentsPerUnit * radius), c_iMinShadowSegments,
                      c_iMaxShadowSegments);
}

bool C3dDisplaySystem::AreOverlaysSuppressed() const
{
    if (!m_pTreeModel)
    {
        return false;
    }
    // In these modes the colours on screen stand for data, which a background or a ruler would mix
    // with.
    const ERenderMode mode = m_pTreeModel->GetRenderMode();
    return mode == ERenderMode::GeometryNormals || mode == ERenderMode::Overdraw ||
           mode == ERenderMode::NormalMap;
}

// Sets up one unit per window pixel with the origin at the lower left. The former matrices are
// replaced, not saved, and the scissor test stays on, so whatever draws a scene afterwards has to
// set its own view.
void C3dDisplaySystem::Begin2DOverlay() const
{
    glDisable(GL_DEPTH_TEST);
    CProjection::SetLetterboxOffset(0, 0);
    KivDisplaySystem::SetViewport(0, 0, static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight));
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, m_uiWidth, 0.0, m_uiHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void C3dDisplaySystem::DrawSeparators() const
{
    // Comes before the guard below, so the planes being off is not undone when that guard ends.
    for (int plane = 0; plane < 6; ++plane)
    {
        glDisable(GL_CLIP_PLANE0 + plane);
    }
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    CShader::Unbind();

    // Lines through the middles of pixels.
    const SSplit split = GetSplit();
    const float w = static_cast<float>(m_uiWidth);
    const float h = static_cast<float>(m_uiHeight);
    // With a low edge at pixel 300 and a high edge at 303, the lines run at 300.5 and 303.5. The
    // quads take the half off again and fill from 300 to 304, which is all four pixels.
    const float highX = static_cast<float>(split.m_aiHigh[0]) + 0.5f;
    const float highY = static_cast<float>(split.m_aiHigh[1]) + 0.5f;
    const float lowX = static_cast<float>(split.m_aiLow[0]) + 0.5f;
    const float lowY = static_cast<float>(split.m_aiLow[1]) + 0.5f;
    glColor3f(m_vecSeparatorColour.x, m_vecSeparatorColour.y, m_vecSeparatorColour.z);

    switch (m_eLayout)
    {
    // The bars cross. White lines follow their upper and left edges and black ones their lower and
    // right edges, which makes them look raised. The lines stop at the crossing so that none runs
    // through it.
    case ELayout::LO_FOUR:
    {
        Quad(0.0f, lowY - 0.5f, w, highY + 0.5f);
        Quad(lowX - 0.5f, 0.0f, highX + 0.5f, h);
        GlColor(c_vecWhite);
        {
            // Primitives cannot be nested, so the braces end each strip before the next guard
            // opens its own.
            const KivGlPrimitiveGuard strip(GL_LINE_STRIP);
            glVertex2f(0.0f, highY);
            glVertex2f(lowX, highY);
            glVertex2f(lowX, h);
        }
        {
            const KivGlPrimitiveGuard lines(GL_LINES);
            Line(highX, highY, w, highY);
            Line(lowX, lowY, lowX, 0.0f);
        }
        GlColor(c_vecBlack);
        {
            const KivGlPrimitiveGuard strip(GL_LINE_STRIP);
            glVertex2f(highX, 0.0f);
            glVertex2f(highX, lowY);
            glVertex2f(w, lowY);
        }
        const KivGlPrimitiveGuard lines(GL_LINES);
        Line(0.0f, lowY, lowX, lowY);
        Line(highX, highY, highX, h);
        break;
    }
    case ELayout::LO_TWO_HORIZONTAL:
    {
        Quad(0.0f, lowY - 0.5f, w, highY + 0.5f);
        // One primitive holds both lines, since OpenGL lets the colour change between glBegin and
        // glEnd.
        const KivGlPrimitiveGuard lines(GL_LINES);
        GlColor(c_vecWhite);
        Line(0.0f, highY, w, highY);
        GlColor(c_vecBlack);
        Line(0.0f, lowY, w, lowY);
        break;
    }
    case ELayout::LO_TWO_VERTICAL:
    {
        Quad(lowX - 0.5f, 0.0f, highX + 0.5f, h);
        const KivGlPrimitiveGuard lines(GL_LINES);
        GlColor(c_vecWhite);
        Line(lowX, 0.0f, lowX, h);
        GlColor(c_vecBlack);
        Line(highX, 0.0f, highX, h);
        break;
    }
    default:
        break;
    }
}

// In a projection of one by one unit, the quad fills the viewport whatever its size in pixels.
// Colour, shader and depth test stay as the caller set them; depth is not written, so the quad
// hides nothing that is drawn later.
void C3dDisplaySystem::DrawFullViewportQuad() const
{
    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, 1.0, 0.0, 1.0);
    const KivGlMatrixGuard modelview;
    glLoadIdentity();
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    Quad(0.0f, 0.0f, 1.0f, 1.0f);
}

void C3dDisplaySystem::DrawBackground()
{
    if (!m_strPendingBackground.empty())
    {
        // The exchange empties the pending name in the same step, so an image that fails to load
        // is not tried again in every frame.
        m_cBackgroundTexture.Load(std::exchange(m_strPendingBackground, {}));
    }
    if (m_iBackgroundStyle == BACKGROUND_DISABLED || !m_cBackgroundTexture.IsValid())
    {
        return;
    }
    if (m_apProjections[m_iDrawnViewport]->GetShowBackground())
    {
        DrawBackgroundImage();
    }
}

void C3dDisplaySystem::DrawBackgroundImage() const
{
    const int imageWidth = m_cBackgroundTexture.GetWidth();
    const int imageHeight = m_cBackgroundTexture.GetHeight();
    // The size check comes before the division that gives the aspect, and it also keeps that
    // aspect above zero for FitBackgroundImage.
    if (AreOverlaysSuppressed() || imageWidth <= 0 || imageHeight <= 0 ||
        m_iBackgroundStyle > BACKGROUND_STRETCH)
    {
        return;
    }

    int width = 0;
    int height = 0;
    {
        std::array<GLint, 4> viewport{};
        // Asks OpenGL for the viewport now in use. Its corner is not needed, because the
        // projection below starts at zero in that corner.
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        width = viewport[2];
        height = viewport[3];
    }
    if (height <= 0 || width <= 0)
    {
        return;
    }
    const auto [x0, x1, y0, y1] =
        FitBackgroundImage(m_iBackgroundStyle, width, height,
                           static_cast<float>(imageWidth) / static_cast<float>(imageHeight));

    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, width, 0.0, height);
    const KivGlMatrixGuard modelview;
    glLoadIdentity();
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    CShader::Unbind();
    GlColor(c_vecWhite);
    glEnable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    m_cBackgroundTexture.Bind();
    // Declared last and so destroyed first: the primitive is closed before the attribute and
    // matrix guards end, as OpenGL allows neither change inside one.
    const KivGlPrimitiveGuard quad(GL_QUADS);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(x1, y1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(x0, y1);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x0, y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(x1, y0);
}

// Draws a black disc on the ground and a ring around it that fades to nothing, both through the
// ground plane program. Without that program nothing is drawn.
void C3dDisplaySystem::DrawGroundShadow() const
{
    if (!m_bGroundShadowEnabled || !m_bShowGround || !m_pTreeModel ||
        !m_pTreeModel->AreShadersUsable())
    {
        return;
    }
    const CShader* program = m_pTreeModel->GetShaderPrograms().GetGroundPlaneProgram();
    if (!program)
    {
        return;
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT |
                                 GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    DisableAlphaToCoverage();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Positive offsets push the disc slightly away from the viewer in depth, so that other
    // surfaces lying in the ground plane do not flicker against it.
    glPolygonOffset(1.0f, 2.0f);

    const KivBox& casters = m_boxShadowExtents;
    const bool valid = HasBounds(casters);
    const KivVec3 size = valid ? casters.GetSize() : KivVec3();
    // The largest full extent is taken as the radius, not half of it. A box of 4 by 6 by 20 gives
    // a radius of 20 and an outer edge at 60. Without bounds both are zero, and the shapes shrink
    // to a point at the origin.
    const float radius =
        valid ? std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)}) : 0.0f;
    const float outer = c_fShadowFadeScale * radius;
    // Centred under the box but at height zero, since the box's own centre lies up in the tree.
    const KivVec3 centre =
        valid ? KivVec3(casters.GetCenter().x, casters.GetCenter().y, 0.0f) : KivVec3();

    const SViewRecord& view = m_aViews[m_iDrawnViewport];
    CShaderManager& shaders = m_pTreeModel->GetShaderManager();
    shaders.SetMatrix(UNIFORM_MODELVIEW_PROJECTION, view.m_matModelview * view.m_matProjection);
    shaders.SetMatrix(UNIFORM_LIGHT_MATRIX, m_pTreeModel->GetDrawState().m_mShadow);
    program->Bind();

    const int segments = CountShadowSegments(radius);
    // Dividing by one less than the number of points brings the last one round to the first. The
    // smallest disc has 20 points and thus 19 slices, and neither shape needs a closing vertex.
    const auto around = [&](int k, float reach)
    {
        const float angle = static_cast<float>(k) / static_cast<float>(segments - 1) * 2.0f *
                            std::numbers::pi_v<float>;
        return centre + KivVec3(std::cos(angle), std::sin(angle), 0.0f) * reach;
    };
    GlColor(c_vecBlack);
    {
        const KivGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
        GlVertex(centre);
        for (int k = 0; k < segments; ++k)
        {
            GlVertex(around(k, radius));
        }
    }
    {
        // The centre, in line with the first pair, covers nothing; it gives the ring the winding
        // of the disc, which is seen from above with back faces culled.
        const KivGlPrimitiveGuard strip(GL_TRIANGLE_STRIP);
        GlVertex(centre);
        for (int k = 0; k < segments; ++k)
        {
            // Each step adds a clear point on the outer edge and a black one on the disc's edge.
            // Blending between them makes the fade.
            glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
            GlVertex(around(k, outer));
            GlColor(c_vecBlack);
            GlVertex(around(k, radius));
        }
    }
    CShader::Unbind();
}

// Draws in two stages: the ruler, the ground line and the figure in the scene's own space, then
// the height as text in viewport pixels. The point where the label goes is projected in between.
void C3dDisplaySystem::DrawHeightRuler()
{
    // The ruler stands along z, so a view of the XY plane would show it end on.
    if (!m_pTreeModel || AreOverlaysSuppressed() || m_pTreeModel->IsIsolationActive() ||
        KivSysApp::Get().IsRenderingScreenshot() || !m_bShowHeight ||
        m_apProjections[m_iDrawnViewport]->GetProjectionType() == EProjectionType::XYPlane)
    {
        return;
    }
    const KivBox& model = m_pTreeModel->GetStatistics().m_cBounds;
    if (!HasBounds(model))
    {
        return;
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT |
                                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    DisableAlphaToCoverage();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(2.0f);
    CShader::Unbind();

    const KivGrid& grid = m_aGrids[m_iCurrentViewport];
    const float spacing = static_cast<float>(grid.GetSpacing());
    const float tick = c_fTickLength * spacing;
    const float top = model.m_vecMax.z;
    // The ruler stands two tick lengths beside the model. With a spacing of 10 a tick is 0.75
    // long, so the ruler is 1.5 away and its ticks end at 2.25.
    const float x = model.m_vecMax.x + 2.0f * tick;
    GlColor(grid.GetGridColor());
    {
        const KivGlPrimitiveGuard lines(GL_LINES);
        glVertex3f(x, 0.0f, 0.0f);
        glVertex3f(x, 0.0f, top);
        for (const float z : ComputeRulerTicks(spacing, top))
        {
            glVertex3f(x, 0.0f, z);
            glVertex3f(x + tick, 0.0f, z);
        }
    }
    // The ground line has its own primitive because the line width cannot change inside an open
    // one.
    glLineWidth(3.0f);
    {
        const KivGlPrimitiveGuard ground(GL_LINES);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(x, 0.0f, 0.0f);
    }

    const SViewRecord& view = m_aViews[m_iDrawnViewport];
    std::array<double, 3> projectedTop{};
    // Gives the ruler's top in window pixels, from the matrices and viewport stored with the view.
    gluProject(x, 0.0, top, view.m_adModelview.data(), view.m_adProjection.data(),
               view.m_aiViewport.data(), &projectedTop[0], &projectedTop[1], &projectedTop[2]);

    const float figure = KivSysApp::Get().GetSizeIndicator();
    if (figure <= 0.0f)
    {
        return;
    }
    // The image is a little taller than the figure in it. For a figure of 1.8 it is about 1.905
    // high and sinks about 0.063 below the ground, so that the feet stand at zero. The quad is
    // half as wide as it is high.
    const float height = figure / c_fFigureBodyShare;
    const float half = height * 0.5f;
    const float foot = height * c_fFigureFootShare;
    const float shift = half * c_fFigureShift;
    KivVec3 right(view.m_vecRight.x, view.m_vecRight.y, 0.0f);
    // Looking for a direction on the ground: if the right vector has no part there, it stays zero
    // and is not normalized, which would divide by its length.
    if (right.x != 0.0f || right.y != 0.0f)
    {
        right = right.Normalized();
    }
    // Turning about z alone lets the figure face the viewer and still stand upright. A right
    // vector of (0, 1) gives 90 degrees.
    const float facing = std::atan2(right.y, right.x) * 180.0f / std::numbers::pi_v<float>;
    // A figure of 1.8 appears once the tree is higher than 1.53.
    if (c_fFigureMinShare * figure < top)
    {
        const KivGlMatrixGuard placed;
        glTranslatef(x, 0.0f, 0.0f);
        glRotatef(facing, 0.0f, 0.0f, 1.0f);
        // The quad's transparent margin would otherwise write depth and hide what is drawn behind
        // it later.
        glDepthMask(GL_FALSE);
        GlColor(grid.GetGridColor());
        glEnable(GL_TEXTURE_2D);
        m_cFigureTexture.Bind();
        {
            const KivGlPrimitiveGuard quad(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex3f(-shift, 0.0f, -foot);
            glTexCoord2f(0.0f, 1.0f);
            glVertex3f(-shift, 0.0f, height - foot);
            glTexCoord2f(1.0f, 1.0f);
            glVertex3f(half - shift, 0.0f, height - foot);
            glTexCoord2f(1.0f, 0.0f);
            glVertex3f(half - shift, 0.0f, -foot);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_TEXTURE_2D);
    }

    if (!KivTextureText::IsInitialized())
    {
        return;
    }
    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, view.m_uiWidth, 0.0, view.m_uiHeight);
    const KivGlMatrixGuard modelview;
    glLoadIdentity();
    m_cLabelText.SetAlignment(KivTextAlignment::BottomCenter);
    m_cLabelText.SetSize(c_fLabelSize);
    KivTextureText::Begin(true);
    GlColor(c_vecLabelColour);
    // The projected point counts from the window's corner and the label's projection from the
    // viewport's, so the viewport's origin is taken off.
    glTranslatef(static_cast<float>(projectedTop[0]) - static_cast<float>(view.m_aiViewport[0]),
                 static_cast<float>(projectedTop[1]) - static_cast<float>(view.m_aiViewport[1]),
                 0.0f);
    std::array<char, 32> label{};
    // Two decimals, so 12.5 reads "12.50". A number too long for the buffer is cut off, not
    // written past its end.
    std::snprintf(label.data(), label.size(), "%4.2f", top);
    m_cLabelText.Draw(label.data());
}

// Marks where the wind is anchored, and just while the fan is selected and its wind is on. It
// shares the ruler's switch and needs a model with bounds.
void C3dDisplaySystem::DrawWindIndicator() const
{
    if (!m_pTreeModel || AreOverlaysSuppressed() || !m_bShowHeight ||
        !HasBounds(m_pTreeModel->GetStatistics().m_cBounds))
    {
        return;
    }
    const CFan* fan = m_pTreeModel->GetFan();
    if (!fan || !fan->IsSelected() || !fan->IsWindEnabled())
    {
        return;
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT |
                                 GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    DisableAlphaToCoverage();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    // The anchor may lie inside the tree, and the marker should show through it.
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1.0f);
    glPointSize(c_fWindMarkerSize);
    CShader::Unbind();

    const KivVec3 anchor = m_pTreeModel->GetWindState().GetAnchorPosition();
    // Two dots in one primitive: white at the anchor itself, and a faint black one straight below
    // it at height zero, which shows where over the ground the anchor hangs.
    const KivGlPrimitiveGuard points(GL_POINTS);
    GlColor(c_vecWhite);
    GlVertex(anchor);
    glColor4f(0.0f, 0.0f, 0.0f, c_fWindFootAlpha);
    glVertex3f(anchor.x, anchor.y, 0.0f);
}
