/*
 * Trims file names, tests what they name on disk and compares them.
 */
#include "c4d_exporter/document/file/FilePath.h"

#include <sys/stat.h>

namespace c4d
{
FilePath FilePath::FromText(std::string_view text)
{
    // Only one slash goes, and before the blanks: "dir /" becomes "dir", but "dir/ " keeps its
    // slash.
    if (text.ends_with('/') && text != "/")
    {
        text.remove_suffix(1);
    }
    FilePath path;
    // For blanks alone, `npos` + 1 is 0 and the name becomes empty.
    path.m_strText = text.substr(0, text.find_last_not_of(' ') + 1);
    return path;
}

void FilePath::SetString(const WideString& text)
{
    m_strText = FromText(text.ToText()).m_strText;
}

bool FilePath::Exists(bool directory) const
{
    struct stat status = {};
    return stat(m_strText.c_str(), &status) == 0 && S_ISDIR(status.st_mode) == directory;
}

bool FilePath::operator==(const FilePath& other) const
{
    return GetString().CompareNoCase(other.GetString()) == 0;
}
} // namespace c4d
