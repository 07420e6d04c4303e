// CTreeWindow: focus modes, cameras, the menu of a viewport's label and the status text.

#include "tree_window/TreeWindow.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "model/Shader.h"
#include "nodes/Node.h"
#include "nodes/StartNode.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/TreeWindowCommands.h"

#include <QCursor>
#include <QMenu>

#include <cstdio>
#include <sstream>

namespace
{

// The filler sits in a function-local static, so it is built at first use and shared by all tree
// windows. It stays empty until SetLabelMenuFiller stores one, and OpenLabelMenu tests for that
// before it calls it.
std::function<void(QMenu&)>& LabelMenuFiller()
{
    static std::function<void(QMenu&)> filler;
    return filler;
}

constexpr float c_fStatusTextSize = 12.0f;
constexpr float c_fStatusMargin = 6.0f;
constexpr float c_fStatusTop = 28.0f; ///< Below the name of the viewport.
/// What an object without a name answers.
constexpr std::string_view c_pUnnamed = "undefined";

// DrawStatusText sets this through GlColor after KivTextureText::Begin and before the first line
// is drawn.
constexpr KivVec4 c_vecStatusColour{0.05f, 0.05f, 0.05f, 0.9f};

/// The faces of the tree, as the statistics and the exporters count them. The overlays (hints,
/// normals, bones, zones and the lines of outlines) are no part of it.
int CountFaces(const SRenderStatistics& statistics)
{
    using enum ERenderPass;
    int faces = statistics.m_sMeshForces.m_nFaces + statistics[Proxies].m_nFaces;
    // The loop takes each pass numbered from 0 up to and including Meshes. The order of
    // ERenderPass therefore decides what counts as the tree: a pass inserted before Meshes enters
    // the count, one added after it does not.
    for (int pass = 0; pass <= static_cast<int>(Meshes); ++pass)
    {
        faces += statistics[static_cast<ERenderPass>(pass)].m_nFaces;
    }
    return faces;
}

/// A generated node goes by the name of its generator.
std::string NameOfHover(const KivDisplayObject* object)
{
    // Nothing under the pointer gives an empty name, for which GetStatusText adds no line.
    if (object == nullptr)
    {
        return {};
    }
    // A node without a generator falls through to its own name below.
    if (const auto* node = dynamic_cast<const CNode*>(object); node && node->GetGenerator())
    {
        return node->GetGenerator()->GetName();
    }
    // The placeholder name is turned into an empty string, so the status text never shows it as if
    // it were a real name.
    return object->GetName() != c_pUnnamed ? object->GetName() : std::string();
}

/// A script command that runs one of the window's commands.
struct SScriptCommand
{
    // ExecuteCommand compares this with the whole command text, so case and spaces count.
    const char* m_pName;
    ETreeCommand m_eCommand;
};

// Both ExecuteCommand and GetCommandList read this table, so a new row is runnable and listed at
// once. The array size in the type has to grow with it.
constexpr std::array<SScriptCommand, 5> c_aScriptCommands = {{
    {"Perspective", ETreeCommand::Perspective},
    {"XY plane", ETreeCommand::XYPlane},
    {"XZ plane", ETreeCommand::XZPlane},
    {"YZ plane", ETreeCommand::YZPlane},
    {"Demo camera", ETreeCommand::DemoCamera},
}};

constexpr const char* c_pZoomAll = "Zoom all";
constexpr const char* c_pZoomSelected = "Zoom selected";
constexpr const char* c_pCameraByName = "SetCameraByName";
/// How the command list shows it: with the kind of its one argument.
constexpr const char* c_pCameraByNameEntry = "SetCameraByName (string)";

} // namespace

CStartNode* CTreeWindow::GetRootNode() const
{
    return GetModel().GetRootNode();
}

void CTreeWindow::SetConserveGraphicsMemory(bool conserve)
{
    // Setting the value it already has must not cost a rebuild of the batches.
    if (m_bConserveGraphicsMemory == conserve)
    {
        return;
    }
    // The batches are uploaded anew, into buffers or not.
    m_bConserveGraphicsMemory = conserve;
    GetModel().RequestBatchRebuild();
    RequestRedraw();
}

// ---- Focus

void CTreeWindow::SetPickMode(EPickMode mode)
{
    m_ePickMode = mode;
    if (mode != EPickMode::Selection)
    {
        // What the click would choose is outlined as the pointer moves.
        m_cDisplay.SetHoverEnabled(true);
    }
    RequestRedraw();
    KivSysApp::Get().UpdateActions();
}

// Carries out the click that SetPickMode prepared, using what the display found under the pointer.
// The display must therefore have done its picking before this is called.
void CTreeWindow::FinishFocusPick()
{
    // The mode goes back to Selection before the result is looked at, so a pick mode lasts for one
    // click even when that click hits nothing useful.
    const EPickMode mode = std::exchange(m_ePickMode, EPickMode::Selection);
    switch (mode)
    {
    case EPickMode::ComputeFocus:
        // The cast also yields null when nothing was picked or the object is no node. Then the
        // focus stays as it was and only the pick mode ends.
        if (auto* node = dynamic_cast<CNode*>(m_cDisplay.GetPickedObject()))
        {
            KivSysApp::Get().SelectAll(false);
            CNode* const nodes[] = {node};
            GetModel().FocusCompute(nodes);
            // EndFocus and GetStatusText rely on this flag to know that the model computes only
            // part of the tree.
            m_bComputeFocused = true;
        }
        break;
    case EPickMode::NavigationFocus:
        // A click into empty space leaves no point to turn about, and the view stays as it is.
        if (m_cDisplay.HasPickPoint())
        {
            m_cDisplay.FocusOnPickPoint();
        }
        break;
    case EPickMode::Selection:
        // An ordinary click changed no mode, so the actions need no refresh.
        return;
    }
    KivSysApp::Get().UpdateActions();
}

// Ends both a pick that is still waiting for its click and a compute focus that is already in
// effect.
void CTreeWindow::EndFocus()
{
    m_ePickMode = EPickMode::Selection;
    // The exchange clears the flag while testing it, so calling this again, or without a focus,
    // does not end the model's focus a second time.
    if (std::exchange(m_bComputeFocused, false))
    {
        GetModel().EndFocusCompute();
    }
    RequestRedraw();
}

// ---- Cameras

void CTreeWindow::ShowDemoCamera()
{
    // The projection is given the address of the window's own camera, and IsDemoCameraShown
    // recognises the camera by that address.
    m_cDisplay.SetProjectionType(EProjectionType::SceneCamera, &m_cDemoCamera);
    RequestRedraw();
}

// One viewport showing the demo camera is enough. Cameras are compared by address, so another
// camera with equal settings does not count.
bool CTreeWindow::IsDemoCameraShown() const
{
    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        if (m_cDisplay.GetProjection(viewport).GetCamera() == &m_cDemoCamera)
        {
            return true;
        }
    }
    return false;
}

// Replaces the filler for all windows, not only for one. An empty function switches the label menu
// off again.
void CTreeWindow::SetLabelMenuFiller(std::function<void(QMenu&)> filler)
{
    LabelMenuFiller() = std::move(filler);
}

// The menu is built anew each time it opens, so the filler can fit its entries to the current
// state. A menu left without entries is not shown.
void CTreeWindow::OpenLabelMenu()
{
    if (!LabelMenuFiller())
    {
        return;
    }
    QMenu menu(GetHostWidget());
    LabelMenuFiller()(menu);
    if (!menu.isEmpty())
    {
        menu.exec(QCursor::pos());
    }
}

// ---- Script commands

bool CTreeWindow::ExecuteCommand(const std::string& command,
                                 const std::vector<KivVariant>& arguments)
{
    // Commands are tried in turn: the zooms, the camera by name, the table, then the base class.
    // True means that the command was recognised here, not that it succeeded.
    if (command == c_pZoomAll || command == c_pZoomSelected)
    {
        Zoom(command == c_pZoomAll ? EZoom::All : EZoom::Selection);
        RequestRedraw();
        return true;
    }
    if (command == c_pCameraByName)
    {
        // A wrong argument is reported and still answered with true, because the name was
        // recognised and the base class should not try it as well.
        if (arguments.size() != 1 || !arguments.front().IsString())
        {
            KivContainerError(this, "%s takes the name of a camera\n", c_pCameraByName);
            return true;
        }
        m_cDisplay.SetCameraByName(arguments.front().GetString());
        RequestRedraw();
        return true;
    }
    // The projection makes the search compare each row's name with the command. As the command is
    // a std::string, the texts are compared and not the pointers.
    const auto script = std::ranges::find(c_aScriptCommands, command, &SScriptCommand::m_pName);
    if (script == c_aScriptCommands.end())
    {
        return CTreeDocument::ExecuteCommand(command, arguments);
    }
    RunTreeCommand(*this, script->m_eCommand);
    return true;
}

const std::vector<std::string>& CTreeWindow::GetCommandList() const
{
    // The lambda runs once, at the first call. Later calls return the same list, so the reference
    // stays valid for the rest of the program.
    static const std::vector<std::string> commands = []
    {
        // Copied from views of fixed names: GCC 12 wrongly warns of a copy past the short-string
        // buffer when a string that `+` made is moved into the list.
        std::vector<std::string_view> names = {c_pZoomAll, c_pZoomSelected, c_pCameraByNameEntry};
        for (const SScriptCommand& script : c_aScriptCommands)
        {
            names.emplace_back(script.m_pName);
        }
        return std::vector<std::string>(names.begin(), names.end());
    }();
    return commands;
}

// ---- Status text

std::string CTreeWindow::GetStatusText()
{
    const CTreeModel& model = GetModel();
    std::ostringstream text;

    const SRenderStatistics& all = model.GetStatistics();
    text << CountFaces(all) << " triangles";
    // The selection is counted by the same rule as the whole, so the two numbers can be compared.
    // With nothing selected the bracket is left out.
    const int selected = CountFaces(model.GetSelectedStatistics());
    if (selected > 0)
    {
        text << " (" << selected << " selected)";
    }
    if (all.m_nBones > 0)
    {
        text << ", " << all.m_nBones << " bones";
    }
    // Formatted apart from the stream to get one fixed decimal without changing the stream's
    // settings: 12.34 becomes 12.3. snprintf cuts off what does not fit the buffer and still
    // terminates it.
    std::array<char, 32> compute{};
    std::snprintf(compute.data(), compute.size(), "%.1f", model.GetComputeMs());
    text << ", computed in " << compute.data() << " ms";

    const SLodState& lod = model.GetLodState();
    // The order of the distances is checked only under the preview style that draws near and far,
    // so other styles show no warning about it.
    if (lod.m_ePreviewStyle == ELodPreviewStyle::NearAndFar && !lod.AreDistancesValid())
    {
        text << "\nThe level-of-detail distances must rise from near to billboard end";
    }
    if (model.IsComputeDisabled())
    {
        text << "\nComputing is paused";
    }
    switch (m_ePickMode)
    {
    case EPickMode::ComputeFocus:
        text << "\nClick a node to show and compute it alone";
        break;
    case EPickMode::NavigationFocus:
        text << "\nClick the point to turn the camera about";
        break;
    case EPickMode::Selection:
        // The hint about Esc waits until no pick is pending, since a pending pick shows its own
        // instruction instead.
        if (m_bComputeFocused)
        {
            text << "\nOnly the focused nodes are computed; Esc shows the whole tree";
        }
        break;
    }

    // What the pointer is over: a node's handle first, else the object.
    std::string hover = m_cDisplay.GetNodeManipulator().GetHoverText();
    // A handle that answers with the placeholder name gets a general hint. An empty text leads on
    // to the object under the pointer, if hovering is enabled.
    if (hover == c_pUnnamed)
    {
        hover = "Drag the handle to edit the node";
    }
    if (hover.empty() && m_cDisplay.IsHoverEnabled())
    {
        hover = NameOfHover(m_cDisplay.GetHoverObject());
    }
    if (!hover.empty())
    {
        text << '\n' << hover;
    }
    return text.str();
}

// Draws in window pixels over the finished view with fixed-function GL. The guards put the
// attributes and matrices back at the end of their scopes, so the caller's state survives.
void CTreeWindow::DrawStatusText()
{
    // Pictures of the view leave the status out, as they do the other guides.
    if (!IsOverlayShown() || IsRenderingScreenshot() || !KivTextureText::IsInitialized())
    {
        return;
    }
    const std::array<int, 2> size = GetSize();
    // A window without area would give the projection below a zero width or height.
    if (size[0] <= 0 || size[1] <= 0)
    {
        return;
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT |
                                 GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    // A bound shader would replace the fixed-function drawing that the text and the matrices below
    // depend on.
    CShader::Unbind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    KivDisplaySystem::SetViewport(0, 0, size[0], size[1]);
    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the lower left and y rising, so positions can be
    // given in pixels.
    gluOrtho2D(0.0, size[0], 0.0, size[1]);
    const KivGlMatrixGuard modelview;
    glLoadIdentity();

    m_cStatusText.SetAlignment(KivTextAlignment::TopLeft);
    m_cStatusText.SetSize(c_fStatusTextSize);
    m_cStatusText.SetKeepTransform(false);
    KivTextureText::Begin(true);
    GlColor(c_vecStatusColour);

    std::istringstream lines(GetStatusText());
    // Lines run downwards, each 1.25 text sizes below the last. In a window 800 pixels high the
    // first is placed at 800 - 28 = 772 and the second at 772 - 15 = 757.
    float top = static_cast<float>(size[1]) - c_fStatusTop;
    for (std::string line; std::getline(lines, line); top -= c_fStatusTextSize * 1.25f)
    {
        // The guard undoes the translation after each line. Without it the offsets would add up,
        // while top already counts from the window's lower edge.
        const KivGlMatrixGuard placed;
        glTranslatef(c_fStatusMargin, top, 0.0f);
        m_cStatusText.Draw(line);
    }
}
