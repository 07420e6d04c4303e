#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <vector>

class CTreeDocument;

/// A backup that a run before this one left behind, and the model it belongs to.
struct SLeftBackup
{
    QString m_strBackup;
    QString m_strOriginal; ///< Empty for a model that was never saved.
};

/// Saves a backup of every modified model now and then, and keeps a list of the backups in the
/// settings until their windows close, so that the next start can offer them after a crash.
///
/// A saved model's backup is "~NAME.qbk" beside it, or "~NAME (2).qbk" and so on for further
/// windows of the same file. An unsaved one gets a name of its own in the
/// user's data folder, so that two of them never share a backup.
class CAutosave : public QObject
{
    Q_OBJECT

public:
    using DocumentList = std::function<std::vector<CTreeDocument*>()>;

    explicit CAutosave(DocumentList documents);

    /// 0 stops it.
    void SetInterval(int seconds);

    bool IsAutosaving() const { return m_bAutosaving; }

    /// Writes the backups of the modified models that have changed since their last backup.
    void SaveBackups();

    /// Deletes the document's backup, when its window closes or the model was saved.
    void DiscardBackup(const CTreeDocument& document);

    /// The document is gone; forgets it, but leaves its backup.
    void Forget(const CTreeDocument& document);

    /// A recovered model keeps using the backup it came from.
    void Adopt(const CTreeDocument& document, const QString& backup);

    QString GetBackupPath(const CTreeDocument& document);

    /// The backup of a model saved at `documentPath`.
    static QString BackupPathFor(const QString& documentPath);

    /// Backups that a run left behind and that still exist. They stay listed until discarded.
    static std::vector<SLeftBackup> FindLeftBackups();
    static void Unlist(const QString& backup);

    /// A backup that cannot be read is renamed, so that it is kept but no longer offered. Answers
    /// its new name, or the old one when it cannot be renamed; either way it is unlisted.
    static QString SetAside(const QString& backup);

private:
    static void List(const QString& backup, const QString& original);

    /// The first copy's is `BackupPathFor`; further windows of the same file number theirs.
    static QString BackupPathFor(const QString& documentPath, int copy);
    bool IsBackupOf(const QString& backup, const QString& documentPath) const;
    bool IsUsedByAnother(const QString& backup, const CTreeDocument& document) const;
    QString FindFreeBackupPath(const QString& documentPath, const CTreeDocument& document) const;

    DocumentList m_fnDocuments;
    QTimer m_cTimer;
    bool m_bAutosaving = false;
    std::map<const CTreeDocument*, QString> m_mapBackups;
    /// Backups whose last write failed; their warning is not repeated until one succeeds.
    std::set<QString> m_setFailing;
};
