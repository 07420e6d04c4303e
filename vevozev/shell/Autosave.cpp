#include "shell/Autosave.h"

#include "core/KivPrint.h"
#include "core/KivScopedValue.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace
{

constexpr const char* c_szBackupListKey = "Backups/Open";

/// Pairs of backup and original, without `backup` and without backups that are gone.
QStringList ListedBackupsBut(const QSettings& settings, const QString& backup)
{
    const QStringList list = settings.value(c_szBackupListKey).toStringList();
    QStringList kept;
    for (qsizetype index = 0; index + 1 < list.size(); index += 2)
    {
        if (list[index] != backup && QFileInfo::exists(list[index]))
        {
            kept << list[index] << list[index + 1];
        }
    }
    return kept;
}

} // namespace

CAutosave::CAutosave(DocumentList documents) : m_fnDocuments(std::move(documents))
{
    connect(&m_cTimer, &QTimer::timeout, this, &CAutosave::SaveBackups);
}

void CAutosave::SetInterval(int seconds)
{
    if (seconds <= 0)
    {
        m_cTimer.stop();
        return;
    }
    m_cTimer.start(seconds * 1000);
}

QString CAutosave::BackupPathFor(const QString& documentPath)
{
    const QFileInfo info(documentPath);
    return info.dir().filePath("~" + info.completeBaseName() + ".qbk");
}

QString CAutosave::GetBackupPath(const CTreeDocument& document)
{
    const QString path = QString::fromStdString(document.GetFilePath());
    QString& known = m_mapBackups[&document];
    if (!path.isEmpty() && !known.isEmpty() && !IsBackupOf(known, path))
    {
        // The model was saved under a new name: the old backup is of no more use.
        DiscardBackup(document);
    }
    if (!known.isEmpty())
    {
        return known;
    }
    if (!path.isEmpty())
    {
        return known = FindFreeBackupPath(path, document);
    }

    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/backups";
    QDir().mkpath(folder);
    const QString unique = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return known = folder + "/~Untitled-" + unique + ".qbk";
}

QString CAutosave::BackupPathFor(const QString& documentPath, int copy)
{
    if (copy <= 1)
    {
        return BackupPathFor(documentPath);
    }
    const QFileInfo info(documentPath);
    return info.dir().filePath(QString("~%1 (%2).qbk").arg(info.completeBaseName()).arg(copy));
}

bool CAutosave::IsBackupOf(const QString& backup, const QString& documentPath) const
{
    for (int copy = 1; copy <= static_cast<int>(m_mapBackups.size()) + 1; ++copy)
    {
        if (backup == BackupPathFor(documentPath, copy))
        {
            return true;
        }
    }
    return false;
}

bool CAutosave::IsUsedByAnother(const QString& backup, const CTreeDocument& document) const
{
    return std::ranges::any_of(m_mapBackups, [&](const auto& entry)
                               { return entry.first != &document && entry.second == backup; });
}

QString CAutosave::FindFreeBackupPath(const QString& documentPath,
                                      const CTreeDocument& document) const
{
    // One file may be open in two windows, whose backups must not overwrite each other.
    for (int copy = 1;; ++copy)
    {
        QString backup = BackupPathFor(documentPath, copy);
        if (!IsUsedByAnother(backup, document))
        {
            return backup;
        }
    }
}

void CAutosave::SaveBackups()
{
    // The timer fires inside the event loops of dialogs and of the compute's progress too. A
    // backup written then could take the focus from a dialog that the user is typing into, or read
    // a model that the worker threads are still building; it waits for a later tick.
    if (m_fnDocuments == nullptr || QApplication::activeModalWidget() != nullptr)
    {
        return;
    }
    for (CTreeDocument* document : m_fnDocuments())
    {
        if (!document->IsModified() || document->GetModel().IsComputing())
        {
            continue;
        }
        const QString backup = GetBackupPath(*document);
        const QString original = QString::fromStdString(document->GetFilePath());
        const KivScopedValue autosaving(m_bAutosaving, true);
        if (document->Save(backup.toStdString()))
        {
            List(backup, original);
            m_setFailing.erase(backup);
        }
        else if (m_setFailing.insert(backup).second)
        {
            // Once, not at every interval, while the cause lasts.
            KivPrintf("<warning>The backup [%s] could not be written: %s. It is tried again at "
                      "every interval, without a further word until it succeeds.\n",
                      backup.toStdString().c_str(), document->GetSaveError().c_str());
        }
    }
}

void CAutosave::DiscardBackup(const CTreeDocument& document)
{
    // A saved model's backup may come from an earlier run, which this one never knew.
    QStringList backups;
    if (const std::string path = document.GetFilePath(); !path.empty())
    {
        backups << BackupPathFor(QString::fromStdString(path));
    }
    if (const auto found = m_mapBackups.find(&document); found != m_mapBackups.end())
    {
        backups << std::exchange(found->second, {});
    }
    for (const QString& backup : backups)
    {
        if (!backup.isEmpty() && !IsUsedByAnother(backup, document))
        {
            QFile::remove(backup);
            Unlist(backup);
        }
    }
}

void CAutosave::Forget(const CTreeDocument& document)
{
    m_mapBackups.erase(&document);
}

void CAutosave::Adopt(const CTreeDocument& document, const QString& backup)
{
    m_mapBackups[&document] = backup;
}

std::vector<SLeftBackup> CAutosave::FindLeftBackups()
{
    std::vector<SLeftBackup> backups;
    const QStringList list = QSettings().value(c_szBackupListKey).toStringList();
    for (qsizetype index = 0; index + 1 < list.size(); index += 2)
    {
        if (QFileInfo::exists(list[index]))
        {
            backups.push_back({.m_strBackup = list[index], .m_strOriginal = list[index + 1]});
        }
    }
    return backups;
}

QString CAutosave::SetAside(const QString& backup)
{
    Unlist(backup);
    for (int attempt = 1; attempt < 1000; ++attempt)
    {
        const QString damaged =
            backup + (attempt == 1 ? QString(".damaged") : QString(".%1.damaged").arg(attempt));
        if (!QFileInfo::exists(damaged))
        {
            return QFile::rename(backup, damaged) ? damaged : backup;
        }
    }
    return backup;
}

void CAutosave::List(const QString& backup, const QString& original)
{
    // In one write: a program killed between two would leave its backup unlisted.
    QSettings settings;
    QStringList list = ListedBackupsBut(settings, backup);
    list << backup << original;
    settings.setValue(c_szBackupListKey, list);
}

void CAutosave::Unlist(const QString& backup)
{
    QSettings settings;
    settings.setValue(c_szBackupListKey, ListedBackupsBut(settings, backup));
}
