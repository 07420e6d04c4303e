#pragma once

#include "core/KivSysApp.h"
#include "math/KivVector2.h"
#include "math/Saturate.h"

#include <bitset>

/// The mouse as a host widget hands it to its display system with each event.
class KivMouseState
{
public:
    /// In pixels from the lower left corner of the view.
    const KivVector2& GetPosition() const { return m_vecPosition; }
    void SetPosition(const KivVector2& position) { m_vecPosition = position; }
    int GetX() const { return SaturateToInt(m_vecPosition.x); }
    int GetY() const { return SaturateToInt(m_vecPosition.y); }

    /// The button that the event is about.
    KivMouseButton GetMode() const { return m_eMode; }
    void SetMode(KivMouseButton button) { m_eMode = button; }

    /// A button as the event reported it.
    bool GetButton(KivMouseButton button) const { return m_cButtons[static_cast<size_t>(button)]; }
    void SetButton(KivMouseButton button, bool down)
    {
        m_cButtons[static_cast<size_t>(button)] = down;
    }

    /// A button as it is at this moment.
    bool IsButtonDown(KivMouseButton button) const
    {
        return KivSysApp::Get().IsMouseButtonDown(button);
    }

private:
    KivVector2 m_vecPosition;
    KivMouseButton m_eMode = KivMouseButton::None;
    std::bitset<static_cast<size_t>(KivMouseButton::None) + 1> m_cButtons;
};
