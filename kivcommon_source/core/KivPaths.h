#pragma once

// Splitting paths as text; nothing here looks at the disk.

#include <string>
#include <string_view>

/// Models travel between systems, so both kinds of slash separate folders.
inline constexpr std::string_view c_strPathSeparators = "/\\";

/// What follows the last `mark`; empty without one. For paths use `ExtensionOfPath`.
std::string SuffixAfterLast(std::string_view text, char mark);

/// What precedes the last `mark`; the whole text without one. For paths use `PathWithoutExtension`.
std::string PrefixBeforeLast(std::string_view text, char mark);

/// "maps/bark.png" gives "maps/", with the separator; "bark.png" gives the empty text.
std::string FolderOfPath(std::string_view path, std::string_view separators = c_strPathSeparators);

/// "maps/bark.png" gives "bark.png".
std::string FileNameOfPath(std::string_view path,
                           std::string_view separators = c_strPathSeparators);

/// "maps/bark.height.png" gives "png". Here and below, a dot in a folder's name does not count.
std::string ExtensionOfPath(std::string_view path);

/// "maps/bark.height.png" gives "maps/bark.height".
std::string PathWithoutExtension(std::string_view path);

/// "maps/bark.height.png" gives "bark.height".
std::string BaseNameOfPath(std::string_view path);

/// The name that an asset made from a file takes: the text before the path's last dot, wherever it
/// stands, without the folder. "maps/bark.height.png" gives "bark.height", but "my.maps/bark"
/// gives "my".
std::string AssetNameOfPath(std::string_view path);

/// The file that goes with `path` under the same rule: `suffix`, which ends in the dot, comes in
/// before the text after the path's last dot. "maps/bark.png" with "_Normal." gives
/// "maps/bark_Normal.png", and "my.maps/bark" gives "my_Normal.maps/bark".
std::string CompanionPathOf(std::string_view path, std::string_view suffix);
