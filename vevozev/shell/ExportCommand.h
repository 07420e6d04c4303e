#pragma once

#include "shell/ExporterDescriptions.h"
#include "shell/FilesAside.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class CTreeDocument;
class QWidget;
struct SUnwrapSettings;

/// Which export the user asked for.
struct SExportOptions
{
    bool m_bSelected = false;
    bool m_bUnwrap = false;
    bool m_bVariations = false;
};

/// Hands a model to an exporter program: writes one raw file per variation beside the chosen
/// target, starts the program of the chosen filter with them, waits for it and removes them. A file
/// of the user's that stands where a raw file goes is moved aside and put back afterwards, or at
/// the next start if the program dies meanwhile (`CFilesAside`). A raw file that cannot be written,
/// or an exporter that never starts or is killed, is an alert that names the file the user chose;
/// an exporter that runs to its end reports its own failures.
///
/// The questions to the user are virtual, so that the whole run can be driven without dialogs.
/// GUI thread; the wait for the exporter blocks it, as the exporter shows its own dialog.
class CExportCommand
{
public:
    /// `exportersFolder` holds the descriptions and the programs; `journalFolder` the notes of the
    /// files moved aside.
    CExportCommand(QWidget* parent, std::string exportersFolder,
                   QString journalFolder = CFilesAside::DefaultJournalFolder());
    virtual ~CExportCommand();

    void Run(CTreeDocument& document, const SExportOptions& options);

    /// Where the atlas pictures of unwrapped exports go, a folder of this program's own.
    std::string GetAtlasFolder();

protected:
    /// Dismissing the question answers its initial value.
    virtual int AskVariationCount();

    /// False to cancel.
    virtual bool AskUnwrapSettings(SUnwrapSettings& settings);

    /// The chosen path, empty to cancel, and in `filter` the chosen filter.
    virtual QString AskTarget(const QString& filters, const QString& defaultName, QString& filter);

    virtual void ShowVariationsNotice();

private:
    /// On failure, `failure` says why.
    bool WriteVariation(CTreeDocument& document, const std::string& rawPath, int index,
                        const SExportOptions& options, std::string& failure);
    /// In the program's own folder, or beside the target for raw files that are kept.
    void SetAtlasBasePath(const QString& target, bool besideTarget);
    /// False when the exporter could not start, crashed or reported a failure.
    bool StartExporter(const SExporterDescription& exporter,
                       const std::vector<std::string>& rawPaths);

    QWidget* m_pwParent;
    std::string m_strExportersFolder;
    QString m_strJournalFolder;
    std::unique_ptr<QTemporaryDir> m_pAtlasFolder;
};
