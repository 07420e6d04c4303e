/*
 * Takes one raw file through the life of a dialog: `LoadSettings` fills the controls, and `Export`
 * stores them, runs the subclass's `ExportFile` and closes the dialog. `LoadSettings` must come
 * first, because it chooses where settings are kept and fills the level list that `Export` reads.
 * Messages go to standard error at once, and to a box only while the dialog is visible. Warnings
 * are also collected, to be shown together at the end.
 */
#include "common_source/dialog/ExporterDialog.h"

#include "common_source/RawData.h"
#include "common_source/dialog/ExportProgressDialog.h"
#include "common_source/dialog/WarningDialog.h"
#include "widgets/OverrideCursor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <cstdio>
#include <utility>

namespace
{
// The level is saved by hand under this key, since `AddLodRow` marks its row as not stored.
constexpr const char* c_szLodKey = "LOD";

/// The warning is for the batch, not for each of its files.
bool g_bFacingWarningShown = false;

/// Trees from the compiler get settings of their own, since other choices apply to them.
void SetSettingsIdentity(const QString& applicationName, bool fromCompiler)
{
    // A `QSettings` made without arguments takes its location from these names, so they must be
    // set before one is created.
    QCoreApplication::setOrganizationName("Qelvo, Inc.");
    QCoreApplication::setOrganizationDomain("qelvo.example");
    QCoreApplication::setApplicationName(applicationName + (fromCompiler ? " (Compiler)" : ""));
}

void PrintMessage(const QString& text)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(program), qUtf8Printable(text));
}
} // namespace

CExporterDialog::CExporterDialog(const QString& applicationName, const QString& title,
                                 QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_strApplicationName(applicationName)
{
    setWindowTitle(title);
    setFocusPolicy(Qt::StrongFocus);
}

void CExporterDialog::LoadSettings(SRawData* rawData, const std::string& rawPath)
{
    m_pRawData = rawData;
    m_strRawPath = rawPath;
    if (rawData->fromCompiler)
    {
        // Comes before the rows are loaded, so that the stored choice is applied to the shortened
        // list.
        RemoveModelerGroupings();
    }

    SetSettingsIdentity(m_strApplicationName, rawData->fromCompiler);
    const QSettings settings;
    FillLodList(settings.value(c_szLodKey, 0).toInt());
    m_cRows.Load(settings);
    // The signals of the controls are not enough: levels added behind the current one change the
    // count of entries but not the index, and so trigger nothing.
    RecomputeObjectCount();
}

void CExporterDialog::Export()
{
    // Events are handled during the export whenever a progress bar updates; a disabled dialog
    // cannot start a second export then.
    setEnabled(false);
    {
        // The inner block ends the wait cursor before the box with the warnings opens.
        const COverrideCursor cursor(Qt::WaitCursor);
        StoreSettings();
        // `ReportWriteFailure` may set the flag while `ExportFile` runs. One failed output thus
        // makes the export count as failed, even if `ExportFile` answers true.
        m_bExported = ExportFile() && !m_bWriteFailed;
    }
    if (!m_vWarnings.isEmpty())
    {
        ShowMessage(m_vWarnings.join("\n\n"));
    }
    // Also reached after a failure, so callers must ask `WasExported` and not go by the dialog's
    // result.
    accept();
}

void CExporterDialog::ReportError(const QString& text)
{
    PrintMessage(text);
    ShowMessage(text);
}

std::string CExporterDialog::GetConverterPath() const
{
    return QCoreApplication::applicationDirPath().toStdString() + "/../MapForge";
}

void CExporterDialog::ReportWriteFailure(const std::string& path, const std::string& reason)
{
    m_bWriteFailed = true;
    const QString detail = QString::fromStdString("Cannot write \"" + path + "\": " + reason);
    PrintMessage(detail);
    if (isVisible())
    {
        ShowWriteFailure(path, detail);
    }
}

void CExporterDialog::ShowWriteFailure(const std::string& /*path*/, const QString& detail)
{
    ShowMessage("There was an error saving the file.\n\nPlease check the path for strange "
                "characters and make sure you have write permission.\n\n" +
                    detail,
                WriteFailureTitle());
}

QString CExporterDialog::WriteFailureTitle() const
{
    return windowTitle();
}

void CExporterDialog::ReportWarning(const std::string& text)
{
    m_vWarnings << QString::fromStdString(text);
    PrintMessage(m_vWarnings.back());
}

void CExporterDialog::WarnOfFacingLeaves()
{
    // `std::exchange` sets the flag and returns its old value, so only the first call gets
    // through, whichever dialog makes it.
    if (!std::exchange(g_bFacingWarningShown, true))
    {
        ShowWarningDialog(this, "FacingLeaves", windowTitle(),
                          "Warning!\n\nYou are attempting to export camera-facing geometry into a "
                          "static mesh format.\n\nThe orientation of this geometry will be fixed "
                          "to the position it was in the Vevozev.");
    }
}

std::unique_ptr<CExportProgress> CExporterDialog::ShowProgress(const std::string& label,
                                                               int64_t maximum)
{
    return std::make_unique<CExportProgressDialog>(QString::fromStdString(label), maximum, this);
}

void CExporterDialog::StoreSettings() const
{
    QSettings settings;
    m_cRows.Store(settings);
    // Saves the level and not the list index. With three levels "All" has index 3, which in a tree
    // of five levels would be a single level.
    settings.setValue(c_szLodKey, GetGeometryOptions().lod);
}

void CExporterDialog::ShowMessage(const QString& text, const QString& title)
{
    // Nothing is lost for a hidden dialog, since the callers have already printed the message.
    if (!isVisible())
    {
        return;
    }

    QMessageBox box(QMessageBox::Warning, title.isEmpty() ? windowTitle() : title, text,
                    QMessageBox::Ok, this);
    // Qt would otherwise guess the format, and could take a path with angle brackets for rich
    // text.
    box.setTextFormat(Qt::PlainText);
    RunMessageBox(box);
}
