#include "core/KivAtomicFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// Saving through a symbolic link replaces the file that it names, not the link.
std::string ResolveLinks(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved.string();
}

constexpr std::string_view c_svTemporaryPrefix = ".arbolix-";
constexpr std::string_view c_svTemporarySuffix = ".tmp";

/// Named after the process that writes it, so that a temporary of a process that is gone is known.
std::string MakeTemporaryPath(const std::string& target)
{
    static std::atomic<unsigned> counter = 0;
    const std::string name = std::string(c_svTemporaryPrefix) + std::to_string(getpid()) + "-" +
                             std::to_string(counter++) + std::string(c_svTemporarySuffix);
    return std::filesystem::path(target).replace_filename(name).string();
}

} // namespace

KivAtomicFile::KivAtomicFile(const std::string& path) : m_strTarget(ResolveLinks(path))
{
    struct stat existing = {};
    const bool exists = stat(m_strTarget.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
    {
        // A device or pipe has no content to protect and must not be replaced.
        m_pFile = std::fopen(m_strTarget.c_str(), "wbe");
        Check(m_pFile != nullptr);
        return;
    }

    // Renaming would get round the write protection of the old file.
    Check(!exists || access(m_strTarget.c_str(), W_OK) == 0);
    if (IsGood())
    {
        const std::string folder = std::filesystem::path(m_strTarget).parent_path().string();
        RemoveAbandonedTemporaries(folder.empty() ? "." : folder);
    }
    while (IsGood() && m_pFile == nullptr)
    {
        const std::string temporary = MakeTemporaryPath(m_strTarget);
        m_pFile = std::fopen(temporary.c_str(), "wbxe");
        Check(m_pFile != nullptr || errno == EEXIST);
        if (m_pFile != nullptr)
        {
            m_strTemporary = temporary;
        }
    }

    if (exists && m_pFile != nullptr)
    {
        // Not every file system keeps permissions, so a refusal is no failure.
        fchmod(fileno(m_pFile), existing.st_mode & ACCESSPERMS);
    }
}

KivAtomicFile::~KivAtomicFile()
{
    if (m_pFile != nullptr)
    {
        std::fclose(m_pFile);
    }
    if (!m_strTemporary.empty())
    {
        std::remove(m_strTemporary.c_str());
    }
}

void KivAtomicFile::Write(const void* bytes, size_t size)
{
    if (m_pFile != nullptr && IsGood() && size > 0)
    {
        Check(std::fwrite(bytes, 1, size, m_pFile) == size);
    }
}

void KivAtomicFile::Rewrite(size_t offset, std::string_view bytes)
{
    if (m_pFile != nullptr && IsGood())
    {
        Check(fseeko(m_pFile, static_cast<off_t>(offset), SEEK_SET) == 0);
        Write(bytes);
        Check(fseeko(m_pFile, 0, SEEK_END) == 0);
    }
}

void KivAtomicFile::Seek(int64_t position)
{
    if (m_pFile != nullptr && IsGood())
    {
        Check(fseeko(m_pFile, position, SEEK_SET) == 0);
    }
}

bool KivAtomicFile::Commit()
{
    if (m_pFile == nullptr)
    {
        return IsGood();
    }

    const bool replaces = !m_strTemporary.empty();
    Check(std::fflush(m_pFile) == 0);
    Check(!replaces || fdatasync(fileno(m_pFile)) == 0);
    Check(std::fclose(std::exchange(m_pFile, nullptr)) == 0);
    if (replaces && IsGood())
    {
        Check(std::rename(m_strTemporary.c_str(), m_strTarget.c_str()) == 0);
    }
    if (IsGood())
    {
        m_strTemporary.clear();
    }
    return IsGood();
}

std::string KivAtomicFile::GetError() const
{
    return std::generic_category().message(m_iError);
}

void KivAtomicFile::Check(bool succeeded)
{
    if (!succeeded && IsGood())
    {
        m_iError = errno != 0 ? errno : EIO;
    }
}

void RemoveAbandonedTemporaries(const std::string& folder)
{
    // A folder that fails to be read partway ends the walk there; the increment of a range loop
    // would throw that error out instead.
    std::error_code walking;
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, walking);
         !walking && entries != std::filesystem::directory_iterator(); entries.increment(walking))
    {
        const std::filesystem::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(c_svTemporaryPrefix) || !name.ends_with(c_svTemporarySuffix) ||
            !entry.is_regular_file(error) || entry.is_symlink(error))
        {
            continue;
        }
        pid_t writer = 0;
        const char* const digits = name.data() + c_svTemporaryPrefix.size();
        const auto [end, failure] = std::from_chars(digits, name.data() + name.size(), writer);
        if (failure == std::errc() && *end == '-' && writer > 0 && kill(writer, 0) != 0 &&
            errno == ESRCH)
        {
            std::filesystem::remove(entry.path(), error);
        }
    }
}
