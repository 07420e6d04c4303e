// Paints the pictures that stand for the kinds of generator into a folder.

#include "core/KivFiles.h"
#include "tools/targa_writer/TargaWriter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace
{
constexpr int c_iSize = 128;

const QColor c_cWood(186, 136, 84);
const QColor c_cFrond(72, 184, 150);
const QColor c_cLeaf(132, 200, 70);
const QColor c_cGuide(110, 170, 240);
const QColor c_cProxy(200, 140, 230);
const QColor c_cSurface(236, 170, 90);

/// The corners of the coarse control net that both subdivision icons share.
const QPolygonF c_cCageOutline({{18, 98}, {30, 30}, {96, 16}, {112, 86}, {62, 114}});

void PaintLine(QPainter& painter, const QLineF& line, const QColor& color, qreal width)
{
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
}

void Fill(QPainter& painter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
}

void PaintBlade(QPainter& painter, const QLineF& midrib, const QColor& color, qreal width)
{
    const QPointF across = QPointF(-midrib.dy(), midrib.dx()) * width;
    QPainterPath outline(midrib.p1());
    outline.quadTo(midrib.pointAt(0.4) + across, midrib.p2());
    outline.quadTo(midrib.pointAt(0.4) - across, midrib.p1());
    Fill(painter, color);
    painter.drawPath(outline);
    PaintLine(painter, {midrib.p1(), midrib.pointAt(0.8)}, color.darker(150), width * 5.0);
}

void PaintBranch(QPainter& painter)
{
    PaintLine(painter, {64, 116, 64, 70}, c_cWood, 16);
    PaintLine(painter, {64, 72, 36, 24}, c_cWood, 10);
    PaintLine(painter, {64, 72, 96, 30}, c_cWood, 10);
}

void PaintFrond(QPainter& painter)
{
    for (int row = 0; row < 6; ++row)
    {
        const qreal y = 108 - 15 * row;
        for (const qreal side : {-1.0, 1.0})
        {
            PaintBlade(painter, {64, y, 64 + side * (54 - 7 * row), y - 24}, c_cFrond, 0.22);
        }
    }
}

void PaintLeafPair(QPainter& painter)
{
    PaintBlade(painter, {60, 116, 8, 72}, c_cLeaf, 0.5);
    PaintBlade(painter, {68, 116, 120, 72}, c_cLeaf, 0.5);
}

void PaintLeaf(QPainter& painter)
{
    PaintBlade(painter, {24, 112, 108, 14}, c_cLeaf, 0.55);
}

void PaintSpine(QPainter& painter)
{
    const QPolygonF points({{44, 114}, {70, 82}, {56, 48}, {84, 16}});
    painter.setPen(QPen(c_cGuide, 4));
    painter.drawPolyline(points);
    Fill(painter, c_cGuide);
    for (const QPointF& point : points)
    {
        painter.drawEllipse(point, 8, 8);
    }
}

void PaintTree(QPainter& painter)
{
    PaintLine(painter, {64, 116, 64, 70}, c_cWood, 14);
    Fill(painter, c_cLeaf.darker(120));
    for (const QPointF center :
         {QPointF(38, 62), QPointF(90, 62), QPointF(64, 38), QPointF(64, 60)})
    {
        painter.drawEllipse(center, 29, 27);
    }
}

void PaintZone(QPainter& painter)
{
    painter.setPen(QPen(c_cGuide, 6));
    painter.setBrush(c_cGuide.darker(220));
    painter.drawEllipse(QPointF(64, 78), 54, 28);
}

void PaintRock(QPainter& painter)
{
    Fill(painter, QColor(150, 150, 155));
    painter.drawPolygon(QPolygonF({{30, 82}, {42, 38}, {72, 22}, {98, 52}, {96, 86}, {62, 94}}));
    Fill(painter, QColor(205, 205, 210));
    painter.drawPolygon(QPolygonF({{42, 38}, {72, 22}, {98, 52}, {64, 62}}));
}

void PaintProxy(QPainter& painter)
{
    painter.setPen(QPen(c_cProxy, 5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(22, 12, 84, 104);
    Fill(painter, c_cProxy);
    painter.drawPolygon(QPolygonF({{64, 26}, {92, 100}, {36, 100}}));
}

void PaintCage(QPainter& painter)
{
    painter.setPen(QPen(c_cGuide, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(c_cCageOutline);
    const QPointF inner(66, 64);
    for (const QPointF& corner : c_cCageOutline)
    {
        painter.drawLine(corner, inner);
    }
    Fill(painter, c_cGuide);
    for (const QPointF& corner : c_cCageOutline)
    {
        painter.drawRect(QRectF(corner - QPointF(6, 6), QSizeF(12, 12)));
    }
}

/// The smooth limit surface inside its cage: a rounded blob with a highlight.
void PaintSubdivision(QPainter& painter)
{
    QPainterPath surface;
    const qsizetype count = c_cCageOutline.size();
    const auto midpoint = [&](qsizetype index)
    { return (c_cCageOutline[index % count] + c_cCageOutline[(index + 1) % count]) / 2.0; };
    surface.moveTo(midpoint(0));
    for (qsizetype index = 1; index <= count; ++index)
    {
        surface.quadTo(c_cCageOutline[index % count], midpoint(index));
    }
    Fill(painter, c_cSurface);
    painter.drawPath(surface);
    Fill(painter, c_cSurface.lighter(140));
    painter.drawEllipse(QPointF(56, 50), 18, 12);
}

struct SIcon
{
    const char* m_pName;
    std::vector<void (*)(QPainter&)> m_vLayers;
};

const SIcon c_aIcons[] = {
    {"tree", {PaintTree}},
    {"spine", {PaintSpine}},
    {"branch", {PaintBranch}},
    {"frond", {PaintFrond}},
    {"frond_leaf", {PaintFrond, PaintLeafPair}},
    {"branch-frond", {PaintFrond, PaintBranch}},
    {"branch-frond-leaf", {PaintFrond, PaintLeafPair, PaintBranch}},
    {"leaf", {PaintLeaf}},
    {"zone", {PaintZone}},
    {"zone_mesh", {PaintZone, PaintRock}},
    {"proxy", {PaintProxy}},
    {"subdiv", {PaintSubdivision}},
    {"cage", {PaintCage}},
};

QImage Paint(const SIcon& icon)
{
    QImage image(c_iSize, c_iSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto paintLayer : icon.m_vLayers)
    {
        paintLayer(painter);
    }
    painter.end();
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("Usage: generator_icon_maker FOLDER\n", stderr);
        return 1;
    }

    for (const SIcon& icon : c_aIcons)
    {
        const std::string path = std::string(argv[1]) + "/generator_" + icon.m_pName + ".tga";
        if (!WriteWholeFile(path, EncodeTarga(Paint(icon))))
        {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
