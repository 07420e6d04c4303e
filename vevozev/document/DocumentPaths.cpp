/*
 * Makes paths relative to a folder for storing, makes stored ones absolute again, and raises the
 * number at the end of a file name.
 */
#include "document/DocumentPaths.h"

#include "core/KivPaths.h"

#include <algorithm>
#include <filesystem>

namespace
{

constexpr size_t c_uiVersionDigits = 3;

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool NamesDrive(std::string_view path)
{
    return path.size() > 1 && path[1] == ':';
}

/// Counts in the text itself, so that no number is too long.
std::string NextVersion(std::string digits)
{
    // The extra zero gives a carry somewhere to go and ensures that a digit other than 9 is found.
    // "999" becomes "0999", then "1999", then "1000"; an empty text becomes "0", then "1", and is
    // padded to "001".
    digits.insert(0, 1, '0');
    const size_t raised = digits.find_last_not_of('9');
    ++digits[raised];
    std::fill(digits.begin() + static_cast<ptrdiff_t>(raised) + 1, digits.end(), '0');

    digits.erase(0, digits.find_first_not_of('0'));
    // The minimum keeps the unsigned difference from wrapping round when there are four digits or
    // more.
    return std::string(c_uiVersionDigits - std::min(digits.size(), c_uiVersionDigits), '0') +
           digits;
}

} // namespace

std::string AbsoluteFolderOf(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().parent_path();
}

std::string MakePathRelative(const std::string& path, const std::string& folder)
{
    if (!path.starts_with('/'))
    {
        return path;
    }
    const std::filesystem::path base = std::filesystem::path(folder).lexically_normal();
    // "/a/trees/bark.png" against "/a/models" gives "../trees/bark.png".
    return std::filesystem::path(path).lexically_normal().lexically_proximate(base);
}

std::string MakePathAbsolute(const std::string& stored, const std::string& folder)
{
    if (stored.starts_with('*'))
    {
        return stored.substr(1);
    }

    std::string path = stored;
    std::ranges::replace(path, '\\', '/');
    if (path.empty() || NamesDrive(path))
    {
        return path;
    }
    // A path that starts with "/" replaces the folder when joined, so it stays absolute.
    return (std::filesystem::path(folder) / path).lexically_normal();
}

std::string MakeIncrementedPath(const std::string& path)
{
    std::string stem = PathWithoutExtension(path);
    std::string version;
    const size_t mark = stem.rfind('_');
    // No characters after the mark also count as all digits, so "oak_.qpm" gives "oak_001.qpm" and
    // not "oak__001.qpm".
    if (mark != std::string::npos && std::ranges::all_of(stem.substr(mark + 1), IsDigit))
    {
        version = stem.substr(mark + 1);
        stem.resize(mark);
    }
    return stem + "_" + NextVersion(version) + "." + ExtensionOfPath(path);
}
