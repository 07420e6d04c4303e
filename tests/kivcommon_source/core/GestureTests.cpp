/*
 * Pins down which mouse buttons and keys rotate, pan and zoom in each control scheme. One table
 * feeds ready-made input to the three gesture questions; another test asks them again with the
 * flag that admits plain buttons. The last test covers the step before, in which KivReportButtons
 * turns held buttons and keys into such input.
 */
#include "core/KivGestures.h"

#include <gtest/gtest.h>

namespace
{

using enum KivControlScheme;

struct SGestureCase
{
    KivControlScheme m_eScheme;
    SKivGestureInput m_sInput;
    bool m_bRotate;
    bool m_bPan;
    bool m_bZoom;
};

constexpr SKivGestureInput Buttons(bool b0, bool b1, bool b2, bool alt = false, bool ctrl = false)
{
    return {
        .m_bButton0 = b0, .m_bButton1 = b1, .m_bButton2 = b2, .m_bAlt = alt, .m_bControl = ctrl};
}

TEST(Gestures, EachSchemeAnswersWithItsButtonsAndKeys)
{
    // The three answers are in the order rotate, pan, zoom, and no row expects more than one of
    // them. Maya does nothing without Alt. Max pans with button 1 alone, rotates when Alt is added
    // and zooms when Control joins them.
    const SGestureCase cases[] = {
        {Default, Buttons(true, false, false), true, false, false},
        {Default, Buttons(false, true, false), false, true, false},
        {Default, Buttons(true, true, false), false, false, true},
        {Default, Buttons(true, true, true), false, false, false},
        {Default, Buttons(false, false, true), false, false, false},
        {Maya, Buttons(true, false, false), false, false, false},
        {Maya, Buttons(true, false, false, true), true, false, false},
        {Maya, Buttons(false, true, false, true), false, true, false},
        {Maya, Buttons(false, true, false), false, false, false},
        {Maya, Buttons(false, false, true, true), false, false, true},
        {Maya, Buttons(true, true, false, true), false, false, true},
        {Max, Buttons(false, true, false, true), true, false, false},
        {Max, Buttons(false, true, false, true, true), false, false, true},
        {Max, Buttons(false, true, false), false, true, false},
        {Max, Buttons(true, false, false), false, false, false},
    };
    for (const SGestureCase& test : cases)
    {
        const SKivGestureInput& input = test.m_sInput;
        // The checks carry on after a failure, so the message has to tell which row failed; the
        // flags are printed as 0 or 1.
        const std::string where =
            "scheme " + std::to_string(static_cast<int>(test.m_eScheme)) + ", buttons " +
            std::to_string(input.m_bButton0) + std::to_string(input.m_bButton1) +
            std::to_string(input.m_bButton2) + ", alt " + std::to_string(input.m_bAlt) +
            ", control " + std::to_string(input.m_bControl);
        EXPECT_EQ(KivIsRotateGesture(test.m_eScheme, input), test.m_bRotate) << where;
        EXPECT_EQ(KivIsPanGesture(test.m_eScheme, input, false), test.m_bPan) << where;
        EXPECT_EQ(KivIsZoomGesture(test.m_eScheme, input, false), test.m_bZoom) << where;
    }
}

TEST(Gestures, PlainButtonsPanAndZoomInEverySchemeWhenAskedTo)
{
    for (const KivControlScheme scheme : {Default, Maya, Max})
    {
        // With the flag set, button 1 pans even in Maya, where the table above expects nothing
        // from it without Alt.
        EXPECT_TRUE(KivIsPanGesture(scheme, Buttons(false, true, false), true));
        EXPECT_TRUE(KivIsZoomGesture(scheme, Buttons(true, true, false), true));
        // Zooming wants exactly buttons 0 and 1; a third one cancels it.
        EXPECT_FALSE(KivIsZoomGesture(scheme, Buttons(true, true, true), true));
    }
}

TEST(Gestures, TheDefaultSchemeLetsAltStandInForTheMiddleButton)
{
    const SKivHeldButtons left = {.m_bLeft = true};
    struct SCase
    {
        KivControlScheme m_eScheme;
        bool m_bAlt;
        bool m_bShift;
        bool m_bButton0;
        bool m_bButton1;
    };
    // Only the left button is held. In the default scheme Alt moves it to button 1, and Alt with
    // Shift reports both, which is that scheme's zoom. Maya and Max keep button 0, since Alt is
    // part of their own gestures.
    const SCase cases[] = {
        {Default, false, false, true, false}, {Default, true, false, false, true},
        {Default, true, true, true, true},    {Maya, true, false, true, false},
        {Max, true, true, true, false},
    };
    for (const SCase& test : cases)
    {
        const SKivGestureInput input =
            KivReportButtons(test.m_eScheme, left, test.m_bAlt, test.m_bShift, false);
        EXPECT_EQ(input.m_bButton0, test.m_bButton0) << static_cast<int>(test.m_eScheme);
        EXPECT_EQ(input.m_bButton1, test.m_bButton1) << static_cast<int>(test.m_eScheme);
        EXPECT_FALSE(input.m_bButton2);
    }

    // A real middle button is reported as button 1, not as button 2.
    const SKivGestureInput extra = KivReportButtons(Max, {.m_bMiddle = true}, false, false, false);
    EXPECT_TRUE(extra.m_bButton1);
    EXPECT_FALSE(extra.m_bButton0);
}

} // namespace
