/*
 * Checks what is drawn over and behind the scene: separators, height ruler, ground shadow, wind
 * anchor, background and viewport names. The first tests call the geometry functions directly and
 * need no window. The others paint and look for known colours at known pixels, with rows counted
 * from the bottom; where a mark belongs to a point of the scene, gluProject with the matrices of
 * the view record tells the pixel. Several switch the grid off so that its lines do not mix with
 * the colours looked for.
 */
#include "tests/vevozev/tree_window/ViewportWindow.h"
#include "tree_window/3d_display_system/OverlayGeometry.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <GL/glu.h>
#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ViewportOverlayGeometry, TheRulerTicksEverySpacingBelowTheTopAndNeverWithoutASpacing)
{
    // Ticks are the multiples of the spacing strictly below the top, so a top of 30 gets none at
    // 30. Their number is capped at c_iMostRulerTicks, since a spacing of 10 up to 1e30 would
    // otherwise call for 1e29 of them.
    EXPECT_THAT(ComputeRulerTicks(10.0f, 35.0f), ElementsAre(10.0f, 20.0f, 30.0f));
    EXPECT_THAT(ComputeRulerTicks(10.0f, 30.0f), ElementsAre(10.0f, 20.0f));
    EXPECT_THAT(ComputeRulerTicks(10.0f, 10.0f), IsEmpty());
    // A spacing of zero or less would never reach the top, so there are no ticks at all.
    EXPECT_THAT(ComputeRulerTicks(0.0f, 35.0f), IsEmpty());
    EXPECT_THAT(ComputeRulerTicks(-10.0f, 35.0f), IsEmpty());
    // A zone's disc may stand far higher than any tree.
    EXPECT_EQ(ComputeRulerTicks(10.0f, 1e30f).size(), size_t(c_iMostRulerTicks));
}

// The results are left, right, bottom and top. Style 0 keeps the ratio and covers: 800 by 400,
// centred, runs from -200 to 600. Style 1 keeps it and fits: 400 by 200 leaves 100 below and
// above. Style 2 ignores the ratio and takes the viewport as it is.
TEST(ViewportOverlayGeometry, ABackgroundImageCoversFitsOrFillsTheViewport)
{
    // An image twice as wide as high in a square viewport.
    EXPECT_THAT(FitBackgroundImage(0, 400, 400, 2.0f), ElementsAre(-200, 600, 0, 400));
    EXPECT_THAT(FitBackgroundImage(1, 400, 400, 2.0f), ElementsAre(0, 400, 100, 300));
    EXPECT_THAT(FitBackgroundImage(2, 400, 400, 2.0f), ElementsAre(0, 400, 0, 400));

    // And one twice as high as wide.
    EXPECT_THAT(FitBackgroundImage(0, 400, 400, 0.5f), ElementsAre(0, 400, -200, 600));
    EXPECT_THAT(FitBackgroundImage(1, 400, 400, 0.5f), ElementsAre(100, 300, 0, 400));
}

TEST(ViewportOverlayGeometry, TheShadowDiscHasFiveSegmentsAUnitWithinBounds)
{
    // Five times the argument, held between 20 and 1000: 2 would give 10 and gets 20, 10 gives 50,
    // and 300 would give 1500 and gets 1000.
    EXPECT_EQ(CountShadowSegments(0.0f), 20);
    EXPECT_EQ(CountShadowSegments(2.0f), 20);
    EXPECT_EQ(CountShadowSegments(10.0f), 50);
    EXPECT_EQ(CountShadowSegments(300.0f), 1000);
}

class ViewportOverlays : public CViewportTest
{
protected:
    /// Whether any pixel next to `at` has the colour, within a level or two.
    static bool IsNear(const QImage& picture, const QPoint& at, std::array<int, 3> colour)
    {
        // A projected point is cut to whole pixels, so a thin line may be drawn one pixel beside
        // it; the eight neighbours count as well.
        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                const std::array<int, 3> pixel = PixelAt(picture, at.x() + dx, at.y() + dy);
                bool same = true;
                for (int channel = 0; channel < 3; ++channel)
                {
                    // Blending may round a level up or down: with 191 expected, 193 still passes
                    // and 194 does not.
                    same = same && std::abs(pixel[channel] - colour[channel]) <= 2;
                }
                if (same)
                {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(ViewportOverlays, SeparatorsHaveALightUpperLeftAndADarkLowerRightEdge)
{
    View().SetLayout(ELayout::LO_FOUR);
    const QImage picture = Paint();
    const std::array<int, 3> white = {255, 255, 255};
    const std::array<int, 3> black = {0, 0, 0};
    const std::array<int, 3> grey = {128, 128, 128};

    // Above the band across, the band down the middle spans 398 to 402.
    EXPECT_EQ(PixelAt(picture, 398, 500), white);
    EXPECT_EQ(PixelAt(picture, 400, 500), grey);
    EXPECT_EQ(PixelAt(picture, 402, 500), black);
    // The first column of the viewport itself, which shows that the band ends at 402.
    EXPECT_NE(PixelAt(picture, 403, 500), black);

    // Left of it, the band across spans 298 to 302.
    EXPECT_EQ(PixelAt(picture, 100, 302), white);
    // Rows count upwards, so the light upper edge of this band is at 302 and the dark lower one at
    // 298, the reverse of the columns above.
    EXPECT_EQ(PixelAt(picture, 100, 300), grey);
    EXPECT_EQ(PixelAt(picture, 100, 298), black);
    EXPECT_NE(PixelAt(picture, 100, 297), black);
}

TEST_F(ViewportOverlays, TheHeightRulerStandsBesideTheTreeWithOrWithoutAGridSpacing)
{
    CGenerator& trunks = SetCount(Add("Spine", Tree()), 1);
    RemoveVariances(trunks);
    Set(trunks, "Spine:Perturbance", false);
    Settle();
    Model().RequestBatchRebuild();
    Paint();
    View().ZoomAll(true);
    // The ruler is drawn in the colour of the grid. Magenta cannot be mistaken for the tree or the
    // ground.
    View().GetGrid(VIEWPORT_UPPER_RIGHT).SetGridColor({1.0f, 0.0f, 1.0f, 1.0f});

    const auto rulerOnScreen = [&]
    {
        const KivBox& bounds = Model().GetStatistics().m_cBounds;
        // Half way up the ruler, two tick lengths beyond the largest x of the tree: a spacing of
        // 10 gives ticks of 0.75 and a distance of 1.5. Without a spacing the distance shrinks to
        // nothing.
        const float tick = 0.075f * static_cast<float>(View().GetGrid(2).GetSpacing());
        const KivVec3 middle(bounds.m_vecMax.x + 2.0f * tick, 0.0f, bounds.m_vecMax.z * 0.5f);
        const SViewRecord& view = View().GetViewRecord(VIEWPORT_UPPER_RIGHT);
        std::array<double, 3> window{};
        gluProject(middle.x, middle.y, middle.z, view.m_adModelview.data(),
                   view.m_adProjection.data(), view.m_aiViewport.data(), &window[0], &window[1],
                   &window[2]);
        return QPoint(static_cast<int>(window[0]), static_cast<int>(window[1]));
    };
    QImage picture = Paint();
    EXPECT_TRUE(IsNear(picture, rulerOnScreen(), {255, 0, 255}));

    // A spacing read from a document may be anything.
    for (const int spacing : {0, -10})
    {
        // ComputeRulerTicks yields no ticks for either spacing, but the upright line of the ruler
        // still has to be there.
        View().GetGrid(VIEWPORT_UPPER_RIGHT).SetSpacing(spacing);
        picture = Paint();
        EXPECT_TRUE(IsNear(picture, rulerOnScreen(), {255, 0, 255})) << spacing;
    }

    // Seen from above it would lie flat.
    View().SetProjectionType(EProjectionType::XYPlane);
    picture = Paint();
    int magenta = 0;
    for (int y = 0; y < picture.height(); ++y)
    {
        for (int x = 0; x < picture.width(); ++x)
        {
            // Only the exact colour counts here, without the tolerance of IsNear.
            magenta += picture.pixelColor(x, y) == QColor(255, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_EQ(magenta, 0);
}

TEST_F(ViewportOverlays, TheGroundDarkensUnderTheTreesShadowUnlessItIsHidden)
{
    CGenerator& trunks = SetCount(Add("Spine", Tree()), 1);
    SetConstant(SetCount(Add("Spine", trunks), 6), "Spine:Start angle", 0.4f);
    Settle();
    Model().RequestBatchRebuild();
    Paint();
    View().ZoomAll(true);
    // Grid lines on the ground could be counted as shadow.
    View().EnableGridRendering(false);

    // Beside the trunk and below the crown there is nothing but the ground.
    const auto countShadowed = [&]
    {
        const QImage picture = Paint();
        const KivVec4& background = View().GetBackgroundColour();
        int shadowed = 0;
        // Only the lowest third is searched. QImage counts its rows from the top, so y = 0 has to
        // become the last row.
        for (int y = 0; y < picture.height() / 3; ++y)
        {
            for (int x = 0; x < picture.width(); ++x)
            {
                const QColor pixel = picture.pixelColor(x, picture.height() - 1 - y);
                // Darker means clearly less blue than the background: with a background of 0.5,
                // anything below 0.4.
                shadowed += pixel.blueF() < background.z - 0.1f ? 1 : 0;
            }
        }
        return shadowed;
    };
    EXPECT_GT(countShadowed(), 100);
    View().m_bShowGround = false;
    // The tree is still drawn, so a count of zero also shows that the trunk was not among the
    // pixels counted before.
    EXPECT_EQ(countShadowed(), 0);
}

TEST_F(ViewportOverlays, TheWindAnchorIsMarkedWhileTheSelectedWindSourceBlows)
{
    CGenerator& trunks = SetCount(Add("Spine", Tree()), 1);
    RemoveVariances(trunks);
    Settle();
    Model().RequestBatchRebuild();
    Paint();
    View().ZoomAll(true);
    View().EnableGridRendering(false);
    CFan& fan = *Model().GetFan();
    Set(fan, "Settings:Enabled", true);
    Paint();

    const KivVec3 anchor = Model().GetWindState().GetAnchorPosition();
    const SViewRecord& view = View().GetViewRecord(VIEWPORT_UPPER_RIGHT);
    std::array<double, 3> window{};
    // Nothing below moves the view, so this one pixel serves all the pictures that follow.
    gluProject(anchor.x, anchor.y, anchor.z, view.m_adModelview.data(), view.m_adProjection.data(),
               view.m_aiViewport.data(), &window[0], &window[1], &window[2]);
    const QPoint at(static_cast<int>(window[0]), static_cast<int>(window[1]));

    // The anchor lies on the ground here, so its white point has its quarter-black foot on it.
    const std::array<int, 3> marked = {191, 191, 191};
    // A quarter of black over white leaves 0.75 * 255 = 191. The wind source blows already but is
    // not selected, so there is no mark yet.
    EXPECT_FALSE(IsNear(Paint(), at, marked));
    fan.SetSelected(true);
    EXPECT_TRUE(IsNear(Paint(), at, marked));
    // Still selected, but no longer blowing: the mark needs both.
    Set(fan, "Settings:Enabled", false);
    EXPECT_FALSE(IsNear(Paint(), at, marked));
}

TEST_F(ViewportOverlays, ABackgroundImageShowsLetterboxedUntilItsViewportTurnsItOff)
{
    // The figure is twice as tall as wide, white on black where it is transparent.
    View().SetBackgroundImage(m_cApp.GetApplicationFolder() + "/../app_data/man.tga");
    View().m_iBackgroundStyle = 1;
    View().EnableGridRendering(false);
    const KivVec4& colour = View().GetBackgroundColour();
    // The colour runs from 0 to 1 and is cut to whole levels, not rounded: 0.5 becomes 127.
    const std::array<int, 3> background = {static_cast<int>(colour.x * 255.0f),
                                           static_cast<int>(colour.y * 255.0f),
                                           static_cast<int>(colour.z * 255.0f)};
    const std::array<int, 3> black = {0, 0, 0};
    const std::array<int, 3> white = {255, 255, 255};

    QImage picture = Paint();
    // In the window of 800 by 600 the fitted image is 300 wide and spans 250 to 550. Column 240 is
    // just outside, 260 is in its black margin and 400 is on the figure.
    EXPECT_EQ(PixelAt(picture, 240, 300), background);
    EXPECT_EQ(PixelAt(picture, 260, 300), black);
    EXPECT_EQ(PixelAt(picture, 400, 300), white);

    View().m_iBackgroundStyle = 2;
    picture = Paint();
    // Stretched over the full width, the black margin now reaches out to column 20, which the
    // fitted image left free.
    EXPECT_EQ(PixelAt(picture, 20, 300), black);

    View().ToggleBackground();
    picture = Paint();
    EXPECT_EQ(PixelAt(picture, 400, 300), background);
}

TEST_F(ViewportOverlays, TheBackgroundIsItsColourEvenWhereTheApplicationAsksForAGradient)
{
    View().EnableGridRendering(false);
    const KivVec4& colour = View().GetBackgroundColour();
    const std::array<int, 3> background = {static_cast<int>(colour.x * 255.0f),
                                           static_cast<int>(colour.y * 255.0f),
                                           static_cast<int>(colour.z * 255.0f)};
    m_cApp.m_bGradientBackground = true;
    const QImage picture = Paint();
    // Close to the bottom, in the middle and in the top row: a gradient from bottom to top would
    // miss the colour in at least one of them.
    for (const int y : {1, c_iHeight / 2, c_iHeight - 1})
    {
        EXPECT_EQ(PixelAt(picture, 10, y), background) << y;
    }
}

} // namespace

TEST_F(ViewportOverlays, TheCurrentViewportIsNamedAlwaysOnlyBesideOthersOrNever)
{
    // The name is drawn in yellow into the top rows of the current viewport, which is the upper
    // right one of four.
    const auto isNamed = [&]
    {
        const QImage picture = Paint();
        int yellow = 0;
        // Rows count from the bottom, so these are the top 20, 580 to 599. The single viewport and
        // the upper right one of four both reach up there, so the same search serves both layouts.
        for (int y = c_iHeight - 20; y < c_iHeight; ++y)
        {
            for (int x = 0; x < c_iWidth; ++x)
            {
                const auto [red, green, blue] = PixelAt(picture, x, y);
                yellow += red > 200 && green > 200 && blue < 60 ? 1 : 0;
            }
        }
        // More than a few stray pixels are asked for before the viewport counts as named.
        return yellow > 20;
    };
    // The label setting, then whether a name is expected with one viewport and with four: 0 shows
    // it in both, 1 only with four, 2 in neither.
    const struct
    {
        int m_iShowLabels;
        bool m_bAlone;
        bool m_bBesideOthers;
    } choices[] = {{0, true, true}, {1, false, true}, {2, false, false}};
    for (const auto& [showLabels, alone, besideOthers] : choices)
    {
        View().m_iShowLabels = showLabels;
        View().SetLayout(ELayout::LO_ONE);
        EXPECT_EQ(isNamed(), alone) << showLabels;
        View().SetLayout(ELayout::LO_FOUR);
        EXPECT_EQ(isNamed(), besideOthers) << showLabels;
    }
}
