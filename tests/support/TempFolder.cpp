/*
 * Makes a uniquely named folder, serves files in it by relative name and removes it in the end.
 */
#include "tests/support/TempFolder.h"

#include "core/KivFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

CTempFolder::CTempFolder() : m_strPath(fs::temp_directory_path() / "arbolix-XXXXXX")
{
    // mkdtemp replaces the X's in the string itself, so `m_strPath` then names the real folder.
    if (mkdtemp(m_strPath.data()) == nullptr)
    {
        throw std::runtime_error("cannot make " + m_strPath);
    }
}

CTempFolder::~CTempFolder()
{
    // With an error code remove_all reports a failed removal instead of throwing from the
    // destructor.
    std::error_code ignored;
    fs::remove_all(m_strPath, ignored);
}

std::string CTempFolder::Write(const std::string& name, std::string_view bytes) const
{
    std::string path = Path(name);
    fs::create_directories(fs::path(path).parent_path());
    if (!WriteWholeFile(path, bytes))
    {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

std::string CTempFolder::Read(const std::string& name) const
{
    return ReadWholeFile(Path(name)).value_or("");
}

std::vector<std::string> CTempFolder::List() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_strPath))
    {
        if (!entry.is_directory())
        {
            names.push_back(entry.path().lexically_relative(m_strPath));
        }
    }
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::ranges::sort(names);
    return names;
}
