#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

/// One file of the user's that an export has moved out of the way of its raw file.
struct SMovedFile
{
    QString m_strOriginal; ///< Absolute.
    QString m_strAside;    ///< `MakeAsidePath` of the original, so in the same folder.

    bool operator==(const SMovedFile&) const = default;
};

/// What an export notes before it acts, so that the next start can undo what a killed export
/// left: the folders that it writes into and the files that it has moved aside.
///
/// The journal is read back from a folder that other programs can write to as well, so the reader
/// takes only what this program writes: absolute, clean paths, each aside name made from its
/// original, in at most `c_uiMaxJournalBytes`. Anything else makes the whole journal unplayable.
struct SExportJournal
{
    std::vector<QString> m_vFolders; ///< Absolute.
    std::vector<SMovedFile> m_vMoved;

    bool operator==(const SExportJournal&) const = default;
};

/// Far more than the twenty moves of the largest export, with paths of any length the system
/// allows.
inline constexpr size_t c_uiMaxJournalBytes = size_t(1) << 20;

/// The most aside names that are tried for one file.
inline constexpr int c_iMaxAsideNumber = 999;

/// "~NAME.N.aside" beside the original "NAME".
QString MakeAsidePath(const QString& original, int number);

QByteArray FormatExportJournal(const SExportJournal& journal);

/// Nothing when `bytes` are not a journal that this program could have written.
std::optional<SExportJournal> ParseExportJournal(std::string_view bytes);
