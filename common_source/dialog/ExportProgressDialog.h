#pragma once

#include "common_source/ExportProgress.h"

#include <QProgressDialog>

/// A bar with a "Cancel" button, kept alive from within the work that it shows: the work decides
/// when to update it, and the events that came meanwhile are handled then.
class CExportProgressDialog : public CExportProgress
{
public:
    CExportProgressDialog(const QString& label, int64_t maximum, QWidget* parent);

    bool Update(int64_t done) override;

private:
    QProgressDialog m_cDialog;
    int64_t m_iDivisor; ///< Brings a maximum beyond the bar's range within it.
};
