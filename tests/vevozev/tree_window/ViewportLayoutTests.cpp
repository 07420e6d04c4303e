/*
 * Checks the arithmetic of the viewport layouts without a window: where the separators lie, which
 * rectangles they leave, which viewport or separator a position meets and how a drag moves the
 * split. The tests share one split of an 800 by 600 window and count positions from its lower left
 * corner.
 */
#include "tree_window/3d_display_system/ViewportLayout.h"

#include <gtest/gtest.h>

namespace
{

// Half of 800 and of 600, with two pixels to either side: the bands are 398 to 402 and 298 to 302.
const SSplit c_sSplit800By600 = ComputeSplit(800, 600, 0.5f, 0.5f, 2);

TEST(ViewportLayout, FourViewportsStopOnePixelShortOfTheSeparators)
{
    EXPECT_EQ(c_sSplit800By600.m_aiSplit, (PixelPosition{400, 300}));
    EXPECT_EQ(c_sSplit800By600.m_aiHigh, (PixelPosition{402, 302}));
    EXPECT_EQ(c_sSplit800By600.m_aiLow, (PixelPosition{398, 298}));

    // The vectors are compared in order, so the sequence of the viewports counts too. A width of
    // 397 from 0 covers columns 0 to 396 and leaves 397 free before the band; the far side begins
    // at 403, right after it, and ends at 799.
    const std::vector<SViewportPlace> expected = {
        {VIEWPORT_UPPER_RIGHT, {403, 303, 397, 297}},
        {VIEWPORT_UPPER_LEFT, {0, 303, 397, 297}},
        {VIEWPORT_LOWER_LEFT, {0, 0, 397, 297}},
        {VIEWPORT_LOWER_RIGHT, {403, 0, 397, 297}},
    };
    EXPECT_EQ(PlaceViewports(ELayout::LO_FOUR, VIEWPORT_LOWER_LEFT, 800, 600, c_sSplit800By600),
              expected);
}

TEST(ViewportLayout, TheOtherLayoutsShareTheSameSeparators)
{
    struct SCase
    {
        ELayout m_eLayout;
        std::vector<SViewportPlace> m_vPlaces;
    };
    // The viewport passed in shows up only in the single layout. The two halves are fixed pairs,
    // and the direction without a separator gets the full 800 or 600 pixels.
    const SCase cases[] = {
        {ELayout::LO_ONE, {{VIEWPORT_LOWER_LEFT, {0, 0, 800, 600}}}},
        {ELayout::LO_TWO_HORIZONTAL,
         {{VIEWPORT_UPPER_RIGHT, {0, 303, 800, 297}}, {VIEWPORT_LOWER_RIGHT, {0, 0, 800, 297}}}},
        {ELayout::LO_TWO_VERTICAL,
         {{VIEWPORT_UPPER_RIGHT, {403, 0, 397, 600}}, {VIEWPORT_UPPER_LEFT, {0, 0, 397, 600}}}},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(PlaceViewports(test.m_eLayout, VIEWPORT_LOWER_LEFT, 800, 600, c_sSplit800By600),
                  test.m_vPlaces)
            << static_cast<int>(test.m_eLayout);
    }
}

TEST(ViewportLayout, APositionReachesTheViewportUnderItInThatViewportsPixels)
{
    struct SCase
    {
        PixelPosition m_aiAt;
        int m_iViewport;
        PixelPosition m_aiInViewport;
    };
    // A position on a separator still belongs to a viewport, but lies outside its rectangle. The
    // split itself counts to the upper right, so 400 - 403 gives -3, while 399 goes to the left,
    // past that viewport's width of 397.
    const SCase cases[] = {
        {{500, 400}, VIEWPORT_UPPER_RIGHT, {97, 97}},
        {{400, 300}, VIEWPORT_UPPER_RIGHT, {-3, -3}},
        {{399, 299}, VIEWPORT_LOWER_LEFT, {399, 299}},
        {{100, 500}, VIEWPORT_UPPER_LEFT, {100, 197}},
        {{700, 100}, VIEWPORT_LOWER_RIGHT, {297, 100}},
    };
    for (const SCase& test : cases)
    {
        const auto [x, y] = test.m_aiAt;
        const std::optional<int> viewport =
            FindViewportAt(ELayout::LO_FOUR, VIEWPORT_UPPER_RIGHT, c_sSplit800By600, x, y);
        // The next check dereferences the result, so an empty one has to end the test.
        ASSERT_EQ(viewport, test.m_iViewport) << x << ", " << y;
        EXPECT_EQ(ToViewportPosition(ELayout::LO_FOUR, *viewport, c_sSplit800By600, x, y),
                  test.m_aiInViewport);
    }
    // A viewport that the layout does not show has no position, and a value that is no layout
    // finds no viewport.
    EXPECT_EQ(
        ToViewportPosition(ELayout::LO_TWO_VERTICAL, VIEWPORT_LOWER_LEFT, c_sSplit800By600, 10, 10),
        std::nullopt);
    EXPECT_EQ(FindViewportAt(static_cast<ELayout>(7), VIEWPORT_UPPER_RIGHT, c_sSplit800By600, 0, 0),
              std::nullopt);
}

TEST(ViewportLayout, ThePressFindsTheSeparatorsBandsWithoutTheLowerEdgeOfTheOneAcross)
{
    struct SCase
    {
        ELayout m_eLayout;
        PixelPosition m_aiAt;
        ESeparatorDrag m_eDrag;
    };
    // The upright band includes its lower edge at 398, the band across excludes its own at 298 but
    // includes 302. Where both bands meet, the layout decides which separators there are to drag.
    const SCase cases[] = {
        {ELayout::LO_FOUR, {400, 300}, ESeparatorDrag::Both},
        {ELayout::LO_FOUR, {398, 100}, ESeparatorDrag::Vertical},
        {ELayout::LO_FOUR, {100, 302}, ESeparatorDrag::Horizontal},
        {ELayout::LO_FOUR, {100, 298}, ESeparatorDrag::None},
        {ELayout::LO_TWO_HORIZONTAL, {400, 300}, ESeparatorDrag::Horizontal},
        {ELayout::LO_TWO_VERTICAL, {400, 300}, ESeparatorDrag::Vertical},
        {ELayout::LO_ONE, {400, 300}, ESeparatorDrag::None},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(FindSeparatorAt(test.m_eLayout, c_sSplit800By600, test.m_aiAt[0], test.m_aiAt[1]),
                  test.m_eDrag)
            << static_cast<int>(test.m_eLayout) << " at " << test.m_aiAt[0] << ", "
            << test.m_aiAt[1];
    }
}

TEST(ViewportLayout, DraggedSeparatorsStayWithinTheMiddleOfTheWindow)
{
    float splitX = 0.5f;
    float splitY = 0.5f;
    // 80 of 800 pixels add 0.1 to the split. The 60 pixels upwards are ignored, as only the
    // upright separator is dragged.
    DragSplit(ESeparatorDrag::Vertical, 80.0f, 60.0f, 800, 600, splitX, splitY);
    EXPECT_FLOAT_EQ(splitX, 0.6f);
    EXPECT_FLOAT_EQ(splitY, 0.5f);

    // -2000 / 800 would lead to -1.9 and 2000 / 600 to about 3.8; both stop at a tenth from the
    // edge.
    DragSplit(ESeparatorDrag::Both, -2000.0f, 2000.0f, 800, 600, splitX, splitY);
    EXPECT_FLOAT_EQ(splitX, 0.1f);
    EXPECT_FLOAT_EQ(splitY, 0.9f);

    // A window without a size gives nothing to divide by, so the split keeps the 0.1 of the drag
    // before.
    DragSplit(ESeparatorDrag::Vertical, 2000.0f, 0.0f, 0, 0, splitX, splitY);
    EXPECT_FLOAT_EQ(splitX, 0.1f);
}

} // namespace
