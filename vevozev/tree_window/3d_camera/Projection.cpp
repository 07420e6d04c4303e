/*
 * Supplies the base behaviour that viewport views build on, and creates a view of the wanted type.
 * A left press records its position and resets the click state, moves latch a drag, and the
 * release turns an undragged click into a pending pick. For drawing, GL's matrices must be loaded
 * before CaptureMatrices reads them back into the view record and derives the camera axes and
 * pixel scale. For picking, LoadPickRegion comes first, then the view's own projection is
 * multiplied on top, and StorePickProjection saves the product.
 */
#include "tree_window/3d_camera/Projection.h"

#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "gl/KivGrid.h"
#include "gl/KivTextureText.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_camera/Camera.h"
#include "tree_window/3d_camera/FbxCamera.h"
#include "tree_window/3d_camera/OrthoProjection.h"
#include "tree_window/3d_camera/Perspective.h"
#include "xml/KivXMLInterface.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace
{

/// The side of the square around the mouse that a pick looks at, in pixels.
constexpr double c_dPickRegion = 6.0;

constexpr float c_fLabelSize = 14.0f;
constexpr float c_fLabelInset = 4.0f; ///< From the viewport's left edge, in pixels.
constexpr KivVec4 c_vecActiveLabel{1.0f, 1.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecInactiveLabel{0.2f, 0.2f, 0.2f, 1.0f};

// One value for the whole program, zero until SetLetterboxOffset is called; it is not kept per
// view.
std::array<int, 2> g_aiLetterboxOffset{};

/// The names of the extents' keys, minimum x, y, z, then maximum.
constexpr std::array<const char*, 6> c_apExtentKeys = {
    "m_boxExtents_m_vecMin_0", "m_boxExtents_m_vecMin_1", "m_boxExtents_m_vecMin_2",
    "m_boxExtents_m_vecMax_0", "m_boxExtents_m_vecMax_1", "m_boxExtents_m_vecMax_2"};

} // namespace

// Tests the range before the cast, which relies on the enumerators running without gaps from
// Perspective to FbxCamera. So 5 gives FbxCamera, while -1 and 6 give nothing.
std::optional<EProjectionType> ProjectionTypeFromInt(int value)
{
    if (value < static_cast<int>(EProjectionType::Perspective) ||
        value > static_cast<int>(EProjectionType::FbxCamera))
    {
        return std::nullopt;
    }
    return static_cast<EProjectionType>(value);
}

std::unique_ptr<CProjection> CreateProjection(EProjectionType type, KivGrid& grid,
                                              SViewRecord& view)
{
    switch (type)
    {
    case EProjectionType::Perspective:
        return std::make_unique<CPerspective>(grid, view);
    case EProjectionType::XYPlane:
        return std::make_unique<CXYPlane>(grid, view);
    case EProjectionType::XZPlane:
        return std::make_unique<CXZPlane>(grid, view);
    case EProjectionType::YZPlane:
        return std::make_unique<CYZPlane>(grid, view);
    case EProjectionType::SceneCamera:
        return std::make_unique<CCamera>(nullptr, grid, view);
    case EProjectionType::FbxCamera:
        return std::make_unique<CFbxCamera>(grid, view);
    }
    // Reached only by a value outside the enumerators, so the caller gets a usable view and never
    // a null pointer.
    return std::make_unique<CPerspective>(grid, view);
}

CProjection::CProjection(KivGrid& grid, SViewRecord& view) : m_rGrid(grid), m_rView(view) {}

void CProjection::SetLetterboxOffset(int x, int y)
{
    g_aiLetterboxOffset = {x, y};
}

std::array<int, 2> CProjection::GetLetterboxOffset()
{
    return g_aiLetterboxOffset;
}

void CProjection::SetSize(unsigned width, unsigned height)
{
    m_uiWidth = width;
    m_uiHeight = height;
    // A height of zero, as in a collapsed window, would divide by zero, so the ratio falls back to
    // 1. A size of 800 by 400 gives 2.
    m_fAspectRatio = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

bool CProjection::HasMovedBeyondThreshold() const
{
    // Each axis is tested on its own and the limit itself still counts as a click: 3 pixels across
    // and 3 up is no drag, 4 across is one.
    return std::abs(m_aiMouse[0] - m_aiPress[0]) > c_iClickTolerance ||
           std::abs(m_aiMouse[1] - m_aiPress[1]) > c_iClickTolerance;
}

// Mouse input

bool CProjection::OnLeftPress(int x, int y, const KivMouseState& /*mouse*/, bool /*interactive*/,
                              bool spaceNavigation)
{
    m_bDragBoxReady = false;
    m_bDragged = false;
    m_bPickPending = false;
    m_rGrid.SetMousePosition(x, y);
    // Press and mouse position start out equal, so the distance that HasMovedBeyondThreshold
    // measures begins at zero.
    m_aiPress = m_aiMouse = {x, y};
    m_bLeftDown = true;

    // While the drawing key is held a press picks at once; the release decides again.
    if (spaceNavigation && !m_bMiddleDown)
    {
        m_bPickPending = true;
    }
    return false;
}

bool CProjection::OnLeftRelease(int /*x*/, int /*y*/, const KivMouseState& /*mouse*/,
                                bool /*interactive*/)
{
    // A left click picks only if the pointer never left the tolerance since the press and the
    // middle button is up. This overwrites whatever the press decided.
    m_bPickPending = !(m_bDragged || m_bMiddleDown);
    m_bLeftDown = false;
    return m_bMiddleDown;
}

bool CProjection::OnMiddlePress(int x, int y, const KivMouseState& /*mouse*/, bool /*interactive*/)
{
    m_bDragBoxReady = false;
    m_bPickPending = false;
    m_rGrid.SetMousePosition(x, y);
    // The press position is shared by both buttons, so from here the drag distance counts from the
    // middle press. The drag flag is left alone, and a left drag already under way stays a drag.
    m_aiPress = m_aiMouse = {x, y};
    m_bMiddleDown = true;
    return false;
}

bool CProjection::OnMiddleRelease(int /*x*/, int /*y*/, const KivMouseState& /*mouse*/,
                                  bool /*interactive*/)
{
    m_bDragBoxReady = false;
    m_bPickPending = false;
    m_bMiddleDown = false;
    // The left button may still be down after the middle one is released, and then the view still
    // counts as being handled.
    return m_bLeftDown;
}

bool CProjection::OnMouseMove(int x, int y, int /*dx*/, int /*dy*/, const KivMouseState& /*mouse*/,
                              bool /*interactive*/, bool& /*reseat*/)
{
    m_bPickPending = false;
    m_aiMouse = {x, y};
    // Once set, the flag stays until the next left press. Dragging 10 pixels away and back again
    // therefore does not end as a click.
    m_bDragged = m_bDragged || HasMovedBeyondThreshold();
    return false;
}

bool CProjection::OnWheel(int /*x*/, int /*y*/, int /*delta*/, const KivMouseState& /*mouse*/,
                          bool /*interactive*/)
{
    m_bPickPending = false;
    return false;
}

// Drawing

void CProjection::CaptureMatrices(bool picking)
{
    // Everything below is read from GL's current state, so the caller must have loaded the
    // model-view and projection matrices and the viewport already.
    SViewRecord& view = m_rView;

    glGetDoublev(GL_MODELVIEW_MATRIX, view.m_adModelview.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, view.m_matModelview.Data());
    // The model-view matrix takes world to view, so its inverse holds the camera's placement in
    // the world. The copy is inverted in place, which leaves the record's model-view matrix
    // intact.
    view.m_matViewToWorld = view.m_matModelview;
    view.m_matViewToWorld.Invert();

    glGetFloatv(GL_PROJECTION_MATRIX, view.m_matProjection.Data());
    view.m_matProjection.m_bProjective = true;
    glGetDoublev(GL_PROJECTION_MATRIX, view.m_adProjection.data());
    // During a pick the record's pick projection is left as it is, so a matrix stored by
    // StorePickProjection is not overwritten.
    if (!picking)
    {
        view.m_adPickProjection = view.m_adProjection;
    }

    glGetIntegerv(GL_VIEWPORT, view.m_aiViewport.data());
    view.m_uiWidth = m_uiWidth;
    view.m_uiHeight = m_uiHeight;

    // The rows of the inverse are the camera's axes in world space. A GL camera looks down its
    // negative Z axis, hence the minus sign for the direction.
    view.m_vecPosition = view.m_matViewToWorld.GetTranslation();
    view.m_vecRight = view.m_matViewToWorld.GetRow(0);
    view.m_vecUp = view.m_matViewToWorld.GetRow(1);
    view.m_vecDirection = -view.m_matViewToWorld.GetRow(2);

    // How far one unit along the camera's right axis reaches on screen, at the origin.
    std::array<double, 3> origin{};
    std::array<double, 3> tip{};
    const bool projected =
        gluProject(0.0, 0.0, 0.0, view.m_adModelview.data(), view.m_adProjection.data(),
                   view.m_aiViewport.data(), &origin[0], &origin[1], &origin[2]) == GL_TRUE &&
        gluProject(view.m_vecRight.x, view.m_vecRight.y, view.m_vecRight.z,
                   view.m_adModelview.data(), view.m_adProjection.data(), view.m_aiViewport.data(),
                   &tip[0], &tip[1], &tip[2]) == GL_TRUE;
    const double pixels = std::hypot(tip[0] - origin[0], tip[1] - origin[1]);
    // If either point cannot be projected, or both land on the same pixel position, the value of
    // an earlier call is kept instead of a division by zero. A unit that covers 50 pixels gives
    // 0.02 units per pixel.
    if (projected && pixels > 0.0 && std::isfinite(pixels))
    {
        view.m_fUnitsPerPixel = static_cast<float>(1.0 / pixels);
    }
}

void CProjection::LoadPickRegion(const std::array<int, 2>& offset)
{
    glGetIntegerv(GL_VIEWPORT, m_rView.m_aiViewport.data());
    const auto& viewport = m_rView.m_aiViewport;
    glMatrixMode(GL_PROJECTION);
    // gluPickMatrix multiplies onto the current matrix, so the stack must start from the identity.
    // The projection stack is still the current one on return, ready for the caller's own
    // projection.
    glLoadIdentity();
    // The mouse position is relative to the viewport while GLU expects window coordinates, so the
    // viewport's corner is added. With a corner at 100, the mouse at 20 and an offset of 10, the
    // region is centred on 110.
    gluPickMatrix(m_aiMouse[0] + viewport[0] - offset[0], viewport[1] + m_aiMouse[1] - offset[1],
                  c_dPickRegion, c_dPickRegion, m_rView.m_aiViewport.data());
}

void CProjection::StorePickProjection()
{
    glGetDoublev(GL_PROJECTION_MATRIX, m_rView.m_adPickProjection.data());
}

void CProjection::DrawOverlay(bool active, bool showLabel)
{
    // A letterboxed view is smaller than the viewport that the label is drawn into; mapped onto
    // the view's own size, the label would be stretched across the bands.
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const int height = viewport[3];
    if (showLabel && !KivSysApp::Get().IsRenderingScreenshot())
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0.0, viewport[2], 0.0, height);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        // Only the attributes named here come back at the end of the block. The two matrices
        // loaded above stay as they are.
        const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT |
                                     GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glLineWidth(1.0f);
        // The attribute guard does not cover the current shader program, so it is switched off by
        // hand; the function pointer is null where the GL driver offers no shaders.
        if (glUseProgram != nullptr)
        {
            glUseProgram(0);
        }

        const std::string name = GetName();
        KivTextureText label;
        label.SetSize(c_fLabelSize);
        label.SetAlignment(KivTextAlignment::TopLeft);
        label.SetKeepTransform(false);
        GlColor(active ? c_vecActiveLabel : c_vecInactiveLabel);
        // Stays zero while the text system is not ready, in which case the label width becomes
        // just the inset of 4 pixels.
        float textWidth = 0.0f;
        if (KivTextureText::IsInitialized())
        {
            KivTextureText::Begin();
            const KivGlMatrixGuard matrix;
            glTranslatef(c_fLabelInset, static_cast<float>(height) - 2.0f, 0.0f);
            label.Draw(name);
            textWidth = label.GetWidth(name);
        }
        m_iLabelWidth = static_cast<int>(textWidth + c_fLabelInset);
    }
    std::ranges::copy(viewport, m_rView.m_aiOverlayViewport.begin());
}

void CProjection::DrawGroundGrid() const
{
    const KivGlAttribGuard state(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);

    // The grid is a square around the origin, not around the centre of the extents, and half its
    // side is the measure used here. Without valid extents it falls back to 0.5.
    float half = m_boxExtents.IsValid() ? 0.5f * m_boxExtents.GetLongestSide() : 0.5f;
    const float step =
        static_cast<float>(m_rGrid.GetSpacing()) * m_rGrid.GetTranslationSnap().m_fStep;
    // A step of zero cannot be divided by, so the size then stays unrounded. Otherwise it grows to
    // the next multiple above: a half side of 5 with a step of 2 gives 3.5, cut to 3, and so 6.
    if (step != 0.0f)
    {
        // Always at least one step beyond the scene.
        half = step * std::trunc(half / step + 1.0f);
    }
    m_rGrid.SetView({-half, -half, half, half});
    m_rGrid.DrawInCurrentProjection();
}

// Documents

void CProjection::WriteXml(KivXMLInterface& xml)
{
    // The order must match that of the key names, because the loop pairs them by index.
    const std::array<float, 6> extents = {m_boxExtents.m_vecMin.x, m_boxExtents.m_vecMin.y,
                                          m_boxExtents.m_vecMin.z, m_boxExtents.m_vecMax.x,
                                          m_boxExtents.m_vecMax.y, m_boxExtents.m_vecMax.z};
    for (size_t key = 0; key < extents.size(); ++key)
    {
        xml.WriteFloat(c_apExtentKeys[key], extents[key]);
    }
    xml.WriteInt("m_uiWidth", static_cast<int>(m_uiWidth));
    xml.WriteInt("m_uiHeight", static_cast<int>(m_uiHeight));
    xml.WriteFloat("m_fAspectRatio", m_fAspectRatio);
    xml.WriteBool("m_bShowBackground", m_bShowBackground);
}

bool CProjection::ReadXml(KivXMLInterface& xml)
{
    std::array<float, 6> extents{};
    for (size_t key = 0; key < extents.size(); ++key)
    {
        // Missing keys produce a minimum above the maximum, an inverted box, instead of a box at
        // the origin that would look like real extents.
        extents[key] = xml.ReadFloat(c_apExtentKeys[key], key < 3 ? FLT_MAX : -FLT_MAX);
    }
    // Goes through the virtual setter, so a view that overrides it also learns of the extents that
    // were read.
    SetExtents({{extents[0], extents[1], extents[2]}, {extents[3], extents[4], extents[5]}});

    // A size from the file only stands until the next frame tells the real one.
    m_uiWidth = static_cast<unsigned>(std::max(xml.ReadInt("m_uiWidth", 0), 0));
    // A negative number is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // unsigned size.
    m_uiHeight = static_cast<unsigned>(std::max(xml.ReadInt("m_uiHeight", 0), 0));
    const float aspect = xml.ReadFloat("m_fAspectRatio", 1.0f);
    // Zero, negative, infinite and NaN ratios from a document all become 1, so later code can
    // divide by the ratio.
    m_fAspectRatio = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
    m_bShowBackground = xml.ReadBool("m_bShowBackground", true);
    return true;
}
