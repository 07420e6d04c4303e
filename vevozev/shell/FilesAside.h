#pragma once

#include "shell/ExportJournal.h"

#include <QString>

#include <string>
#include <vector>

/// Files of the user's that stand where an export's raw files go, moved aside while the export
/// runs and put back when it ends.
///
/// The exporters name their output after the raw file, so a raw file has to take the name of
/// whatever file is there. Before a file is moved, the move is noted in a journal of this process
/// in `journalFolder` (`SExportJournal`), and so are the folders that the export writes into; if
/// the program dies before the file is back, the next start puts it back and clears the
/// temporaries that the killed writers left, through `RestoreLeftBehind`.
///
/// Only regular files are moved, and no symbolic link is followed, neither in the way nor at an
/// aside name: a link is never written through, and the original never becomes one.
class CFilesAside
{
public:
    explicit CFilesAside(const QString& journalFolder);
    ~CFilesAside();

    CFilesAside(const CFilesAside&) = delete;
    CFilesAside& operator=(const CFilesAside&) = delete;

    /// Notes that the export writes into `folder`, so that the next start can clear what a killed
    /// export leaves there. A note that cannot be written is a warning; the export goes on.
    void NoteFolder(const std::string& folder);

    /// Makes room at `path`. False, with a message, when something is in the way and cannot be
    /// moved.
    bool Clear(const std::string& path);

    /// Puts back the files of the journals in `journalFolder` that a run which has ended left, and
    /// says so. The journal of this process counts as left behind, as it has exported nothing yet.
    /// A journal that this program cannot have written is played not at all but kept under
    /// another name, so that it holds up no later start.
    static void RestoreLeftBehind(const QString& journalFolder);

    /// Where the program keeps its journals, in the user's data folder.
    static QString DefaultJournalFolder();

private:
    bool WriteJournal();

    QString m_strJournal;
    bool m_bJournalWritten = false;
    SExportJournal m_sNotes;
};
