#include "tree_window/TreeWindow.h"

#include "assets/Assets.h"
#include "assets/FbxScene.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "model/Axis.h"
#include "nodes/ObjectManager.h"
#include "scene/KivLight.h"
#include "tree_window/DisplaySystemWidget.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QOpenGLWidget>
#include <QToolBar>

#include <GL/glu.h>

#include <filesystem>

CTreeWindow::CTreeWindow()
{
    CTreeModel& model = GetModel();
    m_cDisplay.SetOwner(this);
    m_cDisplay.SetTreeModel(&model);
    m_cDisplay.AddObject(&model);
    m_cDisplay.AddObject(model.GetLight());
    m_cDisplay.AddObject(model.GetFan());
    m_cDisplay.AddObject(model.GetAxis());
}

CTreeWindow::~CTreeWindow()
{
    // The renderer lets go of the scene before the model's objects go.
    std::vector<KivDisplayObject*> objects;
    m_cDisplay.GetObjects(objects);
    for (KivDisplayObject* object : objects)
    {
        m_cDisplay.ForgetObject(object);
    }
}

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

void CTreeWindow::BuildNewTree()
{
    CTreeModel& model = GetModel();
    if (CNode* const spine = model.FindNodeTemplate("Spine"))
    {
        CGenerator* const trunk = CreateGenerator(&model, spine);
        trunk->SetName("Trunk");
        CreateLink(&model, model.GetTreeGenerator(), trunk);
        GiveBark(*trunk);
        trunk->UpdateIfPending();
    }
    // A new tree has nothing to undo and nothing to save.
    EndUndoAction();
    ClearUndo(true, true);
    m_bFramePending = true;
}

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
                   [this]
                   {
                       GetModel().ToggleWireframe();
                       RequestRedraw();
                   })
        ->setToolTip(QObject::tr("Switch between the surfaces and their wires"));
}

bool CTreeWindow::IsEditInProgress() const
{
    return m_cDisplay.IsManipulating();
}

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
    m_cDisplay.SetBackgroundColour(KivVec4(0.5f, 0.5f, 0.5f, 1.0f));
    RequestRedraw();
}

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
    m_bGlReady = false;
}

void CTreeWindow::Resize(int width, int height)
{
    CTreeDocument::Resize(width, height);
    m_cDisplay.Resize(static_cast<unsigned>(std::max(width, 1)),
                      static_cast<unsigned>(std::max(height, 1)));
}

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

void CTreeWindow::Draw()
{
    // Only what happens in this frame may ask for another.
    m_bDrawAgain = false;
    CTreeModel& model = GetModel();
    model.UpdateFrame(m_cDisplay.GetCurrentViewRecord());
    model.PrepareWindForDraw();
    model.PrepareLightForDraw();
    m_cDisplay.DrawShadowMap();
    if (m_bFramePending && model.HasComputedOnce())
    {
        m_bFramePending = false;
        m_cDisplay.ZoomAll(true);
    }
    m_cDisplay.DrawAllViewports();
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
    glUseProgram(0);
    KivDisplaySystem::SetViewport(0, 0, width, height);
    const KivGlEnableGuard noScissor(GL_SCISSOR_TEST, false);
    const KivGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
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

void CTreeWindow::MousePress(const KivMouseState& mouse)
{
    if (mouse.GetMode() == KivMouseButton::Left && m_cWindOverlay.Press(mouse.GetX(), mouse.GetY()))
    {
        RequestRedraw();
        return;
    }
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
    m_cDisplay.MouseDoubleClick(mouse);
    RequestRedraw();
}

void CTreeWindow::MouseRelease(const KivMouseState& mouse)
{
    if (m_cWindOverlay.IsDragging())
    {
        m_cWindOverlay.Release();
        RequestRedraw();
        return;
    }
    m_cDisplay.MouseRelease(mouse);
    m_cDisplay.SetHoverEnabled(true);
    KivSysApp::Get().SelectionChanged();
    RequestRedraw();
}

void CTreeWindow::MouseWheel(const KivMouseState& mouse, int delta)
{
    m_cDisplay.MouseWheel(mouse, static_cast<int16_t>(std::clamp(delta, -32768, 32767)));
    RequestRedraw();
}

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
    switch (event->key())
    {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DeleteSelection();
        KivSysApp::Get().SelectionChanged();
        RequestRedraw();
        event->accept();
        return;
    case Qt::Key_F:
        Zoom(GetModel().GetSelectedObjectCount() > 0 ? EZoom::Selection : EZoom::All);
        RequestRedraw();
        event->accept();
        return;
    default:
        event->ignore();
    }
}

void CTreeWindow::IdleUpdate()
{
    const bool viewBusy = m_cDisplay.IdleStep();
    const bool windBlows = GetModel().IsWindOn();
    m_bWantsIdle = viewBusy || windBlows;
    if (m_bWantsIdle)
    {
        RequestRedraw();
    }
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
        MakeCurrent();
        object->InitializeGL();
    }
}

void CTreeWindow::RemoveObject(KivDisplayObject* object)
{
    m_cDisplay.RemoveObject(object);
}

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
}

void CTreeWindow::ReadViewXml(KivXMLInterface& xml)
{
    m_cDisplay.ReadXml(xml);
    m_bFramePending = false;
}

void CTreeWindow::OnTitleChanged()
{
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
