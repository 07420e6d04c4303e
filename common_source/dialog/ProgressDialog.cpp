#include "common_source/dialog/ProgressDialog.h"

#include <QCoreApplication>

namespace
{
constexpr int c_iSteps = 1000;

/// Often enough for the button to feel alive, seldom enough to cost nothing.
constexpr int c_iUpdateMilliseconds = 50;

/// Wide enough for the title bar to show an exporter's name.
constexpr int c_iMinimumWidth = 320;
} // namespace

CProgressDialog::CProgressDialog(const QString& label, QWidget* parent)
    : m_cDialog(label, "Cancel", 0, c_iSteps, parent,
                Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    // Without a title of its own the window would show the program's file name.
    if (parent != nullptr)
    {
        m_cDialog.setWindowTitle(parent->window()->windowTitle());
        m_cDialog.setMinimumWidth(c_iMinimumWidth);
    }
    m_cDialog.setAutoClose(false);
    m_cDialog.setAutoReset(false);

    // A child of a disabled window starts out disabled, and could then not be cancelled.
    m_cDialog.setEnabled(true);
    m_cDialog.setValue(0);
    m_cSinceUpdate.start();
}

bool CProgressDialog::Update(double share)
{
    if (m_cSinceUpdate.hasExpired(c_iUpdateMilliseconds))
    {
        m_cDialog.setValue(static_cast<int>(share * c_iSteps));
        QCoreApplication::processEvents();
        m_cSinceUpdate.start();
    }
    return !m_cDialog.wasCanceled();
}
