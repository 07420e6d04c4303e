#pragma once

#include "tests/support/TestApp.h"

/// A test application whose gesture tests follow the held buttons and keys as the program's own
/// do under each control scheme.
class CGestureApp : public CTestApp
{
public:
    KivControlScheme m_eScheme = KivControlScheme::Default;

    KivControlScheme GetControlScheme() const override { return m_eScheme; }

    bool IsRotateGesture() const override
    {
        switch (m_eScheme)
        {
        case KivControlScheme::Maya:
            return m_bAltDown && Only(KivMouseButton::Left);
        case KivControlScheme::Max:
            return m_bAltDown && !m_bControlDown && Only(KivMouseButton::Middle);
        case KivControlScheme::Default:
            break;
        }
        return Only(KivMouseButton::Left);
    }

    bool IsPanGesture(bool /*orPlain*/) const override
    {
        switch (m_eScheme)
        {
        case KivControlScheme::Maya:
            return m_bAltDown && Only(KivMouseButton::Middle);
        case KivControlScheme::Max:
            return !m_bAltDown && Only(KivMouseButton::Middle);
        case KivControlScheme::Default:
            break;
        }
        return Only(KivMouseButton::Middle);
    }

    bool IsZoomGesture(bool /*orPlain*/) const override
    {
        const bool leftAndMiddle = Down(KivMouseButton::Left) && Down(KivMouseButton::Middle) &&
                                   !Down(KivMouseButton::Right);
        switch (m_eScheme)
        {
        case KivControlScheme::Maya:
            return m_bAltDown && (Only(KivMouseButton::Right) || leftAndMiddle);
        case KivControlScheme::Max:
            return m_bAltDown && m_bControlDown && Only(KivMouseButton::Middle);
        case KivControlScheme::Default:
            break;
        }
        return leftAndMiddle;
    }

    void Hold(std::initializer_list<KivMouseButton> buttons) { m_setButtonsDown = buttons; }

private:
    bool Down(KivMouseButton button) const { return m_setButtonsDown.contains(button); }
    bool Only(KivMouseButton button) const { return m_setButtonsDown.size() == 1 && Down(button); }
};
