#pragma once

#include "core/KivSysApp.h"

/// The buttons as the application reports them, after a scheme's modifier keys have stood in
/// for missing buttons, and the modifier keys that the gestures read.
struct SKivGestureInput
{
    bool m_bButton0 = false; ///< left
    bool m_bButton1 = false; ///< middle, the two extra buttons, or a stand-in
    bool m_bButton2 = false; ///< right
    bool m_bAlt = false;
    bool m_bControl = false;
};

/// The buttons that the window system holds down, before any stand-in.
struct SKivHeldButtons
{
    bool m_bLeft = false;
    bool m_bMiddle = false; ///< the middle button or either extra button
    bool m_bRight = false;
};

/// In the "Default" scheme Alt with the left button is button 1, and Alt with Shift and the left
/// button is buttons 0 and 1 together, so that a mouse of one button navigates fully.
SKivGestureInput KivReportButtons(KivControlScheme scheme, const SKivHeldButtons& held, bool alt,
                                  bool shift, bool control);

/// The three navigation gestures of each scheme. `orPlain` also accepts the plain middle button
/// for panning and the plain left and middle buttons for zooming, without Alt.
bool KivIsRotateGesture(KivControlScheme scheme, const SKivGestureInput& input);
bool KivIsPanGesture(KivControlScheme scheme, const SKivGestureInput& input, bool orPlain);
bool KivIsZoomGesture(KivControlScheme scheme, const SKivGestureInput& input, bool orPlain);
