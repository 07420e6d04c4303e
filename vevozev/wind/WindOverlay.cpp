/*
 * Lays out, draws and drags a column of five bars in the lower left corner of the view. GetBarRect
 * places the rows, and drawing, hit testing and the conversion from pixel to value all go through
 * it, so a change of layout reaches them together. Press stores the chosen row in m_eDragged, Drag
 * writes the value under the pointer into the fan while that is set, and Release clears it.
 * GetLevels reads the wind state and the fan afresh on each call, so no bar keeps a copy of its
 * value.
 */
#include "wind/WindOverlay.h"

#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "gl/KivTextureText.h"
#include "model/TreeModel.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <algorithm>

namespace
{

using ERow = CWindOverlay::ERow;

// The panel sits in the lower left corner of the view; the labels stand left of the bars.
constexpr int c_iMargin = 12;
constexpr int c_iLabelWidth = 96;
constexpr int c_iBarWidth = 128;
constexpr int c_iRowHeight = 12;
constexpr int c_iRowGap = 6;
constexpr int c_iPadding = 6;
constexpr float c_fLabelSize = 11.0f;

// Count stands last and the enumerators start at zero, so this follows when a row is added before
// Count.
constexpr int c_iRowCount = static_cast<int>(ERow::Count);

/// Meters come first, then the settings that a drag changes.
constexpr bool IsSetting(ERow row)
{
    // Rests on the order of ERow: a meter listed after GustStrength would start drags and be drawn
    // as a setting.
    return row >= ERow::GustStrength;
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// The corners run round the rectangle in order, so the same four vertices work as a filled
// GL_QUADS and as a GL_LINE_LOOP outline.
void Quad(float x0, float y0, float x1, float y1, GLenum mode)
{
    const KivGlPrimitiveGuard quad(mode);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

} // namespace

std::string_view GetWindOverlayLabel(ERow row)
{
    switch (row)
    {
    case ERow::Wind:
        return "Wind";
    case ERow::Gust:
        return "Gust";
    case ERow::GustStrength:
        return "Gust strength";
    case ERow::GustVariance:
        return "Gust variance";
    case ERow::GustFrequency:
        return "Gust frequency";
    case ERow::Count:
        break;
    }
    // Reached for Count, which is no row: the label is then empty.
    return {};
}

CWindOverlay::CWindOverlay(CTreeModel& model) : m_rModel(model)
{
    m_cText.SetSize(c_fLabelSize);
    m_cText.SetKeepTransform(false);
}

bool CWindOverlay::IsShown() const
{
    // Fan() dereferences the model's pointer unchecked, so Draw and Press ask this before they
    // touch the fan.
    return m_rModel.IsWindOn() && m_rModel.GetFan() != nullptr &&
           !KivSysApp::Get().IsRenderingScreenshot();
}

CWindOverlay::Rect CWindOverlay::GetBarRect(ERow row)
{
    // The first row is the top one.
    const int fromBottom = c_iRowCount - 1 - static_cast<int>(row);
    // Wind has index 0, so fromBottom is 4 and its bottom is 12 + 6 + 4 * 18 = 90; GustFrequency
    // lands at 18. With left at 12 + 6 + 96 = 114, the Wind bar spans x 114 to 242 and y 90 to
    // 102.
    const int bottom = c_iMargin + c_iPadding + fromBottom * (c_iRowHeight + c_iRowGap);
    const int left = c_iMargin + c_iPadding + c_iLabelWidth;
    return {left, bottom, left + c_iBarWidth, bottom + c_iRowHeight};
}

std::optional<ERow> CWindOverlay::HitTest(int x, int y)
{
    for (int index = 0; index < c_iRowCount; ++index)
    {
        const auto row = static_cast<ERow>(index);
        // The lower limit counts and the upper one does not, so two rows never claim the same
        // pixel: GustFrequency takes y 15 to 32, and GustVariance begins at 33.
        const auto [left, bottom, right, top] = GetBarRect(row);
        // Half the gap above and below belongs to the row, so that no pixel is between rows.
        if (x >= left - c_iLabelWidth && x <= right && y >= bottom - c_iRowGap / 2 &&
            y < top + c_iRowGap / 2)
        {
            return row;
        }
    }
    return std::nullopt;
}

float CWindOverlay::GetValueAt(int x)
{
    // The bars share their left and right edges, so Wind stands in for each row. At x = 178 the
    // value is (178 - 114) / 128 = 0.5. A point on the label lies left of the bar and gives 0.
    const auto [left, bottom, right, top] = GetBarRect(ERow::Wind);
    return Clamp01(static_cast<float>(x - left) / static_cast<float>(right - left));
}

CFan& CWindOverlay::Fan() const
{
    return *m_rModel.GetFan();
}

std::array<float, 2> CWindOverlay::GetLevels(ERow row) const
{
    const CWindState& state = m_rModel.GetWindState();
    switch (row)
    {
    case ERow::Wind:
    {
        const SWindLevels strengths = state.GetStrengths();
        return {Clamp01(strengths.m_fTarget), Clamp01(strengths.m_fCurrent)};
    }
    case ERow::Gust:
    {
        const SWindLevels gust = state.GetGustLevels();
        return {Clamp01(gust.m_fTarget), Clamp01(gust.m_fCurrent)};
    }
    case ERow::GustStrength:
        // The pale band shows how far the variance can add to the strength: 0.6 with a variance of
        // 0.2 gives a band to 0.8 and a solid bar to 0.6. A sum above 1 ends at the bar's end.
        return {Clamp01(Fan().GetGustingStrength() + Fan().GetGustingStrengthVariance()),
                Clamp01(Fan().GetGustingStrength())};
    case ERow::GustVariance:
        return {Clamp01(Fan().GetGustingStrengthVariance()),
                Clamp01(Fan().GetGustingStrengthVariance())};
    case ERow::GustFrequency:
        return {Clamp01(Fan().GetGustingFrequency()), Clamp01(Fan().GetGustingFrequency())};
    case ERow::Count:
        break;
    }
    return {0.0f, 0.0f};
}

bool CWindOverlay::Press(int x, int y)
{
    const std::optional<ERow> row = HitTest(x, y);
    // HitTest knows only the fixed layout and finds rows even while nothing is drawn, so IsShown
    // has to be asked as well.
    if (!IsShown() || !row || !IsSetting(*row))
    {
        return false;
    }
    // Comes before Drag, which writes the first value at once; later moves add no step of their
    // own.
    KivSysApp::Get().AddUndoStep(&Fan(), "gust change");
    m_eDragged = row;
    Drag(x);
    return true;
}

// Takes no y: the row stays the one that was pressed, even when the pointer strays over another.
// Without a successful Press this does nothing.
void CWindOverlay::Drag(int x)
{
    if (m_eDragged)
    {
        SetSetting(*m_eDragged, GetValueAt(x));
    }
}

void CWindOverlay::Release()
{
    if (m_eDragged)
    {
        m_eDragged.reset();
        // Asked for once at the end of a drag, not by SetSetting on each move.
        KivSysApp::Get().RefreshPropertyBar(false, false);
    }
}

void CWindOverlay::SetSetting(ERow row, float value) const
{
    CFan& fan = Fan();
    switch (row)
    {
    case ERow::GustStrength:
        fan.SetGustingStrength(value);
        break;
    case ERow::GustVariance:
        fan.SetGustingStrengthVariance(value);
        break;
    case ERow::GustFrequency:
        fan.SetGustingFrequency(value);
        break;
    // The meters cannot be set, so the update and the redraw below are skipped for them.
    default:
        return;
    }
    fan.UpdateIfPending();
    KivSysApp::Get().RequestRedraw();
}

void CWindOverlay::Draw() const
{
    if (!IsShown())
    {
        return;
    }
    // Covers what is changed below: the enables, the colour, the blend function, the line width
    // and the polygon mode. Another kind of state set here needs its bit added, or it leaks into
    // what is drawn next.
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT |
                                 GL_LINE_BIT | GL_POLYGON_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);

    // The topmost row bounds the panel, which runs from (12, 12) to (242 + 6, 102 + 6) = (248,
    // 108). A new first row would have to be named here.
    const Rect top = GetBarRect(ERow::Wind);
    glColor4f(0.0f, 0.0f, 0.0f, 0.35f);
    Quad(static_cast<float>(c_iMargin), static_cast<float>(c_iMargin),
         static_cast<float>(top[2] + c_iPadding), static_cast<float>(top[3] + c_iPadding),
         GL_QUADS);

    const bool gusting = Fan().GetProperty(SFanSlot::GustingEnabled).GetBool();
    for (int index = 0; index < c_iRowCount; ++index)
    {
        const auto row = static_cast<ERow>(index);
        const auto [left, y0, right, y1] = GetBarRect(row);
        const float x0 = static_cast<float>(left);
        const float width = static_cast<float>(right - left);
        const auto [goal, now] = GetLevels(row);
        // Settings fade while gusting is disabled, yet Press still accepts them.
        const float alpha = IsSetting(row) && !gusting ? 0.4f : 1.0f;

        // The trough, the level to come as a pale band, and the level now.
        glColor4f(0.15f, 0.15f, 0.15f, 0.8f * alpha);
        Quad(x0, static_cast<float>(y0), x0 + width, static_cast<float>(y1), GL_QUADS);
        if (IsSetting(row))
        {
            glColor4f(0.35f, 0.75f, 1.0f, 0.35f * alpha);
        }
        else
        {
            glColor4f(1.0f, 1.0f, 1.0f, 0.3f);
        }
        // Drawn before the present level, which covers it: the band stands out only where the goal
        // is higher, as when the wind picks up.
        Quad(x0, static_cast<float>(y0), x0 + goal * width, static_cast<float>(y1), GL_QUADS);
        if (IsSetting(row))
        {
            glColor4f(0.35f, 0.75f, 1.0f, 0.9f * alpha);
        }
        else
        {
            glColor4f(1.0f, 0.85f, 0.3f, 0.9f);
        }
        Quad(x0, static_cast<float>(y0), x0 + now * width, static_cast<float>(y1), GL_QUADS);
        glColor4f(1.0f, 1.0f, 1.0f, 0.6f * alpha);
        Quad(x0, static_cast<float>(y0), x0 + width, static_cast<float>(y1), GL_LINE_LOOP);
    }

    // The bars are finished by now, so without text the panel merely lacks its labels.
    if (!KivTextureText::IsInitialized())
    {
        return;
    }
    KivTextureText::Begin(true);
    for (int index = 0; index < c_iRowCount; ++index)
    {
        const auto row = static_cast<ERow>(index);
        const auto [left, y0, right, y1] = GetBarRect(row);
        // Confines the translation to one label; otherwise the offsets would add up from row to
        // row.
        const KivGlMatrixGuard placed;
        glTranslatef(static_cast<float>(left - c_iLabelWidth), static_cast<float>(y0), 0.0f);
        glColor4f(1.0f, 1.0f, 1.0f, IsSetting(row) && !gusting ? 0.5f : 0.9f);
        m_cText.Draw(GetWindOverlayLabel(row));
    }
}
