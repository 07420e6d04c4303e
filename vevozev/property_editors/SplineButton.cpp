/*
 * Draws a small picture of one curve and offers copy and paste of curves in a right-click menu.
 * SetProperties stores the curve properties and drops the cached picture; the next paint renders
 * it again from the first property, and later paints reuse it. m_bProfile picks the profile or the
 * parent curve for drawing, copying and pasting alike. Copy reads only the first property, while
 * Paste writes to all of them. The properties are plain pointers that the button does not own, so
 * they must stay alive while they are in the list.
 */
#include "property_editors/SplineButton.h"

#include "property_editors/CurveClipboard.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"
#include "nodes/SplineProperty.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{
const QColor c_cParentLine(0x00, 0xB4, 0x00);
const QColor c_cParentHintLine(0xB4, 0x00, 0xB4);
const QColor c_cDistributionLine(0xE6, 0xB4, 0x00);
const QColor c_cProfileHintLine(0x45, 0x6A, 0xF2);
const QColor c_cProfileLine(0x00, 0xB4, 0xE6);
const QColor c_cDisabledLine(0x96, 0x96, 0x96);
constexpr int c_iOversampling = 4;

QPainterPath Outline(const QRect& widget)
{
    // One pixel less each way keeps the border inside the widget: a width of 100 gives an outline
    // from 0 to 99.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, widget.width() - 1, widget.height() - 1), 3, 3);
    return path;
}
} // namespace

CSplineButton::CSplineButton(QWidget* parent) : QPushButton(parent) {}

void CSplineButton::SetProperties(const std::vector<KivProperty*>& properties, bool profile,
                                  bool mixed)
{
    m_vProperties.clear();
    for (KivProperty* property : properties)
    {
        // The cast yields null for a null pointer and for other kinds of property, so both are
        // left out. The order of the rest is kept, which decides the one that is shown.
        if (auto* curve = dynamic_cast<CSplineProperty*>(property))
        {
            m_vProperties.push_back(curve);
        }
    }
    m_bProfile = profile;
    m_bMixed = mixed;
    m_cThumbnail = QImage();
    update();
}

QColor CSplineButton::GetBackgroundColor() const
{
    if (!isEnabled() || m_bMixed)
    {
        return palette().color(QPalette::Disabled, QPalette::Window).darker(110);
    }
    return palette().color(QPalette::Active, QPalette::Window);
}

QColor CSplineButton::GetLineColor() const
{
    if (!isEnabled())
    {
        return c_cDisabledLine;
    }
    if (m_vProperties.empty())
    {
        return m_bProfile ? c_cProfileLine : c_cParentLine;
    }
    const SSplineFeatures& features = m_vProperties.front()->GetFeatures();
    if (!m_bProfile)
    {
        return features.m_bParentColorHint ? c_cParentHintLine : c_cParentLine;
    }
    if (features.m_bDistribution)
    {
        return c_cDistributionLine;
    }
    return features.m_bLodCurve ? c_cProfileHintLine : c_cProfileLine;
}

bool CSplineButton::event(QEvent* event)
{
    // A disabled Qt button swallows wheel events. Ignoring the event passes it on to the parent,
    // so a scroll area around the button can still scroll.
    if (event->type() == QEvent::Wheel && !isEnabled())
    {
        event->ignore();
        return false;
    }
    return QPushButton::event(event);
}

void CSplineButton::RenderThumbnail(QSize inner, const QColor& background)
{
    CSplineProperty& property = *m_vProperties.front();
    const KivBezierSpline& curve = property.GetSpline(m_bProfile);
    const bool clamp = property.IsClamped(m_bProfile);
    const int width = c_iOversampling * inner.width();
    const int height = c_iOversampling * inner.height();
    // The sampling below divides by width - 1. After this return the picture stays null and
    // paintEvent draws none.
    if (width < 2 || height < 2)
    {
        return;
    }

    std::vector<float> values(static_cast<size_t>(width));
    // The range starts as 0 to 1 and can only grow, so a flat curve shows at its own height and an
    // unclamped overshoot still fits.
    float low = 0.0f;
    float high = 1.0f;
    for (int i = 0; i < width; ++i)
    {
        // Image y runs downwards, so the value is turned over.
        float value = 1.0f - curve.Evaluate(static_cast<float>(i) / static_cast<float>(width - 1));
        if (clamp)
        {
            value = std::clamp(value, 0.0f, 1.0f);
        }
        values[static_cast<size_t>(i)] = value;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Four oversampled pixels stay free above and below for the thick pen. With an inner height of
    // 20 the image is 80 high and 72 of it usable: curve value 1 lands at y 4.5 and value 0 at
    // 76.5.
    const float usable = static_cast<float>(height - 8);
    const float scale = high == low ? usable : usable / (high - low);

    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(GetLineColor(), 4.5));
    const auto point = [&](int i)
    { return QPointF(i, scale * (values[static_cast<size_t>(i)] - low) + 0.5f + 4.0f); };
    for (int i = 0; i + 1 < width; ++i)
    {
        painter.drawLine(point(i), point(i + 1));
    }
    painter.end();
    m_cThumbnail = image.scaledToWidth(inner.width(), Qt::SmoothTransformation);
}

void CSplineButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QColor background = GetBackgroundColor();
    const QPainterPath outline = Outline(rect());
    painter.fillPath(outline, background);

    const QSize inner(width() - 2, height() - 4);
    if (m_cThumbnail.isNull() && !m_vProperties.empty())
    {
        RenderThumbnail(inner, background);
    }
    if (!m_cThumbnail.isNull())
    {
        painter.drawImage(1, 2, m_cThumbnail);
    }

    // Levels count from 0 but are shown from 1: level 1 gets the badge "2", and level 0 gets none.
    if (!m_bProfile && !m_vProperties.empty() && m_vProperties.front()->GetParentLevel() > 0)
    {
        QColor badge = background.lighter(400);
        badge.setAlpha(200);
        painter.fillRect(QRect(QPoint(width() - 8, 8), QPoint(width() - 2, height() - 2)), badge);
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(width() - 8, 7), QPoint(width() - 3, height() - 2)),
                         Qt::AlignRight | Qt::AlignTop,
                         QString::number(m_vProperties.front()->GetParentLevel() + 1));
    }

    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void CSplineButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || m_vProperties.empty())
    {
        QPushButton::mousePressEvent(event);
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction("Copy");
    QAction* paste = menu.addAction("Paste");
    paste->setEnabled(!SCurveClipboard::Get().IsEmpty());
    // The result is null when the menu is dismissed, which matches neither action.
    const QAction* chosen = menu.exec(mapToGlobal(QPoint(0, 0)));
    if (chosen == copy)
    {
        Copy();
    }
    else if (chosen == paste)
    {
        Paste();
    }
}

void CSplineButton::Copy()
{
    if (!m_vProperties.empty())
    {
        CopyCurveToClipboard(*m_vProperties.front(), m_bProfile);
    }
}

void CSplineButton::Paste()
{
    if (SCurveClipboard::Get().IsEmpty())
    {
        return;
    }
    for (CSplineProperty* property : m_vProperties)
    {
        // The undo step has to come before the paste, while the property still holds its old
        // curve.
        KivSysApp::Get().AddUndoStep(property->GetContainer(), "curve edit");
        PasteCurveFromClipboard(*property, m_bProfile);
        property->ClampAndNotify();
    }
    KivSysApp::Get().RefreshPropertyBar(false, false);
}
