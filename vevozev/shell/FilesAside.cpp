#include "shell/FilesAside.h"

#include "core/KivFiles.h"
#include "core/KivPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#include <signal.h>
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

/// Whether the file at `path` is a raw file, which the export wrote there: only then may the
/// user's file take its place again. Anything else was put there since, and is left alone.
bool HoldsRawFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        return false;
    }
    return file.read(4096).contains("<ArbolixRaw");
}

/// Renames over whatever is at `to`.
bool MoveOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void PutBack(const QString& original, const QString& aside)
{
    if (!QFileInfo::exists(aside))
    {
        // It was never moved, or it is back already.
        return;
    }
    const bool free = !QFileInfo::exists(original) || HoldsRawFile(original);
    if (free && MoveOver(aside, original))
    {
        KivPrintf("<warning>An export did not finish; your file [%s] is back in its place.\n",
                  original.toStdString().c_str());
        return;
    }
    KivPrintf("<warning>An export did not finish; your file [%s] is kept as [%s].\n",
              original.toStdString().c_str(), aside.toStdString().c_str());
}

} // namespace

CFilesAside::CFilesAside(const QString& journalFolder)
    : m_strJournal(journalFolder + "/" + c_strJournalPrefix + QString::number(getpid()) +
                   c_strJournalSuffix)
{
}

CFilesAside::~CFilesAside()
{
    for (const auto& [original, aside] : m_vMoved)
    {
        // The raw file that stands there now is replaced in one step.
        if (!MoveOver(aside, original))
        {
            KivPrintf("<warning>Your file [%s] is kept as [%s].\n", original.toStdString().c_str(),
                      aside.toStdString().c_str());
        }
    }
    if (m_bJournalWritten)
    {
        QFile::remove(m_strJournal);
    }
}

bool CFilesAside::Clear(const std::string& path)
{
    const QString original = QString::fromStdString(path);
    if (!QFileInfo::exists(original))
    {
        return true;
    }
    const QFileInfo info(original);
    for (int attempt = 1; attempt < 1000; ++attempt)
    {
        const QString aside =
            info.dir().filePath("~" + info.fileName() + QString(".%1.aside").arg(attempt));
        if (QFileInfo::exists(aside))
        {
            continue;
        }
        // The journal knows of the move before it happens, so that no moment of it is lost.
        m_vMoved.emplace_back(original, aside);
        if (!WriteJournal())
        {
            m_vMoved.pop_back();
            KivPrintf("<error>The file [%s] is in the way of the export, and the note of its "
                      "move could not be written to [%s].\n",
                      path.c_str(), m_strJournal.toStdString().c_str());
            return false;
        }
        if (!QFile::rename(original, aside))
        {
            m_vMoved.pop_back();
            break;
        }
        return true;
    }
    KivPrintf("<error>The file [%s] is in the way of the export and could not be moved.\n",
              path.c_str());
    return false;
}

bool CFilesAside::WriteJournal()
{
    QJsonArray moves;
    for (const auto& [original, aside] : m_vMoved)
    {
        moves.append(QJsonArray{original, aside});
    }
    QDir().mkpath(QFileInfo(m_strJournal).absolutePath());
    m_bJournalWritten = true;
    return WriteWholeFile(m_strJournal.toStdString(), QJsonDocument(moves).toJson().toStdString());
}

void CFilesAside::RestoreLeftBehind(const QString& journalFolder)
{
    const QFileInfoList journals =
        QDir(journalFolder)
            .entryInfoList({c_strJournalPrefix + "*" + c_strJournalSuffix}, QDir::Files,
                           QDir::Name);
    for (const QFileInfo& journal : journals)
    {
        if (!HasEnded(journal))
        {
            continue;
        }
        QFile file(journal.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
        {
            const QJsonArray moves = QJsonDocument::fromJson(file.readAll()).array();
            for (const auto& move : moves)
            {
                const QJsonArray pair = move.toArray();
                PutBack(pair.at(0).toString(), pair.at(1).toString());
            }
            file.close();
        }
        file.remove();
    }
}

QString CFilesAside::DefaultJournalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/exports";
}
