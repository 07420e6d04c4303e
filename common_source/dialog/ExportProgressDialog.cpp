#include "common_source/dialog/ExportProgressDialog.h"

#include "widgets/HostWindow.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace
{
constexpr int64_t c_iLargestBarValue = std::numeric_limits<int>::max();
} // namespace

CExportProgressDialog::CExportProgressDialog(const QString& label, int64_t maximum, QWidget* parent)
    : m_cDialog(label, "Cancel", 0, 0, parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_iDivisor(std::max<int64_t>(maximum, 0) / c_iLargestBarValue + 1)
{
    m_cDialog.setMaximum(static_cast<int>(std::max<int64_t>(maximum, 0) / m_iDivisor));
    m_cDialog.setAutoClose(false);

    // A child of a disabled window starts out disabled, and could then not be cancelled.
    m_cDialog.setEnabled(true);
    // Without a window of ours on the screen, as for the later files of a batch, it is the one
    // that must stay above the program that waits for us.
    if (parent == nullptr || !parent->window()->isVisible())
    {
        StayAboveHostWindow(m_cDialog);
    }
}

bool CExportProgressDialog::Update(int64_t done)
{
    const int64_t shown = std::clamp<int64_t>(done / m_iDivisor, 0, m_cDialog.maximum());
    m_cDialog.setValue(static_cast<int>(shown));
    QCoreApplication::processEvents();
    return !m_cDialog.wasCanceled();
}
