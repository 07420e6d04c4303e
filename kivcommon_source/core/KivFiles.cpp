#include "core/KivFiles.h"

#include "core/KivAtomicFile.h"

#include <filesystem>
#include <fstream>

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
    {
        return std::nullopt;
    }

    std::string bytes(size, '\0');
    std::ifstream file(path, std::ios::binary);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)))
    {
        return std::nullopt;
    }
    return bytes;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes)
{
    KivAtomicFile file(path);
    file.Write(bytes);
    return file.Commit();
}
