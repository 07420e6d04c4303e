/*
 * Shows a tree model through an orthographic camera and renders the same view into image files.
 * The camera is a zoom, the side of the square view in world units, and an orientation that takes
 * the world to a space whose origin is the middle of the picture's bottom edge. DrawView does the
 * drawing for both paths: paintGL calls it for the widget, RenderSquare for an offscreen picture
 * with a transparent background. Those squares feed the fit, the cutout and the shots. SetSubject
 * only leaves a fit pending, and the next paint or shot carries it out before it draws.
 */
#include "gl/Gl.h"

#include "tree_window/OpenGLShotMaker.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "model/TreeModel.h"
#include "scene/KivDisplaySystem.h"
#include "scene/ViewRecord.h"
#include "tree_window/OffscreenRenderer.h"
#include "tree_window/ScreenshotImage.h"
#include "tree_window/TreeWindow.h"

#include "core/KivAtomicFile.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <GL/glu.h>

namespace
{

/// The view takes in this much more than the subject's bounds.
constexpr float c_fFitMargin = 1.25f;
// A floor that keeps the view from collapsing: with a zoom of 0, glOrtho would be given an empty
// box and refuse it.
constexpr float c_fSmallestZoom = 0.01f;

/// A fitted view leaves this much room around the subject.
constexpr float c_fFitFrame = 1.05f;
/// The view is fitted to the subject as a picture this many pixels on a side shows it.
constexpr int c_iFitSide = 256;
// Each attempt that finds the subject cut off doubles the zoom. If all four do, the view ends 16
// times as wide and is left there.
constexpr int c_iFitAttempts = 4;

/// The cutout that the view shows is cut from a picture this many pixels on a side.
constexpr int c_iCutoutSide = 256;

// A drag of 180 pixels makes a quarter turn.
constexpr float c_fDegreesPerPixel = 0.5f;
constexpr float c_fZoomPerStep = 1.1f;
// Qt reports one notch of a common mouse wheel as an angle of 120.
constexpr int c_iWheelStep = 120;

constexpr int c_iFullDetail = 10000000;

constexpr KivVec4 c_vCutoutColor{0.0f, 1.0f, 1.0f, 1.0f};

/// Everything drawn lies within this many zooms of the subject along the line of sight.
constexpr float c_fDepthRange = 10.0f;

void LoadMatrix(GLenum mode, const KivMatrix4& matrix)
{
    glMatrixMode(mode);
    glLoadMatrixf(matrix.Data());
}

} // namespace

COpenGLShotMaker::COpenGLShotMaker(QWidget* parent) : QOpenGLWidget(parent)
{
    setMinimumSize(200, 200);
    setMouseTracking(false);
}

COpenGLShotMaker::~COpenGLShotMaker() = default;

// Both pointers are kept without ownership and may be null: without a model nothing is drawn, and
// without a window the background is a plain grey.
void COpenGLShotMaker::SetTreeWindow(CTreeWindow* window, CTreeModel* model)
{
    m_pTreeWindow = window;
    m_pTreeModel = model;
}

void COpenGLShotMaker::SetShot(bool showCutout, const SCutoutSettings& settings)
{
    m_sCutoutSettings = settings;
    m_bShowCutout = showCutout;
    update();
}

void COpenGLShotMaker::SetSubject(const KivVec3& base, const KivMatrix3& frame,
                                  const KivBox& bounds)
{
    // The subject stands upright: from its base towards the middle of its bounds, or along the
    // frame's growth axis where those coincide. Across the picture runs the frame's second axis,
    // and its first points towards the viewer.
    KivVec3 up = frame[2];
    if (bounds.IsValid() && (bounds.GetCenter() - base).Length() > c_fSmallestZoom * 0.01f)
    {
        up = (bounds.GetCenter() - base).Normalized();
    }
    // Taking away the part that runs along `up` leaves a vector square to it. If the second axis
    // is nearly parallel to `up`, hardly anything remains to normalize, and the first axis takes
    // its place.
    KivVec3 across = frame[1] - up * Dot(frame[1], up);
    if (across.Length() < 1e-4f)
    {
        across = frame[0] - up * Dot(frame[0], up);
    }
    across = across.Normalized();
    // Vectors multiply from the left, so the transposed matrix turns a world offset into its
    // lengths along `across`, `up` and the line towards the viewer.
    const KivMatrix3 turn = KivMatrix3(across, up, Cross(across, up)).Transposed();
    const float diagonal = bounds.IsValid() ? bounds.GetSize().Length() : 0.0f;
    m_sCamera.m_fZoom = std::max(c_fFitMargin * diagonal, c_fSmallestZoom);
    // Centred on the base, so that the refit sees what hangs below it as well as above.
    m_sCamera.m_mOrientation = KivMatrix4::Translation(-base) * KivMatrix4(turn);
    // A diagonal of 8 gives a zoom of 10 and a lift of 5, which puts the base halfway up a view
    // that runs from 0 to 10.
    Lift(m_sCamera.m_fZoom / 2.0f);
    // Fitting has to render the subject, so it waits until UpdateCutout or RenderShot needs the
    // view.
    m_bRefitPending = true;
}

// Replaces the whole camera and cancels a pending fit, which would otherwise overwrite it at the
// next paint. To restore a stored camera for a new subject, call this after SetSubject, since that
// sets the camera too.
void COpenGLShotMaker::ApplyShotCamera(const SShotCamera& camera)
{
    m_sCamera = camera;
    m_bRefitPending = false;
    update();
}

// Renders the subject with the present camera, measures the pixels it covers and derives zoom and
// height from them. The direction of view is kept. If nothing is seen or the picture cannot be
// rendered, the camera stays as that attempt found it.
void COpenGLShotMaker::FitView()
{
    // Cleared before the outcome is known, so a fit that fails is not tried again with every
    // paint.
    m_bRefitPending = false;
    for (int attempt = 0; attempt < c_iFitAttempts; ++attempt)
    {
        const std::optional<SSubjectExtent> extent = MeasureSubject();
        if (!extent)
        {
            return;
        }
        // A subject that the view cuts off is first seen whole from further away.
        if (extent->m_bCutOff)
        {
            ZoomAboutCentre(2.0f);
            continue;
        }
        // Centred across on the line through the base, with its lowest pixel a margin above the
        // bottom edge, where the picture attaches to its parent.
        const float zoom = m_sCamera.m_fZoom;
        // The wider side counts twice because the base's line stays in the middle. At a zoom of 10
        // with left -0.2, right 0.3, bottom 0.4 and top 0.9, the width is 6 and the height 5, so
        // the new zoom is 6.3 and the margin 0.1575. The lift of 0.1575 - 4 brings the lowest
        // pixel from 4 down to 0.1575.
        const float width = 2.0f * std::max(-extent->m_fLeft, extent->m_fRight) * zoom;
        const float height = (extent->m_fTop - extent->m_fBottom) * zoom;
        const float fitted = std::max(c_fFitFrame * std::max(width, height), c_fSmallestZoom);
        const float margin = (c_fFitFrame - 1.0f) / 2.0f * fitted;
        Lift(margin - extent->m_fBottom * zoom);
        m_sCamera.m_fZoom = fitted;
        return;
    }
}

// Finds the box of pixels whose alpha is not 0, as fractions of the picture's side: across from
// -0.5 to 0.5 about the middle, and upwards from 0 at the bottom edge to 1. Row 0 is the bottom
// row, as the renderer delivers it.
std::optional<COpenGLShotMaker::SSubjectExtent> COpenGLShotMaker::MeasureSubject()
{
    KivImage image;
    std::string error;
    if (!RenderSquare(c_iFitSide, EShotBackground::Window, image, error))
    {
        return std::nullopt;
    }
    // The limits start out reversed, so that the first pixel seen replaces all four.
    SSubjectExtent extent{.m_fLeft = 0.5f, .m_fRight = -0.5f, .m_fBottom = 1.0f, .m_fTop = 0.0f};
    bool seen = false;
    constexpr int last = c_iFitSide - 1;
    for (int y = 0; y < c_iFitSide; ++y)
    {
        for (int x = 0; x < c_iFitSide; ++x)
        {
            if (image.GetPixel(x, y)[3] == 0)
            {
                continue;
            }
            seen = true;
            // A pixel on the border counts as cut off, since the subject may go on beyond it.
            extent.m_bCutOff |= x == 0 || x == last || y == 0 || y == last;
            extent.m_fLeft = std::min(extent.m_fLeft, static_cast<float>(x) / c_iFitSide - 0.5f);
            // The far edge of a pixel is where the next one starts: column 255 of 256 reaches 256
            // / 256 - 0.5 = 0.5.
            extent.m_fRight =
                std::max(extent.m_fRight, static_cast<float>(x + 1) / c_iFitSide - 0.5f);
            extent.m_fBottom = std::min(extent.m_fBottom, static_cast<float>(y) / c_iFitSide);
            extent.m_fTop = std::max(extent.m_fTop, static_cast<float>(y + 1) / c_iFitSide);
        }
    }
    if (!seen)
    {
        return std::nullopt;
    }
    return extent;
}

// Moves the subject up the picture by world units, or down if negative. The translation comes
// after the orientation, so it follows the picture's axes and not the world's.
void COpenGLShotMaker::Lift(float units)
{
    m_sCamera.m_mOrientation =
        m_sCamera.m_mOrientation * KivMatrix4::Translation(KivVec3(0.0f, units, 0.0f));
}

void COpenGLShotMaker::ZoomAboutCentre(float factor)
{
    // The view's bottom edge stays where the orientation puts it: the centre rises with it.
    Lift((factor - 1.0f) * m_sCamera.m_fZoom / 2.0f);
    m_sCamera.m_fZoom *= factor;
}

// Loads the camera into GL's matrix stacks and reads it back into the record, so both hold the
// same values. It needs a current context, and the viewport must be set beforehand because it is
// read back too.
void COpenGLShotMaker::FillViewRecord(SViewRecord& view, int side) const
{
    const float half = m_sCamera.m_fZoom / 2.0f;
    const float depth = c_fDepthRange * m_sCamera.m_fZoom;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -depth, depth);
    // The projection is centred while the orientation has its origin at the bottom edge, so
    // everything moves down by half a view: at a zoom of 10, height 0 goes to -5, the bottom of
    // the box.
    LoadMatrix(GL_MODELVIEW,
               m_sCamera.m_mOrientation * KivMatrix4::Translation(KivVec3(0.0f, -half, 0.0f)));

    glGetDoublev(GL_MODELVIEW_MATRIX, view.m_adModelview.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, view.m_matModelview.Data());
    view.m_matViewToWorld = view.m_matModelview;
    view.m_matViewToWorld.Invert();
    glGetFloatv(GL_PROJECTION_MATRIX, view.m_matProjection.Data());
    view.m_matProjection.m_bProjective = true;
    glGetDoublev(GL_PROJECTION_MATRIX, view.m_adProjection.data());
    view.m_adPickProjection = view.m_adProjection;
    glGetIntegerv(GL_VIEWPORT, view.m_aiViewport.data());
    view.m_uiWidth = static_cast<unsigned>(side);
    view.m_uiHeight = static_cast<unsigned>(side);
    // An orthographic camera stands far back along its line of sight.
    view.m_vecDirection = -view.m_matViewToWorld.GetRow(2);
    // Stepping back by `depth` turns the box's range of -depth to depth into distances from 0 to
    // twice the depth: at a zoom of 10, 0 to 200.
    view.m_vecPosition = view.m_matViewToWorld.GetTranslation() - view.m_vecDirection * depth;
    view.m_vecRight = view.m_matViewToWorld.GetRow(0);
    view.m_vecUp = view.m_matViewToWorld.GetRow(1);
    view.m_fNear = 0.0f;
    view.m_fFar = 2.0f * depth;
    view.m_bOrthographic = true;
    view.m_bAutoClipPlanes = false;
    view.m_fUnitsPerPixel = m_sCamera.m_fZoom / static_cast<float>(std::max(side, 1));
    view.m_bActive = true;
    view.m_eIconMode = EIconMode::None;
}

// Draws the model into the framebuffer that is bound, in the square that `region` describes. A
// context must be current. With `transparent`, the background keeps the colour of `backdrop` but
// gets an alpha of 0, by which the callers tell it from the subject.
void COpenGLShotMaker::DrawView(const SWindowRegion& region, bool transparent,
                                EShotBackground backdrop)
{
    const int side = region.m_iWidth;
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    InitializeGlEntryPoints();
    CTreeModel& model = *m_pTreeModel;
    KivDisplaySystem::SetWindowRegion(
        {.m_iWidth = side, .m_iHeight = side, .m_iFullWidth = side, .m_iFullHeight = side});

    // Transparent pixels need alpha tests: a picture without multisampling has no coverage.
    SDrawState& draw = model.GetDrawState();
    // The draw state belongs to the model and outlives this call, so its style is put back at the
    // end.
    const ETransparencyStyle transparency = draw.m_eTransparencyStyle;
    draw.m_eTransparencyStyle = ETransparencyStyle::AlphaTest;

    SViewRecord view;
    KivDisplaySystem::SetViewport(0, 0, side, side);
    FillViewRecord(view, side);
    model.UpdateFrame(view);
    model.UpdateWindUniforms(true);
    model.PrepareLightForDraw();

    // The updates above ran for a bare square; only the drawing uses the caller's region. The
    // record is therefore filled a second time below, with the viewport and matrices of the actual
    // draw.
    KivDisplaySystem::SetWindowRegion(region);
    KivDisplaySystem::SetViewport(0, 0, side, side);
    std::array<float, 4> background = m_pTreeWindow != nullptr
                                          ? m_pTreeWindow->GetBackgroundColor()
                                          : std::array<float, 4>{0.5f, 0.5f, 0.5f, 1.0f};
    if (backdrop == EShotBackground::Black)
    {
        background = {};
    }
    else if (backdrop == EShotBackground::FlatNormal)
    {
        // In a normal map this colour stands for (0, 0, 1), a surface that faces the viewer.
        background = {0.5f, 0.5f, 1.0f, 1.0f};
    }
    glClearColor(background[0], background[1], background[2], transparent ? 0.0f : 1.0f);
    // glClear heeds the scissor box but not the viewport. Without the test it would also wipe the
    // border that paintGL leaves around the square.
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_ALPHA_TEST);
    // Fragments with an alpha of 0.333 or less are dropped, so those pixels keep what is behind
    // them.
    glAlphaFunc(GL_GREATER, 0.333f);
    glEnable(GL_TEXTURE_2D);
    FillViewRecord(view, side);
    model.Draw(c_iFullDetail, false, view);
    glUseProgram(0);

    draw.m_eTransparencyStyle = transparency;
}

// Renders the current view into a square picture with a transparent background. It makes a context
// current by itself, so it can be called outside paintGL, but it leaves the framebuffer binding
// changed.
bool COpenGLShotMaker::RenderSquare(int side, EShotBackground backdrop, KivImage& image,
                                    std::string& error)
{
    COffscreenRenderer renderer;
    if (!renderer.Begin(this, side, side, 0))
    {
        error = renderer.m_strError;
        return false;
    }
    DrawView({.m_iWidth = side, .m_iHeight = side, .m_iFullWidth = side, .m_iFullHeight = side},
             true, backdrop);
    if (!renderer.End(image))
    {
        error = "The shot cannot be read back from the graphics card.";
        return false;
    }
    return true;
}

void COpenGLShotMaker::UpdateCutout()
{
    // The fit comes first even when no cutout is shown, because the paint that follows uses the
    // same camera.
    if (m_bRefitPending)
    {
        FitView();
    }
    KivImage image;
    std::string error;
    if (!m_bShowCutout || !RenderSquare(c_iCutoutSide, EShotBackground::Window, image, error))
    {
        // An empty cutout keeps the outline of an earlier view from being drawn over this one.
        m_cCutout = {};
        return;
    }
    m_cCutout.Compute(image, m_sCutoutSettings);
}

// Renders one pass at the shot's resolution and writes it to `path`. The specular pass writes no
// file: its picture is kept until the mask pass merges it with the silhouette, so Specular must
// run before Mask.
bool COpenGLShotMaker::RenderShot(const std::string& path, EShotPass pass)
{
    if (m_pTreeModel == nullptr)
    {
        return false;
    }
    if (m_bRefitPending)
    {
        FitView();
    }
    CTreeModel& model = *m_pTreeModel;
    CAssets& assets = model.GetAssets();
    const ERenderMode mode = model.GetRenderMode();
    // Kept apart from the mode because it is written back after SetRenderMode below, in case that
    // call records a previous mode of its own.
    const ERenderMode previous = model.GetDrawState().m_ePreviousRenderMode;
    // The mask is the subject's silhouette: unlit colours, which are dark only where it is.
    if (pass == EShotPass::Normal || pass == EShotPass::Mask)
    {
        model.SetRenderMode(pass == EShotPass::Normal ? ERenderMode::NormalMap
                                                      : ERenderMode::Unlit);
    }
    assets.m_bSpecularCapture = pass == EShotPass::Specular;

    KivImage image;
    std::string error;
    const EShotBackground backdrop = pass == EShotPass::Normal  ? EShotBackground::FlatNormal
                                     : pass == EShotPass::Color ? EShotBackground::Window
                                                                : EShotBackground::Black;
    // The result is only noted here, so that the model's render state is restored before either
    // return.
    const bool rendered = RenderSquare(m_iResolution, backdrop, image, error);

    assets.m_bSpecularCapture = false;
    if (model.GetRenderMode() != mode)
    {
        model.SetRenderMode(mode);
        model.GetDrawState().m_ePreviousRenderMode = previous;
    }
    if (!rendered)
    {
        KivPrintf("<error>The shot '%s' cannot be rendered: %s\n", path.c_str(), error.c_str());
        return false;
    }

    bool withAlpha = true;
    switch (pass)
    {
    case EShotPass::Color:
        break;
    case EShotPass::Normal:
        ScaleNormalIntensity(image, m_fNormalIntensity);
        withAlpha = false;
        break;
    case EShotPass::Specular:
        m_cKeptSpecular = std::move(image);
        return true;
    case EShotPass::Mask:
    {
        // The kept picture is used up here, so every mask needs a specular pass of its own before
        // it.
        KivImage specular = std::move(m_cKeptSpecular);
        if (!CombineShotMask(specular, image))
        {
            KivPrintf("<error>The specular shot for '%s' was not rendered first.\n", path.c_str());
            return false;
        }
        image = std::move(specular);
        break;
    }
    }
    KivAtomicFile file(path);
    file.Write(EncodeTargaImage(image, withAlpha));
    if (!file.Commit())
    {
        KivPrintf("<error>The shot '%s' cannot be written: %s\n", path.c_str(),
                  file.GetError().c_str());
        return false;
    }
    return true;
}

void COpenGLShotMaker::paintGL()
{
    if (m_bCapture || m_pTreeModel == nullptr)
    {
        return;
    }
    // The cutout of this very view, before the view is shown and its shot stored.
    UpdateCutout();
    // UpdateCutout may have drawn offscreen and left another framebuffer bound, so the widget's
    // own is bound again before anything is shown.
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());

    const double ratio = devicePixelRatioF();
    const int width = static_cast<int>(this->width() * ratio);
    const int height = static_cast<int>(this->height() * ratio);
    // In device pixels, a widget of 600 x 400 gives a side of 400 and an origin of (100, 0).
    const int side = std::min(width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The view is the shot's square, in the middle of the widget.
    const SWindowRegion region{.m_iOriginX = (width - side) / 2,
                               .m_iOriginY = (height - side) / 2,
                               .m_iWidth = side,
                               .m_iHeight = side,
                               .m_iFullWidth = width,
                               .m_iFullHeight = height};
    DrawView(region, false, EShotBackground::Window);
    KivDisplaySystem::SetViewport(0, 0, side, side);
    DrawOverlay();
    glDisable(GL_SCISSOR_TEST);

    // Reached only after a full paint, so the listener hears of the view with its fit and cutout
    // up to date.
    if (m_pListener != nullptr)
    {
        m_pListener->StoreCurrentShot();
    }
}

// Draws over the square in coordinates from -1 to 1 on both axes, and the cutout's points are used
// in them unchanged. Fixed-function state that the model's drawing needs is switched off first so
// that the colours come out plain.
void COpenGLShotMaker::DrawOverlay() const
{
    glUseProgram(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);

    if (m_bShowCutout)
    {
        const SCutoutOutline& outline = m_cCutout.GetOutline();
        GlColor(c_vCutoutColor);
        // Line mode shows the edges of each triangle instead of covering the subject.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBegin(GL_TRIANGLES);
        for (int index : outline.m_vTriangles)
        {
            if (index >= 0 && index < static_cast<int>(outline.m_vPoints.size()))
            {
                GlVertex(outline.m_vPoints[static_cast<size_t>(index)]);
            }
        }
        glEnd();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

    // Where the picture attaches to its parent.
    glPointSize(7.0f);
    glColor4f(1.0f, 0.3f, 0.1f, 1.0f);
    glBegin(GL_POINTS);
    // Slightly above the edge so that the point is not clipped: in a square of 400 pixels it lies
    // 4 above the bottom, and half its size is 3.5.
    glVertex2f(0.0f, -0.98f);
    glEnd();
    glPointSize(1.0f);
    glEnable(GL_DEPTH_TEST);
}

// Positive steps show more of the world: one step takes a zoom of 10 to 11. The orientation is
// untouched, so the bottom edge stays put, unlike in ZoomAboutCentre.
void COpenGLShotMaker::Zoom(float steps)
{
    m_sCamera.m_fZoom =
        std::max(m_sCamera.m_fZoom * std::pow(c_fZoomPerStep, steps), c_fSmallestZoom);
    update();
}

void COpenGLShotMaker::mousePressEvent(QMouseEvent* event)
{
    m_cLastMouse = event->position().toPoint();
    event->accept();
}

void COpenGLShotMaker::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void COpenGLShotMaker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QPoint delta = position - m_cLastMouse;
    // Updated before any button is looked at, so that movement without a button does not add up to
    // a jump later.
    m_cLastMouse = position;
    const Qt::MouseButtons buttons = event->buttons();
    KivMatrix4& orientation = m_sCamera.m_mOrientation;
    const float side = static_cast<float>(std::max(std::min(width(), height()), 1));
    // Both buttons together must be tested first, or the left button's turn would take the drag.
    // 20 pixels downwards make one zoom step.
    if (buttons.testFlag(Qt::LeftButton) && buttons.testFlag(Qt::MiddleButton))
    {
        Zoom(static_cast<float>(delta.y()) * 0.05f);
        return;
    }
    if (buttons.testFlag(Qt::LeftButton))
    {
        // Turns about the base point, which the orientation brings to the origin.
        KivMatrix4 turn;
        // The turn is multiplied on after the orientation, so it runs about the picture's axes
        // however the subject already stands.
        turn.Rotate(c_vecUnitY, static_cast<float>(delta.x()) * c_fDegreesPerPixel);
        turn.Rotate(c_vecUnitX, static_cast<float>(delta.y()) * c_fDegreesPerPixel);
        orientation = orientation * turn;
    }
    else if (buttons.testFlag(Qt::MiddleButton))
    {
        // World units per widget pixel, which makes the subject follow the mouse: at a zoom of 10
        // and a side of 400, 40 pixels move it by 1. Qt counts y downwards, hence the minus below.
        const float units = m_sCamera.m_fZoom / side;
        orientation = orientation * KivMatrix4::Translation(
                                        KivVec3(static_cast<float>(delta.x()) * units,
                                                -static_cast<float>(delta.y()) * units, 0.0f));
    }
    else if (buttons.testFlag(Qt::RightButton))
    {
        KivMatrix4 tilt;
        tilt.Rotate(c_vecUnitZ, static_cast<float>(delta.x()) * c_fDegreesPerPixel);
        orientation = orientation * tilt;
    }
    else
    {
        return;
    }
    event->accept();
    update();
}

void COpenGLShotMaker::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        FitView();
        update();
    }
    event->accept();
}

void COpenGLShotMaker::wheelEvent(QWheelEvent* event)
{
    // Turning the wheel forward gives a positive angle and so negative steps, which bring the
    // subject closer. Fine wheels work as well: an angle of 30 is a quarter step.
    Zoom(-static_cast<float>(event->angleDelta().y()) / c_iWheelStep);
    event->accept();
}
