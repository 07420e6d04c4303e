#include "shell/FilesAside.h"

#include "core/KivAtomicFile.h"
#include "core/KivFiles.h"
#include "core/KivPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr QLatin1String c_strJournalPrefix("export-");
constexpr QLatin1String c_strJournalSuffix(".journal");

/// Whether the process that wrote a journal is gone, or is this one, which has not exported yet.
bool HasEnded(const QFileInfo& journal)
{
    const QString name = journal.fileName();
    bool isNumber = false;
    const qint64 writer =
        name.mid(c_strJournalPrefix.size(),
                 name.size() - c_strJournalPrefix.size() - c_strJournalSuffix.size())
            .toLongLong(&isNumber);
    if (!isNumber || writer <= 0)
    {
        return false;
    }
    return writer == getpid() || (kill(pid_t(writer), 0) != 0 && errno == ESRCH);
}

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

enum class EEntry
{
    Missing,
    RegularFile,
    Other, ///< A link, a folder, a pipe, or what cannot be looked at.
};

/// What stands at `path` itself, not what a link there leads to.
EEntry Inspect(const QString& path)
{
    struct stat status = {};
    if (lstat(Encoded(path).constData(), &status) != 0)
    {
        // Nothing can stand where a folder on the way is missing or is a file.
        return errno == ENOENT || errno == ENOTDIR ? EEntry::Missing : EEntry::Other;
    }
    return S_ISREG(status.st_mode) ? EEntry::RegularFile : EEntry::Other;
}

/// Open for reading when `path` is a regular file; a link is not followed and a pipe not waited
/// for. -1 otherwise.
int OpenRegularFile(const QString& path)
{
    const int file =
        open(Encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    if (file >= 0 && (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)))
    {
        close(file);
        return -1;
    }
    return file;
}

/// Up to `limit` bytes from the start of a regular file, and whether there are more.
std::optional<std::string> ReadHead(const QString& path, size_t limit, bool& isLonger)
{
    const int file = OpenRegularFile(path);
    if (file < 0)
    {
        return std::nullopt;
    }
    std::string bytes(limit + 1, '\0');
    size_t size = 0;
    ssize_t count = 0;
    while (size < bytes.size() &&
           (count = read(file, bytes.data() + size, bytes.size() - size)) > 0)
    {
        size += size_t(count);
    }
    close(file);
    if (count < 0)
    {
        return std::nullopt;
    }
    isLonger = size > limit;
    bytes.resize(std::min(size, limit));
    return bytes;
}

/// Whether the file at `path` is a raw file, which the export wrote there: only then may the
/// user's file take its place again. Anything else was put there since, and is left alone.
bool HoldsRawFile(const QString& path)
{
    bool isLonger = false;
    const std::optional<std::string> head = ReadHead(path, 4096, isLonger);
    return head && head->find("<ArbolixRaw") != std::string::npos;
}

/// Renames over whatever entry is at `to`, never through it.
bool MoveOver(const QString& from, const QString& to)
{
    return std::rename(Encoded(from).constData(), Encoded(to).constData()) == 0;
}

/// Renames only to a name at which nothing stands, not even a dangling link.
bool MoveToFreeName(const QString& from, const QString& to)
{
    if (renameat2(AT_FDCWD, Encoded(from).constData(), AT_FDCWD, Encoded(to).constData(),
                  RENAME_NOREPLACE) == 0)
    {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
    {
        return false;
    }
    // A file system without the flag still refuses to link over an existing name.
    if (link(Encoded(from).constData(), Encoded(to).constData()) != 0)
    {
        return false;
    }
    unlink(Encoded(from).constData());
    return true;
}

std::optional<SExportJournal> ReadJournal(const QString& path)
{
    bool isLonger = false;
    const std::optional<std::string> bytes = ReadHead(path, c_uiMaxJournalBytes, isLonger);
    if (!bytes || isLonger)
    {
        return std::nullopt;
    }
    return ParseExportJournal(*bytes);
}

/// Gives a journal that cannot be played a name that no start reads again.
void SetJournalAside(const QString& journal)
{
    for (int number = 1; number <= c_iMaxAsideNumber; ++number)
    {
        const QString kept = journal + QString(".%1.unplayable").arg(number);
        if (MoveToFreeName(journal, kept))
        {
            KivPrintf("<warning>The export journal [%s] was not written by this program and is "
                      "not played back; it is kept as [%s].\n",
                      journal.toStdString().c_str(), kept.toStdString().c_str());
            return;
        }
    }
    KivPrintf("<warning>The export journal [%s] was not written by this program and is not "
              "played back.\n",
              journal.toStdString().c_str());
}

void PutBack(const QString& original, const QString& aside)
{
    const EEntry asideEntry = Inspect(aside);
    if (asideEntry == EEntry::Missing)
    {
        // It was never moved, or it is back already.
        return;
    }
    if (asideEntry != EEntry::RegularFile)
    {
        KivPrintf("<warning>An export did not finish, but [%s] is not the file that it set aside; "
                  "it is left where it is.\n",
                  aside.toStdString().c_str());
        return;
    }

    const EEntry there = Inspect(original);
    const bool back =
        there == EEntry::Missing
            ? MoveToFreeName(aside, original)
            : there == EEntry::RegularFile && HoldsRawFile(original) && MoveOver(aside, original);
    if (back)
    {
        KivPrintf("<warning>An export did not finish; your file [%s] is back in its place.\n",
                  original.toStdString().c_str());
        return;
    }
    KivPrintf("<warning>An export did not finish; your file [%s] is kept as [%s].\n",
              original.toStdString().c_str(), aside.toStdString().c_str());
}

QString CleanAbsolutePath(const std::string& path)
{
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
}

} // namespace

CFilesAside::CFilesAside(const QString& journalFolder)
    : m_strJournal(journalFolder + "/" + c_strJournalPrefix + QString::number(getpid()) +
                   c_strJournalSuffix)
{
}

CFilesAside::~CFilesAside()
{
    for (const auto& [original, aside] : m_sNotes.m_vMoved)
    {
        // The raw file that stands there now is replaced in one step.
        if (Inspect(aside) != EEntry::RegularFile || !MoveOver(aside, original))
        {
            KivPrintf("<warning>Your file [%s] is kept as [%s].\n", original.toStdString().c_str(),
                      aside.toStdString().c_str());
        }
    }
    // The exporter has ended by now, so what it left when it was killed can go as well.
    for (const QString& folder : m_sNotes.m_vFolders)
    {
        RemoveAbandonedTemporaries(Encoded(folder).toStdString());
    }
    if (m_bJournalWritten)
    {
        QFile::remove(m_strJournal);
    }
}

void CFilesAside::NoteFolder(const std::string& folder)
{
    const QString clean = CleanAbsolutePath(folder);
    if (std::ranges::find(m_sNotes.m_vFolders, clean) != m_sNotes.m_vFolders.end())
    {
        return;
    }
    m_sNotes.m_vFolders.push_back(clean);
    if (!WriteJournal())
    {
        // Only the clearing up after a killed export depends on it.
        KivPrintf("<warning>The export journal [%s] could not be written.\n",
                  m_strJournal.toStdString().c_str());
    }
}

bool CFilesAside::Clear(const std::string& path)
{
    const QString original = CleanAbsolutePath(path);
    const EEntry inTheWay = Inspect(original);
    if (inTheWay == EEntry::Missing)
    {
        return true;
    }
    if (inTheWay != EEntry::RegularFile)
    {
        KivPrintf("<error>[%s] is in the way of the export and is not a regular file, so it is "
                  "not moved.\n",
                  path.c_str());
        return false;
    }

    for (int number = 1; number <= c_iMaxAsideNumber; ++number)
    {
        const QString aside = MakeAsidePath(original, number);
        if (Inspect(aside) != EEntry::Missing)
        {
            continue;
        }
        // The journal knows of the move before it happens, so that no moment of it is lost.
        m_sNotes.m_vMoved.push_back({original, aside});
        if (!WriteJournal())
        {
            m_sNotes.m_vMoved.pop_back();
            KivPrintf("<error>The file [%s] is in the way of the export, and the note of its "
                      "move could not be written to [%s].\n",
                      path.c_str(), m_strJournal.toStdString().c_str());
            return false;
        }
        if (MoveToFreeName(original, aside))
        {
            return true;
        }
        const int failure = errno;
        m_sNotes.m_vMoved.pop_back();
        // Something else took the name meanwhile; the journal must not claim it.
        if (!WriteJournal() || failure != EEXIST)
        {
            break;
        }
    }
    KivPrintf("<error>The file [%s] is in the way of the export and could not be moved.\n",
              path.c_str());
    return false;
}

bool CFilesAside::WriteJournal()
{
    QDir().mkpath(QFileInfo(m_strJournal).absolutePath());
    m_bJournalWritten = true;
    return WriteWholeFile(m_strJournal.toStdString(), FormatExportJournal(m_sNotes).toStdString());
}

void CFilesAside::RestoreLeftBehind(const QString& journalFolder)
{
    // Links and pipes are listed too, so that they are set aside rather than left to every start.
    const QFileInfoList journals =
        QDir(journalFolder)
            .entryInfoList({c_strJournalPrefix + "*" + c_strJournalSuffix},
                           QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo& journal : journals)
    {
        if (!HasEnded(journal))
        {
            continue;
        }
        const QString path = journal.absoluteFilePath();
        const std::optional<SExportJournal> notes = ReadJournal(path);
        if (!notes)
        {
            SetJournalAside(path);
            continue;
        }
        for (const auto& [original, aside] : notes->m_vMoved)
        {
            PutBack(original, aside);
        }
        for (const QString& folder : notes->m_vFolders)
        {
            RemoveAbandonedTemporaries(Encoded(folder).toStdString());
        }
        QFile::remove(path);
    }
}

QString CFilesAside::DefaultJournalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/exports";
}
