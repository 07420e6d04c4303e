/*
 * Runs one export from the questions to the clean-up. `Run` settles the options, target and
 * filter, then sets the atlas path, writes the raw files one by one and passes those that
 * succeeded to a single exporter process. The resolved filter decides the rest: the raw filter
 * keeps the files and starts no program, while another one makes them temporary. The unwrap
 * settings are shared by the whole program, so what is changed in them here outlasts the export.
 */
#include "shell/ExportCommand.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/RawFile.h"
#include "document/TreeDocument.h"
#include "model/UnwrapSettings.h"
#include "shell/FileDialogs.h"
#include "shell/FilesAside.h"
#include "shell/UnwrapDialog.h"
#include "widgets/HostWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>

namespace
{

constexpr int c_iStartTimeoutMs = 5000;

} // namespace

CExportCommand::CExportCommand(QWidget* parent, std::string exportersFolder, QString journalFolder)
    : m_pwParent(parent), m_strExportersFolder(std::move(exportersFolder)),
      m_strJournalFolder(std::move(journalFolder))
{
}

CExportCommand::~CExportCommand() = default;

int CExportCommand::AskVariationCount()
{
    // A dismissed prompt answers its initial value, and the export goes on with it.
    return QInputDialog::getInt(
        m_pwParent, QObject::tr("Export Variations"),
        QObject::tr("Enter the number of variations of this tree you wish to export"), 5, 1, 20, 1);
}

bool CExportCommand::AskUnwrapSettings(SUnwrapSettings& settings)
{
    CUnwrapDialog dialog(m_pwParent);
    dialog.Load(settings);
    if (dialog.exec() != QDialog::Accepted)
    {
        return false;
    }
    dialog.Store(settings);
    return true;
}

QString CExportCommand::AskTarget(const QString& filters, const QString& defaultName,
                                  QString& filter)
{
    return SaveFileDialog(m_pwParent, QObject::tr("Export Mesh"), filters, defaultName, {},
                          &filter);
}

void CExportCommand::ShowVariationsNotice()
{
    QMessageBox::information(
        m_pwParent, QObject::tr("Export Variations"),
        QObject::tr("This tree has been modified during the process of making random variations."));
}

// The folder is made on first use and kept for later exports. `QTemporaryDir` deletes it with its
// content when this command is destroyed, so the pictures do not outlive the command.
std::string CExportCommand::GetAtlasFolder()
{
    if (!m_pAtlasFolder)
    {
        m_pAtlasFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/arbolix-XXXXXX");
    }
    return m_pAtlasFolder->path().toStdString();
}

void CExportCommand::Run(CTreeDocument& document, const SExportOptions& options)
{
    int variations = 1;
    if (options.m_bVariations)
    {
        // An override may answer zero or less; at least the tree as it stands is exported.
        variations = std::max(AskVariationCount(), 1);
    }
    // Accepted settings are stored at once, so they stay even if the user then cancels the choice
    // of the target. A dismissed dialog leaves them untouched.
    if (options.m_bUnwrap && !AskUnwrapSettings(SUnwrapSettings::Get()))
    {
        return;
    }

    const std::vector<SExporterDescription> exporters =
        ReadExporterDescriptions(m_strExportersFolder);
    // The exporters come sorted by rank, so the highest one is preselected.
    QString filter =
        exporters.empty() ? QString() : QString::fromStdString(exporters[0].FileFilter);
    const QString target =
        AskTarget(BuildExportFilterList(exporters),
                  DefaultExportName(document.GetFilePath(), document.GetName()), filter);
    if (target.isEmpty())
    {
        return;
    }
    // The file name can overrule the filter picked in the dialog, so everything below must use the
    // resolved one.
    filter = ResolveExportFilter(exporters, filter, target);
    const bool keepRawFiles = filter == c_szRawExportFilter;
    // Has to come before the first raw file is written, as the base path depends on this target.
    SetAtlasBasePath(target, keepRawFiles);
    std::vector<std::string> rawPaths;
    {
        // The raw files are removed within this block, so their names are free again by the time
        // `aside` is destroyed.
        CFilesAside aside(m_strJournalFolder);
        aside.NoteFolder(QFileInfo(target).absolutePath().toStdString());
        for (int index = 0; index < variations; ++index)
        {
            const std::string rawPath = RawExportPath(target.toStdString(), index);
            // This text is reported when `Clear` fails, because `WriteVariation` is then skipped
            // and cannot give a reason of its own.
            std::string failure = "a file is in the way";
            if ((!keepRawFiles && !aside.Clear(rawPath)) ||
                !WriteVariation(document, rawPath, index, options, failure))
            {
                // The alert names a file the user can recognise: for the target "oak.fbx" the
                // second variation is "oak_2.fbx", not the temporary "oak_2.xml".
                const std::string file = keepRawFiles ? rawPath : VariationTarget(target, index);
                KivPrintf("<alert>The export to [%s] failed: %s.\n", file.c_str(), failure.c_str());
                // Later variations are given up, but the earlier ones still go to the exporter: if
                // the third of five fails, it gets two files.
                break;
            }
            rawPaths.push_back(rawPath);
        }

        if (!rawPaths.empty() && !keepRawFiles)
        {
            // The filter text is the only link from the dialog back to an exporter. If two share
            // the same text, the first in rank order is taken.
            const auto exporter = std::ranges::find(exporters, filter.toStdString(),
                                                    &SExporterDescription::FileFilter);
            // An exporter that ran to its end has reported its own failures, whatever its exit
            // code; one that never started or was killed has told nobody.
            if (exporter != exporters.end() && !StartExporter(*exporter, rawPaths))
            {
                KivPrintf("<alert>The export to [%s] failed.\n", target.toStdString().c_str());
            }
            // Done whether or not the exporter succeeded. `StartExporter` waits for a started
            // program to end, so it is no longer reading these files.
            for (const std::string& path : rawPaths)
            {
                QFile::remove(QString::fromStdString(path));
            }
        }
    }

    if (variations >= 2)
    {
        // The model now holds the last variation, which its file does not.
        document.MarkModified();
        ShowVariationsNotice();
    }
}

bool CExportCommand::WriteVariation(CTreeDocument& document, const std::string& rawPath, int index,
                                    const SExportOptions& options, std::string& failure)
{
    KivSysApp& app = KivSysApp::Get();
    CTreeModel& model = document.GetModel();
    // Index 0 writes the tree as the user sees it. Each later one randomizes the model in place,
    // starting from the variation before it.
    if (index >= 1)
    {
        // With the batch flag up, this records no undo step and shows nothing.
        app.SetBatchMode(true);
        model.Randomize(false);
        model.Compute();
        model.OnIdle(false);
        app.SetBatchMode(false);
    }
    app.MakeCurrent();
    return WriteRawFile(model, rawPath,
                        {.m_bSelectedOnly = options.m_bSelected, .m_bUnwrap = options.m_bUnwrap},
                        &failure);
}

void CExportCommand::SetAtlasBasePath(const QString& target, bool besideTarget)
{
    SUnwrapSettings& settings = SUnwrapSettings::Get();
    if (!IsSafeFileSuffix(settings.Suffix))
    {
        KivPrintf("<warning>The atlas name suffix [%s] would leave its folder; \"%s\" is used.\n",
                  settings.Suffix.c_str(), SUnwrapSettings().Suffix.c_str());
        settings.Suffix = SUnwrapSettings().Suffix;
    }
    // Raw files that are kept need their pictures for as long as they are, not as long as we run:
    // the system's temporary folder keeps them; the private one goes with the raw files.
    const std::string folder = besideTarget ? QDir::tempPath().toStdString() : GetAtlasFolder();
    // Only the last extension is dropped: the target "oak.v2.fbx" gives "oak.v2" followed by the
    // suffix.
    settings.AtlasBasePath =
        folder + "/" + QFileInfo(target).completeBaseName().toStdString() + settings.Suffix;
}

bool CExportCommand::StartExporter(const SExporterDescription& exporter,
                                   const std::vector<std::string>& rawPaths)
{
    // A full path, so that neither the search path nor the working directory decides which program
    // runs.
    const QString program = QDir(QString::fromStdString(m_strExportersFolder)).absolutePath() +
                            "/" + QString::fromStdString(exporter.Executable);
    // The exporter's own output goes where ours goes, so that a full pipe never stalls it.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (m_pwParent != nullptr)
    {
        process.setProcessEnvironment(EnvironmentNamingHostWindow(*m_pwParent));
    }
    process.start(program, ExporterArguments(exporter, rawPaths));
    if (!process.waitForStarted(c_iStartTimeoutMs))
    {
        KivPrintf("<warning> The exporter application [%s] could not be started.\n",
                  exporter.Executable.c_str());
        return false;
    }
    // No time limit, since the exporter may be showing a dialog that waits for the user.
    process.waitForFinished(-1);
    // Tells a crash or a kill from a normal end. The exit code is not looked at, so a program that
    // ends with a non-zero code still counts as having run.
    if (process.exitStatus() != QProcess::NormalExit)
    {
        KivPrintf("<warning> There may have been a problem with the exporter application [%s].\n",
                  exporter.Executable.c_str());
        return false;
    }
    return true;
}
