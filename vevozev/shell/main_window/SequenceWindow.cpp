#include "shell/main_window/SequenceWindow.h"

#include "model/TreeModel.h"
#include "shell/ShellWidgets.h"
#include "shell/main_window/MainWindow.h"
#include "shell/main_window/OffscreenTarget.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include <iostream>

namespace
{

constexpr int c_iDefaultWidth = 800;
constexpr int c_iDefaultHeight = 1000;

} // namespace

CSequenceWindow::CSequenceWindow(MainWindow& window) : m_rWindow(window) {}

CSequenceWindow::~CSequenceWindow() = default;

bool CSequenceWindow::ChooseSequencePath(std::string& path, int frameCount)
{
    const QString title = QObject::tr("Save %1 frames as").arg(frameCount + 1);
    QString chosen =
        QFileDialog::getSaveFileName(&m_rWindow, title, {}, QObject::tr("PNG images (*.png)"));
    if (chosen.isEmpty())
    {
        return false;
    }
    // The dialog adds no suffix here; the extension is sought in the file name only.
    if (QFileInfo(chosen).suffix().isEmpty())
    {
        chosen += ".png";
    }
    path = chosen.toStdString();
    return true;
}

double CSequenceWindow::GetSequenceFrameRate() const
{
    return QSettings().value("preferences/export_sequence_frame_rate", 30.0).toDouble();
}

bool CSequenceWindow::GetSequenceIncludeWind() const
{
    return QSettings().value("preferences/export_sequence_wind", false).toBool();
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
    if (m_pProgress == nullptr)
    {
        return true;
    }
    m_pProgress->SetProgress(frame, QString::fromStdString(text));
    m_pProgress->show();
    m_pProgress->repaint();
    return !m_pProgress->IsCancelled();
}

void CSequenceWindow::EndProgress()
{
    m_pProgress.reset();
}

void CSequenceWindow::RenderFrame(const std::string& path)
{
    CTreeWindow* const tree = m_rWindow.GetActiveTreeWindow();
    if (tree == nullptr)
    {
        return;
    }
    COffscreenTarget target;
    if (!target.Create(c_iDefaultWidth, c_iDefaultHeight) ||
        !target.Render(*tree).save(QString::fromStdString(path)))
    {
        std::cerr << "Cannot write the frame " << path << "\n";
    }
    tree->MakeCurrent();
    tree->RequestRedraw();
}
