#pragma once

#include "common_source/ExportProgress.h"

#include <QElapsedTimer>
#include <QProgressDialog>

/// A bar with a "Cancel" button, kept alive from within the work that it shows.
class CProgressDialog : public CExportProgress
{
public:
    CProgressDialog(const QString& label, QWidget* parent);

    bool Update(double share) override;

private:
    QProgressDialog m_cDialog;
    QElapsedTimer m_cSinceUpdate;
};
