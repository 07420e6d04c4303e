/*
 * Draws the grid, its two axes and the drag box with fixed-pipeline OpenGL. `Draw` sets up its own
 * flat projection, while `DrawInCurrentProjection` keeps the matrices of its caller; both then go
 * through `DrawAxes` and `DrawPattern`. The pattern is built by turning the view and the spacing
 * into two lists of coordinates, which the line, point and cross helpers walk. A guard covers the
 * attributes changed on the way, but the matrices that `Draw` and `DrawDragBox` load stay loaded
 * afterwards.
 */
#include "gl/KivGrid.h"

#include "gl/GlGuards.h"

namespace
{

// Covers what is changed below: blend function, current colour, enable flags, line width and
// stipple, point size. A new kind of state change needs its group added here.
constexpr GLbitfield c_uiGridState =
    GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT;

constexpr float c_fClosestLinePixels = 4.0f;

/// Beyond these a grid is a solid patch that takes seconds to draw.
constexpr double c_dMaxLinesPerAxis = 10'000.0;
constexpr size_t c_uiMaxMarks = 1'000'000;

/// The multiples of `step` in a range; none when they are too many. A positive lower end is left
/// out.
std::vector<float> GridCoordinates(double low, double high, double step)
{
    // A range from -2.5 to 5 with step 1 starts at -2 and has 5 + 2 + 1 = 8 lines. A range from 2
    // to 5 starts at 3 and has 3 lines. The step must be above 0, which `DrawPattern` checks.
    const double first = low <= 0.0 ? std::ceil(low / step) : std::floor(low / step) + 1.0;
    const double count = std::floor(high / step) - first + 1.0;

    std::vector<float> coordinates;
    // The limit is tested in the loop condition, so too large a count, or one that is not a
    // number, gives an empty list. Multiplying each time keeps rounding errors from adding up.
    for (int line = 0; line < count && count <= c_dMaxLinesPerAxis; ++line)
    {
        coordinates.push_back(static_cast<float>((first + line) * step));
    }
    return coordinates;
}

void EmitLine(float x0, float y0, float x1, float y1)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
}

void DrawLines(const KivRect& view, const std::vector<float>& xs, const std::vector<float>& ys)
{
    // State such as colour and width has to be set before the primitive begins, as GL rejects
    // those calls for width and point size inside it.
    const KivGlPrimitiveGuard lines(GL_LINES);
    for (const float x : xs)
    {
        EmitLine(x, view.y1, x, view.y0);
    }
    for (const float y : ys)
    {
        EmitLine(view.x1, y, view.x0, y);
    }
}

void DrawPoints(const std::vector<float>& xs, const std::vector<float>& ys)
{
    glPointSize(3.0f);
    const KivGlPrimitiveGuard points(GL_POINTS);
    for (const float x : xs)
    {
        for (const float y : ys)
        {
            glVertex2f(x, y);
        }
    }
}

void DrawCrosses(const std::vector<float>& xs, const std::vector<float>& ys, float arm)
{
    const KivGlPrimitiveGuard lines(GL_LINES);
    for (const float x : xs)
    {
        for (const float y : ys)
        {
            EmitLine(x - arm, y, x + arm, y);
            EmitLine(x, y - arm, x, y + arm);
        }
    }
}

void DrawOutline(const KivRect& rect, const KivVec4& color, float width)
{
    GlColor(color);
    glLineWidth(width);
    const KivGlPrimitiveGuard loop(GL_LINE_LOOP);
    // The second edge runs backwards so that the four corners follow each other around the loop.
    EmitLine(rect.x0, rect.y0, rect.x1, rect.y0);
    EmitLine(rect.x1, rect.y1, rect.x0, rect.y1);
}

void LoadFlatProjection(const KivRect& view, float nearClip, float farClip)
{
    // A flat scene has no depth, but a projection must have some.
    const float padding = nearClip == farClip ? 1.0f : 0.0f;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // `glOrtho` rejects bounds that coincide, so a view without area keeps the identity matrix.
    if (view.HasArea())
    {
        glOrtho(view.x0, view.x1, view.y0, view.y1, nearClip - padding, farClip + padding);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void UsePlainBlendedColor()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

void KivGrid::Draw() const
{
    // Loaded even when rendering is off, so the projection is there for whatever is drawn next.
    LoadFlatProjection(m_cView, m_fNearClip, m_fFarClip);
    if (!m_bEnableRendering)
    {
        return;
    }

    const KivGlAttribGuard state(c_uiGridState);
    UsePlainBlendedColor();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);

    DrawAxes(m_cView.y0 <= 0.0f && m_cView.y1 >= 0.0f, m_cView.x0 <= 0.0f && m_cView.x1 >= 0.0f);
    // The pattern appears only while neighbouring lines are more than 4 pixels apart: at a spacing
    // of 16, below 4 units per pixel.
    if (GetUnitsPerPixel() < m_fGridDensity / c_fClosestLinePixels)
    {
        DrawPattern();
    }
}

void KivGrid::DrawInCurrentProjection() const
{
    if (!m_bEnableRendering)
    {
        return;
    }

    const KivGlAttribGuard state(c_uiGridState);
    UsePlainBlendedColor();
    glDisable(GL_FOG);

    // Both axes appear or vanish together here, whereas `Draw` decides on each separately. Depth
    // testing also stays as the caller set it.
    const bool showsOrigin = m_cView.Contains({});
    DrawAxes(showsOrigin, showsOrigin);
    DrawPattern();
}

void KivGrid::DrawAxes(bool drawX, bool drawY) const
{
    GlColor(m_vecGridColor);
    glLineWidth(3.0f);
    const KivGlPrimitiveGuard lines(GL_LINES);
    if (drawX)
    {
        EmitLine(m_cView.x0, 0.0f, m_cView.x1, 0.0f);
    }
    if (drawY)
    {
        EmitLine(0.0f, m_cView.y0, 0.0f, m_cView.y1);
    }
}

void KivGrid::DrawPattern() const
{
    // Written as a negation so that a spacing that is not a number is refused too.
    if (!(m_fGridDensity > 0.0f))
    {
        return;
    }
    const std::vector<float> xs = GridCoordinates(m_cView.x0, m_cView.x1, m_fGridDensity);
    const std::vector<float> ys = GridCoordinates(m_cView.y0, m_cView.y1, m_fGridDensity);
    // Marks cost the product of both counts, up to 10,000 × 10,000, while lines cost only their
    // sum.
    const bool hasRoomForMarks = xs.size() * ys.size() <= c_uiMaxMarks;

    GlColor(m_vecGridColor);
    glLineWidth(1.0f);
    if (m_eGridType == EType::Lines)
    {
        DrawLines(m_cView, xs, ys);
    }
    else if (m_eGridType == EType::Points && hasRoomForMarks)
    {
        DrawPoints(xs, ys);
    }
    else if (m_eGridType == EType::Crosses && hasRoomForMarks)
    {
        DrawCrosses(xs, ys, m_fGridDensity * 0.1f);
    }
}

void KivGrid::DrawDragBox() const
{
    if (m_eDragMode == EDragMode::None)
    {
        return;
    }
    LoadFlatProjection({0.0f, 0.0f, GetMapSize().x, GetMapSize().y}, -1.0f, 1.0f);

    const KivGlAttribGuard state(c_uiGridState);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    if (m_eDragMode == EDragMode::Zoom)
    {
        DrawOutline(m_cBand, {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
        return;
    }

    DrawOutline(m_cBand, {0.0f, 0.0f, 0.0f, 0.5f}, 2.0f);
    if (m_bDashReversedBox && (m_cBand.x1 < m_cBand.x0 || m_cBand.y1 > m_cBand.y0))
    {
        // Switched on after the dark outline, so the yellow dashes lie on an unbroken line.
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xFF00);
    }
    DrawOutline(m_cBand, {1.0f, 1.0f, 0.0f, 1.0f}, 1.0f);
}
