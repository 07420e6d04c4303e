#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

/// Files of the user's that stand where an export's raw files go, moved aside while the export
/// runs and put back when it ends.
///
/// The exporters name their output after the raw file, so a raw file has to take the name of
/// whatever file is there. Before a file is moved, the move is noted in a journal of this process
/// in `journalFolder`; if the program dies before the file is back, the next start puts it back
/// through `RestoreLeftBehind`.
class CFilesAside
{
public:
    explicit CFilesAside(const QString& journalFolder);
    ~CFilesAside();

    CFilesAside(const CFilesAside&) = delete;
    CFilesAside& operator=(const CFilesAside&) = delete;

    /// Makes room at `path`. False, with a message, when a file is in the way and cannot be moved.
    bool Clear(const std::string& path);

    /// Puts back the files of the journals in `journalFolder` that a run which has ended left, and
    /// says so. The journal of this process counts as left behind, as it has exported nothing yet.
    static void RestoreLeftBehind(const QString& journalFolder);

    /// Where the program keeps its journals, in the user's data folder.
    static QString DefaultJournalFolder();

private:
    bool WriteJournal();

    QString m_strJournal;
    bool m_bJournalWritten = false;
    std::vector<std::pair<QString, QString>> m_vMoved; ///< Original and where it is now.
};
