/*
 * Runs a whole batch: `RunExporter` prepares threads, Qt and the number format, then walks the
 * arguments and makes a new dialog for each raw file. `ReadAndExport` reads the file and exports
 * it, with the user or without, and its outcome decides whether the batch goes on and what the
 * exit code is. Later files get the user's choices through the settings that the first dialog
 * stored.
 */
#include "common_source/dialog/ExporterMain.h"

#include "common_source/RawData.h"
#include "common_source/dialog/ExporterDialog.h"
#include "widgets/HostWindow.h"
#include "widgets/OverrideCursor.h"

#include <QApplication>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>

#include <omp.h>

namespace
{
// `Unreadable` is kept apart from the failures because the next file is then still offered in a
// dialog.
enum class EOutcome
{
    Unreadable,
    Cancelled,
    Failed,
    FailedInDialog, ///< The export that the user started from the dialog failed.
    Exported,
};

/// Puts the dialog up, disabled, so that the user sees something while a large file is read.
void ShowWaiting(CExporterDialog& dialog)
{
    dialog.resize(0, 0);
    StayAboveHostWindow(dialog);
    dialog.show();
    dialog.activateWindow();
    dialog.raise();
    dialog.setEnabled(false);
    QApplication::processEvents();
}

EOutcome ReadAndExport(CExporterDialog& dialog, SRawData& raw, const std::string& rawPath,
                       bool interactive)
{
    // Optional so that the cursor can be given back before the user takes over the dialog, and not
    // only at the end of the function.
    std::optional<COverrideCursor> waitCursor;
    if (interactive)
    {
        waitCursor.emplace(Qt::WaitCursor);
        ShowWaiting(dialog);
    }

    if (!raw.Read(rawPath))
    {
        dialog.ReportError(
            QString::fromStdString("Cannot read \"" + rawPath + "\": " + raw.readError));
        return EOutcome::Unreadable;
    }
    for (const std::string& report : raw.defects.TakeReports())
    {
        // The dialog keeps these and shows them when the export ends.
        dialog.ReportWarning(report);
    }
    dialog.LoadSettings(&raw, rawPath);

    if (interactive)
    {
        dialog.setEnabled(true);
        waitCursor.reset();
        if (dialog.exec() == QDialog::Rejected)
        {
            return EOutcome::Cancelled;
        }
        // The dialog is also accepted after a failed export, so its result alone does not tell
        // success.
        return dialog.WasExported() ? EOutcome::Exported : EOutcome::FailedInDialog;
    }
    dialog.Export();
    return dialog.WasExported() ? EOutcome::Exported : EOutcome::Failed;
}

EOutcome HandleFile(CExporterDialog& dialog, const std::string& rawPath, bool interactive)
{
    // Lives as long as the dialog works on it and is freed before the next file is read.
    // Afterwards the dialog still holds a pointer to it, so the caller may only ask what does not
    // touch the tree.
    SRawData raw;
    return ReadAndExport(dialog, raw, rawPath, interactive);
}
} // namespace

int RunExporter(int argc, char** argv, const ExporterDialogFactory& makeDialog,
                const std::vector<std::string>& formatOptions, EThreadCount threads)
{
    if (threads == EThreadCount::AllProcessors)
    {
        omp_set_num_threads(omp_get_num_procs());
    }
    // Must exist before any dialog. Qt takes its own options out of `argc` and `argv`, so the loop
    // below does not see them as files.
    const QApplication application(argc, argv);
    // Otherwise closing the first dialog could quit the application with files still to come.
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt has adopted the user's locale, which may write decimal commas.
    std::setlocale(LC_NUMERIC, "C");

    std::string formatOption = formatOptions.empty() ? "" : formatOptions.front();
    bool dialogHasRun = false;
    bool anyFailed = false;
    for (const std::string& argument : std::vector<std::string>(argv + 1, argv + argc))
    {
        if (std::ranges::find(formatOptions, argument) != formatOptions.end())
        {
            formatOption = argument;
            continue;
        }

        const std::unique_ptr<CExporterDialog> dialog = makeDialog(formatOption);
        const EOutcome outcome = HandleFile(*dialog, argument, !dialogHasRun);
        // Given one unreadable and one good file, the second gets the dialog, yet the exit code is
        // 1.
        dialogHasRun |= outcome != EOutcome::Unreadable;
        anyFailed |= outcome != EOutcome::Exported && outcome != EOutcome::Cancelled;
        if (outcome == EOutcome::Cancelled ||
            (outcome == EOutcome::FailedInDialog && dialog->FailureInDialogEndsBatch()))
        {
            break;
        }
    }
    // A cancelled dialog counts as run and not as a failure, so cancelling the first file gives 0.
    return !dialogHasRun || anyFailed ? EXIT_FAILURE : EXIT_SUCCESS;
}
