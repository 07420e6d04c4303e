#pragma once

// Where the viewports of a display system lie in its window, and which one a position falls in.
// Plain geometry: window pixels from the lower left corner, y upwards.

#include <array>
#include <optional>
#include <vector>

/// How many viewports a window shows, and where. The numbers are window property choices.
enum class ELayout : int
{
    LO_ONE = 0,
    LO_FOUR = 1,
    LO_TWO_HORIZONTAL = 2,
    LO_TWO_VERTICAL = 3
};

/// The four viewports. Each keeps its place whatever the layout shows of it.
enum EViewportIndex : int
{
    VIEWPORT_UPPER_LEFT = 0,
    VIEWPORT_LOWER_LEFT = 1,
    VIEWPORT_UPPER_RIGHT = 2,
    VIEWPORT_LOWER_RIGHT = 3
};

inline constexpr int c_iViewportCount = 4;

/// What a left drag that starts at a position moves.
enum class ESeparatorDrag : int
{
    Both = 0,
    Horizontal = 1, ///< The separator that runs across: the drag moves it up or down.
    Vertical = 2,
    None = 3,     ///< The press missed the separators.
    Released = 4, ///< No button is held.
};

/// x, y, width and height.
using ViewportRect = std::array<int, 4>;
using PixelPosition = std::array<int, 2>;

/// The separators, where `m_aiSplit` is the crossing point and the others its corners, at the
/// separator half-width from it.
struct SSplit
{
    PixelPosition m_aiSplit{};
    PixelPosition m_aiHigh{};
    PixelPosition m_aiLow{};
};

SSplit ComputeSplit(unsigned width, unsigned height, float splitX, float splitY, int halfWidth);

struct SViewportPlace
{
    bool operator==(const SViewportPlace&) const = default;

    int m_iViewport = VIEWPORT_UPPER_RIGHT;
    ViewportRect m_aiRect{};
};

/// In drawing order. The viewports stop one pixel short of the separators' corners, so that the
/// separators' edges have room. `single` is the viewport that `LO_ONE` shows.
std::vector<SViewportPlace> PlaceViewports(ELayout layout, int single, unsigned width,
                                           unsigned height, const SSplit& split);

/// The viewport under a position; nothing for a layout that is none of the four.
std::optional<int> FindViewportAt(ELayout layout, int single, const SSplit& split, int x, int y);

/// The position relative to the lower left corner of a viewport that the layout shows; nothing
/// when it does not show that viewport.
std::optional<PixelPosition> ToViewportPosition(ELayout layout, int viewport, const SSplit& split,
                                                int x, int y);

/// `None` when no separator of the layout lies under the position.
ESeparatorDrag FindSeparatorAt(ELayout layout, const SSplit& split, int x, int y);

/// Moves the separators by a drag of so many pixels and keeps them within the window's middle.
void DragSplit(ESeparatorDrag drag, float dx, float dy, unsigned width, unsigned height,
               float& splitX, float& splitY);
