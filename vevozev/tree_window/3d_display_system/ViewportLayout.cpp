/*
 * Turns two split fractions into pixel separators and answers the geometry questions about them.
 * ComputeSplit comes first, and its SSplit must go unchanged to the placing, hit-test and
 * conversion functions, or drawing and mouse handling would disagree. Nothing is kept between
 * calls: DragSplit writes to the caller's fractions, which then need a new ComputeSplit.
 */
#include "tree_window/3d_display_system/ViewportLayout.h"

#include <algorithm>

namespace
{

// Limits of the split as a fraction of the window, so that a separator cannot be dragged to an
// edge and leave a viewport with no room.
constexpr float c_fMinSplit = 0.1f;
constexpr float c_fMaxSplit = 0.9f;

} // namespace

SSplit ComputeSplit(unsigned width, unsigned height, float splitX, float splitY, int halfWidth)
{
    // The product is cut towards zero. With a width of 800, splitX 0.5 and halfWidth 2, the
    // crossing is at x 400, the high corner at 402 and the low corner at 398.
    const PixelPosition split = {static_cast<int>(splitX * static_cast<float>(width)),
                                 static_cast<int>(splitY * static_cast<float>(height))};
    return {.m_aiSplit = split,
            .m_aiHigh = {split[0] + halfWidth, split[1] + halfWidth},
            .m_aiLow = {split[0] - halfWidth, split[1] - halfWidth}};
}

std::vector<SViewportPlace> PlaceViewports(ELayout layout, int single, unsigned width,
                                           unsigned height, const SSplit& split)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // The high values are the first pixel of the right and upper viewports, the low ones the size
    // of the left and lower. With corners 402 and 398 the right viewport starts at 403 and the
    // left is 397 wide, covering 0 to 396, so pixels 397 to 402 belong to no viewport.
    const int highX = split.m_aiHigh[0] + 1;
    const int highY = split.m_aiHigh[1] + 1;
    const int lowX = split.m_aiLow[0] - 1;
    const int lowY = split.m_aiLow[1] - 1;
    switch (layout)
    {
    case ELayout::LO_ONE:
        return {{single, {0, 0, w, h}}};
    case ELayout::LO_FOUR:
        return {{VIEWPORT_UPPER_RIGHT, {highX, highY, w - highX, h - highY}},
                {VIEWPORT_UPPER_LEFT, {0, highY, lowX, h - highY}},
                {VIEWPORT_LOWER_LEFT, {0, 0, lowX, lowY}},
                {VIEWPORT_LOWER_RIGHT, {highX, 0, w - highX, lowY}}};
    case ELayout::LO_TWO_HORIZONTAL:
        return {{VIEWPORT_UPPER_RIGHT, {0, highY, w, h - highY}},
                {VIEWPORT_LOWER_RIGHT, {0, 0, w, lowY}}};
    case ELayout::LO_TWO_VERTICAL:
        return {{VIEWPORT_UPPER_RIGHT, {highX, 0, w - highX, h}},
                {VIEWPORT_UPPER_LEFT, {0, 0, lowX, h}}};
    }
    // Reached for a number cast to ELayout that is none of the enumerators; the caller then has
    // nothing to draw.
    return {};
}

std::optional<int> FindViewportAt(ELayout layout, int single, const SSplit& split, int x, int y)
{
    // Compares with the crossing point and not with the placed rectangles, so a position on a
    // separator still yields a viewport. With the crossing at 400, x 399 is left and x 400 is
    // right; y equal to the crossing counts as upper.
    const bool right = x >= split.m_aiSplit[0];
    const bool below = y < split.m_aiSplit[1];
    switch (layout)
    {
    case ELayout::LO_ONE:
        return single;
    case ELayout::LO_FOUR:
        if (right)
        {
            return below ? VIEWPORT_LOWER_RIGHT : VIEWPORT_UPPER_RIGHT;
        }
        return below ? VIEWPORT_LOWER_LEFT : VIEWPORT_UPPER_LEFT;
    case ELayout::LO_TWO_HORIZONTAL:
        return below ? VIEWPORT_LOWER_RIGHT : VIEWPORT_UPPER_RIGHT;
    case ELayout::LO_TWO_VERTICAL:
        return right ? VIEWPORT_UPPER_RIGHT : VIEWPORT_UPPER_LEFT;
    }
    return std::nullopt;
}

std::optional<PixelPosition> ToViewportPosition(ELayout layout, int viewport, const SSplit& split,
                                                int x, int y)
{
    // The viewports begin one pixel beyond the separators' upper corner.
    const int right = x - split.m_aiHigh[0] - 1;
    // With the high corner at 402, y 403 becomes 0, while 400, still on the separator, becomes -3.
    // Callers can therefore receive negative positions. Left and lower viewports start at the
    // window's origin and need no shift.
    const int up = y - split.m_aiHigh[1] - 1;
    switch (layout)
    {
    case ELayout::LO_ONE:
        return PixelPosition{x, y};
    case ELayout::LO_FOUR:
        switch (viewport)
        {
        case VIEWPORT_UPPER_LEFT:
            return PixelPosition{x, up};
        case VIEWPORT_LOWER_LEFT:
            return PixelPosition{x, y};
        case VIEWPORT_UPPER_RIGHT:
            return PixelPosition{right, up};
        case VIEWPORT_LOWER_RIGHT:
            return PixelPosition{right, y};
        default:
            return std::nullopt;
        }
    case ELayout::LO_TWO_HORIZONTAL:
        if (viewport == VIEWPORT_UPPER_RIGHT)
        {
            return PixelPosition{x, up};
        }
        if (viewport == VIEWPORT_LOWER_RIGHT)
        {
            return PixelPosition{x, y};
        }
        return std::nullopt;
    case ELayout::LO_TWO_VERTICAL:
        if (viewport == VIEWPORT_UPPER_LEFT)
        {
            return PixelPosition{x, y};
        }
        if (viewport == VIEWPORT_UPPER_RIGHT)
        {
            return PixelPosition{right, y};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

ESeparatorDrag FindSeparatorAt(ELayout layout, const SSplit& split, int x, int y)
{
    // Both edges count here: corners 398 and 402 make a band of five pixels.
    const bool inVertical = split.m_aiLow[0] <= x && x <= split.m_aiHigh[0];
    // The band across leaves out its lower edge.
    const bool inHorizontal = split.m_aiLow[1] < y && y <= split.m_aiHigh[1];
    switch (layout)
    {
    case ELayout::LO_FOUR:
        // The crossing has to be tested before the single bands, since a position there satisfies
        // both of them.
        if (inVertical && inHorizontal)
        {
            return ESeparatorDrag::Both;
        }
        if (inVertical)
        {
            return ESeparatorDrag::Vertical;
        }
        return inHorizontal ? ESeparatorDrag::Horizontal : ESeparatorDrag::None;
    case ELayout::LO_TWO_HORIZONTAL:
        return inHorizontal ? ESeparatorDrag::Horizontal : ESeparatorDrag::None;
    case ELayout::LO_TWO_VERTICAL:
        return inVertical ? ESeparatorDrag::Vertical : ESeparatorDrag::None;
    default:
        return ESeparatorDrag::None;
    }
}

void DragSplit(ESeparatorDrag drag, float dx, float dy, unsigned width, unsigned height,
               float& splitX, float& splitY)
{
    // The pixel motion becomes a fraction of the window: 40 pixels in a width of 800 add 0.05. A
    // window of zero size would divide by zero, so its fraction stays as it is.
    if ((drag == ESeparatorDrag::Both || drag == ESeparatorDrag::Vertical) && width > 0)
    {
        splitX += dx / static_cast<float>(width);
    }
    if ((drag == ESeparatorDrag::Both || drag == ESeparatorDrag::Horizontal) && height > 0)
    {
        splitY += dy / static_cast<float>(height);
    }
    // Both fractions are clamped whatever the drag was, so a value out of range on entry is
    // corrected too. 0.88 plus 0.05 ends at 0.9.
    splitX = std::clamp(splitX, c_fMinSplit, c_fMaxSplit);
    splitY = std::clamp(splitY, c_fMinSplit, c_fMaxSplit);
}
