/*
 * Puts the fuzzer's bytes into a file in a temporary folder, which the process makes once and
 * shares between its inputs.
 */
#include "fuzz/FuzzInput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

/// Made on first use and removed when the process ends.
struct SFuzzFolder
{
    SFuzzFolder()
    {
        std::string pattern = std::filesystem::temp_directory_path() / "arbolix-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern holds the folder's real path
        // afterwards.
        if (!mkdtemp(pattern.data()))
        {
            std::abort();
        }
        m_path = pattern;
    }

    ~SFuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::filesystem::path m_path;
};

const std::filesystem::path& Folder()
{
    static const SFuzzFolder folder;
    return folder.m_path;
}

} // namespace

std::string WriteFuzzFile(const uint8_t* data, size_t size, std::string_view fileName)
{
    const std::filesystem::path path = Folder() / fileName;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a late write failure also shows in the state tested next.
    file.close();
    if (!file)
    {
        std::abort();
    }
    return path.string();
}
