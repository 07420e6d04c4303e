// Renders the printable ASCII characters of a TrueType font into a bitmap font file.

#include "core/KivFiles.h"
#include "gl/BitmapFont.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cstdio>

namespace
{
constexpr int c_iPictureSide = 512;

// Labels in the views are 14 pixels high, which then is exactly the second mipmap.
constexpr int c_iLineHeight = 56;

/// Keeps neighbours apart in the first three mipmaps.
constexpr int c_iMargin = 4;

/// Above the bottom of the line, where the text drawer's baseline alignments expect it.
constexpr double c_dBaseline = 0.19 * c_iLineHeight;

QRawFont LoadFace(const QString& path)
{
    QRawFont face(path, c_iLineHeight, QFont::PreferNoHinting);
    if (face.isValid())
    {
        face.setPixelSize(c_iLineHeight * c_iLineHeight / (face.ascent() + face.descent()));
    }
    return face;
}

/// A glyph is cut off at its cell, so one that overhangs is moved inside.
void PaintGlyph(QPainter& painter, const QPainterPath& outline, const QRect& cell)
{
    const QRectF ink = outline.boundingRect();
    const double shift = std::max(-ink.left(), std::min(0.0, cell.width() - ink.right()));
    painter.setClipRect(cell);
    painter.fillPath(
        outline.translated(cell.x() + shift, cell.y() + cell.height() - std::round(c_dBaseline)),
        Qt::white);
}

SGlyph GlyphOf(const QRect& cell)
{
    const auto top = static_cast<uint32_t>(cell.y() - SBitmapFont::c_fRowShift * c_iPictureSide);
    return {.m_uiTop = top,
            .m_uiLeft = static_cast<uint32_t>(cell.x()),
            .m_uiBottom = top + c_iLineHeight,
            .m_uiRight = static_cast<uint32_t>(cell.x() + cell.width()),
            .m_bPresent = true,
            .m_fAdvance = static_cast<float>(cell.width()) / c_iLineHeight};
}

/// Nothing when the glyphs do not fit into the picture.
std::optional<SBitmapFont> RenderFont(const QRawFont& face)
{
    SBitmapFont font = {
        .m_uiWidth = c_iPictureSide, .m_uiHeight = c_iPictureSide, .m_uiLineHeight = c_iLineHeight};
    QImage picture(c_iPictureSide, c_iPictureSide, QImage::Format_Alpha8);
    picture.fill(0);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QPoint pen(c_iMargin, c_iMargin);
    for (char character = ' '; character <= '~'; ++character)
    {
        const QList<quint32> indices = face.glyphIndexesForString(QChar::fromLatin1(character));
        const int width = qRound(face.advancesForGlyphIndexes(indices).front().x());
        if (pen.x() + width + c_iMargin > c_iPictureSide)
        {
            pen = {c_iMargin, pen.y() + c_iLineHeight + 2 * c_iMargin};
        }
        const QRect cell(pen, QSize(width, c_iLineHeight));
        if (!picture.rect().contains(cell))
        {
            return std::nullopt;
        }
        PaintGlyph(painter, face.pathForGlyph(indices.front()), cell);
        font.m_asGlyphs[character] = GlyphOf(cell);
        pen.rx() += width + 2 * c_iMargin;
    }
    painter.end();

    font.m_strCoverage.assign(reinterpret_cast<const char*>(picture.constBits()),
                              picture.sizeInBytes());
    return font;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fputs("Usage: font_maker FONT.ttf OUTPUT.fnt\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);

    const QRawFont face = LoadFace(QString::fromUtf8(argv[1]));
    const std::optional<SBitmapFont> font = face.isValid() ? RenderFont(face) : std::nullopt;
    if (!font)
    {
        std::fprintf(stderr, "%s cannot be read, or its glyphs are too wide\n", argv[1]);
        return 1;
    }
    if (!WriteWholeFile(argv[2], EncodeBitmapFont(*font)))
    {
        std::fprintf(stderr, "%s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
