/*
 * Converts between the path by which an asset is loaded and the text that a document stores for
 * it. Saving gives a path relative to the document, or the bare file name after a copy into its
 * folder, and reading makes the text absolute again.
 */
#include "assets/AssetPaths.h"

#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"

#include <filesystem>
#include <optional>

namespace
{

/// "bark.png", then "bark_1.png" and so on.
std::string NumberFileName(const std::string& name, int number)
{
    // For "bark.png" and 2, the text goes in at position 4, the length of "bark", and gives
    // "bark_2.png".
    std::string numbered = name;
    return number == 0
               ? name
               : numbered.insert(PathWithoutExtension(name).size(), '_' + std::to_string(number));
}

/// The name under which the document's folder now holds the file.
std::optional<std::string> CopyBesideDocument(const std::string& source)
{
    KivSysApp& app = KivSysApp::Get();
    // The comparison follows no link, and the asset itself may be reached through some.
    std::error_code error;
    const std::filesystem::path original = std::filesystem::canonical(source, error);
    const std::string compared = error ? source : original.string();
    for (int number = 0;; ++number)
    {
        const std::string name = NumberFileName(FileNameOfPath(source), number);
        const std::string destination = app.MakeAbsolutePath(name);
        if (!FileExists(destination))
        {
            return app.CopyFile(source, destination) ? std::optional(name) : std::nullopt;
        }
        // An equal file, such as the copy from an earlier save, is used again, so repeated saves
        // do not pile up numbered copies. A different file under that name sends the loop on to
        // the next number.
        if (HoldSameBytes(compared, destination))
        {
            return name;
        }
    }
}

} // namespace

std::string MakeSavePath(std::string& path, bool copy)
{
    if (path.empty())
    {
        return {};
    }
    if (copy)
    {
        if (const std::optional<std::string> name = CopyBesideDocument(path))
        {
            path = KivSysApp::Get().MakeAbsolutePath(*name);
            return *name;
        }
        KivPrintf("<error>Could not copy [%s] into the model's folder.\n", path.c_str());
    }
    // Also reached after a failed copy, so the document then refers to the original file.
    return KivSysApp::Get().MakeRelativePath(path);
}

std::string ResolveSavedPath(std::string text)
{
    std::ranges::replace(text, '\\', '/');
    // An empty text means no file and has to stay empty; made absolute, it could pass for a real
    // path.
    return text.empty() ? text : KivSysApp::Get().MakeAbsolutePath(text);
}
