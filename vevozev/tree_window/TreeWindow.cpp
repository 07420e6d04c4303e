/*
 * Joins a tree document to its 3D view: the model with its light, fan and axis are objects of the
 * renderer m_cDisplay, which gets most of the drawing, mouse and camera work passed on. Events
 * change the model or the renderer and then ask for a redraw; Draw brings the model up to date and
 * paints it. The constructor registers the objects without OpenGL, and InitializeObjectsGL sets
 * them up later. From then on m_bGlReady makes AddObject set up a late object at once.
 * m_bFramePending carries the wish to show the whole tree from BuildNewTree to a frame where the
 * model has been computed.
 */
#include "tree_window/TreeWindow.h"

#include "assets/Assets.h"
#include "assets/FbxScene.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/WindowlessView.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "model/Axis.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "scene/KivLight.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/DisplaySystemWidget.h"
#include "tree_window/TreeWindowCommands.h"
#include "wind/Fan.h"
#include "wind/WindState.h"
#include "xml/KivXMLInterface.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QOpenGLWidget>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include <GL/glu.h>

#include <filesystem>

namespace
{

// Steps of the detail slider, so that one step is a hundredth of the level of detail's range from
// 0 to 1.
constexpr int c_iLodSliderSteps = 100;

/// How far, in pixels, the pointer may move between press and release of a click.
constexpr int c_iClickTolerance = 4;

/// Bits of the extras key.
enum EExtra : int
{
    // A bit of its own in the number saved under ViewKeys::c_pExtras; changing its value would
    // change the meaning of saved views.
    EXTRA_CONSERVE_MEMORY = 0x1
};

} // namespace

// Touches no OpenGL, as no context need exist yet; InitializeObjectsGL later goes through the
// objects registered here.
CTreeWindow::CTreeWindow()
{
    CTreeModel& model = GetModel();
    m_cDisplay.SetOwner(this);
    m_cDisplay.SetTreeModel(&model);
    m_cDisplay.AddObject(&model);
    m_cDisplay.AddObject(model.GetLight());
    m_cDisplay.AddObject(model.GetFan());
    m_cDisplay.AddObject(model.GetAxis());
    AddWindowProperties();
}

CTreeWindow::~CTreeWindow()
{
    // The renderer lets go of the scene before the model's objects go.
    std::vector<KivDisplayObject*> objects;
    // Taken into a list of its own first, so that the loop does not walk the renderer's objects
    // while they are being removed.
    m_cDisplay.GetObjects(objects);
    for (KivDisplayObject* object : objects)
    {
        m_cDisplay.ForgetObject(object);
    }
}

// Puts the sample bark on the first branch material of a generator. It is optional: without the
// picture, the material or the property, the generator keeps what it has and nothing is reported.
void CTreeWindow::GiveBark(CGenerator& generator)
{
    const std::string bark =
        KivSysApp::Get().GetApplicationFolder() + "/../samples/Textures/OakBark.png";
    if (!std::filesystem::exists(bark))
    {
        return;
    }
    const int material = GetModel().GetAssets().AddMaterialFromTexture(bark, -1, true);
    KivProperty* const slot = generator.FindProperty("Materials:Branch:0:Material");
    if (material >= 0 && slot != nullptr)
    {
        slot->SetInt(material);
    }
}

// Starts a document with a trunk linked to the tree's root generator. Without a "Spine" template
// the tree stays bare, but the undo history is still cleared and the framing still requested.
void CTreeWindow::BuildNewTree()
{
    CTreeModel& model = GetModel();
    if (CNode* const spine = model.FindNodeTemplate("Spine"))
    {
        CGenerator* const trunk = CreateGenerator(&model, spine);
        trunk->SetName("Trunk");
        CreateLink(&model, model.GetTreeGenerator(), trunk);
        GiveBark(*trunk);
        // Comes after the link and the bark, so that one update takes in both.
        trunk->UpdateIfPending();
    }
    // A new tree has nothing to undo and nothing to save.
    EndUndoAction();
    // The action still open is ended first, so that the clearing covers it as well.
    ClearUndo(true, true);
    // Nothing is computed yet that could be framed, so Draw does it once the model has been
    // computed.
    m_bFramePending = true;
}

// The actions keep a pointer to this window, so the tool bar must not be used after the window is
// gone.
void CTreeWindow::FillToolBar(QToolBar& toolBar)
{
    toolBar
        .addAction(QObject::tr("Frame"),
                   [this]
                   {
                       Zoom(EZoom::All);
                       RequestRedraw();
                   })
        ->setToolTip(QObject::tr("Show the whole tree in the view"));
    toolBar
        .addAction(QObject::tr("Wireframe"),
                   [this] { RunTreeCommand(*this, ETreeCommand::ToggleWireframe); })
        ->setToolTip(QObject::tr("Switch between the surfaces and their wires"));

    // The selection moves along the tree, or along the generation graph.
    auto* select = new QToolButton(&toolBar);
    select->setText(QObject::tr("Select"));
    select->setToolTip(QObject::tr("Move or widen the selection"));
    select->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(select);
    // Relies on the selection commands standing next to each other in ETreeCommand: a command
    // inserted between these two ends shows up in this menu.
    for (int command = static_cast<int>(ETreeCommand::SelectParent);
         command <= static_cast<int>(ETreeCommand::SelectDescendants); ++command)
    {
        const STreeCommand& row = GetTreeCommand(static_cast<ETreeCommand>(command));
        // The command is copied into the lambda, as `row` is gone by the time the action is
        // triggered.
        menu->addAction(QObject::tr(row.m_pText),
                        [this, id = row.m_eCommand] { RunTreeCommand(*this, id); })
            ->setStatusTip(QObject::tr(row.m_pTooltip));
    }
    select->setMenu(menu);
    toolBar.addWidget(select);

    // The level of detail that the preview shows while it is chosen by hand.
    toolBar.addSeparator();
    auto* label = new QLabel(QObject::tr("Detail"), &toolBar);
    toolBar.addWidget(label);
    auto* slider = new QSlider(Qt::Horizontal, &toolBar);
    slider->setRange(0, c_iLodSliderSteps);
    // The slider runs against the stored value, where 0 is the most detail: a value of 0.25 puts
    // it at (1 - 0.25) x 100 = 75, and the handler below turns 75 back into 0.25. It is set before
    // the handler is connected, so that building the tool bar changes nothing.
    slider->setValue(static_cast<int>(
        std::lround((1.0f - GetModel().GetLodState().m_fManualValue) * c_iLodSliderSteps)));
    slider->setMaximumWidth(120);
    slider->setToolTip(QObject::tr("The level of detail shown: most detail on the right"));
    QObject::connect(slider, &QSlider::valueChanged, slider,
                     [this](int value)
                     { SetLodSliderValue(1.0f - static_cast<float>(value) / c_iLodSliderSteps); });
    toolBar.addWidget(slider);
}

void CTreeWindow::SetLodSliderValue(float value)
{
    SLodState& lod = GetModel().GetLodState();
    lod.m_fManualValue = std::clamp(value, 0.0f, 1.0f);
    RequestRedraw();
}

bool CTreeWindow::IsEditInProgress() const
{
    return m_cDisplay.IsManipulating();
}

// Does nothing when the host is not an OpenGL widget; a caller about to use OpenGL then needs a
// context that is already current.
void CTreeWindow::MakeCurrent()
{
    if (auto* view = dynamic_cast<QOpenGLWidget*>(GetHostWidget()))
    {
        view->makeCurrent();
    }
}

void CTreeWindow::RecoverFromDegradation()
{
    GetModel().UpdateDegradationState();
    RequestRedraw();
}

void CTreeWindow::OnShown()
{
    m_cDisplay.SetSeparatorColour(KivVec4(0.5f, 0.5f, 0.5f, 1.0f));
    ApplyWindowProperties(true);
    RequestRedraw();
}

// Needs the window's context to be current. The entry points come first, because the renderer and
// the objects make OpenGL calls through them.
void CTreeWindow::InitializeObjectsGL()
{
    InitializeGlEntryPoints();
    m_cDisplay.InitializeGL();

    // The model loads its shaders and textures here, the icons their pictures.
    std::vector<KivDisplayObject*> objects;
    m_cDisplay.GetObjects(objects);
    for (KivDisplayObject* object : objects)
    {
        object->InitializeGL();
    }
    m_bGlReady = true;
}

void CTreeWindow::ReleaseObjectsGL()
{
    m_cDisplay.ReleaseGL();
    // Objects added from now on wait for the next InitializeObjectsGL instead of being set up at
    // once.
    m_bGlReady = false;
}

void CTreeWindow::Resize(int width, int height)
{
    CTreeDocument::Resize(width, height);
    // The renderer gets at least one pixel each way, so a collapsed window cannot give it a height
    // of 0, or a negative size turned into a huge unsigned one.
    m_cDisplay.Resize(static_cast<unsigned>(std::max(width, 1)),
                      static_cast<unsigned>(std::max(height, 1)));
}

// Only moves the camera; the caller asks for the redraw.
void CTreeWindow::Zoom(EZoom target)
{
    switch (target)
    {
    case EZoom::All:
        m_cDisplay.ZoomAll(false);
        return;
    case EZoom::Selection:
        m_cDisplay.ZoomSelected(false);
        return;
    }
    KivPrintf("Invalid zoom type (navigation state unchanged)\n");
}

std::array<float, 4> CTreeWindow::GetBackgroundColor() const
{
    const KivVec4& colour = m_cDisplay.GetBackgroundColour();
    return {colour.x, colour.y, colour.z, colour.w};
}

// The order matters: edited properties and the stroke go in first, then the model is updated for
// the current view, and the shadow map is drawn before the viewports. Status text and wind bars
// come last, to lie on top of the picture.
void CTreeWindow::Draw()
{
    // Only what happens in this frame may ask for another.
    m_bDrawAgain = false;
    // Window properties edited on their page reach the renderer before it draws.
    UpdateIfPending();
    FeedStroke();
    CTreeModel& model = GetModel();
    model.UpdateFrame(m_cDisplay.GetCurrentViewRecord());
    model.PrepareWindForDraw();
    model.PrepareLightForDraw();
    // True when the step changed the tree, and the manipulator's handles would then still belong
    // to the old nodes.
    if (model.IdleStep())
    {
        // New nodes, new handles.
        m_cDisplay.GetNodeManipulator().RequestRebuild();
    }
    m_cDisplay.DrawShadowMap();
    // Waits for a first computed tree, as there is nothing to fit the view to before. The flag is
    // cleared so that later frames leave the user's camera alone.
    if (m_bFramePending && model.HasComputedOnce())
    {
        m_bFramePending = false;
        m_cDisplay.ZoomAll(true);
    }
    m_cDisplay.DrawAllViewports();
    // Reads and clears the request in one step, so that one pick switches the mode once and the
    // user can change it back.
    if (std::exchange(m_cDisplay.m_bShowRotateMode, false))
    {
        // A light or a wind source was picked, which only turn.
        SetWindowProperty("Manipulator:Mode", static_cast<int>(EManipulatorMode::Rotate));
    }
    DrawStatusText();
    DrawWindOverlay();
}

void CTreeWindow::DrawWindOverlay()
{
    // Only the view on screen shows the bars; pictures rendered offscreen do not.
    const auto* view = dynamic_cast<const CDisplaySystemWidget*>(GetHostWidget());
    const bool onScreen = view != nullptr && view->IsPainting();
    const auto [width, height] = GetSize();
    if (!onScreen || !m_cWindOverlay.IsShown() || width <= 0 || height <= 0)
    {
        return;
    }
    // The bars are drawn with the fixed pipeline, so no shader may be left bound.
    glUseProgram(0);
    KivDisplaySystem::SetViewport(0, 0, width, height);
    // The guards put back the scissor test and both matrices when this method ends, so the overlay
    // leaves no trace in the next frame's state.
    const KivGlEnableGuard noScissor(GL_SCISSOR_TEST, false);
    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left. It multiplies into the current
    // matrix, which is why the identity is loaded first.
    gluOrtho2D(0.0, width, 0.0, height);
    const KivGlMatrixGuard modelview;
    glLoadIdentity();
    m_cWindOverlay.Draw();
}

void CTreeWindow::RequestRedraw()
{
    CTreeDocument::RequestRedraw();
    KivSysApp::Get().RequestRedraw();
}

// Offers the press to what lies on top first: the wind bars, then the viewport label, then the
// scene. The first one to take it ends the search, so dragging a bar does not also turn the
// camera.
void CTreeWindow::MousePress(const KivMouseState& mouse)
{
    if (mouse.GetMode() == KivMouseButton::Left && m_cWindOverlay.Press(mouse.GetX(), mouse.GetY()))
    {
        RequestRedraw();
        return;
    }
    if (mouse.GetMode() == KivMouseButton::Left && m_cDisplay.HitTestViewportLabel(&mouse))
    {
        OpenLabelMenu();
        RequestRedraw();
        return;
    }
    // Kept for MouseRelease, which tells a click from a drag by the distance to it.
    m_aiPressPosition = {mouse.GetX(), mouse.GetY()};
    m_cDisplay.MousePress(mouse);
    RequestRedraw();
}

void CTreeWindow::MouseDoubleClick(const KivMouseState& mouse)
{
    // While the wind blows, a left double click sends a gust through the tree; with Alt it stays
    // the view's.
    if (mouse.GetMode() == KivMouseButton::Left && GetModel().IsWindOn() &&
        !KivSysApp::Get().IsAltDown())
    {
        GetModel().GetWindState().TriggerGust();
        RequestRedraw();
        return;
    }
    // With Alt, the renderer focuses the compute on the node under the pointer.
    if (mouse.GetMode() == KivMouseButton::Left && KivSysApp::Get().IsAltDown() &&
        dynamic_cast<CNode*>(m_cDisplay.GetPickedObject()) != nullptr)
    {
        // Set only when a node is under the pointer; a double click on anything else leaves the
        // focus of the compute as it is.
        m_bComputeFocused = true;
    }
    m_cDisplay.MouseDoubleClick(mouse);
    RequestRedraw();
}

void CTreeWindow::MouseRelease(const KivMouseState& mouse)
{
    // The press that began this drag never reached the renderer, so its release is kept from it
    // too.
    if (m_cWindOverlay.IsDragging())
    {
        m_cWindOverlay.Release();
        RequestRedraw();
        return;
    }
    m_cDisplay.MouseRelease(mouse);
    if (mouse.GetMode() == KivMouseButton::Left)
    {
        EndStroke();
    }

    // A drag turns the camera; only a click chooses the focus.
    const int moved = std::abs(mouse.GetX() - m_aiPressPosition[0]) +
                      std::abs(mouse.GetY() - m_aiPressPosition[1]);
    if (mouse.GetMode() == KivMouseButton::Left && moved <= c_iClickTolerance)
    {
        FinishFocusPick();
    }
    // While a pick mode is on, hovering works even if the user has switched it off, to show what a
    // click would choose.
    m_cDisplay.SetHoverEnabled(FindProperty("Hover:Enabled")->GetBool() ||
                               m_ePickMode != EPickMode::Selection);
    KivSysApp::Get().SelectionChanged();
    RequestRedraw();
}

void CTreeWindow::MouseWheel(const KivMouseState& mouse, int delta)
{
    // Clamped because the renderer takes 16 bits: a delta of 40000 would otherwise wrap to -25536
    // and zoom the other way.
    m_cDisplay.MouseWheel(mouse, static_cast<int16_t>(std::clamp(delta, -32768, 32767)));
    RequestRedraw();
}

// Returns whether the view needs a redraw, which is already requested here. While a wind bar is
// dragged the renderer does not see the move and `reseat` stays as the caller set it.
bool CTreeWindow::MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat)
{
    if (m_cWindOverlay.IsDragging())
    {
        m_cWindOverlay.Drag(mouse.GetX());
        RequestRedraw();
        return true;
    }
    const bool redraw = m_cDisplay.MouseMove(mouse, dx, dy, reseat, 1.0f);
    if (redraw)
    {
        RequestRedraw();
    }
    return redraw;
}

void CTreeWindow::KeyPress(QKeyEvent* event)
{
    // Keys of the number pad carry a modifier of their own, which must not count as one held by
    // the user.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The command keys come first, so a key bound there wins over the cases below.
    if (plain && RunTreeKey(*this, event->key()))
    {
        event->accept();
        return;
    }
    switch (event->key())
    {
    case Qt::Key_F:
        Zoom(GetModel().GetSelectedObjectCount() > 0 ? EZoom::Selection : EZoom::All);
        RequestRedraw();
        event->accept();
        return;
    default:
        // Lets Qt offer the key to the parent widget.
        event->ignore();
    }
}

void CTreeWindow::IdleUpdate()
{
    const bool viewBusy = m_cDisplay.IdleStep();
    if (viewBusy && IsDemoCameraShown())
    {
        m_cDemoCamera.Animate(static_cast<float>(KivSysApp::Get().GetTime()),
                              m_cDisplay.GetSceneExtents());
    }
    const bool windBlows = GetModel().IsWindOn();
    // Blowing wind keeps the idle updates and redraws going even when nothing in the view itself
    // moves.
    m_bWantsIdle = viewBusy || windBlows;
    if (m_bWantsIdle)
    {
        RequestRedraw();
    }
}

void CTreeWindow::ResetManipulation()
{
    m_cDisplay.ResetNodeManipulators();
}

void CTreeWindow::GetObjects(std::vector<KivDisplayObject*>& objects) const
{
    m_cDisplay.GetObjects(objects);
}

void CTreeWindow::AddObject(KivDisplayObject* object)
{
    m_cDisplay.AddObject(object);
    if (m_bGlReady)
    {
        // The object's set-up needs this window's context, and another window's may be current
        // when an object is added.
        MakeCurrent();
        object->InitializeGL();
    }
}

void CTreeWindow::RemoveObject(KivDisplayObject* object)
{
    m_cDisplay.RemoveObject(object);
}

// The renderer must drop its pointer, or the next frame would draw a deleted object; the document
// then does its own part.
void CTreeWindow::OnObjectDeleted(KivBase* object)
{
    if (auto* displayObject = dynamic_cast<KivDisplayObject*>(object))
    {
        m_cDisplay.ForgetObject(displayObject);
    }
    CTreeDocument::OnObjectDeleted(object);
}

void CTreeWindow::WriteViewXml(KivXMLInterface& xml)
{
    m_cDisplay.WriteXml(xml);
    const SDetailSwitches switches = GetDetailSwitches();
    xml.WriteBool(ViewKeys::c_pLowDetail, switches.m_bLowDetailNavigation);
    xml.WriteBool(ViewKeys::c_pInteractive, switches.m_bInteractiveDegradation);
    xml.WriteBool(ViewKeys::c_pDegradation, switches.m_bDegradation);
    xml.WriteInt(ViewKeys::c_pExtras, m_bConserveGraphicsMemory ? EXTRA_CONSERVE_MEMORY : 0);
}

void CTreeWindow::ReadViewXml(KivXMLInterface& xml)
{
    m_cDisplay.ReadXml(xml);
    // The view just read has its own camera, which a framing left pending by BuildNewTree would
    // replace in the next Draw.
    m_bFramePending = false;

    // Undo restores the root's settings with the root.
    CStartNode* const root = GetRootNode();
    if (root && root->GetGenerator() && !KivSysApp::Get().IsApplyingUndo())
    {
        // The present switches serve as defaults, so a key absent from the file leaves its setting
        // unchanged.
        const SDetailSwitches switches = GetDetailSwitches();
        root->SetLowDetailNavigation(
            xml.ReadBool(ViewKeys::c_pLowDetail, switches.m_bLowDetailNavigation));
        root->SetInteractiveDegradation(
            xml.ReadBool(ViewKeys::c_pInteractive, switches.m_bInteractiveDegradation));
        root->SetDegradation(xml.ReadBool(ViewKeys::c_pDegradation, switches.m_bDegradation));
    }
    // Read during undo as well, as it belongs to the window and not to the root. Only the known
    // bit is looked at; an absent key means off.
    SetConserveGraphicsMemory((xml.ReadInt(ViewKeys::c_pExtras, 0) & EXTRA_CONSERVE_MEMORY) != 0);
}

// Asks the commands whether they are checked, so that a saved view agrees with what the menus
// show.
CTreeWindow::SDetailSwitches CTreeWindow::GetDetailSwitches() const
{
    return {.m_bDegradation = IsTreeCommandChecked(*this, ETreeCommand::Degradation),
            .m_bInteractiveDegradation =
                IsTreeCommandChecked(*this, ETreeCommand::InteractiveDegradation),
            .m_bLowDetailNavigation =
                IsTreeCommandChecked(*this, ETreeCommand::LowDetailNavigation)};
}

void CTreeWindow::OnTitleChanged()
{
    // The title belongs to the frame around the view, some levels up; a view hosted outside an MDI
    // area finds none and nothing happens.
    for (QWidget* widget = GetHostWidget(); widget != nullptr; widget = widget->parentWidget())
    {
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(widget))
        {
            subWindow->setWindowTitle(QString::fromStdString(GetName()));
            return;
        }
    }
}

void CTreeWindow::PlaceNewForce(CForceObject& force)
{
    force.SetTranslation(NewForceLocation());
}
