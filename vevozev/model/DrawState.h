#pragma once

#include "math/KivMatrix4.h"
#include "math/KivVec4.h"

#include <cstdint>

/// Documents store the numbers.
enum class ERenderMode : int
{
    Wireframe = 0,
    GeometryNormals = 1,
    Flat = 2,
    Occlusion = 3,
    Untextured = 4,
    UntexturedNoShadows = 5,
    Overdraw = 6,
    NormalMap = 7,
    Unlit = 8,
    UnlitWithOcclusion = 9,
    RealisticNoShadows = 10,
    Realistic = 11
};

/// The `EDrawFlag` bits that a mode switches on; none for a number that is no mode.
uint32_t GetRenderModeFlags(ERenderMode mode);

/// Stored settings may also hold 0, which is shown as `Outline`, and 3 or 5, shown as `Box`.
enum class ESelectionStyle : int
{
    Outline = 1,
    Wire = 2,
    Box = 4
};

enum class ETransparencyStyle : int
{
    AlphaToCoverage,
    AlphaTest,
    Blend,
    BlendAndTest,
    None
};

/// Everything but bones, spine lines, hints and normals.
inline constexpr uint32_t c_uiDefaultDrawFlags = 0xFFFFFE1F;

/// How a model is being drawn. Where the model has a setter for a field, that also marks what the
/// change makes stale; a pass that puts the field back afterwards may write it directly.
struct SDrawState
{
    uint32_t m_uiDrawFlags = c_uiDefaultDrawFlags;
    ERenderMode m_eRenderMode = ERenderMode::Realistic;
    ERenderMode m_ePreviousRenderMode = ERenderMode::Wireframe;
    ETransparencyStyle m_eTransparencyStyle = ETransparencyStyle::AlphaToCoverage;

    bool m_bShadersOff = false;
    bool m_bShaderLoadFailed = false;
    bool m_bReloadShaders = false;

    ESelectionStyle m_eSelectionStyle = ESelectionStyle::Outline;
    bool m_bSelectionHighlight = false;
    bool m_bRestoreHighlight = false; ///< The next draw switches the highlight back on.

    bool m_bWireOverlay = false;
    KivVec4 m_vWireColor;

    bool m_bShadowPass = false;
    bool m_bShadowPassOnly = false; ///< The model casts its shadow but is not seen.
    KivMatrix4 m_mShadow;
    KivMatrix4 m_mLight;

    // Of the last draw
    KivMatrix4 m_mFacing; ///< Turns leaf cards to the camera.
    KivVec3 m_vLastViewPosition;
    KivVec3 m_vLastViewDirection;
    float m_fFrameMs = 0.0f;

    // The handles on selected nodes
    float m_fHandleScale = 1.0f;
    int m_nHandleRevision = 1; ///< Counts up to step through a node's sets of handles.

    // What has to be filled anew before it is next drawn
    bool m_bLodBatchesDirty = true;
    bool m_bSelectionBatchesDirty = true;
    bool m_bHintsDirty = false;
    bool m_bEditFocusChanged = false;
};
