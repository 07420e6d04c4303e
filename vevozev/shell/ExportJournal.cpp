/*
 * Converts the notes of an export to JSON and back, and refuses whatever does not have the exact
 * form the writer gives. Parsing goes from the outside in: size, syntax, keys, then each path and
 * each pair. `MakeAsidePath` and `IsAsideOf` mirror each other, so a change to the naming scheme
 * has to be made in both.
 */
#include "shell/ExportJournal.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace
{

constexpr QLatin1String c_strFoldersKey("folders");
constexpr QLatin1String c_strMovedKey("moved");
constexpr QLatin1String c_strAsideSuffix(".aside");

/// As the program makes its paths: from the root, with no "." or ".." and no doubled slash.
bool IsCleanAbsolute(const QString& path)
{
    return path.startsWith('/') && QDir::cleanPath(path) == path && !path.contains(QChar(0));
}

/// Where the file name begins.
qsizetype NameStart(const QString& path)
{
    return path.lastIndexOf('/') + 1;
}

// Rebuilds the fixed parts of the name and checks what lies between them. For "/a/oak.xml" the
// prefix is "/a/~oak.xml.", so "/a/~oak.xml.12.aside" leaves "12". As the prefix includes the
// folder, a match also proves that both files lie in the same one.
bool IsAsideOf(const QString& original, const QString& aside)
{
    const qsizetype nameStart = NameStart(original);
    // Only a path that ends in a slash, such as the root, has no name.
    if (nameStart >= original.size())
    {
        return false;
    }
    const QString prefix = original.left(nameStart) + "~" + original.mid(nameStart) + ".";
    if (!aside.startsWith(prefix) || !aside.endsWith(c_strAsideSuffix))
    {
        return false;
    }
    // In "~oak.xml.aside" the prefix and the suffix share a dot, which makes this length -1. `mid`
    // then returns the whole rest, "aside", which is no number and is refused.
    const QString digits =
        aside.mid(prefix.size(), aside.size() - prefix.size() - c_strAsideSuffix.size());
    bool isNumber = false;
    const int number = digits.toInt(&isNumber);
    // Only the one spelling that `MakeAsidePath` gives: no sign, no leading zero.
    return isNumber && number >= 1 && number <= c_iMaxAsideNumber &&
           digits == QString::number(number);
}

std::optional<SMovedFile> ReadMove(const QJsonValue& value)
{
    // A value that is no array turns into an empty one and fails the size check.
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2 || !pair[0].isString() || !pair[1].isString())
    {
        return std::nullopt;
    }
    SMovedFile move = {pair[0].toString(), pair[1].toString()};
    if (!IsCleanAbsolute(move.m_strOriginal) || !IsAsideOf(move.m_strOriginal, move.m_strAside))
    {
        return std::nullopt;
    }
    return move;
}

// One bad entry fails the whole list. `moves` may then already hold the entries before it, so a
// caller must drop it on false.
bool ReadMoves(const QJsonValue& value, std::vector<SMovedFile>& moves)
{
    if (!value.isArray())
    {
        return false;
    }
    for (const QJsonValue entry : value.toArray())
    {
        const std::optional<SMovedFile> move = ReadMove(entry);
        if (!move)
        {
            return false;
        }
        moves.push_back(*move);
    }
    return true;
}

bool ReadFolders(const QJsonValue& value, std::vector<QString>& folders)
{
    if (!value.isArray())
    {
        return false;
    }
    for (const QJsonValue entry : value.toArray())
    {
        if (!entry.isString() || !IsCleanAbsolute(entry.toString()))
        {
            return false;
        }
        folders.push_back(entry.toString());
    }
    return true;
}

} // namespace

QString MakeAsidePath(const QString& original, int number)
{
    const qsizetype nameStart = NameStart(original);
    return original.left(nameStart) + "~" + original.mid(nameStart) + "." +
           QString::number(number) + c_strAsideSuffix;
}

// Both keys are written even when their lists are empty, because the reader refuses a journal that
// lacks one.
QByteArray FormatExportJournal(const SExportJournal& journal)
{
    QJsonArray folders;
    for (const QString& folder : journal.m_vFolders)
    {
        folders.append(folder);
    }
    QJsonArray moved;
    for (const SMovedFile& move : journal.m_vMoved)
    {
        moved.append(QJsonArray{move.m_strOriginal, move.m_strAside});
    }
    return QJsonDocument(QJsonObject{{c_strFoldersKey, folders}, {c_strMovedKey, moved}}).toJson();
}

std::optional<SExportJournal> ParseExportJournal(std::string_view bytes)
{
    if (bytes.size() > c_uiMaxJournalBytes)
    {
        return std::nullopt;
    }
    // The bytes are wrapped without a copy, so they must stay valid until the parsing is done.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError)
    {
        return std::nullopt;
    }

    SExportJournal journal;
    // Journals of earlier versions are the list of moves alone.
    if (document.isArray())
    {
        return ReadMoves(document.array(), journal.m_vMoved) ? std::optional(journal)
                                                             : std::nullopt;
    }
    const QJsonObject root = document.object();
    const bool known =
        std::ranges::all_of(root.keys(), [](const QString& key)
                            { return key == c_strFoldersKey || key == c_strMovedKey; });
    // A missing key gives an undefined value, which is no array, so both lists are required.
    // Unknown keys are refused as well.
    if (!document.isObject() || !known || !ReadFolders(root[c_strFoldersKey], journal.m_vFolders) ||
        !ReadMoves(root[c_strMovedKey], journal.m_vMoved))
    {
        return std::nullopt;
    }
    return journal;
}
