#pragma once

#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"

/// A view without perspective that shows `reach` units to either side of the origin in a square of
/// `pixels`, looking along `direction` with `up` at the top.
inline SViewRecord MakePlaneView(const KivVec3& direction, const KivVec3& up, int pixels = 400,
                                 float reach = 10.0f)
{
    SViewRecord view;
    view.m_vecDirection = direction;
    view.m_vecUp = up;
    view.m_vecRight = Cross(direction, up);
    view.m_vecPosition = direction * -50.0f;
    view.m_matModelview.LookAt(view.m_vecPosition, {}, up);
    view.m_matViewToWorld = view.m_matModelview;
    view.m_matViewToWorld.Invert();
    view.m_matProjection.Scale({1.0f / reach, 1.0f / reach, -0.01f});
    view.m_fNear = 1.0f;
    view.m_fFar = 100.0f;
    view.m_aiViewport = {0, 0, pixels, pixels};
    view.m_uiWidth = static_cast<unsigned>(pixels);
    view.m_uiHeight = static_cast<unsigned>(pixels);
    return view;
}

inline SViewRecord MakeTopView()
{
    return MakePlaneView({0.0f, 0.0f, -1.0f}, c_vecUnitY);
}

inline SViewRecord MakeFrontView()
{
    return MakePlaneView(c_vecUnitY, c_vecUnitZ);
}

inline SViewRecord MakeSideView()
{
    return MakePlaneView({-1.0f, 0.0f, 0.0f}, c_vecUnitZ);
}

inline KivMouseState MouseAt(float x, float y)
{
    KivMouseState mouse;
    mouse.SetPosition({x, y});
    mouse.SetMode(KivMouseButton::Left);
    mouse.SetButton(KivMouseButton::Left, true);
    return mouse;
}
