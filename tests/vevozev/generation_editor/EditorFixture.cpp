/*
 * Sets up a generation editor in a 400 by 300 view over a headless document and plays the user's
 * mouse on it. A test adds generators, settles the document and calls Show() before it uses the
 * mouse, because the conversion from layout points to pixels depends on the laid-out and framed
 * view. Send passes the events straight to the widget, so they are handled before the call
 * returns.
 */
#include "tests/vevozev/generation_editor/EditorFixture.h"

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"
#include "tests/gl_support/QtGlContext.h"
#include "tests/support/ProjectPaths.h"

#include <QApplication>

CEditorApp::CEditorApp() : CHeadlessApp(StagedPath("bin")) {}

CEditorFixture::CEditorFixture(bool landscape)
{
    EnsureQtApplication();
    auto editor = std::make_unique<CGenerationEditor>();
    // The raw pointer is taken before the move empties the unique_ptr. The view owns the editor
    // from then on, so m_pEditor is valid only as long as m_pView lives.
    m_pEditor = editor.get();
    m_pView =
        std::make_unique<CDisplaySystemWidget>(CDisplaySystemWidget::EViewKind::GenerationEditor);
    m_pView->SetDisplaySystem(std::move(editor));
    m_pView->resize(c_iWidth, c_iHeight);
    m_pEditor->SetView(m_pView.get());
    m_pEditor->Resize(c_iWidth, c_iHeight);
    m_pEditor->SetOrientation(landscape, false);
}

CGenerator& CEditorFixture::Root()
{
    return *Model().GetTreeGenerator();
}

CGenerator& CEditorFixture::Add(const std::string& name, int nodeClass, CGenerator& parent)
{
    CGenerator* generator =
        CreateGenerator(&Model(), Model().GetNodeTemplate(static_cast<unsigned>(nodeClass)));
    generator->SetName(name);
    CreateLink(&Model(), &parent, generator);
    // The level is read from the parent once, so parents must be added before their children:
    // below a parent at level 1 the new generator gets level 2.
    generator->SetLevel(parent.GetLevel() + 1);
    return *generator;
}

void CEditorFixture::Show()
{
    m_pEditor->SetTreeModel(&Model());
    m_pEditor->UpdateDescendantFlags();
    m_pEditor->Zoom(KivDisplaySystem::EZoom::All);
    // The application's clock is this number, so it has to move before IdleStep for the animation
    // to reach its end.
    m_cApp.m_dTime += 1.0;
    m_pEditor->IdleStep();
}

QPointF CEditorFixture::WidgetPoint(const KivVector2& layout) const
{
    const KivVector2 view = m_pEditor->ToView(layout);
    const KivRect& shown = m_pEditor->GetGrid().GetView();
    const float unitsPerPixel = m_pEditor->GetGrid().GetUnitsPerPixel();
    // With the view starting at (-10, -2) and 0.05 units per pixel, the view point (0, 3) lies 200
    // pixels right and 100 up. Widget rows count from the top, so the result is (200, 300 - 100) =
    // (200, 200).
    const float pixelX = (view.x - shown.x0) / unitsPerPixel;
    const float pixelY = (view.y - shown.y0) / unitsPerPixel;
    return {pixelX, c_iHeight - pixelY};
}

void CEditorFixture::Send(QEvent::Type type, const QPointF& point, Qt::MouseButton button,
                          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, m_pView->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(m_pView.get(), &event);
}

void CEditorFixture::Press(const KivVector2& layout, Qt::MouseButton button)
{
    // The pointer arrives with no button held before it presses, as a real mouse would.
    Send(QEvent::MouseMove, WidgetPoint(layout), Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, WidgetPoint(layout), button, button);
}

void CEditorFixture::DragTo(const KivVector2& from, const KivVector2& to, Qt::MouseButton button)
{
    constexpr int steps = 12;
    // Step 0 is left out because the press already happened there; step 12 has t = 1 and lands on
    // the target. Each point is converted anew, so a view that shifts during the drag is followed.
    for (int step = 1; step <= steps; ++step)
    {
        const float t = static_cast<float>(step) / steps;
        Send(QEvent::MouseMove, WidgetPoint(from + (to - from) * t), Qt::NoButton, button);
    }
}

void CEditorFixture::Release(const KivVector2& layout, Qt::MouseButton button)
{
    // Qt reports the buttons still held after the event, hence none here, while a press names its
    // button in both places.
    Send(QEvent::MouseButtonRelease, WidgetPoint(layout), button, Qt::NoButton);
}

void CEditorFixture::Drag(const KivVector2& from, const KivVector2& to)
{
    Press(from);
    DragTo(from, to);
    Release(to);
    m_cApp.Settle();
    m_cApp.m_dTime += 1.0;
    m_pEditor->IdleStep();
}

std::vector<std::string> CEditorFixture::ParentsOf(const CGenerator& generator)
{
    CTreeModel::Generators parents;
    Model().GetLinkSources(&generator, parents);
    std::vector<std::string> names;
    for (const CGenerator* parent : parents)
    {
        names.push_back(parent->GetName());
    }
    return names;
}

CGenerator* CEditorFixture::Find(const std::string& name)
{
    // The first generator with the name wins when several share it, and null tells that none has
    // it.
    for (CGenerator* generator : Model().GetGenerators())
    {
        if (generator->GetName() == name)
        {
            return generator;
        }
    }
    return nullptr;
}
