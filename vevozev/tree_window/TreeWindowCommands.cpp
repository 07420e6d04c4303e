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

constexpr const char* c_pSelectionStyle = "Selection style";
constexpr const char* c_pTransparency = "Transparency";
constexpr const char* c_pIcons = "Icons";
constexpr const char* c_pLayout = "Layout";
constexpr const char* c_pIconsProperty = "General Rendering:3D icons";
constexpr const char* c_pLayoutProperty = "Viewport:Layout";
constexpr const char* c_pHandleScaleProperty = "Manipulator:Size scale";
constexpr const char* c_pNodeManipulatorProperty = "Manipulator:Show node manipulator";

/// How much larger or smaller one step makes the handles.
constexpr float c_fHandleScaleStep = 1.25f;

// clang-format off
constexpr std::array<STreeCommand, static_cast<size_t>(Count)> c_aCommands = {{
    {RenderRealistic, ETreeMenu::Render, "Realistic", "Textures, lighting, occlusion and shadows", "Ctrl+1", "", true},
    {RenderRealisticNoShadows, ETreeMenu::Render, "Realistic (no shadows)", "As realistic, without the shadows", "Ctrl+2", "", true},
    {RenderUnlit, ETreeMenu::Render, "Unlit", "The textures alone, without lighting", "Ctrl+3", "", true},
    {RenderUntextured, ETreeMenu::Render, "Untextured", "Lit surfaces without textures", "Ctrl+4", "", true},
    {RenderWireframe, ETreeMenu::Render, "Wireframe", "The edges of the triangles", "Ctrl+5", "", true},
    {RenderOcclusion, ETreeMenu::Render, "Ambient occlusion/dimming", "How much each surface is shaded by the rest", "Ctrl+6", "", true},
    {RenderNormalMap, ETreeMenu::Render, "Normal map", "The normals of the surfaces with their normal maps, as colours", "Ctrl+7", "", true},
    {RenderGeometryNormals, ETreeMenu::Render, "Geometry normal map", "The normals of the geometry, as colours", "Ctrl+8", "", true},
    {RenderOverdraw, ETreeMenu::Render, "Overdraw visualization", "Bright where many surfaces lie behind each other", "Ctrl+9", "", true},
    {ToggleWireframe, ETreeMenu::Render, "Toggle wireframe", "Switch between the wires and the mode before them", "", "", false, true},
    {ExchangeRenderModes, ETreeMenu::Render, "Previous render mode", "Go back to the render mode used before this one"},
    {Shaders, ETreeMenu::Render, "Use shaders", "Draw with the shader programs; off, the tree is drawn plainly", "", "", true},
    {SelectionOutline, ETreeMenu::Render, "Outline", "Outline what is selected", "", c_pSelectionStyle, true, true},
    {SelectionWire, ETreeMenu::Render, "Wire", "Draw the wires of what is selected", "", c_pSelectionStyle, true},
    {SelectionBox, ETreeMenu::Render, "Box", "Draw a box around what is selected", "", c_pSelectionStyle, true},
    {HighlightSelection, ETreeMenu::Render, "Highlight selection", "Mark the selected nodes, and show their control points", "", "", true},
    {TransparencyCoverage, ETreeMenu::Render, "Alpha to coverage", "Smooth cut-out edges through multisampling", "", c_pTransparency, true},
    {TransparencyTest, ETreeMenu::Render, "Alpha test", "Hard cut-out edges", "", c_pTransparency, true},
    {TransparencyBlend, ETreeMenu::Render, "Blend", "Blend the cut-out edges with what lies behind", "", c_pTransparency, true},
    {TransparencyBlendAndTest, ETreeMenu::Render, "Blend and test", "Blend, and drop what is nearly transparent", "", c_pTransparency, true},
    {TransparencyNone, ETreeMenu::Render, "None", "Draw the cards whole, ignoring their alpha", "", c_pTransparency, true},
    {WireOverlay, ETreeMenu::Render, "Wire overlay", "Draw the edges of the triangles over the surfaces", "", "", true},
    {Degradation, ETreeMenu::Render, "Degradation", "Build the tree with less detail, as the root's degradation settings say", "", "", true, true},
    {InteractiveDegradation, ETreeMenu::Render, "Interactive degradation", "Build with less detail while a value is being dragged", "", "", true},
    {LowDetailNavigation, ETreeMenu::Render, "Low detail navigation", "Draw less while the camera moves", "", "", true},
    {LevelOfDetail, ETreeMenu::Render, "Levels of detail", "Build the levels of detail of the root's settings", "", "", true},
    {NearAndFarPreview, ETreeMenu::Render, "Preview detail by distance", "Choose the level of detail by the camera's distance rather than by the slider", "", "", true},
    {ConserveGraphicsMemory, ETreeMenu::Render, "Conserve graphics memory", "Keep the geometry in main memory rather than on the graphics card", "", "", true},
    {PauseComputing, ETreeMenu::Render, "Pause computing", "Keep the tree as it is while settings change", "", "", true},

    {ShowLeaves, ETreeMenu::Show, "Leaves", "Leaf cards and leaf meshes", "", "", true},
    {ShowBranches, ETreeMenu::Show, "Branches", "Branches and their caps", "", "", true},
    {ShowFronds, ETreeMenu::Show, "Fronds", "", "", "", true},
    {ShowBones, ETreeMenu::Show, "Bones", "The bones that the wind moves", "", "", true, true},
    {ShowFrame, ETreeMenu::Show, "Spine frame", "The spine lines of branches and the markers of leaves", "", "", true},
    {ShowHints, ETreeMenu::Show, "Hints", "The markers of nodes and anchors", "", "", true},
    {ShowNormals, ETreeMenu::Show, "Normals and vertex frames", "Normal, tangent and binormal of every vertex", "", "", true},
    {ShowZones, ETreeMenu::Show, "Zones", "Zones and the ring of the root", "", "", true, true},
    {ShowProxies, ETreeMenu::Show, "Proxies", "", "", "", true},
    {ShowCages, ETreeMenu::Show, "Cages", "The control cages of subdivided branches", "", "", true},

    {SelectLight, ETreeMenu::Light, "Select the light", "Select the light, so that its properties show and the manipulator turns it"},
    {CopyLight, ETreeMenu::Light, "Copy", "Copy the light's colours and direction", "", "", false, true},
    {PasteLight, ETreeMenu::Light, "Paste", "Give the light the copied colours and direction"},
    {IconsNever, ETreeMenu::Light, "Never", "Show no icons", "", c_pIcons, true, true},
    {IconsWhenSelected, ETreeMenu::Light, "When selected", "Show the icons of selected objects", "", c_pIcons, true},
    {IconsAlways, ETreeMenu::Light, "Always", "Show every icon", "", c_pIcons, true},

    {Perspective, ETreeMenu::Camera, "Perspective", "Look at the tree in perspective", "", "", true},
    {XYPlane, ETreeMenu::Camera, "XY plane", "Look down on the tree", "", "", true},
    {XZPlane, ETreeMenu::Camera, "XZ plane", "Look at the tree from the front", "", "", true},
    {YZPlane, ETreeMenu::Camera, "YZ plane", "Look at the tree from the side", "", "", true},
    {DemoCamera, ETreeMenu::Camera, "Demo camera", "Let the camera fly around the tree", "", "", true},
    {CopyView, ETreeMenu::Camera, "Copy view", "Remember the view of the current viewport", "", "", false, true},
    {PasteView, ETreeMenu::Camera, "Paste view", "Give the current viewport the remembered view"},
    {RestoreView, ETreeMenu::Camera, "Restore view", "Go back to the view before the last paste"},
    {DisableBackground, ETreeMenu::Camera, "Disable background", "Hide the background image in this viewport", "", "", true, true},
    {LayoutOne, ETreeMenu::Camera, "One", "One viewport", "", c_pLayout, true},
    {LayoutFour, ETreeMenu::Camera, "Four", "Four viewports", "", c_pLayout, true},
    {LayoutOverUnder, ETreeMenu::Camera, "Two (over under)", "Two viewports, one above the other", "", c_pLayout, true},
    {LayoutSideBySide, ETreeMenu::Camera, "Two (side by side)", "Two viewports side by side", "", c_pLayout, true},

    {SelectParent, ETreeMenu::Selection, "Parent\tDown", "Select the parents of the selection"},
    {SelectNextSibling, ETreeMenu::Selection, "Next sibling\tRight", "Select the next of the selection's siblings"},
    {SelectPreviousSibling, ETreeMenu::Selection, "Previous sibling\tLeft", "Select the previous of the selection's siblings"},
    {SelectAllSiblings, ETreeMenu::Selection, "All siblings", "Add all the selection's siblings"},
    {SelectChild, ETreeMenu::Selection, "Child\tUp", "Select the first child of the selection"},
    {SelectAllChildren, ETreeMenu::Selection, "All children", "Select every child of the selection"},
    {SelectDescendants, ETreeMenu::Selection, "Descendants", "Select everything that grows on the selection"},
    {ToggleHidden, ETreeMenu::Selection, "Hide", "Hide the selection, or show it again", "H", "", false, true},
    {Isolate, ETreeMenu::Selection, "Isolate", "Show the selection alone, or everything again", "I"},
    {ShowAll, ETreeMenu::Selection, "Show all", "Show every hidden object", "Shift+H"},
    {NodeEditing, ETreeMenu::Selection, "Node editing", "Clicks select single nodes rather than their generators", "", "", true, true},
    {NavigationFocus, ETreeMenu::Selection, "Navigation focus", "Click a point to turn the camera about it", "", "", true},
    {ComputeFocus, ETreeMenu::Selection, "Compute focus\tAlt+double-click", "Click a node to show and compute it alone", "", "", true},
    {EndFocus, ETreeMenu::Selection, "End focus\tEsc", "Show and compute the whole tree again"},
    {NodeManipulator, ETreeMenu::Selection, "Node manipulator", "Show the handles on selected nodes", "", "", true, true},
    {LargerHandles, ETreeMenu::Selection, "Larger handles", "Make the manipulator and the node handles larger"},
    {SmallerHandles, ETreeMenu::Selection, "Smaller handles", "Make the manipulator and the node handles smaller"},
    {StepHandles, ETreeMenu::Selection, "Next handle set\tTab", "Show the next set of handles of the selected nodes"},
    {ConvertToHandDrawn, ETreeMenu::Selection, "Convert to hand drawn", "Turn the selected generators' branches into drawn ones, or back", "", "", false, true},
    {DeleteSelection, ETreeMenu::Selection, "Delete\tDel", "Delete the selected objects and control points"},
}};
// clang-format on

constexpr bool AreCommandsInOrder()
{
    for (size_t index = 0; index < c_aCommands.size(); ++index)
    {
        if (static_cast<size_t>(c_aCommands[index].m_eCommand) != index)
        {
            return false;
        }
    }
    return true;
}
static_assert(AreCommandsInOrder());

struct SRenderModeCommand
{
    ETreeCommand m_eCommand;
    ERenderMode m_eMode;
};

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

struct SShowCommand
{
    ETreeCommand m_eCommand;
    uint32_t m_uiBits;
};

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

constexpr std::array<SProjectionCommand, 4> c_aProjections = {{
    {Perspective, EProjectionType::Perspective},
    {XYPlane, EProjectionType::XYPlane},
    {XZPlane, EProjectionType::XZPlane},
    {YZPlane, EProjectionType::YZPlane},
}};

template <typename TRow>
const TRow* FindIn(std::span<const TRow> rows, ETreeCommand command)
{
    const auto row = std::ranges::find(rows, command, &TRow::m_eCommand);
    return row != rows.end() ? &*row : nullptr;
}

/// The commands of a group in order, with the number of a command among them.
int IndexInGroup(ETreeCommand first, ETreeCommand command)
{
    return static_cast<int>(command) - static_cast<int>(first);
}

bool IsInRange(ETreeCommand command, ETreeCommand first, ETreeCommand last)
{
    return command >= first && command <= last;
}

const KivProperty* RootSetting(const CTreeWindow& window, CStartNode::ESlot slot)
{
    const CStartNode* const root = window.GetRootNode();
    return root && root->GetGenerator() ? root->GetGenerator()->GetProperty(slot) : nullptr;
}

bool IsRootSettingOn(const CTreeWindow& window, CStartNode::ESlot slot)
{
    const KivProperty* const setting = RootSetting(window, slot);
    return setting && setting->GetValue().GetInt() != 0;
}

int WindowInt(const CTreeWindow& window, const char* name)
{
    const KivProperty* const property = window.GetWindowProperty(name);
    return property ? property->GetInt() : 0;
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
    model.SetDrawFlags((flags & bits) == bits ? flags & ~bits : flags | bits);
}

void ToggleHighlight(CTreeModel& model)
{
    SDrawState& draw = model.GetDrawState();
    draw.m_bSelectionHighlight = !draw.m_bSelectionHighlight;
    draw.m_bSelectionBatchesDirty = true;
    model.UpdateControlPointVisibility();
}

void ToggleWireOverlay(CTreeModel& model)
{
    SDrawState& draw = model.GetDrawState();
    draw.m_bWireOverlay = !draw.m_bWireOverlay;

    // A colour that was never chosen is fully transparent; the wires would not be seen.
    if (draw.m_bWireOverlay && draw.m_vWireColor.w == 0.0f)
    {
        draw.m_vWireColor = KivVec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    model.RequestBatchRebuild();
}

void RunRootCommand(CTreeWindow& window, ETreeCommand command)
{
    CStartNode* const root = window.GetRootNode();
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
        return;
    }
    root->PushDegradationSettings(false);
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

void SelectLightOnly(CTreeWindow& window)
{
    KivLight* const light = window.GetModel().GetLight();
    KivSysApp::Get().SelectAll(false);
    light->SetSelected(true);
    // The light only turns.
    window.SetWindowProperty("Manipulator:Mode",
                             static_cast<int>(CTreeWindow::EManipulatorMode::Rotate));
    window.GetDisplaySystem().OnSelectionChanged();
    KivSysApp::Get().SelectionChanged();
}

void Select(CTreeWindow& window, ERelative relative)
{
    SelectRelative(window.GetModel(), relative);
    window.GetDisplaySystem().OnSelectionChanged();
    KivSysApp::Get().SelectionChanged();
}

void SetLayout(CTreeWindow& window, ELayout layout)
{
    window.SetWindowProperty(c_pLayoutProperty, static_cast<int>(layout));
    // A double click may have changed the layout behind the property's back.
    if (window.GetDisplaySystem().GetLayout() != layout)
    {
        window.GetDisplaySystem().SetLayout(layout);
    }
}

void StepHandleSet(CTreeWindow& window)
{
    window.GetModel().BumpHandleRevision();
    window.GetDisplaySystem().GetNodeManipulator().RequestRebuild();
}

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
        window.GetDisplaySystem().OnSelectionChanged();
        break;
    case NavigationFocus:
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
        window.SetWindowProperty(c_pNodeManipulatorProperty,
                                 WindowInt(window, c_pNodeManipulatorProperty) == 0);
        break;
    case LargerHandles:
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
        window.GetDisplaySystem().OnSelectionChanged();
        KivSysApp::Get().SelectionChanged();
        break;
    default:
        Select(window, static_cast<ERelative>(IndexInGroup(SelectParent, command)));
        break;
    }
}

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
    case DemoCamera:
        window.ShowDemoCamera();
        break;
    case CopyView:
    case PasteView:
    case RestoreView:
        display.NavigationCommand(IndexInGroup(CopyView, command));
        break;
    case DisableBackground:
        display.ToggleBackground();
        break;
    default:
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
    case CopyLight:
        light->CopyLight();
        break;
    case PasteLight:
        light->PasteLight();
        KivSysApp::Get().RefreshPropertyBar(false, false);
        break;
    default:
        window.SetWindowProperty(c_pIconsProperty, IndexInGroup(IconsNever, command));
        break;
    }
}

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
        if (IsInRange(command, TransparencyCoverage, TransparencyNone))
        {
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

std::span<const STreeCommand> GetTreeCommands()
{
    return c_aCommands;
}

const STreeCommand& GetTreeCommand(ETreeCommand command)
{
    return c_aCommands.at(static_cast<size_t>(command));
}

void RunTreeCommand(CTreeWindow& window, ETreeCommand command)
{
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
        case ETreeMenu::Show:
            break;
        }
    }
    window.RequestRedraw();
    KivSysApp::Get().UpdateActions();
}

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
        return (model.GetDrawFlags() & row->m_uiBits) == row->m_uiBits;
    }
    if (const SProjectionCommand* row = FindIn<SProjectionCommand>(c_aProjections, command))
    {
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
    if (IsInRange(command, LayoutOne, LayoutSideBySide))
    {
        return static_cast<int>(display.GetLayout()) == IndexInGroup(LayoutOne, command);
    }
    switch (command)
    {
    case Shaders:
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
        return window.GetCurrentCamera() == &window.GetDemoCamera();
    case DisableBackground:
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
        return RootSetting(window, CStartNode::DegradationEnabled) != nullptr;
    case Shaders:
        return !model.GetDrawState().m_bShaderLoadFailed;
    case PasteLight:
        return KivLight::CanPasteLight();
    case EndFocus:
        return window.IsComputeFocused() || window.GetPickMode() != EPickMode::Selection;
    default:
        return true;
    }
}

bool RunTreeKey(CTreeWindow& window, int qtKey)
{
    ETreeCommand command = Count;
    switch (qtKey)
    {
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
        return false;
    }
    RunTreeCommand(window, command);
    return true;
}
