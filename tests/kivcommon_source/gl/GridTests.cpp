/*
 * Drives a KivGrid through its view, mouse, drag, XML and drawing calls and compares the results
 * with worked-out coordinates. The Grid fixture fixes a scale of ten pixels to the unit, so a
 * pixel position becomes a view position when it is divided by ten and added to the lower edge of
 * the view. GridDrawing adds an offscreen picture of the same size as the map, so that map pixels
 * and read-back pixels agree. Rows count upwards from the bottom in both.
 */
#include "gl/Gl.h"
#include "gl/KivGrid.h"
#include "tests/gl_support/OffscreenGl.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using EDragMode = KivGrid::EDragMode;

namespace
{

MATCHER_P4(IsRect, x0, y0, x1, y1, "")
{
    *result_listener << arg.x0 << ", " << arg.y0 << ", " << arg.x1 << ", " << arg.y1;
    // A NaN in any coordinate makes this comparison false, so the matcher refuses it as well.
    return (KivVec4(arg.x0, arg.y0, arg.x1, arg.y1) - KivVec4(x0, y0, x1, y1)).Length() < 1e-3f;
}

/// 200 by 100 pixels, ten to the unit, with the origin in the middle.
class Grid : public testing::Test
{
protected:
    Grid()
    {
        grid.SetMapSize(200, 100);
        grid.SetView({-10, -5, 10, 5});
    }

    bool Drag(EDragMode mode, int x0, int y0, int x1, int y1, KivRect* selection = nullptr)
    {
        grid.BeginDrag(x0, y0, mode);
        grid.UpdateDrag(x1, y1);
        return grid.EndDrag(selection);
    }

    KivGrid grid;
};

TEST_F(Grid, SnapsHalvesAwayFromZero)
{
    grid.SetTranslationSnap(true, 1.0f);
    grid.SetUnitsScale(2.0f);
    // The mouse is at x = -10 + 110 / 10 = 1 and y = -5 + 21 / 10 = -2.9. The step is 1 * 2 = 2
    // units, so x is half a step and goes up to 2, while y is -1.45 steps and goes to -2.
    grid.SetMousePosition(110, 21);
    EXPECT_EQ(grid.GetSnappedMousePosition(), KivVector2(2, -2));
    EXPECT_EQ(grid.GetSnappedMousePosition(true), KivVector2(1, -2.9f));

    grid.SetTranslationSnap(true, 0.0f);
    EXPECT_EQ(grid.GetSnappedMousePosition(), grid.GetMousePosition());
}

TEST_F(Grid, PansAndZoomsWithinTheThreshold)
{
    // The view moves against the pixels: 50 to the right takes 5 units off x, and 10 down adds 1
    // to y.
    grid.Pan(50, -10);
    EXPECT_THAT(grid.GetView(), IsRect(-15, -4, 5, 6));
    // Ten pixels are one unit here, added above and below: the height grows from 10 to 12 and the
    // width follows to 24, around the unchanged centre (-5, 1).
    grid.Zoom(0, 10);
    EXPECT_THAT(grid.GetView(), IsRect(-17, -5, 7, 7));
    grid.Zoom(0, -60);
    EXPECT_THAT(grid.GetView(), IsRect(-17, -5, 7, 7)) << "a view is never turned inside out";
    grid.Zoom(0, -49);
    EXPECT_THAT(grid.GetView(), IsRect(-6.002f, 0.499f, -3.998f, 1.501f));
}

TEST_F(Grid, KeepsItsViewWhileTheMapHasNoSize)
{
    // A scale or an aspect taken from a zero side would put infinities or NaN into the view, so
    // each call must leave it alone.
    grid.SetMapSize(200, 0);
    grid.Pan(1, 1);
    grid.Zoom(0, 1);
    grid.MatchAspectKeepHeight();
    grid.SetMapSize(0, 0);
    grid.ZoomToRect({0, 0, 1, 1});
    EXPECT_THAT(grid.GetView(), IsRect(-10, -5, 10, 5));
}

TEST_F(Grid, FramesRectanglesInTheShapeOfTheMap)
{
    // The result is 22 units wide, one more than the rectangle on each side, and 11 high to keep
    // the 2 to 1 shape of the map, around the centre (10, 1).
    grid.ZoomToRect({0, 0, 20, 2});
    EXPECT_THAT(grid.GetView(), IsRect(-1, -4.5f, 21, 6.5f));
    grid.FrameRect({0, 0, 20, 2}, 1.0f, 5.0f);
    EXPECT_THAT(grid.GetView(), IsRect(-12, -10, 32, 12));

    grid.SetMapSize(100, 100);
    // The height of 22 stays, and the square map makes the width 22 too, around x = 10.
    grid.MatchAspectKeepHeight();
    EXPECT_THAT(grid.GetView(), IsRect(-1, -10, 21, 12));
}

TEST_F(Grid, AZoomBandZoomsUnlessItIsNarrow)
{
    // Nine pixels across count as narrow however tall the band is; ten, as below, are enough.
    Drag(EDragMode::Zoom, 100, 50, 109, 90);
    EXPECT_THAT(grid.GetView(), IsRect(-10, -5, 10, 5));
    // The band spans x 0 to 1 and y 0 to 4. Its height of 4 decides, so the view becomes 8 wide
    // around x = 0.5.
    Drag(EDragMode::Zoom, 100, 50, 110, 90);
    EXPECT_THAT(grid.GetView(), IsRect(-3.5f, 0, 4.5f, 4));
    EXPECT_EQ(grid.GetDragMode(), EDragMode::None);
}

TEST_F(Grid, ASelectionBandTellsItsAreaAndDirection)
{
    KivRect selection;
    // Only the drag to the right and downwards gives false; reversing either direction gives true.
    // The area comes out with its lower corner first whichever way the drag ran.
    EXPECT_FALSE(Drag(EDragMode::Select, 20, 90, 60, 10));
    EXPECT_TRUE(Drag(EDragMode::Select, 20, 10, 60, 90));
    EXPECT_TRUE(Drag(EDragMode::Select, 60, 90, 20, 10, &selection));
    EXPECT_THAT(selection, IsRect(-8, -4, -4, 4));
}

TEST_F(Grid, SettingsSurviveADocument)
{
    grid.SetTranslationSnap(true, 0.25f);
    grid.SetRotationSnap(true, 5.0f);
    grid.SetSpacing(8);
    grid.SetGridType(KivGrid::EType::Crosses);
    grid.SetGridColor({0.25f, 0.5f, 0.75f, 1});
    grid.SetRenderingEnabled(false);
    grid.SetClipPlanes(-3, 4);
    grid.SetMousePosition(30, 40);
    KivMasterXMLInterface first;
    first.New("Grid");
    grid.WriteXML(first);

    KivGrid loaded;
    loaded.ReadXML(first);
    KivMasterXMLInterface second;
    second.New("Grid");
    loaded.WriteXML(second);
    EXPECT_EQ(second.SaveToBuffer(), first.SaveToBuffer());
    EXPECT_EQ(loaded.GetView(), grid.GetView());
    // The stored 2.0 equals the snap step 0.25 times the spacing 8.
    EXPECT_EQ(first.ReadFloat("m_fGridDensity"), 2.0f);

    // A document without settings must bring the defaults back, not leave the 5 degree step and
    // the disabled rendering read from the first one.
    second.New("Grid");
    loaded.ReadXML(second);
    EXPECT_EQ(loaded.GetRotationSnap().m_fStep, 15.0f);
    EXPECT_TRUE(loaded.IsRenderingEnabled());
}

class GridDrawing : public Grid
{
protected:
    std::vector<int> LitInRow(int y) const
    {
        std::vector<int> columns;
        for (int x = 0; x < gl.GetWidth(); ++x)
        {
            if (gl.ReadPixel(x, y) != c_sBlackPixel)
            {
                columns.push_back(x);
            }
        }
        return columns;
    }

    COffscreenGl gl{200, 100};
};

TEST_F(GridDrawing, LinesLieOnMultiplesOfTheStepWithAThickAxis)
{
    // The odd 0.05 puts the lines on pixel centres: x = -10 falls at (12.35 - 10) * 10 = 23.5,
    // inside column 23, and y = 5 at 39.5, inside row 39. The axis x = 0 at 123.5 is three pixels
    // thick.
    grid.SetView({-12.35f, 1.05f, 7.65f, 11.05f});
    grid.SetSpacing(5);
    grid.Draw();
    EXPECT_THAT(LitInRow(10), ElementsAre(23, 73, 122, 123, 124, 173));
    EXPECT_EQ(LitInRow(39).size(), 200u);
    EXPECT_EQ(gl.ReadPixel(23, 10), (SPixel{102, 102, 102}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GridDrawing, PointsAndCrossesMarkTheIntersections)
{
    // The intersections in view are (10, 10) and (20, 10), at columns 89.5 and 189.5 and row 89.5.
    // A point is three pixels wide there.
    grid.SetView({1.05f, 1.05f, 21.05f, 11.05f});
    grid.SetSpacing(10);
    grid.SetGridType(KivGrid::EType::Points);
    grid.Draw();
    EXPECT_THAT(LitInRow(89), ElementsAre(88, 89, 90, 188, 189, 190));

    gl.Clear();
    grid.SetGridType(KivGrid::EType::Crosses);
    grid.Draw();
    // Six rows above the intersection only the upright arms are met, one pixel wide; row 70 lies
    // beyond them.
    EXPECT_THAT(LitInRow(95), ElementsAre(89, 189));
    EXPECT_THAT(LitInRow(70), ElementsAre());
}

TEST_F(GridDrawing, AStepThatCannotBeSeenIsNotDrawn)
{
    // At ten pixels to the unit a density of 0.4 leaves 4 pixels between lines, which is too
    // close, while the 0.5 further down leaves 5 and is drawn.
    grid.SetView({1, 1, 21, 11});
    grid.SetDensity(0.4f);
    grid.Draw();
    // A loop that advances by one of these would not reach the far edge: 1e-30 added to a float of
    // 1 leaves it unchanged.
    for (const float step : {0.0f, -1.0f, 1e-30f, NAN})
    {
        grid.SetDensity(step);
        grid.DrawInCurrentProjection();
    }
    EXPECT_EQ(gl.CountDrawnPixels(), 0);

    grid.SetDensity(0.5f);
    grid.Draw();
    EXPECT_GT(gl.CountDrawnPixels(), 0);
}

TEST_F(GridDrawing, AReversedSelectionBandIsDashed)
{
    const auto yellowPixels = [this](int x0, int x1)
    {
        gl.Clear();
        grid.BeginDrag(x0, 90, EDragMode::Select);
        grid.UpdateDrag(x1, 10);
        grid.DrawDragBox();
        return gl.CountPixels({255, 255, 0});
    };
    // The band is 80 by 80 pixels, so its outline has about 4 * 80 = 320 of them, and the dashes
    // keep half.
    EXPECT_NEAR(yellowPixels(20, 100), 320, 4);
    EXPECT_NEAR(yellowPixels(100, 20), 160, 8);
}

} // namespace
