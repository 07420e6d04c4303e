// The editor's pictures against the texts drawn over and beside them.

#include "core/KivFiles.h"
#include "generation_editor/EditorLook.h"
#include "gl/KivTextureText.h"
#include "gl/TargaReader.h"
#include "tests/support/ProjectPaths.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace editor_look;

std::string DataPath(const std::string& file)
{
    return SourcePath("data/app_data/" + file);
}

QImage Picture(const std::string& file)
{
    return QImage(QString::fromStdString(DataPath(file))).convertToFormat(QImage::Format_ARGB32);
}

/// A Targa picture with its rows from the top, as the other pictures are read.
QImage TargaPicture(const std::string& file)
{
    const auto decoded = DecodeTarga(ReadWholeFile(DataPath(file)).value_or(""));
    if (!decoded || !decoded->HasAlpha())
    {
        return {};
    }
    QImage picture(decoded->GetWidth(), decoded->GetHeight(), QImage::Format_ARGB32);
    for (int row = 0; row < picture.height(); ++row)
    {
        for (int column = 0; column < picture.width(); ++column)
        {
            const uint8_t* bgra = decoded->GetPixel(column, picture.height() - 1 - row);
            picture.setPixel(column, row, qRgba(bgra[2], bgra[1], bgra[0], bgra[3]));
        }
    }
    return picture;
}

/// The width of a text at the counts' size.
float CountWidth(const std::string& text)
{
    static const bool fontRead =
        KivTextureText::Initialize(ReadWholeFile(DataPath("verdana_large.fnt")).value_or(""));
    EXPECT_TRUE(fontRead);
    KivTextureText measure;
    measure.SetSize(c_fCountSize);
    return measure.GetWidth(text);
}

/// A layout point as the view shows it.
KivVector2 ToView(const KivVector2& layout, bool landscape)
{
    return landscape ? KivVector2{layout.y, -layout.x} : layout;
}

/// The pixel of a picture drawn over `rect` that shows `point`, when it shows it.
std::optional<QColor> PixelOver(const QImage& picture, const KivRect& rect, const KivVector2& point)
{
    if (!rect.Contains(point))
    {
        return std::nullopt;
    }
    const auto column = static_cast<int>((point.x - rect.x0) / rect.GetWidth() * picture.width());
    const auto row = static_cast<int>((rect.y1 - point.y) / rect.GetHeight() * picture.height());
    return picture.pixelColor(std::clamp(column, 0, picture.width() - 1),
                              std::clamp(row, 0, picture.height() - 1));
}

struct SRgb
{
    double red;
    double green;
    double blue;
};

SRgb Over(const SRgb& below, double red, double green, double blue, double alpha)
{
    return {below.red + (red - below.red) * alpha, below.green + (green - below.green) * alpha,
            below.blue + (blue - below.blue) * alpha};
}

/// Relative luminance of a colour whose components are coded as a screen shows them.
double Luminance(const SRgb& colour)
{
    const auto linear = [](double coded)
    { return coded <= 0.04045 ? coded / 12.92 : std::pow((coded + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

double Contrast(const SRgb& one, const SRgb& other)
{
    const double lighter = std::max(Luminance(one), Luminance(other));
    const double darker = std::min(Luminance(one), Luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

class Pictures : public testing::TestWithParam<bool>
{
};

TEST_P(Pictures, TheTreeIconKeepsClearOfTheTotal)
{
    const bool landscape = GetParam();
    const QImage icon = TargaPicture("generator_tree.tga");
    ASSERT_FALSE(icon.isNull());

    // The widest total that a tree reaches, and a gap of one line of it all round.
    const float width = CountWidth("Total: 1,234,567");
    const KivVector2 corner = landscape ? c_vecTotalLandscape : c_vecTotalPortrait;
    const float left = landscape ? corner.x : corner.x - width;
    const float gap = c_fCountSize;
    const KivRect clear{left - gap, corner.y - c_fCountSize - gap, left + width + gap,
                        corner.y + gap};

    // The root's icon, upright in both orientations, on its box of side 2 about the origin.
    const KivRect box{-1.0f, -1.0f, 1.0f, 1.0f};
    for (int row = 0; row < icon.height(); ++row)
    {
        for (int column = 0; column < icon.width(); ++column)
        {
            const KivVector2 point{box.x0 + (column + 0.5f) * box.GetWidth() / icon.width(),
                                   box.y1 - (row + 0.5f) * box.GetHeight() / icon.height()};
            if (clear.Contains(point))
            {
                ASSERT_EQ(icon.pixelColor(column, row).alpha(), 0)
                    << "the icon reaches the total at pixel " << column << ", " << row;
            }
        }
    }
}

// 3:1 is the least contrast at which small figures are still read at a glance, and what the bare
// ground band gives the counts' colour: no picture drawn under a count may make it fainter.
TEST_P(Pictures, TheRowCountsStandOutFromWhatIsUnderThem)
{
    const bool landscape = GetParam();
    const QImage ground = Picture("generation_ground.png");
    const std::pair<KivVector2, QImage> icons[] = {
        {c_vecForcesIcon, Picture("force_icon.png")},
        {c_vecMeshForcesIcon, Picture("mesh_force_icon.png")},
    };
    ASSERT_FALSE(ground.isNull());

    // What the view shows at a point before the text: the band or the background, the ground's
    // picture, and any row icon, at its full opacity as when its row has something.
    const auto under = [&](const KivVector2& point)
    {
        const bool inBand = landscape ? point.x < 0.0f : point.y < 0.0f;
        const KivVec4& base = inBand ? c_vecGroundBand : c_vecBackground;
        SRgb colour{base.x, base.y, base.z};
        if (const auto pixel = PixelOver(ground, c_cGroundPicture, point))
        {
            colour = Over(colour, pixel->redF(), pixel->greenF(), pixel->blueF(),
                          pixel->alphaF() * c_fGroundPictureOpacity);
        }
        for (const auto& [at, picture] : icons)
        {
            const KivVector2 centre = ToView(at, landscape);
            const float half = c_fRowIconSize / 2.0f;
            const KivRect square{centre.x - half, centre.y - half, centre.x + half,
                                 centre.y + half};
            if (const auto pixel = PixelOver(picture, square, point))
            {
                colour =
                    Over(colour, pixel->redF(), pixel->greenF(), pixel->blueF(), pixel->alphaF());
            }
        }
        return colour;
    };

    // A count of four figures, with its thousands separator.
    const float width = CountWidth("1,234");
    constexpr int c_iSamples = 40; // along each side of the count's box
    for (const auto& [at, picture] : icons)
    {
        const KivVector2 start = ToView(at, landscape) + c_vecCountOffset;
        double weakest = 100.0;
        for (int column = 0; column <= c_iSamples; ++column)
        {
            for (int row = 0; row <= c_iSamples; ++row)
            {
                const KivVector2 point{start.x + width * column / c_iSamples,
                                       start.y + c_fCountSize * (row / float(c_iSamples) - 0.5f)};
                const SRgb below = under(point);
                const SRgb text =
                    Over(below, c_vecCount.x, c_vecCount.y, c_vecCount.z, c_vecCount.w);
                weakest = std::min(weakest, Contrast(text, below));
            }
        }
        EXPECT_GE(weakest, 3.0) << "the count of the row at " << at.x << ", " << at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, Pictures, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

} // namespace
