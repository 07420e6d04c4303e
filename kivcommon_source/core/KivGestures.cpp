#include "core/KivGestures.h"

namespace
{

bool OnlyButton0(const SKivGestureInput& input)
{
    return input.m_bButton0 && !input.m_bButton1 && !input.m_bButton2;
}

bool OnlyButton1(const SKivGestureInput& input)
{
    return !input.m_bButton0 && input.m_bButton1 && !input.m_bButton2;
}

bool OnlyButton2(const SKivGestureInput& input)
{
    return !input.m_bButton0 && !input.m_bButton1 && input.m_bButton2;
}

bool Buttons0And1(const SKivGestureInput& input)
{
    return input.m_bButton0 && input.m_bButton1 && !input.m_bButton2;
}

} // namespace

SKivGestureInput KivReportButtons(KivControlScheme scheme, const SKivHeldButtons& held, bool alt,
                                  bool shift, bool control)
{
    // Alt and left alone clear button 0 and set button 1, which pans. With Shift, button 0 stays
    // set as well, which zooms.
    const bool standIn = scheme == KivControlScheme::Default && held.m_bLeft && alt;
    return {.m_bButton0 = held.m_bLeft && !(standIn && !shift),
            .m_bButton1 = held.m_bMiddle || standIn,
            .m_bButton2 = held.m_bRight,
            .m_bAlt = alt,
            .m_bControl = control};
}

bool KivIsRotateGesture(KivControlScheme scheme, const SKivGestureInput& input)
{
    switch (scheme)
    {
    case KivControlScheme::Default:
        return OnlyButton0(input);
    case KivControlScheme::Maya:
        return input.m_bAlt && OnlyButton0(input);
    case KivControlScheme::Max:
        // Control must be up here, because Alt and Control with the same button zoom in this
        // scheme.
        return input.m_bAlt && !input.m_bControl && OnlyButton1(input);
    }
    return false;
}

bool KivIsPanGesture(KivControlScheme scheme, const SKivGestureInput& input, bool orPlain)
{
    // This widens only Maya, as the other two schemes already pan with the plain middle button.
    if (orPlain && !input.m_bAlt && OnlyButton1(input))
    {
        return true;
    }
    switch (scheme)
    {
    case KivControlScheme::Default:
        return OnlyButton1(input);
    case KivControlScheme::Maya:
        return input.m_bAlt && OnlyButton1(input);
    case KivControlScheme::Max:
        return !input.m_bAlt && OnlyButton1(input);
    }
    return false;
}

bool KivIsZoomGesture(KivControlScheme scheme, const SKivGestureInput& input, bool orPlain)
{
    if (orPlain && !input.m_bAlt && Buttons0And1(input))
    {
        return true;
    }
    switch (scheme)
    {
    case KivControlScheme::Default:
        return Buttons0And1(input);
    case KivControlScheme::Maya:
        return input.m_bAlt && (OnlyButton2(input) || Buttons0And1(input));
    case KivControlScheme::Max:
        return input.m_bAlt && input.m_bControl && OnlyButton1(input);
    }
    return false;
}
