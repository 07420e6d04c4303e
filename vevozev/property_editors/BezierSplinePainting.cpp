/*
 * Paints the spline editor in layers from back to front: window, unit square, grid, ghost curve,
 * variance band, frame shadow, curve, handles and points, and the rubber band on top. paintEvent
 * sets the order and the clip, and the helpers map curve units to pixels with ToDrawn. Several of
 * them read m_pSplineProperty without a test, so paintEvent has to return early when there is
 * none. The shadows of the curve and its items are the same shapes drawn earlier with a shared
 * pixel offset.
 */
#include "property_editors/BezierSplineEditor.h"

#include "nodes/SplineProperty.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{
constexpr double c_dMostPixelsPerStep = 100.0;
constexpr float c_fShadowPixels = 2.0f;

QColor Rgba(float red, float green, float blue, float alpha = 1.0f)
{
    return QColor::fromRgbF(red, green, blue, alpha);
}

// With a divisor of 2 the result is the mean, with 4 half of that: 0.8 and 0.6 give 0.7 or 0.35.
// min() caps sums above 1, which fromRgbF does not take as a plain colour.
QColor Mix(const QColor& first, const QColor& second, float divisor, float alpha = 1.0f)
{
    return QColor::fromRgbF(
        std::min(1.0f, static_cast<float>(first.redF() + second.redF()) / divisor),
        std::min(1.0f, static_cast<float>(first.greenF() + second.greenF()) / divisor),
        std::min(1.0f, static_cast<float>(first.blueF() + second.blueF()) / divisor), alpha);
}

// Leaves the painter without a pen, so a caller that draws lines afterwards has to set one again.
void DrawDot(QPainter& painter, QPointF centre, double diameter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, diameter / 2.0, diameter / 2.0);
}

/// Grid spacing in curve units: a whole unit, halved until the lines are no more than 100 pixels
/// apart. Zoomed out, the lines of whole units may lie closer than that; the view's bounded extent
/// bounds their number.
double GridStep(double extent, int pixels)
{
    // On 400 pixels an extent of 1 gives 400, 200, then 100 pixels, and the step ends at 0.25. The
    // extent must be above zero; a pixel count of 0 leaves the step at 1.
    double step = 1.0;
    const auto pixelsPerStep = [&] { return step / extent * pixels; };
    while (pixelsPerStep() > c_dMostPixelsPerStep)
    {
        step /= 2.0;
    }
    return step;
}
} // namespace

QColor CBezierSplineEditor::CurveColor() const
{
    const SSplineFeatures& features = m_pSplineProperty->GetFeatures();
    if (m_bProfile)
    {
        if (features.m_bDistribution)
        {
            return Rgba(0.9f, 0.7f, 0.0f);
        }
        return features.m_bLodCurve ? Rgba(0.27f, 0.416f, 0.949f) : Rgba(0.0f, 0.7f, 0.9f);
    }
    return features.m_bParentColorHint ? Rgba(0.706f, 0.0f, 0.706f) : Rgba(0.0f, 0.7f, 0.0f);
}

void CBezierSplineEditor::PaintGrid(QPainter& painter) const
{
    const QColor window = palette().color(QPalette::Window);
    const QColor light = window.lighter(150);
    // Off for the straight grid lines, which then stay sharp, and on again at the end because the
    // later layers count on it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Mix(light, window, 2.0f));
    // The lines are counted, not stepped along, so that no error adds up.
    const double stepX = GridStep(m_sView.Width(), width() - 1);
    // ceil() finds the first line inside the view: from -0.3 with a step of 0.25 it is line -1, at
    // -0.25.
    for (auto line = static_cast<int64_t>(std::ceil(m_sView.m_fMinX / stepX));
         double(line) * stepX < m_sView.m_fMaxX; ++line)
    {
        const double px = ToDrawn({double(line) * stepX, 0.0}).x();
        painter.drawLine(QPointF(px, 0), QPointF(px, height()));
    }
    const double stepY = GridStep(m_sView.Height(), height() - 1);
    for (auto line = static_cast<int64_t>(std::ceil(m_sView.m_fMinY / stepY));
         double(line) * stepY < m_sView.m_fMaxY; ++line)
    {
        const double py = ToDrawn({0.0, double(line) * stepY}).y();
        painter.drawLine(QPointF(0, py), QPointF(width(), py));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
}

// Clamps only what is drawn; the curve itself and the dots of PaintItems keep their raw values.
float CBezierSplineEditor::SampleCurve(const KivBezierSpline& curve, float x) const
{
    const float y = curve.Evaluate(x);
    return m_pSplineProperty->IsClamped(m_bProfile) ? std::clamp(y, 0.0f, 1.0f) : y;
}

// The caller sets the pen. The samples divide x from 0 to 1 by the widget's width whatever the
// view shows, so at a view width of 0.1 they lie about 10 pixels apart. The offset is in pixels
// and serves the shadow.
void CBezierSplineEditor::PaintCurve(QPainter& painter, const KivBezierSpline& curve,
                                     QPointF offset) const
{
    QPainterPath path;
    const int samples = std::max(1, width());
    for (int i = 0; i <= samples; ++i)
    {
        const float x = static_cast<float>(i) / static_cast<float>(samples);
        const QPointF pixel = ToDrawn({x, SampleCurve(curve, x)}) + offset;
        if (i == 0)
        {
            path.moveTo(pixel);
        }
        else
        {
            path.lineTo(pixel);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void CBezierSplineEditor::PaintVarianceBand(QPainter& painter) const
{
    const SSplineFeatures& features = m_pSplineProperty->GetFeatures();
    if (m_bProfile || !features.m_bHasVariance)
    {
        return;
    }
    const float value = m_pSplineProperty->GetValue();
    const float variance = m_pSplineProperty->GetVariance();
    // The variance counts in proportion to the value: 1 on a value of 4 gives 0.25 above and below
    // the curve. A value of 0 cannot divide, so the variance is then taken as it is.
    const float halfWidth = value != 0.0f ? std::abs(variance / value) : std::abs(variance);
    if (halfWidth <= 0.0f)
    {
        return;
    }
    const KivBezierSpline& curve = GetCurve();
    QPolygonF band;
    const int samples = std::max(1, width());
    for (int i = 0; i <= samples; ++i)
    {
        const float x = static_cast<float>(i) / static_cast<float>(samples);
        band << ToDrawn({x, SampleCurve(curve, x) + halfWidth});
    }
    // The lower edge runs back from right to left, so that both edges close into one outline.
    for (int i = samples; i >= 0; --i)
    {
        const float x = static_cast<float>(i) / static_cast<float>(samples);
        band << ToDrawn({x, SampleCurve(curve, x) - halfWidth});
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Rgba(0.7f, 1.0f, 0.8f, 0.15f));
    painter.drawPolygon(band);
}

void CBezierSplineEditor::PaintItems(QPainter& painter, QPointF shadowOffset) const
{
    const QColor window = palette().color(QPalette::Window);
    const QColor light = window.lighter(150);
    const QColor shadow =
        Rgba(static_cast<float>(0.95 * window.redF()), static_cast<float>(0.95 * window.greenF()),
             static_cast<float>(0.95 * window.blueF()), 0.2f);
    QColor handleLine = Mix(light, window, 4.0f);
    // A dark window would give a line too dim to see: a grey of 0.2 makes about 0.125 per channel,
    // a length of 0.22, so light grey takes its place.
    if (std::hypot(handleLine.redF(), handleLine.greenF(), handleLine.blueF()) < 0.5)
    {
        handleLine = Rgba(0.7f, 0.7f, 0.7f);
    }
    const auto at = [this](const SEditorItem& item) { return ToDrawn({item.m_fX, item.m_fY}); };

    // Shadows of the handles and the points
    painter.setPen(QPen(shadow, 3));
    // The shadows of all records come before the first dot, so that the shadow of one point does
    // not darken another.
    for (const auto& record : m_vPoints)
    {
        if (record->m_bExpanded)
        {
            painter.drawLine(at(record->m_sIn) + shadowOffset, at(record->m_sOut) + shadowOffset);
        }
    }
    for (const auto& record : m_vPoints)
    {
        for (const SEditorItem* handle : {&record->m_sIn, &record->m_sOut})
        {
            if (handle->m_bVisible)
            {
                DrawDot(painter, at(*handle) + shadowOffset, 10, shadow);
            }
        }
        DrawDot(painter, at(record->m_sPoint) + shadowOffset, 13, shadow);
    }

    // The handles, then the points over them
    for (const auto& record : m_vPoints)
    {
        if (record->m_bExpanded)
        {
            // Set again for each record, because the DrawDot calls below drop the pen.
            painter.setPen(QPen(handleLine, 1));
            painter.drawLine(at(record->m_sIn), at(record->m_sOut));
        }
        for (const SEditorItem* handle : {&record->m_sIn, &record->m_sOut})
        {
            if (!handle->m_bVisible)
            {
                continue;
            }
            // Largest first: the yellow disc of 11 shows as a ring around the dark one of 8.
            if (handle->m_bSelected)
            {
                DrawDot(painter, at(*handle), 11, Rgba(1, 1, 0));
            }
            DrawDot(painter, at(*handle), 8, Rgba(0, 0, 0, 0.5f));
            DrawDot(painter, at(*handle), 6,
                    handle->m_bHighlighted ? Rgba(0.5f, 0.7f, 1) : Rgba(0.6f, 0.6f, 1));
        }
    }
    for (const auto& record : m_vPoints)
    {
        const SEditorItem& point = record->m_sPoint;
        if (point.m_bSelected)
        {
            DrawDot(painter, at(point), 14, Rgba(1, 1, 0));
        }
        DrawDot(painter, at(point), 11, Rgba(0, 0, 0, 0.5f));
        DrawDot(painter, at(point), 9, point.m_bHighlighted ? Rgba(0, 1, 0) : Rgba(0, 0.85f, 0));
    }
}

// Maps the view onto width() - 1 by height() - 1 pixels, one pixel in from the left, with y turned
// downwards. For a view of 0..1 on 201 by 101 pixels, (0.5, 0.25) lands at (101, 75).
QPointF CBezierSplineEditor::ToDrawn(QPointF curve) const
{
    const double drawnWidth = width() - 1;
    const double drawnHeight = height() - 1;
    return {1.0 + (curve.x() - m_sView.m_fMinX) / m_sView.Width() * drawnWidth,
            (m_sView.m_fMaxY - curve.y()) / m_sView.Height() * drawnHeight};
}

// Two pixels as a length in curve units, to be turned back with ToDrawn. A view of 1 by 1 on 400
// by 200 pixels gives 0.005, about 2 pixels across and 1 down.
float CBezierSplineEditor::GetShadowDistance() const
{
    return c_fShadowPixels * std::min(m_sView.Width(), m_sView.Height()) /
           static_cast<float>(std::max(width(), height()));
}

void CBezierSplineEditor::paintEvent(QPaintEvent* /*event*/)
{
    if (width() < 1 || height() < 1)
    {
        return;
    }
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    const QColor light = window.lighter(150);
    const QColor shadow =
        Rgba(static_cast<float>(0.95 * window.redF()), static_cast<float>(0.95 * window.greenF()),
             static_cast<float>(0.95 * window.blueF()), 0.2f);
    const float shadowDistance = GetShadowDistance();
    // The difference of two mapped points cancels the view's position and leaves a plain pixel
    // offset, to the right and down.
    const QPointF shadowOffset =
        ToDrawn({m_sView.m_fMinX + shadowDistance, m_sView.m_fMaxY - shadowDistance}) -
        ToDrawn({m_sView.m_fMinX, m_sView.m_fMaxY});
    painter.fillRect(rect(), window);
    painter.setClipRect(QRectF(1.0, 0.0, width() - 1, height() - 1));
    painter.setRenderHint(QPainter::Antialiasing);

    // Up the left side of the view and along its top, a shadow's offset below it.
    const auto paintFrameShadow = [&]
    {
        const float top = m_sView.m_fMaxY - shadowDistance;
        QPainterPath frame;
        frame.moveTo(ToDrawn({m_sView.m_fMinX, m_sView.m_fMinY}));
        frame.lineTo(ToDrawn({m_sView.m_fMinX, top}));
        frame.lineTo(ToDrawn({m_sView.m_fMaxX, top}));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(shadow, 5));
        painter.drawPath(frame);
    };
    if (m_pSplineProperty == nullptr)
    {
        paintFrameShadow();
        return;
    }

    painter.fillRect(QRectF(ToDrawn({0.0, 1.0}), ToDrawn({1.0, 0.0})), light);
    PaintGrid(painter);
    if (m_bScaleMode)
    {
        const double y = ToDrawn({0.0, m_fScaleOrigin}).y();
        painter.setPen(Rgba(0.6f, 0.6f, 0.0f));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    if (m_bGhost || m_bScaleMode)
    {
        painter.setPen(QPen(Rgba(0.3f, 0.3f, 0.3f, 0.15f), 1));
        PaintCurve(painter, m_cBackup, {});
        for (const KivBezierControlPoint& point : m_cBackup.GetControlPoints())
        {
            DrawDot(painter, ToDrawn({point.m_vecPosition.x, point.m_vecPosition.y}), 7,
                    Rgba(0.3f, 0.3f, 0.3f, 0.15f));
        }
    }
    PaintVarianceBand(painter);
    paintFrameShadow();

    const KivBezierSpline& curve = GetCurve();
    painter.setPen(QPen(shadow, 3));
    PaintCurve(painter, curve, shadowOffset);
    painter.setPen(QPen(CurveColor(), 1));
    PaintCurve(painter, curve, {});
    PaintItems(painter, shadowOffset);

    if (m_bBand)
    {
        // Red says that a release with Alt will zoom to the band, yellow that it will select. Dash
        // lengths count in pen widths, so the width of 1 makes them pixels.
        QPen pen(IsAlt() ? Rgba(0.7f, 0.0f, 0.0f) : Rgba(0.7f, 0.7f, 0.0f), 1);
        // Eight pixels drawn, eight left out.
        pen.setDashPattern({8.0, 8.0});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(ToDrawn(m_cBand.topLeft()), ToDrawn(m_cBand.bottomRight())));
    }
}
