/*
 * Holds the table of the tree window's menu commands, and the functions that run one of them or
 * tell whether it is checked or enabled. A command's enum value is also its index in the table,
 * and the menu named in its row decides which helper carries it out. The helpers change the model,
 * the display system, the window's properties or the root's settings, and the checks read the same
 * places, so no state of a command is kept here. A command that runs ends in a redraw request and
 * a refresh of the actions. Keys take the same path as menu entries, once they have been
 * translated into commands.
 */
#include "tree_window/TreeWindowCommands.h"

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "model/Selection.h"
#include "model/Visibility.h"
#include "nodes/RenderPass.h"
#include "nodes/StartNode.h"
#include "scene/KivLight.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/TreeWindow.h"

#include <Qt>

#include <algorithm>
#include <array>
#include <cassert>

namespace
{

using enum ETreeCommand;

// These four are group names: rows that carry the same one in m_pGroup are the alternatives of a
// single setting, of which one is checked at a time.
constexpr const char* c_pSelectionStyle = "Selection style";
constexpr const char* c_pTransparency = "Transparency";
constexpr const char* c_pIcons = "Show icons";
constexpr const char* c_pLayout = "Layout";
// These are names of window properties, written as group, colon, property. A name without a
// property behind it raises no error: the result of SetWindowProperty is not looked at here, and
// the readers WindowInt, WindowBool and WindowReal fall back to 0, false and 1.
constexpr const char* c_pIconsProperty = "General Rendering:3D icons";
constexpr const char* c_pShowLightProperty = "Viewport:Show light";
constexpr const char* c_pLayoutProperty = "Viewport:Layout";
constexpr const char* c_pHandleScaleProperty = "Manipulator:Size scale";
constexpr const char* c_pNodeManipulatorProperty = "Manipulator:Show node manipulator";

/// How much larger or smaller one step makes the handles.
constexpr float c_fHandleScaleStep = 1.25f;

// Row i must describe the command whose enum value is i, because GetTreeCommand indexes the table
// with that value. A new command therefore goes to the same place in ETreeCommand and here. Rows
// whose commands are turned into numbers by IndexInGroup must also keep their order among
// themselves. The part of a text after a tab names a key or gesture but sets no m_pShortcut; the
// keys among them are handled by RunTreeKey.
constexpr std::array<STreeCommand, static_cast<size_t>(Count)> c_aCommands = {{
    {.m_eCommand = RenderRealistic,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Realistic",
     .m_pTooltip = "Textures, lighting, occlusion and shadows",
     .m_pShortcut = "Ctrl+1",
     .m_bCheckable = true},
    {.m_eCommand = RenderRealisticNoShadows,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Realistic (no shadows)",
     .m_pTooltip = "As realistic, without the shadows",
     .m_pShortcut = "Ctrl+2",
     .m_bCheckable = true},
    {.m_eCommand = RenderUnlit,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Unlit",
     .m_pTooltip = "The textures alone, without lighting",
     .m_pShortcut = "Ctrl+3",
     .m_bCheckable = true},
    {.m_eCommand = RenderUntextured,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Untextured",
     .m_pTooltip = "Lit surfaces without textures",
     .m_pShortcut = "Ctrl+4",
     .m_bCheckable = true},
    {.m_eCommand = RenderWireframe,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Wireframe",
     .m_pTooltip = "The edges of the triangles",
     .m_pShortcut = "Ctrl+5",
     .m_bCheckable = true},
    {.m_eCommand = RenderOcclusion,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Ambient occlusion/dimming",
     .m_pTooltip = "How much each surface is shaded by the rest",
     .m_pShortcut = "Ctrl+6",
     .m_bCheckable = true},
    {.m_eCommand = RenderNormalMap,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Normal map",
     .m_pTooltip = "The normals of the surfaces with their normal maps, as colours",
     .m_pShortcut = "Ctrl+7",
     .m_bCheckable = true},
    {.m_eCommand = RenderGeometryNormals,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Geometry normal map",
     .m_pTooltip = "The normals of the geometry, as colours",
     .m_pShortcut = "Ctrl+8",
     .m_bCheckable = true},
    {.m_eCommand = RenderOverdraw,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Overdraw visualization",
     .m_pTooltip = "Bright where many surfaces lie behind each other",
     .m_pShortcut = "Ctrl+9",
     .m_bCheckable = true},
    {.m_eCommand = ToggleWireframe,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Toggle wireframe",
     .m_pTooltip = "Switch between the wires and the mode before them",
     .m_bSeparatorBefore = true},
    {.m_eCommand = ExchangeRenderModes,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Previous render mode",
     .m_pTooltip = "Go back to the render mode used before this one"},
    {.m_eCommand = Shaders,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Use shaders",
     .m_pTooltip = "Draw with the shader programs; off, the tree is drawn plainly",
     .m_bCheckable = true},
    {.m_eCommand = SelectionOutline,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Outline",
     .m_pTooltip = "Outline what is selected",
     .m_pGroup = c_pSelectionStyle,
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = SelectionWire,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Wire",
     .m_pTooltip = "Draw the wires of what is selected",
     .m_pGroup = c_pSelectionStyle,
     .m_bCheckable = true},
    {.m_eCommand = SelectionBox,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Box",
     .m_pTooltip = "Draw a box around what is selected",
     .m_pGroup = c_pSelectionStyle,
     .m_bCheckable = true},
    {.m_eCommand = HighlightSelection,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Highlight selection",
     .m_pTooltip = "Mark the selected nodes, and show their control points",
     .m_bCheckable = true},
    {.m_eCommand = TransparencyCoverage,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Alpha to coverage",
     .m_pTooltip = "Smooth cut-out edges through multisampling",
     .m_pGroup = c_pTransparency,
     .m_bCheckable = true},
    {.m_eCommand = TransparencyTest,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Alpha test",
     .m_pTooltip = "Hard cut-out edges",
     .m_pGroup = c_pTransparency,
     .m_bCheckable = true},
    {.m_eCommand = TransparencyBlend,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Blend",
     .m_pTooltip = "Blend the cut-out edges with what lies behind",
     .m_pGroup = c_pTransparency,
     .m_bCheckable = true},
    {.m_eCommand = TransparencyBlendAndTest,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Blend and test",
     .m_pTooltip = "Blend, and drop what is nearly transparent",
     .m_pGroup = c_pTransparency,
     .m_bCheckable = true},
    {.m_eCommand = TransparencyNone,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "None",
     .m_pTooltip = "Draw the cards whole, ignoring their alpha",
     .m_pGroup = c_pTransparency,
     .m_bCheckable = true},
    {.m_eCommand = WireOverlay,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Wire overlay",
     .m_pTooltip = "Draw the edges of the triangles over the surfaces",
     .m_bCheckable = true},
    {.m_eCommand = Degradation,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Degradation",
     .m_pTooltip = "Build the tree with less detail, as the root's degradation settings say",
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = InteractiveDegradation,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Interactive degradation",
     .m_pTooltip = "Build with less detail while a value is being dragged",
     .m_bCheckable = true},
    {.m_eCommand = LowDetailNavigation,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Low detail navigation",
     .m_pTooltip = "Draw less while the camera moves",
     .m_bCheckable = true},
    {.m_eCommand = LevelOfDetail,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Levels of detail",
     .m_pTooltip = "Build the levels of detail of the root's settings",
     .m_bCheckable = true},
    {.m_eCommand = NearAndFarPreview,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Preview detail by distance",
     .m_pTooltip = "Choose the level of detail by the camera's distance rather than by the slider",
     .m_bCheckable = true},
    {.m_eCommand = ConserveGraphicsMemory,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Conserve graphics memory",
     .m_pTooltip = "Keep the geometry in main memory rather than on the graphics card",
     .m_bCheckable = true},
    {.m_eCommand = PauseComputing,
     .m_eMenu = ETreeMenu::Render,
     .m_pText = "Pause computing",
     .m_pTooltip = "Keep the tree as it is while settings change",
     .m_bCheckable = true},
    {.m_eCommand = ShowLeaves,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Leaves",
     .m_pTooltip = "Leaf cards and leaf meshes",
     .m_bCheckable = true},
    {.m_eCommand = ShowBranches,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Branches",
     .m_pTooltip = "Branches and their caps",
     .m_bCheckable = true},
    {.m_eCommand = ShowFronds,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Fronds",
     .m_pTooltip = "",
     .m_bCheckable = true},
    {.m_eCommand = ShowBones,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Bones",
     .m_pTooltip = "The bones that the wind moves",
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = ShowFrame,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Spine frame",
     .m_pTooltip = "The spine lines of branches and the markers of leaves",
     .m_bCheckable = true},
    {.m_eCommand = ShowHints,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Hints",
     .m_pTooltip = "The markers of nodes and anchors",
     .m_bCheckable = true},
    {.m_eCommand = ShowNormals,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Normals and vertex frames",
     .m_pTooltip = "Normal, tangent and binormal of every vertex",
     .m_bCheckable = true},
    {.m_eCommand = ShowZones,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Zones",
     .m_pTooltip = "Zones and the ring of the root",
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = ShowProxies,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Proxies",
     .m_pTooltip = "",
     .m_bCheckable = true},
    {.m_eCommand = ShowCages,
     .m_eMenu = ETreeMenu::Show,
     .m_pText = "Cages",
     .m_pTooltip = "The control cages of subdivided branches",
     .m_bCheckable = true},
    {.m_eCommand = SelectLight,
     .m_eMenu = ETreeMenu::Light,
     .m_pText = "Select the light",
     .m_pTooltip = "Select the light, so that its properties show and the manipulator turns it"},
    {.m_eCommand = ShowLight,
     .m_eMenu = ETreeMenu::Light,
     .m_pText = "Show the light",
     .m_pTooltip = "Draw the light's lamp in the corner of the view",
     .m_bCheckable = true},
    {.m_eCommand = CopyLight,
     .m_eMenu = ETreeMenu::Light,
     .m_pText = "Copy",
     .m_pTooltip = "Copy the light's colours and direction",
     .m_bSeparatorBefore = true},
    {.m_eCommand = PasteLight,
     .m_eMenu = ETreeMenu::Light,
     .m_pText = "Paste",
     .m_pTooltip = "Give the light the copied colours and direction"},
    {.m_eCommand = IconsNever,
     .m_eMenu = ETreeMenu::Light,
     .m_pText = "Never",
     .m_pTooltip = "Show no icons",
     .m_pGroup = c_pIcons,
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = IconsWhenSelected,
     .m_eMenu = ETreeMenu::Light,
     .m_pText = "When selected",
     .m_pTooltip = "Show the icons of selected objects",
     .m_pGroup = c_pIcons,
     .m_bCheckable = true},
    {.m_eCommand = IconsAlways,
     .m_eMenu = ETreeMenu::Light,
     .m_pText = "Always",
     .m_pTooltip = "Show every icon",
     .m_pGroup = c_pIcons,
     .m_bCheckable = true},
    {.m_eCommand = ZoomAll,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Zoom all",
     .m_pTooltip = "Frame the whole tree in the current viewport"},
    {.m_eCommand = ZoomSelected,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Zoom selected",
     .m_pTooltip = "Frame the selected objects in the current viewport"},
    {.m_eCommand = Perspective,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Perspective",
     .m_pTooltip = "Look at the tree in perspective",
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = XYPlane,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "XY plane",
     .m_pTooltip = "Look down on the tree",
     .m_bCheckable = true},
    {.m_eCommand = XZPlane,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "XZ plane",
     .m_pTooltip = "Look at the tree from the front",
     .m_bCheckable = true},
    {.m_eCommand = YZPlane,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "YZ plane",
     .m_pTooltip = "Look at the tree from the side",
     .m_bCheckable = true},
    {.m_eCommand = DemoCamera,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Demo camera",
     .m_pTooltip = "Let the camera fly around the tree",
     .m_bCheckable = true},
    {.m_eCommand = CopyView,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Copy view",
     .m_pTooltip = "Remember the view of the current viewport",
     .m_bSeparatorBefore = true},
    {.m_eCommand = PasteView,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Paste view",
     .m_pTooltip = "Give the current viewport the remembered view"},
    {.m_eCommand = RestoreView,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Restore view",
     .m_pTooltip = "Go back to the view before the last paste"},
    {.m_eCommand = DisableBackground,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Disable background",
     .m_pTooltip = "Hide the background image in this viewport",
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = LayoutOne,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "One",
     .m_pTooltip = "One viewport",
     .m_pGroup = c_pLayout,
     .m_bCheckable = true},
    {.m_eCommand = LayoutFour,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Four",
     .m_pTooltip = "Four viewports",
     .m_pGroup = c_pLayout,
     .m_bCheckable = true},
    {.m_eCommand = LayoutOverUnder,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Two (over under)",
     .m_pTooltip = "Two viewports, one above the other",
     .m_pGroup = c_pLayout,
     .m_bCheckable = true},
    {.m_eCommand = LayoutSideBySide,
     .m_eMenu = ETreeMenu::Camera,
     .m_pText = "Two (side by side)",
     .m_pTooltip = "Two viewports side by side",
     .m_pGroup = c_pLayout,
     .m_bCheckable = true},
    {.m_eCommand = SelectParent,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Parent\tDown",
     .m_pTooltip = "Select the parents of the selection"},
    {.m_eCommand = SelectNextSibling,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Next sibling\tRight",
     .m_pTooltip = "Select the next of the selection's siblings"},
    {.m_eCommand = SelectPreviousSibling,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Previous sibling\tLeft",
     .m_pTooltip = "Select the previous of the selection's siblings"},
    {.m_eCommand = SelectAllSiblings,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "All siblings",
     .m_pTooltip = "Add all the selection's siblings"},
    {.m_eCommand = SelectChild,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Child\tUp",
     .m_pTooltip = "Select the first child of the selection"},
    {.m_eCommand = SelectAllChildren,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "All children",
     .m_pTooltip = "Select every child of the selection"},
    {.m_eCommand = SelectDescendants,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Descendants",
     .m_pTooltip = "Select everything that grows on the selection"},
    {.m_eCommand = ToggleHidden,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Hide",
     .m_pTooltip = "Hide the selection, or show it again",
     .m_pShortcut = "H",
     .m_bSeparatorBefore = true},
    {.m_eCommand = Isolate,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Isolate",
     .m_pTooltip = "Show the selection alone, or everything again",
     .m_pShortcut = "I"},
    {.m_eCommand = ShowAll,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Show all",
     .m_pTooltip = "Show every hidden object",
     .m_pShortcut = "Shift+H"},
    {.m_eCommand = NodeEditing,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Node editing",
     .m_pTooltip = "Clicks select single nodes rather than their generators",
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = NavigationFocus,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Navigation focus",
     .m_pTooltip = "Click a point to turn the camera about it",
     .m_bCheckable = true},
    {.m_eCommand = ComputeFocus,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Compute focus\tAlt+double-click",
     .m_pTooltip = "Click a node to show and compute it alone",
     .m_bCheckable = true},
    {.m_eCommand = EndFocus,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "End focus\tEsc",
     .m_pTooltip = "Show and compute the whole tree again"},
    {.m_eCommand = NodeManipulator,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Node manipulator",
     .m_pTooltip = "Show the handles on selected nodes",
     .m_bCheckable = true,
     .m_bSeparatorBefore = true},
    {.m_eCommand = LargerHandles,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Larger handles",
     .m_pTooltip = "Make the manipulator and the node handles larger"},
    {.m_eCommand = SmallerHandles,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Smaller handles",
     .m_pTooltip = "Make the manipulator and the node handles smaller"},
    {.m_eCommand = StepHandles,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Next handle set\tTab",
     .m_pTooltip = "Show the next set of handles of the selected nodes"},
    {.m_eCommand = ConvertToHandDrawn,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Convert to hand drawn",
     .m_pTooltip = "Turn the selected generators' branches into drawn ones, or back",
     .m_bSeparatorBefore = true},
    {.m_eCommand = DeleteSelection,
     .m_eMenu = ETreeMenu::Selection,
     .m_pText = "Delete\tDel",
     .m_pTooltip = "Delete the selected objects and control points"},
}};

// Compares each row's command with the row's position. It runs while compiling, so it costs
// nothing in the program.
constexpr bool AreCommandsInOrder()
{
    for (size_t index = 0; index < c_aCommands.size(); ++index)
    {
        // With two neighbouring rows swapped, say 3 and 4, index 3 meets a command of value 4 and
        // the check fails there. A row put in or taken out in the middle shifts all rows after it
        // and fails in the same way.
        if (static_cast<size_t>(c_aCommands[index].m_eCommand) != index)
        {
            return false;
        }
    }
    return true;
}
// Stops the build when table and enum disagree. Without it a menu entry would show the text of one
// command and run another.
static_assert(AreCommandsInOrder());

// One row of the translation from a command to a render mode. FindIn searches by the member
// m_eCommand, so each row type used with it needs a member of that name.
struct SRenderModeCommand
{
    ETreeCommand m_eCommand;
    ERenderMode m_eMode;
};

// Serves both directions: RunRenderCommand sets the mode of the row, and IsTreeCommandChecked
// compares the current mode with it. The pairs are written out, so ETreeCommand and ERenderMode
// need not list the modes in the same order.
constexpr std::array<SRenderModeCommand, 9> c_aRenderModes = {{
    {RenderRealistic, ERenderMode::Realistic},
    {RenderRealisticNoShadows, ERenderMode::RealisticNoShadows},
    {RenderUnlit, ERenderMode::Unlit},
    {RenderUntextured, ERenderMode::Untextured},
    {RenderWireframe, ERenderMode::Wireframe},
    {RenderOcclusion, ERenderMode::Occlusion},
    {RenderNormalMap, ERenderMode::NormalMap},
    {RenderGeometryNormals, ERenderMode::GeometryNormals},
    {RenderOverdraw, ERenderMode::Overdraw},
}};

// Ties a command of the Show menu to the draw flags that it switches; one command may own several
// bits.
struct SShowCommand
{
    ETreeCommand m_eCommand;
    uint32_t m_uiBits;
};

// Each command of the Show menu needs its row here, as RunTreeCommand has no other code that
// carries one out. Leaves is the one entry with two bits, for cards and meshes, which is why the
// code below compares with the whole mask rather than testing for a non-zero result.
constexpr std::array<SShowCommand, 10> c_aShowFlags = {{
    {ShowLeaves, DRAW_LEAF_CARDS | DRAW_LEAF_MESHES},
    {ShowBranches, DRAW_BRANCHES},
    {ShowFronds, DRAW_FRONDS},
    {ShowBones, DRAW_BONES},
    {ShowFrame, DRAW_FRAME},
    {ShowHints, DRAW_HINTS},
    {ShowNormals, DRAW_NORMALS},
    {ShowZones, DRAW_ZONES},
    {ShowProxies, DRAW_PROXIES},
    {ShowCages, DRAW_CAGES},
}};

struct SProjectionCommand
{
    ETreeCommand m_eCommand;
    EProjectionType m_eType;
};

// The demo camera stands beside these in the Camera menu but has no row, since it is a camera to
// look through and not a projection type; RunCameraCommand and IsTreeCommandChecked treat it on
// its own.
constexpr std::array<SProjectionCommand, 4> c_aProjections = {{
    {Perspective, EProjectionType::Perspective},
    {XYPlane, EProjectionType::XYPlane},
    {XZPlane, EProjectionType::XZPlane},
    {YZPlane, EProjectionType::YZPlane},
}};

// Looks a command up in one of the small tables above and returns its row, or null when the table
// does not know the command. Callers use the null to go on to their next way of handling it. They
// must name the row type, as in FindIn<SShowCommand>, because the compiler cannot deduce it from a
// std::array passed as a span.
template <typename TRow>
const TRow* FindIn(std::span<const TRow> rows, ETreeCommand command)
{
    const auto row = std::ranges::find(rows, command, &TRow::m_eCommand);
    // The pointer leads into the table itself and not into the span, so it stays valid after the
    // span is gone.
    return row != rows.end() ? &*row : nullptr;
}

/// The commands of a group in order, with the number of a command among them.
int IndexInGroup(ETreeCommand first, ETreeCommand command)
{
    // LayoutOne gives 0, LayoutFour 1, LayoutOverUnder 2 and LayoutSideBySide 3. Callers cast such
    // a number to another enum or store it as a property's value, so the commands of the group
    // must keep the order of those values. Nothing is checked here: a command from outside the
    // group gives a number that means nothing in it.
    return static_cast<int>(command) - static_cast<int>(first);
}

// Both ends belong to the range. It relies on the order of ETreeCommand, which the assertion above
// keeps equal to the order of the table, so the table shows which commands lie between two others.
// A command put between them becomes part of the range.
bool IsInRange(ETreeCommand command, ETreeCommand first, ETreeCommand last)
{
    return command >= first && command <= last;
}

// The settings belong to the root's generator rather than to the root node, so both must exist.
// Null means that there is no such setting to read; IsRootSettingOn takes that as off, and
// IsTreeCommandEnabled disables the root's commands.
const KivProperty* RootSetting(const CTreeWindow& window, CStartNode::ESlot slot)
{
    const CStartNode* const root = window.GetRootNode();
    return root && root->GetGenerator() ? root->GetGenerator()->GetProperty(slot) : nullptr;
}

// Reads the setting as an integer and counts any value but 0 as on. The preview style is read this
// way too, although it is a style and not a plain switch.
bool IsRootSettingOn(const CTreeWindow& window, CStartNode::ESlot slot)
{
    const KivProperty* const setting = RootSetting(window, slot);
    return setting && setting->GetValue().GetInt() != 0;
}

// The fallback 0 is also the number of the first choice in a group, so without the icon property
// the entry Never would appear checked.
int WindowInt(const CTreeWindow& window, const char* name)
{
    const KivProperty* const property = window.GetWindowProperty(name);
    return property ? property->GetInt() : 0;
}

bool WindowBool(const CTreeWindow& window, const char* name)
{
    const KivProperty* const property = window.GetWindowProperty(name);
    return property && property->GetBool();
}

float WindowReal(const CTreeWindow& window, const char* name)
{
    const KivProperty* const property = window.GetWindowProperty(name);
    return property ? property->GetReal() : 1.0f;
}

void ToggleShowFlag(CTreeModel& model, uint32_t bits)
{
    // Both leaf bits go on together, unless both are on already.
    const uint32_t flags = model.GetDrawFlags();
    // With leaf cards on and leaf meshes off, the masked flags differ from the mask, so both bits
    // are set; the next run finds both and clears them. IsTreeCommandChecked makes the same
    // comparison, so each run turns the check mark over. Bits outside the mask keep their value.
    model.SetDrawFlags((flags & bits) == bits ? flags & ~bits : flags | bits);
}

// Switches the marking of selected nodes. The flag is written straight into the draw state, so
// what depends on it has to be told here.
void ToggleHighlight(CTreeModel& model)
{
    SDrawState& draw = model.GetDrawState();
    draw.m_bSelectionHighlight = !draw.m_bSelectionHighlight;
    // The selection's batches were made for the old value of the flag; marking them dirty has them
    // made again.
    draw.m_bSelectionBatchesDirty = true;
    // Must follow the change of the flag, since the control points of selected nodes are shown
    // together with the highlight.
    model.UpdateControlPointVisibility();
}

// Switches the edges drawn over the surfaces, and makes sure that they have a visible colour when
// they come on.
void ToggleWireOverlay(CTreeModel& model)
{
    SDrawState& draw = model.GetDrawState();
    draw.m_bWireOverlay = !draw.m_bWireOverlay;

    // A colour that was never chosen is fully transparent; the wires would not be seen.
    if (draw.m_bWireOverlay && draw.m_vWireColor.w == 0.0f)
    {
        // Opaque black takes the place of a colour whose alpha is 0. A colour with any other alpha
        // is kept, even a faint one, and switching the overlay off leaves the colour alone, so a
        // chosen one is still there the next time.
        draw.m_vWireColor = KivVec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    // Comes last, so that the rebuilt batches take up both the flag and the colour.
    model.RequestBatchRebuild();
}

// Carries out the five commands that toggle settings of the root. RunRenderCommand hands over
// whatever it does not know itself, so a command of the Render menu that has no case anywhere ends
// in the default here and changes nothing.
void RunRootCommand(CTreeWindow& window, ETreeCommand command)
{
    CStartNode* const root = window.GetRootNode();
    // The same condition under which RootSetting finds nothing. The toggles and the push below
    // need a root that has its generator.
    if (root == nullptr || root->GetGenerator() == nullptr)
    {
        return;
    }
    switch (command)
    {
    case Degradation:
        root->ToggleDegradation();
        break;
    case InteractiveDegradation:
        root->ToggleInteractiveDegradation();
        break;
    case LowDetailNavigation:
        root->ToggleLowDetailNavigation();
        break;
    case LevelOfDetail:
        root->ToggleLevelOfDetail();
        break;
    case NearAndFarPreview:
        root->TogglePreviewStyle();
        break;
    default:
        // Returns rather than breaks, so that a command unknown here neither pushes settings nor
        // refreshes the property bar.
        return;
    }
    // Runs after the toggle, so that the settings handed on already include the new value.
    root->PushDegradationSettings(false);
    // The toggle changed a property of the root from outside the property bar, which would
    // otherwise go on showing the old value.
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

// Makes the light the whole selection and sets the manipulator to the one thing that can be done
// with it. The mode is set through the window property rather than on the manipulator itself, so
// the stored setting and what the view shows agree.
void SelectLightOnly(CTreeWindow& window)
{
    KivLight* const light = window.GetModel().GetLight();
    // Has to come before the light is selected, or it would take the light out of the selection
    // again.
    KivSysApp::Get().SelectAll(false);
    light->SetSelected(true);
    // The light only turns.
    window.SetWindowProperty("Manipulator:Mode",
                             static_cast<int>(CTreeWindow::EManipulatorMode::Rotate));
    // The display system is told first and the application after it. Changing the selection here
    // does not by itself inform them, so code that changes it must make both calls, as Select and
    // the delete command also do.
    window.GetDisplaySystem().OnSelectionChanged();
    KivSysApp::Get().SelectionChanged();
}

// Moves the selection along the tree, for instance to the parents or the next siblings, and then
// informs the view and the application.
void Select(CTreeWindow& window, ERelative relative)
{
    SelectRelative(window.GetModel(), relative);
    window.GetDisplaySystem().OnSelectionChanged();
    KivSysApp::Get().SelectionChanged();
}

void SetLayout(CTreeWindow& window, ELayout layout)
{
    // The property comes first because it is the value that the document keeps; the display is
    // then compared with what was asked for.
    window.SetWindowProperty(c_pLayoutProperty, static_cast<int>(layout));
    // A double click may have changed the layout behind the property's back.
    if (window.GetDisplaySystem().GetLayout() != layout)
    {
        // Suppose the property says four viewports and a double click has left one on the screen.
        // Choosing Four then sets the property to the value it already has, which need not reach
        // the display, so the layout is set directly. For the same reason IsTreeCommandChecked
        // asks the display for the layout and not the property.
        window.GetDisplaySystem().SetLayout(layout);
    }
}

// Does not pick a set of handles itself: it raises the model's handle revision and then has the
// node manipulator build its handles again. The revision goes up first, so that the rebuild finds
// the new number.
void StepHandleSet(CTreeWindow& window)
{
    window.GetModel().BumpHandleRevision();
    window.GetDisplaySystem().GetNodeManipulator().RequestRebuild();
}

// Runs the commands of the Selection menu. The ones that move the selection have no case of their
// own and are handled by the default, so any new command of this menu needs a case, or it would be
// taken for one of them.
void RunSelectionCommand(CTreeWindow& window, ETreeCommand command)
{
    CTreeModel& model = window.GetModel();
    switch (command)
    {
    case ToggleHidden:
        VisibilityAction(model, EVisibilityAction::ToggleHidden);
        break;
    case Isolate:
        VisibilityAction(model, EVisibilityAction::ToggleIsolation);
        break;
    case ShowAll:
        VisibilityAction(model, EVisibilityAction::ShowAll);
        break;
    case NodeEditing:
        model.ToggleNodeEditing();
        // The selection itself may be the same, but the handles that belong to it depend on
        // whether single nodes or generators are edited, so the view is told as if it had changed.
        window.GetDisplaySystem().OnSelectionChanged();
        break;
    case NavigationFocus:
        // Choosing the active mode again goes back to plain selecting. There is one pick mode at a
        // time, so choosing this while the compute focus waits for its click replaces that mode.
        // Leaving the mode this way is less than EndFocus, which also shows and computes every
        // node again.
        window.SetPickMode(window.GetPickMode() == EPickMode::NavigationFocus
                               ? EPickMode::Selection
                               : EPickMode::NavigationFocus);
        break;
    case ComputeFocus:
        window.SetPickMode(window.GetPickMode() == EPickMode::ComputeFocus
                               ? EPickMode::Selection
                               : EPickMode::ComputeFocus);
        break;
    case EndFocus:
        window.EndFocus();
        break;
    case NodeManipulator:
        // Reads the property as a number and writes the opposite as a truth value: 0 becomes true,
        // and anything else becomes false.
        window.SetWindowProperty(c_pNodeManipulatorProperty,
                                 WindowInt(window, c_pNodeManipulatorProperty) == 0);
        break;
    case LargerHandles:
        // The steps multiply and divide by the same 1.25, so a larger step and a smaller one
        // cancel out, apart from rounding: 1 goes to 1.25 and back to 1. Two larger steps give
        // 1.5625. No limit is applied here.
        window.SetWindowProperty(c_pHandleScaleProperty,
                                 WindowReal(window, c_pHandleScaleProperty) * c_fHandleScaleStep);
        break;
    case SmallerHandles:
        window.SetWindowProperty(c_pHandleScaleProperty,
                                 WindowReal(window, c_pHandleScaleProperty) / c_fHandleScaleStep);
        break;
    case StepHandles:
        StepHandleSet(window);
        break;
    case ConvertToHandDrawn:
        ToggleHandDrawnSelected(model);
        break;
    case DeleteSelection:
        window.DeleteSelection();
        // The deleted objects were the selection, so the view and the application are told
        // afterwards, when it no longer holds them.
        window.GetDisplaySystem().OnSelectionChanged();
        KivSysApp::Get().SelectionChanged();
        break;
    default:
        // Turns the distance from SelectParent into an ERelative: parent is 0, next sibling 1,
        // previous sibling 2, all siblings 3, child 4, all children 5 and descendants 6. Both
        // enums must list them in this order.
        Select(window, static_cast<ERelative>(IndexInGroup(SelectParent, command)));
        break;
    }
}

// Tries the projections first, then the commands with a case; what is left over is taken for a
// layout. A new command of the Camera menu therefore needs a row in c_aProjections or a case here.
void RunCameraCommand(CTreeWindow& window, ETreeCommand command)
{
    C3dDisplaySystem& display = window.GetDisplaySystem();
    if (const SProjectionCommand* row = FindIn<SProjectionCommand>(c_aProjections, command))
    {
        display.SetProjectionType(row->m_eType);
        return;
    }
    switch (command)
    {
    case ZoomAll:
        window.Zoom(KivDisplaySystem::EZoom::All);
        break;
    case ZoomSelected:
        window.Zoom(KivDisplaySystem::EZoom::Selection);
        break;
    case DemoCamera:
        window.ShowDemoCamera();
        break;
    case CopyView:
    case PasteView:
    case RestoreView:
        // Passes 0 for copy, 1 for paste and 2 for restore, so these three commands must stay
        // together and in this order.
        display.NavigationCommand(IndexInGroup(CopyView, command));
        break;
    case DisableBackground:
        display.ToggleBackground();
        break;
    default:
        // The four layout commands become 0 to 3 and are cast to ELayout, whose values must follow
        // the same order.
        SetLayout(window, static_cast<ELayout>(IndexInGroup(LayoutOne, command)));
        break;
    }
}

void RunLightCommand(CTreeWindow& window, ETreeCommand command)
{
    KivLight* const light = window.GetModel().GetLight();
    switch (command)
    {
    case SelectLight:
        SelectLightOnly(window);
        break;
    case ShowLight:
        window.SetWindowProperty(c_pShowLightProperty, !WindowBool(window, c_pShowLightProperty));
        break;
    case CopyLight:
        light->CopyLight();
        break;
    case PasteLight:
        light->PasteLight();
        // Pasting changes properties that the property bar may be showing. Copying leaves the
        // light as it is, so it needs no refresh.
        KivSysApp::Get().RefreshPropertyBar(false, false);
        break;
    default:
        // Stores 0 for Never, 1 for When selected and 2 for Always; IsTreeCommandChecked compares
        // the property with the same numbers. Any other command of the Light menu without a case
        // would end up here as well.
        window.SetWindowProperty(c_pIconsProperty, IndexInGroup(IconsNever, command));
        break;
    }
}

// Finds the command in three stages: the table of render modes, the cases below, and in the
// default the transparency styles, after which only the root's settings are left.
void RunRenderCommand(CTreeWindow& window, ETreeCommand command)
{
    CTreeModel& model = window.GetModel();
    if (const SRenderModeCommand* row = FindIn<SRenderModeCommand>(c_aRenderModes, command))
    {
        model.SetRenderMode(row->m_eMode);
        return;
    }
    switch (command)
    {
    case ToggleWireframe:
        model.ToggleWireframe();
        break;
    case ExchangeRenderModes:
        model.ExchangeRenderModes();
        break;
    case Shaders:
        // This is a toggle, although it looks like a plain assignment: the argument says whether
        // shaders are to be on, and it is given whether they are off now. Shaders off passes true
        // and turns them on; shaders on passes false.
        model.SetShadersEnabled(model.GetDrawState().m_bShadersOff);
        break;
    case SelectionOutline:
        model.SetSelectionStyle(ESelectionStyle::Outline);
        break;
    case SelectionWire:
        model.SetSelectionStyle(ESelectionStyle::Wire);
        break;
    case SelectionBox:
        model.SetSelectionStyle(ESelectionStyle::Box);
        break;
    case HighlightSelection:
        ToggleHighlight(model);
        break;
    case WireOverlay:
        ToggleWireOverlay(model);
        break;
    case ConserveGraphicsMemory:
        window.SetConserveGraphicsMemory(!window.ConservesGraphicsMemory());
        break;
    case PauseComputing:
        model.ToggleComputeDisabled();
        break;
    default:
        // The range has to be tested here because the root's commands arrive in the same default,
        // and their distance from TransparencyCoverage would be no valid style.
        if (IsInRange(command, TransparencyCoverage, TransparencyNone))
        {
            // Alpha to coverage is 0, alpha test 1, blend 2, blend and test 3 and none 4, which
            // must match the order of ETransparencyStyle. The style is written straight into the
            // draw state, so the rebuild of the batches has to be asked for separately.
            model.GetDrawState().m_eTransparencyStyle =
                static_cast<ETransparencyStyle>(IndexInGroup(TransparencyCoverage, command));
            model.RequestBatchRebuild();
        }
        else
        {
            RunRootCommand(window, command);
        }
        break;
    }
}

} // namespace

// Gives the whole table in the order of ETreeCommand. The table is a constant of the program, so
// the span stays valid for the whole run.
std::span<const STreeCommand> GetTreeCommands()
{
    return c_aCommands;
}

const STreeCommand& GetTreeCommand(ETreeCommand command)
{
    // An index outside the table throws std::out_of_range. Count is such an index, being one past
    // the last command, so it must not be passed as a command.
    return c_aCommands.at(static_cast<size_t>(command));
}

// The one way in for menu entries and keys. It refuses a disabled command, hands the others to the
// helper of their menu and then brings the view and the actions up to date, so the helpers need
// not do that themselves.
void RunTreeCommand(CTreeWindow& window, ETreeCommand command)
{
    // A key does not pass through a menu entry that could be greyed out, so the test is made here
    // for every caller. A refused command causes neither a redraw nor a refresh.
    if (!IsTreeCommandEnabled(window, command))
    {
        return;
    }
    if (const SShowCommand* row = FindIn<SShowCommand>(c_aShowFlags, command))
    {
        ToggleShowFlag(window.GetModel(), row->m_uiBits);
    }
    else
    {
        switch (GetTreeCommand(command).m_eMenu)
        {
        case ETreeMenu::Render:
            RunRenderCommand(window, command);
            break;
        case ETreeMenu::Light:
            RunLightCommand(window, command);
            break;
        case ETreeMenu::Camera:
            RunCameraCommand(window, command);
            break;
        case ETreeMenu::Selection:
            RunSelectionCommand(window, command);
            break;
        // The commands of the Show menu were dealt with through c_aShowFlags above; the case is
        // there so that the switch names each menu.
        case ETreeMenu::Show:
            break;
        }
    }
    window.RequestRedraw();
    // Comes after the change, because check marks and enabled states are read from the live state.
    // It is needed beyond the command's own entry: copying the light can enable Paste, and a new
    // render mode takes the mark from the old one.
    KivSysApp::Get().UpdateActions();
}

// Works out the check mark from the current state each time, so it is right even when something
// other than a command made the change. Tables and ranges answer first, the single commands in the
// switch after them. Commands that merely do something, such as Zoom all, fall through to false.
bool IsTreeCommandChecked(const CTreeWindow& window, ETreeCommand command)
{
    const CTreeModel& model = window.GetModel();
    const SDrawState& draw = model.GetDrawState();
    const C3dDisplaySystem& display = window.GetDisplaySystem();
    if (const SRenderModeCommand* row = FindIn<SRenderModeCommand>(c_aRenderModes, command))
    {
        return model.GetRenderMode() == row->m_eMode;
    }
    if (const SShowCommand* row = FindIn<SShowCommand>(c_aShowFlags, command))
    {
        // Checked when all bits of the command are set. With leaf cards shown but leaf meshes
        // hidden, Leaves is unchecked, and running it turns both on.
        return (model.GetDrawFlags() & row->m_uiBits) == row->m_uiBits;
    }
    if (const SProjectionCommand* row = FindIn<SProjectionCommand>(c_aProjections, command))
    {
        // Refers to the current viewport, so the mark can move when another viewport becomes the
        // current one, without any command having run.
        return display.GetCurrentProjectionType() == row->m_eType;
    }
    if (IsInRange(command, TransparencyCoverage, TransparencyNone))
    {
        return static_cast<int>(draw.m_eTransparencyStyle) ==
               IndexInGroup(TransparencyCoverage, command);
    }
    if (IsInRange(command, IconsNever, IconsAlways))
    {
        return WindowInt(window, c_pIconsProperty) == IndexInGroup(IconsNever, command);
    }
    if (command == ShowLight)
    {
        return WindowBool(window, c_pShowLightProperty);
    }
    if (IsInRange(command, LayoutOne, LayoutSideBySide))
    {
        return static_cast<int>(display.GetLayout()) == IndexInGroup(LayoutOne, command);
    }
    switch (command)
    {
    case Shaders:
        // The draw state stores the opposite of what the menu says, so the flag is turned round.
        return !draw.m_bShadersOff;
    case SelectionOutline:
        return draw.m_eSelectionStyle == ESelectionStyle::Outline;
    case SelectionWire:
        return draw.m_eSelectionStyle == ESelectionStyle::Wire;
    case SelectionBox:
        return draw.m_eSelectionStyle == ESelectionStyle::Box;
    case HighlightSelection:
        return draw.m_bSelectionHighlight;
    case WireOverlay:
        return draw.m_bWireOverlay;
    case Degradation:
        return IsRootSettingOn(window, CStartNode::DegradationEnabled);
    case InteractiveDegradation:
        return IsRootSettingOn(window, CStartNode::InteractiveEnabled);
    case LowDetailNavigation:
        return IsRootSettingOn(window, CStartNode::LowDetailNavigation);
    case LevelOfDetail:
        return IsRootSettingOn(window, CStartNode::LodEnabled);
    case NearAndFarPreview:
        return IsRootSettingOn(window, CStartNode::LodPreviewStyle);
    case ConserveGraphicsMemory:
        return window.ConservesGraphicsMemory();
    case PauseComputing:
        return model.IsComputeDisabled();
    case DemoCamera:
        // Compares addresses: the mark is set when the current viewport looks through this
        // window's own demo camera object.
        return window.GetCurrentCamera() == &window.GetDemoCamera();
    case DisableBackground:
        // Also turned round, as the entry is called Disable background and the projection stores
        // whether the background is shown. Each viewport has its own answer; the current one is
        // asked.
        return !display.GetProjection(display.GetCurrentViewport()).GetShowBackground();
    case NodeEditing:
        return model.IsNodeEditing();
    case NavigationFocus:
        return window.GetPickMode() == EPickMode::NavigationFocus;
    case ComputeFocus:
        return window.GetPickMode() == EPickMode::ComputeFocus;
    case NodeManipulator:
        return WindowInt(window, c_pNodeManipulatorProperty) != 0;
    default:
        return false;
    }
}

// Decides whether a menu entry can be chosen and, through RunTreeCommand, whether the command runs
// at all. Commands without a condition of their own are enabled.
bool IsTreeCommandEnabled(const CTreeWindow& window, ETreeCommand command)
{
    const CTreeModel& model = window.GetModel();
    switch (command)
    {
    case Degradation:
    case InteractiveDegradation:
    case LowDetailNavigation:
    case LevelOfDetail:
    case NearAndFarPreview:
        // One setting stands for all five: what matters is that there is a root with a generator
        // to hold them, not whether degradation is switched on.
        return RootSetting(window, CStartNode::DegradationEnabled) != nullptr;
    case Shaders:
        // Once loading the shaders has failed there is nothing to switch on, so the entry is
        // disabled rather than left without effect.
        return !model.GetDrawState().m_bShaderLoadFailed;
    case PasteLight:
        return KivLight::CanPasteLight();
    case EndFocus:
        // There are two things to end: a node that is computed alone, or a pick mode that still
        // waits for its click. With neither, Escape changes nothing and causes no redraw.
        return window.IsComputeFocused() || window.GetPickMode() != EPickMode::Selection;
    default:
        return true;
    }
}

// Translates a key pressed in the view into its command. The result says whether the key belongs
// to this set, not whether the command did anything: Escape with no focus to end still returns
// true. Modifiers are not passed in, so a caller that gives them a meaning must look at them
// first. Keys given as m_pShortcut in the table, such as H and I, are not handled here.
bool RunTreeKey(CTreeWindow& window, int qtKey)
{
    // Count stands for no command yet. It does not reach RunTreeCommand, since each case replaces
    // it and the default returns.
    ETreeCommand command = Count;
    switch (qtKey)
    {
    // The arrows follow the tree as it grows: down leads to the parent, towards the root, up to a
    // child, and left and right to the siblings.
    case Qt::Key_Down:
        command = SelectParent;
        break;
    case Qt::Key_Right:
        command = SelectNextSibling;
        break;
    case Qt::Key_Left:
        command = SelectPreviousSibling;
        break;
    case Qt::Key_Up:
        command = SelectChild;
        break;
    case Qt::Key_Escape:
        command = EndFocus;
        break;
    case Qt::Key_Tab:
        command = StepHandles;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        command = DeleteSelection;
        break;
    default:
        // Tells the caller that the key is still free for other uses.
        return false;
    }
    RunTreeCommand(window, command);
    return true;
}
