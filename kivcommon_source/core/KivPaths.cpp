/*
 * Cuts path text at its last separator or last dot and returns the pieces as new strings.
 * Functions that take the file name first ignore dots in folder names, while `AssetNameOfPath` and
 * `CompanionPathOf` look for the dot in the whole path.
 */
#include "core/KivPaths.h"

namespace
{

// Folder and file name are both cut at this index, so joined they give the path again. Without a
// separator it is 0.
size_t FileNameStart(std::string_view path, std::string_view separators)
{
    const size_t separator = path.find_last_of(separators);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

} // namespace

std::string SuffixAfterLast(std::string_view text, char mark)
{
    const size_t position = text.rfind(mark);
    return position == std::string_view::npos ? "" : std::string(text.substr(position + 1));
}

std::string PrefixBeforeLast(std::string_view text, char mark)
{
    // Without a mark `rfind` gives npos, and `substr` then takes the whole text.
    return std::string(text.substr(0, text.rfind(mark)));
}

std::string FolderOfPath(std::string_view path, std::string_view separators)
{
    return std::string(path.substr(0, FileNameStart(path, separators)));
}

std::string FileNameOfPath(std::string_view path, std::string_view separators)
{
    return std::string(path.substr(FileNameStart(path, separators)));
}

std::string ExtensionOfPath(std::string_view path)
{
    return SuffixAfterLast(FileNameOfPath(path), '.');
}

std::string PathWithoutExtension(std::string_view path)
{
    return FolderOfPath(path) + BaseNameOfPath(path);
}

std::string BaseNameOfPath(std::string_view path)
{
    return PrefixBeforeLast(FileNameOfPath(path), '.');
}

std::string AssetNameOfPath(std::string_view path)
{
    return FileNameOfPath(PrefixBeforeLast(path, '.'));
}

std::string CompanionPathOf(std::string_view path, std::string_view suffix)
{
    return PrefixBeforeLast(path, '.') + std::string(suffix) + SuffixAfterLast(path, '.');
}
