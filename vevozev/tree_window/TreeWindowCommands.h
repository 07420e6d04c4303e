#pragma once

// The commands of a tree window that menus, keys and tool bars offer: how the model is drawn, what
// is shown, the level of detail, the light, the cameras and the selection. Each acts on the window
// that it is given; menus pass the active one.

#include <span>
#include <string_view>

class CTreeWindow;

enum class ETreeCommand : int
{
    // How the model is drawn
    RenderRealistic,
    RenderRealisticNoShadows,
    RenderUnlit,
    RenderUntextured,
    RenderWireframe,
    RenderOcclusion,
    RenderNormalMap,
    RenderGeometryNormals,
    RenderOverdraw,
    ToggleWireframe,
    ExchangeRenderModes,
    Shaders,
    SelectionOutline,
    SelectionWire,
    SelectionBox,
    HighlightSelection,
    TransparencyCoverage,
    TransparencyTest,
    TransparencyBlend,
    TransparencyBlendAndTest,
    TransparencyNone,
    WireOverlay,

    // Detail
    Degradation,
    InteractiveDegradation,
    LowDetailNavigation,
    LevelOfDetail,
    NearAndFarPreview,
    ConserveGraphicsMemory,
    PauseComputing,

    // What is shown
    ShowLeaves,
    ShowBranches,
    ShowFronds,
    ShowBones,
    ShowFrame,
    ShowHints,
    ShowNormals,
    ShowZones,
    ShowProxies,
    ShowCages,

    // The light
    SelectLight,
    ShowLight,
    CopyLight,
    PasteLight,
    IconsNever,
    IconsWhenSelected,
    IconsAlways,

    // Cameras and viewports
    ZoomAll,
    ZoomSelected,
    Perspective,
    XYPlane,
    XZPlane,
    YZPlane,
    DemoCamera,
    CopyView,
    PasteView,
    RestoreView,
    DisableBackground,
    LayoutOne,
    LayoutFour,
    LayoutOverUnder,
    LayoutSideBySide,

    // The selection
    SelectParent,
    SelectNextSibling,
    SelectPreviousSibling,
    SelectAllSiblings,
    SelectChild,
    SelectAllChildren,
    SelectDescendants,
    ToggleHidden,
    Isolate,
    ShowAll,
    NodeEditing,
    NavigationFocus,
    ComputeFocus,
    EndFocus,
    NodeManipulator,
    LargerHandles,
    SmallerHandles,
    StepHandles,
    ConvertToHandDrawn,
    DeleteSelection,

    Count
};

/// The menu in which a command is offered.
enum class ETreeMenu
{
    Render,
    Show,
    Light,
    Camera,
    Selection
};

/// One command as menus show it. Commands of one non-empty group form a submenu; a checkable
/// command of a group is one choice among its others.
struct STreeCommand
{
    ETreeCommand m_eCommand;
    ETreeMenu m_eMenu;
    const char* m_pText;
    const char* m_pTooltip;
    const char* m_pShortcut = ""; ///< Of the menu entry, in the portable form.
    const char* m_pGroup = "";
    bool m_bCheckable = false;
    bool m_bSeparatorBefore = false;
};

/// In menu order; the entry of each command is at its own number.
std::span<const STreeCommand> GetTreeCommands();
const STreeCommand& GetTreeCommand(ETreeCommand command);

void RunTreeCommand(CTreeWindow& window, ETreeCommand command);
bool IsTreeCommandChecked(const CTreeWindow& window, ETreeCommand command);
bool IsTreeCommandEnabled(const CTreeWindow& window, ETreeCommand command);

/// The viewport's keys beyond the menus' shortcuts: the arrows walk the selection, Escape ends a
/// focus. False for a key that means nothing to the window.
bool RunTreeKey(CTreeWindow& window, int qtKey);
