/*
 * Keeps the visible rectangle of a plane and changes it on panning, zooming and framing. Those
 * steps go through SetViewLimited, which turns down unusable rectangles, enlarges those below the
 * threshold and then restores the map's shape. Zoom steps to a target also note where they came
 * from and went, and m_vHistory stacks the views that ZoomBack returns to. The band of a drag
 * stays in pixels until EndDrag converts it, so the result depends on the map size and view of
 * that moment.
 */
#include "gl/KivGrid.h"

#include <utility>

namespace
{

constexpr float c_fFrameMarginPixels = 10.0f;
constexpr float c_fNarrowestZoomBand = 10.0f;

// Dividing by a map size of 0 yields infinite or NaN sides; the finiteness tests catch these, so
// navigation can compute first and check afterwards.
bool IsUsableView(const KivRect& rect)
{
    return rect.HasArea() && std::isfinite(rect.GetWidth()) && std::isfinite(rect.GetHeight());
}

void ReplaceIfUsable(KivRect& rect, const KivRect& replacement)
{
    if (IsUsableView(replacement))
    {
        rect = replacement;
    }
}

KivRect WithWidth(const KivRect& rect, float width)
{
    const float center = rect.GetCenter().x;
    return {center - width * 0.5f, rect.y0, center + width * 0.5f, rect.y1};
}

KivRect WithHeight(const KivRect& rect, float height)
{
    const float center = rect.GetCenter().y;
    return {rect.x0, center - height * 0.5f, rect.x1, center + height * 0.5f};
}

/// What to add on either side to take a size safely above the threshold.
float MarginToReach(float size, float threshold)
{
    // A size of 0.5 under a threshold of 1 gets 0.25 + 0.001 on either side and ends at 1.002; the
    // surplus absorbs rounding.
    return size < threshold ? (threshold - size) * 0.5f + threshold * 0.001f : 0.0f;
}

KivVector2 ToPoint(int x, int y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace

void KivGrid::SetMapSize(int width, int height)
{
    m_iMapWidth = width;
    m_iMapHeight = height;
}

KivVector2 KivGrid::GetMapSize() const
{
    return ToPoint(m_iMapWidth, m_iMapHeight);
}

float KivGrid::GetUnitsPerPixel() const
{
    return m_cView.GetWidth() / std::max(GetMapSize().x, 1.0f);
}

void KivGrid::SetClipPlanes(float nearClip, float farClip)
{
    m_fNearClip = nearClip;
    m_fFarClip = farClip;
}

void KivGrid::SetDensity(float density)
{
    m_fDensity = density;
    UpdateGridDensity();
}

void KivGrid::SetSpacing(int spacing)
{
    m_iSpacing = spacing;
    UpdateGridDensity();
}

void KivGrid::SetUnitsScale(float scale)
{
    m_fUnitsScale = scale;
    SetDensity(m_fDensity * scale);
}

void KivGrid::SetTranslationSnap(bool enabled, float step)
{
    m_bTranslationSnap = enabled;
    SetDensity(step);
}

void KivGrid::UpdateGridDensity()
{
    m_fGridDensity = m_fDensity * m_fUnits * static_cast<float>(m_iSpacing);
}

KivVector2 KivGrid::PixelToPlane(const KivVector2& pixel) const
{
    const KivVector2 map = GetMapSize();
    if (map.x <= 0.0f || map.y <= 0.0f)
    {
        return {m_cView.x0, m_cView.y0};
    }
    return {m_cView.x0 + m_cView.GetWidth() * pixel.x / map.x,
            m_cView.y0 + m_cView.GetHeight() * pixel.y / map.y};
}

void KivGrid::SetMousePosition(int x, int y)
{
    m_vecMouse = PixelToPlane(ToPoint(x, y));
}

KivVector2 KivGrid::GetSnappedMousePosition(bool noSnap) const
{
    const float step = m_fUnits * m_fDensity;
    if (noSnap || !m_bTranslationSnap || step == 0.0f)
    {
        return m_vecMouse;
    }
    // With a step of 0.5, 1.3 becomes round(2.6) * 0.5 = 1.5.
    return {std::round(m_vecMouse.x / step) * step, std::round(m_vecMouse.y / step) * step};
}

void KivGrid::Pan(int dx, int dy)
{
    // Moving the view against the drag makes the content follow it: 10 pixels to the right on a
    // map 200 wide shift a view 20 wide by -1.
    const float shiftX = -static_cast<float>(dx) / GetMapSize().x * m_cView.GetWidth();
    const float shiftY = -static_cast<float>(dy) / GetMapSize().y * m_cView.GetHeight();
    SetViewLimited(
        {m_cView.x0 + shiftX, m_cView.y0 + shiftY, m_cView.x1 + shiftX, m_cView.y1 + shiftY});
}

void KivGrid::Zoom(int dx, int dy)
{
    const KivVector2 map = GetMapSize();
    const KivVector2 drag = ToPoint(dx, dy);
    const float growth = (drag.y / map.y - drag.x / map.x) * m_cView.GetHeight();
    // The width grows in the map's proportion: on a 200 by 100 map, 10 pixels up add 2 above and
    // below a view 20 high, and 4 on its left and right.
    SetViewLimited(m_cView.Grown(growth * map.x / map.y, growth));
}

void KivGrid::ZoomToRect(const KivRect& rect)
{
    m_vHistory.clear();
    Frame(WithFrameMargin(rect));
}

void KivGrid::FrameRect(const KivRect& rect, float length, float maxPixels)
{
    float headroom = 0.0f;
    if (length != 0.0f && maxPixels != 0.0f)
    {
        // The height at which length covers exactly maxPixels: 10 units in 100 pixels of a map 400
        // high need 40. The steps after this only enlarge the view, so the limit holds.
        const float leastHeight = length * GetMapSize().y / maxPixels;
        headroom = std::max((leastHeight - rect.GetHeight()) * 0.5f, 0.0f);
    }
    m_vHistory.push_back(m_cView);
    Frame(WithFrameMargin(rect.Grown(0.0f, headroom)));
}

KivRect KivGrid::WithFrameMargin(const KivRect& rect) const
{
    const float margin = rect.GetWidth() / GetMapSize().x * c_fFrameMarginPixels;
    return rect.Grown(margin, margin);
}

void KivGrid::Frame(const KivRect& rect)
{
    ZoomToTarget(rect);
    MatchAspectKeepWidth();
    // The shape match may have enlarged the view, so the target is set again to what is really
    // shown.
    m_cTarget = m_cView;
}

void KivGrid::ZoomToTarget(const KivRect& target)
{
    m_cOriginal = m_cView;
    m_cTarget = target;
    SetViewLimited(target);
}

void KivGrid::ZoomBack()
{
    if (!m_vHistory.empty())
    {
        const KivRect earlier = m_vHistory.back();
        m_vHistory.pop_back();
        ZoomToTarget(earlier);
    }
}

void KivGrid::SetViewLimited(const KivRect& view)
{
    const KivRect limited = view.Grown(MarginToReach(view.GetWidth(), m_fZoomThreshold),
                                       MarginToReach(view.GetHeight(), m_fZoomThreshold));
    // The view itself is tested as well, because an empty one could pass once it is grown.
    if (!IsUsableView(view) || !IsUsableView(limited))
    {
        return;
    }
    m_cView = limited;
    if (limited != view)
    {
        MatchAspectKeepWidth();
    }
}

KivRect KivGrid::FittedToMap(const KivRect& rect) const
{
    // On a 200 by 100 map, a 10 by 10 rectangle widens to 20 by 10 and a 40 by 10 one rises to 40
    // by 20, so no content is cut off.
    const float aspect = GetMapSize().y / GetMapSize().x;
    const float height = rect.GetWidth() * aspect;
    return height < rect.GetHeight() ? WithWidth(rect, rect.GetHeight() / aspect)
                                     : WithHeight(rect, height);
}

void KivGrid::MatchAspectKeepWidth()
{
    // The remembered views are reshaped too, so that ZoomBack fits a map resized since.
    for (KivRect& earlier : m_vHistory)
    {
        ReplaceIfUsable(earlier, FittedToMap(earlier));
    }
    ReplaceIfUsable(m_cView, FittedToMap(m_cView));
}

void KivGrid::MatchAspectKeepHeight()
{
    const float aspect = m_iMapWidth < 1 ? 1.0f : GetMapSize().y / GetMapSize().x;
    const auto match = [aspect](KivRect& rect)
    { ReplaceIfUsable(rect, WithWidth(rect, rect.GetHeight() / aspect)); };
    std::ranges::for_each(m_vHistory, match);
    match(m_cView);
}

void KivGrid::BeginDrag(int x, int y, EDragMode mode)
{
    const KivVector2 corner = ToPoint(x, y);
    m_eDragMode = mode;
    m_cBand = {corner.x, corner.y, corner.x, corner.y};
    if (mode == EDragMode::Zoom)
    {
        m_vHistory.push_back(m_cView);
    }
}

void KivGrid::UpdateDrag(int x, int y)
{
    m_cBand.x1 = static_cast<float>(x);
    m_cBand.y1 = static_cast<float>(y);
}

bool KivGrid::EndDrag(KivRect* selection)
{
    const EDragMode mode = std::exchange(m_eDragMode, EDragMode::None);
    // Converted before a zoom below changes the view that PixelToPlane reads.
    KivRect area;
    area.Extend(PixelToPlane({m_cBand.x0, m_cBand.y0}));
    area.Extend(PixelToPlane({m_cBand.x1, m_cBand.y1}));

    if (mode == EDragMode::Zoom && std::abs(m_cBand.GetWidth()) < c_fNarrowestZoomBand)
    {
        // Takes off the entry that BeginDrag pushed, so a mere click returns to that view and adds
        // no history.
        ZoomBack();
    }
    else if (mode == EDragMode::Zoom)
    {
        ZoomToTarget(FittedToMap(area));
    }
    else if (mode == EDragMode::Select)
    {
        m_cTarget = area;
        if (selection != nullptr)
        {
            *selection = area;
        }
    }
    return m_cBand.x0 >= m_cBand.x1 || m_cBand.y0 < m_cBand.y1;
}
