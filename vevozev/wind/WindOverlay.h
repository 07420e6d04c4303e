#pragma once

#include "gl/KivTextureText.h"

#include <array>
#include <optional>
#include <string_view>

class CFan;
class CTreeModel;

/// The wind's bars in the corner of a view: how strong the wind is and is going to be, how strong
/// the gust is and is going to be, and the three gust settings, which the user sets by dragging
/// along their bars. Shown while the wind blows. Pixels count from the lower left of the view.
/// GUI thread only.
class CWindOverlay
{
public:
    enum class ERow
    {
        Wind,
        Gust,
        GustStrength,
        GustVariance,
        GustFrequency,
        Count
    };

    /// A row's rectangle: left, bottom, right, top.
    using Rect = std::array<int, 4>;

    explicit CWindOverlay(CTreeModel& model);

    bool IsShown() const;

    /// The bar of a row, whatever the size of the view.
    static Rect GetBarRect(ERow row);

    /// The row whose bar, or the label before it, lies under the point.
    static std::optional<ERow> HitTest(int x, int y);

    /// The share of a bar at `x`, 0 to 1.
    static float GetValueAt(int x);

    /// The two levels that a row shows, 0 to 1: the one it goes to and the one it is at. The
    /// settings show their value twice, and the gust strength its variance in the first.
    std::array<float, 2> GetLevels(ERow row) const;

    // ---- Dragging a setting. The press records the one undo step of the drag.

    /// False, and nothing starts, unless the point is on a setting's row of a shown overlay.
    bool Press(int x, int y);
    void Drag(int x);
    void Release();
    bool IsDragging() const { return m_eDragged.has_value(); }

    /// In the view's pixels, with a 2-D projection already set.
    void Draw() const;

private:
    CFan& Fan() const;
    void SetSetting(ERow row, float value) const;

    CTreeModel& m_rModel;
    std::optional<ERow> m_eDragged;
    KivTextureText m_cText;
};

/// What a row is called on screen.
std::string_view GetWindOverlayLabel(CWindOverlay::ERow row);
