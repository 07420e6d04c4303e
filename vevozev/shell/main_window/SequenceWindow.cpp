/*
 * Serves the rendering of a frame sequence by passing its requests to the active tree window. No
 * tree window is remembered: each request looks up the active one, and without one it does nothing
 * or answers false or zero. Only the progress dialog is kept between calls, from BeginProgress to
 * EndProgress.
 */
#include "shell/main_window/SequenceWindow.h"

#include "model/TreeModel.h"
#include "shell/ShellWidgets.h"
#include "shell/main_window/MainWindow.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"

CSequenceWindow::CSequenceWindow(MainWindow& window) : m_rWindow(window) {}

CSequenceWindow::~CSequenceWindow() = default;

bool CSequenceWindow::ChooseSequencePath(std::string& path, int frameCount)
{
    CTreeWindow* const tree = m_rWindow.GetActiveTreeWindow();
    QString chosen;
    // The path is written only on success; a cancelled dialog or an empty name leaves it as it
    // was.
    if (tree == nullptr || !tree->ShowScreenshotDialog(chosen, false, frameCount, false) ||
        chosen.isEmpty())
    {
        return false;
    }
    path = chosen.toStdString();
    return true;
}

double CSequenceWindow::GetSequenceFrameRate() const
{
    const CTreeWindow* const tree = m_rWindow.GetActiveTreeWindow();
    return tree != nullptr ? tree->GetSequenceFrameRate() : 0.0;
}

bool CSequenceWindow::GetSequenceIncludeWind() const
{
    const CTreeWindow* const tree = m_rWindow.GetActiveTreeWindow();
    return tree != nullptr && tree->GetSequenceIncludeWind();
}

void CSequenceWindow::ToggleWind()
{
    if (CTreeWindow* const tree = m_rWindow.GetActiveTreeWindow())
    {
        if (CFan* const fan = tree->GetModel().GetFan())
        {
            fan->ToggleWind();
        }
    }
}

void CSequenceWindow::BeginProgress(int lastFrame)
{
    m_pProgress = std::make_unique<CProgressDialog>(&m_rWindow, lastFrame, true);
    m_pProgress->setWindowTitle(QObject::tr("Rendering Sequence"));
}

bool CSequenceWindow::ShowProgress(const std::string& text, int frame)
{
    // Without a dialog there is nothing to cancel, so the answer is to go on.
    if (m_pProgress == nullptr)
    {
        return true;
    }
    m_pProgress->SetProgress(frame, QString::fromStdString(text));
    m_pProgress->show();
    // Paints at once, as a busy render loop may not return to the event loop between frames.
    m_pProgress->repaint();
    return !m_pProgress->IsCancelled();
}

void CSequenceWindow::EndProgress()
{
    m_pProgress.reset();
}

void CSequenceWindow::RenderFrame(const std::string& path)
{
    if (CTreeWindow* const tree = m_rWindow.GetActiveTreeWindow())
    {
        tree->RenderScreenshot(QString::fromStdString(path), false, 0);
    }
}
