#pragma once

#include "core/KivGestures.h"
#include "tests/support/TestApp.h"

/// A test application whose gesture tests follow the held buttons and keys as the program's own
/// do under each control scheme. The held buttons are those that the application reports.
class CGestureApp : public CTestApp
{
public:
    KivControlScheme m_eScheme = KivControlScheme::Default;

    KivControlScheme GetControlScheme() const override { return m_eScheme; }

    bool IsRotateGesture() const override { return KivIsRotateGesture(m_eScheme, Input()); }

    bool IsPanGesture(bool orPlain) const override
    {
        return KivIsPanGesture(m_eScheme, Input(), orPlain);
    }

    bool IsZoomGesture(bool orPlain) const override
    {
        return KivIsZoomGesture(m_eScheme, Input(), orPlain);
    }

    void Hold(std::initializer_list<KivMouseButton> buttons) { m_setButtonsDown = buttons; }

private:
    SKivGestureInput Input() const
    {
        return {.m_bButton0 = m_setButtonsDown.contains(KivMouseButton::Left),
                .m_bButton1 = m_setButtonsDown.contains(KivMouseButton::Middle),
                .m_bButton2 = m_setButtonsDown.contains(KivMouseButton::Right),
                .m_bAlt = m_bAltDown,
                .m_bControl = m_bControlDown};
    }
};
