// CTreeWindow: drawing branches by hand. While Space is held over the view, a drag that starts on
// a branch or on the ground beside the root draws a new branch; the renderer records the stroke,
// and the window turns it into a node of a hand-drawn generator.

#include "tree_window/TreeWindow.h"

#include "core/KivSysApp.h"
#include "model/HandDrawing.h"
#include "nodes/NodeRequests.h"

#include <QWidget>

bool CTreeWindow::IsChoosingStrokeParent() const
{
    // Space typed into an editor beside the view must not start drawing.
    const QWidget* const view = GetHostWidget();
    return KivSysApp::Get().IsKeyDown(' ') && (view == nullptr || view->hasFocus());
}

void CTreeWindow::FeedStroke()
{
    CTreeModel& model = GetModel();
    if (!m_cDisplay.m_bStroking || m_cDisplay.m_pStrokeNode == nullptr)
    {
        return;
    }
    SHandDrawing drawing = model.GetHandDrawing();
    if (drawing.m_pStrokeParent == nullptr)
    {
        if (!IsChoosingStrokeParent())
        {
            return;
        }
        // A hover pick during the drag would start the stroke again on the branch being drawn.
        m_cDisplay.SetHoverEnabled(false);
        drawing.m_pStrokeParent = m_cDisplay.m_pStrokeNode;
        model.SetHandDrawing(drawing);
        ConvertToHandDrawn(model, {.m_fPosition = m_cDisplay.m_fStrokePosition,
                                   .m_fRoll = m_cDisplay.m_fStrokeAngle,
                                   .m_iPart = m_cDisplay.m_iStrokeCurve});
    }
    model.AddHandDrawnPoints(m_cDisplay.m_vStrokePoints);
}

void CTreeWindow::EndStroke()
{
    CTreeModel& model = GetModel();
    const bool drawing = model.GetHandDrawing().m_pStrokeParent != nullptr;
    if (drawing)
    {
        // The last points may have come after the last frame.
        model.AddHandDrawnPoints(m_cDisplay.m_vStrokePoints);
    }
    m_cDisplay.m_bStroking = false;
    m_cDisplay.m_vStrokePoints.clear();
    m_cDisplay.m_pStrokeNode = nullptr;
    if (drawing)
    {
        model.EndHandDrawing();
        KivSysApp::Get().SelectionChanged();
        RequestRedraw();
    }
}
