/*
 * Draws every stroke twice, once as colour and once as a surface direction, through two painters
 * that stay open on the two images from the constructor until Finish. A blade is two half polygons
 * built from its midrib and outline function, tilted against each other to look folded. Finish
 * closes the painters before it alters the pixels, so nothing can be painted after it.
 */
#include "tools/tree_texture_maker/FoliageCanvas.h"

namespace
{
/// The point of a blade's edge beside `along`; `side` is -1 or 1, or less to stay inside.
QPointF EdgePoint(const QLineF& midrib, const SBladeStyle& style, float along, float side)
{
    // The midrib turned by a quarter, at its full length, so the outline's share of the length
    // scales by itself. For a midrib pointing up, side 1 is on the right.
    const QPointF across(-midrib.dy(), midrib.dx());
    return midrib.pointAt(along) + across * side * style.m_pfnOutline(along);
}

QPolygonF MakeHalfBlade(const QLineF& midrib, const SBladeStyle& style, float side)
{
    constexpr int steps = 64;

    // The halves overlap a little, or the background would show between them.
    QPolygonF outline = {midrib.p2(), EdgePoint(midrib, style, 0.5f, -0.15f * side), midrib.p1()};
    for (int step = 0; step < steps; ++step)
    {
        outline << EdgePoint(midrib, style, static_cast<float>(step) / steps, side);
    }
    return outline;
}

/// Gives empty pixels the foliage's mean colour, so that filtering draws no dark fringe.
void FillEmptyPixels(QImage& image)
{
    // Averaging premultiplied pixels weights each by its alpha, and pixelColor divides by the
    // alpha again, so empty pixels do not darken the mean.
    const QRgb mean =
        image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0).rgb();
    // Premultiplied pixels cannot keep a colour at zero alpha, so the format has to change before
    // the fill.
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            if (qAlpha(image.pixel(x, y)) == 0)
            {
                // The mask clears the alpha, so the pixel stays invisible and only its colour
                // changes.
                image.setPixel(x, y, mean & RGB_MASK);
            }
        }
    }
}
} // namespace

CFoliageCanvas::CFoliageCanvas(int width, int height)
    : m_sMaps{QImage(width, height, QImage::Format_ARGB32_Premultiplied),
              QImage(width, height, QImage::Format_RGB32)}
{
    m_sMaps.m_cColor.fill(Qt::transparent);
    // Where nothing is painted, the surface faces straight out.
    m_sMaps.m_cNormal.fill(ToNormalColor(0.0f, 0.0f));
    m_cColorPainter.begin(&m_sMaps.m_cColor);
    m_cNormalPainter.begin(&m_sMaps.m_cNormal);
    m_cColorPainter.setRenderHint(QPainter::Antialiasing);
    m_cNormalPainter.setRenderHint(QPainter::Antialiasing);
}

void CFoliageCanvas::PaintStem(const QLineF& line, float width, const KivVec3& color)
{
    m_cColorPainter.setPen(QPen(ToColor(color), width, Qt::SolidLine, Qt::RoundCap));
    m_cColorPainter.drawLine(line);
    // Stamps a flat direction over whatever blades lie below; otherwise their tilt would show
    // through the stem.
    m_cNormalPainter.setPen(QPen(ToNormalColor(0.0f, 0.0f), width, Qt::SolidLine, Qt::RoundCap));
    m_cNormalPainter.drawLine(line);
}

void CFoliageCanvas::PaintBlade(const QLineF& midrib, const SBladeStyle& style)
{
    constexpr float fold = 0.25f;
    const KivVec3 color = LerpVec3(style.m_vecDark, style.m_vecLight, Random(0.0f, 1.0f));
    const float leanRight = Random(-0.35f, 0.35f);
    const float leanUp = Random(-0.35f, 0.35f);
    // Unit length makes the fold equally strong for short and long blades.
    const QLineF direction = midrib.unitVector();

    // PaintStem and PaintVeins leave their pens set, which would outline the polygons.
    m_cColorPainter.setPen(Qt::NoPen);
    m_cNormalPainter.setPen(Qt::NoPen);
    for (const float side : {-1.0f, 1.0f})
    {
        QLinearGradient shading(midrib.p1(), midrib.p2());
        shading.setColorAt(0.0, ToColor(color * (0.8f + 0.05f * side)));
        shading.setColorAt(1.0, ToColor(color * (1.1f + 0.05f * side)));

        const QPolygonF half = MakeHalfBlade(midrib, style, side);
        m_cColorPainter.setBrush(shading);
        m_cColorPainter.drawPolygon(half);
        // Each half leans towards the midrib. For a blade pointing up, dy is -1, so the right half
        // leans 0.25 to the left and the left half 0.25 to the right, on top of the lean of the
        // whole blade.
        m_cNormalPainter.setBrush(ToNormalColor(leanRight + fold * side * direction.dy(),
                                                leanUp + fold * side * direction.dx()));
        m_cNormalPainter.drawPolygon(half);
    }
    if (style.m_iVeinPairs > 0)
    {
        PaintVeins(midrib, style, color * 1.2f + KivVec3(0.07f, 0.05f, 0.02f));
    }
}

SMaps CFoliageCanvas::Finish()
{
    m_cColorPainter.end();
    m_cNormalPainter.end();
    FillEmptyPixels(m_sMaps.m_cColor);
    return m_sMaps;
}

void CFoliageCanvas::PaintVeins(const QLineF& midrib, const SBladeStyle& style,
                                const KivVec3& color)
{
    m_cColorPainter.setPen(QPen(ToColor(color), 1.5));
    m_cColorPainter.drawLine(midrib.p1(), midrib.pointAt(0.95));

    m_cColorPainter.setPen(QPen(ToColor(color), 0.7));
    for (int pair = 0; pair < style.m_iVeinPairs; ++pair)
    {
        // Spreads the pairs evenly without touching foot or tip: five pairs end at 1/6 to 5/6.
        // Each vein starts 0.12 lower on the midrib, so above seven pairs the first would start
        // before the foot.
        const float along = (pair + 1.0f) / (style.m_iVeinPairs + 1);
        for (const float side : {-0.8f, 0.8f})
        {
            m_cColorPainter.drawLine(midrib.pointAt(along - 0.12f),
                                     EdgePoint(midrib, style, along, side));
        }
    }
}
