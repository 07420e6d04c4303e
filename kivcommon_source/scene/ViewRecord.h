#pragma once

#include "math/KivMatrix4.h"

#include <array>

class Kiv3dCamera;
class KivDisplayObject;

/// Which objects show their icon. The numbers are stored in documents.
enum class EIconMode
{
    None = 0,
    SelectedOnly = 1,
    All = 2
};

/// Everything about one viewport that an object needs in order to draw itself. The viewport's
/// projection fills in the view; the renderer that owns the record fills in the rest.
struct SViewRecord
{
    /// x, y, width and height in window pixels.
    using Viewport = std::array<int, 4>;

    /// In OpenGL's order, as `gluProject` takes it.
    using DoubleMatrix = std::array<double, 16>;

    /// Whether the frame is drawn for the eye, so that icons and guides belong in it.
    bool ShowsOverlays() const { return !m_bPicking && !m_bShadowPass; }

    bool ShowsIcon(bool isSelected) const
    {
        return m_eIconMode == EIconMode::All ||
               (m_eIconMode == EIconMode::SelectedOnly && isSelected);
    }

    Kiv3dCamera* m_pCamera = nullptr; ///< Null in a view without a camera object.

    // The camera in world space
    KivVec3 m_vecPosition;
    KivVec3 m_vecDirection{0.0f, -1.0f, 0.0f};
    KivVec3 m_vecRight = c_vecUnitX;
    KivVec3 m_vecUp = c_vecUnitZ;

    KivMatrix4 m_matModelview;
    KivMatrix4 m_matViewToWorld;
    KivMatrix4 m_matProjection;
    DoubleMatrix m_adModelview{};
    DoubleMatrix m_adProjection{};
    DoubleMatrix m_adPickProjection{};

    float m_fFieldOfView = 45.0f; ///< Degrees.
    float m_fNear = 0.1f;
    float m_fFar = 100.0f;
    bool m_bAutoClipPlanes = true;
    bool m_bOrthographic = false;

    Viewport m_aiViewport{};
    Viewport m_aiOverlayViewport{}; ///< As it stood when the overlay was drawn.
    unsigned m_uiWidth = 0;
    unsigned m_uiHeight = 0;
    float m_fUnitsPerPixel = 1.0f; ///< At the world's origin.

    float m_fIconScale = 1.0f;
    float m_fIconSize = 1.0f;
    EIconMode m_eIconMode = EIconMode::All;

    bool m_bActive = false;
    int m_iViewportCount = 1;
    int m_iViewportOrder = 0; ///< How many viewports were drawn before this one in the frame.

    bool m_bPicking = false;
    bool m_bMouseMoved = false;
    KivDisplayObject* m_pHoverObject = nullptr;
    bool m_bShadowPass = false;
};
