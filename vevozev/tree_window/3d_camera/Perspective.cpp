/*
 * Shows the scene through a camera that the view owns and passes mouse input on to that camera.
 * For drawing, the camera first fills the shared view record, from which the projection and
 * model-view matrices are then loaded. A view, meaning camera matrix plus pivot, can be copied
 * between perspective views through one static clipboard, or restored to the state last read from
 * a document. Undo leaves the camera alone, because both XML methods skip it then.
 */
#include "tree_window/3d_camera/Perspective.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/3d_camera/Navigation.h"
#include "xml/KivXMLInterface.h"

#include <GL/glu.h>

namespace
{

/// Shared by the perspective views of every window.
std::optional<CPerspective::SView> g_oViewClipboard;

// `gluPerspective` multiplies the current matrix, so the caller must first load the identity or
// the pick region. The field of view is vertical and in degrees.
void LoadPerspective(const SViewRecord& view, float aspect)
{
    gluPerspective(view.m_fFieldOfView, aspect, view.m_fNear, view.m_fFar);
}

} // namespace

CPerspective::CPerspective(KivGrid& grid, SViewRecord& view)
    : CProjection(grid, view), m_pCamera(std::make_unique<C3dCamera>())
{
    m_pCamera->SetName("Perspective Camera");
}

// Defaulted here, where `C3dCamera` is a complete type, as `unique_ptr` needs to delete it.
CPerspective::~CPerspective() = default;

// The view keeps ownership; the pointer is good for as long as the view lives.
Kiv3dCamera* CPerspective::GetCamera() const
{
    return m_pCamera.get();
}

void CPerspective::Apply(bool picking)
{
    // The camera has no parent here, so its local matrix is its world matrix. This comes before
    // `SetupView`, which fills the record that the rest of the method reads.
    m_pCamera->SetWorldMatrix(m_pCamera->GetMatrix());
    m_pCamera->SetupView(m_rView);
    if (picking)
    {
        LoadPickRegion();
        LoadPerspective(m_rView, m_fAspectRatio);
        StorePickProjection();
    }
    // The plain projection is loaded from the identity even when picking; otherwise it would be
    // multiplied onto whatever the matrix held before.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    LoadPerspective(m_rView, m_fAspectRatio);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_rView.m_matModelview.Data());
    m_rView.m_bOrthographic = false;
    CaptureMatrices(picking);
}

void CPerspective::DrawGrid()
{
    DrawGroundGrid();
}

void CPerspective::FrameExtents(const KivVec3& right, const KivVec3& up, float factor)
{
    m_pCamera->FrameBox(m_boxExtents, right, up, factor);
}

void CPerspective::FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up,
                            float factor)
{
    m_pCamera->FrameBox(box, right, up, factor);
}

void CPerspective::ScaleScene(float factor)
{
    m_pCamera->ScaleScene(factor);
}

// Realigning may turn the camera towards the new pivot, depending on the navigation scheme;
// `SetView` avoids that.
void CPerspective::SetPivot(const KivVec3& pivot)
{
    m_pCamera->GetNavigation().SetPivotAndRealign(pivot);
}

bool CPerspective::CanPasteView() const
{
    return g_oViewClipboard.has_value();
}

// Field of view and step sizes are not part of the copy, so a pasted view keeps its own.
void CPerspective::CopyView()
{
    g_oViewClipboard = SView{m_pCamera->GetMatrix(), m_pCamera->GetNavigation().GetPivot()};
}

void CPerspective::PasteView()
{
    if (g_oViewClipboard)
    {
        SetView(*g_oViewClipboard);
    }
}

// Does nothing until `ReadXml` has read a camera.
void CPerspective::RestoreView()
{
    if (m_oSavedView)
    {
        SetView(*m_oSavedView);
    }
}

void CPerspective::SetView(const SView& view)
{
    m_pCamera->SetMatrix(view.m_matCamera);
    // Sets the pivot without realigning, as that could change the camera matrix set just above.
    m_pCamera->GetNavigation().SetPivot(view.m_vecPivot);
    KivSysApp::Get().RequestRedraw();
}

bool CPerspective::IdleStep()
{
    return m_pCamera->IdleStep();
}

bool CPerspective::OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                               bool spaceNavigation)
{
    CProjection::OnLeftPress(x, y, mouse, interactive, spaceNavigation);
    // The camera gets the button whatever `interactive` says, and the base class's result is
    // dropped; the other button handlers do the same.
    m_pCamera->OnButtonPress(mouse);
    return true;
}

bool CPerspective::OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnLeftRelease(x, y, mouse, interactive);
    m_pCamera->OnButtonRelease(mouse);
    return true;
}

bool CPerspective::OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnMiddlePress(x, y, mouse, interactive);
    m_pCamera->OnButtonPress(mouse);
    return true;
}

bool CPerspective::OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnMiddleRelease(x, y, mouse, interactive);
    m_pCamera->OnButtonRelease(mouse);
    return true;
}

bool CPerspective::OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse,
                               bool interactive, bool& reseat)
{
    CProjection::OnMouseMove(x, y, dx, dy, mouse, interactive, reseat);
    // Converted before scaling so that fractions survive: 3 pixels at a scale of 0.5 move by 1.5.
    // The wheel delta, in contrast, is passed on unscaled.
    m_pCamera->MouseMove(mouse, static_cast<float>(dx) * m_fMouseMoveScale,
                         static_cast<float>(dy) * m_fMouseMoveScale, reseat);
    return true;
}

bool CPerspective::OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive)
{
    CProjection::OnWheel(x, y, delta, mouse, interactive);
    m_pCamera->Wheel(mouse, delta);
    return true;
}

void CPerspective::WriteXml(KivXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    // This test must agree with the one in `ReadXml`: undo data has no "Camera" child, and looking
    // for one would report an error.
    if (KivSysApp::Get().IsApplyingUndo())
    {
        return;
    }
    xml.BeginChild("Camera");
    m_pCamera->WriteXml(xml);
    m_pCamera->WriteSpecialAttributes(xml);
    xml.Parent();
}

bool CPerspective::ReadXml(KivXMLInterface& xml)
{
    const bool read = CProjection::ReadXml(xml);
    if (KivSysApp::Get().IsApplyingUndo())
    {
        return read;
    }
    // A missing child is reported but does not fail the read; the camera and the saved view stay
    // as they were.
    if (!xml.FindChild("Camera"))
    {
        KivPrintf("<error>Scene Graph Renderer:  Failed to find child node 'Camera'\n");
        return read;
    }
    m_pCamera->ReadXml(xml);
    m_pCamera->ReadSpecialAttributes(xml);
    // Taken after both camera reads, so that `RestoreView` returns to the document's view and not
    // to a half-read one.
    m_oSavedView = SView{m_pCamera->GetMatrix(), m_pCamera->GetNavigation().GetPivot()};
    xml.Parent();
    return read;
}
