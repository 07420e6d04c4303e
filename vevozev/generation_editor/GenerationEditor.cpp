/*
 * Handles how the generation graph is shown: switching models, fitting the view, turning between
 * portrait and landscape, and gliding boxes to new places. StartAnimation sets a time window,
 * IdleStep turns the clock into m_fAnimProgress, and PositionOf hands that progress to the
 * generator. Orientation is read from QSettings at construction and can then change by menu, by
 * SetOrientation or by comparing the shapes of window and graph.
 */
#include "generation_editor/GenerationEditor.h"

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "generation_editor/EditorTextures.h"
#include "model/TreeModel.h"
#include "scene/Kiv3dCamera.h"

#include <QAction>
#include <QCursor>
#include <QSettings>
#include <QWidget>

#include <cmath>

namespace
{

// Both keys must match those that the dock's ApplyOrientationChoice writes, or its choice would be
// lost at the next start.
const char* const c_szLandscapeKey = "preferences/generation_editor_landscape";
const char* const c_szAutoLandscapeKey = "preferences/generation_editor_auto_landscape";

} // namespace

CGenerationEditor::CGenerationEditor() : m_pTextures(std::make_unique<STextures>())
{
    SetName("Generation Editor");
    const QSettings settings;
    m_bLandscape = settings.value(c_szLandscapeKey, false).toBool();
    m_bAutoLandscape = settings.value(c_szAutoLandscapeKey, true).toBool();
}

QString CGenerationEditor::GetTemplateFolder()
{
    // Asked each time, so that the folder is the program's even while its window is being built.
    return QString::fromStdString(KivSysApp::Get().GetApplicationFolder()) + "/../templates";
}

// Defined here because STextures is only declared in the header, and unique_ptr needs the complete
// type to delete it.
CGenerationEditor::~CGenerationEditor() = default;

KivGuid CGenerationEditor::GetClassId() const
{
    return {{0x934fccf0, 0x4290e5f9, 0x542ca086, 0x7193d30d}};
}

void CGenerationEditor::SetTreeModel(CTreeModel* model)
{
    m_pTreeModel = model;
    // These hold pointers into the previous model or places worked out from it, so they are
    // dropped before Rebuild runs on the new one.
    m_pHoverGenerator = nullptr;
    m_mapDragged.clear();
    m_vDropZones.clear();
    m_bMoveDrag = false;
    m_pMoveGenerator = nullptr;
    if (m_pTreeModel != nullptr)
    {
        Rebuild();
    }
    Zoom(EZoom::All);
}

void CGenerationEditor::SetOrientation(bool landscape, bool automatic)
{
    m_bLandscape = landscape;
    m_bAutoLandscape = automatic;
    m_bZoomPending = true;
    KivSysApp::Get().RequestRedrawAll(false);
}

KivVector2 CGenerationEditor::ToView(const KivVector2& layout) const
{
    // A quarter turn: a generator at layout (0, 4) shows at view (4, 0), so levels run along x in
    // landscape. ToLayout must stay the exact inverse.
    return m_bLandscape ? KivVector2{layout.y, -layout.x} : layout;
}

KivVector2 CGenerationEditor::ToLayout(const KivVector2& view) const
{
    return m_bLandscape ? KivVector2{-view.y, view.x} : view;
}

KivVector2 CGenerationEditor::PositionOf(CGenerator* generator) const
{
    return generator->LerpEditorPosition(m_fAnimProgress);
}

void CGenerationEditor::StartAnimation()
{
    m_dAnimStart = KivSysApp::Get().GetTime();
    m_dAnimEnd = m_dAnimStart + c_dAnimationSeconds;
    m_fAnimProgress = 0.0f;
}

bool CGenerationEditor::IdleStep()
{
    // A compute happens outside the editor and tells it nothing, so the counts are watched here.
    std::vector<int> counts;
    if (m_pTreeModel != nullptr)
    {
        for (const CGenerator* generator : m_pTreeModel->GetGenerators())
        {
            counts.push_back(generator->GetNodeCount());
        }
    }
    // The list also differs when generators come or go, and it is empty without a model.
    if (counts != m_vShownNodeCounts)
    {
        m_vShownNodeCounts = std::move(counts);
        RequestRedraw();
    }

    const double now = KivSysApp::Get().GetTime();
    if (now < m_dAnimEnd)
    {
        const double span = m_dAnimEnd - m_dAnimStart;
        const float linear = static_cast<float>(std::clamp((now - m_dAnimStart) / span, 0.0, 1.0));
        // Ease-out: fast at first, slow at the end. Halfway through the 0.2 seconds, linear is 0.5
        // and the progress already 0.75.
        m_fAnimProgress = 1.0f - (1.0f - linear) * (1.0f - linear);
        RequestRedraw();
        return true;
    }
    // The first tick after the end still asks for a redraw, so that the boxes are drawn at their
    // final places; later ticks find 1 and skip it.
    if (m_fAnimProgress != 1.0f)
    {
        KivSysApp::Get().RequestRedrawAll(false);
    }
    m_fAnimProgress = 1.0f;
    return false;
}

void CGenerationEditor::RequestRedraw()
{
    KivDisplaySystem::RequestRedraw();
    KivSysApp::Get().RequestRedrawAll(false);
}

// ---- The view transform

void CGenerationEditor::Zoom(EZoom /*target*/)
{
    const KivRect& bounds = m_cBounds;
    KivRect fitted = m_bLandscape ? KivRect{bounds.y0, bounds.x0, bounds.y1, bounds.x1} : bounds;
    if (m_pTreeModel != nullptr && m_pTreeModel->GetGenerators().size() == 1)
    {
        // The hint beside a lone root is there to be read.
        fitted.Extend(StartHintCorner());
    }
    if (fitted.HasArea())
    {
        m_cGrid.ZoomToRect(fitted);
    }
    KivSysApp::Get().RequestRedrawAll(false);
}

KivVector2 CGenerationEditor::StartHintCorner()
{
    constexpr float size = 0.5625f;
    // Until the font is ready, the width is estimated from the hint's 21 characters at 0.6 of the
    // size each, about 7.09 units.
    float width = 21.0f * size * 0.6f;
    if (KivTextureText::IsInitialized())
    {
        const float previous = m_cText.GetSize();
        m_cText.SetSize(size);
        width = m_cText.GetWidth("Add to this generator");
        m_cText.SetSize(previous);
    }
    return m_bLandscape ? KivVector2{3.0f + width + 0.25f, 0.0f}
                        : KivVector2{width / 2.0f, 4.0f + size + 0.25f};
}

void CGenerationEditor::SlotZoomAll()
{
    Zoom(EZoom::All);
}

void CGenerationEditor::MouseWheel(const KivMouseState& /*mouse*/, int delta)
{
    // The cast reads the low 16 bits as signed, so 65416 counts as -120. A delta of 120 gives a
    // step of 30, and one below 4 either way gives 0.
    int step = static_cast<int16_t>(delta) / 4;
    // The direction flips when exactly one of the two settings is on; both together cancel out.
    if (Kiv3dCamera::GetReverseNavigation().m_bZooming != KivSysApp::Get().IsForeignControlScheme())
    {
        step = -step;
    }
    m_cGrid.Zoom(0, step);
    RequestRedraw();
}

void CGenerationEditor::Resize(int width, int height)
{
    KivDisplaySystem::Resize(width, height);
    m_cGrid.SetMapSize(width, height);
    m_cGrid.MatchAspectKeepHeight();
}

void CGenerationEditor::EnsureSelectionVisible()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    // Starts from the current view and extends it by each selected box, so a selection already in
    // sight leaves view equal to start and the grid untouched.
    KivRect view = m_cGrid.GetView();
    const KivRect start = view;
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (!generator->IsSelected())
        {
            continue;
        }
        const KivVector2 at = PositionOf(generator);
        view.Extend(ToView({at.x - 2.0f, at.y - c_fBox}));
        view.Extend(ToView({at.x + 2.0f, at.y + 1.725f}));
    }
    if (view == start)
    {
        return;
    }
    const float margin = 10.0f * m_cGrid.GetUnitsPerPixel();
    m_cGrid.ZoomToRect(view.Grown(-margin, -margin));
}

void CGenerationEditor::UpdateAutomaticOrientation()
{
    const auto [width, height] = GetSize();
    const float layoutHeight = m_cBounds.y1 - m_cBounds.y0;
    if (height == 0 || !(layoutHeight > 0.0f))
    {
        return;
    }
    const bool wideWindow = static_cast<float>(width) / static_cast<float>(height) >= 1.0f;
    const bool wideLayout = (m_cBounds.x1 - m_cBounds.x0) / layoutHeight >= 1.0f;
    // Turned when one is wide and the other tall: a 1600 by 900 window with a graph 4 wide and 12
    // high gets landscape. The zoom below runs only on a change, so this check does not disturb
    // the user's own zoom otherwise.
    const bool landscape = wideWindow != wideLayout;
    if (landscape != m_bLandscape)
    {
        m_bLandscape = landscape;
        Zoom(EZoom::All);
    }
}

void CGenerationEditor::SlotOrganize()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    if (action == nullptr)
    {
        return;
    }
    switch (action->data().toInt())
    {
    case 0:
        m_bLandscape = false;
        m_bAutoLandscape = false;
        break;
    case 1:
        m_bLandscape = true;
        m_bAutoLandscape = false;
        break;
    default:
        m_bAutoLandscape = true;
        break;
    }
    Zoom(EZoom::All);
}

void CGenerationEditor::SetCursorShape(int shape)
{
    if (m_pwView == nullptr)
    {
        return;
    }
    switch (shape)
    {
    case 1:
        m_pwView->setCursor(m_pPointCursor ? *m_pPointCursor : QCursor(Qt::PointingHandCursor));
        break;
    case 2:
        m_pwView->setCursor(m_pGrabCursor ? *m_pGrabCursor : QCursor(Qt::ClosedHandCursor));
        break;
    case 3:
        m_pwView->setCursor(Qt::ForbiddenCursor);
        break;
    default:
        m_pwView->setCursor(Qt::ArrowCursor);
        break;
    }
}
